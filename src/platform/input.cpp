// The per-frame input snapshot: drains the host's event queue (at most 512
// events a frame), polls the pointer and the touch contacts, and leaves one
// consistent picture of pointer, buttons, wheel, keys, typed text, touch,
// navigation actions, focus and close request for every reader of the frame.
// Also the test doubles that can replace each source and the resume after a
// change of display. Fixed arrays only; nothing reports an error.
#include <cstring>

#include "platform/display.h"
#include "platform/inputstate.h"

INPUTSNAPSHOTSTATE INPUTSTATE;
INPUTHOST INPUTCURRENTHOST = INPUT_SDLHOST();

namespace {

constexpr int64_t VIEWPORTLIMIT = 1073741823;
constexpr int64_t RESUMEDISCARDLIMIT = 1024;

bool pointermasked() { return INPUTSTATE.POINTERDISPATCHENABLED == 0; }

bool insidewindow(int64_t x, int64_t y) {
  const INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  return x >= 0 && x < s.INPUTNATIVESCREENWIDTH && y >= 0 && y < s.INPUTNATIVESCREENHEIGHT;
}

// ---- R: the pointer event ring ----

void ringreset() {
  INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  s.INPUTPOINTEREVENTHEAD = s.INPUTPOINTEREVENTTAIL = s.INPUTPOINTEREVENTCOUNT = 0;
}

int32_t clamp32(int64_t v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

void ringqueue(int64_t x, int64_t y, int64_t buttons, int64_t doubleclick, int64_t motion) {
  INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  // A full ring is emptied first: the oldest undelivered events are lost,
  // never the newest one.
  if (s.INPUTPOINTEREVENTCOUNT >= INPUTRINGCAPACITY) ringreset();
  const int32_t t = s.INPUTPOINTEREVENTTAIL;
  s.INPUTPOINTEREVENTX[t] = clamp32(x);
  s.INPUTPOINTEREVENTY[t] = clamp32(y);
  s.INPUTPOINTEREVENTBUTTONS[t] = buttons;
  s.INPUTPOINTEREVENTDOUBLECLICK[t] = doubleclick;
  s.INPUTPOINTEREVENTISMOTION[t] = motion;
  s.INPUTPOINTEREVENTTAIL = (t + 1) % INPUTRINGCAPACITY;
  ++s.INPUTPOINTEREVENTCOUNT;
}

void ringqueuemotion(int64_t x, int64_t y) {
  INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  if (s.INPUTNATIVEBUTTONS == 0) return;
  if (s.INPUTPOINTEREVENTCOUNT > 0) {
    const int32_t newest = (s.INPUTPOINTEREVENTTAIL + INPUTRINGCAPACITY - 1) % INPUTRINGCAPACITY;
    // A drag keeps one entry that follows the pointer, so a long drag cannot
    // push the presses and releases out of the ring.
    if (s.INPUTPOINTEREVENTISMOTION[newest] && s.INPUTPOINTEREVENTBUTTONS[newest] == s.INPUTNATIVEBUTTONS) {
      s.INPUTPOINTEREVENTX[newest] = clamp32(x);
      s.INPUTPOINTEREVENTY[newest] = clamp32(y);
      return;
    }
  }
  ringqueue(x, y, s.INPUTNATIVEBUTTONS, 0, -1);
}

bool ringtake(int64_t* x, int64_t* y, int64_t* buttons, int64_t* doubleclick) {
  INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  if (s.INPUTPOINTEREVENTCOUNT == 0) return false;
  const int32_t h = s.INPUTPOINTEREVENTHEAD;
  *x = s.INPUTPOINTEREVENTX[h];
  *y = s.INPUTPOINTEREVENTY[h];
  *buttons = s.INPUTPOINTEREVENTBUTTONS[h];
  *doubleclick = s.INPUTPOINTEREVENTDOUBLECLICK[h];
  s.INPUTPOINTEREVENTHEAD = (h + 1) % INPUTRINGCAPACITY;
  --s.INPUTPOINTEREVENTCOUNT;
  return true;
}

// ---- E: events ----

void handleevent(const INPUTHOSTEVENT& e) {
  INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  switch (e.KIND) {
    case INPUTEVENT_KEYPRESS:
    case INPUTEVENT_KEYRELEASE:
    case INPUTEVENT_KEYREPEAT:
      INPUT_COLLECTNATIVEKEY(e.KIND, e.A, e.B);
      break;
    case INPUTEVENT_POINTERMOVED:
      s.INPUTNATIVEX = e.A;
      s.INPUTNATIVEY = e.B;
      ringqueuemotion(e.A, e.B);
      s.INPUTNATIVEPOINTERINSIDE = insidewindow(e.A, e.B) ? -1 : 0;
      s.INPUTNATIVEPOINTEREVENTPENDING = -1;
      break;
    case INPUTEVENT_BUTTONPRESSED:
    case INPUTEVENT_DOUBLECLICK:
      if (s.INPUTNATIVEX < 0 || s.INPUTNATIVEY < 0) s.INPUTNATIVEMOUSERESYNC = -1;
      s.INPUTNATIVEBUTTONS |= e.A;
      s.INPUTNATIVEPOINTEREVENTPENDING = -1;
      ringqueue(s.INPUTNATIVEX, s.INPUTNATIVEY, s.INPUTNATIVEBUTTONS, e.KIND == INPUTEVENT_DOUBLECLICK ? -1 : 0, 0);
      break;
    case INPUTEVENT_BUTTONRELEASED:
      s.INPUTNATIVEBUTTONS &= ~static_cast<int64_t>(e.A);
      s.INPUTNATIVEPOINTEREVENTPENDING = -1;
      ringqueue(s.INPUTNATIVEX, s.INPUTNATIVEY, s.INPUTNATIVEBUTTONS, 0, 0);
      break;
    case INPUTEVENT_WHEEL:
      s.INPUTNATIVEWHEELEVENTPENDING = -1;
      break;
    case INPUTEVENT_POINTERENTERED:
      s.INPUTNATIVEX = e.A;
      s.INPUTNATIVEY = e.B;
      s.INPUTNATIVEPOINTERINSIDE = -1;
      s.INPUTNATIVEMOUSERESYNC = -1;
      s.INPUTNATIVEPOINTEREVENTPENDING = -1;
      break;
    case INPUTEVENT_POINTERLEFT:
      s.INPUTNATIVEX = s.INPUTNATIVEY = -1;
      s.INPUTNATIVEPOINTERINSIDE = 0;
      s.INPUTNATIVEPOINTEREVENTPENDING = -1;
      break;
    case INPUTEVENT_FOCUSGAINED:
      s.INPUTWINDOWFOCUSED = -1;
      break;
    case INPUTEVENT_FOCUSLOST:
      s.INPUTWINDOWFOCUSED = 0;
      // A button let go in another window sends us no release; deliver one
      // here so that no widget keeps a drag or a press forever.
      if (s.INPUTNATIVEBUTTONS != 0) ringqueue(s.INPUTNATIVEX, s.INPUTNATIVEY, 0, 0, 0);
      s.INPUTNATIVEBUTTONS = 0;
      s.INPUTNATIVEX = s.INPUTNATIVEY = -1;
      s.INPUTNATIVEPOINTERINSIDE = 0;
      s.INPUTNATIVEPOINTEREVENTPENDING = -1;
      KEYBOARD_FOCUSLOST();
      break;
    case INPUTEVENT_CLOSE:
      s.INPUTWINDOWCLOSEREQUESTED = -1;
      break;
    case INPUTEVENT_RESIZED:
      if (e.A >= 1 && e.B >= 1) {
        s.INPUTNATIVESCREENWIDTH = e.A;
        s.INPUTNATIVESCREENHEIGHT = e.B;
        s.INPUTNATIVEPOINTERINSIDE = insidewindow(s.INPUTNATIVEX, s.INPUTNATIVEY) ? -1 : 0;
        if (s.INPUTNATIVEBUTTONS == 0) s.INPUTNATIVEMOUSERESYNC = -1;
      }
      break;
    default:
      break;
  }
}

void drainevents() {
  INPUTHOSTEVENT e{};
  for (int64_t n = 0; n < INPUTEVENTSPERSNAPSHOT; ++n) {
    if (!INPUTCURRENTHOST.NEXTEVENT(&e)) break;
    handleevent(e);
  }
}

// ---- T1 and T2: raw contacts and the touch compatibility pointer ----

void collectcontacts() {
  INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  s.INPUTTOUCHCONTACTCOUNT = 0;
  if (s.USEMOCKTOUCH) {
    const int64_t n = s.MOCKTOUCHCONTACTCOUNT < 0 ? 0 : (s.MOCKTOUCHCONTACTCOUNT > INPUTTOUCHCAPACITY ? INPUTTOUCHCAPACITY : s.MOCKTOUCHCONTACTCOUNT);
    for (int64_t i = 0; i < n; ++i) {
      s.INPUTTOUCHX[i] = s.MOCKTOUCHX[i];
      s.INPUTTOUCHY[i] = s.MOCKTOUCHY[i];
      s.INPUTTOUCHID[i] = s.MOCKTOUCHID[i];
    }
    s.INPUTTOUCHCONTACTCOUNT = n;
    return;
  }
  int64_t n = INPUTCURRENTHOST.TOUCHCOUNT();
  if (n < 0) n = 0;
  if (n > INPUTTOUCHCAPACITY) n = INPUTTOUCHCAPACITY;
  for (int64_t i = 0; i < n; ++i) {
    int64_t x = 0, y = 0, id = 0;
    if (!INPUTCURRENTHOST.TOUCH(i, &x, &y, &id)) continue;
    const int64_t k = s.INPUTTOUCHCONTACTCOUNT++;
    s.INPUTTOUCHX[k] = x;
    s.INPUTTOUCHY[k] = y;
    s.INPUTTOUCHID[k] = id;
  }
}

void resetcompatibilitypointer() {
  INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  s.INPUTTOUCHPOINTERACTIVE = 0;
  s.INPUTTOUCHPOINTERID = -1;
  s.INPUTTOUCHPOINTERSUPPRESSED = 0;
}

void applycompatibilitypointer() {
  INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  const bool contacts = s.INPUTTOUCHCONTACTCOUNT > 0;
  if (s.INPUTNATIVETOUCHOWNER) {
    if (contacts) {
      s.MX = s.INPUTNATIVEX;
      s.MY = s.INPUTNATIVEY;
      s.MBUTTONS = s.INPUTNATIVEBUTTONS;
      return;
    }
    s.INPUTNATIVETOUCHOWNER = 0;
  }
  if (s.INPUTTOUCHPOINTERSUPPRESSED) {
    if (contacts) {
      s.MX = s.INPUTTOUCHPOINTERX;
      s.MY = s.INPUTTOUCHPOINTERY;
      s.MBUTTONS &= ~int64_t{1};
      return;
    }
    s.INPUTTOUCHPOINTERSUPPRESSED = 0;
  }
  if (contacts) {
    int64_t found = -1;
    if (s.INPUTTOUCHPOINTERACTIVE) {
      for (int64_t i = 0; i < s.INPUTTOUCHCONTACTCOUNT; ++i) {
        if (s.INPUTTOUCHID[i] == s.INPUTTOUCHPOINTERID) {
          found = i;
          break;
        }
      }
    } else {
      found = 0;
    }
    if (found < 0) {
      // The finger that was the pointer lifted while others stay down: the
      // button is released, and no other finger takes over until all are up.
      s.MX = s.INPUTTOUCHPOINTERX;
      s.MY = s.INPUTTOUCHPOINTERY;
      s.MBUTTONS &= ~int64_t{1};
      s.INPUTTOUCHPOINTERACTIVE = 0;
      s.INPUTTOUCHPOINTERID = -1;
      s.INPUTTOUCHPOINTERSUPPRESSED = -1;
      return;
    }
    s.INPUTTOUCHPOINTERX = s.INPUTTOUCHX[found];
    s.INPUTTOUCHPOINTERY = s.INPUTTOUCHY[found];
    s.INPUTTOUCHPOINTERID = s.INPUTTOUCHID[found];
    s.INPUTTOUCHPOINTERACTIVE = -1;
    s.MX = s.INPUTTOUCHPOINTERX;
    s.MY = s.INPUTTOUCHPOINTERY;
    s.MBUTTONS |= 1;
    return;
  }
  if (s.INPUTTOUCHPOINTERACTIVE) {
    s.MX = s.INPUTTOUCHPOINTERX;
    s.MY = s.INPUTTOUCHPOINTERY;
    s.MBUTTONS &= ~int64_t{1};
    s.INPUTTOUCHPOINTERACTIVE = 0;
    s.INPUTTOUCHPOINTERID = -1;
  }
}

// ---- the mouse double's and the pointer's part of the snapshot ----

// Steps 4 to 7; true when a ring entry was taken.
bool snapshotpointer() {
  INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  s.MWHEELDELTA = 0;
  s.INPUTNATIVEPOINTEREVENTPENDING = 0;
  s.INPUTNATIVEWHEELEVENTPENDING = 0;

  bool pollmade = false, pollok = false;
  INPUTHOSTPOINTER p{};
  if (!s.INPUTNATIVEBUTTONSINITIALIZED || s.INPUTNATIVEMOUSERESYNC) {
    pollmade = true;
    const bool first = !s.INPUTNATIVEBUTTONSINITIALIZED;
    if (first) INPUTCURRENTHOST.SCREENSIZE(&s.INPUTNATIVESCREENWIDTH, &s.INPUTNATIVESCREENHEIGHT);
    pollok = INPUTCURRENTHOST.POLLPOINTER(&p) != 0;
    if (!pollok) {
      s.INPUTNATIVEBUTTONS = 0;
      s.INPUTNATIVEX = s.INPUTNATIVEY = -1;
    } else {
      s.MX = s.INPUTNATIVEX = p.X;
      s.MY = s.INPUTNATIVEY = p.Y;
      s.MBUTTONS = s.INPUTNATIVEBUTTONS = p.BUTTONS;
      if (s.INPUTNATIVEMOUSERESYNC && !s.INPUTNATIVEWHEELEVENTPENDING) {
        s.PREVIOUSWHEELPOSITION = p.WHEEL;
        s.WHEELPOSITIONINITIALIZED = -1;
      }
      if (first) {
        s.INPUTNATIVEPOINTERINSIDE = insidewindow(p.X, p.Y) ? -1 : 0;
        s.PREVIOUSWHEELPOSITION = p.WHEEL;
        s.WHEELPOSITIONINITIALIZED = -1;
      }
      s.INPUTNATIVEMOUSERESYNC = 0;
    }
    s.INPUTNATIVEBUTTONSINITIALIZED = -1;
  } else {
    s.MX = s.INPUTNATIVEX;
    s.MY = s.INPUTNATIVEY;
    s.MBUTTONS = s.INPUTNATIVEBUTTONS;
  }

  drainevents();

  if (s.INPUTNATIVEWHEELEVENTPENDING) {
    INPUTHOSTPOINTER q{};
    pollok = INPUTCURRENTHOST.POLLPOINTER(&q) != 0;
    if (pollok) {
      p = q;
      s.INPUTNATIVEX = q.X;
      s.INPUTNATIVEY = q.Y;
      s.INPUTNATIVEBUTTONS = q.BUTTONS;
      s.INPUTNATIVEMOUSERESYNC = 0;
    }
  }

  if (pollok) {
    if (s.WHEELPOSITIONINITIALIZED) {
      // Unsigned arithmetic: a host's wheel position may wrap.
      s.MWHEELDELTA = static_cast<int64_t>(static_cast<uint64_t>(s.MWHEELDELTA) + static_cast<uint64_t>(p.WHEEL) -
                                           static_cast<uint64_t>(s.PREVIOUSWHEELPOSITION));
    } else {
      s.WHEELPOSITIONINITIALIZED = -1;
    }
    s.PREVIOUSWHEELPOSITION = p.WHEEL;
  } else if (pollmade) {
    s.WHEELPOSITIONINITIALIZED = 0;
  }

  bool taken = false;
  if (pollok && !s.INPUTNATIVEPOINTEREVENTPENDING && s.INPUTPOINTEREVENTCOUNT == 0) {
    s.MX = s.INPUTNATIVEX = p.X;
    s.MY = s.INPUTNATIVEY = p.Y;
    s.MBUTTONS = s.INPUTNATIVEBUTTONS = p.BUTTONS;
    ringreset();
  } else {
    const bool known = s.INPUTNATIVEPOINTEREVENTPENDING || s.INPUTNATIVEBUTTONS != 0 || insidewindow(s.INPUTNATIVEX, s.INPUTNATIVEY);
    s.MX = known ? s.INPUTNATIVEX : -1;
    s.MY = known ? s.INPUTNATIVEY : -1;
    s.MBUTTONS = s.INPUTNATIVEBUTTONS;
    taken = ringtake(&s.MX, &s.MY, &s.MBUTTONS, &s.MDOUBLECLICK);
  }
  if (!taken && !pollok) {
    s.INPUTNATIVEX = s.MX;
    s.INPUTNATIVEY = s.MY;
    s.INPUTNATIVEBUTTONS = s.MBUTTONS;
  }
  return taken;
}

// Step 10: the key double's records and held state enter like host events.
void applykeydouble() {
  INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  for (int32_t i = 0; i < s.MOCKKEYEVENTLENGTH; ++i) {
    const KEYEVENTRECORD& r = s.MOCKKEYEVENTS[i];
    INPUT_RECORDKEYEVENT(r.KIND, r.SCANCODE, r.CHARACTER, r.MODIFIERS);
  }
  if (s.MOCKKEYEVENTOVERFLOW) s.INPUTKEYEVENTOVERFLOW = -1;
  s.MOCKKEYEVENTLENGTH = 0;
  s.MOCKKEYEVENTOVERFLOW = 0;
  int64_t set = 0;
  if (s.MOCKKEYS[29]) set |= 1;
  if (s.MOCKKEYS[56]) set |= 2;
  if (s.MOCKKEYS[42] || s.MOCKKEYS[54]) set |= 4;
  s.INPUTNATIVEMODIFIERS = set;
  for (int64_t j = 0; j < INPUTKEYCOUNT; ++j) {
    if (s.MOCKKEYS[j] && !s.MOCKPREVIOUSKEYS[j]) INPUT_RECORDKEYEVENT(1, j, 0, set);
    else if (!s.MOCKKEYS[j] && s.MOCKPREVIOUSKEYS[j]) INPUT_RECORDKEYEVENT(2, j, 0, set);
    s.MOCKPREVIOUSKEYS[j] = s.MOCKKEYS[j];
  }
}

// Step F: what changed since the previous snapshot.
void frameactivity() {
  INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  int64_t bits = 0;
  if (!s.INPUTACTIVITYSNAPSHOTVALID) {
    bits |= 1;
  } else {
    if (s.MX != s.INPUTACTIVITYMOUSEX || s.MY != s.INPUTACTIVITYMOUSEY) bits |= 2;
    if (s.MBUTTONS != s.INPUTACTIVITYMOUSEBUTTONS) bits |= 4;
    if (s.MWHEELDELTA != 0) bits |= 8;
  }
  bool keys = s.INPUTKEYEVENTLENGTH > 0 || s.INPUTKEYEVENTOVERFLOW;
  for (int64_t j = 0; j < INPUTKEYCOUNT && !keys; ++j) {
    if ((s.INPUTEFFECTIVEKEYPRESSED[j] != 0) != (s.INPUTACTIVITYKEYS[j] != 0) || s.INPUTKEYPRESSEVENTS[j]) keys = true;
  }
  if (keys) bits |= 16;
  if (!s.TEXTBUFFER.empty()) bits |= 32;
  if (s.INPUTWINDOWCLOSEREQUESTED) bits |= 64;
  bool touch = s.INPUTTOUCHCONTACTCOUNT != s.INPUTACTIVITYTOUCHCOUNT;
  for (int64_t i = 0; i < s.INPUTTOUCHCONTACTCOUNT && !touch; ++i) {
    if (i >= s.INPUTACTIVITYTOUCHCOUNT || s.INPUTTOUCHX[i] != s.INPUTACTIVITYTOUCHX[i] ||
        s.INPUTTOUCHY[i] != s.INPUTACTIVITYTOUCHY[i] || s.INPUTTOUCHID[i] != s.INPUTACTIVITYTOUCHID[i])
      touch = true;
  }
  if (touch) bits |= 128;

  s.INPUTACTIVITYMOUSEX = s.MX;
  s.INPUTACTIVITYMOUSEY = s.MY;
  s.INPUTACTIVITYMOUSEBUTTONS = s.MBUTTONS;
  s.INPUTACTIVITYTOUCHCOUNT = s.INPUTTOUCHCONTACTCOUNT;
  for (int64_t i = 0; i < INPUTTOUCHCAPACITY; ++i) {
    const bool used = i < s.INPUTTOUCHCONTACTCOUNT;
    s.INPUTACTIVITYTOUCHX[i] = used ? s.INPUTTOUCHX[i] : 0;
    s.INPUTACTIVITYTOUCHY[i] = used ? s.INPUTTOUCHY[i] : 0;
    s.INPUTACTIVITYTOUCHID[i] = used ? s.INPUTTOUCHID[i] : -1;
  }
  for (int64_t j = 0; j < INPUTKEYCOUNT; ++j) s.INPUTACTIVITYKEYS[j] = s.INPUTEFFECTIVEKEYPRESSED[j];
  s.INPUTACTIVITYSNAPSHOTVALID = -1;
  s.INPUTFRAMEACTIVITYFLAGS = bits;
  s.INPUTFRAMEACTIVITY = bits != 0 ? -1 : 0;
}

void clearactivity() {
  INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  s.INPUTFRAMEACTIVITY = 0;
  s.INPUTFRAMEACTIVITYFLAGS = 0;
  s.INPUTACTIVITYSNAPSHOTVALID = 0;
  s.INPUTACTIVITYMOUSEX = s.INPUTACTIVITYMOUSEY = s.INPUTACTIVITYMOUSEBUTTONS = s.INPUTACTIVITYTOUCHCOUNT = 0;
  for (int64_t i = 0; i < INPUTTOUCHCAPACITY; ++i) {
    s.INPUTACTIVITYTOUCHX[i] = s.INPUTACTIVITYTOUCHY[i] = 0;
    s.INPUTACTIVITYTOUCHID[i] = -1;
  }
  std::memset(s.INPUTACTIVITYKEYS, 0, sizeof s.INPUTACTIVITYKEYS);
}

void advanceserial() {
  // Unsigned, and never back to 0, which callers read as "no snapshot yet".
  uint64_t& serial = INPUTSTATE.INPUTFRAMESERIAL;
  serial = serial == UINT64_MAX ? 1 : serial + 1;
}

// 128-bit products for the viewport: its logical size has no bound of its own.
__extension__ typedef __int128 WIDEINT;

WIDEINT clamp128(WIDEINT v, WIDEINT hi) { return v > hi ? hi : v; }

}  // namespace

void INPUT_UPDATE() {
  INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  advanceserial();
  s.POINTERDISPATCHENABLED = -1;
  s.KEYBOARDDISPATCHENABLED = -1;
  KEYBOARD_OPENFRAME();
  s.MDOUBLECLICK = 0;

  bool taken = false;
  if (s.USEMOCKMOUSE) {
    s.MX = s.MOCKX;
    s.MY = s.MOCKY;
    s.MBUTTONS = s.MOCKBUTTONS;
    s.MWHEELDELTA = s.MOCKWHEELDELTA;
    s.MOCKWHEELDELTA = 0;
  } else {
    taken = snapshotpointer();
  }

  collectcontacts();
  if (taken) {
    resetcompatibilitypointer();
    if (s.INPUTTOUCHCONTACTCOUNT > 0) s.INPUTNATIVETOUCHOWNER = -1;
  } else {
    applycompatibilitypointer();
  }

  if (!s.USEMOCKMOUSE) INPUT_MAPNATIVETOLOGICAL(&s.MX, &s.MY);
  if (!s.USEMOCKTOUCH) {
    for (int64_t i = 0; i < s.INPUTTOUCHCONTACTCOUNT; ++i) INPUT_MAPNATIVETOLOGICAL(&s.INPUTTOUCHX[i], &s.INPUTTOUCHY[i]);
  }

  if (s.USEMOCKKEYS) applykeydouble();

  if (s.INPUTSUPPRESSBUTTONS) {
    if (s.MBUTTONS == 0) s.INPUTSUPPRESSBUTTONS = 0;
    s.MBUTTONS = 0;
    s.MDOUBLECLICK = 0;
  }

  KEYBOARD_CLOSEFRAME();
  KEYBOARD_TYPEDTEXT();

  if (!s.USEMOCKMOUSE && !s.INPUTLOGICALMAPPINGACTIVE) {
    s.MX = INPUT_BACKENDLOGICALX(s.MX);
    s.MY = INPUT_BACKENDLOGICALY(s.MY);
  }
  INPUT_NAVIGATIONUPDATE();
  frameactivity();
}

// ---- accessors ----

int64_t INPUT_FRAMESERIAL() { return static_cast<int64_t>(INPUTSTATE.INPUTFRAMESERIAL); }
int64_t INPUT_FRAMEACTIVITY() { return INPUTSTATE.INPUTFRAMEACTIVITY; }
int64_t INPUT_FRAMEACTIVITYFLAGS() { return INPUTSTATE.INPUTFRAMEACTIVITYFLAGS; }

int64_t INPUT_MOUSEX() { return pointermasked() ? -1 : INPUTSTATE.MX; }
int64_t INPUT_MOUSEY() { return pointermasked() ? -1 : INPUTSTATE.MY; }
int64_t INPUT_MOUSEBUTTONS() { return pointermasked() ? 0 : INPUTSTATE.MBUTTONS; }
int64_t INPUT_MOUSEWHEEL() { return pointermasked() ? 0 : INPUTSTATE.MWHEELDELTA; }
int64_t INPUT_MOUSEDOUBLECLICK() { return pointermasked() ? 0 : (INPUTSTATE.MDOUBLECLICK ? -1 : 0); }

void INPUT_GETPOINTERPOSITION(int64_t* x, int64_t* y) {
  if (x != nullptr) *x = INPUTSTATE.MX;
  if (y != nullptr) *y = INPUTSTATE.MY;
}
int64_t INPUT_UNMASKEDMOUSEX() { return INPUTSTATE.MX; }
int64_t INPUT_UNMASKEDMOUSEY() { return INPUTSTATE.MY; }
int64_t INPUT_UNMASKEDMOUSEBUTTONS() { return INPUTSTATE.MBUTTONS; }

int64_t INPUT_TOUCHCOUNT() { return pointermasked() ? 0 : INPUTSTATE.NAVTOUCHCOUNT; }

int64_t INPUT_TOUCH(int64_t index, int64_t* x, int64_t* y, int64_t* id) {
  int64_t dx, dy, did;
  if (x == nullptr) x = &dx;
  if (y == nullptr) y = &dy;
  if (id == nullptr) id = &did;
  *x = *y = *id = -1;
  if (pointermasked() || index < 0 || index >= INPUTSTATE.NAVTOUCHCOUNT) return 0;
  *x = INPUTSTATE.NAVTOUCHX[index];
  *y = INPUTSTATE.NAVTOUCHY[index];
  *id = INPUTSTATE.NAVTOUCHID[index];
  return -1;
}

int64_t INPUT_TOUCHX(int64_t index) {
  int64_t x, y, id;
  return INPUT_TOUCH(index, &x, &y, &id) ? x : -1;
}
int64_t INPUT_TOUCHY(int64_t index) {
  int64_t x, y, id;
  return INPUT_TOUCH(index, &x, &y, &id) ? y : -1;
}
int64_t INPUT_TOUCHID(int64_t index) {
  int64_t x, y, id;
  return INPUT_TOUCH(index, &x, &y, &id) ? id : -1;
}

int64_t INPUT_TOUCHPHASE(int64_t index) {
  if (index < 0 || index >= INPUTSTATE.NAVTOUCHCOUNT) return 4;
  return INPUTSTATE.NAVTOUCHPHASE[index];
}

int64_t INPUT_PRIMARYTOUCHINDEX() {
  for (int64_t i = 0; i < INPUTSTATE.NAVTOUCHCOUNT; ++i) {
    if (INPUTSTATE.NAVTOUCHPHASE[i] != 4) return i;
  }
  return -1;
}

int64_t INPUT_NAVIGATIONTOUCHCOUNT() { return INPUTSTATE.NAVTOUCHCOUNT; }

int64_t INPUT_NAVIGATIONTOUCH(int64_t index, int64_t* x, int64_t* y, int64_t* id) {
  if (index < 0 || index >= INPUTSTATE.NAVTOUCHCOUNT) return 0;
  if (x != nullptr) *x = INPUTSTATE.NAVTOUCHX[index];
  if (y != nullptr) *y = INPUTSTATE.NAVTOUCHY[index];
  if (id != nullptr) *id = INPUTSTATE.NAVTOUCHID[index];
  return -1;
}

int64_t INPUT_WINDOWHASFOCUS() { return INPUTSTATE.INPUTWINDOWFOCUSED; }

int64_t INPUT_TAKEWINDOWCLOSEREQUESTED() {
  const int64_t r = INPUTSTATE.INPUTWINDOWCLOSEREQUESTED;
  INPUTSTATE.INPUTWINDOWCLOSEREQUESTED = 0;
  return r;
}

void INPUT_SETDISPATCHMASK(int64_t pointerenabled, int64_t keyboardenabled) {
  INPUTSTATE.POINTERDISPATCHENABLED = pointerenabled ? -1 : 0;
  INPUTSTATE.KEYBOARDDISPATCHENABLED = keyboardenabled ? -1 : 0;
}

// ---- M: the input viewport ----

int64_t INPUT_SETLOGICALVIEWPORT(int64_t left, int64_t top, int64_t physicalwidth, int64_t physicalheight,
                                 int64_t logicalwidth, int64_t logicalheight) {
  if (left < 0 || top < 0 || physicalwidth < 1 || physicalheight < 1 || logicalwidth < 1 || logicalheight < 1) return 0;
  if (physicalwidth > VIEWPORTLIMIT - left || physicalheight > VIEWPORTLIMIT - top) return 0;
  INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  s.INPUTLOGICALMAPPINGACTIVE = -1;
  s.INPUTPHYSICALLEFT = left;
  s.INPUTPHYSICALTOP = top;
  s.INPUTPHYSICALWIDTH = physicalwidth;
  s.INPUTPHYSICALHEIGHT = physicalheight;
  s.INPUTLOGICALWIDTH = logicalwidth;
  s.INPUTLOGICALHEIGHT = logicalheight;
  return -1;
}

void INPUT_CLEARLOGICALVIEWPORT() {
  INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  s.INPUTLOGICALMAPPINGACTIVE = 0;
  s.INPUTPHYSICALLEFT = s.INPUTPHYSICALTOP = s.INPUTPHYSICALWIDTH = s.INPUTPHYSICALHEIGHT = 0;
  s.INPUTLOGICALWIDTH = s.INPUTLOGICALHEIGHT = 0;
}

int64_t INPUT_MAPNATIVETOLOGICAL(int64_t* x, int64_t* y) {
  const INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  if (x == nullptr || y == nullptr) return 0;
  if (!s.INPUTLOGICALMAPPINGACTIVE) return -1;
  const int64_t qx = *x - s.INPUTPHYSICALLEFT, qy = *y - s.INPUTPHYSICALTOP;
  if (*x < s.INPUTPHYSICALLEFT || *y < s.INPUTPHYSICALTOP || qx >= s.INPUTPHYSICALWIDTH || qy >= s.INPUTPHYSICALHEIGHT) {
    *x = -1;
    *y = -1;
    return 0;
  }
  *x = static_cast<int64_t>(clamp128(static_cast<WIDEINT>(qx) * s.INPUTLOGICALWIDTH / s.INPUTPHYSICALWIDTH, s.INPUTLOGICALWIDTH - 1));
  *y = static_cast<int64_t>(clamp128(static_cast<WIDEINT>(qy) * s.INPUTLOGICALHEIGHT / s.INPUTPHYSICALHEIGHT, s.INPUTLOGICALHEIGHT - 1));
  return -1;
}

int64_t INPUT_MAPLOGICALTONATIVE(int64_t* x, int64_t* y) {
  const INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  if (x == nullptr || y == nullptr) return 0;
  if (!s.INPUTLOGICALMAPPINGACTIVE) return -1;
  if (*x < 0 || *y < 0 || *x >= s.INPUTLOGICALWIDTH || *y >= s.INPUTLOGICALHEIGHT) return 0;
  const WIDEINT nx = (static_cast<WIDEINT>(*x) * s.INPUTPHYSICALWIDTH + s.INPUTLOGICALWIDTH / 2) / s.INPUTLOGICALWIDTH;
  const WIDEINT ny = (static_cast<WIDEINT>(*y) * s.INPUTPHYSICALHEIGHT + s.INPUTLOGICALHEIGHT / 2) / s.INPUTLOGICALHEIGHT;
  *x = s.INPUTPHYSICALLEFT + static_cast<int64_t>(clamp128(nx, s.INPUTPHYSICALWIDTH - 1));
  *y = s.INPUTPHYSICALTOP + static_cast<int64_t>(clamp128(ny, s.INPUTPHYSICALHEIGHT - 1));
  return -1;
}

// ---- host selection ----

void INPUT_SETHOST(const INPUTHOST* host) { INPUTCURRENTHOST = host != nullptr ? *host : INPUT_SDLHOST(); }

void INPUT_SETFRAMESERIALFORTEST(uint64_t serial) { INPUTSTATE.INPUTFRAMESERIAL = serial; }

void INPUT_LIVEFORTEST() { INPUTSTATE = INPUTSNAPSHOTSTATE{}; }

// ---- test doubles ----

void INPUT_MOCKMOUSE(int64_t x, int64_t y, int64_t buttons, int64_t wheel) {
  INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  s.MOCKX = x;
  s.MOCKY = y;
  s.MOCKBUTTONS = buttons;
  s.MOCKWHEELDELTA = wheel;
  s.USEMOCKMOUSE = 1;
}

void INPUT_MOCKTOUCHCOUNT(int64_t count) {
  INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  s.MOCKTOUCHCONTACTCOUNT = count < 0 ? 0 : (count > INPUTTOUCHCAPACITY ? INPUTTOUCHCAPACITY : count);
  s.USEMOCKTOUCH = 1;
}

void INPUT_MOCKTOUCH(int64_t index, int64_t x, int64_t y, int64_t id) {
  if (index < 0 || index >= INPUTTOUCHCAPACITY) return;
  INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  s.MOCKTOUCHX[index] = x;
  s.MOCKTOUCHY[index] = y;
  s.MOCKTOUCHID[index] = id;
  if (s.MOCKTOUCHCONTACTCOUNT < index + 1) s.MOCKTOUCHCONTACTCOUNT = index + 1;
  s.USEMOCKTOUCH = 1;
}

void INPUT_MOCKKEY(int64_t scancode, int64_t held) {
  if (scancode < 0 || scancode >= INPUTKEYCOUNT) return;
  INPUTSTATE.MOCKKEYS[scancode] = held ? -1 : 0;
  INPUTSTATE.USEMOCKKEYS = 1;
  INPUT_REBUILDKEYVIEW();
}

int64_t INPUT_MOCKKEYEVENT(int64_t kind, int64_t scancode, int64_t character, int64_t modifiers) {
  if (kind < 1 || kind > 3 || scancode < 0 || scancode > 255 || character < 0 || character > 255 || modifiers < 0 ||
      modifiers > 7)
    return 0;
  INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  s.USEMOCKKEYS = 1;
  if (s.MOCKKEYEVENTLENGTH >= INPUTKEYQUEUECAPACITY) {
    s.MOCKKEYEVENTOVERFLOW = -1;
    return 0;
  }
  s.MOCKKEYEVENTS[s.MOCKKEYEVENTLENGTH++] =
      KEYEVENTRECORD{static_cast<int32_t>(kind), static_cast<int32_t>(scancode),
                     kind == 2 ? 0 : static_cast<int32_t>(character), static_cast<int32_t>(modifiers)};
  return -1;
}

void INPUT_MOCKKEYPRESS(int64_t scancode, int64_t modifiers) {
  if (scancode < 0 || scancode > 255 || modifiers < 0 || modifiers > 7) return;
  INPUT_MOCKKEYEVENT(1, scancode, 0, modifiers);
}

void INPUT_MOCKCONTROLSHORTCUT(int64_t scancode) { INPUT_MOCKKEYPRESS(scancode, 1); }

void INPUT_MOCKTEXT(const std::string& text) {
  INPUTSTATE.MOCKTEXT = text;
  INPUTSTATE.USEMOCKTEXT = 1;
}

void INPUT_RESETFORTEST() {
  INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  advanceserial();
  INPUT_NAVIGATIONRESET();
  INPUT_CLEARLOGICALVIEWPORT();
  s.INPUTKEYBATCHACTIVE = 0;
  clearactivity();
  s.INPUTTEXTBOUNDARYREACHED = 0;
  s.INPUTTEXTBOUNDARYCHARACTERCOUNT = 0;
  s.USEMOCKTOUCH = 1;
  s.MOCKTOUCHCONTACTCOUNT = 0;
  s.INPUTTOUCHCONTACTCOUNT = 0;
  resetcompatibilitypointer();
  s.INPUTNATIVETOUCHOWNER = 0;
  KEYBOARD_CLEARQUEUES();
  KEYBOARD_RELEASEALL();
  s.INPUTSUPPRESSBUTTONS = 0;
  s.INPUTSUPPRESSTEXT = 0;
  s.MX = s.MY = s.MWHEELDELTA = s.MBUTTONS = s.MDOUBLECLICK = 0;
  s.MOCKX = s.MOCKY = s.MOCKBUTTONS = s.MOCKWHEELDELTA = 0;
  s.WHEELPOSITIONINITIALIZED = 0;
  s.PREVIOUSWHEELPOSITION = 0;
  s.USEMOCKMOUSE = s.USEMOCKKEYS = s.USEMOCKTEXT = 1;
  s.TEXTBUFFER.clear();
  s.MOCKTEXT.clear();
  s.POINTERDISPATCHENABLED = s.KEYBOARDDISPATCHENABLED = -1;
  ringreset();
  s.INPUTNATIVEX = s.INPUTNATIVEY = s.INPUTNATIVEBUTTONS = 0;
  s.INPUTNATIVEBUTTONSINITIALIZED = s.INPUTNATIVEPOINTERINSIDE = 0;
  s.INPUTNATIVESCREENWIDTH = s.INPUTNATIVESCREENHEIGHT = 0;
  s.INPUTNATIVEMOUSERESYNC = s.INPUTNATIVEPOINTEREVENTPENDING = s.INPUTNATIVEWHEELEVENTPENDING = 0;
  s.INPUTWINDOWCLOSEREQUESTED = 0;
  s.INPUTWINDOWFOCUSED = -1;
  for (int64_t j = 0; j < INPUTKEYCOUNT; ++j) {
    s.MOCKKEYS[j] = s.MOCKPREVIOUSKEYS[j] = 0;
    s.INPUTTEXTBOUNDARYKEYS[j] = 0;
    s.INPUTSUPPRESSEDKEYS[j] = 0;
    s.INPUTKEYPRESSEVENTS[j] = 0;
    s.INPUTKEYPRESSCHORDS[j] = 0;
    s.INPUTKEYOVERRIDEACTIVE[j] = s.INPUTKEYOVERRIDETARGET[j] = 0;
    s.INPUTEFFECTIVEKEYPRESSED[j] = s.INPUTEFFECTIVEKEYPRESSEVENTS[j] = 0;
    s.INPUTEFFECTIVEKEYPRESSCHORDS[j] = 0;
  }
}

void INPUT_RESUMEAFTERSCREENCHANGE() {
  INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  advanceserial();
  s.INPUTTOUCHCONTACTCOUNT = 0;
  resetcompatibilitypointer();
  s.INPUTNATIVETOUCHOWNER = 0;
  clearactivity();

  KEYBOARD_CLEARQUEUES();
  KEYBOARD_RELEASEALL();
  s.MBUTTONS = s.MWHEELDELTA = s.MDOUBLECLICK = 0;
  s.MOCKWHEELDELTA = 0;
  s.WHEELPOSITIONINITIALIZED = 0;
  s.TEXTBUFFER.clear();
  s.MOCKTEXT.clear();
  ringreset();
  s.INPUTNATIVEBUTTONS = 0;
  s.INPUTNATIVEBUTTONSINITIALIZED = 0;
  s.INPUTNATIVEPOINTERINSIDE = 0;
  s.INPUTNATIVESCREENWIDTH = s.INPUTNATIVESCREENHEIGHT = 0;
  s.INPUTNATIVEMOUSERESYNC = s.INPUTNATIVEPOINTEREVENTPENDING = s.INPUTNATIVEWHEELEVENTPENDING = 0;
  s.INPUTWINDOWCLOSEREQUESTED = 0;
  s.INPUTWINDOWFOCUSED = -1;
  s.POINTERDISPATCHENABLED = s.KEYBOARDDISPATCHENABLED = -1;
  s.INPUTSUPPRESSBUTTONS = -1;
  s.INPUTSUPPRESSTEXT = 0;

  const bool screen = INPUTCURRENTHOST.HASSCREEN() != 0;
  if (screen) {
    // What was queued for the old display is dropped, except what the
    // program must not miss: a close request and the focus.
    INPUTHOSTEVENT e{};
    for (int64_t n = 0; n < RESUMEDISCARDLIMIT && INPUTCURRENTHOST.NEXTEVENT(&e); ++n) {
      if (e.KIND == INPUTEVENT_CLOSE) s.INPUTWINDOWCLOSEREQUESTED = -1;
      else if (e.KIND == INPUTEVENT_FOCUSGAINED) s.INPUTWINDOWFOCUSED = -1;
      else if (e.KIND == INPUTEVENT_FOCUSLOST) s.INPUTWINDOWFOCUSED = 0;
    }
    if (!s.USEMOCKTEXT) {
      char one[8];
      for (int64_t n = 0; n < RESUMEDISCARDLIMIT && INPUTCURRENTHOST.NEXTTYPED(one) > 0; ++n) {
      }
    }
  }
  for (int64_t j = 0; j < INPUTKEYCOUNT; ++j) {
    s.INPUTKEYPRESSEVENTS[j] = 0;
    s.INPUTKEYPRESSCHORDS[j] = 0;
    s.MOCKPREVIOUSKEYS[j] = s.MOCKKEYS[j];
    if (!s.USEMOCKKEYS && screen) s.INPUTNATIVEKEYS[j] = INPUTCURRENTHOST.KEYDOWN(j) ? -1 : 0;
    if (INPUT_RAWKEYPRESSED(j)) s.INPUTSUPPRESSEDKEYS[j] = -1;
    s.INPUTKEYOVERRIDEACTIVE[j] = s.INPUTKEYOVERRIDETARGET[j] = 0;
    s.INPUTEFFECTIVEKEYPRESSED[j] = s.INPUTEFFECTIVEKEYPRESSEVENTS[j] = 0;
    s.INPUTEFFECTIVEKEYPRESSCHORDS[j] = 0;
  }
}

// ---- the display's mapping ----

int64_t INPUT_BACKENDLOGICALX(int64_t x) { return BACKEND_PHYSICALTOLOGICALX(x); }
int64_t INPUT_BACKENDLOGICALY(int64_t y) { return BACKEND_PHYSICALTOLOGICALY(y); }
