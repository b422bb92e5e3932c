// The keyboard half of the input snapshot: held keys, this frame's presses
// and their modifier chords, the ordered queue of key records, the typed
// printable text, and the remappings, consumptions and suppressions by which
// readers hide a key from the readers after them. Fixed arrays of 256 per
// kind of state; out-of-range codes are ignored or answered with false.
#include <cstring>

#include "platform/inputstate.h"

namespace {

bool inRange(int64_t code) { return code >= 0 && code < INPUTKEYCOUNT; }

bool keyboardMasked() { return INPUTSTATE.KEYBOARDDISPATCHENABLED == 0; }

// Keys whose presses while already held are the host's auto-repeat: the
// editing and cursor keys, which the text box and the lists step by.
bool repeatsKey(int64_t scancode) {
  switch (scancode) {
    case SCANCODE_BACKSPACE: case SCANCODE_HOME: case SCANCODE_UP: case SCANCODE_LEFT:
    case SCANCODE_RIGHT: case SCANCODE_END: case SCANCODE_DOWN: case SCANCODE_DELETE:
      return true;
    default: return false;
  }
}

void recomputeModifiers() {
  INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  int64_t set = 0;
  if (s.INPUTNATIVEMODIFIERKEYS[SCANCODE_CTRL]) set |= KEYMODIFIER_CTRL;
  if (s.INPUTNATIVEMODIFIERKEYS[SCANCODE_ALT]) set |= KEYMODIFIER_ALT;
  if (s.INPUTNATIVEMODIFIERKEYS[SCANCODE_LEFTSHIFT] || s.INPUTNATIVEMODIFIERKEYS[SCANCODE_RIGHTSHIFT])
    set |= KEYMODIFIER_SHIFT;
  s.INPUTNATIVEMODIFIERS = set;
}

}  // namespace

int64_t INPUT_MODIFIERFORSCANCODE(int64_t scancode) {
  switch (scancode) {
    case SCANCODE_CTRL: return KEYMODIFIER_CTRL;
    case SCANCODE_LEFTSHIFT: case SCANCODE_RIGHTSHIFT: return KEYMODIFIER_SHIFT;
    case SCANCODE_ALT: return KEYMODIFIER_ALT;
    default: return 0;
  }
}

int64_t INPUT_RAWKEYPRESSED(int64_t scancode) {
  if (!inRange(scancode)) return 0;
  const INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  const int64_t held = s.USEMOCKKEYS ? s.MOCKKEYS[scancode] : s.INPUTNATIVEKEYS[scancode];
  return held ? -1 : 0;
}

int64_t INPUT_MAPPEDSCANCODE(int64_t scancode) {
  if (!inRange(scancode)) return 0;
  const INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  return s.INPUTKEYOVERRIDEACTIVE[scancode] ? s.INPUTKEYOVERRIDETARGET[scancode] : scancode;
}

// The key view by mapped code, fed by every raw key that maps onto it.
void INPUT_REBUILDKEYVIEW() {
  INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  std::memset(s.INPUTEFFECTIVEKEYPRESSED, 0, sizeof s.INPUTEFFECTIVEKEYPRESSED);
  std::memset(s.INPUTEFFECTIVEKEYPRESSEVENTS, 0, sizeof s.INPUTEFFECTIVEKEYPRESSEVENTS);
  std::memset(s.INPUTEFFECTIVEKEYPRESSCHORDS, 0, sizeof s.INPUTEFFECTIVEKEYPRESSCHORDS);
  for (int64_t j = 0; j < INPUTKEYCOUNT; ++j) {
    const int64_t m = INPUT_MAPPEDSCANCODE(j);
    if (m <= 0 || m >= INPUTKEYCOUNT) continue;
    // A tap shorter than a frame counts as held in the one frame that saw its
    // press, so that readers of the held state do not lose it.
    if (!s.INPUTSUPPRESSEDKEYS[j] && (INPUT_RAWKEYPRESSED(j) || s.INPUTKEYTAPPED[j])) s.INPUTEFFECTIVEKEYPRESSED[m] = -1;
    if (s.INPUTKEYPRESSEVENTS[j]) {
      s.INPUTEFFECTIVEKEYPRESSEVENTS[m] = -1;
      s.INPUTEFFECTIVEKEYPRESSCHORDS[m] = static_cast<uint8_t>(s.INPUTEFFECTIVEKEYPRESSCHORDS[m] | s.INPUTKEYPRESSCHORDS[j]);
    }
  }
}

void INPUT_RECORDKEYEVENT(KEYEVENTKIND kind, int64_t scancode, int64_t character, int64_t modifiers) {
  INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  if (!inRange(scancode) || s.INPUTSUPPRESSEDKEYS[scancode]) return;
  if (kind == KEYEVENT_PRESS) {
    s.INPUTKEYPRESSEVENTS[scancode] = -1;
    s.INPUTKEYTAPPED[scancode] = -1;
    s.INPUTKEYPRESSCHORDS[scancode] = static_cast<uint8_t>(s.INPUTKEYPRESSCHORDS[scancode] | (1u << (modifiers & 7)));
  }
  if (!s.INPUTKEYBATCHACTIVE) INPUT_REBUILDKEYVIEW();
  // Press events were marked above, so a press that no longer fits in the
  // queue is still seen by the readers of the key view.
  if (s.INPUTKEYEVENTLENGTH >= INPUTKEYQUEUECAPACITY) {
    s.INPUTKEYEVENTOVERFLOW = -1;
    return;
  }
  KEYEVENTRECORD& r = s.INPUTKEYEVENTS[s.INPUTKEYEVENTLENGTH++];
  r.KIND = kind;
  r.SCANCODE = static_cast<int32_t>(scancode);
  r.CHARACTER = (kind == KEYEVENT_RELEASE || character < 0 || character > 255) ? 0 : static_cast<int32_t>(character);
  r.MODIFIERS = static_cast<int32_t>(modifiers & 7);
}

// One key event of the host.
void INPUT_COLLECTNATIVEKEY(KEYEVENTKIND kind, int64_t scancode, int64_t character) {
  INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  if (!inRange(scancode) || kind < KEYEVENT_PRESS || kind > KEYEVENT_REPEAT) return;
  KEYEVENTKIND recorded = kind;
  if (kind == KEYEVENT_PRESS && s.INPUTNATIVEKEYS[scancode] && repeatsKey(scancode)) recorded = KEYEVENT_REPEAT;
  const int64_t down = kind == KEYEVENT_RELEASE ? 0 : -1;
  s.INPUTNATIVEKEYS[scancode] = down;
  if (INPUT_MODIFIERFORSCANCODE(scancode) != 0) {
    s.INPUTNATIVEMODIFIERKEYS[scancode] = down;
    recomputeModifiers();
  }
  INPUT_RECORDKEYEVENT(recorded, scancode, (character < 0 || character > 255) ? 0 : character, s.INPUTNATIVEMODIFIERS);
}

void KEYBOARD_RELEASEALL() {
  INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  std::memset(s.INPUTNATIVEKEYS, 0, sizeof s.INPUTNATIVEKEYS);
  std::memset(s.INPUTNATIVEMODIFIERKEYS, 0, sizeof s.INPUTNATIVEMODIFIERKEYS);
  s.INPUTNATIVEMODIFIERS = 0;
}

void KEYBOARD_FOCUSLOST() {
  // Keys let go in another window send us no release: without this they
  // would stay down until pressed again.
  KEYBOARD_RELEASEALL();
  if (!INPUTSTATE.INPUTKEYBATCHACTIVE) INPUT_REBUILDKEYVIEW();
}

void KEYBOARD_CLEARQUEUES() {
  INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  s.INPUTKEYEVENTLENGTH = 0;
  s.INPUTKEYEVENTOVERFLOW = 0;
  s.MOCKKEYEVENTLENGTH = 0;
  s.MOCKKEYEVENTOVERFLOW = 0;
}

void KEYBOARD_OPENFRAME() {
  INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  s.INPUTKEYEVENTLENGTH = 0;
  s.INPUTKEYEVENTOVERFLOW = 0;
  s.INPUTKEYBATCHACTIVE = -1;
  s.INPUTTEXTBOUNDARYREACHED = 0;
  s.INPUTTEXTBOUNDARYCHARACTERCOUNT = 0;
  std::memset(s.INPUTKEYPRESSEVENTS, 0, sizeof s.INPUTKEYPRESSEVENTS);
  std::memset(s.INPUTKEYPRESSCHORDS, 0, sizeof s.INPUTKEYPRESSCHORDS);
  std::memset(s.INPUTKEYTAPPED, 0, sizeof s.INPUTKEYTAPPED);
}

void KEYBOARD_CLOSEFRAME() {
  INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  s.INPUTSUPPRESSTEXT = 0;
  for (int64_t j = 0; j < INPUTKEYCOUNT; ++j) {
    const bool held = INPUT_RAWKEYPRESSED(j) != 0;
    if (s.INPUTKEYOVERRIDEACTIVE[j] && !held) {
      s.INPUTKEYOVERRIDEACTIVE[j] = 0;
      s.INPUTKEYOVERRIDETARGET[j] = 0;
    }
    if (s.INPUTSUPPRESSEDKEYS[j]) {
      if (held) s.INPUTSUPPRESSTEXT = -1;
      else s.INPUTSUPPRESSEDKEYS[j] = 0;
      s.INPUTKEYPRESSEVENTS[j] = 0;
      s.INPUTKEYPRESSCHORDS[j] = 0;
      s.INPUTKEYTAPPED[j] = 0;
    }
    // A swallowed key would otherwise still type its character.
    if (s.INPUTKEYOVERRIDEACTIVE[j] && s.INPUTKEYOVERRIDETARGET[j] == 0 && j != SCANCODE_ENTER && held) s.INPUTSUPPRESSTEXT = -1;
  }
  s.INPUTKEYBATCHACTIVE = 0;
  INPUT_REBUILDKEYVIEW();
}

void KEYBOARD_TYPEDTEXT() {
  INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  s.TEXTREFUSED = 0;
  if (s.USEMOCKTEXT) {
    if (s.INPUTSUPPRESSTEXT) s.TEXTBUFFER.clear();
    else s.TEXTBUFFER = s.MOCKTEXT;
    s.MOCKTEXT.clear();
    return;
  }
  s.TEXTBUFFER.clear();
  // Every waiting character is taken each frame, appended or not, so that a
  // suppressed frame's characters do not turn up in the next one. A letter
  // the text cannot hold is noted, so the field can say what it takes; the
  // layer's special-key codes and control bytes are no letters and are not.
  char one[8];
  for (;;) {
    const int64_t n = INPUTCURRENTHOST.NEXTTYPED(one);
    if (n <= 0) break;
    const unsigned char c = static_cast<unsigned char>(one[0]);
    if (s.INPUTSUPPRESSTEXT) continue;
    if (n == 1 && c >= 32 && c <= 126) s.TEXTBUFFER.push_back(static_cast<char>(c));
    else if (c >= 128) s.TEXTREFUSED = -1;
  }
}

// ---- readers ----

int64_t INPUT_KEYPRESSED(int64_t scancode) {
  if (keyboardMasked() || !inRange(scancode) || INPUTSTATE.NAVKEYCONSUMED[scancode]) return 0;
  return INPUTSTATE.INPUTEFFECTIVEKEYPRESSED[scancode] ? -1 : 0;
}

int64_t INPUT_KEYPRESSEVENT(int64_t scancode) {
  if (keyboardMasked() || !inRange(scancode)) return 0;
  return INPUTSTATE.INPUTEFFECTIVEKEYPRESSEVENTS[scancode] ? -1 : 0;
}

int64_t INPUT_KEYREPEATEVENT(int64_t scancode) {
  if (keyboardMasked() || scancode < 1 || scancode >= INPUTKEYCOUNT) return 0;
  const INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  for (int32_t i = 0; i < s.INPUTKEYEVENTLENGTH; ++i) {
    if (s.INPUTKEYEVENTS[i].KIND == KEYEVENT_REPEAT && INPUT_MAPPEDSCANCODE(s.INPUTKEYEVENTS[i].SCANCODE) == scancode) return -1;
  }
  return 0;
}

int64_t INPUT_ANYKEYPRESSED() {
  if (keyboardMasked()) return 0;
  for (int64_t j = 0; j < INPUTKEYCOUNT; ++j) {
    if (INPUT_KEYPRESSED(j) || INPUTSTATE.INPUTKEYPRESSEVENTS[j]) return -1;
  }
  return 0;
}

int64_t INPUT_MODIFIEDKEYPRESSEVENT(int64_t scancode, int64_t modifiers) {
  if (modifiers == 0) return INPUT_KEYPRESSEVENT(scancode);
  if (modifiers < 0 || modifiers > 7 || keyboardMasked() || !inRange(scancode)) return 0;
  const uint8_t chords = INPUTSTATE.INPUTEFFECTIVEKEYPRESSCHORDS[scancode];
  for (int64_t m = 0; m < 8; ++m) {
    if ((chords & (1u << m)) && (m & modifiers) == modifiers) return -1;
  }
  return 0;
}

int64_t INPUT_EXACTMODIFIEDKEYPRESSEVENT(int64_t scancode, int64_t modifiers) {
  if (modifiers < 0 || modifiers > 7 || keyboardMasked() || !inRange(scancode)) return 0;
  return (INPUTSTATE.INPUTEFFECTIVEKEYPRESSCHORDS[scancode] & (1u << modifiers)) ? -1 : 0;
}

int64_t INPUT_CONTROLSHORTCUTPRESSED(int64_t scancode) { return INPUT_MODIFIEDKEYPRESSEVENT(scancode, KEYMODIFIER_CTRL); }
int64_t INPUT_ALTSHORTCUTPRESSED(int64_t scancode) { return INPUT_MODIFIEDKEYPRESSEVENT(scancode, KEYMODIFIER_ALT); }

int64_t INPUT_KEYEVENTCOUNT() { return keyboardMasked() ? 0 : INPUTSTATE.INPUTKEYEVENTLENGTH; }

int64_t INPUT_READKEYEVENT(int64_t index, KEYEVENTRECORD* out) {
  if (out == nullptr) return 0;
  *out = KEYEVENTRECORD{};
  if (keyboardMasked() || index < 0 || index >= INPUTSTATE.INPUTKEYEVENTLENGTH) return 0;
  *out = INPUTSTATE.INPUTKEYEVENTS[index];
  return -1;
}

int64_t INPUT_KEYEVENT(int64_t index, int64_t* scancode, int64_t* modifiers) {
  if (scancode == nullptr || modifiers == nullptr) return 0;
  *scancode = 0;
  *modifiers = 0;
  KEYEVENTRECORD r;
  if (!INPUT_READKEYEVENT(index, &r) || r.KIND == KEYEVENT_RELEASE) return 0;
  *scancode = INPUT_MAPPEDSCANCODE(r.SCANCODE);
  if (*scancode == 0) return 0;
  *modifiers = r.MODIFIERS;
  return -1;
}

int64_t INPUT_KEYEVENTSOVERFLOWED() { return keyboardMasked() ? 0 : INPUTSTATE.INPUTKEYEVENTOVERFLOW; }

std::string INPUT_POLLTEXTINPUT() { return keyboardMasked() ? std::string() : INPUTSTATE.TEXTBUFFER; }
std::string INPUT_PEEKTEXTINPUT() { return INPUTSTATE.TEXTBUFFER; }
int64_t INPUT_PEEKTEXTREFUSED() { return INPUTSTATE.TEXTREFUSED; }

int64_t INPUT_CONSUMEKEYPRESSEVENT(int64_t scancode) {
  if (scancode < 1 || scancode >= INPUTKEYCOUNT) return 0;
  INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  for (int64_t j = 0; j < INPUTKEYCOUNT; ++j) {
    if (INPUT_MAPPEDSCANCODE(j) == scancode) {
      s.INPUTKEYPRESSEVENTS[j] = 0;
      s.INPUTKEYPRESSCHORDS[j] = 0;
    }
  }
  INPUT_REBUILDKEYVIEW();
  return -1;
}

void INPUT_CONSUMEKEY(int64_t scancode) {
  if (inRange(scancode)) INPUTSTATE.NAVKEYCONSUMED[scancode] = -1;
}

int64_t INPUT_SETKEYEVENTMAPPING(int64_t rawscancode, int64_t targetscancode) {
  if (!inRange(rawscancode) || !inRange(targetscancode)) return 0;
  INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  if (targetscancode == rawscancode) {
    s.INPUTKEYOVERRIDEACTIVE[rawscancode] = 0;
    s.INPUTKEYOVERRIDETARGET[rawscancode] = 0;
  } else {
    s.INPUTKEYOVERRIDEACTIVE[rawscancode] = -1;
    s.INPUTKEYOVERRIDETARGET[rawscancode] = targetscancode;
    if (targetscancode == 0) {
      if (rawscancode == SCANCODE_ENTER) {
        // Swallowing Enter takes only its carriage return out of the text.
        std::string kept;
        for (char c : s.TEXTBUFFER) {
          if (c != '\r') kept.push_back(c);
        }
        s.TEXTBUFFER.swap(kept);
      } else {
        s.INPUTSUPPRESSTEXT = -1;
        s.TEXTBUFFER.clear();
        s.TEXTREFUSED = 0;
      }
    }
  }
  INPUT_REBUILDKEYVIEW();
  return -1;
}

void INPUT_SETTEXTBOUNDARYKEY(int64_t scancode, int64_t flag) {
  if (inRange(scancode)) INPUTSTATE.INPUTTEXTBOUNDARYKEYS[scancode] = flag ? -1 : 0;
}
