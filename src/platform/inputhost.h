// The input host: the few things the snapshot asks of the machine it runs on
// (an event queue, a pointer poll, the window size, touch contacts, four game
// pads, a typed-character queue, a key-down query and the clock), as a record
// of procedure slots. The SDL host (inputsdl.cpp) fills it for the program;
// tests install a fake host of their own so that every step of the snapshot
// can be driven exactly, without a window.
//
// Internal to the platform folder and its tests; nothing above the platform
// layer includes it.
#pragma once
#include <cstdint>

// Event kinds as the snapshot handles them; a kind is never written to
// bytes and never becomes a number.
enum class INPUTEVENTKIND : int32_t {
  INPUTEVENT_NONE = 0,  // taken from the host's queue but of no interest here
  INPUTEVENT_KEYPRESS = 1,
  INPUTEVENT_KEYRELEASE = 2,
  INPUTEVENT_KEYREPEAT = 3,
  INPUTEVENT_POINTERMOVED = 4,
  INPUTEVENT_BUTTONPRESSED = 5,
  INPUTEVENT_BUTTONRELEASED = 6,
  INPUTEVENT_DOUBLECLICK = 7,
  INPUTEVENT_WHEEL = 8,
  INPUTEVENT_POINTERENTERED = 9,
  INPUTEVENT_POINTERLEFT = 10,
  INPUTEVENT_FOCUSGAINED = 11,
  INPUTEVENT_FOCUSLOST = 12,
  INPUTEVENT_CLOSE = 13,
  INPUTEVENT_RESIZED = 15,
};
using enum INPUTEVENTKIND;
static_assert(sizeof(INPUTEVENTKIND) == sizeof(int32_t));

// One event: its kind and two values whose meaning depends on the kind (key:
// scan code, character; motion and enter: x, y in window pixels; buttons: the
// button bit; resize: width, height).
struct INPUTHOSTEVENT {
  INPUTEVENTKIND KIND;
  int32_t A;
  int32_t B;
};

// The polled pointer: window pixels, the absolute wheel position and buttons.
struct INPUTHOSTPOINTER {
  int64_t X;
  int64_t Y;
  int64_t WHEEL;
  int64_t BUTTONS;
};

// One game pad's report: buttons 1 A, 2 B, 4 X, 8 Y, 16 and 32 the shoulders,
// 64 and 128 the stick clicks, 256 Start, 512 Back, 1024 guide, 2048 and 4096
// the triggers pressed; d-pad 1 up, 2 right, 4 down, 8 left; left stick -1..1
// with y negative when pushed up.
struct INPUTHOSTPAD {
  int64_t BUTTONS;
  int64_t DPAD;
  float LEFTX;
  float LEFTY;
};

struct INPUTHOST {
  // -1 when the host has a screen (events, pointer and keys can be read).
  int64_t (*HASSCREEN)();
  // Takes the oldest queued event into *out; 0 when the queue is empty.
  int64_t (*NEXTEVENT)(INPUTHOSTEVENT* out);
  // -1 with *out filled when there is a pointer, 0 when there is none.
  int64_t (*POLLPOINTER)(INPUTHOSTPOINTER* out);
  // The window's size in window pixels.
  void (*SCREENSIZE)(int64_t* width, int64_t* height);
  // Touch contacts at this moment, and one of them by index (window pixels).
  int64_t (*TOUCHCOUNT)();
  int64_t (*TOUCH)(int64_t index, int64_t* x, int64_t* y, int64_t* id);
  // -1 with *out filled when pad 0..3 is connected.
  int64_t (*PAD)(int64_t index, INPUTHOSTPAD* out);
  // The next typed character into out (at most 8 bytes), its length; 0 when
  // no character is waiting.
  int64_t (*NEXTTYPED)(char* out);
  // -1 while the key of a set-1 scan code is held.
  int64_t (*KEYDOWN)(int64_t scancode);
  // Seconds since midnight.
  double (*CLOCK)();
};

// Installs the host the snapshot reads; nullptr restores the SDL host. The
// record is copied.
void INPUT_SETHOST(const INPUTHOST* host);
// The SDL host's slots.
const INPUTHOST& INPUT_SDLHOST();
// Forgets what the SDL host gathered from events (the tracked pointer, the
// wheel position, touch contacts, typed characters); open pads stay open.
void INPUT_SDLHOSTRESET();

// Sets the frame serial, so that its wrap can be tested without 2^64 frames.
void INPUT_SETFRAMESERIALFORTEST(uint64_t serial);
// Returns the whole snapshot to its state at start-up, every double off, so
// that a test can drive the host's own events, pointer, touch and keys.
void INPUT_LIVEFORTEST();

// The set-1 scan code of an SDL scancode, -1 when the key has none. Public to
// the platform folder so that the adapter tests can walk the whole table.
int64_t INPUT_SETONECODEOFSDLSCANCODE(int64_t sdlscancode);
