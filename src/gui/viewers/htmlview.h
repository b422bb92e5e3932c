// The records the HTML viewer and its engine share: the viewer record
// (also the document a parse builds), the positioned display items, the
// named anchors, the stored stylesheet rules, the current text style and the
// saved style of an element; the application's three handler forms; and the
// viewer geometry (content origin, layout width, viewport, scroll limits).
//
// Strings are byte strings; flags are -1 and 0; colours are ARGB words.
// Every record starts zero or empty; the viewer record's destructor leaves
// the item lists, the scroll bar and a load context to the viewer's destroy
// procedure. Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "gui/core/widget.h"
#include "platform/input.h"

struct RASTERIMAGE;
struct HTMLVIEWLOADCONTEXT;

constexpr int64_t HTMLVIEW_MAXSOURCE = 2097152;
constexpr int64_t HTMLVIEW_MAXCSSRULES = 128;
constexpr int64_t HTMLVIEW_MAXANCHORS = 4096;
constexpr int64_t HTMLVIEW_MAXITEMS = 65536;

// Display item kinds.
constexpr int64_t HTMLVIEW_ITEMTEXT = 1, HTMLVIEW_ITEMRULE = 2, HTMLVIEW_ITEMIMAGE = 3, HTMLVIEW_ITEMCELL = 4;

struct HTMLVIEWITEM {
  int64_t KIND;
  int64_t X, Y;  // X from the content origin, Y in document pixels
  int64_t WIDTH, HEIGHT;
  int64_t FONT;
  int64_t SCALEX, SCALEY;
  int64_t UNDERLINE;
  int64_t TEXTBACKGROUND;
  uint32_t COLOR;            // text, rule or cell border colour
  uint32_t BACKGROUNDCOLOR;  // text background or cell fill
  std::string TEXT;
  std::string LINK;     // empty: not part of a link
  RASTERIMAGE* IMAGE;   // owned by the item
  HTMLVIEWITEM* NEXT;
};

// A named anchor. Its name (matched as written first, then without regard
// to letter case) is held in the document's ANCHORNAMES, so a document
// record makes no string per anchor it could hold.
struct HTMLVIEWANCHOR {
  int32_t NAMESTART;
  int32_t NAMELENGTH;
  int64_t Y;
};

// What a block of declarations asks of the style, read once from its text
// (the last declaration of each property that holds, as the cascade weighs
// them): a flag -1 for each property it declares in a form the viewer
// honours. The left indent is kept as written, since its pixels depend on
// the element's room and face.
struct HTMLVIEWCSSEFFECT {
  int64_t DECLARES;  // 0 for an empty block, which changes nothing
  int64_t HASCOLOR;
  uint32_t COLOR;
  int64_t HASBACKGROUND;
  uint32_t BACKGROUNDCOLOR;
  int64_t BOLD;          // font-weight bold or 600 and more
  int64_t REGULAR;       // font-weight normal
  int64_t HASUNDERLINE;  // a text-decoration: UNDERLINE says whether it underlines
  int64_t UNDERLINE;
  int64_t PREFORMATTED;  // white-space pre or pre-wrap
  int64_t MONOSPACED;    // a font-family naming courier or monospace
  int64_t HASSIGNFONT;   // a font-family, or else a font shorthand: SIGNFONT is its font of signs or 0
  int64_t SIGNFONT;
  int64_t HASALIGNMENT;
  int64_t ALIGNMENT;
  int64_t HASINDENT;
  std::string INDENT;
};

// What a stored selector selects by: a tag, a class (".name") or an id
// ("#name").
constexpr int64_t HTMLVIEW_CSSSELECTSTAG = 0, HTMLVIEW_CSSSELECTSCLASS = 1, HTMLVIEW_CSSSELECTSID = 2;

struct HTMLVIEWCSSRULE {
  std::string SELECTOR;      // one lower-case simple selector: never empty, "*" or holding ":"
  std::string DECLARATIONS;  // the text between the braces, trimmed, case kept
  HTMLVIEWCSSEFFECT EFFECT;  // the declarations read once, as every element it selects applies them
  int64_t SELECTS;           // an HTMLVIEW_CSSSELECTS kind
  uint64_t KEY;              // HTMLVIEW_CSSSELECTORKEY of the kind and the name it selects
};

struct HTMLVIEWLAYOUTSTYLE {
  int64_t FONT;  // a platform font id: BACKEND_ARIAL10FONT, or the code, bold or h1 face
  int64_t SCALEX, SCALEY;
  int64_t UNDERLINE;
  int64_t PREFORMATTED;
  int64_t TEXTBACKGROUND;
  int64_t LEFTEDGE;
  int64_t ALIGNMENT;  // a TEXTALIGN code
  int64_t BLOCKBACKGROUND;
  uint32_t COLOR;
  uint32_t BACKGROUNDCOLOR;
  std::string LINK;
  int64_t SIGNFONT;  // the code page of a font of signs the text is in (Symbol, Wingdings), or 0
};

struct HTMLVIEWSTYLEFRAME {
  std::string TAG;  // the tag that pushed it, or "frame-link" or "table-layout"
  HTMLVIEWLAYOUTSTYLE STYLE;  // the style just before the tag changed it
};

// The application's procedures. An image returned with true becomes the
// viewer's; the resource text is copied.
using HTMLVIEWLINKHANDLER = void (*)(WIDGET_STRUCT_* viewer, const std::string& target, int64_t userdata);
using HTMLVIEWIMAGEHANDLER = bool (*)(const std::string& source, int64_t userdata, RASTERIMAGE** image,
                                      std::string* error);
using HTMLVIEWRESOURCEHANDLER = bool (*)(const std::string& path, int64_t userdata, std::string* text,
                                         std::string* error);

struct HTMLVIEWDATA {
  std::string SOURCE;
  std::string BASEPATH;
  std::string TITLE;
  std::string PLAINTEXT;
  std::string LASTERROR;
  std::string ACTIVATEDLINK;
  std::string PRESSEDLINK;
  std::string STYLESHEET;
  int64_t CSSRULECOUNT;
  HTMLVIEWCSSRULE CSSRULES[HTMLVIEW_MAXCSSRULES];
  HTMLVIEWITEM* FIRSTITEM;
  HTMLVIEWITEM* LASTITEM;
  int32_t ITEMCOUNT;
  HTMLVIEWITEM* RETIREDITEMS;  // the items of documents shown before, not yet freed
  int64_t ANCHORCOUNT;  // 0 also empties ANCHORNAMES before the next anchor is recorded
  std::string ANCHORNAMES;  // the names of the anchors, one after another
  HTMLVIEWANCHOR ANCHORS[HTMLVIEW_MAXANCHORS];
  int64_t CONTENTHEIGHT;
  int64_t SCROLLY;
  VERTICALSCROLLGESTURE GESTURE;
  int64_t LAYOUTWIDTH;
  int64_t POINTERDOWN;
  int64_t KEYSHELD;
  int64_t LAYOUTFAILED;
  int64_t MARGIN;
  uint32_t BACKGROUNDCOLOR;
  uint32_t TEXTCOLOR;
  uint32_t LINKCOLOR;
  uint32_t CODEBACKGROUNDCOLOR;
  uint32_t DOCUMENTBACKGROUNDCOLOR;
  uint32_t DOCUMENTTEXTCOLOR;
  uint32_t DOCUMENTLINKCOLOR;
  WIDGET_STRUCT_* SCROLLBAR;
  HTMLVIEWLINKHANDLER LINKHANDLER;
  int64_t LINKHANDLERDATA;
  HTMLVIEWIMAGEHANDLER IMAGEHANDLER;
  int64_t IMAGEHANDLERDATA;
  HTMLVIEWRESOURCEHANDLER RESOURCEHANDLER;
  int64_t RESOURCEHANDLERDATA;
  HTMLVIEWLOADCONTEXT* LOADCONTEXT;
  std::string LOADERROR;
  int64_t LOADSTATE;  // an HTMLVIEW_LOAD state
  int64_t LOADPROGRESS;
};

// The name of anchor i (0 .. ANCHORCOUNT - 1) as it was written.
inline std::string_view HTMLVIEW_ANCHORNAME(const HTMLVIEWDATA& d, int64_t i) {
  const HTMLVIEWANCHOR& a = d.ANCHORS[i];
  return std::string_view(d.ANCHORNAMES).substr(static_cast<size_t>(a.NAMESTART), static_cast<size_t>(a.NAMELENGTH));
}

// W.WIDTH - 2 x MARGIN - 17 when that exceeds 23, else 24 (also for a
// missing widget or record).
int64_t HTMLVIEW_CALCULATELAYOUTWIDTH(const WIDGET_STRUCT_* w, const HTMLVIEWDATA* d);
// W.HEIGHT - 2 x MARGIN - 2 when positive, else 1.
int64_t HTMLVIEW_VIEWPORTHEIGHT(const WIDGET_STRUCT_* w);
// Limits SCROLLY to 0..max(0, CONTENTHEIGHT - viewport) and gives the scroll
// bar, when there is one, that range, the viewport as its page and the value.
void HTMLVIEW_CLAMPSCROLL(WIDGET_STRUCT_* w);
