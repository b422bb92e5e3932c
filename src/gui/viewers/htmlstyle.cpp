// The HTML viewer's styles and style stack.
#include "gui/viewers/htmlstyle.h"

#include <algorithm>
#include <string>

#include "common/ascii.h"
#include "gui/viewers/codepages.h"
#include "gui/viewers/htmlcss.h"
#include "gui/viewers/htmlinternal.h"
#include "gui/viewers/htmltags.h"
#include "platform/text.h"

namespace {

constexpr const char* NESTINGLIMIT = "HTML nesting reached the 64-level style safety limit";
constexpr uint32_t MARKCOLOR = 0xFFFFF4A0u;  // a pale yellow
// A padded left edge stops this far before the right edge.
constexpr int64_t PADDINGRESERVE = 8;

std::string lowered(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = VDASCIILOWER(c);
  return out;
}

bool isOneOf(std::string_view tag, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (tag == n) return true;
  return false;
}

// A weight of "bold" or 600 and more.
bool isBoldWeight(const std::string& weight) {
  if (weight == "bold") return true;
  int64_t value = 0;
  if (weight.empty()) return false;
  for (char c : weight) {
    if (c < '0' || c > '9') return false;
    if (value < 100000) value = value * 10 + (c - '0');
  }
  return value >= 600;
}

// The code page of the font of signs a family name is ("Symbol",
// "Wingdings", quoted or not), or 0.
int64_t signFontNamed(std::string_view name) {
  name = htmlTrimmed(name);
  if (name.size() >= 2 && (name.front() == '"' || name.front() == '\'') && name.back() == name.front())
    name = name.substr(1, name.size() - 2);
  if (name == "symbol") return CODEPAGE_SYMBOL;
  if (name == "wingdings") return CODEPAGE_WINGDINGS;
  return 0;
}

// The font of signs a lowered font-family list names first, or the font
// shorthand names after its size (its words up to a comma), or 0.
int64_t signFontPage(std::string_view fonts, bool shorthand) {
  if (!shorthand) return signFontNamed(fonts.substr(0, fonts.find(',')));
  for (size_t at = 0; at < fonts.size();) {
    size_t end = at;
    while (end < fonts.size() && !HTMLVIEW_ISWHITESPACE(fonts[end]) && fonts[end] != ',') ++end;
    const int64_t page = signFontNamed(fonts.substr(at, end - at));
    if (page != 0 || (end < fonts.size() && fonts[end] == ',')) return page;
    at = end + 1;
  }
  return 0;
}

// The tag's own effect on the style.
void applyOwnEffect(HTMLVIEWLAYOUTSTATE& s, std::string_view tag, std::string_view attributes) {
  HTMLVIEWLAYOUTSTYLE& st = s.STYLE;
  const HTMLVIEWDATA* d = s.DOCUMENT;
  if (isOneOf(tag, {"b", "strong", "th"})) {
    st.FONT = BACKEND_ARIAL12BOLDFONT;
  } else if (tag == "big") {
    st.SCALEX = st.SCALEY = 2;
  } else if (isOneOf(tag, {"u", "ins"})) {
    st.UNDERLINE = -1;
  } else if (tag == "mark") {
    st.TEXTBACKGROUND = -1;
    st.BACKGROUNDCOLOR = MARKCOLOR;
  } else if (isOneOf(tag, {"code", "tt", "kbd", "samp"})) {
    st.FONT = BACKEND_DEFAULTFONT;
    st.TEXTBACKGROUND = -1;
    if (d) st.BACKGROUNDCOLOR = d->CODEBACKGROUNDCOLOR;
  } else if (tag == "a") {
    // A link without href ends a link inherited from an enclosing element.
    st.LINK = HTMLVIEW_GETATTRIBUTE(attributes, "href");
    if (!st.LINK.empty()) {
      if (d) st.COLOR = d->DOCUMENTLINKCOLOR;
      st.UNDERLINE = -1;
    }
  } else if (tag == "caption") {
    st.ALIGNMENT = TEXTALIGNCENTRE;  // over its table, as a browser sets it
  } else if (tag == "font") {
    uint32_t colour = 0;
    if (HTMLVIEW_PARSECOLOR(HTMLVIEW_GETATTRIBUTE(attributes, "color"), &colour)) st.COLOR = colour;
    std::string face;
    if (HTMLVIEW_FINDATTRIBUTE(attributes, "face", &face)) st.SIGNFONT = signFontPage(lowered(face), false);
    const std::string size(htmlTrimmed(HTMLVIEW_GETATTRIBUTE(attributes, "size")));
    if (!size.empty() && (size[0] == '+' || htmlLeadingNumber(size) >= 5)) st.SCALEX = st.SCALEY = 2;
  }
}

// The declarations' effect applied to the current style. The tag decides
// where a background goes (the body's is the document's); the element,
// whose tag an inline style does not pass on, decides what a left padding
// moves.
void applyEffect(HTMLVIEWLAYOUTSTATE& s, const HTMLVIEWCSSEFFECT& e, std::string_view tag, std::string_view element) {
  if (!e.DECLARES) return;
  HTMLVIEWLAYOUTSTYLE& st = s.STYLE;
  if (e.HASCOLOR) st.COLOR = e.COLOR;
  if (e.HASBACKGROUND) {
    if (tag == "body") {
      if (s.DOCUMENT) s.DOCUMENT->DOCUMENTBACKGROUNDCOLOR = e.BACKGROUNDCOLOR;
    } else {
      st.BACKGROUNDCOLOR = e.BACKGROUNDCOLOR;
      st.BLOCKBACKGROUND = st.TEXTBACKGROUND = -1;
    }
  }
  if (e.BOLD) st.FONT = BACKEND_ARIAL12BOLDFONT;
  if (e.REGULAR) st.FONT = BACKEND_ARIAL10FONT;
  if (e.HASUNDERLINE) st.UNDERLINE = e.UNDERLINE;
  if (e.PREFORMATTED) st.PREFORMATTED = -1;
  // After the weight: a monospaced family wins over bold in one block.
  if (e.MONOSPACED) st.FONT = BACKEND_DEFAULTFONT;
  if (e.HASSIGNFONT) st.SIGNFONT = e.SIGNFONT;
  if (e.HASALIGNMENT) st.ALIGNMENT = e.ALIGNMENT;
  if (!e.HASINDENT) return;
  // A percentage is of the flow area the element stands in; an em is the
  // height of its face.
  const int64_t room = s.RIGHTEDGE - st.LEFTEDGE;
  const int64_t declared = HTMLVIEW_CSSLENGTHPIXELS(e.INDENT, room, HTMLVIEW_TEXTHEIGHT(st));
  if (HTMLVIEW_TAGKIND(element) == HTMLVIEW_TAGINLINE) {
    // An inline element opens where the pen stands: its padding is space
    // before its first word, never a move back to the line's start over
    // the words already there.
    const int64_t padding = std::min(declared, std::max<int64_t>(room / 2, 0));
    const int64_t limit = s.RIGHTEDGE - PADDINGRESERVE;
    if (padding > 0 && s.PENX < limit) s.PENX = std::min(s.PENX + padding, limit);
    return;
  }
  // A block's declared indent takes the place of the indent its tag gives
  // it (a blockquote's, a list's), from the edge the element found: a class
  // of margin-left 1em indents a blockquote by 1em, and a 0 takes the tag's
  // indent back. Where the element has no frame of its own (the body, a
  // declaration block applied on its own) it adds to the edge.
  const bool ownframe = tag != "body" && s.REFUSEDDEPTH == 0 && s.STYLEDEPTH > 0 &&
                        (element.empty() || s.STYLESTACK[s.STYLEDEPTH - 1].TAG == element);
  if (ownframe)
    htmlIndentFrom(s, s.STYLESTACK[s.STYLEDEPTH - 1].STYLE.LEFTEDGE, declared);
  else if (declared > 0)
    htmlIndentFrom(s, st.LEFTEDGE, declared);
}

void applyDeclarations(HTMLVIEWLAYOUTSTATE& s, std::string_view declarations, std::string_view tag,
                       std::string_view element) {
  if (declarations.empty()) return;
  HTMLVIEWCSSEFFECT effect;
  HTMLVIEW_READCSSEFFECT(declarations, &effect);
  applyEffect(s, effect, tag, element);
}

// The element's style attribute; no tag name, so that an inline background
// colours the element, never the document.
void applyInlineStyle(HTMLVIEWLAYOUTSTATE& s, std::string_view attributes, std::string_view element) {
  const std::string style = HTMLVIEW_GETATTRIBUTE(attributes, "style");
  if (!style.empty()) applyDeclarations(s, style, "", element);
}

}  // namespace

void HTMLVIEW_READCSSEFFECT(std::string_view declarations, HTMLVIEWCSSEFFECT* effect) {
  HTMLVIEWCSSEFFECT& e = *effect;
  e = HTMLVIEWCSSEFFECT{};
  if (declarations.empty()) return;
  e.DECLARES = -1;
  if (HTMLVIEW_PARSECOLOR(HTMLVIEW_GETCSSVALUE(declarations, "color"), &e.COLOR)) e.HASCOLOR = -1;
  std::string background = HTMLVIEW_GETCSSVALUE(declarations, "background-color");
  if (background.empty()) background = HTMLVIEW_GETCSSVALUE(declarations, "background");
  if (HTMLVIEW_PARSECOLOR(background, &e.BACKGROUNDCOLOR)) e.HASBACKGROUND = -1;
  const std::string weight = lowered(HTMLVIEW_GETCSSVALUE(declarations, "font-weight"));
  if (isBoldWeight(weight)) e.BOLD = -1;
  if (weight == "normal") e.REGULAR = -1;
  const std::string decoration = lowered(HTMLVIEW_GETCSSVALUE(declarations, "text-decoration"));
  if (!decoration.empty()) {
    e.HASUNDERLINE = -1;
    e.UNDERLINE = decoration.find("underline") != std::string::npos ? -1 : 0;
  }
  const std::string whitespace = lowered(HTMLVIEW_GETCSSVALUE(declarations, "white-space"));
  if (whitespace == "pre" || whitespace == "pre-wrap") e.PREFORMATTED = -1;
  const std::string family = lowered(HTMLVIEW_GETCSSVALUE(declarations, "font-family"));
  if (family.find("courier") != std::string::npos || family.find("monospace") != std::string::npos)
    e.MONOSPACED = -1;
  // A font of signs draws its bytes as signs: a word processor's bullets
  // are a Symbol "·" or a Wingdings "§". Any other family, in font-family
  // or in the font shorthand, is a font of letters again.
  if (!family.empty()) {
    e.HASSIGNFONT = -1;
    e.SIGNFONT = signFontPage(family, false);
  } else {
    const std::string font = lowered(HTMLVIEW_GETCSSVALUE(declarations, "font"));
    if (!font.empty()) {
      e.HASSIGNFONT = -1;
      e.SIGNFONT = signFontPage(font, true);
    }
  }
  const std::string align = HTMLVIEW_GETCSSVALUE(declarations, "text-align");
  if (!align.empty()) {
    e.HASALIGNMENT = -1;
    e.ALIGNMENT = HTMLVIEW_PARSEALIGNMENT(align);
  }
  std::string_view indent;
  if (HTMLVIEW_CSSLEFTINDENTVALUE(declarations, &indent)) {
    e.HASINDENT = -1;
    e.INDENT.assign(indent);
  }
}

void htmlIndentFrom(HTMLVIEWLAYOUTSTATE& s, int64_t base, int64_t pixels) {
  int64_t edge = base + std::min(pixels, std::max<int64_t>((s.RIGHTEDGE - base) / 2, 0));
  if (edge > s.RIGHTEDGE - PADDINGRESERVE) edge = s.RIGHTEDGE - PADDINGRESERVE;
  if (edge < 0) edge = 0;
  s.STYLE.LEFTEDGE = edge;
  // Never back over a list marker the line already holds.
  if (!s.LINEHASCONTENT || s.PENX < edge) s.PENX = edge;
}

void HTMLVIEW_PUSHSTYLE(HTMLVIEWLAYOUTSTATE& s, std::string_view tag) {
  if (s.STYLEDEPTH >= HTMLVIEW_MAXSTYLEDEPTH) {
    if (s.DOCUMENT) {
      s.DOCUMENT->LAYOUTFAILED = -1;
      HTMLVIEW_SETERROR(s.DOCUMENT, NESTINGLIMIT);
    }
    // Noted with the style it found, so that its end tag is refused too
    // instead of popping an older frame of the same name, and undoes what
    // the element changed (else every later dd of a definition list stood
    // indented once more, one link ran over the rest of the page).
    if (s.REFUSEDDEPTH < HTMLVIEW_MAXSTYLEDEPTH) {
      HTMLVIEWSTYLEFRAME& refused = s.REFUSEDFRAMES[s.REFUSEDDEPTH];
      refused.TAG.assign(tag);
      refused.STYLE = s.STYLE;
    }
    ++s.REFUSEDDEPTH;
    return;
  }
  HTMLVIEWSTYLEFRAME& frame = s.STYLESTACK[s.STYLEDEPTH++];
  frame.TAG.assign(tag);
  frame.STYLE = s.STYLE;
}

void HTMLVIEW_POPSTYLE(HTMLVIEWLAYOUTSTATE& s, std::string_view tag) {
  // A refused push without a name is the newest: whatever end tag comes
  // is taken as its own.
  if (s.REFUSEDDEPTH > HTMLVIEW_MAXSTYLEDEPTH) {
    --s.REFUSEDDEPTH;
    return;
  }
  for (int64_t i = s.REFUSEDDEPTH - 1; i >= 0; --i)
    if (s.REFUSEDFRAMES[i].TAG == tag) {
      s.STYLE = s.REFUSEDFRAMES[i].STYLE;
      s.REFUSEDDEPTH = i;
      return;
    }
  for (int64_t i = s.STYLEDEPTH - 1; i >= 0; --i)
    if (s.STYLESTACK[i].TAG == tag) {
      s.STYLE = s.STYLESTACK[i].STYLE;
      s.STYLEDEPTH = i;
      s.REFUSEDDEPTH = 0;  // every refused push stood above this frame
      return;
    }
}

bool htmlStyleOpenWithin(const HTMLVIEWLAYOUTSTATE& s, std::string_view tag,
                         std::initializer_list<std::string_view> boundaries) {
  const auto boundary = [&](std::string_view name) {
    for (std::string_view b : boundaries)
      if (name == b) return true;
    return false;
  };
  if (s.REFUSEDDEPTH > HTMLVIEW_MAXSTYLEDEPTH) return false;  // the newest pushes are not known
  for (int64_t i = s.REFUSEDDEPTH - 1; i >= 0; --i) {
    if (s.REFUSEDFRAMES[i].TAG == tag) return true;
    if (boundary(s.REFUSEDFRAMES[i].TAG)) return false;
  }
  for (int64_t i = s.STYLEDEPTH - 1; i >= 0; --i) {
    if (s.STYLESTACK[i].TAG == tag) return true;
    if (boundary(s.STYLESTACK[i].TAG)) return false;
  }
  return false;
}

void HTMLVIEW_APPLYCSSDECLARATIONS(HTMLVIEWLAYOUTSTATE& s, std::string_view declarations, std::string_view tag) {
  applyDeclarations(s, declarations, tag, tag);
}

void HTMLVIEW_APPLYSTYLESHEET(HTMLVIEWLAYOUTSTATE& s, std::string_view tag, std::string_view attributes) {
  const HTMLVIEWDATA* d = s.DOCUMENT;
  if (!d || d->CSSRULECOUNT == 0) return;
  // The element's class list and id, read once for all the rules (as
  // HTMLVIEW_CSSSELECTORMATCHES reads them for one), and keyed as the rules
  // are: a rule is tested only where its key is the tag's, the id's or one
  // of the classes' (each of which sets one of 64 bits), so that a sheet of
  // a hundred rules costs an element a hundred comparisons of numbers.
  const std::string classes = " " + lowered(HTMLVIEW_GETATTRIBUTE(attributes, "class")) + " ";
  const std::string id = lowered(HTMLVIEW_GETATTRIBUTE(attributes, "id"));
  const uint64_t tagkey = HTMLVIEW_CSSSELECTORKEY(HTMLVIEW_CSSSELECTSTAG, tag);
  const uint64_t idkey = HTMLVIEW_CSSSELECTORKEY(HTMLVIEW_CSSSELECTSID, id);
  uint64_t classbits = 0;
  for (size_t at = 1; at < classes.size();) {
    const size_t space = classes.find(' ', at);
    if (space > at) classbits |= uint64_t{1} << (HTMLVIEW_CSSSELECTORKEY(HTMLVIEW_CSSSELECTSCLASS,
                                                                         std::string_view(classes).substr(at, space - at)) &
                                                 63);
    at = space + 1;
  }
  const auto hasClass = [&](std::string_view name) {
    for (size_t at = classes.find(name); at != std::string::npos; at = classes.find(name, at + 1))
      if (classes[at - 1] == ' ' && at + name.size() < classes.size() && classes[at + name.size()] == ' ') return true;
    return false;
  };
  for (int64_t i = 0; i < d->CSSRULECOUNT; ++i) {
    const HTMLVIEWCSSRULE& rule = d->CSSRULES[i];
    const std::string_view selector = rule.SELECTOR;
    bool matches = false;
    if (rule.SELECTS == HTMLVIEW_CSSSELECTSCLASS)
      matches = (classbits >> (rule.KEY & 63) & 1) != 0 && hasClass(selector.substr(1));
    else if (rule.SELECTS == HTMLVIEW_CSSSELECTSID)
      matches = rule.KEY == idkey && selector.substr(1) == id;
    else
      matches = rule.KEY == tagkey && selector == tag;
    if (matches) applyEffect(s, rule.EFFECT, tag, tag);
  }
}

void HTMLVIEW_APPLYINLINESTYLE(HTMLVIEWLAYOUTSTATE& s, std::string_view attributes) {
  applyInlineStyle(s, attributes, "");
}

void HTMLVIEW_OPENSTYLEDTAG(HTMLVIEWLAYOUTSTATE& s, std::string_view tag, std::string_view attributes) {
  HTMLVIEW_PUSHSTYLE(s, tag);
  applyOwnEffect(s, tag, attributes);
  HTMLVIEW_APPLYSTYLESHEET(s, tag, attributes);
  applyInlineStyle(s, attributes, tag);
}

void HTMLVIEW_HANDLEBODY(HTMLVIEWLAYOUTSTATE& s, std::string_view attributes) {
  HTMLVIEW_APPLYSTYLESHEET(s, "body", attributes);
  HTMLVIEWDATA* d = s.DOCUMENT;
  if (!d) return;
  uint32_t colour = 0;
  if (HTMLVIEW_PARSECOLOR(HTMLVIEW_GETATTRIBUTE(attributes, "bgcolor"), &colour)) d->DOCUMENTBACKGROUNDCOLOR = colour;
  if (HTMLVIEW_PARSECOLOR(HTMLVIEW_GETATTRIBUTE(attributes, "text"), &colour)) {
    d->DOCUMENTTEXTCOLOR = colour;
    s.STYLE.COLOR = colour;
  }
  if (HTMLVIEW_PARSECOLOR(HTMLVIEW_GETATTRIBUTE(attributes, "link"), &colour)) d->DOCUMENTLINKCOLOR = colour;
}
