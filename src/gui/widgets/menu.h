// The popup menu: a vertical list of at most 64 items (commands with a
// caption, check mark, shortcut, "&" mnemonic and submenu, or separators).
// Menus form trees of at most 32 levels; the registered root is shown with
// MENU_SHOWAT and drives and paints its whole tree. Activating an item
// closes the tree, then calls the holding menu's selection handler with the
// item's index, or the item's own procedure when there is no handler. A
// widget is a menu when its render callback is MENU_RENDER and it has a
// record.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "gui/core/widget.h"

constexpr int64_t MENU_MAXITEMS = 64;
constexpr int64_t MENU_MAXDEPTH = 32;
constexpr int64_t MENU_MAXLABELCHARACTERS = 160;

using MENUITEMPROC = void (*)(int64_t index);
using MENUSELECTIONHANDLERPROC = void (*)(void* context, int64_t index);
// Direction -1 previous heading, +1 next heading, 0 the popup closed.
using MENUBARHANDLERPROC = void (*)(void* context, int64_t direction);

// The side a menu's submenus open to (0 counts as right), and the press
// index of no press and of a press outside every row.
enum : int64_t { MENUDIRECTION_LEFT = -1, MENUDIRECTION_RIGHT = 1 };
enum : int64_t { MENUPRESS_NONE = -1, MENUPRESS_OUTSIDE = -2 };

struct MENUDATA {
  GUITEXT CAPTION[MENU_MAXITEMS];
  MENUITEMPROC PROCEDURE[MENU_MAXITEMS];
  int64_t SEPARATOR[MENU_MAXITEMS];
  GUITEXT SHORTCUTTEXT[MENU_MAXITEMS];
  int64_t SHORTCUTKEY[MENU_MAXITEMS];
  int64_t SHORTCUTMODIFIERS[MENU_MAXITEMS];
  int64_t ITEMENABLED[MENU_MAXITEMS];
  int64_t ITEMVISIBLE[MENU_MAXITEMS];
  int64_t ITEMCHECKED[MENU_MAXITEMS];
  int64_t HASSUBMENU[MENU_MAXITEMS];
  int64_t DETAILED;
  int64_t COMMAND[MENU_MAXITEMS];
  WIDGET_STRUCT_* SUBMENU[MENU_MAXITEMS];
  WIDGET_STRUCT_* PARENTMENU;
  WIDGET_STRUCT_* PREVIOUSFOCUS;
  WIDGET_STRUCT_* PRESSNODE;
  WIDGET_STRUCT_* HOVERNODE;
  WIDGET_STRUCT_* MENUBAROWNER;
  int64_t HOVERINDEX;
  double HOVERTIME;
  int64_t OPENINDEX;
  int64_t TOPROW;
  int64_t VIEWROWS;
  int64_t DIRECTION;  // a MENUDIRECTION
  int64_t KEYBOARDHANDLED;
  int64_t LASTPOINTERX;
  int64_t LASTPOINTERY;
  MENUBARHANDLERPROC MENUBARHANDLER;
  void* MENUBARCONTEXT;
  int64_t ITEMCOUNT;
  int64_t SELECTED;
  int64_t ITEMHEIGHT;
  int64_t UPDATEDEPTH;
  int64_t HEIGHTPENDING;
  int64_t WIDTHPENDING;
  int64_t MARGIN;
  int64_t TEXTINSET;
  int64_t SHORTCUTINSET;
  int64_t SEPARATORINSET;
  int64_t TEXTYOFFSET;
  int64_t PRESSED;
  int64_t PRESSINDEX;  // the row pressed, or a MENUPRESS
  MENUSELECTIONHANDLERPROC SELECTIONHANDLER;
  void* SELECTIONCONTEXT;
};

[[nodiscard]] bool MENU_ISMENU(const WIDGET_STRUCT_* w);
// Characters as the text box counts them (one well-formed UTF-8 sequence, or
// one stray byte): what MENU_MAXLABELCHARACTERS limits, here and in the
// menu bar.
int64_t MENU_LABELCHARACTERCOUNT(std::string_view text);

WIDGET_STRUCT_* MENU_CREATE(std::string_view name, int64_t x, int64_t y);
void MENU_DESTROY(WIDGET_STRUCT_* w);
void MENU_ADDITEM(WIDGET_STRUCT_* menu, std::string_view caption, MENUITEMPROC procedure);
void MENU_ADDDISPLAYITEM(WIDGET_STRUCT_* menu, std::string_view caption, MENUITEMPROC procedure);
void MENU_ADDSEPARATOR(WIDGET_STRUCT_* menu);
void MENU_ADDCOMMAND(WIDGET_STRUCT_* menu, std::string_view caption, int64_t command);
void MENU_ADDDISPLAYCOMMAND(WIDGET_STRUCT_* menu, std::string_view caption, int64_t command);
int64_t MENU_ADDSUBMENU(WIDGET_STRUCT_* menu, std::string_view caption, WIDGET_STRUCT_* submenu);
int64_t MENU_SETSUBMENU(WIDGET_STRUCT_* menu, int64_t index, WIDGET_STRUCT_* submenu);
int64_t MENU_REMOVEITEM(WIDGET_STRUCT_* menu, int64_t index);
void MENU_CLEARITEMS(WIDGET_STRUCT_* menu);

int64_t MENU_GETITEMCOUNT(const WIDGET_STRUCT_* menu);
int64_t MENU_GETVISIBLEITEMCOUNT(const WIDGET_STRUCT_* menu);
std::string MENU_GETITEMLABEL(const WIDGET_STRUCT_* menu, int64_t index);
int64_t MENU_SETITEMLABEL(WIDGET_STRUCT_* menu, int64_t index, std::string_view text);
int64_t MENU_GETITEMVISIBLE(const WIDGET_STRUCT_* menu, int64_t index);
int64_t MENU_GETITEMENABLED(const WIDGET_STRUCT_* menu, int64_t index);
int64_t MENU_GETITEMCHECKED(const WIDGET_STRUCT_* menu, int64_t index);
int64_t MENU_SETITEMVISIBLE(WIDGET_STRUCT_* menu, int64_t index, int64_t flag);
int64_t MENU_SETITEMENABLED(WIDGET_STRUCT_* menu, int64_t index, int64_t flag);
int64_t MENU_SETITEMCHECKED(WIDGET_STRUCT_* menu, int64_t index, int64_t flag);
std::string MENU_GETITEMSHORTCUTTEXT(const WIDGET_STRUCT_* menu, int64_t index);
int64_t MENU_GETITEMSHORTCUT(const WIDGET_STRUCT_* menu, int64_t index, int64_t* key, int64_t* modifiers);
int64_t MENU_SETITEMSHORTCUT(WIDGET_STRUCT_* menu, int64_t index, int64_t key, int64_t modifiers,
                             std::string_view text);
int64_t MENU_SETITEMSEPARATOR(WIDGET_STRUCT_* menu, int64_t index, int64_t flag);
void MENU_SETITEMDETAILS(WIDGET_STRUCT_* menu, int64_t index, std::string_view shortcut, int64_t enabled,
                         int64_t checked, int64_t arrow);

void MENU_SETITEMHEIGHT(WIDGET_STRUCT_* menu, int64_t height);
void MENU_SETINSETS(WIDGET_STRUCT_* menu, int64_t margin, int64_t textinset, int64_t shortcutinset,
                    int64_t separatorinset);
int64_t MENU_SETTEXTYOFFSET(WIDGET_STRUCT_* menu, int64_t offset);
int64_t MENU_BEGINUPDATE(WIDGET_STRUCT_* menu);
int64_t MENU_ENDUPDATE(WIDGET_STRUCT_* menu);
void MENU_SETSELECTIONHANDLER(WIDGET_STRUCT_* menu, MENUSELECTIONHANDLERPROC handler, void* context);
void MENU_SETMENUBARHANDLER(WIDGET_STRUCT_* menu, MENUBARHANDLERPROC handler, void* context);
void MENU_SETMENUBAROWNER(WIDGET_STRUCT_* menu, WIDGET_STRUCT_* owner);

WIDGET_STRUCT_* MENU_GETROOT(WIDGET_STRUCT_* menu);
WIDGET_STRUCT_* MENU_GETOPENLEAF(WIDGET_STRUCT_* menu);
void MENU_SHOWAT(WIDGET_STRUCT_* menu, int64_t x, int64_t y, int64_t selectfirst);
int64_t MENU_OPENSUBMENU(WIDGET_STRUCT_* menu, int64_t index, int64_t selectfirst);
void MENU_CLOSETREE(WIDGET_STRUCT_* menu);
int64_t MENU_ACTIVATEITEM(WIDGET_STRUCT_* menu, int64_t index);
int64_t MENU_ACTIVATESHORTCUT(WIDGET_STRUCT_* menu);
int64_t MENU_TAKEKEYBOARDHANDLED(WIDGET_STRUCT_* menu);

// The root's update drives the whole tree's input; its render callback
// paints the tree, and the three hooks tell the render pass what it paints.
void MENU_UPDATE(WIDGET_STRUCT_* w);
void MENU_RENDER(WIDGET_STRUCT_* w);
void MENU_RENDERNODE(WIDGET_STRUCT_* menu, int64_t depth);
void MENU_RENDERMNEMONICUNDERLINE(std::string_view text, int64_t position, int64_t x, int64_t y, int64_t height);
void MENU_CANCELINPUT(WIDGET_STRUCT_* w);
[[nodiscard]] bool MENU_POINTERTEST(WIDGET_STRUCT_* w, int64_t x, int64_t y);
[[nodiscard]] bool MENU_GETRENDERBOUNDS(WIDGET_STRUCT_* w, int64_t* x, int64_t* y, int64_t* width, int64_t* height);
[[nodiscard]] bool MENU_GETOPAQUEBOUNDS(WIDGET_STRUCT_* w, int64_t* x, int64_t* y, int64_t* width, int64_t* height);
[[nodiscard]] bool MENU_GETRENDEROBSERVATION(WIDGET_STRUCT_* w, GUITEXT* observation);

// Shared with the menu's input and painting.
int64_t MENU_VISIBLEITEMCOUNT(const MENUDATA* d);
int64_t MENU_INDEXATVISIBLEROW(const MENUDATA* d, int64_t row);
int64_t MENU_VISIBLEROWOFINDEX(const MENUDATA* d, int64_t index);
int64_t MENU_FIRSTENABLED(const MENUDATA* d);
void MENU_ENSURESELECTIONVISIBLE(MENUDATA* d);
std::string MENU_DISPLAYTEXT(std::string_view caption);
void MENU_UPDATEHEIGHT(WIDGET_STRUCT_* menu);
void MENU_UPDATEWIDTH(WIDGET_STRUCT_* menu);
void MENU_CONFIGUREVIEWPORT(WIDGET_STRUCT_* menu);
void MENU_HIDEBRANCH(WIDGET_STRUCT_* menu, int64_t depth);
void MENU_ABSOLUTEPOSITION(const WIDGET_STRUCT_* w, int64_t* x, int64_t* y);
int64_t MENU_SUBTREEDEPTH(const WIDGET_STRUCT_* menu, int64_t depth);
