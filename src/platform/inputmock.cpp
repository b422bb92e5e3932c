// The input test doubles: a mouse, touch contacts, held keys, key events and
// typed text that replace the host's sources for the snapshot, the reset that
// puts every double on with nothing pressed, and the frame-serial and live
// controls of the tests that drive the host's own events. The pad double is
// with the navigation actions.
#include "platform/inputstate.h"

// Each double writes its values straight into INPUTSTATE and raises the matching USEMOCK flag; the
// window close request has no such flag. INPUT_RESETFORTEST raises the mouse, touch, key and text
// flags with nothing pressed, so it belongs before the calls that set up a test's input.
// INPUT_LIVEFORTEST assigns a fresh state, which lowers the flags, discards input already set up
// and puts the frame serial back to 0. A serial chosen by a test must therefore be set after
// either of them.
void INPUT_SETFRAMESERIALFORTEST(uint64_t serial) { INPUTSTATE.INPUTFRAMESERIAL = serial; }
void INPUT_LIVEFORTEST() { INPUTSTATE = INPUTSNAPSHOTSTATE{}; }

void INPUT_MOCKMOUSE(int64_t x, int64_t y, int64_t buttons, int64_t wheel) {
  INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  s.MOCKX = x;
  s.MOCKY = y;
  s.MOCKBUTTONS = buttons;
  s.MOCKWHEELDELTA = wheel;
  s.USEMOCKMOUSE = 1;
}

void INPUT_MOCKWINDOWCLOSE() { INPUTSTATE.INPUTWINDOWCLOSEREQUESTED = -1; }

void INPUT_MOCKTOUCHCOUNT(int64_t count) {
  INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  // Clamped to the slots that exist: 12 becomes 10 and -3 becomes 0. Only the count changes, so a
  // slot brought into range shows the position and id last stored there.
  s.MOCKTOUCHCONTACTCOUNT = count < 0 ? 0 : (count > INPUTTOUCHCAPACITY ? INPUTTOUCHCAPACITY : count);
  s.USEMOCKTOUCH = 1;
}

void INPUT_MOCKTOUCH(int64_t index, int64_t x, int64_t y, int64_t id) {
  if (index < 0 || index >= INPUTTOUCHCAPACITY) return;
  INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  s.MOCKTOUCHX[index] = x;
  s.MOCKTOUCHY[index] = y;
  s.MOCKTOUCHID[index] = id;
  // The count only grows here: index 2 on an empty list makes it 3, with slots 0 and 1 as they
  // were. Lifting a contact takes INPUT_MOCKTOUCHCOUNT.
  if (s.MOCKTOUCHCONTACTCOUNT < index + 1) s.MOCKTOUCHCONTACTCOUNT = index + 1;
  s.USEMOCKTOUCH = 1;
}

void INPUT_MOCKKEY(int64_t scancode, int64_t held) {
  if (scancode < 0 || scancode >= INPUTKEYCOUNT) return;
  INPUTSTATE.MOCKKEYS[scancode] = held ? -1 : 0;
  INPUTSTATE.USEMOCKKEYS = 1;
  INPUT_REBUILDKEYVIEW();
}

int64_t INPUT_MOCKKEYEVENT(KEYEVENTKIND kind, int64_t scancode, int64_t character, int64_t modifiers) {
  // Checked before anything is written, so a refused event leaves even USEMOCKKEYS as it was.
  if (kind < KEYEVENT_PRESS || kind > KEYEVENT_REPEAT || scancode < 0 || scancode > 255 || character < 0 || character > 255 || modifiers < 0 ||
      modifiers > 7)
    return 0;
  INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  s.USEMOCKKEYS = 1;
  // A full queue keeps its earlier events and drops the new one, leaving the overflow mark set.
  if (s.MOCKKEYEVENTLENGTH >= INPUTKEYQUEUECAPACITY) {
    s.MOCKKEYEVENTOVERFLOW = -1;
    return 0;
  }
  s.MOCKKEYEVENTS[s.MOCKKEYEVENTLENGTH++] =
      KEYEVENTRECORD{kind, static_cast<int32_t>(scancode),
                     kind == KEYEVENT_RELEASE ? 0 : static_cast<int32_t>(character), static_cast<int32_t>(modifiers)};
  return -1;
}

// Queues a press alone: MOCKKEYS is untouched, so the key is not marked held, and no release
// follows.
void INPUT_MOCKKEYPRESS(int64_t scancode, int64_t modifiers) {
  if (scancode < 0 || scancode > 255 || modifiers < 0 || modifiers > 7) return;
  INPUT_MOCKKEYEVENT(KEYEVENT_PRESS, scancode, 0, modifiers);
}

void INPUT_MOCKCONTROLSHORTCUT(int64_t scancode) { INPUT_MOCKKEYPRESS(scancode, KEYMODIFIER_CTRL); }

void INPUT_MOCKTEXT(const std::string& text) {
  // Replaces earlier text, so two calls do not add up.
  INPUTSTATE.MOCKTEXT = text;
  INPUTSTATE.USEMOCKTEXT = 1;
}

void INPUT_RESETFORTEST() {
  INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  // The serial moves on instead of restarting, so the reset counts as a new frame.
  inputAdvanceSerial();
  INPUT_NAVIGATIONRESET();
  INPUT_CLEARLOGICALVIEWPORT();
  s.INPUTKEYBATCHACTIVE = 0;
  inputClearActivity();
  s.INPUTTEXTBOUNDARYREACHED = 0;
  s.INPUTTEXTBOUNDARYCHARACTERCOUNT = 0;
  s.USEMOCKTOUCH = 1;
  s.MOCKTOUCHCONTACTCOUNT = 0;
  s.INPUTTOUCHCONTACTCOUNT = 0;
  inputResetTouchPointer();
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
  s.TEXTREFUSED = 0;
  s.MOCKTEXT.clear();
  s.POINTERDISPATCHENABLED = s.KEYBOARDDISPATCHENABLED = -1;
  inputRingReset();
  s.INPUTNATIVEX = s.INPUTNATIVEY = s.INPUTNATIVEBUTTONS = 0;
  s.INPUTNATIVEBUTTONSINITIALIZED = s.INPUTNATIVEPOINTERINSIDE = 0;
  s.INPUTNATIVESCREENWIDTH = s.INPUTNATIVESCREENHEIGHT = 0;
  s.INPUTNATIVEMOUSERESYNC = s.INPUTNATIVEPOINTEREVENTPENDING = s.INPUTNATIVEWHEELEVENTPENDING = 0;
  s.INPUTWINDOWCLOSEREQUESTED = 0;
  // Focus, like the two dispatch switches, rests at -1, which is on.
  s.INPUTWINDOWFOCUSED = -1;
  for (int64_t j = 0; j < INPUTKEYCOUNT; ++j) {
    // Both tables are cleared together, so a key held by an earlier test leaves no difference
    // between them.
    s.MOCKKEYS[j] = s.MOCKPREVIOUSKEYS[j] = 0;
    s.INPUTTEXTBOUNDARYKEYS[j] = 0;
    s.INPUTSUPPRESSEDKEYS[j] = 0;
    s.INPUTKEYPRESSEVENTS[j] = 0;
    s.INPUTKEYPRESSCHORDS[j] = 0;
    s.INPUTKEYTAPPED[j] = 0;
    s.INPUTKEYOVERRIDEACTIVE[j] = s.INPUTKEYOVERRIDETARGET[j] = 0;
    s.INPUTEFFECTIVEKEYPRESSED[j] = s.INPUTEFFECTIVEKEYPRESSEVENTS[j] = 0;
    s.INPUTEFFECTIVEKEYPRESSCHORDS[j] = 0;
  }
}
