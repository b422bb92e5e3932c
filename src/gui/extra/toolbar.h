// The toolbar: a strip 24 to 48 pixels high holding up to 32 text buttons
// and separators laid out from left to right. The button under the pointer
// is raised, a pressed one sunken, and a press and release over the same
// enabled button calls the selection procedure with the button's index. It
// takes no focus and reads no keys.
//
// A widget is a toolbar when its destroy callback is TOOLBAR_DESTROY; every
// procedure refuses any other widget with its failure value and leaves the
// record as it was. Captions count characters as the popup menu does (a
// well-formed UTF-8 sequence or one stray byte), 1..160 of them.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "gui/core/widget.h"

constexpr int64_t TOOLBAR_MAXITEMS = 32;
constexpr int64_t TOOLBAR_MAXCAPTIONCHARACTERS = 160;
constexpr int64_t TOOLBAR_MAXBUTTONWIDTH = 256;
constexpr int64_t TOOLBAR_MINBUTTONWIDTH = 28;
constexpr int64_t TOOLBAR_SEPARATORWIDTH = 9;

enum : int64_t { TOOLBARITEM_BUTTON = 1, TOOLBARITEM_SEPARATOR = 2 };

using TOOLBARSELECTIONPROC = void (*)(int64_t context, int64_t item);

struct TOOLBARDATA {
  GUITEXT ITEMLABEL[TOOLBAR_MAXITEMS];
  int64_t ITEMKIND[TOOLBAR_MAXITEMS];
  int64_t ITEMX[TOOLBAR_MAXITEMS];  // left edge from the toolbar's left edge
  int64_t ITEMWIDTH[TOOLBAR_MAXITEMS];
  int64_t ITEMENABLED[TOOLBAR_MAXITEMS];
  int64_t ITEMCOUNT;
  int64_t HOTITEM;
  int64_t PRESSEDITEM;
  int64_t POINTERDOWN;
  TOOLBARSELECTIONPROC SELECTIONHANDLER;
  int64_t SELECTIONCONTEXT;
};

// None when the name is empty or longer than 160 characters, or memory runs
// out (nothing is left allocated).
WIDGET_STRUCT_* TOOLBAR_CREATE(std::string_view name, int64_t x, int64_t y, int64_t width, int64_t height);
void TOOLBAR_DESTROY(WIDGET_STRUCT_* w);
void TOOLBAR_UPDATE(WIDGET_STRUCT_* w);
void TOOLBAR_RENDER(WIDGET_STRUCT_* w);

// Width 0 is the caption's width + 20; stored at least 28. The index, or -1.
int64_t TOOLBAR_ADDBUTTON(WIDGET_STRUCT_* w, std::string_view label, int64_t width);
int64_t TOOLBAR_ADDSEPARATOR(WIDGET_STRUCT_* w);
[[nodiscard]] bool TOOLBAR_SETITEMENABLED(WIDGET_STRUCT_* w, int64_t item, int64_t flag);
[[nodiscard]] bool TOOLBAR_GETITEMENABLED(const WIDGET_STRUCT_* w, int64_t item);
int64_t TOOLBAR_GETITEMCOUNT(const WIDGET_STRUCT_* w);
int64_t TOOLBAR_GETHOTITEM(const WIDGET_STRUCT_* w);
std::string TOOLBAR_GETITEMLABEL(const WIDGET_STRUCT_* w, int64_t item);
// The part of a button inside the toolbar, on the screen.
[[nodiscard]] bool TOOLBAR_GETITEMBOUNDS(const WIDGET_STRUCT_* w, int64_t item, int64_t* x, int64_t* y, int64_t* width,
                           int64_t* height);
void TOOLBAR_SETSELECTIONHANDLER(WIDGET_STRUCT_* w, TOOLBARSELECTIONPROC handler, int64_t context);
[[nodiscard]] bool TOOLBAR_ACTIVATEITEM(WIDGET_STRUCT_* w, int64_t item);
