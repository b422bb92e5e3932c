// Attributes, colours and the CSS subset of the HTML viewer.
#include "gui/viewers/htmlcss.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/ascii.h"
#include "gui/viewers/htmlinternal.h"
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
  const std::string wanted = htmlLowered(name);
  const std::string_view t = attributes;
  size_t i = 0;
  while (true) {
    while (i < t.size() && (HTMLVIEW_ISWHITESPACE(t[i]) || t[i] == '/')) ++i;
    if (i >= t.size()) return false;
    const size_t namestart = i;
    while (i < t.size() && !HTMLVIEW_ISWHITESPACE(t[i]) && t[i] != '=' && t[i] != '/') ++i;
    const std::string found = htmlLowered(t.substr(namestart, i - namestart));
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
    if (found == wanted) {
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

// A value without its "!important" ("2em !important" is 2em): the viewer
// weighs no declaration above another.
std::string_view withoutImportance(std::string_view value) {
  constexpr std::string_view IMPORTANT = "important";
  const size_t bang = value.rfind('!');
  if (bang == std::string_view::npos) return value;
  const std::string_view word = htmlTrimmed(value.substr(bang + 1));
  if (word.size() != IMPORTANT.size()) return value;
  for (size_t k = 0; k < word.size(); ++k)
    if (VDASCIILOWER(word[k]) != IMPORTANT[k]) return value;
  return htmlTrimmed(value.substr(0, bang));
}

}  // namespace

std::string HTMLVIEW_GETCSSVALUE(std::string_view declarations, std::string_view property) {
  // Names are compared without case in place: every element's style is
  // asked for a dozen properties, and a lowered copy of each name made the
  // asking cost more than the layout.
  const auto sameName = [property](std::string_view name) {
    if (name.size() != property.size()) return false;
    for (size_t k = 0; k < name.size(); ++k)
      if (VDASCIILOWER(name[k]) != VDASCIILOWER(property[k])) return false;
    return true;
  };
  size_t start = 0;
  while (start <= declarations.size()) {
    const size_t semicolon = declarations.find(';', start);
    const size_t end = semicolon == std::string_view::npos ? declarations.size() : semicolon;
    const std::string_view piece = htmlTrimmed(declarations.substr(start, end - start));
    const size_t colon = piece.find(':');
    if (colon != std::string_view::npos && colon >= 1 && sameName(htmlTrimmed(piece.substr(0, colon))))
      return std::string(withoutImportance(htmlTrimmed(piece.substr(colon + 1))));
    if (semicolon == std::string_view::npos) break;
    start = semicolon + 1;
  }
  return std::string();
}

namespace {

// One length in pixels, unclamped: a number and its unit.
double lengthPixels(std::string_view text, int64_t containing, int64_t em) {
  double number = htmlLeadingNumber(text);
  // A formatter's indent of 11% is a tenth of the page, not 11 pixels; the
  // flow area stands for the viewport a vw is a hundredth of.
  if (text.ends_with("%") || text.ends_with("vw"))
    number *= static_cast<double>(containing) / 100.0;
  else if (text.ends_with("em"))
    number *= static_cast<double>(em);  // and rem: the document's face is the regular one
  else if (text.ends_with("ex") || text.ends_with("ch"))
    number *= static_cast<double>(em) / 2.0;
  else if (text.ends_with("in"))
    number *= PIXELSPERINCH;
  else if (text.ends_with("cm"))
    number *= PIXELSPERINCH / 2.54;
  else if (text.ends_with("mm"))
    number *= PIXELSPERINCH / 25.4;
  else if (text.ends_with("pc"))
    number *= PIXELSPERINCH / 6.0;
  else if (text.find("pt") != std::string_view::npos)
    number *= PIXELSPERPOINT;
  return number;
}

// The value of a calc() body of lengths and numbers joined by + and -
// (spaced, as a sheet must write them) and by * and /; 0 for one the viewer
// cannot read (a nested group, a missing term).
double calcPixels(std::string_view body, int64_t containing, int64_t em) {
  std::string spaced;
  for (char c : body) {
    if (c == '*' || c == '/') {
      spaced += ' ';
      spaced += c;
      spaced += ' ';
    } else {
      spaced += c;
    }
  }
  std::vector<std::string_view> tokens;
  const std::string_view all = spaced;
  for (size_t i = 0; i < all.size();) {
    while (i < all.size() && HTMLVIEW_ISWHITESPACE(all[i])) ++i;
    const size_t start = i;
    while (i < all.size() && !HTMLVIEW_ISWHITESPACE(all[i])) ++i;
    if (i > start) tokens.push_back(all.substr(start, i - start));
  }
  double total = 0, term = 0, sign = 1;
  bool expectvalue = true;
  char product = 0;  // the * or / waiting for its number
  for (const std::string_view token : tokens) {
    if (token.find_first_of("()") != std::string_view::npos) return 0;
    if (!expectvalue) {
      if (token == "+" || token == "-") {
        total += sign * term;
        sign = token == "-" ? -1 : 1;
      } else if (token == "*" || token == "/") {
        product = token[0];
      } else {
        return 0;
      }
      expectvalue = true;
      continue;
    }
    const double value = lengthPixels(token, containing, em);
    if (product == '*') {
      term *= value;
    } else if (product == '/') {
      if (value == 0) return 0;
      term /= value;
    } else {
      term = value;
    }
    product = 0;
    expectvalue = false;
  }
  if (expectvalue) return 0;
  return total + sign * term;
}

}  // namespace

int64_t HTMLVIEW_CSSLENGTHPIXELS(std::string_view value, int64_t containing, int64_t em) {
  const std::string t = htmlLowered(htmlTrimmed(value));
  const std::string_view text = t;
  constexpr std::string_view CALC = "calc(";
  const double number = text.starts_with(CALC) && text.ends_with(")")
                            ? calcPixels(text.substr(CALC.size(), text.size() - CALC.size() - 1), containing, em)
                            : lengthPixels(text, containing, em);
  if (!(number >= 0)) return 0;
  if (number > static_cast<double>(HTMLVIEW_MAXCSSLENGTH)) return HTMLVIEW_MAXCSSLENGTH;
  return static_cast<int64_t>(std::nearbyint(number));
}

int64_t HTMLVIEW_CSSPADDINGLEFT(std::string_view declarations, int64_t containing, int64_t em) {
  for (const char* property : {"padding-left", "margin-left"}) {
    const std::string value = HTMLVIEW_GETCSSVALUE(declarations, property);
    if (!value.empty()) return HTMLVIEW_CSSLENGTHPIXELS(value, containing, em);
  }
  // The padding shorthand, else the margin's ("margin: 1em 40px").
  std::string padding = HTMLVIEW_GETCSSVALUE(declarations, "padding");
  if (padding.empty()) padding = HTMLVIEW_GETCSSVALUE(declarations, "margin");
  std::string_view words[5];
  size_t count = 0;
  for (size_t i = 0; i < padding.size() && count < 5;) {
    while (i < padding.size() && (padding[i] == ' ' || padding[i] == '\t')) ++i;
    const size_t start = i;
    while (i < padding.size() && padding[i] != ' ' && padding[i] != '\t') ++i;
    if (i > start) words[count++] = std::string_view(padding).substr(start, i - start);
  }
  switch (count) {
    case 1: return HTMLVIEW_CSSLENGTHPIXELS(words[0], containing, em);
    case 2:
    case 3: return HTMLVIEW_CSSLENGTHPIXELS(words[1], containing, em);
    case 4: return HTMLVIEW_CSSLENGTHPIXELS(words[3], containing, em);
    default: return 0;  // none, or five words and more
  }
}

int64_t HTMLVIEW_PARSEALIGNMENT(std::string_view text) {
  const std::string t = htmlLowered(htmlTrimmed(text));
  if (t == "center") return TEXTALIGNCENTRE;
  if (t == "right") return TEXTALIGNEND;
  return TEXTALIGNSTART;
}
