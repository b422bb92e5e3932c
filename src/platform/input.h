// Input: one snapshot of the pointer, the mouse buttons and wheel, the keys,
// the typed text, the touch contacts, the game pads, the window's focus and a
// pending close request, rebuilt once per GUI frame by INPUT_UPDATE. Every
// other part of the program reads that picture through the accessors below and
// never talks to the host's input itself.
//
// All state is process-wide and lives for the whole run; main thread only.
// Truth values are -1 (true) and 0 (false). Positions are logical pixels, -1
// when the pointer is not over the view. Keys are PC scan codes of set 1
// (0..255); modifier sets are Ctrl 1, Alt 2, Shift 4; mouse buttons are 1
// primary, 2 secondary, 4 middle; touch phases are 1 began, 2 moved,
// 3 stationary, 4 ended; navigation actions are 0 up, 1 down, 2 left, 3 right,
// 4 accept, 5 back, 6 page up, 7 page down, 8 menu.
//
// Out-of-range arguments are answered with false (or -1, or 0) and change
// nothing; nothing here reports an error or allocates per frame except the
// typed-text strings handed to callers.
#pragma once
#include <cstdint>
#include <string>

#include "platform/scancodes.h"

// The modifier keys of a modifier set.
constexpr int64_t KEYMODIFIER_CTRL = 1, KEYMODIFIER_ALT = 2, KEYMODIFIER_SHIFT = 4;

// The mouse buttons of a button set, and the phases of a touch contact.
constexpr int64_t MOUSEBUTTON_PRIMARY = 1, MOUSEBUTTON_SECONDARY = 2, MOUSEBUTTON_MIDDLE = 4;
constexpr int64_t TOUCHPHASE_BEGAN = 1, TOUCHPHASE_MOVED = 2, TOUCHPHASE_STATIONARY = 3, TOUCHPHASE_ENDED = 4;
// A host that can take a contact away (the system claims the gesture) reports
// it cancelled; none of the hosts here does.
constexpr int64_t TOUCHPHASE_CANCELLED = 5;

// The kinds of a key event; a cleared record holds none. A kind is never
// written to bytes and never becomes a number.
enum class KEYEVENTKIND : int32_t { KEYEVENT_NONE = 0, KEYEVENT_PRESS = 1, KEYEVENT_RELEASE = 2, KEYEVENT_REPEAT = 3 };
using enum KEYEVENTKIND;
static_assert(sizeof(KEYEVENTKIND) == sizeof(int32_t));

// One key event of the frame's queue.
struct KEYEVENTRECORD {
  KEYEVENTKIND KIND;
  int32_t SCANCODE;   // raw set-1 code, before any remapping
  int32_t CHARACTER;  // the host's character for the key, 0..255; 0 for a release
  int32_t MODIFIERS;  // modifier set at the time of the event, 0..7
};

// One frame of a drag-to-scroll recogniser for a vertical view; the caller
// owns one per scrollable area.
struct VERTICALSCROLLGESTURE {
  int64_t ACTIVE;
  int64_t DRAGGING;
  int64_t STARTY;
  int64_t STARTOFFSET;
  int64_t DEVICE;          // INPUTDEVICEMOUSE or INPUTDEVICETOUCH; 0 while no gesture runs
  int64_t TOUCHID;         // -1 unless a finger started the gesture
  int64_t WAITFORRELEASE;  // a touch gesture ended while other fingers stayed down
};

// ---- the snapshot ----

// Builds this frame's snapshot; called once per frame by the GUI update pass.
void INPUT_UPDATE();
int64_t INPUT_FRAMESERIAL();
int64_t INPUT_FRAMEACTIVITY();
int64_t INPUT_FRAMEACTIVITYFLAGS();

// Pointer readers that honour the dispatch mask.
int64_t INPUT_MOUSEX();
int64_t INPUT_MOUSEY();
int64_t INPUT_MOUSEBUTTONS();
int64_t INPUT_MOUSEWHEEL();  // positive steps move content toward its start
int64_t INPUT_MOUSEDOUBLECLICK();
// Pointer readers that ignore it.
void INPUT_GETPOINTERPOSITION(int64_t* x, int64_t* y);
int64_t INPUT_UNMASKEDMOUSEX();
int64_t INPUT_UNMASKEDMOUSEY();
int64_t INPUT_UNMASKEDMOUSEBUTTONS();
int64_t INPUT_POINTERPRESSED();
int64_t INPUT_POINTERRELEASED();
int64_t INPUT_POINTERPRESSX();
int64_t INPUT_POINTERPRESSY();
int64_t INPUT_POINTERRELEASEX();
int64_t INPUT_POINTERRELEASEY();

// Touch: the logical list of this frame, ended contacts included.
int64_t INPUT_TOUCHCOUNT();
int64_t INPUT_TOUCH(int64_t index, int64_t* x, int64_t* y, int64_t* id);
int64_t INPUT_TOUCHX(int64_t index);
int64_t INPUT_TOUCHY(int64_t index);
int64_t INPUT_TOUCHID(int64_t index);
int64_t INPUT_TOUCHPHASE(int64_t index);
int64_t INPUT_PRIMARYTOUCHINDEX();
int64_t INPUT_NAVIGATIONTOUCHCOUNT();
int64_t INPUT_NAVIGATIONTOUCH(int64_t index, int64_t* x, int64_t* y, int64_t* id);

int64_t INPUT_WINDOWHASFOCUS();
// The close request, once per close event.
int64_t INPUT_TAKEWINDOWCLOSEREQUESTED();

void INPUT_SETDISPATCHMASK(int64_t pointerenabled, int64_t keyboardenabled);

// An input mapping of its own that the game never sets.
int64_t INPUT_SETLOGICALVIEWPORT(int64_t left, int64_t top, int64_t physicalwidth, int64_t physicalheight,
                                 int64_t logicalwidth, int64_t logicalheight);
void INPUT_CLEARLOGICALVIEWPORT();
int64_t INPUT_MAPNATIVETOLOGICAL(int64_t* x, int64_t* y);
int64_t INPUT_MAPLOGICALTONATIVE(int64_t* x, int64_t* y);

// ---- navigation actions ----

// The actions 0 (up) to 8 (menu).
constexpr int64_t INPUTNAVIGATIONACTIONCOUNT = 9;

int64_t INPUT_ACTIONPRESSED(int64_t action);
int64_t INPUT_ACTIONHELD(int64_t action);
void INPUT_CONSUMEACTION(int64_t action);
// The kinds of device INPUT_LASTDEVICE answers.
enum : int64_t { INPUTDEVICEKEYBOARD = 0, INPUTDEVICEMOUSE = 1, INPUTDEVICETOUCH = 2, INPUTDEVICECONTROLLER = 3 };
int64_t INPUT_LASTDEVICE();  // INPUTDEVICE*
std::string INPUT_DEVICENAME();
int64_t INPUT_CONTROLLERCONNECTED();

// ---- keyboard view, key events and typed text ----

int64_t INPUT_KEYPRESSED(int64_t scancode);
int64_t INPUT_KEYPRESSEVENT(int64_t scancode);
int64_t INPUT_KEYREPEATEVENT(int64_t scancode);
int64_t INPUT_ANYKEYPRESSED();
int64_t INPUT_MODIFIEDKEYPRESSEVENT(int64_t scancode, int64_t modifiers);
int64_t INPUT_EXACTMODIFIEDKEYPRESSEVENT(int64_t scancode, int64_t modifiers);
int64_t INPUT_CONTROLSHORTCUTPRESSED(int64_t scancode);
int64_t INPUT_ALTSHORTCUTPRESSED(int64_t scancode);
int64_t INPUT_KEYEVENTCOUNT();
int64_t INPUT_READKEYEVENT(int64_t index, KEYEVENTRECORD* out);
int64_t INPUT_KEYEVENT(int64_t index, int64_t* scancode, int64_t* modifiers);
int64_t INPUT_KEYEVENTSOVERFLOWED();
std::string INPUT_POLLTEXTINPUT();
std::string INPUT_PEEKTEXTINPUT();
// -1 when a character typed this frame lay outside the typed text's printable
// ASCII and was dropped; 0 otherwise. Read regardless of the keyboard mask:
// the note is read after the frame's input, by whoever says it on a status
// line, not by the field the mask gave the keyboard to.
int64_t INPUT_PEEKTEXTREFUSED();
int64_t INPUT_CONSUMEKEYPRESSEVENT(int64_t scancode);
void INPUT_CONSUMEKEY(int64_t scancode);
// Remaps (or with target 0 swallows) a held key for the rest of its press.
int64_t INPUT_SETKEYEVENTMAPPING(int64_t rawscancode, int64_t targetscancode);
void INPUT_SETTEXTBOUNDARYKEY(int64_t scancode, int64_t flag);

// ---- test doubles and resume ----

void INPUT_MOCKMOUSE(int64_t x, int64_t y, int64_t buttons, int64_t wheel);
void INPUT_MOCKTOUCHCOUNT(int64_t count);
void INPUT_MOCKTOUCH(int64_t index, int64_t x, int64_t y, int64_t id);
void INPUT_MOCKKEY(int64_t scancode, int64_t held);
int64_t INPUT_MOCKKEYEVENT(KEYEVENTKIND kind, int64_t scancode, int64_t character, int64_t modifiers);
void INPUT_MOCKKEYPRESS(int64_t scancode, int64_t modifiers);
void INPUT_MOCKCONTROLSHORTCUT(int64_t scancode);
void INPUT_MOCKTEXT(const std::string& text);
void INPUT_MOCKGAMEPAD(int64_t buttons, int64_t dpad, float stickx, float sticky);
// A window-close request, as if the host had queued one (the mouse double
// keeps the host's queue unread).
void INPUT_MOCKWINDOWCLOSE();
void INPUT_RESETFORTEST();
void INPUT_NAVIGATIONRESET();
// Quiets the live snapshot after a change of display: what is queued is
// dropped and every key and button still held is ignored until released.
void INPUT_RESUMEAFTERSCREENCHANGE();

// ---- vertical scroll gesture ----

int64_t INPUT_UPDATEVERTICALSCROLLGESTURE(VERTICALSCROLLGESTURE* gesture, int64_t x, int64_t y, int64_t width,
                                          int64_t height, int64_t* scrolloffset, int64_t maximumoffset,
                                          int64_t startthreshold);
void INPUT_APPLYVERTICALSCROLLDELTA(VERTICALSCROLLGESTURE* gesture, int64_t* scrolloffset, int64_t delta,
                                    int64_t maximumoffset);
void INPUT_RESETVERTICALSCROLLGESTURE(VERTICALSCROLLGESTURE* gesture);
