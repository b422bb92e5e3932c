// The HTML viewer's flow layout: the state one parse carries through the
// source, and the primitives that turn text runs, rules, images and table
// cell boxes into positioned display items appended to the document's list
// (with the plain-text rendition growing beside it). Items of one line are
// top-aligned and share its Y; the line is as tall as its tallest item.
//
// Limits: 65,536 items a document ("HTML layout reached the 65,536 item
// safety limit") and 33,554,432 image pixels ("HTML images exceed the
// 33,554,432 pixel document safety limit"); either sets the document's
// LAYOUTFAILED, keeps the first message, and every later item fails the
// same way while the parse goes on. Items are made with new and freed by
// HTMLVIEW_DELETEITEMS. Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "gui/viewers/htmlview.h"

constexpr int64_t HTMLVIEW_MAXSTYLEDEPTH = 64;
constexpr int64_t HTMLVIEW_MAXLISTDEPTH = 16;
constexpr int64_t HTMLVIEW_MAXDEFINITIONDEPTH = 16;
constexpr int64_t HTMLVIEW_MAXCOLUMNS = 32;
constexpr int64_t HTMLVIEW_MAXFRAMES = 32;
constexpr int64_t HTMLVIEW_MAXIMAGEPIXELS = 33554432;
constexpr int64_t HTMLVIEW_CELLBOXHEIGHT = 22;

struct RASTERLOADJOB;

// An image file decoded by the parse steps ahead of the tag that places it,
// a piece a step (the file's resolved path; AT is the 1-based position of
// the tag's "<"). The holder ends the decoding with it.
struct HTMLVIEWIMAGEDECODE {
  RASTERLOADJOB* JOB = nullptr;
  int64_t AT = 0;
  std::string PATH;
  HTMLVIEWIMAGEDECODE() = default;
  HTMLVIEWIMAGEDECODE(const HTMLVIEWIMAGEDECODE&) = delete;
  HTMLVIEWIMAGEDECODE& operator=(const HTMLVIEWIMAGEDECODE&) = delete;
  ~HTMLVIEWIMAGEDECODE();
};
// Ends the decoding and empties the holder.
void HTMLVIEW_RESETIMAGEDECODE(HTMLVIEWIMAGEDECODE& decode);

// A data table's look-ahead (HTMLVIEW_MEASURETABLE), which may run over
// several steps: where it reads on, and its working values.
struct HTMLVIEWTABLEINSPECTION {
  int64_t ACTIVE;    // -1 from the table's start until its columns are allocated
  int64_t POSITION;  // 1-based byte of the source it reads next
  int64_t DEPTH;
  int64_t ROWCOLUMN;
  int64_t COLUMNS;
  int64_t CELLCOLUMN, CELLSPAN;
  bool CELLOPEN;
  // The open cell measured as it will be drawn: the width of its text on
  // one line, of its widest word and of the word so far, each piece in the
  // face its element gives it; the bytes measured (at most
  // HTMLVIEW_MAXCELLTEXT) and whether white space came last.
  int64_t WHOLE, WIDEST, WORD, BYTES;
  bool SPACE;
  // The layout's style as the cell found it, given back at the cell's end:
  // the cell's elements are opened on the live style stack above it.
  HTMLVIEWLAYOUTSTYLE SAVEDSTYLE;
  int64_t SAVEDDEPTH, SAVEDPENX;
  int64_t OPENED;
  std::string OPENEDTAGS[HTMLVIEW_MAXSTYLEDEPTH];
  int64_t PREFERRED[HTMLVIEW_MAXCOLUMNS];
  int64_t MINIMUM[HTMLVIEW_MAXCOLUMNS];
};

struct HTMLVIEWLAYOUTSTATE {
  HTMLVIEWDATA* DOCUMENT;  // not owned
  // While a tag is dispatched: its image file, decoded ahead (not owned;
  // HTMLVIEW_ADDIMAGEITEM takes the picture when the path is the same).
  HTMLVIEWIMAGEDECODE* DECODEDIMAGE;
  int64_t RIGHTEDGE;
  int64_t PENX, PENY;
  int64_t LINEHEIGHT;
  int64_t LINEHASCONTENT;
  int64_t PENDINGSPACE;
  int64_t STYLEDEPTH;
  int64_t LISTDEPTH;
  int64_t NAVDEPTH;
  int64_t DEFINITIONDEPTH;
  int64_t LISTORDERED[HTMLVIEW_MAXLISTDEPTH];
  int64_t LISTCOUNTER[HTMLVIEW_MAXLISTDEPTH];
  std::string DEFINITIONTAGS[HTMLVIEW_MAXDEFINITIONDEPTH];
  int64_t INTABLE;
  int64_t NESTEDTABLEDEPTH;
  int64_t LAYOUTTABLEDEPTH;
  int64_t COLUMNCOUNT;
  int64_t COLUMN;
  int64_t CELLSPAN;
  int64_t TABLELEFT;
  int64_t TABLEWIDTH;
  int64_t ROWTOP, ROWBOTTOM;
  int64_t ROWOPEN;
  int64_t CELLOPEN;
  int64_t ROWCELLCOUNT;
  int64_t SAVEDRIGHTEDGE;
  int64_t COLUMNWIDTHS[HTMLVIEW_MAXCOLUMNS];
  HTMLVIEWITEM* ROWCELLBOXES[HTMLVIEW_MAXCOLUMNS];  // not owned: the item list owns them
  HTMLVIEWTABLEINSPECTION INSPECTION;
  std::string CELLTAG;
  int64_t INHEAD;
  int64_t INTITLE;
  int64_t BODYSEEN;
  int64_t TITLESEEN;
  int64_t IGNOREDTITLEDEPTH;
  int64_t SKIPDEPTH;
  int64_t INTERACTIVECONTENT;
  int64_t FRAMECOUNT;
  std::string FRAMESOURCES[HTMLVIEW_MAXFRAMES];
  int64_t IMAGEPIXELS;
  std::string SKIPTAG;
  HTMLVIEWITEM* LINEFIRSTITEM;
  HTMLVIEWLAYOUTSTYLE STYLE;
  HTMLVIEWSTYLEFRAME STYLESTACK[HTMLVIEW_MAXSTYLEDEPTH];
  // Pushes refused at the frame limit and not yet matched by their end
  // tags, as if they stood above the newest frame: the first 64 with their
  // names and the styles they found, oldest first; those beyond with
  // neither. An end tag takes its own refused push before it looks at the
  // frames, so that it never pops an older frame of the same name, and
  // undoes what the refused element changed.
  int64_t REFUSEDDEPTH;
  HTMLVIEWSTYLEFRAME REFUSEDFRAMES[HTMLVIEW_MAXSTYLEDEPTH];
  // The last list item marker placed (not owned; only compared): a line
  // that holds it alone is the item's first line, which its entry shares.
  const HTMLVIEWITEM* LISTMARKER;
  // The column of preformatted text on the current line, in characters
  // laid out since the line began: tabs stop at its multiples of eight.
  int64_t PRECOLUMN;
  // The word at the pen, when inline markup has split it into items
  // ("un<em>believ</em>able"): its first item on this line, the item of its
  // last piece (not owned; only compared) and where its text begins in the
  // plain text. A piece that no longer fits takes the earlier ones with it
  // to the next line: a line breaks only at white space.
  HTMLVIEWITEM* WORDFIRSTITEM;
  const HTMLVIEWITEM* WORDLASTITEM;
  size_t WORDPLAINSTART;
  // The first of those items begins with the space laid out before the
  // word, or holds the word from this byte of its text on (preformatted
  // text, whose item holds the spaces before the word).
  int64_t WORDSPACED;
  int64_t WORDOFFSET;
};

// True while the current line holds nothing but a list item's marker.
inline bool htmlLineHoldsOnlyMarker(const HTMLVIEWLAYOUTSTATE& s) {
  return s.LINEFIRSTITEM && s.LINEFIRSTITEM == s.LISTMARKER && s.DOCUMENT && s.DOCUMENT->LASTITEM == s.LISTMARKER;
}

// Text width in the style's face times SCALEX; line height times SCALEY.
int64_t HTMLVIEW_TEXTWIDTH(const HTMLVIEWLAYOUTSTYLE& style, std::string_view text);
int64_t HTMLVIEW_TEXTHEIGHT(const HTMLVIEWLAYOUTSTYLE& style);
// One text item at the pen; true for an empty text.
[[nodiscard]] bool HTMLVIEW_ADDTEXTITEM(HTMLVIEWLAYOUTSTATE& s, std::string_view text);
// A word with the pending space before it, breaking the line as needed.
[[nodiscard]] bool HTMLVIEW_ADDWORD(HTMLVIEWLAYOUTSTATE& s, std::string_view word);
// Text broken between any two bytes at the right edge.
[[nodiscard]] bool HTMLVIEW_ADDRAWFITTED(HTMLVIEWLAYOUTSTATE& s, std::string_view text);
void HTMLVIEW_LAYOUTNORMALTEXT(HTMLVIEWLAYOUTSTATE& s, std::string_view text, bool decode);
// Preformatted text from the pen on: each line feed ends the line, a tab
// moves to the next multiple of eight columns, long lines break at the
// right edge.
void HTMLVIEW_LAYOUTPRETEXT(HTMLVIEWLAYOUTSTATE& s, std::string_view text);
void HTMLVIEW_NEXTLINE(HTMLVIEWLAYOUTSTATE& s, int64_t extra);
void HTMLVIEW_ALIGNCURRENTLINE(HTMLVIEWLAYOUTSTATE& s);
void HTMLVIEW_BEGINBLOCK(HTMLVIEWLAYOUTSTATE& s, int64_t spacing);
void HTMLVIEW_ENDBLOCK(HTMLVIEWLAYOUTSTATE& s, int64_t spacing);
void HTMLVIEW_ADDRULE(HTMLVIEWLAYOUTSTATE& s);
// Through the document's image handler, else the file at the source
// resolved against the base; scaled to the flow width.
[[nodiscard]] bool HTMLVIEW_ADDIMAGEITEM(HTMLVIEWLAYOUTSTATE& s, std::string_view source, std::string_view alternative);
// Width and height attributes both given, both 0..32.
[[nodiscard]] bool HTMLVIEW_ISSMALLPRESENTATIONIMAGE(std::string_view attributes);
// A cell box outside the line, 22 high; null at the item limit.
HTMLVIEWITEM* HTMLVIEW_ADDTABLECELLBOX(HTMLVIEWLAYOUTSTATE& s, int64_t x, int64_t y, int64_t width, uint32_t fill);
