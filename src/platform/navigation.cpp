// Navigation actions: nine device-independent actions (four directions,
// accept, back, page up, page down, menu) derived each snapshot from the key
// view and from up to four game pads, with a held state, a pressed edge that
// the directions repeat while held, and per-frame consumption. Also the
// pointer edges, the last device used and the logical touch list, which the
// navigation step builds. Invalid action numbers read false and are ignored.
#include <cstring>

#include "platform/clock.h"
#include "platform/inputstate.h"

namespace {

// The first repeat of a held direction comes this long after the press, the
// following ones at least this far apart; both are aligned to frames.
constexpr double REPEATDELAY = 0.32;
constexpr double REPEATINTERVAL = 0.11;
constexpr float STICKTHRESHOLD = 0.45f;
constexpr float MOCKPADDEADZONE = 0.001f;

struct ACTIONKEYS {
  int64_t first, second;
};
// Key sources by action; -1 when an action has one key only.
constexpr ACTIONKEYS KEYSOURCES[INPUTACTIONCOUNT] = {
    {SCANCODE_UP, SCANCODE_W},          // up
    {SCANCODE_DOWN, SCANCODE_S},        // down
    {SCANCODE_LEFT, SCANCODE_A},        // left
    {SCANCODE_RIGHT, SCANCODE_D},       // right
    {SCANCODE_ENTER, -1},               // accept
    {SCANCODE_ESCAPE, -1},              // back
    {SCANCODE_PAGEUP, -1},              // page up
    {SCANCODE_PAGEDOWN, SCANCODE_TAB},  // page down / next
    {SCANCODE_ESCAPE, -1},              // menu
};

constexpr const char* DEVICENAMES[4] = {"Keyboard", "Mouse", "Touch", "Controller"};

bool validAction(int64_t action) { return action >= 0 && action < INPUTACTIONCOUNT; }

int64_t INPUT_KEYBOARDACTIONHELD(int64_t action) {
  if (!validAction(action)) return 0;
  const ACTIONKEYS& k = KEYSOURCES[action];
  return (INPUT_KEYPRESSED(k.first) || (k.second >= 0 && INPUT_KEYPRESSED(k.second))) ? -1 : 0;
}

// One pad report into the nine contributions; several pads combine by OR.
void INPUT_ADDCONTROLLERACTIONS(const INPUTHOSTPAD& pad, bool contributions[INPUTACTIONCOUNT]) {
  if ((pad.DPAD & 1) || pad.LEFTY <= -STICKTHRESHOLD) contributions[0] = true;
  if ((pad.DPAD & 4) || pad.LEFTY >= STICKTHRESHOLD) contributions[1] = true;
  if ((pad.DPAD & 8) || pad.LEFTX <= -STICKTHRESHOLD) contributions[2] = true;
  if ((pad.DPAD & 2) || pad.LEFTX >= STICKTHRESHOLD) contributions[3] = true;
  if (pad.BUTTONS & 1) contributions[4] = true;
  if (pad.BUTTONS & 2) contributions[5] = true;
  if (pad.BUTTONS & (16 | 2048)) contributions[6] = true;
  if (pad.BUTTONS & (32 | 4096)) contributions[7] = true;
  if (pad.BUTTONS & (256 | 512)) contributions[8] = true;
}

void INPUT_UPDATEACTIONS() {
  INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  bool pad[INPUTACTIONCOUNT] = {};
  s.NAVCONTROLLERCONNECTED = 0;
  if (s.NAVMOCKACTIVE) {
    const INPUTHOSTPAD mock{s.NAVMOCKPADBUTTONS, s.NAVMOCKPADDPAD, s.NAVMOCKPADLEFTX, s.NAVMOCKPADLEFTY};
    if (mock.BUTTONS != 0 || mock.DPAD != 0 || mock.LEFTX > MOCKPADDEADZONE || mock.LEFTX < -MOCKPADDEADZONE ||
        mock.LEFTY > MOCKPADDEADZONE || mock.LEFTY < -MOCKPADDEADZONE)
      s.NAVCONTROLLERCONNECTED = -1;
    INPUT_ADDCONTROLLERACTIONS(mock, pad);
  } else {
    for (int64_t i = 0; i < 4; ++i) {
      INPUTHOSTPAD report{};
      if (INPUTCURRENTHOST.PAD(i, &report)) {
        s.NAVCONTROLLERCONNECTED = -1;
        INPUT_ADDCONTROLLERACTIONS(report, pad);
      }
    }
  }
  const double now = INPUTCURRENTHOST.CLOCK();
  for (int64_t a = 0; a < INPUTACTIONCOUNT; ++a) {
    const bool keyboard = INPUT_KEYBOARDACTIONHELD(a) != 0;
    const bool held = keyboard || pad[a];
    const bool washeld = s.NAVACTIONHELD[a] != 0;
    s.NAVACTIONPRESSED[a] = 0;
    if (held && !washeld) {
      s.NAVACTIONPRESSED[a] = -1;
      s.NAVACTIONHOLDSTARTED[a] = now;
      s.NAVACTIONLASTREPEATED[a] = now;
    } else if (held && a <= 3 && INPUT_ELAPSED(s.NAVACTIONHOLDSTARTED[a], now) >= REPEATDELAY &&
               INPUT_ELAPSED(s.NAVACTIONLASTREPEATED[a], now) >= REPEATINTERVAL) {
      s.NAVACTIONPRESSED[a] = -1;
      s.NAVACTIONLASTREPEATED[a] = now;
    }
    s.NAVACTIONHELD[a] = held ? -1 : 0;
    if (pad[a]) s.NAVLASTDEVICE = INPUTDEVICECONTROLLER;
    else if (keyboard) s.NAVLASTDEVICE = INPUTDEVICEKEYBOARD;
  }
}

// The logical touch list, with phases against the previous frame's list.
void buildTouchList(bool mapthroughbackend) {
  INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  s.NAVTOUCHCOUNT = s.INPUTTOUCHCONTACTCOUNT;
  for (int64_t i = 0; i < s.INPUTTOUCHCONTACTCOUNT; ++i) {
    const int64_t id = s.INPUTTOUCHID[i];
    int64_t x = s.INPUTTOUCHX[i], y = s.INPUTTOUCHY[i];
    if (mapthroughbackend) {
      x = INPUT_BACKENDLOGICALX(x);
      y = INPUT_BACKENDLOGICALY(y);
    }
    s.NAVTOUCHID[i] = id;
    s.NAVTOUCHX[i] = x;
    s.NAVTOUCHY[i] = y;
    s.NAVTOUCHPHASE[i] = TOUCHPHASE_BEGAN;
    for (int64_t p = 0; p < s.NAVTOUCHPREVIOUSCOUNT; ++p) {
      if (s.NAVTOUCHPREVIOUSID[p] == id) {
        s.NAVTOUCHPHASE[i] = (s.NAVTOUCHPREVIOUSX[p] != x || s.NAVTOUCHPREVIOUSY[p] != y) ? TOUCHPHASE_MOVED : TOUCHPHASE_STATIONARY;
        break;
      }
    }
  }
  for (int64_t p = 0; p < s.NAVTOUCHPREVIOUSCOUNT && s.NAVTOUCHCOUNT < INPUTTOUCHCAPACITY; ++p) {
    bool present = false;
    for (int64_t i = 0; i < s.INPUTTOUCHCONTACTCOUNT; ++i) {
      if (s.INPUTTOUCHID[i] == s.NAVTOUCHPREVIOUSID[p]) present = true;
    }
    if (present) continue;
    const int64_t n = s.NAVTOUCHCOUNT++;
    s.NAVTOUCHID[n] = s.NAVTOUCHPREVIOUSID[p];
    s.NAVTOUCHX[n] = s.NAVTOUCHPREVIOUSX[p];
    s.NAVTOUCHY[n] = s.NAVTOUCHPREVIOUSY[p];
    s.NAVTOUCHPHASE[n] = TOUCHPHASE_ENDED;
  }
  // Ended entries sit after the live ones, so the live ones are the first
  // INPUTTOUCHCONTACTCOUNT entries and carry on as they are.
  s.NAVTOUCHPREVIOUSCOUNT = s.INPUTTOUCHCONTACTCOUNT;
  for (int64_t i = 0; i < s.INPUTTOUCHCONTACTCOUNT; ++i) {
    s.NAVTOUCHPREVIOUSID[i] = s.NAVTOUCHID[i];
    s.NAVTOUCHPREVIOUSX[i] = s.NAVTOUCHX[i];
    s.NAVTOUCHPREVIOUSY[i] = s.NAVTOUCHY[i];
  }
}

}  // namespace

double INPUT_ELAPSED(double earlier, double later) {
  const double d = later - earlier;
  return d < 0.0 ? d + BACKEND_DAYSECONDS : d;
}

// The navigation step, second-last of every snapshot; the pointer has already
// been mapped to logical pixels.
void INPUT_NAVIGATIONUPDATE() {
  INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  std::memset(s.NAVACTIONCONSUMED, 0, sizeof s.NAVACTIONCONSUMED);
  std::memset(s.NAVKEYCONSUMED, 0, sizeof s.NAVKEYCONSUMED);

  const bool pointerchanged = s.MX != s.NAVPREVIOUSMOUSEX || s.MY != s.NAVPREVIOUSMOUSEY || s.MBUTTONS != s.NAVPREVIOUSMOUSEB;
  const bool primary = (s.MBUTTONS & MOUSEBUTTON_PRIMARY) != 0, wasprimary = (s.NAVPREVIOUSMOUSEB & MOUSEBUTTON_PRIMARY) != 0;
  s.NAVPOINTERPRESSED = (primary && !wasprimary) ? -1 : 0;
  s.NAVPOINTERRELEASED = (!primary && wasprimary) ? -1 : 0;
  if (s.NAVPOINTERPRESSED) {
    s.NAVPOINTERPRESSX = s.MX;
    s.NAVPOINTERPRESSY = s.MY;
  }
  if (s.NAVPOINTERRELEASED) {
    s.NAVPOINTERRELEASEX = s.MX;
    s.NAVPOINTERRELEASEY = s.MY;
  }
  s.NAVPREVIOUSMOUSEX = s.MX;
  s.NAVPREVIOUSMOUSEY = s.MY;
  s.NAVPREVIOUSMOUSEB = s.MBUTTONS;
  if (pointerchanged) s.NAVLASTDEVICE = s.INPUTTOUCHCONTACTCOUNT > 0 ? INPUTDEVICETOUCH : INPUTDEVICEMOUSE;

  buildTouchList(!s.USEMOCKTOUCH && !s.INPUTLOGICALMAPPINGACTIVE);
  INPUT_UPDATEACTIONS();
}

int64_t INPUT_ACTIONPRESSED(int64_t action) {
  if (!validAction(action) || INPUTSTATE.NAVACTIONCONSUMED[action]) return 0;
  return INPUTSTATE.NAVACTIONPRESSED[action];
}

int64_t INPUT_ACTIONHELD(int64_t action) {
  if (!validAction(action) || INPUTSTATE.NAVACTIONCONSUMED[action]) return 0;
  return INPUTSTATE.NAVACTIONHELD[action];
}

void INPUT_CONSUMEACTION(int64_t action) {
  if (validAction(action)) INPUTSTATE.NAVACTIONCONSUMED[action] = -1;
}

int64_t INPUT_LASTDEVICE() { return INPUTSTATE.NAVLASTDEVICE; }

std::string INPUT_DEVICENAME() {
  const int64_t d = INPUTSTATE.NAVLASTDEVICE;
  return DEVICENAMES[(d >= INPUTDEVICEMOUSE && d <= INPUTDEVICECONTROLLER) ? d : INPUTDEVICEKEYBOARD];
}

int64_t INPUT_CONTROLLERCONNECTED() { return INPUTSTATE.NAVCONTROLLERCONNECTED; }

int64_t INPUT_POINTERPRESSED() { return INPUTSTATE.NAVPOINTERPRESSED; }
int64_t INPUT_POINTERRELEASED() { return INPUTSTATE.NAVPOINTERRELEASED; }
int64_t INPUT_POINTERPRESSX() { return INPUTSTATE.NAVPOINTERPRESSX; }
int64_t INPUT_POINTERPRESSY() { return INPUTSTATE.NAVPOINTERPRESSY; }
int64_t INPUT_POINTERRELEASEX() { return INPUTSTATE.NAVPOINTERRELEASEX; }
int64_t INPUT_POINTERRELEASEY() { return INPUTSTATE.NAVPOINTERRELEASEY; }

void INPUT_NAVIGATIONRESET() {
  INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  for (int64_t a = 0; a < INPUTACTIONCOUNT; ++a) {
    s.NAVACTIONHELD[a] = s.NAVACTIONPRESSED[a] = s.NAVACTIONCONSUMED[a] = 0;
    s.NAVACTIONHOLDSTARTED[a] = s.NAVACTIONLASTREPEATED[a] = 0.0;
  }
  std::memset(s.NAVKEYCONSUMED, 0, sizeof s.NAVKEYCONSUMED);
  // The pad double goes on with an empty report, so that no real pad plugged
  // into the test machine can interfere.
  s.NAVMOCKACTIVE = -1;
  s.NAVMOCKPADBUTTONS = s.NAVMOCKPADDPAD = 0;
  s.NAVMOCKPADLEFTX = s.NAVMOCKPADLEFTY = 0.0f;
  s.NAVPREVIOUSMOUSEX = s.NAVPREVIOUSMOUSEY = s.NAVPREVIOUSMOUSEB = 0;
  s.NAVPOINTERPRESSED = s.NAVPOINTERRELEASED = 0;
  s.NAVPOINTERPRESSX = s.NAVPOINTERPRESSY = s.NAVPOINTERRELEASEX = s.NAVPOINTERRELEASEY = 0;
  s.NAVLASTDEVICE = INPUTDEVICEKEYBOARD;
  s.NAVCONTROLLERCONNECTED = 0;
  s.NAVTOUCHCOUNT = 0;
  s.NAVTOUCHPREVIOUSCOUNT = 0;
}

void INPUT_MOCKGAMEPAD(int64_t buttons, int64_t dpad, float stickx, float sticky) {
  INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  s.NAVMOCKACTIVE = -1;
  s.NAVMOCKPADBUTTONS = buttons;
  s.NAVMOCKPADDPAD = dpad;
  s.NAVMOCKPADLEFTX = stickx;
  s.NAVMOCKPADLEFTY = sticky;
}
