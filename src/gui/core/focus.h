// Keyboard focus, Tab order, the dialog keys Enter and Escape, Alt+letter
// mnemonics with their caption syntax and underline, the focus cue and the
// caret blink. Every procedure accepts none and stale references: setters
// answer false or do nothing, getters answer false or none.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "gui/core/widget.h"
#include "platform/input.h"
#include "platform/scancodes.h"

// Scan codes the GUI reads: the dialog keys, the focus cue, the cursor block,
// and every letter and digit for mnemonics and shortcuts.
constexpr int64_t GUI_KEYESCAPE = SCANCODE_ESCAPE, GUI_KEYTAB = SCANCODE_TAB, GUI_KEYENTER = SCANCODE_ENTER;
constexpr int64_t GUI_KEYALT = SCANCODE_ALT, GUI_KEYSPACE = SCANCODE_SPACE;
constexpr int64_t GUI_KEYHOME = SCANCODE_HOME, GUI_KEYUP = SCANCODE_UP, GUI_KEYPAGEUP = SCANCODE_PAGEUP;
constexpr int64_t GUI_KEYLEFT = SCANCODE_LEFT, GUI_KEYRIGHT = SCANCODE_RIGHT, GUI_KEYEND = SCANCODE_END;
constexpr int64_t GUI_KEYDOWN = SCANCODE_DOWN, GUI_KEYPAGEDOWN = SCANCODE_PAGEDOWN;
constexpr int64_t GUI_KEYF1 = SCANCODE_F1, GUI_KEYF2 = SCANCODE_F2, GUI_KEYF3 = SCANCODE_F3, GUI_KEYF4 = SCANCODE_F4;
constexpr int64_t GUI_KEYA = SCANCODE_A, GUI_KEYB = SCANCODE_B, GUI_KEYC = SCANCODE_C, GUI_KEYD = SCANCODE_D;
constexpr int64_t GUI_KEYE = SCANCODE_E, GUI_KEYF = SCANCODE_F, GUI_KEYG = SCANCODE_G, GUI_KEYH = SCANCODE_H;
constexpr int64_t GUI_KEYI = SCANCODE_I, GUI_KEYJ = SCANCODE_J, GUI_KEYK = SCANCODE_K, GUI_KEYL = SCANCODE_L;
constexpr int64_t GUI_KEYM = SCANCODE_M, GUI_KEYN = SCANCODE_N, GUI_KEYO = SCANCODE_O, GUI_KEYP = SCANCODE_P;
constexpr int64_t GUI_KEYQ = SCANCODE_Q, GUI_KEYR = SCANCODE_R, GUI_KEYS = SCANCODE_S, GUI_KEYT = SCANCODE_T;
constexpr int64_t GUI_KEYU = SCANCODE_U, GUI_KEYV = SCANCODE_V, GUI_KEYW = SCANCODE_W, GUI_KEYX = SCANCODE_X;
constexpr int64_t GUI_KEYY = SCANCODE_Y, GUI_KEYZ = SCANCODE_Z;
constexpr int64_t GUI_KEY0 = SCANCODE_0, GUI_KEY1 = SCANCODE_1, GUI_KEY2 = SCANCODE_2, GUI_KEY3 = SCANCODE_3;
constexpr int64_t GUI_KEY4 = SCANCODE_4, GUI_KEY5 = SCANCODE_5, GUI_KEY6 = SCANCODE_6, GUI_KEY7 = SCANCODE_7;
constexpr int64_t GUI_KEY8 = SCANCODE_8, GUI_KEY9 = SCANCODE_9;
// Modifier bits.
constexpr int64_t GUI_MODCTRL = KEYMODIFIER_CTRL, GUI_MODALT = KEYMODIFIER_ALT, GUI_MODSHIFT = KEYMODIFIER_SHIFT;

extern int64_t GUI_KEYBOARDFOCUSVISIBLE;
// What the last drawing showed, which the keys act on (the render pass
// records it, GUI_INIT and GUI_RESETFORTEST forget it): the widget drawn
// with the focus ring and its registry id, and the newest registry id of
// that drawing. Enter and Space press only a button drawn focused, and a
// dialog's Enter and Escape answer only a dialog already drawn (a widget
// registered after the drawing has not been seen), never one opened in the
// frame the key arrives.
extern WIDGET_STRUCT_* GUI_DRAWNFOCUS;
extern int64_t GUI_DRAWNFOCUSID;
extern uint64_t GUI_DRAWNNEWESTID;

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
[[nodiscard]] bool GUI_CANFOCUS(WIDGET_STRUCT_* w);
void GUI_MOVEFOCUS(bool backward);
[[nodiscard]] bool GUI_TABORDERBEFORE(const WIDGET_STRUCT_* a, int64_t aindex, const WIDGET_STRUCT_* b, int64_t bindex);
void GUI_SETTABSTOP(WIDGET_STRUCT_* w, int64_t tabstop);
[[nodiscard]] bool GUI_GETTABSTOP(const WIDGET_STRUCT_* w);
[[nodiscard]] bool GUI_SETTABORDER(WIDGET_STRUCT_* w, int64_t order);
[[nodiscard]] bool GUI_GETTABORDER(const WIDGET_STRUCT_* w, int64_t* order);
[[nodiscard]] bool GUI_SETDEFAULTACTION(WIDGET_STRUCT_* w, int64_t value);
[[nodiscard]] bool GUI_GETDEFAULTACTION(const WIDGET_STRUCT_* w);
[[nodiscard]] bool GUI_SETCANCELACTION(WIDGET_STRUCT_* w, int64_t value);
[[nodiscard]] bool GUI_GETCANCELACTION(const WIDGET_STRUCT_* w);

// The focus cue.
[[nodiscard]] bool GUI_ISKEYBOARDNAVIGATIONACTIVE();
[[nodiscard]] bool GUI_KEYBOARDNAVIGATIONREQUESTED();
void GUI_UPDATEFOCUSCUEMODE(int64_t buttons);
[[nodiscard]] bool GUI_CARETBLINKVISIBLE(double seconds);

// Dialog keys.
WIDGET_STRUCT_* GUI_DIALOGACTIONSCOPE();
WIDGET_STRUCT_* GUI_FINDDIALOGACTION(bool wantdefault, WIDGET_STRUCT_* scope);
[[nodiscard]] bool GUI_UNMODIFIEDKEYPRESS(int64_t scancode);
void GUI_CAPTUREDIALOGACTIONS(WIDGET_STRUCT_* scope, WIDGET_STRUCT_* focused, GUIDIALOGCAPTURE* capture);
void GUI_DISPATCHDIALOGACTION(const GUIDIALOGCAPTURE& capture);

// Mnemonics.
void GUI_SETMNEMONIC(WIDGET_STRUCT_* w, int64_t scancode);
[[nodiscard]] bool GUI_SETMNEMONICTARGET(WIDGET_STRUCT_* w, WIDGET_STRUCT_* target);
WIDGET_STRUCT_* GUI_GETMNEMONICTARGET(WIDGET_STRUCT_* w);
int64_t GUI_MNEMONICSCANCODE(int64_t character);
[[nodiscard]] bool GUI_PARSEMNEMONICCAPTION(std::string_view caption, std::string* display, int64_t* scancode, int64_t* position);
void GUI_RENDERMNEMONICUNDERLINE(const WIDGET_STRUCT_* w, std::string_view text, int64_t x, int64_t y,
                                 int64_t height);
WIDGET_STRUCT_* GUI_FINDMNEMONICSOURCE(WIDGET_STRUCT_** target);
