// The text box's inside, for src/gui/textbox and the text box's own tests
// only: the per-kind record with its caches, the undo snapshot, the module
// globals and the procedures of the model layer (metrics, positions and
// editing, history, rows and scrolling), of the painting and of the dialect
// highlighter. Everything other code may call is textbox.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "gui/core/guialloc.h"
#include "gui/core/widget.h"
#include "gui/textbox/textbox.h"

constexpr int64_t TEXTBOX_HISTORYDEPTH = 16;
constexpr int64_t TEXTBOX_SEMANTICSLOTS = 256;
constexpr int64_t TEXTBOX_ROWCHECKPOINTS = 32;
constexpr int64_t TEXTBOX_SCROLLBARSIZE = 15;
constexpr int64_t TEXTBOX_WRAPCHECKPOINTS = 256;
// A colour field left unset: the theme's colour is drawn in its place.
constexpr uint32_t TEXTBOX_NOCOLOUR = 0xFFFFFFFFu;

// A hook slot of the record; the setters in textbox.h give each slot its
// form, in which it is called.
using TEXTBOXHANDLER = void (*)();

// One undo or redo snapshot.
struct TEXTBOXHISTORYENTRY {
  GUITEXT TEXT;
  int64_t CARET;
  int64_t SELSTART;
  int64_t SELEND;
  int64_t ANCHOR;
  int64_t CARETVIRTUAL;
  int64_t SELSTARTVIRTUAL;
  int64_t SELENDVIRTUAL;
  int64_t ANCHORVIRTUAL;
  int64_t SCROLLX;
  int64_t SCROLLY;
};

// The per-kind record. The text is its first field: the game's text
// procedures read and replace it through that rule. The record owns its two
// scroll bars, so it is never copied (a copy would free them twice).
struct TEXTBOXDATA {
GUITEXT TEXT;
  WIDGET_STRUCT_* OWNER;
  int64_t ACTIVE;
  int64_t MULTILINE;
  int64_t WORDWRAP;
  int64_t READONLY;
  int64_t ACCEPTSTAB;
  int64_t BLOCKINDENT;
  int64_t LINENUMBERS;
  int64_t LINENUMBERGUTTERWIDTH;
  int64_t HADFOCUS;
  int64_t CARET;
  int64_t SELSTART;
  int64_t SELEND;
  int64_t ANCHOR;
  int64_t CARETVIRTUAL;
  int64_t SELSTARTVIRTUAL;
  int64_t SELENDVIRTUAL;
  int64_t ANCHORVIRTUAL;
  int64_t VIRTUALSPACE;
  int64_t LASTCARETVIRTUAL;
  int64_t SCROLLX;
  int64_t SCROLLY;
  int64_t KEYLATCH;
  int64_t MOUSEDOWN;
  int64_t DRAGSELECTING;
  int64_t VSCROLLDRAG;
  int64_t HSCROLLDRAG;
  int64_t VSCROLLBARMODE;
  int64_t VSCROLLBARSHOWN;
  int64_t HSCROLLBARMODE;
  int64_t HSCROLLBARSHOWN;
  int64_t VISUALLINECOUNT;
  int64_t LAYOUTDIRTY;
  int64_t LASTTEXTLENGTH;
  int64_t LASTCARET;
  uint32_t CHANGESERIAL;
  int64_t HASBACKCOLOR;
  int64_t HASFORECOLOR;
  uint32_t BACKCOLOR;
  uint32_t FORECOLOR;
  int64_t SYNTAXMODE;
  int64_t SYNTAXCOLORSET;
  uint32_t SYNTAXCOLORS[14];
  WIDGET_STRUCT_* VSCROLLBAR;
  WIDGET_STRUCT_* HSCROLLBAR;
  TEXTBOXHISTORYENTRY UNDOSTACK[TEXTBOX_HISTORYDEPTH];
  TEXTBOXHISTORYENTRY REDOSTACK[TEXTBOX_HISTORYDEPTH];
  int64_t UNDOCOUNT;
  int64_t REDOCOUNT;
  int64_t HISTORYBYTES;
  int64_t EDITGROUPKIND;  // a TEXTBOXEDITGROUP_* kind
  int64_t EDITGROUPIDLE;
  TEXTBOXHANDLER KEYDOWNHANDLER;
  TEXTBOXHANDLER KEYPRESSHANDLER;
  TEXTBOXHANDLER KEYUPHANDLER;
  int64_t MASKCHAR;
  int64_t MASKSAVEDWORDWRAP;
  GUITEXT MASKEDTEXT;
  GUITEXT PLACEHOLDER;
  int64_t HIDESELECTION;
  int32_t INPUTLIMIT;
  int64_t MAXTEXTBYTES;
  int64_t TEXTSTYLE;
  GUITEXT CUEBANNER;
  uint32_t CUEBANNERCOLOR;
  uint32_t CARETCOLOR;
  uint32_t SURFACECOLOR1;
  uint32_t SURFACECOLOR2;
  uint32_t SURFACECOLOR3;
  int64_t CURRENTLINEHIGHLIGHT;
  uint32_t CURRENTLINECOLOR;
  int64_t LINERANGEHIGHLIGHT;
  int64_t LINERANGEFIRST;
  int64_t LINERANGELAST;
  int64_t LINENUMBERVISIBILITY;
  int64_t LINENUMBERTEXTSTYLE;
  uint32_t LINENUMBERCOLOR;
  uint32_t LINENUMBERBACKCOLOR;
  int64_t AUTOINDENT;
  int64_t INDENTWIDTH;
  int64_t USETABCHARACTER;
  int64_t INDENTGUIDES;
  int64_t RIGHTEDGECOLUMN;
  uint32_t INDENTGUIDECOLOR;
  uint32_t RIGHTEDGECOLOR;
  int64_t RIGHTBUTTONDOWN;
  TEXTBOXHANDLER TYPEDTEXTHANDLER;
  TEXTBOXHANDLER CONTEXTMENUHANDLER;
  TEXTBOXHANDLER NAVIGATIONHANDLER;
  TEXTBOXHANDLER CONTROLSHORTCUTHANDLER;
  TEXTBOXHANDLER KEYEVENTHANDLER;
  TEXTBOXDISPLAYHANDLER TEXTDISPLAYHANDLER;
  TEXTBOXHANDLER TEXTCOLORHANDLER;
  TEXTBOXHANDLER TEXTSTYLEHANDLER;
  TEXTBOXHANDLER TEXTINDICATORHANDLER;
  TEXTBOXHANDLER GUTTERMARKERHANDLER;
  TEXTBOXHANDLER GUTTERMARKERSTYLEHANDLER;
  TEXTBOXHANDLER GUTTERCLICKHANDLER;
  TEXTBOXHANDLER FOLDHANDLER;
  TEXTBOXHANDLER FOLDCLICKHANDLER;
  TEXTBOXLINEVISIBILITYHANDLER LINEVISIBILITYHANDLER;
  int64_t FOLDGUTTERWIDTH;
  uint32_t FOLDCOLOR1;
  uint32_t FOLDCOLOR2;
  uint32_t FOLDCOLOR3;
  int64_t RENDERSTATE1;
  int64_t RENDERSTATE2;
  GUITEXT DISPLAYTEXT;
  uint32_t DISPLAYTEXTSERIAL;
  int64_t DISPLAYTEXTLENGTH;
  int64_t DISPLAYTEXTVALID;
  int64_t FONT;
  int64_t FONTSCALE;
  int64_t ZOOM;
  int64_t LINESPACING;
  int64_t CARETVISIBLE;
  TEXTBOXHANDLER RENDERSTATEHANDLER;
  GUITEXT METRICSTEXT;
  int64_t METRICSVALID;
  int64_t METRICSMAXWIDTH;
  int64_t LINEVISIBILITYSTABLE;
  TEXTBOXMETRICSSTATEHANDLER METRICSSTATEHANDLER;
  int64_t METRICSGUTTERWIDTH;
  int64_t METRICSLINECOUNT;
  int64_t METRICSVSHOWN;
  int64_t METRICSHSHOWN;
  int64_t METRICSROWCOUNT;
  int64_t METRICSROWINDEX[TEXTBOX_ROWCHECKPOINTS];
  int64_t METRICSROWSTART[TEXTBOX_ROWCHECKPOINTS];
  int64_t METRICSROWLINE[TEXTBOX_ROWCHECKPOINTS];
  int64_t METRICSTEXTLENGTH;
  GUITEXT METRICSSTATE;
  TEXTBOXLINEVISIBILITYHANDLER METRICSVISIBILITYHANDLER;
  TEXTBOXMETRICSSTATEHANDLER METRICSSTATEHANDLERSEEN;
  int64_t RENDERDAMAGEX;
  int64_t RENDERDAMAGEY;
  int64_t RENDERDAMAGEW;
  int64_t RENDERDAMAGEH;
  int64_t BORDERSTYLE;  // a TEXTBOXBORDER style
  uint32_t SEMANTICSERIAL;
  int64_t SEMANTICBUILT;
  int64_t SEMANTICCOUNT;
  int64_t SEMANTICSPARE;
  int64_t SEMANTICCOMPLETE;
  GUITEXT SEMANTICNAMES[TEXTBOX_SEMANTICSLOTS];
  int64_t SEMANTICUSED[TEXTBOX_SEMANTICSLOTS];
  int64_t SEMANTICKINDS[TEXTBOX_SEMANTICSLOTS];
  int64_t LINECOLVALID;
  int64_t LINECOLPOSITION;
  uint32_t LINECOLSERIAL;
  int64_t LINECOLLINE;
  int64_t LINECOLCOLUMN;
  uint32_t ROWSTATESERIAL;
  int64_t SEMANTICLOOKUP;
  int8_t ROWSTATEA[TEXTBOX_ROWCHECKPOINTS];
  int8_t ROWSTATEB[TEXTBOX_ROWCHECKPOINTS];
  int8_t ROWSTATEVALID[TEXTBOX_ROWCHECKPOINTS];
  int64_t OBSERVESERIALS;
  uint32_t OBSERVEDSERIAL;
  int64_t OBSERVEDSINGLELINEEDIT;
  int64_t OBSERVEDMETRICSTRACKED;
  uint32_t OBSERVEDMETRICSSERIAL;
  int64_t OBSERVEDLINECONTEXT;
  int64_t OBSERVEDLINESTART;
  int64_t OBSERVEDLINEEND;
  int64_t OBSERVEDLINEWIDTH;
  int64_t KEYLATCHFRAME;
  // What the last metrics pass saw: the visual text's bytes, length and
  // write stamp, and the stamp of the stored key that ends with that text.
  // While both stamps stand, the key's text is known to be the visual text
  // without comparing them byte by byte.
  const char* METRICSSEENBYTES;
  int64_t METRICSSEENLENGTH;
  uint64_t METRICSSEENSTAMP;
  uint64_t METRICSKEYSTAMP;
  // The editing core's last edit: the serials and the text's stamps before
  // and after it, where it was, the bytes it took out and put in, and the
  // width its line had before it (-1 when not measured: a short text, an
  // edit that touched a line break, or a long line).
  uint32_t LASTEDITSERIALBEFORE;
  uint32_t LASTEDITSERIALAFTER;
  uint64_t LASTEDITSTAMPBEFORE;
  uint64_t LASTEDITSTAMPAFTER;
  int64_t LASTEDITPOSITION;
  int64_t LASTEDITREMOVED;
  int64_t LASTEDITINSERTED;
  int64_t LASTEDITLINEWIDTH;
  // Wrapped-row checkpoints of a long wrapped text, kept beside the
  // unwrapped ones: the row index, byte start and logical line of the first
  // row of a logical line about every 1/255 of the text, and the width, text
  // length and font the rows were wrapped for.
  int64_t WRAPROWCOUNT;
  int64_t WRAPROWINDEX[TEXTBOX_WRAPCHECKPOINTS];
  int64_t WRAPROWSTART[TEXTBOX_WRAPCHECKPOINTS];
  int64_t WRAPROWLINE[TEXTBOX_WRAPCHECKPOINTS];
  int64_t WRAPWIDTH;
  int64_t WRAPLENGTH;
  int64_t WRAPFONTGENERATION;
  int64_t WRAPFONT;
  int64_t WRAPFONTPERCENT;
  // The readable text colour last resolved for the theme's text colour
  // (READABLEFROM) against the fill (READABLEON), known while READABLEKNOWN
  // is -1: a paint reads it for every row, and the contrast rule behind it
  // is paid only when the theme or the fill has changed.
  int64_t READABLEKNOWN;
  uint32_t READABLEFROM;
  uint32_t READABLEON;
  uint32_t READABLETEXT;

  TEXTBOXDATA() = default;
  TEXTBOXDATA(const TEXTBOXDATA&) = delete;
  TEXTBOXDATA& operator=(const TEXTBOXDATA&) = delete;
};
static_assert(std::is_standard_layout_v<TEXTBOXDATA>);
static_assert(offsetof(TEXTBOXDATA, TEXT) == 0, "the text is the record's first field");
static_assert(offsetof(TEXTBOXDATA, TEXT) < offsetof(TEXTBOXDATA, OWNER) &&
              offsetof(TEXTBOXDATA, OWNER) < offsetof(TEXTBOXDATA, ACTIVE) &&
              offsetof(TEXTBOXDATA, ACTIVE) < offsetof(TEXTBOXDATA, MULTILINE) &&
              offsetof(TEXTBOXDATA, MULTILINE) < offsetof(TEXTBOXDATA, WORDWRAP) &&
              offsetof(TEXTBOXDATA, WORDWRAP) < offsetof(TEXTBOXDATA, READONLY) &&
              offsetof(TEXTBOXDATA, READONLY) < offsetof(TEXTBOXDATA, ACCEPTSTAB),
              "the text box record keeps its field order");
static_assert(offsetof(TEXTBOXDATA, ACCEPTSTAB) < offsetof(TEXTBOXDATA, BLOCKINDENT) &&
              offsetof(TEXTBOXDATA, BLOCKINDENT) < offsetof(TEXTBOXDATA, LINENUMBERS) &&
              offsetof(TEXTBOXDATA, LINENUMBERS) < offsetof(TEXTBOXDATA, LINENUMBERGUTTERWIDTH) &&
              offsetof(TEXTBOXDATA, LINENUMBERGUTTERWIDTH) < offsetof(TEXTBOXDATA, HADFOCUS) &&
              offsetof(TEXTBOXDATA, HADFOCUS) < offsetof(TEXTBOXDATA, CARET) &&
              offsetof(TEXTBOXDATA, CARET) < offsetof(TEXTBOXDATA, SELSTART),
              "the text box record keeps its field order");
static_assert(offsetof(TEXTBOXDATA, SELSTART) < offsetof(TEXTBOXDATA, SELEND) &&
              offsetof(TEXTBOXDATA, SELEND) < offsetof(TEXTBOXDATA, ANCHOR) &&
              offsetof(TEXTBOXDATA, ANCHOR) < offsetof(TEXTBOXDATA, CARETVIRTUAL) &&
              offsetof(TEXTBOXDATA, CARETVIRTUAL) < offsetof(TEXTBOXDATA, SELSTARTVIRTUAL) &&
              offsetof(TEXTBOXDATA, SELSTARTVIRTUAL) < offsetof(TEXTBOXDATA, SELENDVIRTUAL) &&
              offsetof(TEXTBOXDATA, SELENDVIRTUAL) < offsetof(TEXTBOXDATA, ANCHORVIRTUAL),
              "the text box record keeps its field order");
static_assert(offsetof(TEXTBOXDATA, ANCHORVIRTUAL) < offsetof(TEXTBOXDATA, VIRTUALSPACE) &&
              offsetof(TEXTBOXDATA, VIRTUALSPACE) < offsetof(TEXTBOXDATA, LASTCARETVIRTUAL) &&
              offsetof(TEXTBOXDATA, LASTCARETVIRTUAL) < offsetof(TEXTBOXDATA, SCROLLX) &&
              offsetof(TEXTBOXDATA, SCROLLX) < offsetof(TEXTBOXDATA, SCROLLY) &&
              offsetof(TEXTBOXDATA, SCROLLY) < offsetof(TEXTBOXDATA, KEYLATCH) &&
              offsetof(TEXTBOXDATA, KEYLATCH) < offsetof(TEXTBOXDATA, MOUSEDOWN),
              "the text box record keeps its field order");
static_assert(offsetof(TEXTBOXDATA, MOUSEDOWN) < offsetof(TEXTBOXDATA, DRAGSELECTING) &&
              offsetof(TEXTBOXDATA, DRAGSELECTING) < offsetof(TEXTBOXDATA, VSCROLLDRAG) &&
              offsetof(TEXTBOXDATA, VSCROLLDRAG) < offsetof(TEXTBOXDATA, HSCROLLDRAG) &&
              offsetof(TEXTBOXDATA, HSCROLLDRAG) < offsetof(TEXTBOXDATA, VSCROLLBARMODE) &&
              offsetof(TEXTBOXDATA, VSCROLLBARMODE) < offsetof(TEXTBOXDATA, VSCROLLBARSHOWN) &&
              offsetof(TEXTBOXDATA, VSCROLLBARSHOWN) < offsetof(TEXTBOXDATA, HSCROLLBARMODE),
              "the text box record keeps its field order");
static_assert(offsetof(TEXTBOXDATA, HSCROLLBARMODE) < offsetof(TEXTBOXDATA, HSCROLLBARSHOWN) &&
              offsetof(TEXTBOXDATA, HSCROLLBARSHOWN) < offsetof(TEXTBOXDATA, VISUALLINECOUNT) &&
              offsetof(TEXTBOXDATA, VISUALLINECOUNT) < offsetof(TEXTBOXDATA, LAYOUTDIRTY) &&
              offsetof(TEXTBOXDATA, LAYOUTDIRTY) < offsetof(TEXTBOXDATA, LASTTEXTLENGTH) &&
              offsetof(TEXTBOXDATA, LASTTEXTLENGTH) < offsetof(TEXTBOXDATA, LASTCARET) &&
              offsetof(TEXTBOXDATA, LASTCARET) < offsetof(TEXTBOXDATA, CHANGESERIAL),
              "the text box record keeps its field order");
static_assert(offsetof(TEXTBOXDATA, CHANGESERIAL) < offsetof(TEXTBOXDATA, HASBACKCOLOR) &&
              offsetof(TEXTBOXDATA, HASBACKCOLOR) < offsetof(TEXTBOXDATA, HASFORECOLOR) &&
              offsetof(TEXTBOXDATA, HASFORECOLOR) < offsetof(TEXTBOXDATA, BACKCOLOR) &&
              offsetof(TEXTBOXDATA, BACKCOLOR) < offsetof(TEXTBOXDATA, FORECOLOR) &&
              offsetof(TEXTBOXDATA, FORECOLOR) < offsetof(TEXTBOXDATA, SYNTAXMODE) &&
              offsetof(TEXTBOXDATA, SYNTAXMODE) < offsetof(TEXTBOXDATA, SYNTAXCOLORSET),
              "the text box record keeps its field order");
static_assert(offsetof(TEXTBOXDATA, SYNTAXCOLORSET) < offsetof(TEXTBOXDATA, SYNTAXCOLORS) &&
              offsetof(TEXTBOXDATA, SYNTAXCOLORS) < offsetof(TEXTBOXDATA, VSCROLLBAR) &&
              offsetof(TEXTBOXDATA, VSCROLLBAR) < offsetof(TEXTBOXDATA, HSCROLLBAR) &&
              offsetof(TEXTBOXDATA, HSCROLLBAR) < offsetof(TEXTBOXDATA, UNDOSTACK) &&
              offsetof(TEXTBOXDATA, UNDOSTACK) < offsetof(TEXTBOXDATA, REDOSTACK) &&
              offsetof(TEXTBOXDATA, REDOSTACK) < offsetof(TEXTBOXDATA, UNDOCOUNT),
              "the text box record keeps its field order");
static_assert(offsetof(TEXTBOXDATA, UNDOCOUNT) < offsetof(TEXTBOXDATA, REDOCOUNT) &&
              offsetof(TEXTBOXDATA, REDOCOUNT) < offsetof(TEXTBOXDATA, HISTORYBYTES) &&
              offsetof(TEXTBOXDATA, HISTORYBYTES) < offsetof(TEXTBOXDATA, EDITGROUPKIND) &&
              offsetof(TEXTBOXDATA, EDITGROUPKIND) < offsetof(TEXTBOXDATA, EDITGROUPIDLE) &&
              offsetof(TEXTBOXDATA, EDITGROUPIDLE) < offsetof(TEXTBOXDATA, KEYDOWNHANDLER) &&
              offsetof(TEXTBOXDATA, KEYDOWNHANDLER) < offsetof(TEXTBOXDATA, KEYPRESSHANDLER),
              "the text box record keeps its field order");
static_assert(offsetof(TEXTBOXDATA, KEYPRESSHANDLER) < offsetof(TEXTBOXDATA, KEYUPHANDLER) &&
              offsetof(TEXTBOXDATA, KEYUPHANDLER) < offsetof(TEXTBOXDATA, MASKCHAR) &&
              offsetof(TEXTBOXDATA, MASKCHAR) < offsetof(TEXTBOXDATA, MASKSAVEDWORDWRAP) &&
              offsetof(TEXTBOXDATA, MASKSAVEDWORDWRAP) < offsetof(TEXTBOXDATA, MASKEDTEXT) &&
              offsetof(TEXTBOXDATA, MASKEDTEXT) < offsetof(TEXTBOXDATA, PLACEHOLDER) &&
              offsetof(TEXTBOXDATA, PLACEHOLDER) < offsetof(TEXTBOXDATA, HIDESELECTION),
              "the text box record keeps its field order");
static_assert(offsetof(TEXTBOXDATA, HIDESELECTION) < offsetof(TEXTBOXDATA, INPUTLIMIT) &&
              offsetof(TEXTBOXDATA, INPUTLIMIT) < offsetof(TEXTBOXDATA, MAXTEXTBYTES) &&
              offsetof(TEXTBOXDATA, MAXTEXTBYTES) < offsetof(TEXTBOXDATA, TEXTSTYLE) &&
              offsetof(TEXTBOXDATA, TEXTSTYLE) < offsetof(TEXTBOXDATA, CUEBANNER) &&
              offsetof(TEXTBOXDATA, CUEBANNER) < offsetof(TEXTBOXDATA, CUEBANNERCOLOR) &&
              offsetof(TEXTBOXDATA, CUEBANNERCOLOR) < offsetof(TEXTBOXDATA, CARETCOLOR),
              "the text box record keeps its field order");
static_assert(offsetof(TEXTBOXDATA, CARETCOLOR) < offsetof(TEXTBOXDATA, SURFACECOLOR1) &&
              offsetof(TEXTBOXDATA, SURFACECOLOR1) < offsetof(TEXTBOXDATA, SURFACECOLOR2) &&
              offsetof(TEXTBOXDATA, SURFACECOLOR2) < offsetof(TEXTBOXDATA, SURFACECOLOR3) &&
              offsetof(TEXTBOXDATA, SURFACECOLOR3) < offsetof(TEXTBOXDATA, CURRENTLINEHIGHLIGHT) &&
              offsetof(TEXTBOXDATA, CURRENTLINEHIGHLIGHT) < offsetof(TEXTBOXDATA, CURRENTLINECOLOR) &&
              offsetof(TEXTBOXDATA, CURRENTLINECOLOR) < offsetof(TEXTBOXDATA, LINERANGEHIGHLIGHT),
              "the text box record keeps its field order");
static_assert(offsetof(TEXTBOXDATA, LINERANGEHIGHLIGHT) < offsetof(TEXTBOXDATA, LINERANGEFIRST) &&
              offsetof(TEXTBOXDATA, LINERANGEFIRST) < offsetof(TEXTBOXDATA, LINERANGELAST) &&
              offsetof(TEXTBOXDATA, LINERANGELAST) < offsetof(TEXTBOXDATA, LINENUMBERVISIBILITY) &&
              offsetof(TEXTBOXDATA, LINENUMBERVISIBILITY) < offsetof(TEXTBOXDATA, LINENUMBERTEXTSTYLE) &&
              offsetof(TEXTBOXDATA, LINENUMBERTEXTSTYLE) < offsetof(TEXTBOXDATA, LINENUMBERCOLOR) &&
              offsetof(TEXTBOXDATA, LINENUMBERCOLOR) < offsetof(TEXTBOXDATA, LINENUMBERBACKCOLOR),
              "the text box record keeps its field order");
static_assert(offsetof(TEXTBOXDATA, LINENUMBERBACKCOLOR) < offsetof(TEXTBOXDATA, AUTOINDENT) &&
              offsetof(TEXTBOXDATA, AUTOINDENT) < offsetof(TEXTBOXDATA, INDENTWIDTH) &&
              offsetof(TEXTBOXDATA, INDENTWIDTH) < offsetof(TEXTBOXDATA, USETABCHARACTER) &&
              offsetof(TEXTBOXDATA, USETABCHARACTER) < offsetof(TEXTBOXDATA, INDENTGUIDES) &&
              offsetof(TEXTBOXDATA, INDENTGUIDES) < offsetof(TEXTBOXDATA, RIGHTEDGECOLUMN) &&
              offsetof(TEXTBOXDATA, RIGHTEDGECOLUMN) < offsetof(TEXTBOXDATA, INDENTGUIDECOLOR),
              "the text box record keeps its field order");
static_assert(offsetof(TEXTBOXDATA, INDENTGUIDECOLOR) < offsetof(TEXTBOXDATA, RIGHTEDGECOLOR) &&
              offsetof(TEXTBOXDATA, RIGHTEDGECOLOR) < offsetof(TEXTBOXDATA, RIGHTBUTTONDOWN) &&
              offsetof(TEXTBOXDATA, RIGHTBUTTONDOWN) < offsetof(TEXTBOXDATA, TYPEDTEXTHANDLER) &&
              offsetof(TEXTBOXDATA, TYPEDTEXTHANDLER) < offsetof(TEXTBOXDATA, CONTEXTMENUHANDLER) &&
              offsetof(TEXTBOXDATA, CONTEXTMENUHANDLER) < offsetof(TEXTBOXDATA, NAVIGATIONHANDLER) &&
              offsetof(TEXTBOXDATA, NAVIGATIONHANDLER) < offsetof(TEXTBOXDATA, CONTROLSHORTCUTHANDLER),
              "the text box record keeps its field order");
static_assert(offsetof(TEXTBOXDATA, CONTROLSHORTCUTHANDLER) < offsetof(TEXTBOXDATA, KEYEVENTHANDLER) &&
              offsetof(TEXTBOXDATA, KEYEVENTHANDLER) < offsetof(TEXTBOXDATA, TEXTDISPLAYHANDLER) &&
              offsetof(TEXTBOXDATA, TEXTDISPLAYHANDLER) < offsetof(TEXTBOXDATA, TEXTCOLORHANDLER) &&
              offsetof(TEXTBOXDATA, TEXTCOLORHANDLER) < offsetof(TEXTBOXDATA, TEXTSTYLEHANDLER) &&
              offsetof(TEXTBOXDATA, TEXTSTYLEHANDLER) < offsetof(TEXTBOXDATA, TEXTINDICATORHANDLER) &&
              offsetof(TEXTBOXDATA, TEXTINDICATORHANDLER) < offsetof(TEXTBOXDATA, GUTTERMARKERHANDLER),
              "the text box record keeps its field order");
static_assert(offsetof(TEXTBOXDATA, GUTTERMARKERHANDLER) < offsetof(TEXTBOXDATA, GUTTERMARKERSTYLEHANDLER) &&
              offsetof(TEXTBOXDATA, GUTTERMARKERSTYLEHANDLER) < offsetof(TEXTBOXDATA, GUTTERCLICKHANDLER) &&
              offsetof(TEXTBOXDATA, GUTTERCLICKHANDLER) < offsetof(TEXTBOXDATA, FOLDHANDLER) &&
              offsetof(TEXTBOXDATA, FOLDHANDLER) < offsetof(TEXTBOXDATA, FOLDCLICKHANDLER) &&
              offsetof(TEXTBOXDATA, FOLDCLICKHANDLER) < offsetof(TEXTBOXDATA, LINEVISIBILITYHANDLER) &&
              offsetof(TEXTBOXDATA, LINEVISIBILITYHANDLER) < offsetof(TEXTBOXDATA, FOLDGUTTERWIDTH),
              "the text box record keeps its field order");
static_assert(offsetof(TEXTBOXDATA, FOLDGUTTERWIDTH) < offsetof(TEXTBOXDATA, FOLDCOLOR1) &&
              offsetof(TEXTBOXDATA, FOLDCOLOR1) < offsetof(TEXTBOXDATA, FOLDCOLOR2) &&
              offsetof(TEXTBOXDATA, FOLDCOLOR2) < offsetof(TEXTBOXDATA, FOLDCOLOR3) &&
              offsetof(TEXTBOXDATA, FOLDCOLOR3) < offsetof(TEXTBOXDATA, RENDERSTATE1) &&
              offsetof(TEXTBOXDATA, RENDERSTATE1) < offsetof(TEXTBOXDATA, RENDERSTATE2) &&
              offsetof(TEXTBOXDATA, RENDERSTATE2) < offsetof(TEXTBOXDATA, DISPLAYTEXT),
              "the text box record keeps its field order");
static_assert(offsetof(TEXTBOXDATA, DISPLAYTEXT) < offsetof(TEXTBOXDATA, DISPLAYTEXTSERIAL) &&
              offsetof(TEXTBOXDATA, DISPLAYTEXTSERIAL) < offsetof(TEXTBOXDATA, DISPLAYTEXTLENGTH) &&
              offsetof(TEXTBOXDATA, DISPLAYTEXTLENGTH) < offsetof(TEXTBOXDATA, DISPLAYTEXTVALID) &&
              offsetof(TEXTBOXDATA, DISPLAYTEXTVALID) < offsetof(TEXTBOXDATA, FONT) &&
              offsetof(TEXTBOXDATA, FONT) < offsetof(TEXTBOXDATA, FONTSCALE) &&
              offsetof(TEXTBOXDATA, FONTSCALE) < offsetof(TEXTBOXDATA, ZOOM),
              "the text box record keeps its field order");
static_assert(offsetof(TEXTBOXDATA, ZOOM) < offsetof(TEXTBOXDATA, LINESPACING) &&
              offsetof(TEXTBOXDATA, LINESPACING) < offsetof(TEXTBOXDATA, CARETVISIBLE) &&
              offsetof(TEXTBOXDATA, CARETVISIBLE) < offsetof(TEXTBOXDATA, RENDERSTATEHANDLER) &&
              offsetof(TEXTBOXDATA, RENDERSTATEHANDLER) < offsetof(TEXTBOXDATA, METRICSTEXT) &&
              offsetof(TEXTBOXDATA, METRICSTEXT) < offsetof(TEXTBOXDATA, METRICSVALID) &&
              offsetof(TEXTBOXDATA, METRICSVALID) < offsetof(TEXTBOXDATA, METRICSMAXWIDTH),
              "the text box record keeps its field order");
static_assert(offsetof(TEXTBOXDATA, METRICSMAXWIDTH) < offsetof(TEXTBOXDATA, LINEVISIBILITYSTABLE) &&
              offsetof(TEXTBOXDATA, LINEVISIBILITYSTABLE) < offsetof(TEXTBOXDATA, METRICSSTATEHANDLER) &&
              offsetof(TEXTBOXDATA, METRICSSTATEHANDLER) < offsetof(TEXTBOXDATA, METRICSGUTTERWIDTH) &&
              offsetof(TEXTBOXDATA, METRICSGUTTERWIDTH) < offsetof(TEXTBOXDATA, METRICSLINECOUNT) &&
              offsetof(TEXTBOXDATA, METRICSLINECOUNT) < offsetof(TEXTBOXDATA, METRICSVSHOWN) &&
              offsetof(TEXTBOXDATA, METRICSVSHOWN) < offsetof(TEXTBOXDATA, METRICSHSHOWN),
              "the text box record keeps its field order");
static_assert(offsetof(TEXTBOXDATA, METRICSHSHOWN) < offsetof(TEXTBOXDATA, METRICSROWCOUNT) &&
              offsetof(TEXTBOXDATA, METRICSROWCOUNT) < offsetof(TEXTBOXDATA, METRICSROWINDEX) &&
              offsetof(TEXTBOXDATA, METRICSROWINDEX) < offsetof(TEXTBOXDATA, METRICSROWSTART) &&
              offsetof(TEXTBOXDATA, METRICSROWSTART) < offsetof(TEXTBOXDATA, METRICSROWLINE) &&
              offsetof(TEXTBOXDATA, METRICSROWLINE) < offsetof(TEXTBOXDATA, METRICSTEXTLENGTH) &&
              offsetof(TEXTBOXDATA, METRICSTEXTLENGTH) < offsetof(TEXTBOXDATA, METRICSSTATE),
              "the text box record keeps its field order");
static_assert(offsetof(TEXTBOXDATA, METRICSSTATE) < offsetof(TEXTBOXDATA, METRICSVISIBILITYHANDLER) &&
              offsetof(TEXTBOXDATA, METRICSVISIBILITYHANDLER) < offsetof(TEXTBOXDATA, METRICSSTATEHANDLERSEEN) &&
              offsetof(TEXTBOXDATA, METRICSSTATEHANDLERSEEN) < offsetof(TEXTBOXDATA, RENDERDAMAGEX) &&
              offsetof(TEXTBOXDATA, RENDERDAMAGEX) < offsetof(TEXTBOXDATA, RENDERDAMAGEY) &&
              offsetof(TEXTBOXDATA, RENDERDAMAGEY) < offsetof(TEXTBOXDATA, RENDERDAMAGEW) &&
              offsetof(TEXTBOXDATA, RENDERDAMAGEW) < offsetof(TEXTBOXDATA, RENDERDAMAGEH),
              "the text box record keeps its field order");
static_assert(offsetof(TEXTBOXDATA, RENDERDAMAGEH) < offsetof(TEXTBOXDATA, BORDERSTYLE) &&
              offsetof(TEXTBOXDATA, BORDERSTYLE) < offsetof(TEXTBOXDATA, SEMANTICSERIAL) &&
              offsetof(TEXTBOXDATA, SEMANTICSERIAL) < offsetof(TEXTBOXDATA, SEMANTICBUILT) &&
              offsetof(TEXTBOXDATA, SEMANTICBUILT) < offsetof(TEXTBOXDATA, SEMANTICCOUNT) &&
              offsetof(TEXTBOXDATA, SEMANTICCOUNT) < offsetof(TEXTBOXDATA, SEMANTICSPARE) &&
              offsetof(TEXTBOXDATA, SEMANTICSPARE) < offsetof(TEXTBOXDATA, SEMANTICCOMPLETE),
              "the text box record keeps its field order");
static_assert(offsetof(TEXTBOXDATA, SEMANTICCOMPLETE) < offsetof(TEXTBOXDATA, SEMANTICNAMES) &&
              offsetof(TEXTBOXDATA, SEMANTICNAMES) < offsetof(TEXTBOXDATA, SEMANTICUSED) &&
              offsetof(TEXTBOXDATA, SEMANTICUSED) < offsetof(TEXTBOXDATA, SEMANTICKINDS) &&
              offsetof(TEXTBOXDATA, SEMANTICKINDS) < offsetof(TEXTBOXDATA, LINECOLVALID) &&
              offsetof(TEXTBOXDATA, LINECOLVALID) < offsetof(TEXTBOXDATA, LINECOLPOSITION) &&
              offsetof(TEXTBOXDATA, LINECOLPOSITION) < offsetof(TEXTBOXDATA, LINECOLSERIAL),
              "the text box record keeps its field order");
static_assert(offsetof(TEXTBOXDATA, LINECOLSERIAL) < offsetof(TEXTBOXDATA, LINECOLLINE) &&
              offsetof(TEXTBOXDATA, LINECOLLINE) < offsetof(TEXTBOXDATA, LINECOLCOLUMN) &&
              offsetof(TEXTBOXDATA, LINECOLCOLUMN) < offsetof(TEXTBOXDATA, ROWSTATESERIAL) &&
              offsetof(TEXTBOXDATA, ROWSTATESERIAL) < offsetof(TEXTBOXDATA, SEMANTICLOOKUP) &&
              offsetof(TEXTBOXDATA, SEMANTICLOOKUP) < offsetof(TEXTBOXDATA, ROWSTATEA) &&
              offsetof(TEXTBOXDATA, ROWSTATEA) < offsetof(TEXTBOXDATA, ROWSTATEB),
              "the text box record keeps its field order");
static_assert(offsetof(TEXTBOXDATA, ROWSTATEB) < offsetof(TEXTBOXDATA, ROWSTATEVALID) &&
              offsetof(TEXTBOXDATA, ROWSTATEVALID) < offsetof(TEXTBOXDATA, OBSERVESERIALS) &&
              offsetof(TEXTBOXDATA, OBSERVESERIALS) < offsetof(TEXTBOXDATA, OBSERVEDSERIAL) &&
              offsetof(TEXTBOXDATA, OBSERVEDSERIAL) < offsetof(TEXTBOXDATA, OBSERVEDSINGLELINEEDIT) &&
              offsetof(TEXTBOXDATA, OBSERVEDSINGLELINEEDIT) < offsetof(TEXTBOXDATA, OBSERVEDMETRICSTRACKED) &&
              offsetof(TEXTBOXDATA, OBSERVEDMETRICSTRACKED) < offsetof(TEXTBOXDATA, OBSERVEDMETRICSSERIAL),
              "the text box record keeps its field order");
static_assert(offsetof(TEXTBOXDATA, OBSERVEDMETRICSSERIAL) < offsetof(TEXTBOXDATA, OBSERVEDLINECONTEXT) &&
              offsetof(TEXTBOXDATA, OBSERVEDLINECONTEXT) < offsetof(TEXTBOXDATA, OBSERVEDLINESTART) &&
              offsetof(TEXTBOXDATA, OBSERVEDLINESTART) < offsetof(TEXTBOXDATA, OBSERVEDLINEEND) &&
              offsetof(TEXTBOXDATA, OBSERVEDLINEEND) < offsetof(TEXTBOXDATA, OBSERVEDLINEWIDTH) &&
              offsetof(TEXTBOXDATA, OBSERVEDLINEWIDTH) < offsetof(TEXTBOXDATA, KEYLATCHFRAME),
              "the text box record keeps its field order");

extern WIDGET_STRUCT_* ACTIVE_TEXTBOX;
extern WIDGET_STRUCT_* TEXTBOX_CONTEXT_MENU;
extern int64_t TEXTBOX_KEY_DOWN_DISPATCH_DEPTH;

// Record and lifecycle.

// Metrics and the visual text. All but TEXTBOX_VISUALTEXT take a null record
// and then answer the unscaled default.
int64_t TEXTBOX_FONTPERCENT(const TEXTBOXDATA* d);
int64_t TEXTBOX_LINEHEIGHT(const TEXTBOXDATA* d);
int64_t TEXTBOX_TEXTPADDING(const TEXTBOXDATA* d);
int64_t TEXTBOX_SCALEDPADDING(const TEXTBOXDATA* d, int64_t pixels);
int64_t TEXTBOX_TOTALGUTTERWIDTH(const TEXTBOXDATA* d);
int64_t TEXTBOX_TEXTWIDTH(const TEXTBOXDATA* d, std::string_view text);
void TEXTBOX_PRINTSTYLED(const TEXTBOXDATA* d, int64_t x, int64_t y, uint32_t colour, std::string_view text,
                         int64_t style);
// The text as layout and painting see it: the mask, the display mapping or
// the text itself, always of the text's byte length. The view stays valid
// until the record's text or caches change.
std::string_view TEXTBOX_VISUALTEXT(TEXTBOXDATA* d);

// The source-change record kept while serial tracking is on.
[[nodiscard]] bool TEXTBOX_RENDEROBSERVATIONCANTRACKSINGLELINEEDIT(const TEXTBOXDATA* d, int64_t position, int64_t removed,
                                                     std::string_view inserted);
[[nodiscard]] bool TEXTBOX_RENDEROBSERVATIONGETMETRICLINECONTEXT(const TEXTBOXDATA* d, int64_t position, int64_t* linestart,
                                                   int64_t* lineend, int64_t* linewidth);
void TEXTBOX_RENDEROBSERVATIONRECORDSOURCECHANGE(TEXTBOXDATA* d, uint32_t serialbefore, int64_t singleline,
                                                 int64_t context, int64_t linestart, int64_t lineend,
                                                 int64_t linewidth);

// Positions, selection and the editing core.
int64_t TEXTBOX_CLAMPPOSITION(std::string_view text, int64_t position);
int64_t TEXTBOX_UTF8LENGTHAT(std::string_view text, int64_t position);
int64_t TEXTBOX_CLAMPCHARACTERPOSITION(std::string_view text, int64_t position);
int64_t TEXTBOX_CLAMPCHARACTERPOSITION(const TEXTBOXDATA* d, int64_t position);
int64_t TEXTBOX_NEXTCHARACTERPOSITION(std::string_view text, int64_t position);
int64_t TEXTBOX_NEXTCHARACTERPOSITION(const TEXTBOXDATA* d, int64_t position);
int64_t TEXTBOX_PREVIOUSCHARACTERPOSITION(std::string_view text, int64_t position);
int64_t TEXTBOX_PREVIOUSCHARACTERPOSITION(const TEXTBOXDATA* d, int64_t position);
int64_t TEXTBOX_CLAMPVIRTUALSPACE(const TEXTBOXDATA* d, int64_t position, int64_t columns);
int64_t TEXTBOX_COMPAREPOSITIONS(int64_t p1, int64_t v1, int64_t p2, int64_t v2);
[[nodiscard]] bool TEXTBOX_HASSELECTIONDATA(const TEXTBOXDATA* d);
void TEXTBOX_COLLAPSESELECTIONAT(TEXTBOXDATA* d, int64_t position, int64_t columns);
void TEXTBOX_COLLAPSESELECTION(TEXTBOXDATA* d, int64_t position);
void TEXTBOX_EXTENDSELECTIONAT(TEXTBOXDATA* d, int64_t position, int64_t columns);
void TEXTBOX_EXTENDSELECTION(TEXTBOXDATA* d, int64_t position);
void TEXTBOX_DELETESELECTION(TEXTBOXDATA* d);
std::string TEXTBOX_SELECTEDTEXT(const TEXTBOXDATA* d);
[[nodiscard]] bool TEXTBOX_CONSTRAININPUT(const TEXTBOXDATA* d, std::string& text);
int64_t TEXTBOX_INSERTIONRESULTLENGTH(const TEXTBOXDATA* d, int64_t count);
// Replaces the selection by the text in one step; false, with text,
// selection, serial and source-change record untouched, when it cannot.
[[nodiscard]] bool TEXTBOX_INSERTTEXT(TEXTBOXDATA* d, std::string_view text);
int64_t TEXTBOX_LINESTART(const TEXTBOXDATA* d, int64_t position);
int64_t TEXTBOX_LINEEND(const TEXTBOXDATA* d, int64_t position);
int64_t TEXTBOX_LINESTARTBYINDEX(const TEXTBOXDATA* d, int64_t index);
int64_t TEXTBOX_LINEFORPOSITION(const TEXTBOXDATA* d, int64_t position);
std::string TEXTBOX_GETLEADINGINDENT(const TEXTBOXDATA* d, int64_t position);
[[nodiscard]] bool TEXTBOX_LINECOLUMNCACHEMATCHES(const TEXTBOXDATA* d, int64_t position);
void TEXTBOX_LINECOLUMNCACHERECORD(TEXTBOXDATA* d, int64_t position, int64_t line, int64_t column);
void TEXTBOX_LINECOLUMNCACHEAFTERINSERTION(TEXTBOXDATA* d, int64_t caret, int64_t before, std::string_view inserted,
                                           int64_t line, int64_t column);
[[nodiscard]] bool TEXTBOX_ISMASKED(const TEXTBOXDATA* d);
int64_t TEXTBOX_MASKCHARACTER(const TEXTBOXDATA* d);
std::string_view TEXTBOX_MASKEDTEXT(TEXTBOXDATA* d);

// Undo and redo history.
constexpr int64_t TEXTBOX_HISTORYBUDGET = 2097152;
// The kinds of edit group (EDITGROUPKIND): edits of one kind in a row share
// one undo step; an edit of no group is a step of its own.
enum : int64_t {
  TEXTBOXEDITGROUP_NONE = 0,
  TEXTBOXEDITGROUP_TYPING = 1,
  TEXTBOXEDITGROUP_BACKSPACE = 2,
  TEXTBOXEDITGROUP_DELETE = 3,
  TEXTBOXEDITGROUP_ENTER = 4,
  TEXTBOXEDITGROUP_TAB = 5,
};
int64_t TEXTBOX_BEGINEDIT(WIDGET_STRUCT_* w, int64_t kind);
void TEXTBOX_ENDEDITGROUP(WIDGET_STRUCT_* w);
void TEXTBOXHISTORY_CLEARENTRY(TEXTBOXHISTORYENTRY& e);
// False when the text cannot be copied (the snapshot is then empty).
[[nodiscard]] bool TEXTBOXHISTORY_CAPTURE(const TEXTBOXDATA* d, TEXTBOXHISTORYENTRY& e);
int64_t TEXTBOXHISTORY_CLAMPPOSITION(const TEXTBOXDATA* d, int64_t position);
// False, and nothing changed, when the text cannot be copied.
[[nodiscard]] bool TEXTBOXHISTORY_RESTORE(TEXTBOXDATA* d, const TEXTBOXHISTORYENTRY& e);
void TEXTBOXHISTORY_CLEARUNDO(TEXTBOXDATA* d);
void TEXTBOXHISTORY_CLEARREDO(TEXTBOXDATA* d);
void TEXTBOXHISTORY_DROPOLDESTUNDO(TEXTBOXDATA* d);
void TEXTBOXHISTORY_DROPOLDESTREDO(TEXTBOXDATA* d);
[[nodiscard]] bool TEXTBOXHISTORY_MAKEROOM(TEXTBOXDATA* d, int64_t bytes);
[[nodiscard]] bool TEXTBOXHISTORY_PUSHUNDO(TEXTBOXDATA* d, const TEXTBOXHISTORYENTRY& e);
[[nodiscard]] bool TEXTBOXHISTORY_PUSHREDO(TEXTBOXDATA* d, const TEXTBOXHISTORYENTRY& e);

// Comment and string states of the dialect: block comments /' ... '/,
// line comments from an apostrophe, strings in double quotes that end at
// the next quote or with their line.
int64_t TEXTBOX_VELMARSYNTAXSTATERANGE(std::string_view text, int64_t from, int64_t to, int64_t block,
                                       int64_t& instring);
int64_t TEXTBOX_VELMARBLOCKCOMMENTRANGE(std::string_view text, int64_t from, int64_t to, int64_t block);
int64_t TEXTBOX_VELMARBLOCKCOMMENTBEFORE(std::string_view text, int64_t position, int64_t block);

// Visual lines (rows) and word wrap.
[[nodiscard]] bool TEXTBOX_NEXTVISUALLINE(std::string_view text, int64_t& next, int64_t wrap, int64_t width, int64_t& start,
                            int64_t& end, const TEXTBOXDATA* d);
[[nodiscard]] bool TEXTBOX_NEXTVISIBLEVISUALLINE(std::string_view text, int64_t& next, int64_t wrap, int64_t width, int64_t& start,
                                   int64_t& end, const TEXTBOXDATA* d, int64_t& line, int64_t& linestart,
                                   int64_t& rowline, int64_t& rowlinestart);
int64_t TEXTBOX_COUNTVISUALLINES(std::string_view text, int64_t wrap, int64_t width, TEXTBOXDATA* d,
                                 int64_t buildcheckpoints);
void TEXTBOX_RESTORERENDERROW(const TEXTBOXDATA* d, int64_t row, int64_t& outrow, int64_t& next, int64_t& line,
                              int64_t& linestart);
[[nodiscard]] bool TEXTBOX_CANCACHEVELMARCOMMENTSTATE(const TEXTBOXDATA* d);
[[nodiscard]] bool TEXTBOX_RESTORERENDERSYNTAXROW(const TEXTBOXDATA* d, int64_t row, int64_t& outrow, int64_t& next,
                                    int64_t& line, int64_t& linestart, int64_t& block, int64_t& instring);
[[nodiscard]] bool TEXTBOX_CANRESTOREROW(const TEXTBOXDATA* d, std::string_view text);
int64_t TEXTBOX_VISUALLINEATPOSITION(std::string_view text, int64_t position, int64_t wrap, int64_t width,
                                     int64_t& start, int64_t& end, int64_t& found, const TEXTBOXDATA* d);
int64_t TEXTBOX_VISUALLINEFORPOSITION(std::string_view text, int64_t position, int64_t wrap, int64_t width,
                                      const TEXTBOXDATA* d);
[[nodiscard]] bool TEXTBOX_VISUALLINEBOUNDS(std::string_view text, int64_t row, int64_t wrap, int64_t width, int64_t& start,
                              int64_t& end, const TEXTBOXDATA* d);
int64_t TEXTBOX_VISIBLELINECOUNT(const WIDGET_STRUCT_* w, const TEXTBOXDATA* d);
int64_t TEXTBOX_MAXIMUMLINEWIDTH(std::string_view text, const TEXTBOXDATA* d);

// Scroll metrics, the owned scroll bars and caret visibility.
int64_t TEXTBOX_LINENUMBERGUTTERWIDTH(const TEXTBOXDATA* d);
int64_t TEXTBOX_CONTENTWIDTH(const WIDGET_STRUCT_* w, const TEXTBOXDATA* d);
void TEXTBOX_UPDATESCROLLMETRICS(WIDGET_STRUCT_* w, TEXTBOXDATA* d);
int64_t TEXTBOX_POINTINOWNEDSCROLLBAR(const WIDGET_STRUCT_* bar, int64_t x, int64_t y);
int64_t TEXTBOX_HANDLESCROLLINPUT(WIDGET_STRUCT_* w, TEXTBOXDATA* d, int64_t x, int64_t y, int64_t buttons);
void TEXTBOX_ENSURECURSORVISIBLE(WIDGET_STRUCT_* w, TEXTBOXDATA* d);
// Whether the stored untracked metrics key ends with the text. Known at once
// when neither the key nor the text was written since the last metrics pass
// saw them equal (an outside write through the record's first field takes a
// new stamp too); otherwise the bytes are compared.
bool textBoxMetricsKeyEndsWith(const TEXTBOXDATA* d, std::string_view text);
// Whether the text is, unwritten, the one the last metrics pass measured.
bool textBoxMetricsSawText(const TEXTBOXDATA* d, std::string_view text);
// The unwrapped rows of a full metrics pass in one walk: their count (with
// the checkpoints when asked, as TEXTBOX_COUNTVISUALLINES builds them) and,
// in widest, the widest of them as TEXTBOX_MAXIMUMLINEWIDTH measures it.
// For a box without a line-visibility handler, whose calls per walk it
// would change.
int64_t textBoxCountUnwrappedRows(std::string_view text, TEXTBOXDATA* d, int64_t buildcheckpoints, int64_t& widest);
// The wrapped rows of a full metrics pass at a width in one walk: their
// count, as TEXTBOX_COUNTVISUALLINES gives it, and in widest the widest
// logical line as TEXTBOX_MAXIMUMLINEWIDTH measures it. For a box without a
// line-visibility handler.
int64_t textBoxCountWrappedRows(std::string_view text, int64_t width, TEXTBOXDATA* d, int64_t buildcheckpoints,
                                int64_t& widest);
// The logical lines of a text: one more than its breaks, where an LF, a CR
// and a CR LF are one break each.
int64_t textBoxLineCount(std::string_view text);
// Whether the wrapped-row checkpoints describe this text at this width.
bool textBoxWrapRowsDescribe(const TEXTBOXDATA* d, std::string_view text, int64_t width);
// The wrapped-row checkpoint at or before a row (byrow) or a byte position;
// -1 when none applies. Callers check textBoxWrapRowsDescribe first.
int64_t textBoxWrapCheckpointBefore(const TEXTBOXDATA* d, int64_t value, bool byrow);
// Block indent.
TEXTBOXDATA* TEXTBOXINDENT_DATA(const WIDGET_STRUCT_* w);
int64_t TEXTBOXINDENT_CLAMP(int64_t position, int64_t length);
int64_t TEXTBOXINDENT_LINESTART(const TEXTBOXDATA* d, int64_t position);
int64_t TEXTBOXINDENT_NEXTLINE(const TEXTBOXDATA* d, int64_t position);
int64_t TEXTBOXINDENT_PREFIXLENGTH(const TEXTBOXDATA* d, int64_t linestart);
void TEXTBOXINDENT_MAPPOINT(int64_t before, int64_t& mapped, int64_t edit, int64_t change);
void TEXTBOXINDENT_MAPSELECTION(const int64_t before[4], int64_t mapped[4], int64_t edit, int64_t change);
[[nodiscard]] bool TEXTBOXINDENT_COPYSPAN(std::string& target, int64_t& index, const TEXTBOXDATA* d, int64_t start, int64_t end);
int64_t TEXTBOXINDENT_RESULTLENGTH(const TEXTBOXDATA* d, int64_t first, int64_t last, bool unindent);
[[nodiscard]] bool TEXTBOXINDENT_APPLY(WIDGET_STRUCT_* w, bool unindent);
// The editing keys, called by the update for a keyboard-active box.
int64_t TEXTBOX_HANDLECONTROLINPUT(WIDGET_STRUCT_* w, TEXTBOXDATA* d);
int64_t TEXTBOX_HANDLETABINPUT(WIDGET_STRUCT_* w, TEXTBOXDATA* d);
void TEXTBOX_HANDLEDELETIONINPUT(WIDGET_STRUCT_* w, TEXTBOXDATA* d);
void TEXTBOX_HANDLENAVIGATIONINPUT(WIDGET_STRUCT_* w, TEXTBOXDATA* d);
int64_t TEXTBOX_COPYTEXTRANGE(std::string& destination, int64_t destindex, std::string_view source,
                              int64_t sourceindex, int64_t count);
// The per-frame update's key-down and key-event stages.
int64_t TEXTBOX_DISPATCHKEYDOWN(WIDGET_STRUCT_* w, TEXTBOXDATA* d, int64_t saved);
int64_t TEXTBOX_HANDLEKEYEVENTINPUT(WIDGET_STRUCT_* w, TEXTBOXDATA* d);
// The pointer, and the shared menu's items acting on ACTIVE_TEXTBOX.
void TEXTBOX_HANDLEMOUSEINPUT(WIDGET_STRUCT_* w, TEXTBOXDATA* d, int64_t x, int64_t y, int64_t buttons);
void CTX_COPY(int64_t index);
void CTX_CUT(int64_t index);
void CTX_PASTE(int64_t index);
// Makes the box ACTIVE_TEXTBOX and remembers it, with its registry id, as the
// box the shared menu acts on once a click on the menu has taken its focus.
void textBoxMakeActive(WIDGET_STRUCT_* w);
// Hides the shared menu when it acts on this box (a stale menu is left alone).
void textBoxHideMenuFor(WIDGET_STRUCT_* w);
// Word n of the current theme, counted in 32-bit words of the record.
uint32_t textBoxThemeWord(int64_t n);
// Painting: the frame and one visual row.
void TEXTBOX_RENDERFRAME(WIDGET_STRUCT_* w, TEXTBOXDATA* d, uint32_t background, uint32_t border);
void TEXTBOX_RENDERLINE(WIDGET_STRUCT_* w, TEXTBOXDATA* d, int64_t row, int64_t start, std::string_view rowtext,
                        int64_t& commentstate);
// The key latch and the guard after application hooks. A latch bit
// (KEYLATCH) marks a key already acted on while it stays held.
constexpr int64_t TEXTBOXLATCH_BACKSPACE = 0x1, TEXTBOXLATCH_DELETE = 0x2, TEXTBOXLATCH_ENTER = 0x4;
constexpr int64_t TEXTBOXLATCH_LEFT = 0x8, TEXTBOXLATCH_RIGHT = 0x10, TEXTBOXLATCH_HOME = 0x20, TEXTBOXLATCH_END = 0x40;
constexpr int64_t TEXTBOXLATCH_UP = 0x80, TEXTBOXLATCH_DOWN = 0x100;
constexpr int64_t TEXTBOXLATCH_UNDO = 0x200, TEXTBOXLATCH_REDO = 0x400, TEXTBOXLATCH_SELECTALL = 0x800;
constexpr int64_t TEXTBOXLATCH_COPY = 0x1000, TEXTBOXLATCH_CUT = 0x2000, TEXTBOXLATCH_PASTE = 0x4000;
constexpr int64_t TEXTBOXLATCH_INDENT = 0x8000, TEXTBOXLATCH_UNINDENT = 0x10000;
void TEXTBOX_REFRESHKEYLATCH(TEXTBOXDATA* d);
void TEXTBOX_CLEARKEYLATCH(TEXTBOXDATA* d, int64_t scancode, int64_t bit);
int64_t TEXTBOX_KEYJUSTPRESSED(TEXTBOXDATA* d, int64_t scancode, int64_t bit);
int64_t TEXTBOX_CONTROLSHORTCUTJUSTPRESSED(TEXTBOXDATA* d, int64_t scancode, int64_t bit);
int64_t TEXTBOX_SHIFTPRESSED();
int64_t TEXTBOX_CALLBACKTARGETGONE(const WIDGET_STRUCT_* w, int64_t savedid);
int64_t TEXTBOX_NAVIGATIONOVERRIDE(WIDGET_STRUCT_* w, TEXTBOXDATA* d, int64_t scancode);
int64_t TEXTBOX_CONTROLOVERRIDE(WIDGET_STRUCT_* w, TEXTBOXDATA* d, int64_t scancode);
// Hit testing and the caret's step by rows.
int64_t TEXTBOX_POSITIONFROMPOINT(WIDGET_STRUCT_* w, TEXTBOXDATA* d, int64_t x, int64_t y, int64_t* columns);
void TEXTBOX_MOVECURSORVERTICAL(WIDGET_STRUCT_* w, TEXTBOXDATA* d, int64_t rows, bool extend);

// ---------------------------------------------------------------------------
// The dialect highlighter: word classes and definition scanners, the index of
// the names the text defines, and the syntax colours and line painting.

// Lexical tests and the four word tables (a word matches by its upper-case
// form, exactly).
[[nodiscard]] bool TEXTBOX_ISIDENTIFIERSTART(uint64_t byte);
[[nodiscard]] bool TEXTBOX_ISIDENTIFIERPART(uint64_t byte);
[[nodiscard]] bool TEXTBOX_ISVELMARTYPE(std::string_view word);
[[nodiscard]] bool TEXTBOX_ISVELMARKEYWORD(std::string_view word);
[[nodiscard]] bool TEXTBOX_ISVELMARCOMMAND(std::string_view word);
[[nodiscard]] bool TEXTBOX_ISVELMARCONSTANT(std::string_view word);
std::string TEXTBOX_VELMARPREVIOUSIDENTIFIER(std::string_view line, int64_t position);
int64_t TEXTBOX_VELMARNEXTSIGNIFICANT(std::string_view line, int64_t position);
[[nodiscard]] bool TEXTBOX_ISVELMARMACRODEFINITION(std::string_view line, int64_t position);
// Whole-text scanners; they read only the record's text.
[[nodiscard]] bool TEXTBOX_ISVELMARMACRODEFINED(const TEXTBOXDATA* d, std::string_view name);
[[nodiscard]] bool TEXTBOX_ISVELMARPROCEDUREDEFINED(const TEXTBOXDATA* d, std::string_view name);
[[nodiscard]] bool TEXTBOX_ISVELMARDEFINEDTYPE(const TEXTBOXDATA* d, std::string_view name);
[[nodiscard]] bool TEXTBOX_ISVELMAROBJECTVARIABLEDEFINED(const TEXTBOXDATA* d, std::string_view name);

// The semantic index. A name's kinds are bits, so one name may be of several.
enum : int64_t {
  TEXTBOX_SEMANTICMACRO = 1,
  TEXTBOX_SEMANTICTYPE = 2,
  TEXTBOX_SEMANTICOBJECTVARIABLE = 4,
  TEXTBOX_SEMANTICPROCEDURE = 8,
};
[[nodiscard]] bool TEXTBOX_HASVELMARSEMANTICKIND(TEXTBOXDATA* d, std::string_view name, int64_t kind);
void TEXTBOX_SYNTAXINDEXBUILD(TEXTBOXDATA* d, std::string_view text);
void TEXTBOX_SYNTAXINDEXADD(TEXTBOXDATA* d, std::string_view name, int64_t kinds);
int64_t TEXTBOX_SYNTAXINDEXFINDSLOT(const TEXTBOXDATA* d, std::string_view upper);
[[nodiscard]] bool TEXTBOX_SYNTAXINDEXHASKIND(const TEXTBOXDATA* d, std::string_view name, int64_t kinds);
[[nodiscard]] bool TEXTBOX_SYNTAXINDEXTRYKIND(const TEXTBOXDATA* d, std::string_view name, int64_t kinds, int64_t& decided);

// Syntax colours and the syntax line painting.
uint32_t TEXTBOX_GETSYNTAXCOLORVALUE(const TEXTBOXDATA* d, int64_t cls);
int64_t TEXTBOX_CLASSIFYVELMARIDENTIFIER(TEXTBOXDATA* d, std::string_view line, int64_t start, int64_t end,
                                         std::string_view word);
void TEXTBOX_RENDERSYNTAXLINE(WIDGET_STRUCT_* w, TEXTBOXDATA* d, int64_t x, int64_t y, int64_t linestart,
                              std::string_view line, uint32_t textcolour, int64_t selstart, int64_t selend,
                              int64_t& block);
void TEXTBOX_RENDERTEXTSPAN(const TEXTBOXDATA* d, int64_t& x, int64_t y, std::string_view line, int64_t linestart,
                            int64_t from, int64_t to, uint32_t colour, int64_t selstart, int64_t selend);
void TEXTBOX_DRAWTEXTPART(const TEXTBOXDATA* d, int64_t& x, int64_t y, std::string_view text, uint32_t colour);

// The gutter and the painting hooks, driven by TEXTBOX_RENDER.
void TEXTBOX_RENDERLINENUMBER(WIDGET_STRUCT_* w, TEXTBOXDATA* d, int64_t row, int64_t number, int64_t linestart);
void TEXTBOX_RENDERINDICATORS(WIDGET_STRUCT_* w, TEXTBOXDATA* d, int64_t start, std::string_view rowtext, int64_t x,
                              int64_t y);
void TEXTBOX_RENDERCALLBACKLINE(WIDGET_STRUCT_* w, TEXTBOXDATA* d, int64_t start, std::string_view rowtext,
                                int64_t x, int64_t y, uint32_t colour, int64_t paint);
// The gutter's columns, separator and per-line numbers, dots and fold boxes,
// inside the inner-area clip of height innerheight.
void textBoxRenderGutter(WIDGET_STRUCT_* w, TEXTBOXDATA* d, std::string_view shown, int64_t innerheight);
// The render-state start: true when the render-state hook accepted a row, which
// the walk then begins at (row, next, line, linestart set); clipbottom is the
// current clip's bottom. False leaves the outputs alone and the state words 0.
[[nodiscard]] bool textBoxRenderStateStart(WIDGET_STRUCT_* w, TEXTBOXDATA* d, std::string_view shown, int64_t& row, int64_t& next,
                             int64_t& line, int64_t& linestart, int64_t& clipbottom);

// ---- Incremental line metrics, render observation and render damage ----

// The in-place updates of the metrics cache after an edit inside one line of
// a long unwrapped text; false when the caller must take a full pass. The
// untracked form finds the edit by comparing the text kept in the key with
// the new visual text (the key is passed with that text appended); the
// tracked form takes the edited line from the source-change record.
[[nodiscard]] bool TEXTBOX_TRYUPDATELINEMETRICS(TEXTBOXDATA* d, std::string_view visual, std::string_view key);
[[nodiscard]] bool TEXTBOX_TRYUPDATETRACKEDLINEMETRICS(TEXTBOXDATA* d, std::string_view visual, std::string_view key);
// The same after the editing core's last edit, when it stayed inside one
// line of a long text and is the one change since the cached pass, known
// from the text's write stamps and the serials rather than from the
// source-change record (which does not take every edit) or from comparing
// texts. Unwrapped, the checkpoints behind the line move; wrapped, only the
// rows from the wrapped-row checkpoint before the edited line to the next
// one are wrapped again, and the row count and the checkpoints behind are
// patched. The key is in either form (the untracked one with the text
// appended).
[[nodiscard]] bool textBoxTryUpdateEditedLine(WIDGET_STRUCT_* w, TEXTBOXDATA* d, std::string_view visual, std::string_view key);
// Longest common prefix of a and b within the first limit bytes; longest
// common suffix of a[0, lengtha) and b[0, lengthb) that stays clear of it.
int64_t TEXTBOX_MATCHINGPREFIXLENGTH(std::string_view a, std::string_view b, int64_t limit);
int64_t TEXTBOX_MATCHINGSUFFIXLENGTH(std::string_view a, std::string_view b, int64_t lengtha, int64_t lengthb,
                                     int64_t limit, int64_t prefix);
[[nodiscard]] bool TEXTBOX_CHANGEDRANGEHASNONEWLINES(std::string_view oldtext, std::string_view newtext, int64_t from,
                                       int64_t oldend, int64_t newend);
// True without a line-visibility handler, else whether it shows the logical
// line that begins at linestart.
[[nodiscard]] bool TEXTBOX_CHANGEDLINEISVISIBLE(const TEXTBOXDATA* d, std::string_view text, int64_t linestart);

// The render observation: a byte string that changes whenever the box's
// look does (layout below). The two procedures have the GUI core's forms of
// a widget's observation and matcher; a widget that is not a text box
// answers false (and an empty observation).
//   0    584  fields block: 73 little-endian 64-bit values
//   584  8    cue banner length L1, then its bytes
//   +    8    text length L2, then the text (left out with serial tracking)
//   E-57 57   movement: L2, caret, selection start and end, their three
//             virtual columns, and 1 when the caret is drawn now
constexpr int64_t TEXTBOX_OBSERVATIONFIELDS = 73;
constexpr int64_t TEXTBOX_OBSERVATIONFIELDBYTES = 584;
constexpr int64_t TEXTBOX_OBSERVATIONMOVEMENTBYTES = 57;
constexpr int64_t TEXTBOX_OBSERVATIONFIXEDBYTES = 657;
[[nodiscard]] bool TEXTBOX_GETRENDEROBSERVATION(WIDGET_STRUCT_* w, GUITEXT* observation);
// The fields block and the cue banner with its length; empty when it cannot
// be made (the whole screen is then marked for repainting).
std::string TEXTBOX_RENDEROBSERVATIONHEADER(WIDGET_STRUCT_* w);
void TEXTBOX_RENDERFILLFIELDS(const TEXTBOXDATA* d, int64_t block[TEXTBOX_OBSERVATIONFIELDS]);
std::string TEXTBOX_RENDEROBSERVATIONMOVEMENT(const TEXTBOXDATA* d);
// Whether the observation kept in the string from offset to its end is what
// the box would give now. The string is the caller's: every length and
// offset in it is checked before it is read.
[[nodiscard]] bool TEXTBOX_RENDEROBSERVATIONMATCHES(WIDGET_STRUCT_* w, const GUITEXT* observation, int64_t offset);

// Render damage: the rectangle that covers what looks different between a
// kept observation and the present one. False means: repaint the whole box.
[[nodiscard]] bool TEXTBOX_GETRENDERDAMAGE(WIDGET_STRUCT_* w, std::string_view previous, std::string_view current, int64_t* x,
                             int64_t* y, int64_t* width, int64_t* height);
[[nodiscard]] bool TEXTBOX_GETCURSORROWRENDERDAMAGE(WIDGET_STRUCT_* w, std::string_view previous, std::string_view current,
                                      int64_t* x, int64_t* y, int64_t* width, int64_t* height);
[[nodiscard]] bool TEXTBOX_GETSINGLELINEEDITRENDERDAMAGE(WIDGET_STRUCT_* w, std::string_view previous, std::string_view current,
                                           int64_t* x, int64_t* y, int64_t* width, int64_t* height);
[[nodiscard]] bool TEXTBOX_GETTRACKEDSINGLELINEEDITRENDERDAMAGE(WIDGET_STRUCT_* w, std::string_view previous,
                                                  std::string_view current, int64_t* x, int64_t* y, int64_t* width,
                                                  int64_t* height);
[[nodiscard]] bool TEXTBOX_GETCARETMOVEMENTDAMAGE(WIDGET_STRUCT_* w, int64_t oldcaret, int64_t newcaret, int64_t* x, int64_t* y,
                                    int64_t* width, int64_t* height);
// A slash-apostrophe or apostrophe-slash pair wholly inside [from, to).
[[nodiscard]] bool TEXTBOX_LINEHASBLOCKCOMMENTDELIMITER(std::string_view bytes, int64_t from, int64_t to);
// Brings a kept observation up to date in place when only the caret, the
// selection, the blink phase or the fields changed.
[[nodiscard]] bool TEXTBOX_ADVANCERENDEROBSERVATION(WIDGET_STRUCT_* w, GUITEXT* observation, int64_t* x, int64_t* y,
                                      int64_t* width, int64_t* height);
