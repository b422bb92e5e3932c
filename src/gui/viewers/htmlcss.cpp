// Attributes, colours and the CSS subset of the HTML viewer.
#include "gui/viewers/htmlcss.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "common/ascii.h"
#include "gui/viewers/htmlinternal.h"
#include "gui/viewers/htmlstyle.h"
#include "gui/viewers/htmltext.h"
#include "platform/text.h"

namespace {

struct NAMEDCOLOR {
  const char* NAME;
  uint32_t COLOR;
};
// The viewer's own reds and blues are a shade darker than the CSS ones.
constexpr NAMEDCOLOR NAMEDCOLORS[] = {
    {"black", 0xFF000000u}, {"white", 0xFFFFFFFFu},  {"red", 0xFFC00000u},    {"green", 0xFF008000u},
    {"blue", 0xFF0000C0u},  {"navy", 0xFF000080u},   {"yellow", 0xFFFFFF00u}, {"gray", 0xFF808080u},
    {"grey", 0xFF808080u},  {"maroon", 0xFF800000u}, {"purple", 0xFF800080u}, {"teal", 0xFF008080u},
};

constexpr double PIXELSPERPOINT = 1.3333333333333333;
constexpr double PIXELSPERINCH = 96.0;

// White space or one of the three combinators joins two compounds.
bool isCombinator(char c) { return HTMLVIEW_ISWHITESPACE(c) || c == '>' || c == '+' || c == '~'; }

// Where the comment that opens at i ends (the end of the text when it is
// never closed), or i itself when no comment opens there.
size_t pastComment(std::string_view t, size_t i) {
  if (t.compare(i, 2, "/*") != 0) return i;
  const size_t end = t.find("*/", i + 2);
  return end == std::string_view::npos ? t.size() : end + 2;
}

// Where the comment or the quoted string that opens at i ends, or i itself
// when neither opens there. A string ends after its closing quote, or at
// the line end or the text's end that cuts it short; a backslash escapes
// the byte after it.
size_t pastCommentOrString(std::string_view t, size_t i) {
  if (t[i] != '"' && t[i] != '\'') return pastComment(t, i);
  const char quote = t[i++];
  while (i < t.size() && t[i] != quote && t[i] != '\n') i += t[i] == '\\' ? 2 : 1;
  return i < t.size() && t[i] == quote ? i + 1 : std::min(i, t.size());
}

// Each scan of a sheet below moves at least one byte a step, so it takes at
// most one step a byte; the count holds it to that, and a scan that stopped
// moving ends with the rest unread instead of holding the viewer for ever.

// The position just after the "}" that closes the block whose "{" is at
// open, braces nested inside it counted and braces inside comments and
// strings not; npos when the text ends first.
size_t blockEnd(std::string_view t, size_t open) {
  int64_t depth = 0;
  for (size_t i = open, steps = 0; i < t.size() && steps <= t.size(); ++steps) {
    const size_t skipped = pastCommentOrString(t, i);
    if (skipped != i) {
      i = skipped;
      continue;
    }
    const char c = t[i++];
    if (c == '{') ++depth;
    if (c == '}' && --depth == 0) return i;
  }
  return std::string_view::npos;
}

// The text with each of its comments read as one space: a comment before a
// selector or a property is no part of its name.
std::string withoutComments(std::string_view t) {
  std::string out;
  for (size_t i = 0, steps = 0; i < t.size() && steps <= t.size(); ++steps) {
    const size_t comment = pastComment(t, i);
    if (comment != i) {
      out.push_back(' ');
      i = comment;
      continue;
    }
    out.push_back(t[i++]);
  }
  return out;
}

}  // namespace

bool HTMLVIEW_FINDATTRIBUTE(std::string_view attributes, std::string_view name, std::string* out) {
  out->clear();
  // Names are compared without case in place: every element asks for its
  // class, id and style, and a lowered copy of each name cost more than the
  // reading.
  const auto wanted = [name](std::string_view found) {
    if (found.size() != name.size()) return false;
    for (size_t k = 0; k < found.size(); ++k)
      if (VDASCIILOWER(found[k]) != VDASCIILOWER(name[k])) return false;
    return true;
  };
  const std::string_view t = attributes;
  size_t i = 0;
  while (true) {
    while (i < t.size() && (HTMLVIEW_ISWHITESPACE(t[i]) || t[i] == '/')) ++i;
    if (i >= t.size()) return false;
    const size_t namestart = i;
    while (i < t.size() && !HTMLVIEW_ISWHITESPACE(t[i]) && t[i] != '=' && t[i] != '/') ++i;
    const std::string_view found = t.substr(namestart, i - namestart);
    while (i < t.size() && HTMLVIEW_ISWHITESPACE(t[i])) ++i;
    std::string_view value;
    if (i < t.size() && t[i] == '=') {
      ++i;
      while (i < t.size() && HTMLVIEW_ISWHITESPACE(t[i])) ++i;
      if (i < t.size() && (t[i] == '"' || t[i] == '\'')) {
        const char quote = t[i++];
        const size_t close = t.find(quote, i);
        const size_t end = close == std::string_view::npos ? t.size() : close;
        value = t.substr(i, end - i);
        i = close == std::string_view::npos ? t.size() : close + 1;
      } else {
        // A "/" belongs to an unquoted value (a path, an address); the tag
        // scanner has already taken a self-closing one off the tag's end.
        const size_t start = i;
        while (i < t.size() && !HTMLVIEW_ISWHITESPACE(t[i])) ++i;
        value = t.substr(start, i - start);
      }
    }
    if (wanted(found)) {
      *out = HTMLVIEW_DECODEENTITIES(value);
      return true;
    }
  }
}

std::string HTMLVIEW_GETATTRIBUTE(std::string_view attributes, std::string_view name) {
  std::string value;
  (void)HTMLVIEW_FINDATTRIBUTE(attributes, name, &value);  // an absent attribute reads as empty
  return value;
}

bool HTMLVIEW_HASATTRIBUTE(std::string_view attributes, std::string_view name) {
  std::string value;
  return HTMLVIEW_FINDATTRIBUTE(attributes, name, &value);
}

bool HTMLVIEW_PARSECOLOR(std::string_view text, uint32_t* out) {
  const std::string t = htmlLowered(htmlTrimmed(text));
  for (const NAMEDCOLOR& c : NAMEDCOLORS)
    if (t == c.NAME) {
      *out = c.COLOR;
      return true;
    }
  if (t.empty() || t[0] != '#' || (t.size() != 4 && t.size() != 7)) return false;
  uint32_t channels = 0;
  for (size_t i = 1; i < t.size(); ++i) {
    const int64_t digit = HTMLVIEW_HEXDIGIT(t[i]);
    if (digit < 0) return false;
    channels = t.size() == 4 ? (channels << 8) | static_cast<uint32_t>(17 * digit)
                             : (channels << 4) | static_cast<uint32_t>(digit);
  }
  *out = 0xFF000000u | channels;
  return true;
}

void HTMLVIEW_PARSESTYLESHEET(HTMLVIEWDATA* d, std::string_view stylesheet) {
  if (!d) return;
  d->STYLESHEET.clear();
  d->CSSRULECOUNT = 0;
  if (static_cast<int64_t>(stylesheet.size()) > HTMLVIEW_MAXSTYLESHEET) return;
  d->STYLESHEET.assign(stylesheet);
  const std::string_view t = stylesheet;
  // An at-rule is skipped whole, its block with every rule nested in it: the
  // viewer shows a screen and honours no media query, so a print rule never
  // reaches the page. A ";" or "}" that closes nothing ends what came before
  // it, so that a stray one never joins the selector after it.
  size_t start = 0;
  for (size_t i = 0, steps = 0; i < t.size() && steps <= t.size() && d->CSSRULECOUNT < HTMLVIEW_MAXCSSRULES; ++steps) {
    const size_t skipped = pastCommentOrString(t, i);
    if (skipped != i) {
      i = skipped;
      continue;
    }
    const char c = t[i];
    if (c == ';' || c == '}') {
      start = ++i;
    } else if (c == '@') {
      while (i < t.size() && t[i] != ';' && t[i] != '{') {
        const size_t past = pastCommentOrString(t, i);
        i = past != i ? past : i + 1;
      }
      if (i < t.size() && t[i] == '{') i = blockEnd(t, i);
      if (i == std::string_view::npos) break;
      if (i < t.size() && t[i] == ';') ++i;
      start = i;
    } else if (c == '{') {
      const size_t end = blockEnd(t, i);
      if (end == std::string_view::npos) break;
      const std::string cleaned = withoutComments(t.substr(start, i - start));
      const std::string_view selectors = htmlTrimmed(cleaned);
      const std::string block = withoutComments(t.substr(i + 1, end - i - 2));
      const std::string_view declarations = htmlTrimmed(block);
      size_t piece = 0;
      while (true) {
        const size_t comma = selectors.find(',', piece);
        HTMLVIEW_ADDCSSRULE(d, selectors.substr(piece, comma == std::string_view::npos ? std::string_view::npos
                                                                                       : comma - piece),
                            declarations);
        if (comma == std::string_view::npos || comma + 1 >= selectors.size()) break;
        piece = comma + 1;
      }
      i = start = end;
    } else {
      ++i;
    }
  }
}

void HTMLVIEW_ADDCSSRULE(HTMLVIEWDATA* d, std::string_view selector, std::string_view declarations) {
  if (!d || d->CSSRULECOUNT >= HTMLVIEW_MAXCSSRULES) return;
  std::string s = htmlLowered(htmlTrimmed(selector));
  if (s.empty()) return;
  // Elements are matched on their own, without their ancestors or
  // siblings: a selector with a combinator is left out rather than applied
  // to every element of its last compound (".authorgroup div" would centre
  // every div of a page).
  for (char c : s)
    if (isCombinator(c)) return;
  if (s == "*" || s.find(':') != std::string::npos) return;
  HTMLVIEWCSSRULE& rule = d->CSSRULES[d->CSSRULECOUNT++];
  rule.SELECTOR = s;
  rule.DECLARATIONS.assign(declarations);
  HTMLVIEW_READCSSEFFECT(rule.DECLARATIONS, &rule.EFFECT);
  // "." and "#" alone select by tag, as the selector test reads them.
  rule.SELECTS = s.size() >= 2 && s[0] == '.'   ? HTMLVIEW_CSSSELECTSCLASS
                 : s.size() >= 2 && s[0] == '#' ? HTMLVIEW_CSSSELECTSID
                                                : HTMLVIEW_CSSSELECTSTAG;
  rule.KEY = HTMLVIEW_CSSSELECTORKEY(rule.SELECTS, std::string_view(s).substr(rule.SELECTS == HTMLVIEW_CSSSELECTSTAG ? 0 : 1));
}

uint64_t HTMLVIEW_CSSSELECTORKEY(int64_t selects, std::string_view name) {
  // FNV-1a over the kind and the name.
  uint64_t key = 14695981039346656037ull ^ static_cast<uint64_t>(selects);
  key *= 1099511628211ull;
  for (char c : name) {
    key ^= static_cast<unsigned char>(c);
    key *= 1099511628211ull;
  }
  return key;
}

bool HTMLVIEW_CSSSELECTORMATCHES(std::string_view selector, std::string_view tag, std::string_view attributes) {
  const std::string s = htmlLowered(htmlTrimmed(selector));
  if (s.size() >= 2 && s[0] == '.') {
    const std::string classes = " " + htmlLowered(HTMLVIEW_GETATTRIBUTE(attributes, "class")) + " ";
    return classes.find(" " + s.substr(1) + " ") != std::string::npos;
  }
  if (s.size() >= 2 && s[0] == '#') return "#" + htmlLowered(HTMLVIEW_GETATTRIBUTE(attributes, "id")) == s;
  if (s == "." || s == "#") return false;
  return s == tag;
}

namespace {

// A value's "!important" ("2em !important" is 2em) taken off; whether it
// had one in *important.
std::string_view withoutImportance(std::string_view value, bool* important) {
  constexpr std::string_view IMPORTANT = "important";
  *important = false;
  const size_t bang = value.rfind('!');
  if (bang == std::string_view::npos) return value;
  const std::string_view word = htmlTrimmed(value.substr(bang + 1));
  if (word.size() != IMPORTANT.size()) return value;
  for (size_t k = 0; k < word.size(); ++k)
    if (VDASCIILOWER(word[k]) != IMPORTANT[k]) return value;
  *important = true;
  return htmlTrimmed(value.substr(0, bang));
}

// The declaration of the property that holds in the block: the last one,
// unless an earlier one is important and it is not, as the cascade weighs
// them. Its value, trimmed and without its "!important", and the position
// of its piece in the block (npos when the block declares none), so that a
// shorthand and its longhand can be weighed by which came last.
std::string_view declarationInForce(std::string_view declarations, std::string_view property, size_t* at) {
  // Names are compared without case in place: every element's style is
  // asked for a dozen properties, and a lowered copy of each name made the
  // asking cost more than the layout.
  const auto sameName = [property](std::string_view name) {
    if (name.size() != property.size()) return false;
    for (size_t k = 0; k < name.size(); ++k)
      if (VDASCIILOWER(name[k]) != VDASCIILOWER(property[k])) return false;
    return true;
  };
  std::string_view found;
  bool foundimportant = false;
  *at = std::string_view::npos;
  size_t start = 0;
  while (start <= declarations.size()) {
    const size_t semicolon = declarations.find(';', start);
    const size_t end = semicolon == std::string_view::npos ? declarations.size() : semicolon;
    const std::string_view piece = htmlTrimmed(declarations.substr(start, end - start));
    const size_t colon = piece.find(':');
    if (colon != std::string_view::npos && colon >= 1 && sameName(htmlTrimmed(piece.substr(0, colon)))) {
      bool important = false;
      const std::string_view value = withoutImportance(htmlTrimmed(piece.substr(colon + 1)), &important);
      if (important || !foundimportant) {
        found = value;
        foundimportant = important;
        *at = start;
      }
    }
    if (semicolon == std::string_view::npos) break;
    start = semicolon + 1;
  }
  return found;
}

}  // namespace

std::string HTMLVIEW_GETCSSVALUE(std::string_view declarations, std::string_view property) {
  size_t at = 0;
  return std::string(declarationInForce(declarations, property, &at));
}

namespace {

struct LENGTHUNIT {
  std::string_view NAME;
  double PIXELS;  // in one unit
};
// The units of absolute lengths. The viewport units, asked first ("5vmin"
// is no 5 inches), are hundredths of the flow area, which stands for the
// viewport in both directions (the viewer knows no height a page could be
// a part of); em and rem are the face's height, ex and ch half of it.
constexpr LENGTHUNIT ABSOLUTEUNITS[] = {{"in", PIXELSPERINCH},        {"cm", PIXELSPERINCH / 2.54},
                                        {"mm", PIXELSPERINCH / 25.4},  {"pc", PIXELSPERINCH / 6.0},
                                        {"pt", PIXELSPERPOINT},        {"px", 1.0},
                                        {"q", PIXELSPERINCH / 101.6}};
constexpr std::string_view VIEWPORTUNITS[] = {"vmin", "vmax", "vw", "vh", "vi", "vb"};

// One length in pixels, unclamped: a number and its unit. False for a unit
// the viewer does not know, which an expression refuses and a plain value
// reads as pixels.
bool lengthPixels(std::string_view text, int64_t containing, int64_t em, double* out) {
  double number = htmlLeadingNumber(text);
  const auto has = [text](std::string_view unit) { return text.ends_with(unit); };
  bool known = true;
  if (has("%")) {
    // A formatter's indent of 11% is a tenth of the page, not 11 pixels.
    number *= static_cast<double>(containing) / 100.0;
  } else if (std::any_of(std::begin(VIEWPORTUNITS), std::end(VIEWPORTUNITS), has)) {
    number *= static_cast<double>(containing) / 100.0;
  } else if (has("rem") || has("em")) {
    number *= static_cast<double>(em);  // the document's face is the regular one
  } else if (has("ex") || has("ch")) {
    number *= static_cast<double>(em) / 2.0;
  } else {
    known = false;
    for (const LENGTHUNIT& unit : ABSOLUTEUNITS)
      if (has(unit.NAME)) {
        number *= unit.PIXELS;
        known = true;
        break;
      }
    // A bare number is pixels, as a page of the old web writes them.
    if (!known && !text.empty() && (std::isdigit(static_cast<unsigned char>(text.back())) || text.back() == '.'))
      known = true;
  }
  *out = number;
  return known;
}

// A mathematical expression of lengths as CSS writes one: calc(), min(),
// max() and clamp(), nested in one another and in brackets, over lengths
// and numbers joined by + and - (spaced, as a sheet must write them) and by
// * and /. Read by descent over the text; false for one the viewer cannot
// read (a missing term, an unknown function, a division by zero).
struct EXPRESSION {
  std::string_view TEXT;
  size_t AT;
  int64_t CONTAINING, EM;
  int64_t DEPTH;  // terms open: a text nested deeper than MAXEXPRESSIONDEPTH is refused
};
constexpr int64_t MAXEXPRESSIONDEPTH = 32;

void skipSpace(EXPRESSION& e) {
  while (e.AT < e.TEXT.size() && HTMLVIEW_ISWHITESPACE(e.TEXT[e.AT])) ++e.AT;
}

bool sumOf(EXPRESSION& e, double* out);

// A term: a bracketed sum, a function of sums, or a length.
bool termOf(EXPRESSION& e, double* out) {
  skipSpace(e);
  if (e.AT >= e.TEXT.size() || ++e.DEPTH > MAXEXPRESSIONDEPTH) return false;
  const std::string_view t = e.TEXT;
  size_t end = e.AT;
  while (end < t.size() && !HTMLVIEW_ISWHITESPACE(t[end]) && t[end] != '(' && t[end] != ')' && t[end] != ',' &&
         t[end] != '*' && t[end] != '/')
    ++end;
  // A "+" or "-" may begin a signed number ("-4px"); alone it is no term.
  const std::string_view word = t.substr(e.AT, end - e.AT);
  e.AT = end;
  bool ok = false;
  if (e.AT < t.size() && t[e.AT] == '(') {
    ++e.AT;
    std::vector<double> arguments;
    for (;;) {
      double value = 0;
      if (!sumOf(e, &value)) return false;
      arguments.push_back(value);
      skipSpace(e);
      if (e.AT < t.size() && t[e.AT] == ',') {
        ++e.AT;
        continue;
      }
      break;
    }
    if (e.AT >= t.size() || t[e.AT] != ')') return false;
    ++e.AT;
    if ((word.empty() || word == "calc") && arguments.size() == 1) {
      *out = arguments[0];
      ok = true;
    } else if ((word == "min" || word == "max") && !arguments.empty()) {
      *out = word == "min" ? *std::min_element(arguments.begin(), arguments.end())
                           : *std::max_element(arguments.begin(), arguments.end());
      ok = true;
    } else if (word == "clamp" && arguments.size() == 3) {
      *out = std::max(arguments[0], std::min(arguments[1], arguments[2]));
      ok = true;
    }
  } else if (!word.empty() && word != "+" && word != "-") {
    ok = lengthPixels(word, e.CONTAINING, e.EM, out);
  }
  --e.DEPTH;
  return ok;
}

// A product: terms joined by * and /.
bool productOf(EXPRESSION& e, double* out) {
  if (!termOf(e, out)) return false;
  for (;;) {
    const size_t before = e.AT;
    skipSpace(e);
    if (e.AT >= e.TEXT.size() || (e.TEXT[e.AT] != '*' && e.TEXT[e.AT] != '/')) {
      e.AT = before;  // the white space is the sum's, before its + or -
      return true;
    }
    const char op = e.TEXT[e.AT++];
    double value = 0;
    if (!termOf(e, &value)) return false;
    if (op == '/' && value == 0) return false;
    *out = op == '*' ? *out * value : *out / value;
  }
}

// A sum: products joined by + and -, each with white space on both sides.
bool sumOf(EXPRESSION& e, double* out) {
  if (!productOf(e, out)) return false;
  for (;;) {
    const size_t before = e.AT;
    skipSpace(e);
    const std::string_view t = e.TEXT;
    if (e.AT == before || e.AT + 1 >= t.size() || (t[e.AT] != '+' && t[e.AT] != '-') ||
        !HTMLVIEW_ISWHITESPACE(t[e.AT + 1]))
      return true;
    const char op = t[e.AT++];
    double value = 0;
    if (!productOf(e, &value)) return false;
    *out = op == '+' ? *out + value : *out - value;
  }
}

// Whether the lowered, trimmed text opens with a function of lengths.
bool isExpression(std::string_view text) {
  for (std::string_view f : {"calc(", "min(", "max(", "clamp("})
    if (text.starts_with(f)) return true;
  return false;
}

// The pixels of a length or an expression, unclamped; 0 for one the viewer
// cannot read.
double valuePixels(std::string_view text, int64_t containing, int64_t em) {
  double number = 0;
  if (!isExpression(text)) {
    lengthPixels(text, containing, em, &number);
    return number;
  }
  EXPRESSION e{text, 0, containing, em, 0};
  if (!termOf(e, &number)) return 0;
  skipSpace(e);
  return e.AT == text.size() ? number : 0;
}

// The words of a shorthand's value, split at white space outside brackets
// ("calc(1em + 2px) 4px" is two), at most `most` of them; their count, or
// most + 1 when there are more.
size_t shorthandWords(std::string_view value, std::string_view* words, size_t most) {
  size_t count = 0;
  for (size_t i = 0; i < value.size();) {
    while (i < value.size() && HTMLVIEW_ISWHITESPACE(value[i])) ++i;
    if (i >= value.size()) break;
    const size_t start = i;
    int64_t depth = 0;
    while (i < value.size() && (depth > 0 || !HTMLVIEW_ISWHITESPACE(value[i]))) {
      if (value[i] == '(') ++depth;
      if (value[i] == ')' && depth > 0) --depth;
      ++i;
    }
    if (count == most) return most + 1;
    words[count++] = value.substr(start, i - start);
  }
  return count;
}

// The left side a box shorthand gives (one word: all sides; two or three:
// the second; four: the fourth); false for none or five words and more.
bool shorthandLeft(std::string_view value, std::string_view* left) {
  std::string_view words[4];
  switch (shorthandWords(value, words, 4)) {
    case 1: *left = words[0]; return true;
    case 2:
    case 3: *left = words[1]; return true;
    case 4: *left = words[3]; return true;
    default: return false;
  }
}

}  // namespace

int64_t HTMLVIEW_CSSLENGTHPIXELS(std::string_view value, int64_t containing, int64_t em) {
  const std::string t = htmlLowered(htmlTrimmed(value));
  const double number = valuePixels(t, containing, em);
  if (!(number >= 0)) return 0;
  if (number > static_cast<double>(HTMLVIEW_MAXCSSLENGTH)) return HTMLVIEW_MAXCSSLENGTH;
  return static_cast<int64_t>(std::nearbyint(number));
}

bool HTMLVIEW_CSSLEFTINDENTVALUE(std::string_view declarations, std::string_view* value) {
  // The longhands first, the padding's before the margin's, then the
  // shorthands; a longhand that its own shorthand follows in the block is
  // overridden by it.
  size_t at[4] = {};
  const std::string_view values[4] = {
      declarationInForce(declarations, "padding-left", &at[0]), declarationInForce(declarations, "margin-left", &at[1]),
      declarationInForce(declarations, "padding", &at[2]), declarationInForce(declarations, "margin", &at[3])};
  *value = std::string_view();
  for (size_t i = 0; i < 4; ++i) {
    if (values[i].empty()) continue;
    std::string_view left = values[i];
    if (i < 2) {
      const size_t shorthand = at[i + 2];
      if (shorthand != std::string_view::npos && shorthand > at[i]) continue;
    } else if (!shorthandLeft(values[i], &left)) {
      continue;
    }
    *value = left;
    return true;
  }
  return false;
}

bool HTMLVIEW_CSSLEFTINDENT(std::string_view declarations, int64_t containing, int64_t em, int64_t* pixels) {
  std::string_view left;
  *pixels = 0;
  if (!HTMLVIEW_CSSLEFTINDENTVALUE(declarations, &left)) return false;
  *pixels = HTMLVIEW_CSSLENGTHPIXELS(left, containing, em);
  return true;
}

int64_t HTMLVIEW_CSSPADDINGLEFT(std::string_view declarations, int64_t containing, int64_t em) {
  int64_t pixels = 0;
  return HTMLVIEW_CSSLEFTINDENT(declarations, containing, em, &pixels) ? pixels : 0;
}

int64_t HTMLVIEW_PARSEALIGNMENT(std::string_view text) {
  const std::string t = htmlLowered(htmlTrimmed(text));
  if (t == "center") return TEXTALIGNCENTRE;
  if (t == "right") return TEXTALIGNEND;
  return TEXTALIGNSTART;
}
