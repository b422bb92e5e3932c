// The SDL host: SDL events pushed under the dummy video driver come out of
// the snapshot as the program's event kinds, set-1 codes, contacts and text;
// a virtual joystick stands in for a game controller.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "support/headlessdisplay.h"
#include "platform/input.h"
#include "platform/inputhost.h"

namespace {

// The display's own SDL window, 640 x 480 pixels over a 640 x 480 canvas.
class SdlInput : public HeadlessDisplay {
 protected:
  // The order of these steps matters. The base fixture comes first, the driver is named before the
  // window opens, and the input layer is reset only once SDL's video is running. The closing
  // INPUT_UPDATE takes a first snapshot, so that a test's own events are measured against a known
  // start.
  void SetUp() override {
    HeadlessDisplay::SetUp();
    // SDL reads this variable when its video subsystem starts, so it has to be set before
    // OPENVIEW. The last argument replaces any value already in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    HOST_SELECTWINDOWHOST(&HOST_SDL);
    // With window and canvas the same size, SDL's pixel positions need no scaling: a motion to
    // 100, 80 reads back as 100, 80.
    OPENVIEW(640, 480, 640, 480);
    ASSERT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    // A flush drops only what is already queued, so the pump first brings in the events caused by
    // opening the window. Left in the queue, they would mix with the test's own.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    INPUT_SETHOST(nullptr);
    INPUT_SDLHOSTRESET();
    INPUT_LIVEFORTEST();
    INPUT_UPDATE();
  }
  // The input layer is reset while the display still exists. The variable belongs to the whole
  // process and would otherwise pass the dummy driver on to later tests.
  void TearDown() override {
    INPUT_SDLHOSTRESET();
    INPUT_LIVEFORTEST();
    HeadlessDisplay::TearDown();
    unsetenv("SDL_VIDEODRIVER");
  }
  // Takes the event by value, so a caller can change its copy and push it again, as the wheel test
  // does. SDL_PushEvent returns 0 for an event dropped by a filter and a negative number on
  // failure, so only 1 means queued. A failed ASSERT here ends this helper, not the calling test.
  void push(SDL_Event e) {
    e.common.timestamp = SDL_GetTicks();
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  // The modifier bits in keysym stay 0, so a chord such as Ctrl+S has to be recognised from the
  // Ctrl key's own event.
  void key(Uint32 type, SDL_Scancode sc, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = 0;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = sym;
    push(e);
  }
  void motion(Sint32 x, Sint32 y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = 0;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    push(e);
  }
  // Here `which` is the button and `mouse` the device, while SDL's field named which holds the
  // device. The event's x and y stay 0, yet the pointer test still expects 100, 80 after a press:
  // the position must come from motion events.
  void button(Uint32 type, Uint8 which, Uint8 clicks = 1, Uint32 mouse = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = 0;
    e.button.which = mouse;
    e.button.button = which;
    e.button.clicks = clicks;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    push(e);
  }
  void windowevent(Uint8 event, Sint32 a = 0, Sint32 b = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = 0;
    e.window.event = event;
    e.window.data1 = a;
    e.window.data2 = b;
    push(e);
  }
  // SDL gives finger positions as fractions of the window, from 0 to 1, not as pixels.
  void finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    push(e);
  }
};

TEST_F(SdlInput, KeysBecomeSetOneCodesWithTheirCharacters) {
  struct Case {
    const char* what;
    SDL_Scancode sc;
    SDL_Keycode sym;
    int32_t code, character;
  };
  // Characters follow SDL's key symbols where these are plain ASCII values, as with 13, 27 and
  // 127. The symbols of keypad Enter, the arrow and F12 lie far above the byte range, so their
  // character is 0.
  const Case cases[] = {
      {"letter", SDL_SCANCODE_A, SDLK_a, 30, 'a'},
      {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, 28, 13},
      {"keypad Enter is Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 28, 0},
      {"arrow Up", SDL_SCANCODE_UP, SDLK_UP, 72, 0},
      {"Escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 1, 27},
      {"Delete", SDL_SCANCODE_DELETE, SDLK_DELETE, 83, 127},
      {"F12", SDL_SCANCODE_F12, SDLK_F12, 88, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    key(SDL_KEYDOWN, c.sc, c.sym);
    INPUT_UPDATE();
    KEYEVENTRECORD r;
    ASSERT_TRUE(INPUT_READKEYEVENT(0, &r));
    EXPECT_EQ(r.KIND, KEYEVENT_PRESS);
    EXPECT_EQ(r.SCANCODE, c.code);
    EXPECT_EQ(r.CHARACTER, c.character);
    EXPECT_TRUE(INPUT_KEYPRESSED(c.code));
    // The release goes into a snapshot of its own, where it is again record 0: each update
    // replaces the records of the one before.
    key(SDL_KEYUP, c.sc, c.sym);
    INPUT_UPDATE();
    ASSERT_TRUE(INPUT_READKEYEVENT(0, &r));
    EXPECT_EQ(r.KIND, KEYEVENT_RELEASE);
    EXPECT_FALSE(INPUT_KEYPRESSED(c.code));
  }
  key(SDL_KEYDOWN, SDL_SCANCODE_MUTE, SDLK_MUTE);  // no set-1 code: not delivered
  INPUT_UPDATE();
  EXPECT_EQ(INPUT_KEYEVENTCOUNT(), 0);
}

// Both Ctrl keys share set-1 code 29, so the shortcut reader cannot tell them apart. Both presses
// arrive in one snapshot, Ctrl first.
TEST_F(SdlInput, RightCtrlIsCtrl) {
  key(SDL_KEYDOWN, SDL_SCANCODE_RCTRL, SDLK_RCTRL);
  key(SDL_KEYDOWN, SDL_SCANCODE_S, SDLK_s);
  INPUT_UPDATE();
  EXPECT_TRUE(INPUT_CONTROLSHORTCUTPRESSED(SCANCODE_S));
}

TEST_F(SdlInput, TheScanCodeTableIsWholeAndConsistent) {
  int64_t mapped = 0;
  for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
    const int64_t c = INPUT_SETONECODEOFSDLSCANCODE(sc);
    EXPECT_GE(c, -1);
    EXPECT_LE(c, 255);
    if (c >= 0) ++mapped;
  }
  // The lower bound catches a table that has lost a large part of its entries, which the range
  // checks alone would pass because -1 is a legal result. The two lookups after it lie just
  // outside the table at either end and must give -1.
  EXPECT_GE(mapped, 100);
  EXPECT_EQ(INPUT_SETONECODEOFSDLSCANCODE(-1), -1);
  EXPECT_EQ(INPUT_SETONECODEOFSDLSCANCODE(SDL_NUM_SCANCODES), -1);
}

// Every key the game's screens, text box and navigation read, with its set-1
// code; a slip in any entry of the adapter's table shows here by name.
TEST_F(SdlInput, EveryKeyTheGameReadsHasItsSetOneCode) {
  struct Case {
    const char* what;
    SDL_Scancode sc;
    int64_t code;
  };
  // The mapping is not one to one. The two Enter keys share 28, the Ctrl keys 29 and the Alt keys
  // 56, while the Shift keys keep 42 and 54, so a code cannot always be turned back into one SDL
  // key.
  const Case cases[] = {
      {"Up", SDL_SCANCODE_UP, 72},           {"Down", SDL_SCANCODE_DOWN, 80},
      {"Left", SDL_SCANCODE_LEFT, 75},       {"Right", SDL_SCANCODE_RIGHT, 77},
      {"Enter", SDL_SCANCODE_RETURN, 28},    {"keypad Enter", SDL_SCANCODE_KP_ENTER, 28},
      {"Escape", SDL_SCANCODE_ESCAPE, 1},    {"Tab", SDL_SCANCODE_TAB, 15},
      {"Backspace", SDL_SCANCODE_BACKSPACE, 14}, {"Delete", SDL_SCANCODE_DELETE, 83},
      {"Insert", SDL_SCANCODE_INSERT, 82},   {"Home", SDL_SCANCODE_HOME, 71},
      {"End", SDL_SCANCODE_END, 79},         {"Page Up", SDL_SCANCODE_PAGEUP, 73},
      {"Page Down", SDL_SCANCODE_PAGEDOWN, 81}, {"Space", SDL_SCANCODE_SPACE, 57},
      {"F1", SDL_SCANCODE_F1, 59},   {"F2", SDL_SCANCODE_F2, 60},   {"F3", SDL_SCANCODE_F3, 61},
      {"F4", SDL_SCANCODE_F4, 62},   {"F5", SDL_SCANCODE_F5, 63},   {"F6", SDL_SCANCODE_F6, 64},
      {"F7", SDL_SCANCODE_F7, 65},   {"F8", SDL_SCANCODE_F8, 66},   {"F9", SDL_SCANCODE_F9, 67},
      {"F10", SDL_SCANCODE_F10, 68}, {"F11", SDL_SCANCODE_F11, 87}, {"F12", SDL_SCANCODE_F12, 88},
      {"A", SDL_SCANCODE_A, 30}, {"B", SDL_SCANCODE_B, 48}, {"C", SDL_SCANCODE_C, 46}, {"D", SDL_SCANCODE_D, 32},
      {"E", SDL_SCANCODE_E, 18}, {"F", SDL_SCANCODE_F, 33}, {"G", SDL_SCANCODE_G, 34}, {"H", SDL_SCANCODE_H, 35},
      {"I", SDL_SCANCODE_I, 23}, {"J", SDL_SCANCODE_J, 36}, {"K", SDL_SCANCODE_K, 37}, {"L", SDL_SCANCODE_L, 38},
      {"M", SDL_SCANCODE_M, 50}, {"N", SDL_SCANCODE_N, 49}, {"O", SDL_SCANCODE_O, 24}, {"P", SDL_SCANCODE_P, 25},
      {"Q", SDL_SCANCODE_Q, 16}, {"R", SDL_SCANCODE_R, 19}, {"S", SDL_SCANCODE_S, 31}, {"T", SDL_SCANCODE_T, 20},
      {"U", SDL_SCANCODE_U, 22}, {"V", SDL_SCANCODE_V, 47}, {"W", SDL_SCANCODE_W, 17}, {"X", SDL_SCANCODE_X, 45},
      {"Y", SDL_SCANCODE_Y, 21}, {"Z", SDL_SCANCODE_Z, 44},
      {"1", SDL_SCANCODE_1, 2}, {"2", SDL_SCANCODE_2, 3}, {"3", SDL_SCANCODE_3, 4}, {"4", SDL_SCANCODE_4, 5},
      {"5", SDL_SCANCODE_5, 6}, {"6", SDL_SCANCODE_6, 7}, {"7", SDL_SCANCODE_7, 8}, {"8", SDL_SCANCODE_8, 9},
      {"9", SDL_SCANCODE_9, 10}, {"0", SDL_SCANCODE_0, 11},
      {"left Ctrl", SDL_SCANCODE_LCTRL, 29},   {"right Ctrl", SDL_SCANCODE_RCTRL, 29},
      {"left Shift", SDL_SCANCODE_LSHIFT, 42}, {"right Shift", SDL_SCANCODE_RSHIFT, 54},
      {"left Alt", SDL_SCANCODE_LALT, 56},     {"right Alt", SDL_SCANCODE_RALT, 56},
      {"no set-1 key", SDL_SCANCODE_MUTE, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(INPUT_SETONECODEOFSDLSCANCODE(c.sc), c.code);
  }
}

// The button mask gives left 1, right 2 and middle 4, although SDL numbers middle before right.
// With right held, pressing middle makes 2 + 4 = 6.
TEST_F(SdlInput, PointerMotionButtonsAndDoubleClick) {
  motion(100, 80);
  button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
  INPUT_UPDATE();
  EXPECT_EQ(INPUT_MOUSEX(), 100);
  EXPECT_EQ(INPUT_MOUSEY(), 80);
  EXPECT_EQ(INPUT_MOUSEBUTTONS(), 1);
  button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
  INPUT_UPDATE();
  EXPECT_EQ(INPUT_MOUSEBUTTONS(), 0);
  // The click count of 2 marks the second press of a double click, and the flag is expected on
  // that press, before the button comes up.
  button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 2);
  INPUT_UPDATE();
  EXPECT_TRUE(INPUT_MOUSEDOUBLECLICK());
  button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 2);
  button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
  INPUT_UPDATE();
  // Nothing new is queued for this second update: the right button must stay held, while the
  // double click must not linger.
  INPUT_UPDATE();
  EXPECT_EQ(INPUT_MOUSEBUTTONS(), 2);
  EXPECT_FALSE(INPUT_MOUSEDOUBLECLICK());
  button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE);
  INPUT_UPDATE();
  EXPECT_EQ(INPUT_MOUSEBUTTONS(), 6);
}

TEST_F(SdlInput, MouseEventsMadeFromTouchAreIgnored) {
  // A real motion sets a known position first, so a touch-made motion that slipped through would
  // show as 300. Fingers already act as the pointer through their own events, and accepting SDL's
  // copies would count one touch twice.
  motion(100, 80);
  INPUT_UPDATE();
  motion(300, 300, SDL_TOUCH_MOUSEID);
  button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, SDL_TOUCH_MOUSEID);
  INPUT_UPDATE();
  EXPECT_EQ(INPUT_MOUSEX(), 100);
  EXPECT_EQ(INPUT_MOUSEBUTTONS(), 0);
}

TEST_F(SdlInput, WheelStepsKeepSdlsSign) {
  // Entering asks for a poll, which sets the wheel's baseline.
  windowevent(SDL_WINDOWEVENT_ENTER);
  motion(10, 10);
  INPUT_UPDATE();
  INPUT_UPDATE();
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = 2;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  push(e);
  INPUT_UPDATE();
  EXPECT_EQ(INPUT_MOUSEWHEEL(), 2);
  // A flipped direction means SDL reports the step with its sign reversed, so y = 2 has to come
  // out as -2.
  e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  push(e);
  INPUT_UPDATE();
  EXPECT_EQ(INPUT_MOUSEWHEEL(), -2);
  // Wheel steps belong to a single snapshot, so an update without a wheel event brings the reader
  // back to 0.
  INPUT_UPDATE();
  EXPECT_EQ(INPUT_MOUSEWHEEL(), 0);
}

TEST_F(SdlInput, WindowEvents) {
  windowevent(SDL_WINDOWEVENT_FOCUS_LOST);
  INPUT_UPDATE();
  EXPECT_FALSE(INPUT_WINDOWHASFOCUS());
  windowevent(SDL_WINDOWEVENT_FOCUS_GAINED);
  INPUT_UPDATE();
  EXPECT_TRUE(INPUT_WINDOWHASFOCUS());
  windowevent(SDL_WINDOWEVENT_CLOSE);
  INPUT_UPDATE();
  // Taking the request also clears it, so the second read in the same frame is false.
  EXPECT_TRUE(INPUT_TAKEWINDOWCLOSEREQUESTED());
  EXPECT_FALSE(INPUT_TAKEWINDOWCLOSEREQUESTED());
  // SDL_QUIT names no window, but it must raise the same close request as the window's own close
  // event.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  push(quit);
  INPUT_UPDATE();
  EXPECT_TRUE(INPUT_TAKEWINDOWCLOSEREQUESTED());
  windowevent(SDL_WINDOWEVENT_ENTER);
  motion(50, 60);
  INPUT_UPDATE();
  EXPECT_EQ(INPUT_MOUSEX(), 50);
  // Once the pointer has left the window, -1 stands in for its position instead of the last place
  // seen.
  windowevent(SDL_WINDOWEVENT_LEAVE);
  INPUT_UPDATE();
  EXPECT_EQ(INPUT_MOUSEX(), -1);
}

TEST_F(SdlInput, FingersBecomeContactsInWindowPixels) {
  // On the 640 x 480 window 0.5 becomes 320 and 0.25 becomes 120; the later move to 0.75 gives
  // 480. Phases run 1 for down, 2 for moved, 3 for stationary and 4 for ended.
  finger(SDL_FINGERDOWN, 5, 0.5f, 0.25f);
  INPUT_UPDATE();
  ASSERT_EQ(INPUT_TOUCHCOUNT(), 1);
  EXPECT_EQ(INPUT_TOUCHX(0), 320);
  EXPECT_EQ(INPUT_TOUCHY(0), 120);
  EXPECT_EQ(INPUT_TOUCHID(0), 5);
  EXPECT_EQ(INPUT_TOUCHPHASE(0), 1);
  EXPECT_EQ(INPUT_MOUSEBUTTONS() & 1, 1);  // the finger is the pointer
  INPUT_UPDATE();
  EXPECT_EQ(INPUT_TOUCHPHASE(0), 3);  // no event: stationary
  finger(SDL_FINGERMOTION, 5, 0.75f, 0.25f);
  INPUT_UPDATE();
  EXPECT_EQ(INPUT_TOUCHPHASE(0), 2);
  EXPECT_EQ(INPUT_TOUCHX(0), 480);
  finger(SDL_FINGERUP, 5, 0.75f, 0.25f);
  INPUT_UPDATE();
  // A lifted finger is still counted for one snapshot, so that a reader can see phase 4, and is
  // gone in the next.
  ASSERT_EQ(INPUT_TOUCHCOUNT(), 1);
  EXPECT_EQ(INPUT_TOUCHPHASE(0), 4);
  INPUT_UPDATE();
  EXPECT_EQ(INPUT_TOUCHCOUNT(), 0);
}

// Both events wait in the queue before the first update, yet the end is held back by one snapshot.
// A program that reads once per frame therefore sees phase 1 and then phase 4.
TEST_F(SdlInput, ATapBetweenTwoFramesIsSeenOnce) {
  finger(SDL_FINGERDOWN, 9, 0.1f, 0.1f);
  finger(SDL_FINGERUP, 9, 0.1f, 0.1f);
  INPUT_UPDATE();
  ASSERT_EQ(INPUT_TOUCHCOUNT(), 1);
  EXPECT_EQ(INPUT_TOUCHPHASE(0), 1);
  INPUT_UPDATE();
  EXPECT_EQ(INPUT_TOUCHPHASE(0), 4);
  INPUT_UPDATE();
  EXPECT_EQ(INPUT_TOUCHCOUNT(), 0);
}

TEST_F(SdlInput, TypedTextKeepsPrintableAscii) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // The two bytes after the a are one accented letter in UTF-8 and are dropped together. The space
  // is kept, and it also ends the hex escape, which would otherwise take the b as another digit.
  SDL_strlcpy(e.text.text, "a\xc3\xa9 b", sizeof e.text.text);
  push(e);
  INPUT_UPDATE();
  EXPECT_EQ(INPUT_POLLTEXTINPUT(), "a b");
  INPUT_UPDATE();
  EXPECT_EQ(INPUT_POLLTEXTINPUT(), "");
}

TEST_F(SdlInput, AVirtualControllerDrivesTheActions) {
  // SDL drops pad presses while none of the program's windows has the
  // keyboard, and the test's hidden window never gets it.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  // Sizing the device by the controller enums lets the enum values serve directly as axis and
  // button numbers. The result is a device index, which both opening and detaching need.
  const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                               SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(device, 0) << SDL_GetError();
  SDL_Joystick* stick = SDL_JoystickOpen(device);
  ASSERT_NE(stick, nullptr) << SDL_GetError();
  INPUT_UPDATE();
  EXPECT_TRUE(INPUT_CONTROLLERCONNECTED());
  // Values set on a virtual stick take effect when SDL next updates its joysticks, so all three
  // inputs show in the one snapshot below. On SDL's vertical axis -32768 is fully up.
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -32768);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  INPUT_UPDATE();
  EXPECT_TRUE(INPUT_ACTIONHELD(4));
  EXPECT_TRUE(INPUT_ACTIONHELD(0));
  EXPECT_TRUE(INPUT_ACTIONHELD(7));
  EXPECT_FALSE(INPUT_ACTIONHELD(1));
  EXPECT_EQ(INPUT_LASTDEVICE(), 3);
  // The earlier inputs go back to rest first, so that action 2 can only come from the directional
  // pad.
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 0);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, 0);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
  INPUT_UPDATE();
  EXPECT_FALSE(INPUT_ACTIONHELD(4));
  EXPECT_TRUE(INPUT_ACTIONHELD(2));
  SDL_JoystickClose(stick);
  ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0);
  INPUT_UPDATE();
  INPUT_UPDATE();
  EXPECT_FALSE(INPUT_CONTROLLERCONNECTED());
  // SDL counts the starts of a subsystem, so this balances the SDL_InitSubSystem call above.
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
