// Attributes, colours and the CSS subset of the HTML viewer.
#include "gui/viewers/htmlcss.h"

#include <cmath>

#include "common/ascii.h"
#include "gui/viewers/htmlinternal.h"
#include "gui/viewers/htmltext.h"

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

// White space or one of the three combinators joins two compounds.
bool isCombinator(char c) { return HTMLVIEW_ISWHITESPACE(c) || c == '>' || c == '+' || c == '~'; }

// The selector list before a "{" without the comments in it and without
// what ends before it: an at-rule statement ("@import url(a.css);") or the
// brace closing an at-rule's block. Selectors with white space inside are
// left out, so these would otherwise take the rule after them along.
std::string selectorText(std::string_view text) {
  const size_t statement = text.find_last_of(";}");
  if (statement != std::string_view::npos) text.remove_prefix(statement + 1);
  std::string out;
  for (size_t i = 0; i < text.size();) {
    if (text.compare(i, 2, "/*") == 0) {
      const size_t end = text.find("*/", i + 2);
      if (end == std::string_view::npos) break;
      i = end + 2;
      out.push_back(' ');
      continue;
    }
    out.push_back(text[i++]);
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
  size_t pos = 0;
  while (d->CSSRULECOUNT < HTMLVIEW_MAXCSSRULES) {
    const size_t open = t.find('{', pos);
    if (open == std::string_view::npos) break;
    const size_t close = t.find('}', open + 1);
    if (close == std::string_view::npos) break;
    const std::string cleaned = selectorText(t.substr(pos, open - pos));
    const std::string_view selectors = htmlTrimmed(cleaned);
    const std::string_view declarations = htmlTrimmed(t.substr(open + 1, close - open - 1));
    size_t start = 0;
    while (true) {
      const size_t comma = selectors.find(',', start);
      HTMLVIEW_ADDCSSRULE(d, selectors.substr(start, comma == std::string_view::npos ? std::string_view::npos
                                                                                     : comma - start),
                          declarations);
      if (comma == std::string_view::npos || comma + 1 >= selectors.size()) break;
      start = comma + 1;
    }
    pos = close + 1;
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

std::string HTMLVIEW_GETCSSVALUE(std::string_view declarations, std::string_view property) {
  const std::string wanted = htmlLowered(property);
  size_t start = 0;
  while (start <= declarations.size()) {
    const size_t semicolon = declarations.find(';', start);
    const size_t end = semicolon == std::string_view::npos ? declarations.size() : semicolon;
    const std::string_view piece = htmlTrimmed(declarations.substr(start, end - start));
    const size_t colon = piece.find(':');
    if (colon != std::string_view::npos && colon >= 1 && htmlLowered(htmlTrimmed(piece.substr(0, colon))) == wanted)
      return std::string(htmlTrimmed(piece.substr(colon + 1)));
    if (semicolon == std::string_view::npos) break;
    start = semicolon + 1;
  }
  return std::string();
}

int64_t HTMLVIEW_CSSLENGTHPIXELS(std::string_view value) {
  const std::string t = htmlLowered(htmlTrimmed(value));
  double number = htmlLeadingNumber(t);
  if (t.find("pt") != std::string::npos) number *= PIXELSPERPOINT;
  if (number < 0) return 0;
  if (number > static_cast<double>(HTMLVIEW_MAXCSSLENGTH)) return HTMLVIEW_MAXCSSLENGTH;
  return static_cast<int64_t>(std::nearbyint(number));
}

int64_t HTMLVIEW_CSSPADDINGLEFT(std::string_view declarations) {
  for (const char* property : {"padding-left", "margin-left"}) {
    const std::string value = HTMLVIEW_GETCSSVALUE(declarations, property);
    if (!value.empty()) return HTMLVIEW_CSSLENGTHPIXELS(value);
  }
  const std::string padding = HTMLVIEW_GETCSSVALUE(declarations, "padding");
  std::string_view words[5];
  size_t count = 0;
  for (size_t i = 0; i < padding.size() && count < 5;) {
    while (i < padding.size() && (padding[i] == ' ' || padding[i] == '\t')) ++i;
    const size_t start = i;
    while (i < padding.size() && padding[i] != ' ' && padding[i] != '\t') ++i;
    if (i > start) words[count++] = std::string_view(padding).substr(start, i - start);
  }
  switch (count) {
    case 1: return HTMLVIEW_CSSLENGTHPIXELS(words[0]);
    case 2:
    case 3: return HTMLVIEW_CSSLENGTHPIXELS(words[1]);
    case 4: return HTMLVIEW_CSSLENGTHPIXELS(words[3]);
    default: return 0;  // none, or five words and more
  }
}

int64_t HTMLVIEW_PARSEALIGNMENT(std::string_view text) {
  const std::string t = htmlLowered(htmlTrimmed(text));
  if (t == "center") return 1;
  if (t == "right") return 2;
  return 0;
}
