// The HTML viewer's tables: the layout-or-data decision, the look-ahead
// measurement, the column allocation, and the rows and cells of a grid.
#include "gui/viewers/htmltables.h"

#include <algorithm>
#include <cmath>

#include "common/ascii.h"
#include "gui/viewers/htmlcss.h"
#include "gui/viewers/htmlinternal.h"
#include "gui/viewers/htmlparse.h"
#include "gui/viewers/htmlstyle.h"
#include "gui/viewers/htmltags.h"
#include "platform/text.h"

namespace {

constexpr int64_t TABLEGAP = 5;
constexpr int64_t CELLPADDING = 4;
// Every column is at least this wide, and so is a cell's minimum.
constexpr int64_t NARROWESTCOLUMN = 12;
constexpr int64_t MEASUREPADDING = 8;
constexpr int64_t ROWHEIGHT = 22;
constexpr int64_t MINIMUMLINE = 14;

// One tag of the source after pos (1-based): a comment is skipped whole.
// False when the source ends first; otherwise pos moves past it, and for a
// tag its parts are filled (a comment gives an empty name).
bool nextTag(std::string_view source, int64_t& pos, size_t* lessthan, std::string* name, std::string* attributes,
             int64_t* closing, int64_t* selfclosing) {
  const size_t lt = HTMLVIEW_FINDMARKUP(source, static_cast<size_t>(pos < 1 ? 1 : pos) - 1);
  if (lt == std::string_view::npos) return false;
  *lessthan = lt;
  name->clear();
  if (HTMLVIEW_OPENSCOMMENT(source, lt)) {
    const size_t close = HTMLVIEW_COMMENTEND(source, lt);
    if (close == std::string_view::npos) return false;
    pos = static_cast<int64_t>(close) + 1;
    return true;
  }
  const int64_t end = HTMLVIEW_FINDTAGEND(source, static_cast<int64_t>(lt) + 1);
  if (end == 0) return false;
  std::string text(source.substr(lt + 1, static_cast<size_t>(end) - lt - 2));
  HTMLVIEW_TAGINFO(text, *name, *attributes, *closing, *selfclosing);
  pos = end + 1;
  return true;
}

void clearLine(HTMLVIEWLAYOUTSTATE& s) {
  s.LINEHEIGHT = 0;
  s.LINEHASCONTENT = s.PENDINGSPACE = 0;
  s.LINEFIRSTITEM = s.WORDFIRSTITEM = nullptr;
  s.WORDLASTITEM = nullptr;
  s.PRECOLUMN = 0;  // a cell's preformatted text starts its own columns
}

// The widths of a cell shared among the columns it spans.
void shareCellWidths(int64_t whole, int64_t widest, int64_t column, int64_t span,
                     int64_t preferred[HTMLVIEW_MAXCOLUMNS], int64_t minimum[HTMLVIEW_MAXCOLUMNS]) {
  if (column < 0 || column > HTMLVIEW_MAXCOLUMNS - 1) return;
  if (span < 1) span = 1;
  if (column + span > HTMLVIEW_MAXCOLUMNS) span = HTMLVIEW_MAXCOLUMNS - column;
  whole += MEASUREPADDING;
  int64_t least = widest + MEASUREPADDING;
  if (least < NARROWESTCOLUMN) least = NARROWESTCOLUMN;
  const int64_t preferredshare = (whole + span - 1) / span;
  const int64_t minimumshare = (least + span - 1) / span;
  for (int64_t c = column; c < column + span; ++c) {
    if (preferred[c] < preferredshare) preferred[c] = preferredshare;
    if (minimum[c] < minimumshare) minimum[c] = minimumshare;
  }
}

void endMeasuredWord(HTMLVIEWTABLEINSPECTION& t) {
  if (t.WORD > t.WIDEST) t.WIDEST = t.WORD;
  t.WORD = 0;
  if (t.WHOLE > 0) t.SPACE = true;
}

// A run of the open cell's text, measured in the face the layout holds for
// it; a word goes on over the runs until white space ends it, and a
// no-break space is part of its word.
void measureCellText(HTMLVIEWLAYOUTSTATE& s, HTMLVIEWTABLEINSPECTION& t, std::string_view run) {
  if (t.BYTES >= HTMLVIEW_MAXCELLTEXT) return;
  run = run.substr(0, static_cast<size_t>(HTMLVIEW_MAXCELLTEXT - t.BYTES));
  t.BYTES += static_cast<int64_t>(run.size());
  std::string decoded = HTMLVIEW_DECODEENTITIES(run);
  if (s.STYLE.SIGNFONT) decoded = htmlSignFontText(decoded, s.STYLE.SIGNFONT);
  const std::string safe = htmlDisplaySafeKeepingNoBreak(decoded);
  std::string word;
  for (size_t i = 0; i < safe.size();) {
    if (HTMLVIEW_ISWHITESPACE(safe[i])) {
      endMeasuredWord(t);
      ++i;
      continue;
    }
    const size_t start = i;
    while (i < safe.size() && !HTMLVIEW_ISWHITESPACE(safe[i])) ++i;
    word.assign(safe, start, i - start);
    for (char& c : word)
      if (c == HTMLVIEW_NOBREAK) c = ' ';
    if (t.SPACE && t.WORD == 0) t.WHOLE += HTMLVIEW_TEXTWIDTH(s.STYLE, " ");
    t.SPACE = false;
    // A soft hyphen is where the word may break: the piece before it needs
    // room for the hyphen drawn there, and the piece after it starts anew.
    for (size_t from = 0;;) {
      const size_t mark = word.find(HTMLVIEW_SOFTHYPHEN, from);
      const int64_t w = HTMLVIEW_TEXTWIDTH(s.STYLE, std::string_view(word).substr(from, mark - from));
      t.WHOLE += w;
      t.WORD += w;
      if (mark == std::string::npos) break;
      t.WORD += HTMLVIEW_TEXTWIDTH(s.STYLE, "-");
      if (t.WORD > t.WIDEST) t.WIDEST = t.WORD;
      t.WORD = 0;
      from = mark + 1;
    }
  }
}

void HTMLVIEW_TABLEFINISHINSPECTIONCELL(HTMLVIEWLAYOUTSTATE& s, HTMLVIEWTABLEINSPECTION& t) {
  if (!t.CELLOPEN) return;
  endMeasuredWord(t);
  shareCellWidths(t.WHOLE, t.WIDEST, t.CELLCOLUMN, t.CELLSPAN, t.PREFERRED, t.MINIMUM);
  s.STYLE = t.SAVEDSTYLE;
  s.STYLEDEPTH = t.SAVEDDEPTH;
  s.PENX = t.SAVEDPENX;
  t.OPENED = 0;
  t.CELLOPEN = false;
}

// The elements whose own effect is a face of their own.
constexpr std::string_view FACETAGS[] = {"b", "strong", "th", "big", "code", "tt", "kbd", "samp", "pre", "font"};

// Whether the attribute text may name an attribute (a style, a class or an
// id a rule selects), read without case; a cheap test before the style
// machinery's own.
bool mayName(std::string_view attributes, std::string_view name) {
  for (size_t k = 0; k + name.size() <= attributes.size(); ++k) {
    size_t same = 0;
    while (same < name.size() && VDASCIILOWER(attributes[k + same]) == name[same]) ++same;
    if (same == name.size()) return true;
  }
  return false;
}

// Whether opening the element may give its text another face: a tag with a
// face of its own, an inline style, a class or id a rule may select, or a
// rule for the tag itself. The look-ahead opens only those, so that a cell
// of plain links and spans costs no more than its text.
bool mayChangeFace(const HTMLVIEWLAYOUTSTATE& s, std::string_view tag, std::string_view attributes) {
  for (std::string_view f : FACETAGS)
    if (tag == f) return true;
  const HTMLVIEWDATA* d = s.DOCUMENT;
  if (mayName(attributes, "style")) return true;
  if (!d || d->CSSRULECOUNT == 0) return false;
  if (mayName(attributes, "class") || mayName(attributes, "id")) return true;
  for (int64_t i = 0; i < d->CSSRULECOUNT; ++i)
    if (d->CSSRULES[i].SELECTOR == tag) return true;
  return false;
}

// An element of the open cell opened on the style stack, as the layout will
// open it, so that its text is measured in its face; refused (and its text
// measured in the face around it) where the stack has no room, so that the
// look-ahead never reaches the stack's limit.
void openCellElement(HTMLVIEWLAYOUTSTATE& s, HTMLVIEWTABLEINSPECTION& t, std::string_view tag, std::string_view attributes) {
  if (s.REFUSEDDEPTH != 0 || s.STYLEDEPTH >= HTMLVIEW_MAXSTYLEDEPTH - 1 || t.OPENED >= HTMLVIEW_MAXSTYLEDEPTH) return;
  if (!mayChangeFace(s, tag, attributes)) return;
  // An inline element's left padding is space before its first word, in a
  // cell as in the flow: a padded code word needs it beside its letters.
  const int64_t space = t.SPACE && t.WORD == 0 ? HTMLVIEW_TEXTWIDTH(s.STYLE, " ") : 0;
  const int64_t pen = s.PENX;
  HTMLVIEW_OPENSTYLEDTAG(s, tag, attributes);
  if (s.PENX > pen) {
    const int64_t padding = s.PENX - pen;
    s.PENX = pen;
    t.WHOLE += space + padding;
    t.WORD += padding;
    t.SPACE = false;
  }
  if (tag == "pre") s.STYLE.FONT = BACKEND_DEFAULTFONT;
  t.OPENEDTAGS[t.OPENED++].assign(tag);
}

void closeCellElement(HTMLVIEWLAYOUTSTATE& s, HTMLVIEWTABLEINSPECTION& t, std::string_view tag) {
  for (int64_t i = t.OPENED - 1; i >= 0; --i)
    if (t.OPENEDTAGS[i] == tag) {
      HTMLVIEW_POPSTYLE(s, tag);
      t.OPENED = i;
      return;
    }
}

void HTMLVIEW_TABLEINSPECTTAG(HTMLVIEWLAYOUTSTATE& s, std::string_view tag, std::string_view attributes,
                              int64_t closing, int64_t selfclosing, HTMLVIEWTABLEINSPECTION& t) {
  if (tag == "table") {
    if (closing)
      --t.DEPTH;
    else if (!selfclosing)
      ++t.DEPTH;
    return;
  }
  if (t.DEPTH != 1) return;
  if (tag == "tr" && !closing) {
    HTMLVIEW_TABLEFINISHINSPECTIONCELL(s, t);
    t.ROWCOLUMN = 0;
  } else if ((tag == "td" || tag == "th") && !closing) {
    HTMLVIEW_TABLEFINISHINSPECTIONCELL(s, t);
    if (t.ROWCOLUMN > HTMLVIEW_MAXCOLUMNS - 1) return;
    int64_t span = HTMLVIEW_TABLESPAN(attributes);
    if (t.ROWCOLUMN + span > HTMLVIEW_MAXCOLUMNS) span = HTMLVIEW_MAXCOLUMNS - t.ROWCOLUMN;
    t.CELLCOLUMN = t.ROWCOLUMN;
    t.CELLSPAN = span;
    t.ROWCOLUMN += span;
    if (t.ROWCOLUMN > t.COLUMNS) t.COLUMNS = t.ROWCOLUMN;
    t.WHOLE = t.WIDEST = t.WORD = t.BYTES = 0;
    t.SPACE = false;
    t.SAVEDSTYLE = s.STYLE;
    t.SAVEDDEPTH = s.STYLEDEPTH;
    t.SAVEDPENX = s.PENX;
    t.CELLOPEN = true;
    openCellElement(s, t, tag, attributes);
    if (selfclosing) HTMLVIEW_TABLEFINISHINSPECTIONCELL(s, t);
  } else if (tag == "td" || tag == "th" || tag == "tr") {
    HTMLVIEW_TABLEFINISHINSPECTIONCELL(s, t);
  } else if (t.CELLOPEN) {
    const int64_t kind = HTMLVIEW_TAGKIND(tag);
    // Inline markup goes on the word it stands in; any other element is a
    // line or a box of its own, which ends it.
    if (kind != HTMLVIEW_TAGINLINE && kind != HTMLVIEW_TAGOTHER) endMeasuredWord(t);
    if (kind == HTMLVIEW_TAGOTHER && htmlIsControlBox(tag)) endMeasuredWord(t);
    // A word break opportunity ends the word, with no space after it.
    if (tag == "wbr") {
      if (t.WORD > t.WIDEST) t.WIDEST = t.WORD;
      t.WORD = 0;
    }
    // A quotation's marks are drawn on its first and last words.
    const bool quotation = tag == "q";
    if (quotation && closing) measureCellText(s, t, "\"");
    if (kind == HTMLVIEW_TAGINLINE || tag == "pre") {
      if (closing)
        closeCellElement(s, t, tag);
      else if (!selfclosing)
        openCellElement(s, t, tag, attributes);
    }
    if (quotation && !closing && !selfclosing) measureCellText(s, t, "\"");
  }
}

// The look-ahead set to read the table from after its start tag.
void startInspection(HTMLVIEWLAYOUTSTATE& s, int64_t position) {
  HTMLVIEWTABLEINSPECTION& t = s.INSPECTION;
  t.ACTIVE = -1;
  t.POSITION = position;
  t.DEPTH = 1;
  t.ROWCOLUMN = t.COLUMNS = t.CELLCOLUMN = 0;
  t.CELLSPAN = 1;
  t.CELLOPEN = false;
  t.WHOLE = t.WIDEST = t.WORD = t.BYTES = 0;
  t.SPACE = false;
  t.SAVEDSTYLE = HTMLVIEWLAYOUTSTYLE{};
  t.SAVEDDEPTH = t.SAVEDPENX = t.OPENED = 0;
  for (int64_t c = 0; c < HTMLVIEW_MAXCOLUMNS; ++c) t.PREFERRED[c] = t.MINIMUM[c] = 0;
}

// The look-ahead read on, a tag at least, while (when `seconds` is above 0)
// another tag fits (HTMLVIEW_ANOTHERPIECEFITS) before `seconds` have passed
// since the clock reading `start`: true once it has reached the
// table's end tag (or the source's end) and allocated the columns. Nothing
// but the look-ahead touches the layout between two calls, so it goes on
// exactly where it stopped, inside a cell too.
bool inspectOn(HTMLVIEWLAYOUTSTATE& s, std::string_view source, double start, double seconds) {
  HTMLVIEWTABLEINSPECTION& t = s.INSPECTION;
  int64_t pos = t.POSITION;
  std::string name, attributes;
  int64_t closing = 0, selfclosing = 0;
  double tagstart = 0, longest = 0;
  for (bool first = true; pos >= 1 && pos <= static_cast<int64_t>(source.size()) && t.DEPTH > 0; first = false) {
    if (seconds > 0) {
      const double e = HTMLVIEW_PARSEELAPSEDSECONDS(start);
      if (first) tagstart = e;
      longest = std::max(longest, e - tagstart);
      tagstart = e;
      if (!first && !HTMLVIEW_ANOTHERPIECEFITS(e, longest, seconds)) {
        t.POSITION = pos;
        return false;
      }
    }
    const size_t from = static_cast<size_t>(pos) - 1;
    const size_t lt = HTMLVIEW_FINDMARKUP(source, from);
    if (lt == std::string_view::npos) break;
    if (t.CELLOPEN && t.DEPTH == 1) measureCellText(s, t, source.substr(from, lt - from));
    size_t at = 0;
    if (!nextTag(source, pos, &at, &name, &attributes, &closing, &selfclosing)) break;
    if (!name.empty()) HTMLVIEW_TABLEINSPECTTAG(s, name, attributes, closing, selfclosing, t);
  }
  HTMLVIEW_TABLEFINISHINSPECTIONCELL(s, t);
  HTMLVIEW_TABLEALLOCATECOLUMNS(s, t.COLUMNS, t.PREFERRED, t.MINIMUM);
  t.POSITION = pos;
  t.ACTIVE = 0;
  return true;
}

int64_t sumWidths(const HTMLVIEWLAYOUTSTATE& s, int64_t from, int64_t to) {
  int64_t sum = 0;
  for (int64_t i = from; i < to; ++i) sum += s.COLUMNWIDTHS[i];
  return sum;
}

}  // namespace

bool HTMLVIEW_ISLAYOUTTABLE(std::string_view source, int64_t position, std::string_view attributes) {
  std::string role(htmlTrimmed(HTMLVIEW_GETATTRIBUTE(attributes, "role")));
  for (char& c : role) c = VDASCIILOWER(c);
  if (role == "presentation" || role == "none") return true;
  bool nested = false, header = false, caption = false;
  int64_t depth = 1, pos = position;
  std::string name, attrs;
  int64_t closing = 0, selfclosing = 0;
  size_t lt = 0;
  while (depth > 0 && nextTag(source, pos, &lt, &name, &attrs, &closing, &selfclosing)) {
    if (name == "table") {
      if (closing) {
        --depth;
      } else {
        if (depth == 1) nested = true;
        if (!selfclosing) ++depth;
      }
    } else if (depth == 1 && !closing && name == "th") {
      header = true;
    } else if (depth == 1 && !closing && name == "caption") {
      caption = true;
    }
  }
  if (header || caption) return false;
  if (nested) return true;
  std::string border;
  if (!HTMLVIEW_FINDATTRIBUTE(attributes, "border", &border)) return false;
  const std::string_view value = htmlTrimmed(border);
  return value.empty() || htmlLeadingNumber(value) == 0;
}

void HTMLVIEW_OPENTABLE(HTMLVIEWLAYOUTSTATE& s, int64_t position) {
  HTMLVIEW_BEGINBLOCK(s, TABLEGAP);
  s.INTABLE = -1;
  s.NESTEDTABLEDEPTH = 0;
  s.TABLELEFT = s.STYLE.LEFTEDGE;
  const int64_t width = s.RIGHTEDGE - s.STYLE.LEFTEDGE;
  s.TABLEWIDTH = width < 1 ? 1 : width;
  startInspection(s, position);
}

bool HTMLVIEW_MEASURETABLE(HTMLVIEWLAYOUTSTATE& s, std::string_view source, double start, double seconds) {
  if (!s.INSPECTION.ACTIVE) return true;
  if (!inspectOn(s, source, start, seconds)) return false;
  s.PENX = s.TABLELEFT;
  return true;
}

void HTMLVIEW_BEGINTABLE(HTMLVIEWLAYOUTSTATE& s, std::string_view source, int64_t position) {
  HTMLVIEW_OPENTABLE(s, position);
  (void)HTMLVIEW_MEASURETABLE(s, source, 0, 0);  // without a time limit it ends measured
}

void HTMLVIEW_INSPECTTABLE(HTMLVIEWLAYOUTSTATE& s, std::string_view source, int64_t position) {
  startInspection(s, position);
  (void)inspectOn(s, source, 0, 0);
}

void HTMLVIEW_TABLEMEASURECELL(std::string_view text, bool header, int64_t column, int64_t span,
                               int64_t preferred[HTMLVIEW_MAXCOLUMNS], int64_t minimum[HTMLVIEW_MAXCOLUMNS]) {
  const std::string clean =
      HTMLVIEW_COLLAPSEWHITESPACE(HTMLVIEW_DISPLAYSAFETEXT(HTMLVIEW_DECODEENTITIES(text)));
  const int64_t font = header ? BACKEND_ARIAL12BOLDFONT : BACKEND_ARIAL10FONT;
  const int64_t whole = BACKEND_GETTEXTWIDTHSCALEDFONT(clean, font, 1);
  int64_t widest = 0;
  for (size_t i = 0; i < clean.size();) {
    const size_t end = clean.find(' ', i);
    const size_t stop = end == std::string::npos ? clean.size() : end;
    const int64_t w = BACKEND_GETTEXTWIDTHSCALEDFONT(std::string_view(clean).substr(i, stop - i), font, 1);
    if (w > widest) widest = w;
    i = stop + 1;
  }
  shareCellWidths(whole, widest, column, span, preferred, minimum);
}

int64_t HTMLVIEW_TABLESPAN(std::string_view attributes) {
  const double span = std::nearbyint(htmlLeadingNumber(HTMLVIEW_GETATTRIBUTE(attributes, "colspan")));
  if (span < 1) return 1;
  if (span > HTMLVIEW_MAXCOLUMNS) return HTMLVIEW_MAXCOLUMNS;
  return static_cast<int64_t>(span);
}

void HTMLVIEW_TABLEALLOCATECOLUMNS(HTMLVIEWLAYOUTSTATE& s, int64_t count, int64_t preferred[HTMLVIEW_MAXCOLUMNS],
                                   int64_t minimum[HTMLVIEW_MAXCOLUMNS]) {
  count = count < 1 ? 1 : count > HTMLVIEW_MAXCOLUMNS ? HTMLVIEW_MAXCOLUMNS : count;
  s.COLUMNCOUNT = count;
  int64_t p = 0, m = 0;
  for (int64_t i = 0; i < count; ++i) {
    if (preferred[i] < minimum[i]) preferred[i] = minimum[i];
    if (preferred[i] < NARROWESTCOLUMN) preferred[i] = NARROWESTCOLUMN;
    if (minimum[i] < NARROWESTCOLUMN) minimum[i] = NARROWESTCOLUMN;
    p += preferred[i];
    m += minimum[i];
  }
  const int64_t w = s.TABLEWIDTH;
  int64_t given = 0;
  for (int64_t i = 0; i < count - 1; ++i) {
    int64_t width;
    if (w >= p)
      width = preferred[i] + preferred[i] * (w - p) / p;
    else if (m < w)
      width = minimum[i] + (preferred[i] - minimum[i]) * (w - m) / (p - m);
    else
      // Too narrow for every word: each column gives up the same part of
      // its minimum, so that a column of long identifiers keeps more room
      // than one of short numbers.
      width = minimum[i] * w / m < 1 ? 1 : minimum[i] * w / m;
    s.COLUMNWIDTHS[i] = width;
    given += width;
  }
  // The last column takes what remains of the table's width.
  const int64_t last = w - given;
  s.COLUMNWIDTHS[count - 1] = last < 1 ? 1 : last;
}

void HTMLVIEW_BEGINTABLEROW(HTMLVIEWLAYOUTSTATE& s) {
  if (s.ROWOPEN) HTMLVIEW_ENDTABLEROW(s);
  s.ROWTOP = s.PENY;
  s.ROWBOTTOM = s.PENY + ROWHEIGHT;
  s.COLUMN = 0;
  s.ROWCELLCOUNT = 0;
  s.ROWOPEN = -1;
}

void HTMLVIEW_BEGINTABLECELL(HTMLVIEWLAYOUTSTATE& s, std::string_view tag, std::string_view attributes) {
  if (!s.ROWOPEN) HTMLVIEW_BEGINTABLEROW(s);
  if (s.CELLOPEN) HTMLVIEW_ENDTABLECELL(s);
  // A cell beyond the grid is not opened; its content is dropped with the
  // text outside cells.
  if (s.COLUMN >= s.COLUMNCOUNT) return;
  if (s.COLUMN > 0) HTMLVIEW_APPENDPLAIN(s.DOCUMENT, "\t");
  int64_t span = HTMLVIEW_TABLESPAN(attributes);
  if (span > s.COLUMNCOUNT - s.COLUMN) span = s.COLUMNCOUNT - s.COLUMN;
  s.CELLSPAN = span < 1 ? 1 : span;
  const int64_t x = s.TABLELEFT + sumWidths(s, 0, s.COLUMN);
  int64_t width = sumWidths(s, s.COLUMN, s.COLUMN + s.CELLSPAN);
  if (width < 1) width = 1;
  s.SAVEDRIGHTEDGE = s.RIGHTEDGE;
  s.CELLTAG.assign(tag);
  HTMLVIEW_OPENSTYLEDTAG(s, tag, attributes);
  const HTMLVIEWDATA* d = s.DOCUMENT;
  uint32_t fill = tag == "th" ? d->CODEBACKGROUNDCOLOR : d->DOCUMENTBACKGROUNDCOLOR;
  if (s.STYLE.BLOCKBACKGROUND) fill = s.STYLE.BACKGROUNDCOLOR;
  HTMLVIEWITEM* box = HTMLVIEW_ADDTABLECELLBOX(s, x, s.ROWTOP, width, fill);
  // A box refused at the item limit leaves its entry empty.
  if (s.ROWCELLCOUNT <= HTMLVIEW_MAXCOLUMNS - 1) s.ROWCELLBOXES[s.ROWCELLCOUNT++] = box;
  s.STYLE.LEFTEDGE = x + CELLPADDING;
  s.RIGHTEDGE = x + width - CELLPADDING;
  if (s.RIGHTEDGE < s.STYLE.LEFTEDGE + 1) s.RIGHTEDGE = s.STYLE.LEFTEDGE + 1;
  s.PENX = s.STYLE.LEFTEDGE;
  s.PENY = s.ROWTOP + CELLPADDING;
  clearLine(s);
  s.CELLOPEN = -1;
}

void HTMLVIEW_BEGINTABLECAPTION(HTMLVIEWLAYOUTSTATE& s, std::string_view attributes) {
  if (s.ROWOPEN) HTMLVIEW_ENDTABLEROW(s);
  HTMLVIEW_BEGINTABLEROW(s);
  s.CELLSPAN = s.COLUMNCOUNT < 1 ? 1 : s.COLUMNCOUNT;
  s.SAVEDRIGHTEDGE = s.RIGHTEDGE;
  s.CELLTAG.assign("caption");
  HTMLVIEW_OPENSTYLEDTAG(s, "caption", attributes);
  s.STYLE.LEFTEDGE = s.TABLELEFT + CELLPADDING;
  s.RIGHTEDGE = s.TABLELEFT + s.TABLEWIDTH - CELLPADDING;
  if (s.RIGHTEDGE < s.STYLE.LEFTEDGE + 1) s.RIGHTEDGE = s.STYLE.LEFTEDGE + 1;
  s.PENX = s.STYLE.LEFTEDGE;
  s.PENY = s.ROWTOP + CELLPADDING;
  clearLine(s);
  s.CELLOPEN = -1;
}

void HTMLVIEW_ENDTABLECELL(HTMLVIEWLAYOUTSTATE& s) {
  if (!s.CELLOPEN) return;
  if (s.LINEHASCONTENT) HTMLVIEW_ALIGNCURRENTLINE(s);
  const int64_t bottom = s.PENY + (s.LINEHEIGHT <= 13 ? MINIMUMLINE : s.LINEHEIGHT) + CELLPADDING;
  if (bottom > s.ROWBOTTOM) s.ROWBOTTOM = bottom;
  HTMLVIEW_POPSTYLE(s, s.CELLTAG);
  s.RIGHTEDGE = s.SAVEDRIGHTEDGE;
  s.COLUMN += s.CELLSPAN;
  s.CELLOPEN = 0;
  s.CELLTAG.clear();
  s.PENX = s.TABLELEFT;
  s.PENY = s.ROWTOP;
  clearLine(s);
}

void HTMLVIEW_ENDTABLEROW(HTMLVIEWLAYOUTSTATE& s) {
  if (!s.ROWOPEN) return;
  HTMLVIEW_ENDTABLECELL(s);
  const int64_t height = s.ROWBOTTOM - s.ROWTOP < 1 ? 1 : s.ROWBOTTOM - s.ROWTOP;
  for (int64_t i = 0; i < s.ROWCELLCOUNT; ++i) {
    if (s.ROWCELLBOXES[i]) s.ROWCELLBOXES[i]->HEIGHT = height;
    s.ROWCELLBOXES[i] = nullptr;
  }
  s.ROWCELLCOUNT = 0;
  s.ROWOPEN = 0;
  s.PENX = s.TABLELEFT;
  s.PENY = s.ROWBOTTOM;
  clearLine(s);
  HTMLVIEW_APPENDPLAINLINE(s.DOCUMENT);
}

void HTMLVIEW_ENDTABLE(HTMLVIEWLAYOUTSTATE& s) {
  if (!s.INTABLE) return;
  HTMLVIEW_ENDTABLEROW(s);
  s.INTABLE = 0;
  s.NESTEDTABLEDEPTH = 0;
  s.PENX = s.STYLE.LEFTEDGE;
  s.PENY += TABLEGAP;
  HTMLVIEW_APPENDPLAINLINE(s.DOCUMENT);
}
