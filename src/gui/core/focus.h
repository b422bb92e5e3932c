// Keyboard focus, Tab order, the dialog keys Enter and Escape, Alt+letter
// mnemonics with their caption syntax and underline, the focus cue and the
// caret blink. Every procedure accepts none and stale references: setters
// answer false or do nothing, getters answer false or none.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "gui/core/widget.h"

// Scan codes the dialog keys and the focus cue read.
constexpr int64_t GUI_KEYESCAPE = 1, GUI_KEYTAB = 15, GUI_KEYENTER = 28, GUI_KEYALT = 56, GUI_KEYSPACE = 57;
constexpr int64_t GUI_KEYHOME = 71, GUI_KEYUP = 72, GUI_KEYPAGEUP = 73, GUI_KEYLEFT = 75, GUI_KEYRIGHT = 77;
constexpr int64_t GUI_KEYEND = 79, GUI_KEYDOWN = 80, GUI_KEYPAGEDOWN = 81;
// Modifier bits.
constexpr int64_t GUI_MODCTRL = 1, GUI_MODALT = 2, GUI_MODSHIFT = 4;

extern int64_t GUI_KEYBOARDFOCUSVISIBLE;

// What the update pass captures before the widget walk and performs after.
struct GUIDIALOGCAPTURE {
  int64_t ENTERPLAIN, ESCAPEPLAIN;
  int64_t ENTERCONSUMED, ESCAPECONSUMED;
  WIDGET_STRUCT_* SCOPE;
  int64_t SCOPEID;
  WIDGET_STRUCT_* DEFAULTCANDIDATE;
  int64_t DEFAULTID;
  WIDGET_STRUCT_* CANCELCANDIDATE;
  int64_t CANCELID;
};

void GUI_SETFOCUS(WIDGET_STRUCT_* w);
WIDGET_STRUCT_* GUI_GETFOCUS();
bool GUI_CANFOCUS(WIDGET_STRUCT_* w);
void GUI_MOVEFOCUS(bool backward);
bool GUI_TABORDERBEFORE(const WIDGET_STRUCT_* a, int64_t aindex, const WIDGET_STRUCT_* b, int64_t bindex);
void GUI_SETTABSTOP(WIDGET_STRUCT_* w, int64_t tabstop);
bool GUI_GETTABSTOP(const WIDGET_STRUCT_* w);
bool GUI_SETTABORDER(WIDGET_STRUCT_* w, int64_t order);
bool GUI_GETTABORDER(const WIDGET_STRUCT_* w, int64_t* order);
bool GUI_SETDEFAULTACTION(WIDGET_STRUCT_* w, int64_t value);
bool GUI_GETDEFAULTACTION(const WIDGET_STRUCT_* w);
bool GUI_SETCANCELACTION(WIDGET_STRUCT_* w, int64_t value);
bool GUI_GETCANCELACTION(const WIDGET_STRUCT_* w);

// The focus cue.
bool GUI_ISKEYBOARDNAVIGATIONACTIVE();
bool GUI_KEYBOARDNAVIGATIONREQUESTED();
void GUI_UPDATEFOCUSCUEMODE(int64_t buttons);
bool GUI_CARETBLINKVISIBLE(double seconds);

// Dialog keys.
WIDGET_STRUCT_* GUI_DIALOGACTIONSCOPE();
WIDGET_STRUCT_* GUI_FINDDIALOGACTION(bool wantdefault, WIDGET_STRUCT_* scope);
bool GUI_UNMODIFIEDKEYPRESS(int64_t scancode);
void GUI_CAPTUREDIALOGACTIONS(WIDGET_STRUCT_* scope, WIDGET_STRUCT_* focused, GUIDIALOGCAPTURE* capture);
void GUI_DISPATCHDIALOGACTION(const GUIDIALOGCAPTURE& capture);

// Mnemonics.
void GUI_SETMNEMONIC(WIDGET_STRUCT_* w, int64_t scancode);
bool GUI_SETMNEMONICTARGET(WIDGET_STRUCT_* w, WIDGET_STRUCT_* target);
WIDGET_STRUCT_* GUI_GETMNEMONICTARGET(WIDGET_STRUCT_* w);
int64_t GUI_MNEMONICSCANCODE(int64_t character);
bool GUI_PARSEMNEMONICCAPTION(std::string_view caption, std::string* display, int64_t* scancode, int64_t* position);
void GUI_RENDERMNEMONICUNDERLINE(const WIDGET_STRUCT_* w, std::string_view text, int64_t x, int64_t y,
                                 int64_t height);
WIDGET_STRUCT_* GUI_FINDMNEMONICSOURCE(WIDGET_STRUCT_** target);
