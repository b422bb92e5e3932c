// The SDL input host: SDL's events translated into the snapshot's event
// kinds, SDL scancodes into PC set-1 scan codes, finger events into a table
// of touch contacts, SDL game controllers (up to four) into pad reports, and
// text-input events into a queue of typed characters. Nothing here runs
// before SDL's video is up: without it the host reports no screen, no
// events, no pointer, no contacts and no pads.
#include <SDL.h>

#include <cstring>

#include "platform/display.h"
#include "platform/input.h"
#include "platform/inputhost.h"

namespace {

// ---- scan codes ----

struct SCANCODEPAIR {
  SDL_Scancode sdl;
  int16_t setone;
};

// PC scan code set 1. The extended keys (the cursor block, right Ctrl and
// Alt, keypad Enter and slash) use the un-prefixed code of the key they
// duplicate, as the program's key table expects: Up is 72 whether it comes
// from the arrow or from keypad 8.
constexpr SCANCODEPAIR SCANCODETABLE[] = {
    {SDL_SCANCODE_ESCAPE, 1},       {SDL_SCANCODE_1, 2},           {SDL_SCANCODE_2, 3},
    {SDL_SCANCODE_3, 4},            {SDL_SCANCODE_4, 5},           {SDL_SCANCODE_5, 6},
    {SDL_SCANCODE_6, 7},            {SDL_SCANCODE_7, 8},           {SDL_SCANCODE_8, 9},
    {SDL_SCANCODE_9, 10},           {SDL_SCANCODE_0, 11},          {SDL_SCANCODE_MINUS, 12},
    {SDL_SCANCODE_EQUALS, 13},      {SDL_SCANCODE_BACKSPACE, 14},  {SDL_SCANCODE_TAB, 15},
    {SDL_SCANCODE_Q, 16},           {SDL_SCANCODE_W, 17},          {SDL_SCANCODE_E, 18},
    {SDL_SCANCODE_R, 19},           {SDL_SCANCODE_T, 20},          {SDL_SCANCODE_Y, 21},
    {SDL_SCANCODE_U, 22},           {SDL_SCANCODE_I, 23},          {SDL_SCANCODE_O, 24},
    {SDL_SCANCODE_P, 25},           {SDL_SCANCODE_LEFTBRACKET, 26}, {SDL_SCANCODE_RIGHTBRACKET, 27},
    {SDL_SCANCODE_RETURN, 28},      {SDL_SCANCODE_LCTRL, 29},      {SDL_SCANCODE_A, 30},
    {SDL_SCANCODE_S, 31},           {SDL_SCANCODE_D, 32},          {SDL_SCANCODE_F, 33},
    {SDL_SCANCODE_G, 34},           {SDL_SCANCODE_H, 35},          {SDL_SCANCODE_J, 36},
    {SDL_SCANCODE_K, 37},           {SDL_SCANCODE_L, 38},          {SDL_SCANCODE_SEMICOLON, 39},
    {SDL_SCANCODE_APOSTROPHE, 40},  {SDL_SCANCODE_GRAVE, 41},      {SDL_SCANCODE_LSHIFT, 42},
    {SDL_SCANCODE_BACKSLASH, 43},   {SDL_SCANCODE_Z, 44},          {SDL_SCANCODE_X, 45},
    {SDL_SCANCODE_C, 46},           {SDL_SCANCODE_V, 47},          {SDL_SCANCODE_B, 48},
    {SDL_SCANCODE_N, 49},           {SDL_SCANCODE_M, 50},          {SDL_SCANCODE_COMMA, 51},
    {SDL_SCANCODE_PERIOD, 52},      {SDL_SCANCODE_SLASH, 53},      {SDL_SCANCODE_RSHIFT, 54},
    {SDL_SCANCODE_KP_MULTIPLY, 55}, {SDL_SCANCODE_LALT, 56},       {SDL_SCANCODE_SPACE, 57},
    {SDL_SCANCODE_CAPSLOCK, 58},    {SDL_SCANCODE_F1, 59},         {SDL_SCANCODE_F2, 60},
    {SDL_SCANCODE_F3, 61},          {SDL_SCANCODE_F4, 62},         {SDL_SCANCODE_F5, 63},
    {SDL_SCANCODE_F6, 64},          {SDL_SCANCODE_F7, 65},         {SDL_SCANCODE_F8, 66},
    {SDL_SCANCODE_F9, 67},          {SDL_SCANCODE_F10, 68},        {SDL_SCANCODE_NUMLOCKCLEAR, 69},
    {SDL_SCANCODE_SCROLLLOCK, 70},  {SDL_SCANCODE_KP_7, 71},       {SDL_SCANCODE_KP_8, 72},
    {SDL_SCANCODE_KP_9, 73},        {SDL_SCANCODE_KP_MINUS, 74},   {SDL_SCANCODE_KP_4, 75},
    {SDL_SCANCODE_KP_5, 76},        {SDL_SCANCODE_KP_6, 77},       {SDL_SCANCODE_KP_PLUS, 78},
    {SDL_SCANCODE_KP_1, 79},        {SDL_SCANCODE_KP_2, 80},       {SDL_SCANCODE_KP_3, 81},
    {SDL_SCANCODE_KP_0, 82},        {SDL_SCANCODE_KP_PERIOD, 83},  {SDL_SCANCODE_NONUSBACKSLASH, 86},
    {SDL_SCANCODE_F11, 87},         {SDL_SCANCODE_F12, 88},        {SDL_SCANCODE_KP_EQUALS, 89},
    {SDL_SCANCODE_F13, 100},        {SDL_SCANCODE_F14, 101},       {SDL_SCANCODE_F15, 102},
    {SDL_SCANCODE_F16, 103},        {SDL_SCANCODE_F17, 104},       {SDL_SCANCODE_F18, 105},
    {SDL_SCANCODE_F19, 106},        {SDL_SCANCODE_F20, 107},       {SDL_SCANCODE_F21, 108},
    {SDL_SCANCODE_F22, 109},        {SDL_SCANCODE_F23, 110},       {SDL_SCANCODE_INTERNATIONAL2, 112},
    {SDL_SCANCODE_INTERNATIONAL1, 115}, {SDL_SCANCODE_F24, 118},   {SDL_SCANCODE_INTERNATIONAL4, 121},
    {SDL_SCANCODE_INTERNATIONAL5, 123}, {SDL_SCANCODE_INTERNATIONAL3, 125}, {SDL_SCANCODE_KP_COMMA, 126},
    // The extended keys.
    {SDL_SCANCODE_KP_ENTER, 28},    {SDL_SCANCODE_RCTRL, 29},      {SDL_SCANCODE_KP_DIVIDE, 53},
    {SDL_SCANCODE_PRINTSCREEN, 55}, {SDL_SCANCODE_RALT, 56},       {SDL_SCANCODE_PAUSE, 69},
    {SDL_SCANCODE_HOME, 71},        {SDL_SCANCODE_UP, 72},         {SDL_SCANCODE_PAGEUP, 73},
    {SDL_SCANCODE_LEFT, 75},        {SDL_SCANCODE_RIGHT, 77},      {SDL_SCANCODE_END, 79},
    {SDL_SCANCODE_DOWN, 80},        {SDL_SCANCODE_PAGEDOWN, 81},   {SDL_SCANCODE_INSERT, 82},
    {SDL_SCANCODE_DELETE, 83},      {SDL_SCANCODE_LGUI, 91},       {SDL_SCANCODE_RGUI, 92},
    {SDL_SCANCODE_APPLICATION, 93},
};

struct SETONEINDEX {
  int16_t codes[SDL_NUM_SCANCODES];
  constexpr SETONEINDEX() : codes() {
    for (int16_t& c : codes) c = -1;
    for (const SCANCODEPAIR& p : SCANCODETABLE) codes[p.sdl] = p.setone;
  }
};
constexpr SETONEINDEX SETONE;

// ---- the host's own state ----

constexpr int64_t CONTACTCAPACITY = 16;
constexpr int64_t TYPEDCAPACITY = 256;
constexpr int64_t PADCOUNT = 4;
constexpr int TRIGGERPRESSED = 16384;  // half the trigger's travel

struct CONTACT {
  SDL_TouchID device;
  SDL_FingerID finger;
  float x, y;       // normalised 0..1
  bool seen;        // a snapshot has read it
  bool lifted;      // lifted before any snapshot read it
};

struct SDLINPUTHOST {
  bool configured = false;
  // The wheel's absolute position, summed from wheel events: SDL reports
  // only movements, the snapshot wants a position to take differences of.
  int64_t wheel = 0;
  // The pointer as our own events left it, for when SDL has no mouse focus
  // to poll (events pushed by a test, a window without focus).
  bool trackedinside = false;
  int64_t trackedx = -1, trackedy = -1, trackedbuttons = 0;
  CONTACT contacts[CONTACTCAPACITY] = {};
  int64_t contactcount = 0;
  char typed[TYPEDCAPACITY][8] = {};
  uint8_t typedlength[TYPEDCAPACITY] = {};
  int64_t typedhead = 0, typedcount = 0;
  SDL_GameController* pads[PADCOUNT] = {};
  bool controllersready = false;
};

SDLINPUTHOST HOST;

bool videoUp() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

void configure() {
  if (HOST.configured) return;
  HOST.configured = true;
  // SDL's mouse events made from fingers would fight the snapshot's own
  // touch pointer; they are switched off and filtered out below as well.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

int64_t buttonBit(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return MOUSEBUTTON_PRIMARY;
    case SDL_BUTTON_RIGHT: return MOUSEBUTTON_SECONDARY;
    case SDL_BUTTON_MIDDLE: return MOUSEBUTTON_MIDDLE;
    default: return 0;
  }
}

int64_t buttonSet(Uint32 mask) {
  int64_t set = 0;
  if (mask & SDL_BUTTON_LMASK) set |= MOUSEBUTTON_PRIMARY;
  if (mask & SDL_BUTTON_RMASK) set |= MOUSEBUTTON_SECONDARY;
  if (mask & SDL_BUTTON_MMASK) set |= MOUSEBUTTON_MIDDLE;
  return set;
}

// The window's size in its own pixels, as the display knows it.
void screenSize(int64_t* width, int64_t* height) { BACKEND_GETDRAWABLESIZE(width, height); }

void pushTyped(const char* text) {
  // One queue entry per UTF-8 character, so that the snapshot can keep the
  // single printable bytes and drop the rest whole.
  size_t i = 0;
  const size_t n = std::strlen(text);
  while (i < n) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    size_t len = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 1;
    if (i + len > n) len = n - i;
    if (HOST.typedcount < TYPEDCAPACITY) {
      const int64_t slot = (HOST.typedhead + HOST.typedcount) % TYPEDCAPACITY;
      std::memcpy(HOST.typed[slot], text + i, len);
      HOST.typedlength[slot] = static_cast<uint8_t>(len);
      ++HOST.typedcount;
    }
    i += len;
  }
}

int64_t findContact(SDL_TouchID device, SDL_FingerID finger) {
  for (int64_t i = 0; i < HOST.contactcount; ++i) {
    if (HOST.contacts[i].device == device && HOST.contacts[i].finger == finger) return i;
  }
  return -1;
}

void removeContact(int64_t i) {
  for (int64_t k = i + 1; k < HOST.contactcount; ++k) HOST.contacts[k - 1] = HOST.contacts[k];
  --HOST.contactcount;
}

void fingerEvent(const SDL_TouchFingerEvent& f, Uint32 type) {
  int64_t i = findContact(f.touchId, f.fingerId);
  if (type == SDL_FINGERUP) {
    if (i < 0) return;
    HOST.contacts[i].x = f.x;
    HOST.contacts[i].y = f.y;
    // A tap that starts and ends between two frames is still shown once.
    if (HOST.contacts[i].seen) removeContact(i);
    else HOST.contacts[i].lifted = true;
    return;
  }
  if (i < 0) {
    if (HOST.contactcount >= CONTACTCAPACITY) return;
    i = HOST.contactcount++;
    HOST.contacts[i] = CONTACT{f.touchId, f.fingerId, 0.0f, 0.0f, false, false};
  }
  HOST.contacts[i].x = f.x;
  HOST.contacts[i].y = f.y;
}

// Takes one SDL event; false when SDL's queue is empty.
int64_t nextEvent(INPUTHOSTEVENT* out) {
  *out = INPUTHOSTEVENT{INPUTEVENT_NONE, 0, 0};
  if (!videoUp()) return 0;
  configure();
  SDL_Event e;
  if (SDL_PollEvent(&e) == 0) return 0;
  switch (e.type) {
    case SDL_QUIT:
      out->KIND = INPUTEVENT_CLOSE;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: out->KIND = INPUTEVENT_CLOSE; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: out->KIND = INPUTEVENT_FOCUSGAINED; break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          out->KIND = INPUTEVENT_FOCUSLOST;
          HOST.trackedbuttons = 0;
          break;
        case SDL_WINDOWEVENT_ENTER: {
          // SDL's enter event carries no position: take the pointer's.
          int x = static_cast<int>(HOST.trackedx), y = static_cast<int>(HOST.trackedy);
          if (SDL_GetMouseFocus() != nullptr) SDL_GetMouseState(&x, &y);
          out->KIND = INPUTEVENT_POINTERENTERED;
          out->A = x;
          out->B = y;
          HOST.trackedinside = true;
          HOST.trackedx = x;
          HOST.trackedy = y;
          break;
        }
        case SDL_WINDOWEVENT_LEAVE:
          out->KIND = INPUTEVENT_POINTERLEFT;
          HOST.trackedinside = false;
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          // The flip skips a page the window already shows; an uncovered
          // window has lost it and takes the next page whatever it holds.
          BACKEND_INVALIDATEPRESENTATION();
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          out->KIND = INPUTEVENT_RESIZED;
          out->A = e.window.data1;
          out->B = e.window.data2;
          break;
        default: break;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const SDL_Scancode sc = e.key.keysym.scancode;
      const int64_t code = (sc >= 0 && sc < SDL_NUM_SCANCODES) ? SETONE.codes[sc] : -1;
      if (code < 0) break;
      // SDL's auto-repeat arrives as presses, as the snapshot expects: it
      // turns the presses of a held cursor or editing key into repeats.
      out->KIND = e.type == SDL_KEYDOWN ? INPUTEVENT_KEYPRESS : INPUTEVENT_KEYRELEASE;
      out->A = static_cast<int32_t>(code);
      const SDL_Keycode sym = e.key.keysym.sym;
      out->B = (e.type == SDL_KEYDOWN && sym >= 1 && sym <= 255) ? static_cast<int32_t>(sym) : 0;
      break;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      out->KIND = INPUTEVENT_POINTERMOVED;
      out->A = e.motion.x;
      out->B = e.motion.y;
      HOST.trackedinside = true;
      HOST.trackedx = e.motion.x;
      HOST.trackedy = e.motion.y;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      const int64_t bit = buttonBit(e.button.button);
      if (bit == 0) break;
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        out->KIND = e.button.clicks == 2 ? INPUTEVENT_DOUBLECLICK : INPUTEVENT_BUTTONPRESSED;
        HOST.trackedbuttons |= bit;
      } else {
        out->KIND = INPUTEVENT_BUTTONRELEASED;
        HOST.trackedbuttons &= ~bit;
      }
      out->A = static_cast<int32_t>(bit);
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      // Positive is away from the user, which moves content toward its start.
      const int64_t steps = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -int64_t{e.wheel.y} : int64_t{e.wheel.y};
      HOST.wheel = static_cast<int64_t>(static_cast<uint64_t>(HOST.wheel) + static_cast<uint64_t>(steps));
      out->KIND = INPUTEVENT_WHEEL;
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      fingerEvent(e.tfinger, e.type);
      break;
    case SDL_TEXTINPUT:
      pushTyped(e.text.text);
      break;
    default:
      break;
  }
  return -1;
}

int64_t hasscreen() { return videoUp() ? -1 : 0; }

int64_t pollPointer(INPUTHOSTPOINTER* out) {
  if (!videoUp()) return 0;
  if (SDL_GetMouseFocus() != nullptr) {
    int x = 0, y = 0;
    const Uint32 mask = SDL_GetMouseState(&x, &y);
    *out = INPUTHOSTPOINTER{x, y, HOST.wheel, buttonSet(mask)};
    return -1;
  }
  if (!HOST.trackedinside) return 0;
  *out = INPUTHOSTPOINTER{HOST.trackedx, HOST.trackedy, HOST.wheel, HOST.trackedbuttons};
  return -1;
}

int64_t touchCount() {
  // Contacts lifted since the last snapshot have now been shown once.
  for (int64_t i = HOST.contactcount - 1; i >= 0; --i) {
    if (HOST.contacts[i].lifted && HOST.contacts[i].seen) removeContact(i);
  }
  for (int64_t i = 0; i < HOST.contactcount; ++i) HOST.contacts[i].seen = true;
  return HOST.contactcount;
}

int64_t pixel(float normalised, int64_t size) {
  if (size < 1) return 0;
  if (!(normalised > 0.0f)) return 0;
  const int64_t p = static_cast<int64_t>(static_cast<double>(normalised) * static_cast<double>(size));
  return p >= size ? size - 1 : p;
}

int64_t touch(int64_t index, int64_t* x, int64_t* y, int64_t* id) {
  if (index < 0 || index >= HOST.contactcount) return 0;
  int64_t w = 0, h = 0;
  screenSize(&w, &h);
  const CONTACT& c = HOST.contacts[index];
  *x = pixel(c.x, w);
  *y = pixel(c.y, h);
  *id = c.finger;
  return -1;
}

void refreshControllers() {
  if (!HOST.controllersready) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
    HOST.controllersready = true;
  }
  for (SDL_GameController*& pad : HOST.pads) {
    if (pad != nullptr && !SDL_GameControllerGetAttached(pad)) {
      SDL_GameControllerClose(pad);
      pad = nullptr;
    }
  }
  const int joysticks = SDL_NumJoysticks();
  for (int i = 0; i < joysticks; ++i) {
    if (!SDL_IsGameController(i)) continue;
    const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(i);
    bool open = false;
    SDL_GameController** free = nullptr;
    for (SDL_GameController*& pad : HOST.pads) {
      if (pad == nullptr) {
        if (free == nullptr) free = &pad;
      } else if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == instance) {
        open = true;
      }
    }
    if (!open && free != nullptr) *free = SDL_GameControllerOpen(i);
  }
}

float stick(Sint16 v) {
  const float f = static_cast<float>(v) / 32767.0f;
  return f < -1.0f ? -1.0f : f;
}

// Closes the pads and lets go of SDL's controller support, so that SDL can
// shut down with the display.
void releaseControllers() {
  for (SDL_GameController*& c : HOST.pads) {
    if (c != nullptr) SDL_GameControllerClose(c);
    c = nullptr;
  }
  if (HOST.controllersready) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  HOST.controllersready = false;
}

int64_t pad(int64_t index, INPUTHOSTPAD* out) {
  if (!videoUp()) {
    releaseControllers();
    return 0;
  }
  if (index < 0 || index >= PADCOUNT) return 0;
  // The snapshot asks for pads 0 to 3 in turn; the list is brought up to
  // date once, with the first.
  if (index == 0) refreshControllers();
  SDL_GameController* c = HOST.pads[index];
  if (c == nullptr || !SDL_GameControllerGetAttached(c)) return 0;
  struct BUTTONBIT {
    SDL_GameControllerButton button;
    int64_t bit;
  };
  static constexpr BUTTONBIT BUTTONS[] = {
      {SDL_CONTROLLER_BUTTON_A, 1},         {SDL_CONTROLLER_BUTTON_B, 2},
      {SDL_CONTROLLER_BUTTON_X, 4},         {SDL_CONTROLLER_BUTTON_Y, 8},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 16}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 32},
      {SDL_CONTROLLER_BUTTON_LEFTSTICK, 64}, {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 128},
      {SDL_CONTROLLER_BUTTON_START, 256},   {SDL_CONTROLLER_BUTTON_BACK, 512},
      {SDL_CONTROLLER_BUTTON_GUIDE, 1024},
  };
  INPUTHOSTPAD r{};
  for (const BUTTONBIT& b : BUTTONS) {
    if (SDL_GameControllerGetButton(c, b.button)) r.BUTTONS |= b.bit;
  }
  if (SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT) >= TRIGGERPRESSED) r.BUTTONS |= 2048;
  if (SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) >= TRIGGERPRESSED) r.BUTTONS |= 4096;
  if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_UP)) r.DPAD |= 1;
  if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) r.DPAD |= 2;
  if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN)) r.DPAD |= 4;
  if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) r.DPAD |= 8;
  r.LEFTX = stick(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX));
  r.LEFTY = stick(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY));
  *out = r;
  return -1;
}

int64_t nextTyped(char* out) {
  if (HOST.typedcount == 0) return 0;
  const int64_t slot = HOST.typedhead;
  const int64_t n = HOST.typedlength[slot];
  std::memcpy(out, HOST.typed[slot], static_cast<size_t>(n));
  HOST.typedhead = (HOST.typedhead + 1) % TYPEDCAPACITY;
  --HOST.typedcount;
  return n;
}

int64_t keyDown(int64_t scancode) {
  if (!videoUp() || scancode < 0 || scancode > 255) return 0;
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  for (int i = 0; i < count && i < SDL_NUM_SCANCODES; ++i) {
    if (state[i] && SETONE.codes[i] == scancode) return -1;
  }
  return 0;
}

double clock() { return BACKEND_CLOCK(); }

}  // namespace

const INPUTHOST& INPUT_SDLHOST() {
  static const INPUTHOST host{hasscreen, nextEvent, pollPointer, screenSize, touchCount, touch, pad, nextTyped, keyDown, clock};
  return host;
}

void INPUT_SDLHOSTRESET() {
  HOST.wheel = 0;
  HOST.trackedinside = false;
  HOST.trackedx = HOST.trackedy = -1;
  HOST.trackedbuttons = 0;
  HOST.contactcount = 0;
  HOST.typedhead = HOST.typedcount = 0;
}

int64_t INPUT_SETONECODEOFSDLSCANCODE(int64_t sdlscancode) {
  if (sdlscancode < 0 || sdlscancode >= SDL_NUM_SCANCODES) return -1;
  return SETONE.codes[sdlscancode];
}
