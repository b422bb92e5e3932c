// The menu bar: a strip 22 pixels high of at most 16 headings side by side.
// A heading opens a drop-down list of at most 32 items the bar keeps itself,
// shows an application popup MENU under it, or is a command that opens
// nothing. Item shortcuts and Alt+letter heading mnemonics work while the bar
// does not hold the focus. Captions are 1..160 characters (counted as the
// popup menu counts them) and keep their "&" mnemonic markers; shortcut
// texts are at most 160 characters, keys 0..255, modifier sets 0..7 (Ctrl 1,
// Alt 2, Shift 4).
//
// Every procedure takes the bar first and refuses silently (false, -1 or the
// empty text) with the record unchanged when the widget is not a menu bar
// with its record or an argument is out of range. The selection handler is
// called after the bar has closed, so it may change or remove headings, or
// remove the bar itself. A widget is a menu bar when its destroy slot is
// MENUBAR_DESTROY.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "gui/core/widget.h"

constexpr int64_t MENUBAR_MAXHEADINGS = 16;
constexpr int64_t MENUBAR_MAXITEMS = 32;
constexpr int64_t MENUBAR_HEIGHT = 22;
constexpr int64_t MENUBAR_ROWHEIGHT = 20;
constexpr int64_t MENUBAR_MINIMUMLISTWIDTH = 96;

// Called as (context, heading, item); item -1 for a command heading.
using MENUBARSELECTIONPROC = void (*)(int64_t context, int64_t heading, int64_t item);

struct MENUBARDATA {
  GUITEXT HEADINGLABEL[MENUBAR_MAXHEADINGS];
  WIDGET_STRUCT_* HEADINGPOPUP[MENUBAR_MAXHEADINGS];
  int64_t HEADINGX[MENUBAR_MAXHEADINGS];
  int64_t HEADINGWIDTH[MENUBAR_MAXHEADINGS];
  GUITEXT ITEMLABEL[MENUBAR_MAXHEADINGS * MENUBAR_MAXITEMS];
  int64_t ITEMCHECKED[MENUBAR_MAXHEADINGS * MENUBAR_MAXITEMS];
  int64_t ITEMENABLED[MENUBAR_MAXHEADINGS * MENUBAR_MAXITEMS];
  int64_t ITEMVISIBLE[MENUBAR_MAXHEADINGS * MENUBAR_MAXITEMS];
  GUITEXT ITEMSHORTCUTTEXT[MENUBAR_MAXHEADINGS * MENUBAR_MAXITEMS];
  int64_t ITEMSHORTCUTKEY[MENUBAR_MAXHEADINGS * MENUBAR_MAXITEMS];
  int64_t ITEMSHORTCUTMODIFIERS[MENUBAR_MAXHEADINGS * MENUBAR_MAXITEMS];
  int64_t ITEMCOUNT[MENUBAR_MAXHEADINGS];
  int64_t POPUPWIDTH[MENUBAR_MAXHEADINGS];
  int64_t HEADINGCOUNT;
  int64_t OPENHEADING;
  int64_t HOTHEADING;
  int64_t SELECTEDITEM;
  int64_t POINTERX, POINTERY;
  int64_t POINTERDOWN;
  int64_t PRESSHEADING, PRESSITEM, PRESSOPENHEADING;
  MENUBARSELECTIONPROC SELECTIONHANDLER;
  int64_t SELECTIONCONTEXT;
  int64_t HEADINGENABLED[MENUBAR_MAXHEADINGS];
  int64_t HEADINGVISIBLE[MENUBAR_MAXHEADINGS];
  int64_t HEADINGCOMMAND[MENUBAR_MAXHEADINGS];
};

// Creation and headings.
WIDGET_STRUCT_* MENUBAR_CREATE(std::string_view name, int64_t x, int64_t y, int64_t width);
int64_t MENUBAR_ADDMENU(WIDGET_STRUCT_* w, std::string_view label);
[[nodiscard]] bool MENUBAR_REMOVEMENU(WIDGET_STRUCT_* w, int64_t heading);
int64_t MENUBAR_GETMENUCOUNT(WIDGET_STRUCT_* w);
std::string MENUBAR_GETMENULABEL(WIDGET_STRUCT_* w, int64_t heading);
[[nodiscard]] bool MENUBAR_SETMENULABEL(WIDGET_STRUCT_* w, int64_t heading, std::string_view label);
[[nodiscard]] bool MENUBAR_GETMENUVISIBLE(WIDGET_STRUCT_* w, int64_t heading);
[[nodiscard]] bool MENUBAR_SETMENUVISIBLE(WIDGET_STRUCT_* w, int64_t heading, int64_t flag);
[[nodiscard]] bool MENUBAR_GETMENUENABLED(WIDGET_STRUCT_* w, int64_t heading);
[[nodiscard]] bool MENUBAR_SETMENUENABLED(WIDGET_STRUCT_* w, int64_t heading, int64_t flag);
[[nodiscard]] bool MENUBAR_GETMENUCOMMAND(WIDGET_STRUCT_* w, int64_t heading);
[[nodiscard]] bool MENUBAR_SETMENUCOMMAND(WIDGET_STRUCT_* w, int64_t heading, int64_t flag);
WIDGET_STRUCT_* MENUBAR_GETMENUPOPUP(WIDGET_STRUCT_* w, int64_t heading);
[[nodiscard]] bool MENUBAR_SETMENUPOPUP(WIDGET_STRUCT_* w, int64_t heading, WIDGET_STRUCT_* menu);
[[nodiscard]] bool MENUBAR_CLEARMENUPOPUP(WIDGET_STRUCT_* w, int64_t heading);

// Items. While a heading has a popup they act on the popup's items.
int64_t MENUBAR_ADDITEM(WIDGET_STRUCT_* w, int64_t heading, std::string_view label);
int64_t MENUBAR_GETITEMCOUNT(WIDGET_STRUCT_* w, int64_t heading);
std::string MENUBAR_GETITEMLABEL(WIDGET_STRUCT_* w, int64_t heading, int64_t item);
[[nodiscard]] bool MENUBAR_SETITEMLABEL(WIDGET_STRUCT_* w, int64_t heading, int64_t item, std::string_view label);
[[nodiscard]] bool MENUBAR_GETITEMVISIBLE(WIDGET_STRUCT_* w, int64_t heading, int64_t item);
[[nodiscard]] bool MENUBAR_SETITEMVISIBLE(WIDGET_STRUCT_* w, int64_t heading, int64_t item, int64_t flag);
[[nodiscard]] bool MENUBAR_GETITEMCHECKED(WIDGET_STRUCT_* w, int64_t heading, int64_t item);
[[nodiscard]] bool MENUBAR_SETITEMCHECKED(WIDGET_STRUCT_* w, int64_t heading, int64_t item, int64_t flag);
[[nodiscard]] bool MENUBAR_GETITEMENABLED(WIDGET_STRUCT_* w, int64_t heading, int64_t item);
[[nodiscard]] bool MENUBAR_SETITEMENABLED(WIDGET_STRUCT_* w, int64_t heading, int64_t item, int64_t flag);
std::string MENUBAR_GETITEMSHORTCUTTEXT(WIDGET_STRUCT_* w, int64_t heading, int64_t item);
[[nodiscard]] bool MENUBAR_SETITEMSHORTCUTTEXT(WIDGET_STRUCT_* w, int64_t heading, int64_t item, std::string_view text);
[[nodiscard]] bool MENUBAR_GETITEMSHORTCUT(WIDGET_STRUCT_* w, int64_t heading, int64_t item, int64_t* key, int64_t* modifiers);
[[nodiscard]] bool MENUBAR_SETITEMSHORTCUT(WIDGET_STRUCT_* w, int64_t heading, int64_t item, int64_t key, int64_t modifiers,
                             std::string_view text);

// Notification, open state and geometry.
void MENUBAR_SETSELECTIONHANDLER(WIDGET_STRUCT_* w, MENUBARSELECTIONPROC handler, int64_t context);
[[nodiscard]] bool MENUBAR_SETOPENMENU(WIDGET_STRUCT_* w, int64_t heading);
int64_t MENUBAR_GETOPENMENU(WIDGET_STRUCT_* w);
int64_t MENUBAR_GETHOTMENU(WIDGET_STRUCT_* w);
[[nodiscard]] bool MENUBAR_GETHEADINGBOUNDS(WIDGET_STRUCT_* w, int64_t heading, int64_t* x, int64_t* y, int64_t* width,
                              int64_t* height);
[[nodiscard]] bool MENUBAR_ACTIVATEMENU(WIDGET_STRUCT_* w, int64_t heading);
[[nodiscard]] bool MENUBAR_ACTIVATEITEM(WIDGET_STRUCT_* w, int64_t heading, int64_t item);

// Callback slots.
void MENUBAR_ACTIVATE(WIDGET_STRUCT_* w);
void MENUBAR_CANCELINPUT(WIDGET_STRUCT_* w);
void MENUBAR_DESTROY(WIDGET_STRUCT_* w);
void MENUBAR_UPDATE(WIDGET_STRUCT_* w);
void MENUBAR_RENDER(WIDGET_STRUCT_* w);

// Shared by the bar's records, input and painting.
MENUBARDATA* MENUBAR_DATA(WIDGET_STRUCT_* w);
MENUBARDATA* MENUBAR_HEADINGDATA(WIDGET_STRUCT_* w, int64_t heading);
[[nodiscard]] bool MENUBAR_HEADINGAVAILABLE(const MENUBARDATA* d, int64_t heading);
[[nodiscard]] bool MENUBAR_ISSELECTABLE(const MENUBARDATA* d, int64_t heading, int64_t item);
[[nodiscard]] bool MENUBAR_ISSEPARATOR(std::string_view caption);
std::string MENUBAR_DISPLAYTEXT(std::string_view caption);
int64_t MENUBAR_MNEMONICDISPLAYINDEX(std::string_view caption, int64_t* scancode);
int64_t MENUBAR_VISIBLEITEMCOUNT(const MENUBARDATA* d, int64_t heading);
int64_t MENUBAR_ITEMATVISIBLEROW(const MENUBARDATA* d, int64_t heading, int64_t row);
int64_t MENUBAR_FIRSTSELECTABLEITEM(const MENUBARDATA* d, int64_t heading);
int64_t MENUBAR_LASTSELECTABLEITEM(const MENUBARDATA* d, int64_t heading);
int64_t MENUBAR_MOVESELECTABLEITEM(const MENUBARDATA* d, int64_t heading, int64_t from, int64_t step);
int64_t MENUBAR_NEXTHEADING(const MENUBARDATA* d, int64_t from, int64_t direction);
void MENUBAR_SETOPENSTATE(WIDGET_STRUCT_* w, MENUBARDATA* d, int64_t heading);
void MENUBAR_NOTIFYSELECTION(WIDGET_STRUCT_* w, MENUBARDATA* d, int64_t heading, int64_t item);
[[nodiscard]] bool MENUBAR_ACTIVATESHORTCUT(WIDGET_STRUCT_* w, MENUBARDATA* d);
void MENUBAR_POPUPNAVIGATION(void* context, int64_t direction);
void MENUBAR_RECALCULATEHEADINGS(MENUBARDATA* d);
void MENUBAR_RECALCULATEPOPUPWIDTH(MENUBARDATA* d, int64_t heading);

// The drop-down list's place and what lies under a point.
int64_t MENUBAR_POPUPLEFT(WIDGET_STRUCT_* w, const MENUBARDATA* d, int64_t heading);
int64_t MENUBAR_POPUPHEIGHT(const MENUBARDATA* d, int64_t heading);
void MENUBAR_POINTERTARGET(WIDGET_STRUCT_* w, const MENUBARDATA* d, int64_t x, int64_t y, int64_t* heading,
                           int64_t* item);
void MENUBAR_RENDERMNEMONIC(std::string_view caption, int64_t x, int64_t y, int64_t height);
