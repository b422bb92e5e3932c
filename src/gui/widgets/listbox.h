// The list box: a bordered, vertically scrolling box of text rows with a
// selection (one item, or several in the multiple modes), per-item data,
// and counters that screens poll once per frame. Optional styles make it a
// navigation list, a check list, a closed drop-down box, a table with a
// header or a snaking multi-column list. It owns a private scroll bar named
// after it with "_sb" appended. A widget is a list box when its destroy
// callback is LISTBOX_DESTROY.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "gui/core/controlkeys.h"
#include "gui/core/widget.h"

constexpr int64_t LISTBOX_MAXITEMS = 4096;
constexpr int64_t LISTBOX_MAXDROPDOWNITEMS = 64;
constexpr int64_t LISTBOX_TEXTBUDGET = 4194304;
constexpr int64_t LISTBOX_MAXTABLECOLUMNS = 8;
constexpr int64_t LISTBOX_SCROLLBARSIZE = 28;

// Key bits of the held and pressed masks and PREVKEYS.
constexpr int64_t LISTBOXKEY_UP = 1, LISTBOXKEY_DOWN = 2, LISTBOXKEY_HOME = 4, LISTBOXKEY_END = 8,
                  LISTBOXKEY_PAGEUP = 16, LISTBOXKEY_PAGEDOWN = 32, LISTBOXKEY_ENTER = 64, LISTBOXKEY_SPACE = 128,
                  LISTBOXKEY_LEFT = 256, LISTBOXKEY_RIGHT = 512;

// LISTBOXDATA.SELECTIONMODE: one item, items toggled one by one, or ranges
// as well (shift and control).
enum : int64_t { LISTBOXSELECTSINGLE = 0, LISTBOXSELECTTOGGLE = 1, LISTBOXSELECTEXTENDED = 2 };

struct LISTBOXDATA {
  GUITEXT ITEMS[LISTBOX_MAXITEMS];
  int64_t TEXTSCALE;
  int64_t PRESSY;
  int64_t PRESSTOP;
  int64_t DRAGGED;
  int64_t COUNT;
  int64_t SELECTED;
  int64_t TOPINDEX;
  int64_t PREVKEYS;
  int64_t PRESSING;
  int64_t PRESSITEM;
  int64_t ACTIVATIONCOUNT;
  int64_t DOUBLEACTIVATIONCOUNT;
  int64_t CLICKTRACKING;
  int64_t LASTCLICKITEM;
  double LASTCLICKTIME;
  WIDGET_STRUCT_* SCROLLBAR;
  int64_t BACKGROUNDCOLORSET;
  uint32_t BACKGROUNDCOLOR;
  int64_t TEXTCOLORSET;
  uint32_t TEXTCOLOR;
  int64_t BORDERCOLORSET;
  uint32_t BORDERCOLOR;
  int64_t SELECTIONCOLORSET;
  uint32_t SELECTIONCOLOR;
  int64_t SELECTEDTEXTCOLORSET;
  uint32_t SELECTEDTEXTCOLOR;
  int64_t RIGHTCOLUMN;
  int64_t ITEMDATA[LISTBOX_MAXITEMS];
  int64_t SELECTIONMODE;
  int64_t ANCHOR;
  uint8_t SELECTEDFLAGS[LISTBOX_MAXITEMS];
  int64_t SELECTIONCHANGECOUNT;
  int64_t PRESSSHIFT;
  int64_t PRESSCTRL;
  int64_t COLUMNCOUNT;
  int64_t ROWHEIGHT;
  int64_t TEXTINSET;
  int64_t NAVIGATIONSTYLE;
  int64_t TABLECOLUMNCOUNT;
  int64_t TABLECOLUMNWIDTHS[LISTBOX_MAXTABLECOLUMNS];
  GUITEXT TABLECOLUMNTITLES[LISTBOX_MAXTABLECOLUMNS];
  int64_t DROPDOWN;
  int64_t CHECKLIST;
  WIDGET_STRUCT_* DROPDOWNMENU;
  uint8_t CHECKEDFLAGS[LISTBOX_MAXITEMS];
  int64_t KEYBOARDACTIVATIONCOUNT;
  CONTROLKEYHANDLER KEYDOWNHANDLER;
  CONTROLKEYHANDLER KEYUPHANDLER;
  int64_t CONTEXTCLICKCOUNT;
  int64_t CONTEXTCLICKX;
  int64_t CONTEXTCLICKY;
  int64_t CONTEXTLATCH;
  int64_t HEADERCLICKCOUNT;
  int64_t HEADERCLICKCOLUMN;
  int64_t PRESSHEADERCOLUMN;
  int64_t CELLCLICKCOUNT;
  int64_t CELLCLICKROW;
  int64_t CELLCLICKCOLUMN;
  int64_t PRESSCELLCOLUMN;
  // The characters all items hold together, kept by every procedure that
  // adds, removes, changes or clears items, so the text budget is checked
  // without walking the items.
  int64_t TEXTLENGTH;
};
static_assert(std::is_standard_layout_v<LISTBOXDATA>);
// The table-column fields are read and written by field position elsewhere.
static_assert(offsetof(LISTBOXDATA, TABLECOLUMNCOUNT) + sizeof(int64_t) == offsetof(LISTBOXDATA, TABLECOLUMNWIDTHS) &&
                  offsetof(LISTBOXDATA, TABLECOLUMNWIDTHS) + 8 * sizeof(int64_t) ==
                      offsetof(LISTBOXDATA, TABLECOLUMNTITLES) &&
                  offsetof(LISTBOXDATA, TABLECOLUMNTITLES) + 8 * sizeof(GUITEXT) == offsetof(LISTBOXDATA, DROPDOWN) &&
                  offsetof(LISTBOXDATA, NAVIGATIONSTYLE) + sizeof(int64_t) == offsetof(LISTBOXDATA, TABLECOLUMNCOUNT),
              "the list box's table-column fields keep their order");
static_assert(offsetof(LISTBOXDATA, ITEMS) == 0 && offsetof(LISTBOXDATA, TEXTSCALE) == sizeof(GUITEXT) * LISTBOX_MAXITEMS);

extern int64_t LISTBOX_KEY_EVENT_DEPTH;

// The record, or none for anything that is not a sound list box.
LISTBOXDATA* LISTBOX_DATA(const WIDGET_STRUCT_* w);

WIDGET_STRUCT_* LISTBOX_CREATE(std::string_view name, int64_t x, int64_t y, int64_t width, int64_t height);
void LISTBOX_DESTROY(WIDGET_STRUCT_* w);
void LISTBOX_UPDATE(WIDGET_STRUCT_* w);
void LISTBOX_RENDER(WIDGET_STRUCT_* w);

// Items.
[[nodiscard]] bool LISTBOX_ADDITEM(WIDGET_STRUCT_* w, std::string_view text);
[[nodiscard]] bool LISTBOX_INSERTITEM(WIDGET_STRUCT_* w, std::string_view text, int64_t index);
[[nodiscard]] bool LISTBOX_REMOVEITEM(WIDGET_STRUCT_* w, int64_t index);
void LISTBOX_CLEAR(WIDGET_STRUCT_* w);
[[nodiscard]] bool LISTBOX_SETITEM(WIDGET_STRUCT_* w, int64_t index, std::string_view text);
[[nodiscard]] bool LISTBOX_GETITEM(const WIDGET_STRUCT_* w, int64_t index, std::string* text);
int64_t LISTBOX_GETITEMCOUNT(const WIDGET_STRUCT_* w);
[[nodiscard]] bool LISTBOX_SETITEMDATA(WIDGET_STRUCT_* w, int64_t index, int64_t value);
[[nodiscard]] bool LISTBOX_GETITEMDATA(const WIDGET_STRUCT_* w, int64_t index, int64_t* value);
void LISTBOX_SETCHECKED(WIDGET_STRUCT_* w, int64_t index, int64_t flag);
int64_t LISTBOX_ISCHECKED(const WIDGET_STRUCT_* w, int64_t index);

// Selection and scrolling.
[[nodiscard]] bool LISTBOX_SETSELECTEDINDEX(WIDGET_STRUCT_* w, int64_t index);
int64_t LISTBOX_GETSELECTEDINDEX(const WIDGET_STRUCT_* w);
std::string LISTBOX_GETSELECTEDITEM(const WIDGET_STRUCT_* w);
[[nodiscard]] bool LISTBOX_SETSELECTIONMODE(WIDGET_STRUCT_* w, int64_t mode);
int64_t LISTBOX_GETSELECTIONMODE(const WIDGET_STRUCT_* w);
[[nodiscard]] bool LISTBOX_SETITEMSELECTED(WIDGET_STRUCT_* w, int64_t index, int64_t flag);
[[nodiscard]] bool LISTBOX_GETITEMSELECTED(const WIDGET_STRUCT_* w, int64_t index, int64_t* flag);
int64_t LISTBOX_GETSELECTEDCOUNT(const WIDGET_STRUCT_* w);
[[nodiscard]] bool LISTBOX_SETTOPINDEX(WIDGET_STRUCT_* w, int64_t index);
int64_t LISTBOX_GETTOPINDEX(WIDGET_STRUCT_* w);
[[nodiscard]] bool LISTBOX_GETITEMBOUNDS(WIDGET_STRUCT_* w, int64_t index, int64_t* x, int64_t* y, int64_t* width, int64_t* height);

// Counters and events.
int64_t LISTBOX_GETSELECTIONCHANGECOUNT(const WIDGET_STRUCT_* w);
int64_t LISTBOX_GETACTIVATIONCOUNT(const WIDGET_STRUCT_* w);
int64_t LISTBOX_GETKEYBOARDACTIVATIONCOUNT(const WIDGET_STRUCT_* w);
int64_t LISTBOX_GETDOUBLEACTIVATIONCOUNT(const WIDGET_STRUCT_* w);
int64_t LISTBOX_GETCONTEXTCLICKCOUNT(const WIDGET_STRUCT_* w);
[[nodiscard]] bool LISTBOX_GETLASTCONTEXTCLICK(const WIDGET_STRUCT_* w, int64_t* x, int64_t* y);
[[nodiscard]] bool LISTBOX_GETTABLEHEADERCLICK(const WIDGET_STRUCT_* w, int64_t* count, int64_t* column);
[[nodiscard]] bool LISTBOX_GETTABLECELLCLICK(const WIDGET_STRUCT_* w, int64_t* count, int64_t* row, int64_t* column);
[[nodiscard]] bool LISTBOX_ACTIVATESELECTED(WIDGET_STRUCT_* w);
[[nodiscard]] bool LISTBOX_DOUBLEACTIVATESELECTED(WIDGET_STRUCT_* w);

// Styles and appearance.
void LISTBOX_SETROWHEIGHT(WIDGET_STRUCT_* w, int64_t height);
void LISTBOX_SETTEXTINSET(WIDGET_STRUCT_* w, int64_t inset);
[[nodiscard]] bool LISTBOX_SETRIGHTCOLUMN(WIDGET_STRUCT_* w, int64_t x);
void LISTBOX_SETNAVIGATIONSTYLE(WIDGET_STRUCT_* w);
void LISTBOX_SETCHECKLISTSTYLE(WIDGET_STRUCT_* w);
void LISTBOX_SETDROPDOWNSTYLE(WIDGET_STRUCT_* w);
void LISTBOX_SETCOLUMN(WIDGET_STRUCT_* w, int64_t column, std::string_view title, int64_t width);
[[nodiscard]] bool LISTBOX_SETCOLUMNCOUNT(WIDGET_STRUCT_* w, int64_t count);
int64_t LISTBOX_GETCOLUMNCOUNT(const WIDGET_STRUCT_* w);
void LISTBOX_SETCOLORS(WIDGET_STRUCT_* w, uint32_t background, uint32_t border, uint32_t text, uint32_t selection,
                       uint32_t selectedtext);
[[nodiscard]] bool LISTBOX_SETBACKGROUNDCOLOR(WIDGET_STRUCT_* w, uint32_t colour);
[[nodiscard]] bool LISTBOX_SETFOREGROUNDCOLOR(WIDGET_STRUCT_* w, uint32_t colour);
[[nodiscard]] bool LISTBOX_CLEARBACKGROUNDCOLOR(WIDGET_STRUCT_* w);
[[nodiscard]] bool LISTBOX_CLEARFOREGROUNDCOLOR(WIDGET_STRUCT_* w);
[[nodiscard]] bool LISTBOX_GETBACKGROUNDCOLOR(const WIDGET_STRUCT_* w, uint32_t* colour);
[[nodiscard]] bool LISTBOX_GETFOREGROUNDCOLOR(const WIDGET_STRUCT_* w, uint32_t* colour);
void LISTBOX_SETSCROLLBARCOLORS(WIDGET_STRUCT_* w, uint32_t track, uint32_t thumb, uint32_t border);
[[nodiscard]] bool LISTBOX_SETKEYDOWNHANDLER(WIDGET_STRUCT_* w, CONTROLKEYHANDLER handler);
[[nodiscard]] bool LISTBOX_SETKEYUPHANDLER(WIDGET_STRUCT_* w, CONTROLKEYHANDLER handler);

// Geometry shared by the list box's input and painting.
int64_t LISTBOX_ROWHEIGHT(const LISTBOXDATA* d);
int64_t LISTBOX_HEADERHEIGHT(const LISTBOXDATA* d);
int64_t LISTBOX_ROWAREAHEIGHT(const WIDGET_STRUCT_* w, const LISTBOXDATA* d);
int64_t LISTBOX_ROWSPERCOLUMN(const WIDGET_STRUCT_* w, const LISTBOXDATA* d);
int64_t LISTBOX_VISIBLECOLUMNCOUNT(const WIDGET_STRUCT_* w, const LISTBOXDATA* d);
int64_t LISTBOX_COLUMNWIDTH(const WIDGET_STRUCT_* w, const LISTBOXDATA* d);
void LISTBOX_ENSUREVISIBLE(const WIDGET_STRUCT_* w, LISTBOXDATA* d, int64_t index);
int64_t LISTBOX_INDEXATPOINT(const WIDGET_STRUCT_* w, const LISTBOXDATA* d, int64_t x, int64_t y);
int64_t LISTBOX_HEADERCOLUMNATPOINT(const WIDGET_STRUCT_* w, const LISTBOXDATA* d, int64_t x, int64_t y);
int64_t LISTBOX_TABLECOLUMNATX(const WIDGET_STRUCT_* w, const LISTBOXDATA* d, int64_t x);
void LISTBOX_LAYOUTSCROLLBAR(WIDGET_STRUCT_* w, LISTBOXDATA* d);
void LISTBOX_SYNCHRONIZESCROLLBAR(WIDGET_STRUCT_* w, LISTBOXDATA* d);
void LISTBOX_SETSELECTEDFLAG(LISTBOXDATA* d, int64_t index, int64_t flag);
void LISTBOX_CLEARSELECTEDFLAGS(LISTBOXDATA* d);
void LISTBOX_RESETCLICKTRACKING(LISTBOXDATA* d);
// Input (listboxinput.cpp).
void LISTBOX_UPDATEBODY(WIDGET_STRUCT_* w);
void LISTBOX_KEYBOARDINPUT(WIDGET_STRUCT_* w, LISTBOXDATA* d, int64_t page);
void LISTBOX_COLLECTKEY(int64_t scancode, int64_t bit, int64_t& held, int64_t& pressed);
[[nodiscard]] bool LISTBOX_KEYTRIGGERED(int64_t held, int64_t pressed, int64_t previous, int64_t bit);
void LISTBOX_APPLYSELECTION(LISTBOXDATA* d, int64_t index, bool range, bool add, bool toggle);
void LISTBOX_REGISTERCLICK(LISTBOXDATA* d, int64_t index);
void LISTBOX_UPDATEDROPDOWN(WIDGET_STRUCT_* w);
void LISTBOX_OPENDROPDOWN(WIDGET_STRUCT_* w);
// The drop-down menu's selection handler; the context is the list widget.
void LISTBOX_ONDROPDOWNCHOICE(void* context, int64_t index);
// Painting (listboxrender.cpp).
void LISTBOX_RENDERMULTICOLUMN(WIDGET_STRUCT_* w, uint32_t textcolour);
void LISTBOX_RENDERDROPDOWN(WIDGET_STRUCT_* w);
void LISTBOX_PRINTTEXT(const LISTBOXDATA* d, int64_t x, int64_t y, uint32_t colour, std::string_view text);
// The cancel-input step the navigation layer calls on a registered list.
void LISTBOX_CANCELPOINTER(WIDGET_STRUCT_* w);
