// The per-frame input snapshot: drains the host's event queue (at most 512
// events a frame), polls the pointer and the touch contacts, and leaves one
// consistent picture of pointer, buttons, wheel, keys, typed text, touch,
// navigation actions, focus and close request for every reader of the frame.
// Also the accessors that read the picture, the choice of input host and the
// resume after a change of display; the test doubles live in inputmock.cpp and
// the viewport mapping in inputviewport.cpp. Fixed arrays only; nothing
// reports an error.
#include <cstring>

#include "platform/display.h"
#include "platform/inputstate.h"

// Keeps one shared state record and rebuilds the frame's view of it on each INPUT_UPDATE call. The
// INPUTNATIVE fields follow the newest host state, while MX, MY and MBUTTONS are what the frame's
// readers see, so the two differ while the ring still holds older events. An update settles the
// pointer first, from a test double, a poll or the oldest ring entry. It then lets touch stand in
// for the pointer, maps native positions to logical ones, and ends with keys, navigation and the
// activity bits, which compare the finished picture with the previous one. Flags are -1 for true
// and 0 for false.
INPUTSNAPSHOTSTATE INPUTSTATE;
// Held by value: INPUT_SETHOST copies the caller's table, so that table need not outlive the call.
INPUTHOST INPUTCURRENTHOST = INPUT_SDLHOST();

// The steps that the snapshot, the test doubles and the resume after a
// change of display share.

void inputAdvanceSerial() {
  // Unsigned, and never back to 0, which callers read as "no snapshot yet".
  uint64_t& serial = INPUTSTATE.INPUTFRAMESERIAL;
  serial = serial == UINT64_MAX ? 1 : serial + 1;
}

// Only the indexes and the count are cleared. Old entries stay in the arrays, but ringTake checks
// the count first and so cannot reach them.
void inputRingReset() {
  INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  s.INPUTPOINTEREVENTHEAD = s.INPUTPOINTEREVENTTAIL = s.INPUTPOINTEREVENTCOUNT = 0;
}

// The id -1 means that no finger is followed. INPUTNATIVETOUCHOWNER is left alone, because
// INPUT_UPDATE may set it straight after this call.
void inputResetTouchPointer() {
  INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  s.INPUTTOUCHPOINTERACTIVE = 0;
  s.INPUTTOUCHPOINTERID = -1;
  s.INPUTTOUCHPOINTERSUPPRESSED = 0;
}

// With the valid flag at 0, the next noteFrameActivity reports bit 1 and skips the pointer and
// wheel comparisons, while keys and touch are compared with the empty values written here.
void inputClearActivity() {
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

namespace {

// Bounds each of the two discard loops of the resume, so a host that keeps producing events cannot
// hold it there; whatever is left waits for the next update.
constexpr int64_t RESUMEDISCARDLIMIT = 1024;

bool pointerMasked() { return INPUTSTATE.POINTERDISPATCHENABLED == 0; }

// The far edges are outside: at a width of 800, x = 799 is inside and 800 is not. While the size
// is still 0 x 0 every point is outside.
bool insideWindow(int64_t x, int64_t y) {
  const INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  return x >= 0 && x < s.INPUTNATIVESCREENWIDTH && y >= 0 && y < s.INPUTNATIVESCREENHEIGHT;
}

// The pointer event ring keeps each press, release and drag of the frame in
// order, so that a click shorter than a frame still reaches the widgets as a
// press in one snapshot and a release in the next.

int32_t clamp32(int64_t v) {
  // Saturates instead of wrapping, so a position of 3,000,000,000 becomes 2,147,483,647 and keeps
  // its sign.
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// The buttons are the whole mask after the event, not the one button that changed. The motion flag
// marks entries that ringQueueMotion may later overwrite.
void ringQueue(int64_t x, int64_t y, int64_t buttons, int64_t doubleclick, int64_t motion) {
  INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  // A full ring is emptied first: the oldest undelivered events are lost,
  // never the newest one.
  if (s.INPUTPOINTEREVENTCOUNT >= INPUTRINGCAPACITY) inputRingReset();
  // The tail is the next free slot, and equals (head + count) modulo the capacity; every change to
  // the ring has to keep the three in step.
  const int32_t t = s.INPUTPOINTEREVENTTAIL;
  s.INPUTPOINTEREVENTX[t] = clamp32(x);
  s.INPUTPOINTEREVENTY[t] = clamp32(y);
  s.INPUTPOINTEREVENTBUTTONS[t] = buttons;
  s.INPUTPOINTEREVENTDOUBLECLICK[t] = doubleclick;
  s.INPUTPOINTEREVENTISMOTION[t] = motion;
  s.INPUTPOINTEREVENTTAIL = (t + 1) % INPUTRINGCAPACITY;
  ++s.INPUTPOINTEREVENTCOUNT;
}

void ringQueueMotion(int64_t x, int64_t y) {
  INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  // Movement with no button held is not queued: hovering needs only the latest position, which
  // handleEvent keeps in INPUTNATIVEX and INPUTNATIVEY.
  if (s.INPUTNATIVEBUTTONS == 0) return;
  if (s.INPUTPOINTEREVENTCOUNT > 0) {
    // Adding the capacity first keeps the index from going negative: with the tail at 0 the newest
    // entry is at capacity - 1.
    const int32_t newest = (s.INPUTPOINTEREVENTTAIL + INPUTRINGCAPACITY - 1) % INPUTRINGCAPACITY;
    // A drag keeps one entry that follows the pointer, so a long drag cannot
    // push the presses and releases out of the ring.
    if (s.INPUTPOINTEREVENTISMOTION[newest] && s.INPUTPOINTEREVENTBUTTONS[newest] == s.INPUTNATIVEBUTTONS) {
      s.INPUTPOINTEREVENTX[newest] = clamp32(x);
      s.INPUTPOINTEREVENTY[newest] = clamp32(y);
      return;
    }
  }
  ringQueue(x, y, s.INPUTNATIVEBUTTONS, 0, -1);
}

// Takes one entry, the oldest. On an empty ring the outputs are untouched, so the values
// snapshotPointer put there beforehand stand.
bool ringTake(int64_t* x, int64_t* y, int64_t* buttons, int64_t* doubleclick) {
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

// One host event into the native pointer, key, focus and window state.

void handleEvent(const INPUTHOSTEVENT& e) {
  INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  switch (e.KIND) {
    case INPUTEVENT_KEYPRESS: INPUT_COLLECTNATIVEKEY(KEYEVENT_PRESS, e.A, e.B); break;
    case INPUTEVENT_KEYRELEASE: INPUT_COLLECTNATIVEKEY(KEYEVENT_RELEASE, e.A, e.B); break;
    case INPUTEVENT_KEYREPEAT: INPUT_COLLECTNATIVEKEY(KEYEVENT_REPEAT, e.A, e.B); break;
    case INPUTEVENT_POINTERMOVED:
      s.INPUTNATIVEX = e.A;
      s.INPUTNATIVEY = e.B;
      ringQueueMotion(e.A, e.B);
      s.INPUTNATIVEPOINTERINSIDE = insideWindow(e.A, e.B) ? -1 : 0;
      s.INPUTNATIVEPOINTEREVENTPENDING = -1;
      break;
    case INPUTEVENT_BUTTONPRESSED:
    case INPUTEVENT_DOUBLECLICK:
      // A negative position may mean the pointer's place is unknown, so the next snapshot is told
      // to poll for it. The press is still queued now with the position as it stands.
      if (s.INPUTNATIVEX < 0 || s.INPUTNATIVEY < 0) s.INPUTNATIVEMOUSERESYNC = -1;
      s.INPUTNATIVEBUTTONS |= e.A;
      s.INPUTNATIVEPOINTEREVENTPENDING = -1;
      ringQueue(s.INPUTNATIVEX, s.INPUTNATIVEY, s.INPUTNATIVEBUTTONS, e.KIND == INPUTEVENT_DOUBLECLICK ? -1 : 0, 0);
      break;
    case INPUTEVENT_BUTTONRELEASED:
      // Widened before the complement, so that the upper bits of the mask stay set. With buttons 3
      // held, releasing 1 leaves 2.
      s.INPUTNATIVEBUTTONS &= ~static_cast<int64_t>(e.A);
      s.INPUTNATIVEPOINTEREVENTPENDING = -1;
      ringQueue(s.INPUTNATIVEX, s.INPUTNATIVEY, s.INPUTNATIVEBUTTONS, 0, 0);
      break;
    case INPUTEVENT_WHEEL:
      // The event's own amount is not used: the flag makes snapshotPointer poll the host after the
      // drain and take the difference of wheel positions.
      s.INPUTNATIVEWHEELEVENTPENDING = -1;
      break;
    case INPUTEVENT_POINTERENTERED:
      s.INPUTNATIVEX = e.A;
      s.INPUTNATIVEY = e.B;
      s.INPUTNATIVEPOINTERINSIDE = -1;
      // Buttons may have changed while the pointer was elsewhere. The flag is read before the
      // events are drained, so the poll happens in the next snapshot.
      s.INPUTNATIVEMOUSERESYNC = -1;
      s.INPUTNATIVEPOINTEREVENTPENDING = -1;
      break;
    case INPUTEVENT_POINTERLEFT:
      // The buttons are kept, so a drag that leaves the window goes on until its release or the
      // loss of focus.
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
      if (s.INPUTNATIVEBUTTONS != 0) ringQueue(s.INPUTNATIVEX, s.INPUTNATIVEY, 0, 0, 0);
      // Cleared only after the release has been queued, which needs the old position and the test
      // for held buttons.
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
      // A size below 1 is ignored, so insideWindow keeps the last usable bounds.
      if (e.A >= 1 && e.B >= 1) {
        s.INPUTNATIVESCREENWIDTH = e.A;
        s.INPUTNATIVESCREENHEIGHT = e.B;
        s.INPUTNATIVEPOINTERINSIDE = insideWindow(s.INPUTNATIVEX, s.INPUTNATIVEY) ? -1 : 0;
        // No poll is asked for while a button is held, so the buttons followed through events are
        // not overwritten in the middle of a drag.
        if (s.INPUTNATIVEBUTTONS == 0) s.INPUTNATIVEMOUSERESYNC = -1;
      }
      break;
    default:
      break;
  }
}

void drainEvents() {
  INPUTHOSTEVENT e{};
  // Events beyond the limit stay in the host's queue for the next snapshot.
  for (int64_t n = 0; n < INPUTEVENTSPERSNAPSHOT; ++n) {
    if (!INPUTCURRENTHOST.NEXTEVENT(&e)) break;
    handleEvent(e);
  }
}

// The raw touch contacts of the frame, and the first finger standing in for
// the mouse for widgets that only know a pointer.

void collectContacts() {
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
    // A contact the host cannot give is skipped and the rest close up: if contact 1 of 0, 1 and 2
    // fails, contact 2 lands in slot 1. A finger's index can therefore change between frames, but
    // not its id.
    if (!INPUTCURRENTHOST.TOUCH(i, &x, &y, &id)) continue;
    const int64_t k = s.INPUTTOUCHCONTACTCOUNT++;
    s.INPUTTOUCHX[k] = x;
    s.INPUTTOUCHY[k] = y;
    s.INPUTTOUCHID[k] = id;
  }
}

void applyTouchPointer() {
  INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  const bool contacts = s.INPUTTOUCHCONTACTCOUNT > 0;
  // Set by INPUT_UPDATE when a queued pointer event arrived with fingers down. Following a finger
  // as well would give the widgets a second press for the same touch.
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
      // Matched by id, because the index of a finger can shift when another one lifts.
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
    s.MBUTTONS |= MOUSEBUTTON_PRIMARY;
    return;
  }
  // The last finger has just lifted: this one frame shows the release at the finger's last
  // position, and the next frame shows the native pointer again.
  if (s.INPUTTOUCHPOINTERACTIVE) {
    s.MX = s.INPUTTOUCHPOINTERX;
    s.MY = s.INPUTTOUCHPOINTERY;
    s.MBUTTONS &= ~int64_t{1};
    s.INPUTTOUCHPOINTERACTIVE = 0;
    s.INPUTTOUCHPOINTERID = -1;
  }
}

// The pointer's part of the snapshot: a poll when the native state is not
// yet known or must be resynchronised, the frame's events, the wheel delta,
// and then either the polled pointer (nothing queued) or the oldest entry of
// the ring. True when a ring entry was taken.
bool snapshotPointer() {
  INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  s.MWHEELDELTA = 0;
  // These two flags describe only the coming drain, so they must be cleared before it.
  s.INPUTNATIVEPOINTEREVENTPENDING = 0;
  s.INPUTNATIVEWHEELEVENTPENDING = 0;

  bool pollmade = false, pollok = false;
  INPUTHOSTPOINTER p{};
  if (!s.INPUTNATIVEBUTTONSINITIALIZED || s.INPUTNATIVEMOUSERESYNC) {
    pollmade = true;
    const bool first = !s.INPUTNATIVEBUTTONSINITIALIZED;
    // The size is asked for only at the first poll; later changes come from resize events.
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
        // Takes the wheel's present position as the new base, so that turns made while the state
        // was out of step are not reported: with 10 before and 25 now, this poll gives a delta of
        // 0.
        s.PREVIOUSWHEELPOSITION = p.WHEEL;
        s.WHEELPOSITIONINITIALIZED = -1;
      }
      if (first) {
        s.INPUTNATIVEPOINTERINSIDE = insideWindow(p.X, p.Y) ? -1 : 0;
        s.PREVIOUSWHEELPOSITION = p.WHEEL;
        s.WHEELPOSITIONINITIALIZED = -1;
      }
      // Cleared only after a successful poll, so a failed resynchronisation is tried again in the
      // next snapshot.
      s.INPUTNATIVEMOUSERESYNC = 0;
    }
    s.INPUTNATIVEBUTTONSINITIALIZED = -1;
  } else {
    s.MX = s.INPUTNATIVEX;
    s.MY = s.INPUTNATIVEY;
    s.MBUTTONS = s.INPUTNATIVEBUTTONS;
  }

  // The poll above is older than these events, which is why its pointer values are used further
  // down only when no pointer event came in.
  drainEvents();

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
    // The delta needs a base: from 120 to 123 it is 3, while with no base the position is only
    // recorded and the delta stays 0.
    if (s.WHEELPOSITIONINITIALIZED) {
      // Unsigned arithmetic: a host's wheel position may wrap.
      s.MWHEELDELTA = static_cast<int64_t>(static_cast<uint64_t>(s.MWHEELDELTA) + static_cast<uint64_t>(p.WHEEL) -
                                           static_cast<uint64_t>(s.PREVIOUSWHEELPOSITION));
    } else {
      s.WHEELPOSITIONINITIALIZED = -1;
    }
    s.PREVIOUSWHEELPOSITION = p.WHEEL;
  } else if (pollmade) {
    // After a failed first or resynchronising poll the base is forgotten. If only the poll for a
    // wheel event failed, the base stays, and the movement shows up at the next successful poll.
    s.WHEELPOSITIONINITIALIZED = 0;
  }

  bool taken = false;
  if (pollok && !s.INPUTNATIVEPOINTEREVENTPENDING && s.INPUTPOINTEREVENTCOUNT == 0) {
    s.MX = s.INPUTNATIVEX = p.X;
    s.MY = s.INPUTNATIVEY = p.Y;
    s.MBUTTONS = s.INPUTNATIVEBUTTONS = p.BUTTONS;
    inputRingReset();
  } else {
    // A position outside the window counts only after a pointer event in this frame or while a
    // button is held, as in a drag past the edge; otherwise readers get -1.
    const bool known = s.INPUTNATIVEPOINTEREVENTPENDING || s.INPUTNATIVEBUTTONS != 0 || insideWindow(s.INPUTNATIVEX, s.INPUTNATIVEY);
    s.MX = known ? s.INPUTNATIVEX : -1;
    s.MY = known ? s.INPUTNATIVEY : -1;
    s.MBUTTONS = s.INPUTNATIVEBUTTONS;
    // Overwrites the values just set with the oldest entry, while the native fields stay at the
    // newest. A press and a release drained together thus give MBUTTONS 1 in this frame and 0 in
    // the next.
    taken = ringTake(&s.MX, &s.MY, &s.MBUTTONS, &s.MDOUBLECLICK);
  }
  // When an entry was taken, MX and MY are older than the native fields and must not be written
  // back over them.
  if (!taken && !pollok) {
    s.INPUTNATIVEX = s.MX;
    s.INPUTNATIVEY = s.MY;
    s.INPUTNATIVEBUTTONS = s.MBUTTONS;
  }
  return taken;
}

// The key double's records and held keys enter the key view like host events.
void applyKeyDouble() {
  INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  for (int32_t i = 0; i < s.MOCKKEYEVENTLENGTH; ++i) {
    const KEYEVENTRECORD& r = s.MOCKKEYEVENTS[i];
    INPUT_RECORDKEYEVENT(r.KIND, r.SCANCODE, r.CHARACTER, r.MODIFIERS);
  }
  if (s.MOCKKEYEVENTOVERFLOW) s.INPUTKEYEVENTOVERFLOW = -1;
  // The records are used up once, while the held keys in MOCKKEYS stay until the double changes
  // them.
  s.MOCKKEYEVENTLENGTH = 0;
  s.MOCKKEYEVENTOVERFLOW = 0;
  // The modifiers are gathered before the edges below, so a Ctrl and a letter set down in the same
  // frame both carry the Ctrl bit.
  int64_t set = 0;
  if (s.MOCKKEYS[SCANCODE_CTRL]) set |= KEYMODIFIER_CTRL;
  if (s.MOCKKEYS[SCANCODE_ALT]) set |= KEYMODIFIER_ALT;
  if (s.MOCKKEYS[SCANCODE_LEFTSHIFT] || s.MOCKKEYS[SCANCODE_RIGHTSHIFT]) set |= KEYMODIFIER_SHIFT;
  s.INPUTNATIVEMODIFIERS = set;
  for (int64_t j = 0; j < INPUTKEYCOUNT; ++j) {
    // Only a change since the previous frame makes a record: a key held for ten frames gives one
    // press and, when let go, one release.
    if (s.MOCKKEYS[j] && !s.MOCKPREVIOUSKEYS[j]) INPUT_RECORDKEYEVENT(KEYEVENT_PRESS, j, 0, set);
    else if (!s.MOCKKEYS[j] && s.MOCKPREVIOUSKEYS[j]) INPUT_RECORDKEYEVENT(KEYEVENT_RELEASE, j, 0, set);
    s.MOCKPREVIOUSKEYS[j] = s.MOCKKEYS[j];
  }
}

// The activity bits: what changed since the previous snapshot.
void noteFrameActivity() {
  INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  // The bits add up: 1 no previous snapshot, 2 pointer moved, 4 buttons, 8 wheel, 16 keys, 32
  // text, 64 close request, 128 touch. A move with a press is 6.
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
    // The press count catches a key that went down and up within the frame, whose held state looks
    // unchanged.
    if ((s.INPUTEFFECTIVEKEYPRESSED[j] != 0) != (s.INPUTACTIVITYKEYS[j] != 0) || s.INPUTKEYPRESSEVENTS[j]) keys = true;
  }
  if (keys) bits |= 16;
  if (!s.TEXTBUFFER.empty()) bits |= 32;
  // The request stays set until it is taken, so this bit comes back every frame until then.
  if (s.INPUTWINDOWCLOSEREQUESTED) bits |= 64;
  bool touch = s.INPUTTOUCHCONTACTCOUNT != s.INPUTACTIVITYTOUCHCOUNT;
  for (int64_t i = 0; i < s.INPUTTOUCHCONTACTCOUNT && !touch; ++i) {
    if (i >= s.INPUTACTIVITYTOUCHCOUNT || s.INPUTTOUCHX[i] != s.INPUTACTIVITYTOUCHX[i] ||
        s.INPUTTOUCHY[i] != s.INPUTACTIVITYTOUCHY[i] || s.INPUTTOUCHID[i] != s.INPUTACTIVITYTOUCHID[i])
      touch = true;
  }
  if (touch) bits |= 128;

  // Saved only after all comparisons, as the base for the next frame. Unused touch slots are reset
  // so that no old contact lingers in them.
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

}  // namespace

// Meant to run once a frame: each call hands out at most one ring entry, so a second call would
// replace a press before the widgets had seen it.
void INPUT_UPDATE() {
  INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  inputAdvanceSerial();
  // A mask set by INPUT_SETDISPATCHMASK therefore lasts only until the next update.
  s.POINTERDISPATCHENABLED = -1;
  s.KEYBOARDDISPATCHENABLED = -1;
  KEYBOARD_OPENFRAME();
  s.MDOUBLECLICK = 0;

  bool taken = false;
  // With the pointer double in use snapshotPointer does not run, so it drains no host events. The
  // double's position and buttons persist, but its wheel delta is delivered once.
  if (s.USEMOCKMOUSE) {
    s.MX = s.MOCKX;
    s.MY = s.MOCKY;
    s.MBUTTONS = s.MOCKBUTTONS;
    s.MWHEELDELTA = s.MOCKWHEELDELTA;
    s.MOCKWHEELDELTA = 0;
  } else {
    taken = snapshotPointer();
  }

  collectContacts();
  // A queued pointer event goes before touch. If fingers are down, the host's pointer then stays
  // in charge until they lift.
  if (taken) {
    inputResetTouchPointer();
    if (s.INPUTTOUCHCONTACTCOUNT > 0) s.INPUTNATIVETOUCHOWNER = -1;
  } else {
    applyTouchPointer();
  }

  // Mapped only after applyTouchPointer, which copies raw contact positions into MX and MY;
  // mapping the contacts earlier would map a followed finger twice.
  if (!s.USEMOCKMOUSE) INPUT_MAPNATIVETOLOGICAL(&s.MX, &s.MY);
  if (!s.USEMOCKTOUCH) {
    for (int64_t i = 0; i < s.INPUTTOUCHCONTACTCOUNT; ++i) INPUT_MAPNATIVETOLOGICAL(&s.INPUTTOUCHX[i], &s.INPUTTOUCHY[i]);
  }

  if (s.USEMOCKKEYS) applyKeyDouble();

  // A button held across a change of display is hidden until a frame finds none down. That frame
  // ends the suppression, so the next press gets through.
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
  noteFrameActivity();
}

// The accessors; pointer readers honour the dispatch mask.

int64_t INPUT_FRAMESERIAL() { return static_cast<int64_t>(INPUTSTATE.INPUTFRAMESERIAL); }
int64_t INPUT_FRAMEACTIVITY() { return INPUTSTATE.INPUTFRAMEACTIVITY; }
int64_t INPUT_FRAMEACTIVITYFLAGS() { return INPUTSTATE.INPUTFRAMEACTIVITYFLAGS; }

int64_t INPUT_MOUSEX() { return pointerMasked() ? -1 : INPUTSTATE.MX; }
int64_t INPUT_MOUSEY() { return pointerMasked() ? -1 : INPUTSTATE.MY; }
int64_t INPUT_MOUSEBUTTONS() { return pointerMasked() ? 0 : INPUTSTATE.MBUTTONS; }
int64_t INPUT_MOUSEWHEEL() { return pointerMasked() ? 0 : INPUTSTATE.MWHEELDELTA; }
int64_t INPUT_MOUSEDOUBLECLICK() { return pointerMasked() ? 0 : (INPUTSTATE.MDOUBLECLICK ? -1 : 0); }

// Ignores the dispatch mask, as the unmasked readers below do; either output may be null.
void INPUT_GETPOINTERPOSITION(int64_t* x, int64_t* y) {
  if (x != nullptr) *x = INPUTSTATE.MX;
  if (y != nullptr) *y = INPUTSTATE.MY;
}
int64_t INPUT_UNMASKEDMOUSEX() { return INPUTSTATE.MX; }
int64_t INPUT_UNMASKEDMOUSEY() { return INPUTSTATE.MY; }
int64_t INPUT_UNMASKEDMOUSEBUTTONS() { return INPUTSTATE.MBUTTONS; }

// The touch readers serve the NAVTOUCH list, not the raw contacts gathered by collectContacts.
int64_t INPUT_TOUCHCOUNT() { return pointerMasked() ? 0 : INPUTSTATE.NAVTOUCHCOUNT; }

int64_t INPUT_TOUCH(int64_t index, int64_t* x, int64_t* y, int64_t* id) {
  int64_t dx, dy, did;
  // Null outputs are pointed at locals, so the code below can write without testing. A masked or
  // out-of-range request leaves -1 in all three.
  if (x == nullptr) x = &dx;
  if (y == nullptr) y = &dy;
  if (id == nullptr) id = &did;
  *x = *y = *id = -1;
  if (pointerMasked() || index < 0 || index >= INPUTSTATE.NAVTOUCHCOUNT) return 0;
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

// The mask is not consulted here, and an index outside the list reads as an ended touch.
int64_t INPUT_TOUCHPHASE(int64_t index) {
  if (index < 0 || index >= INPUTSTATE.NAVTOUCHCOUNT) return TOUCHPHASE_ENDED;
  return INPUTSTATE.NAVTOUCHPHASE[index];
}

int64_t INPUT_PRIMARYTOUCHINDEX() {
  for (int64_t i = 0; i < INPUTSTATE.NAVTOUCHCOUNT; ++i) {
    // The list can hold contacts that have ended, so the primary one is not necessarily at index
    // 0.
    if (INPUTSTATE.NAVTOUCHPHASE[i] != TOUCHPHASE_ENDED) return i;
  }
  return -1;
}

int64_t INPUT_NAVIGATIONTOUCHCOUNT() { return INPUTSTATE.NAVTOUCHCOUNT; }

// Unlike INPUT_TOUCH, this ignores the mask and leaves the outputs untouched when it answers 0.
int64_t INPUT_NAVIGATIONTOUCH(int64_t index, int64_t* x, int64_t* y, int64_t* id) {
  if (index < 0 || index >= INPUTSTATE.NAVTOUCHCOUNT) return 0;
  if (x != nullptr) *x = INPUTSTATE.NAVTOUCHX[index];
  if (y != nullptr) *y = INPUTSTATE.NAVTOUCHY[index];
  if (id != nullptr) *id = INPUTSTATE.NAVTOUCHID[index];
  return -1;
}

int64_t INPUT_WINDOWHASFOCUS() { return INPUTSTATE.INPUTWINDOWFOCUSED; }

// Reading clears the request, so only the first caller after a close event sees it.
int64_t INPUT_TAKEWINDOWCLOSEREQUESTED() {
  const int64_t r = INPUTSTATE.INPUTWINDOWCLOSEREQUESTED;
  INPUTSTATE.INPUTWINDOWCLOSEREQUESTED = 0;
  return r;
}

void INPUT_SETDISPATCHMASK(int64_t pointerenabled, int64_t keyboardenabled) {
  INPUTSTATE.POINTERDISPATCHENABLED = pointerenabled ? -1 : 0;
  INPUTSTATE.KEYBOARDDISPATCHENABLED = keyboardenabled ? -1 : 0;
}

// The host the snapshot reads.

void INPUT_SETHOST(const INPUTHOST* host) { INPUTCURRENTHOST = host != nullptr ? *host : INPUT_SDLHOST(); }

// Drops what was gathered under the old display and holds back whatever is still pressed, so that
// a key or button held across the change does not act on the new screen.
void INPUT_RESUMEAFTERSCREENCHANGE() {
  INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  inputAdvanceSerial();
  s.INPUTTOUCHCONTACTCOUNT = 0;
  inputResetTouchPointer();
  s.INPUTNATIVETOUCHOWNER = 0;
  inputClearActivity();

  KEYBOARD_CLEARQUEUES();
  KEYBOARD_RELEASEALL();
  s.MBUTTONS = s.MWHEELDELTA = s.MDOUBLECLICK = 0;
  s.MOCKWHEELDELTA = 0;
  // The first poll afterwards only records the wheel's position, so a new host's starting value is
  // not taken for a turn.
  s.WHEELPOSITIONINITIALIZED = 0;
  s.TEXTBUFFER.clear();
  s.TEXTREFUSED = 0;
  s.MOCKTEXT.clear();
  inputRingReset();
  s.INPUTNATIVEBUTTONS = 0;
  // Makes the next snapshot poll as if for the first time, which also fetches the screen size
  // cleared below.
  s.INPUTNATIVEBUTTONSINITIALIZED = 0;
  s.INPUTNATIVEPOINTERINSIDE = 0;
  s.INPUTNATIVESCREENWIDTH = s.INPUTNATIVESCREENHEIGHT = 0;
  s.INPUTNATIVEMOUSERESYNC = s.INPUTNATIVEPOINTEREVENTPENDING = s.INPUTNATIVEWHEELEVENTPENDING = 0;
  s.INPUTWINDOWCLOSEREQUESTED = 0;
  // Focus is assumed until a queued event says otherwise; the loop below applies them in order, so
  // the last focus event decides.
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
    s.INPUTKEYTAPPED[j] = 0;
    // Making the previous state equal to the present one keeps a double's held key from giving a
    // new press in the next frame.
    s.MOCKPREVIOUSKEYS[j] = s.MOCKKEYS[j];
    if (!s.USEMOCKKEYS && screen) s.INPUTNATIVEKEYS[j] = INPUTCURRENTHOST.KEYDOWN(j) ? -1 : 0;
    // Keys that read as pressed at this moment are marked suppressed, the counterpart for keys of
    // INPUTSUPPRESSBUTTONS.
    if (INPUT_RAWKEYPRESSED(j)) s.INPUTSUPPRESSEDKEYS[j] = -1;
    s.INPUTKEYOVERRIDEACTIVE[j] = s.INPUTKEYOVERRIDETARGET[j] = 0;
    s.INPUTEFFECTIVEKEYPRESSED[j] = s.INPUTEFFECTIVEKEYPRESSEVENTS[j] = 0;
    s.INPUTEFFECTIVEKEYPRESSCHORDS[j] = 0;
  }
}
