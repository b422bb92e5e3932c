// The combo box: a one-line field joined to a list of up to 256 text items,
// each carrying one 64-bit value. Style 0 is an edit field with a drop-down
// list, style 1 an edit field over a list that is always shown, style 2 a
// field that shows the chosen item and selects by type-ahead. A widget is a
// combo box when its destroy callback is COMBOBOX_DESTROY.
//
// Every public procedure refuses a null widget or one without a record with
// the failure value its line names, and a refusal leaves the record as it
// was. Program changes neither count nor call the change procedure; only
// the user's choices and edits do. Texts and the caret count bytes; every
// text is at most 4 MiB, and all item texts together too.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "gui/core/controlkeys.h"
#include "gui/core/widget.h"

constexpr int64_t COMBOBOX_MAXITEMS = 256;
constexpr int64_t COMBOBOX_MAXROWS = 16;
constexpr int64_t COMBOBOX_TEXTBUDGET = 4194304;
constexpr int64_t COMBOBOX_TYPEAHEADBYTES = 256;
constexpr int64_t COMBOBOX_ROWHEIGHT = 18;
constexpr int64_t COMBOBOX_BUTTONWIDTH = 18;
constexpr int64_t COMBOBOX_MINWIDTH = 40;
constexpr int64_t COMBOBOX_MINHEIGHT = 18;

// What lies under the pointer, besides an item row (0 and above).
constexpr int64_t COMBOBOXTARGET_NONE = -1;
constexpr int64_t COMBOBOXTARGET_BUTTON = -2;  // a style-2 field, or a style-0 arrow button
constexpr int64_t COMBOBOXTARGET_EDIT = -3;    // a style-0 field left of the button, a style-1 top line

struct COMBOBOXDATA {
  GUITEXT ITEMS[COMBOBOX_MAXITEMS];
  int64_t ITEMCOUNT;
  int64_t SELECTEDINDEX;
  int64_t PENDINGINDEX;
  int64_t TOPINDEX;
  int64_t DROPDOWNROWS;
  int64_t ISOPEN;
  int64_t POINTERDOWN;
  int64_t PRESSTARGET;
  int64_t CHANGECOUNT;
  WIDGETPROC ONCHANGE;
  int64_t BACKCOLORSET;
  uint32_t BACKCOLOR;
  int64_t FORECOLORSET;
  uint32_t FORECOLOR;
  int64_t ACTIVATIONCOUNT;
  int64_t DROPDOWNCOUNT;
  int64_t ITEMDATA[COMBOBOX_MAXITEMS];
  int64_t EDITABLE;
  int64_t SIMPLESTYLE;
  GUITEXT EDITTEXT;
  int64_t CARET;
  GUITEXT TYPEAHEADTEXT;
  double TYPEAHEADTIME;
  int64_t TYPEAHEADACTIVE;
  CONTROLKEYHANDLER KEYDOWNHANDLER;
  CONTROLKEYHANDLER KEYUPHANDLER;
  // The bytes all items hold together, kept by every procedure that adds,
  // replaces or removes an item, so the budget is checked without a walk.
  int64_t TEXTLENGTH;
};

// Raised around every call of a combo box's key handler: while it is not 0
// no combo box updates.
extern int64_t COMBOBOX_KEY_EVENT_DEPTH;

// Creation and the slots the GUI core calls. Rows 1..16, else none; none
// too when a record cannot be allocated (nothing is left allocated).
WIDGET_STRUCT_* COMBOBOX_CREATE(std::string_view name, int64_t x, int64_t y, int64_t width, int64_t height,
                                int64_t rows, WIDGETPROC onchange);
void COMBOBOX_DESTROY(WIDGET_STRUCT_* w);
void COMBOBOX_CANCELINPUT(WIDGET_STRUCT_* w);
void COMBOBOX_UPDATE(WIDGET_STRUCT_* w);
void COMBOBOX_RENDER(WIDGET_STRUCT_* w);
void COMBOBOX_ACTIVATE(WIDGET_STRUCT_* w);

// Items.
[[nodiscard]] bool COMBOBOX_ADDITEM(WIDGET_STRUCT_* w, std::string_view text);
[[nodiscard]] bool COMBOBOX_INSERTITEM(WIDGET_STRUCT_* w, std::string_view text, int64_t index);
[[nodiscard]] bool COMBOBOX_REMOVEITEM(WIDGET_STRUCT_* w, int64_t index);
[[nodiscard]] bool COMBOBOX_SETITEM(WIDGET_STRUCT_* w, int64_t index, std::string_view text);
bool COMBOBOX_GETITEM(const WIDGET_STRUCT_* w, int64_t index, std::string* text);
[[nodiscard]] bool COMBOBOX_SETITEMDATA(WIDGET_STRUCT_* w, int64_t index, int64_t value);
bool COMBOBOX_GETITEMDATA(const WIDGET_STRUCT_* w, int64_t index, int64_t* value);
int64_t COMBOBOX_GETITEMCOUNT(const WIDGET_STRUCT_* w);
void COMBOBOX_CLEAR(WIDGET_STRUCT_* w);

// Selection and text.
int64_t COMBOBOX_GETSELECTEDINDEX(const WIDGET_STRUCT_* w);
[[nodiscard]] bool COMBOBOX_SETSELECTEDINDEX(WIDGET_STRUCT_* w, int64_t index);
std::string COMBOBOX_GETSELECTEDITEM(const WIDGET_STRUCT_* w);
std::string COMBOBOX_GETTEXT(const WIDGET_STRUCT_* w);
[[nodiscard]] bool COMBOBOX_SETTEXT(WIDGET_STRUCT_* w, std::string_view text);

// Open state and style.
[[nodiscard]] bool COMBOBOX_SETOPEN(WIDGET_STRUCT_* w, int64_t flag);
bool COMBOBOX_ISOPEN(const WIDGET_STRUCT_* w);
[[nodiscard]] bool COMBOBOX_SETEDITABLE(WIDGET_STRUCT_* w, int64_t flag);
bool COMBOBOX_ISEDITABLE(const WIDGET_STRUCT_* w);
[[nodiscard]] bool COMBOBOX_SETSTYLE(WIDGET_STRUCT_* w, int64_t style);
int64_t COMBOBOX_GETSTYLE(const WIDGET_STRUCT_* w);

// Counters, colours and key handlers.
int64_t COMBOBOX_GETACTIVATIONCOUNT(const WIDGET_STRUCT_* w);
int64_t COMBOBOX_GETDROPDOWNCOUNT(const WIDGET_STRUCT_* w);
[[nodiscard]] bool COMBOBOX_SETBACKGROUNDCOLOR(WIDGET_STRUCT_* w, uint32_t colour);
[[nodiscard]] bool COMBOBOX_SETFOREGROUNDCOLOR(WIDGET_STRUCT_* w, uint32_t colour);
[[nodiscard]] bool COMBOBOX_CLEARBACKGROUNDCOLOR(WIDGET_STRUCT_* w);
[[nodiscard]] bool COMBOBOX_CLEARFOREGROUNDCOLOR(WIDGET_STRUCT_* w);
[[nodiscard]] bool COMBOBOX_GETBACKGROUNDCOLOR(const WIDGET_STRUCT_* w, uint32_t* colour);
[[nodiscard]] bool COMBOBOX_GETFOREGROUNDCOLOR(const WIDGET_STRUCT_* w, uint32_t* colour);
[[nodiscard]] bool COMBOBOX_SETKEYDOWNHANDLER(WIDGET_STRUCT_* w, CONTROLKEYHANDLER handler);
[[nodiscard]] bool COMBOBOX_SETKEYUPHANDLER(WIDGET_STRUCT_* w, CONTROLKEYHANDLER handler);

// The steps the input and the painting share with the record's procedures.
// Each does nothing (or answers 0, -1) when the widget or record is missing.
int64_t COMBOBOX_VISIBLEROWS(const COMBOBOXDATA* d, const WIDGET_STRUCT_* w);
void COMBOBOX_CLAMPSCROLL(WIDGET_STRUCT_* w, COMBOBOXDATA* d);
void COMBOBOX_REVEALPENDING(WIDGET_STRUCT_* w, COMBOBOXDATA* d);
void COMBOBOX_RESETTYPEAHEAD(COMBOBOXDATA* d);
void COMBOBOX_SETOPENSTATE(WIDGET_STRUCT_* w, COMBOBOXDATA* d, bool open);
void COMBOBOX_OPENFORUSER(WIDGET_STRUCT_* w, COMBOBOXDATA* d);
// The user's choice and edit call the change procedure last; they answer
// whether they called out, after which the caller must not touch the
// record before checking that the widget and record still stand.
[[nodiscard]] bool COMBOBOX_NOTIFYSELECTION(WIDGET_STRUCT_* w, COMBOBOXDATA* d, int64_t index);
[[nodiscard]] bool COMBOBOX_NOTIFYEDITTEXT(WIDGET_STRUCT_* w, COMBOBOXDATA* d, std::string_view text, int64_t caret);
int64_t COMBOBOX_EXACTITEMINDEX(const COMBOBOXDATA* d, std::string_view text);
std::string COMBOBOX_FILTEREDITTEXT(std::string_view text);
