// The HTML viewer's tag vocabulary and element skippers.
#include "gui/viewers/htmlelements.h"

#include "common/ascii.h"
#include "gui/viewers/htmlcss.h"
#include "gui/viewers/htmlinternal.h"
#include "gui/viewers/htmlstyle.h"
#include "gui/viewers/htmltags.h"
#include "platform/text.h"

namespace {

constexpr const char* LISTLIMIT = "HTML lists reached the 16-level nesting safety limit";
constexpr const char* DEFINITIONLIMIT = "HTML definition lists reached the 16-level nesting safety limit";
constexpr const char* FRAMELINK = "frame-link";

// Block gaps in pixels.
constexpr int64_t GAPBLOCK = 5, GAPLIST = 2, GAPITEM = 1, GAPIMAGE = 2;
constexpr int64_t INDENT = 20;

struct SEMANTICTAG {
  const char* NAME;
  int64_t GAP;
};
constexpr SEMANTICTAG SEMANTICTAGS[] = {
    {"header", GAPBLOCK}, {"main", GAPBLOCK},   {"section", GAPBLOCK}, {"article", GAPBLOCK},
    {"aside", GAPBLOCK},  {"footer", GAPBLOCK}, {"nav", GAPLIST},      {"details", GAPLIST},
    {"figure", GAPLIST},  {"address", GAPLIST}, {"figcaption", GAPLIST}, {"summary", GAPITEM},
};

// The start tags that end an open paragraph, as HTML's parser has them: a
// paragraph holds no block, list, item, table or rule. Without this every
// unclosed <P> of a page kept its frame, and the stack filled. A table's
// tags never come here: the parse driver takes them and closes the
// paragraph itself.
constexpr std::string_view PARAGRAPHENDERS[] = {
    "address", "article", "aside",   "blockquote", "center",     "dd",     "details", "dialog", "dir",
    "div",     "dl",      "dt",      "fieldset",   "figcaption", "figure", "footer",  "form",   "h1",
    "h2",      "h3",      "h4",      "h5",         "h6",         "header", "hgroup",  "hr",     "li",
    "listing", "main",    "menu",    "nav",        "ol",         "p",      "plaintext", "pre",  "search",
    "section", "summary", "ul",      "xmp"};

// The controls of a form that are boxes of their own: the text of one
// never runs into its neighbour's ("Interfaces" "Classes" of a page's
// buttons, the options of a list).
constexpr std::string_view CONTROLBOXES[] = {"button", "select", "option", "optgroup", "textarea"};

std::string lowered(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = VDASCIILOWER(c);
  return out;
}

// The pen moves to a new left edge, but never back over a list marker that
// the line already holds.
// A level of a list, a quotation or a definition's indent, capped as a
// padding is: a list nested twenty deep in a narrow view keeps its words
// inside the view.
void indent(HTMLVIEWLAYOUTSTATE& s) { htmlIndentFrom(s, s.STYLE.LEFTEDGE, INDENT); }

// A block begins on a fresh line, except where the line holds only a list
// item's marker: the item's paragraph, list or heading starts beside it.
void beginBlock(HTMLVIEWLAYOUTSTATE& s, int64_t gap) {
  if (!htmlLineHoldsOnlyMarker(s)) HTMLVIEW_BEGINBLOCK(s, gap);
}

// Whether an element of the tag is open in the innermost table cell (or
// outside every table): a cell is a scope of its own.
bool openInCell(const HTMLVIEWLAYOUTSTATE& s, std::string_view tag) {
  return htmlStyleOpenWithin(s, tag, {"td", "th", "table-layout"});
}

bool isHeading(std::string_view tag) { return tag.size() == 2 && tag[0] == 'h' && tag[1] >= '1' && tag[1] <= '6'; }

bool endsParagraph(std::string_view tag) {
  for (std::string_view t : PARAGRAPHENDERS)
    if (tag == t) return true;
  return false;
}

// The align attribute, when given, between the stylesheet and the inline style.
void applyAlign(HTMLVIEWLAYOUTSTATE& s, std::string_view attributes) {
  const std::string align = HTMLVIEW_GETATTRIBUTE(attributes, "align");
  if (!align.empty()) s.STYLE.ALIGNMENT = HTMLVIEW_PARSEALIGNMENT(align);
}

// A block's end pops its style after the block's last line has ended: the
// empty line that follows starts at the left edge the pop restored, not at
// the indent of the block it left.
void popBlockStyle(HTMLVIEWLAYOUTSTATE& s, std::string_view tag) {
  HTMLVIEW_POPSTYLE(s, tag);
  if (!s.LINEHASCONTENT) s.PENX = s.STYLE.LEFTEDGE;
}

void limitReached(HTMLVIEWLAYOUTSTATE& s, const char* message) {
  if (!s.DOCUMENT) return;
  s.DOCUMENT->LAYOUTFAILED = -1;
  HTMLVIEW_SETERROR(s.DOCUMENT, message);
}

// p, div, center, blockquote, the headings and pre.
void blockTag(HTMLVIEWLAYOUTSTATE& s, std::string_view tag, std::string_view attributes, int64_t closing) {
  if (closing) {
    HTMLVIEW_ENDBLOCK(s, GAPBLOCK);
    popBlockStyle(s, tag);
    return;
  }
  const bool heading = isHeading(tag);
  // A heading right inside another (an unclosed <H2> before an <H3>) ends
  // it, as HTML has it: the new one is not laid out in the old one's face.
  if (heading && s.STYLEDEPTH > 0 && s.REFUSEDDEPTH == 0 && isHeading(s.STYLESTACK[s.STYLEDEPTH - 1].TAG)) {
    HTMLVIEW_ENDBLOCK(s, GAPBLOCK);
    popBlockStyle(s, std::string(s.STYLESTACK[s.STYLEDEPTH - 1].TAG));
  }
  beginBlock(s, GAPBLOCK);
  HTMLVIEW_PUSHSTYLE(s, tag);
  if (tag == "center") s.STYLE.ALIGNMENT = TEXTALIGNCENTRE;
  if (tag == "blockquote") indent(s);
  if (heading) s.STYLE.FONT = tag == "h1" ? BACKEND_SERIF18FONT : BACKEND_ARIAL12BOLDFONT;
  if (tag == "pre") {
    s.STYLE.PREFORMATTED = -1;
    s.STYLE.FONT = BACKEND_DEFAULTFONT;
    s.STYLE.TEXTBACKGROUND = -1;
    if (s.DOCUMENT) s.STYLE.BACKGROUNDCOLOR = s.DOCUMENT->CODEBACKGROUNDCOLOR;
  }
  HTMLVIEW_APPLYSTYLESHEET(s, tag, attributes);
  if (tag != "pre") applyAlign(s, attributes);
  HTMLVIEW_APPLYINLINESTYLE(s, attributes);
}

void listTag(HTMLVIEWLAYOUTSTATE& s, std::string_view tag, std::string_view attributes, int64_t closing) {
  if (closing) {
    HTMLVIEW_ENDBLOCK(s, GAPLIST);
    popBlockStyle(s, tag);
    if (s.LISTDEPTH > 0) --s.LISTDEPTH;
    return;
  }
  beginBlock(s, GAPLIST);
  HTMLVIEW_PUSHSTYLE(s, tag);
  if (s.LISTDEPTH >= HTMLVIEW_MAXLISTDEPTH) {
    limitReached(s, LISTLIMIT);
  } else {
    s.LISTORDERED[s.LISTDEPTH] = tag == "ol" ? -1 : 0;
    s.LISTCOUNTER[s.LISTDEPTH] = 0;
    ++s.LISTDEPTH;
  }
  indent(s);
  HTMLVIEW_APPLYSTYLESHEET(s, tag, attributes);
}

void listItem(HTMLVIEWLAYOUTSTATE& s, int64_t closing) {
  if (closing) {
    HTMLVIEW_ENDBLOCK(s, GAPITEM);
    return;
  }
  HTMLVIEW_BEGINBLOCK(s, GAPITEM);
  std::string marker = "* ";
  if (s.LISTDEPTH > 0 && s.LISTORDERED[s.LISTDEPTH - 1]) marker = std::to_string(++s.LISTCOUNTER[s.LISTDEPTH - 1]) + ". ";
  // A layout out of room drops the marker with the rest of the item.
  if (HTMLVIEW_ADDWORD(s, marker)) s.LISTMARKER = s.DOCUMENT ? s.DOCUMENT->LASTITEM : nullptr;
}

void inlineTag(HTMLVIEWLAYOUTSTATE& s, std::string_view tag, std::string_view attributes, int64_t closing,
               int64_t selfclosing) {
  if (closing) {
    HTMLVIEW_POPSTYLE(s, tag);
    return;
  }
  // A link's start ends a link left open before it (an <A HREF> without its
  // end tag), as HTML has it, so that one link never runs over the rest of
  // the page.
  if (tag == "a" && openInCell(s, "a")) HTMLVIEW_POPSTYLE(s, "a");
  if (tag == "a" && s.LINEHASCONTENT) {
    // Links of a navigation list stand on lines of their own (an item's
    // link beside its marker); adjacent links elsewhere are kept apart by
    // a space. Other inline tags add no space: one comes from the source's
    // white space only ("un<em>believ</em>able", "center(<em>width</em>").
    if (s.NAVDEPTH > 0) {
      if (!htmlLineHoldsOnlyMarker(s)) HTMLVIEW_NEXTLINE(s, 0);
    } else if (s.DOCUMENT && s.DOCUMENT->LASTITEM && !s.DOCUMENT->LASTITEM->LINK.empty()) {
      s.PENDINGSPACE = -1;
    }
  }
  HTMLVIEW_OPENSTYLEDTAG(s, tag, attributes);
  if (selfclosing) HTMLVIEW_POPSTYLE(s, tag);
}

// The open dt or dd of the innermost definition list, ended.
void endDefinitionTerm(HTMLVIEWLAYOUTSTATE& s) {
  std::string& open = s.DEFINITIONTAGS[s.DEFINITIONDEPTH - 1];
  HTMLVIEW_ENDBLOCK(s, GAPITEM);
  popBlockStyle(s, open);
  open.clear();
}

}  // namespace

bool htmlIsControlBox(std::string_view tag) {
  for (std::string_view t : CONTROLBOXES)
    if (tag == t) return true;
  return false;
}

void htmlCloseParagraph(HTMLVIEWLAYOUTSTATE& s) {
  // A table cell is a scope of its own: a block inside it leaves a
  // paragraph outside the table open.
  if (!openInCell(s, "p")) return;
  HTMLVIEW_ENDBLOCK(s, GAPBLOCK);
  popBlockStyle(s, "p");
}

void HTMLVIEW_HANDLETAG(HTMLVIEWLAYOUTSTATE& s, std::string_view tag, std::string_view attributes, int64_t closing,
                        int64_t selfclosing) {
  if (!closing) HTMLVIEW_RECORDANCHOR(s, tag, attributes);
  if (!closing && endsParagraph(tag)) htmlCloseParagraph(s);
  switch (HTMLVIEW_TAGKIND(tag)) {
    case HTMLVIEW_TAGSEMANTIC:
      (void)HTMLVIEW_HANDLESEMANTICTAG(s, tag, attributes, closing, selfclosing);
      break;
    case HTMLVIEW_TAGBREAK:
      HTMLVIEW_NEXTLINE(s, 0);
      break;
    case HTMLVIEW_TAGRULE:
      HTMLVIEW_ADDRULE(s);
      break;
    case HTMLVIEW_TAGIMAGE:
      HTMLVIEW_HANDLEIMAGETAG(s, attributes);
      break;
    case HTMLVIEW_TAGFRAME:
      if (!closing) HTMLVIEW_HANDLEFRAMETAG(s, attributes);
      break;
    case HTMLVIEW_TAGEMBEDDED:
      if (!closing) s.INTERACTIVECONTENT = -1;
      break;
    case HTMLVIEW_TAGBODY:
      if (!closing) HTMLVIEW_HANDLEBODY(s, attributes);
      break;
    case HTMLVIEW_TAGBLOCK:
    case HTMLVIEW_TAGDIV:
      blockTag(s, tag, attributes, closing);
      break;
    case HTMLVIEW_TAGLIST:
      listTag(s, tag, attributes, closing);
      break;
    case HTMLVIEW_TAGLISTITEM:
      listItem(s, closing);
      break;
    case HTMLVIEW_TAGDEFINITION:
      HTMLVIEW_HANDLEDEFINITIONTAG(s, tag, closing);
      break;
    case HTMLVIEW_TAGINLINE:
      // A quotation is drawn between its quotation marks, which belong to
      // its first and last words.
      if (tag == "q" && closing) HTMLVIEW_LAYOUTNORMALTEXT(s, "\"", false);
      inlineTag(s, tag, attributes, closing, selfclosing);
      if (tag == "q" && !closing && !selfclosing) HTMLVIEW_LAYOUTNORMALTEXT(s, "\"", false);
      break;
    default:
      if (htmlIsControlBox(tag) && s.LINEHASCONTENT) s.PENDINGSPACE = -1;
      // A word break opportunity: the line may break here without a space
      // (a generator's long member names), so the word ends.
      if (tag == "wbr") s.WORDFIRSTITEM = nullptr;
      break;
  }
}

bool HTMLVIEW_HANDLESEMANTICTAG(HTMLVIEWLAYOUTSTATE& s, std::string_view tag, std::string_view attributes,
                                int64_t closing, int64_t selfclosing) {
  const SEMANTICTAG* found = nullptr;
  for (const SEMANTICTAG& t : SEMANTICTAGS)
    if (tag == t.NAME) {
      found = &t;
      break;
    }
  if (!found) return false;
  if (!closing) {
    beginBlock(s, found->GAP);
    HTMLVIEW_PUSHSTYLE(s, tag);
    if (tag == "nav") ++s.NAVDEPTH;
    if (tag == "figcaption") s.STYLE.FONT = BACKEND_ARIAL10FONT;
    if (tag == "summary") s.STYLE.FONT = BACKEND_ARIAL12BOLDFONT;
    HTMLVIEW_APPLYSTYLESHEET(s, tag, attributes);
    applyAlign(s, attributes);
    HTMLVIEW_APPLYINLINESTYLE(s, attributes);
    if (!selfclosing) return true;
  }
  HTMLVIEW_ENDBLOCK(s, found->GAP);
  popBlockStyle(s, tag);
  if (tag == "nav" && s.NAVDEPTH > 0) --s.NAVDEPTH;
  return true;
}

void HTMLVIEW_RECORDANCHOR(HTMLVIEWLAYOUTSTATE& s, std::string_view tag, std::string_view attributes) {
  HTMLVIEWDATA* d = s.DOCUMENT;
  if (!d) return;
  std::string name = HTMLVIEW_GETATTRIBUTE(attributes, "id");
  if (name.empty() && tag == "a") name = HTMLVIEW_GETATTRIBUTE(attributes, "name");
  if (name.empty()) return;
  // Ids that differ in letter case are different places ("head" and
  // "HEAD" on one glossary): only the same name as written is a repeat.
  for (int64_t i = 0; i < d->ANCHORCOUNT; ++i)
    if (HTMLVIEW_ANCHORNAME(*d, i) == name) return;
  if (d->ANCHORCOUNT >= HTMLVIEW_MAXANCHORS) return;
  // A document laid out again starts its anchors over by their count alone;
  // the names of the last layout go with the first new one.
  if (d->ANCHORCOUNT == 0) d->ANCHORNAMES.clear();
  HTMLVIEWANCHOR& a = d->ANCHORS[d->ANCHORCOUNT];
  a.NAMESTART = static_cast<int32_t>(d->ANCHORNAMES.size());
  a.NAMELENGTH = static_cast<int32_t>(name.size());
  a.Y = s.PENY;
  d->ANCHORNAMES += name;
  ++d->ANCHORCOUNT;
}

void HTMLVIEW_HANDLEIMAGETAG(HTMLVIEWLAYOUTSTATE& s, std::string_view attributes) {
  std::string label;
  if (!HTMLVIEW_FINDATTRIBUTE(attributes, "alt", &label)) {
    label = HTMLVIEW_GETATTRIBUTE(attributes, "title");
    if (label.empty() && !HTMLVIEW_ISSMALLPRESENTATIONIMAGE(attributes)) label = "Image";
  }
  if (HTMLVIEW_ADDIMAGEITEM(s, HTMLVIEW_GETATTRIBUTE(attributes, "src"), label)) {
    HTMLVIEW_NEXTLINE(s, GAPIMAGE);
    return;
  }
  if (!label.empty()) HTMLVIEW_LAYOUTNORMALTEXT(s, "[" + label + "]", false);
}

std::string HTMLVIEW_FRAMELABEL(std::string_view attributes, std::string_view fallback) {
  std::string label(htmlTrimmed(HTMLVIEW_GETATTRIBUTE(attributes, "title")));
  if (label.empty()) label = std::string(htmlTrimmed(HTMLVIEW_GETATTRIBUTE(attributes, "name")));
  const std::string key = lowered(label);
  if (key == "index") label = "Contents";
  if (key == "main") label = "Main page";
  if (label.empty()) label = fallback.empty() ? "Embedded page" : std::string(fallback);
  return HTMLVIEW_DISPLAYSAFETEXT(label);
}

void HTMLVIEW_HANDLEFRAMETAG(HTMLVIEWLAYOUTSTATE& s, std::string_view attributes) {
  const std::string source(htmlTrimmed(HTMLVIEW_GETATTRIBUTE(attributes, "src")));
  if (source.empty()) {
    s.INTERACTIVECONTENT = -1;
    return;
  }
  for (int64_t i = 0; i < s.FRAMECOUNT; ++i)
    if (s.FRAMESOURCES[i] == source) return;  // each source is shown once
  if (s.FRAMECOUNT >= HTMLVIEW_MAXFRAMES) return;
  s.FRAMESOURCES[s.FRAMECOUNT++] = source;
  const std::string label = HTMLVIEW_FRAMELABEL(attributes, source);
  HTMLVIEW_BEGINBLOCK(s, GAPITEM);
  HTMLVIEW_PUSHSTYLE(s, FRAMELINK);
  s.STYLE.LINK = source;
  s.STYLE.UNDERLINE = -1;
  if (s.DOCUMENT) s.STYLE.COLOR = s.DOCUMENT->DOCUMENTLINKCOLOR;
  HTMLVIEW_LAYOUTNORMALTEXT(s, label, false);
  HTMLVIEW_POPSTYLE(s, FRAMELINK);
  HTMLVIEW_ENDBLOCK(s, GAPITEM);
}

void HTMLVIEW_HANDLEDEFINITIONTAG(HTMLVIEWLAYOUTSTATE& s, std::string_view tag, int64_t closing) {
  const bool level = s.DEFINITIONDEPTH > 0;
  const bool termopen = level && !s.DEFINITIONTAGS[s.DEFINITIONDEPTH - 1].empty();
  if (tag == "dl") {
    if (!closing) {
      HTMLVIEW_BEGINBLOCK(s, GAPBLOCK);
      if (s.DEFINITIONDEPTH >= HTMLVIEW_MAXDEFINITIONDEPTH) {
        limitReached(s, DEFINITIONLIMIT);
      } else {
        s.DEFINITIONTAGS[s.DEFINITIONDEPTH++].clear();
      }
      return;
    }
    if (termopen) endDefinitionTerm(s);
    if (s.DEFINITIONDEPTH > 0) --s.DEFINITIONDEPTH;
    HTMLVIEW_ENDBLOCK(s, GAPBLOCK);
    return;
  }
  if (closing) {
    if (level && s.DEFINITIONTAGS[s.DEFINITIONDEPTH - 1] == tag) endDefinitionTerm(s);
    return;
  }
  if (termopen) endDefinitionTerm(s);
  HTMLVIEW_BEGINBLOCK(s, GAPITEM);
  HTMLVIEW_PUSHSTYLE(s, tag);
  if (tag == "dt")
    s.STYLE.FONT = BACKEND_ARIAL12BOLDFONT;
  else
    indent(s);
  if (level) s.DEFINITIONTAGS[s.DEFINITIONDEPTH - 1].assign(tag);
}

bool HTMLVIEW_CONSUMEEMPTYCONTAINER(std::string_view source, int64_t& position, std::string_view tag) {
  auto p = static_cast<size_t>(position < 1 ? 1 : position) - 1;
  while (p < source.size() && HTMLVIEW_ISWHITESPACE(source[p])) ++p;
  if (p + 1 >= source.size() || source[p] != '<' || source[p + 1] != '/') return false;
  const int64_t end = HTMLVIEW_FINDTAGEND(source, static_cast<int64_t>(p) + 1);
  if (end == 0) return false;
  std::string text(source.substr(p + 1, static_cast<size_t>(end) - p - 2));
  std::string name, attributes;
  int64_t closing = 0, selfclosing = 0;
  HTMLVIEW_TAGINFO(text, name, attributes, closing, selfclosing);
  if (!closing || name != tag) return false;
  position = end + 1;
  return true;
}

int64_t HTMLVIEW_FINDRAWCLOSINGTAG(std::string_view source, int64_t start, std::string_view tag) {
  const std::string needle = "</" + lowered(tag);
  for (size_t i = source.find('<', static_cast<size_t>(start < 1 ? 1 : start) - 1); i != std::string_view::npos;
       i = source.find('<', i + 1)) {
    if (source.size() - i < needle.size()) continue;  // too close to the end for the whole needle
    bool same = true;
    for (size_t k = 0; k < needle.size() && same; ++k) same = VDASCIILOWER(source[i + k]) == needle[k];
    if (!same) continue;
    const size_t after = i + needle.size();
    if (after == source.size() || source[after] == '>' || HTMLVIEW_ISWHITESPACE(source[after]))
      return static_cast<int64_t>(i) + 1;
  }
  return 0;
}

void HTMLVIEW_SKIPELEMENTCONTENT(HTMLVIEWLAYOUTSTATE& s, std::string_view source, int64_t& position,
                                 std::string_view tag) {
  const int64_t open = HTMLVIEW_FINDRAWCLOSINGTAG(source, position, tag);
  const int64_t end = open > 0 ? HTMLVIEW_FINDTAGEND(source, open) : 0;
  if (end > 0) {
    position = end + 1;
    return;
  }
  std::string upper(tag);
  for (char& c : upper) c = VDASCIIUPPER(c);
  limitReached(s, ("unterminated HTML " + upper + " element").c_str());
  position = static_cast<int64_t>(source.size()) + 1;
}
