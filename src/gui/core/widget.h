// The widget record and the one registry every widget of the game lives in.
//
// The registry is a singly linked list in creation order, which is also the
// paint order and the hit-test order: a later widget paints over an earlier
// one and wins the pointer where both are hit. The tree is not a structure of
// its own: each record names its parent, and every walk up a parent chain
// stops after GUI_MAXPARENTWALK widgets, so a deeper chain (or a cycle made
// by writing PARENT directly) counts as outside every subtree.
//
// Records are zero-filled when made and freed by the removal of their
// subtree, after their DESTROY callback. A reference kept across callbacks
// or frames is kept with the widget's REGISTRYID and used only while
// GUI_ISSAMEREGISTEREDWIDGET says both still match: a removed record's memory
// is reused. Truth fields hold -1 and 0; every test treats non-zero as true.
// Everything runs on the main thread.
#pragma once
#include <cstdint>
#include <string_view>

#include "gui/core/guialloc.h"
#include "platform/theme.h"

struct WIDGET_STRUCT_;

// Callback slots hold plain functions: a kind is recognised by the address
// of its DESTROY (or RENDER) procedure.
using WIDGETPROC = void (*)(WIDGET_STRUCT_* w);
using WIDGETHITTESTPROC = bool (*)(WIDGET_STRUCT_* w, int64_t x, int64_t y);
using WIDGETBOUNDSPROC = bool (*)(WIDGET_STRUCT_* w, int64_t* x, int64_t* y, int64_t* width, int64_t* height);
using WIDGETOBSERVATIONPROC = bool (*)(WIDGET_STRUCT_* w, GUITEXT* observation);
using WIDGETMATCHERPROC = bool (*)(WIDGET_STRUCT_* w, const GUITEXT* key, int64_t prefixlength);
using WIDGETDAMAGEPROC = bool (*)(WIDGET_STRUCT_* w, const GUITEXT* oldkey, const GUITEXT* newkey, int64_t* x,
                                  int64_t* y, int64_t* width, int64_t* height);

constexpr int64_t GUI_MAXPARENTWALK = 64;
constexpr int64_t GUI_NAMECACHESLOTS = 2048;
constexpr int64_t GUI_MODALROOTCAPACITY = 64;

// The answer a dialog of the GUI holds (the colour, file and input dialogs'
// RESULTSTATE): none while it is open, then how it was closed. It is never
// written to bytes and never becomes a number.
enum class GUIDIALOGRESULT : int64_t {
  GUI_DIALOGCANCELLED = -1,
  GUI_DIALOGOPEN = 0,
  GUI_DIALOGACCEPTED = 1,
  GUI_DIALOGALTERNATE = 2,
};
using enum GUIDIALOGRESULT;
static_assert(sizeof(GUIDIALOGRESULT) == sizeof(int64_t));

// Anchor bits.
constexpr int64_t GUI_ANCHORLEFT = 1, GUI_ANCHORTOP = 2, GUI_ANCHORRIGHT = 4, GUI_ANCHORBOTTOM = 8;

struct WIDGET_STRUCT_ {
  GUITEXT NAME;
  WIDGET_STRUCT_* FOCUSNEIGHBORS[4];
  int64_t FOCUSNEIGHBORIDS[4];
  GUITEXT SHORTCUTKEY;
  int64_t PREFERREDWIDTH, PREFERREDHEIGHT;
  int64_t MINIMUMWIDTH, MINIMUMHEIGHT;
  int64_t LAYOUTWEIGHT;
  int64_t GRIDROW, GRIDCOLUMN, GRIDROWSPAN, GRIDCOLUMNSPAN;
  int64_t X, Y;
  int64_t WIDTH, HEIGHT;
  int64_t ABSX, ABSY;
  int64_t VISIBLE;
  int64_t ENABLED;
  int64_t EFFECTIVEVISIBLE;
  int64_t EFFECTIVEENABLED;
  int64_t UPDATEMARK;
  int64_t FOCUSABLE;
  int64_t WANTSSOFTKEYBOARD;
  int64_t CONSUMESTAB;
  int64_t CONSUMESENTER;
  int64_t CONSUMESESCAPE;
  int64_t HASFOCUS;
  int64_t HASTABORDER;
  int64_t TABORDER;
  int64_t MNEMONIC;
  WIDGET_STRUCT_* MNEMONICTARGET;
  int64_t DEFAULTACTION;
  int64_t CANCELACTION;
  int64_t ISWINDOW;
  int64_t POINTEREVERYWHERE;
  int64_t MOUSECURSORSTYLE;
  WIDGETHITTESTPROC HITTEST;
  int64_t GLOBALKEYBOARD;
  int64_t FITTED;
  int64_t FITBASEX;
  int64_t FITBASEWIDTH, FITBASEHEIGHT;
  int64_t SCROLLY;
  int64_t CONTENTHEIGHT;
  int64_t CLIPCHILDREN;
  int64_t UNCLIPPED;
  int64_t DISABLESDESCENDANTS;
  int64_t CLIENTINSETS[4];  // left, top, right, bottom
  void* DATA;
  THEMECOLORS* THEME;
  int64_t HASOWNTHEME;
  THEMECOLORS OWNTHEME;
  int64_t REGISTRYID;
  int64_t ANCHORS;
  int64_t ANCHORSSET;
  int64_t ANCHORBASEX, ANCHORBASEY, ANCHORBASEWIDTH, ANCHORBASEHEIGHT;
  int64_t ANCHORPARENTWIDTH, ANCHORPARENTHEIGHT;
  int64_t LAYOUTGENERATION;
  WIDGETPROC RENDER;
  WIDGETPROC UPDATE;
  WIDGETPROC ACTIVATE;
  WIDGETPROC DESTROY;
  WIDGETPROC CANCELINPUT;
  WIDGET_STRUCT_* PARENT;
  WIDGET_STRUCT_* NEXT;
  int64_t NOTABSTOP;
  WIDGETOBSERVATIONPROC RENDEROBSERVATION;
  WIDGETMATCHERPROC RENDEROBSERVATIONMATCHER;
  WIDGETOBSERVATIONPROC MATCHEROBSERVATION;
  WIDGETBOUNDSPROC RENDERBOUNDSHANDLER;
  WIDGETPROC RENDERBOUNDSRENDER;
  WIDGETBOUNDSPROC OPAQUERENDERBOUNDSHANDLER;
  WIDGETPROC OPAQUEBOUNDSRENDER;
  WIDGETDAMAGEPROC RETAINEDDAMAGEHOOK;
  GUITEXT RETAINEDOBSERVATION;
  int64_t RETAINEDKEYLENGTH;
  int64_t RETAINEDVALID;
  int64_t RETAINEDVISIBLE;
  int64_t RETAINEDX, RETAINEDY, RETAINEDWIDTH, RETAINEDHEIGHT;
  int64_t RETAINEDHANDLERBOUNDS;
  int64_t RETAINEDPAINTX, RETAINEDPAINTY, RETAINEDPAINTWIDTH, RETAINEDPAINTHEIGHT;
};

struct GUINAMECACHEENTRY {
  GUITEXT NAME;
  WIDGET_STRUCT_* WIDGET;
  uint64_t SERIAL;
};

// The registry. The id counter and the serial are unsigned so that their
// wrap is defined; both skip 0.
extern WIDGET_STRUCT_* WIDGET_LIST_HEAD;
extern WIDGET_STRUCT_* WIDGET_LIST_TAIL;
extern uint64_t GUI_NEXTREGISTRYID;
extern uint64_t GUI_REGISTRYMUTATIONSERIAL;
extern GUINAMECACHEENTRY GUI_NAMECACHE[GUI_NAMECACHESLOTS];
extern WIDGET_STRUCT_* WIDGET_MODAL_ROOT_STACK[GUI_MODALROOTCAPACITY];
extern int64_t WIDGET_MODAL_ROOT_STACK_COUNT;
extern WIDGET_STRUCT_* WIDGET_MODAL_ROOT;
extern WIDGET_STRUCT_* WIDGET_FOCUS;
extern WIDGET_STRUCT_* WIDGET_POINTER_CAPTURE;
extern WIDGET_STRUCT_* WIDGET_LAST_POINTER_TARGET;
extern WIDGET_STRUCT_* WIDGET_PENDING_FRONT;
extern int64_t GUI_UPDATEINPROGRESS;

// Start and reset. GUI_INIT runs once after the display is open; widgets
// still listed are forgotten, not freed.
void GUI_INIT();
void GUI_RESETFORTEST();

// Records. A copy shares DATA and the callbacks and owns copies of the three
// texts; it is never registered and GUI_RELEASEWIDGETCOPY frees only those.
WIDGET_STRUCT_* GUI_CREATEWIDGETBASE();
// A record with the name and rectangle, not registered; none when either
// allocation fails (nothing is left allocated then).
WIDGET_STRUCT_* GUI_CREATENAMEDWIDGET(std::string_view name, int64_t x, int64_t y, int64_t width, int64_t height);
// Frees a record that was made here and never registered: its three texts and
// the record itself, not its DATA (the maker releases that, or calls DESTROY
// first). nullptr is ignored.
void GUI_FREEUNREGISTEREDWIDGET(WIDGET_STRUCT_* w);
[[nodiscard]] bool GUI_COPYWIDGET(const WIDGET_STRUCT_& from, WIDGET_STRUCT_& to);
void GUI_RELEASEWIDGETCOPY(WIDGET_STRUCT_& copy);
// Sets the widget's name before it is registered; false when the text cannot
// be allocated (the name is unchanged).
[[nodiscard]] bool GUI_SETWIDGETNAME(WIDGET_STRUCT_* w, std::string_view name);

// Registration and lookup.
void GUI_ADDWIDGET(WIDGET_STRUCT_* w);
void GUI_ADDGENERATEDWIDGET(WIDGET_STRUCT_* w);
void GUI_APPENDWIDGET(WIDGET_STRUCT_* w);
[[nodiscard]] bool GUI_ISNAMETAKEN(std::string_view name);
uint64_t GUI_NAMECACHESLOT(std::string_view name);
WIDGET_STRUCT_* GUI_FINDWIDGET(std::string_view name);
WIDGET_STRUCT_* GUI_FINDWIDGETUNCACHED(std::string_view name);
void GUI_ADVANCEREGISTRYSERIAL();
// Drops the search table of the registry's names: for a change to the list's
// order or to a registered widget's name, which leaves the serial as it is.
void GUI_FORGETNAMEINDEX();

// Removal.
void GUI_REMOVEWIDGET(std::string_view name);
[[nodiscard]] bool GUI_REMOVEWIDGETPTR(WIDGET_STRUCT_* w);
void GUI_DELETEWIDGETTREE(WIDGET_STRUCT_* root);
void GUI_DELETEWIDGET(WIDGET_STRUCT_* w);

// Tree queries.
[[nodiscard]] bool GUI_ISWIDGETREGISTERED(const WIDGET_STRUCT_* w);
[[nodiscard]] bool GUI_ISREGISTEREDWIDGET(const WIDGET_STRUCT_* w);
[[nodiscard]] bool GUI_ISSAMEREGISTEREDWIDGET(const WIDGET_STRUCT_* w, int64_t id);
[[nodiscard]] bool GUI_ISWITHINTREE(WIDGET_STRUCT_* w, WIDGET_STRUCT_* root);
[[nodiscard]] bool GUI_ISWIDGETWITHINTREE(WIDGET_STRUCT_* w, WIDGET_STRUCT_* root);
int64_t GUI_COUNTWIDGETSINTREE(WIDGET_STRUCT_* root);
WIDGET_STRUCT_* GUI_FINDOWNINGWINDOW(WIDGET_STRUCT_* w);
WIDGET_STRUCT_* GUI_FINDSTACKROOT(WIDGET_STRUCT_* w);
void GUI_SETPARENT(WIDGET_STRUCT_* w, WIDGET_STRUCT_* parent);

// The one walk up a parent chain. It visits the widget itself (when
// includeself) and then each ancestor, nearest first, at most
// GUI_MAXPARENTWALK widgets in all, until the visitor answers true. The result
// says how the walk ended; *steps counts the widgets visited.
enum GUIPARENTWALKEND { GUIWALK_STOPPED, GUIWALK_TOP, GUIWALK_TOODEEP };
template <typename VISIT>
GUIPARENTWALKEND GUI_WALKPARENTS(WIDGET_STRUCT_* w, bool includeself, VISIT visit, int64_t* steps = nullptr) {
  WIDGET_STRUCT_* at = includeself ? w : (w ? w->PARENT : nullptr);
  int64_t n = 0;
  GUIPARENTWALKEND end = GUIWALK_TOP;
  for (; at; at = at->PARENT) {
    if (n == GUI_MAXPARENTWALK) {
      end = GUIWALK_TOODEEP;
      break;
    }
    ++n;
    if (visit(at)) {
      end = GUIWALK_STOPPED;
      break;
    }
  }
  if (steps) *steps = n;
  return end;
}

// Own flags and the client's by-name helpers.
[[nodiscard]] bool GUI_SETVISIBLE(WIDGET_STRUCT_* w, int64_t visible);
[[nodiscard]] bool GUI_GETVISIBLE(const WIDGET_STRUCT_* w);
[[nodiscard]] bool GUI_SETENABLED(WIDGET_STRUCT_* w, int64_t enabled);
[[nodiscard]] bool GUI_GETENABLED(const WIDGET_STRUCT_* w);
void SETWIDGETACTIVE(std::string_view name, int64_t value);
void SETWIDGETENABLED(std::string_view name, int64_t value);
bool GUI_CANCELINPUT(WIDGET_STRUCT_* root);

// The modal-root stack.
[[nodiscard]] bool GUI_TRYSETMODALROOT(WIDGET_STRUCT_* w);
[[nodiscard]] bool GUI_SETMODALROOT(WIDGET_STRUCT_* w);
void GUI_CLEARMODALROOT(WIDGET_STRUCT_* w);
[[nodiscard]] bool GUI_ISMODALOPEN();
int64_t GUI_MODALROOTSTACKINDEX(const WIDGET_STRUCT_* w);
void GUI_REMOVEMODALROOTAT(int64_t index);
void GUI_APPLYMODALROOT();
void GUI_CLEARMODALROOTSWITHINTREE(WIDGET_STRUCT_* tree);
void GUI_RESETMODALROOTSTACK();
