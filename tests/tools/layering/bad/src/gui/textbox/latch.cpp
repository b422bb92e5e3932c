// Keys, modifier sets, latch bits and edit groups written as numbers.
bool erase(TEXTBOXDATA* d) { return TEXTBOX_KEYJUSTPRESSED(d, 14, TEXTBOXLATCH_BACKSPACE); }
void typed(WIDGET_STRUCT_* w) { (void)TEXTBOX_BEGINEDIT(w, 1); }
void record() { INPUT_RECORDKEYEVENT(KEYEVENT_PRESS, 57, 0, 0); }
// held and pressed go by reference, so the collected key state ends up with the caller.
void up(int64_t& held, int64_t& pressed) { LISTBOX_COLLECTKEY(72, LISTBOXKEY_UP, held, pressed); }
bool cut(TEXTBOXDATA* d) { return TEXTBOX_CONTROLSHORTCUTJUSTPRESSED(d, SCANCODE_X, 0x2000); }
bool opens() { return INPUT_MODIFIEDKEYPRESSEVENT(SCANCODE_DOWN, 2) != 0; }
bool ctrlHeld(const INPUTSNAPSHOTSTATE& s) { return s.MOCKKEYS[29] != 0; }
// Either code is enough for a match.
bool entered(long scancode) { return scancode == 28 || scancode == SCANCODE_ENTER; }
constexpr int64_t KEY_ESCAPE = 1, KEY_ENTER = 28;
constexpr int64_t MODIFIERSHIFT = 4;
constexpr int64_t PRIMARYBUTTON = 1;
bool named(TEXTBOXDATA* d, WIDGET_STRUCT_* w) {
  // The order matters: && skips the key test when TEXTBOX_BEGINEDIT gives false. Swapped, the edit
  // would begin just when the key test had passed.
  return TEXTBOX_BEGINEDIT(w, 0) && TEXTBOX_KEYJUSTPRESSED(d, SCANCODE_DELETE, TEXTBOXLATCH_DELETE);
}
bool repeats(long scancode) {
  switch (scancode) {
    case SCANCODE_BACKSPACE: return true;
    case 83: return true;
    default: return false;
  }
}
long step(const KEYEVENTRECORD& e) {
  // The character counts only under scancode 72, where 13 gives 2 and others give 1. Any other
  // scancode gives 0, even with character 13.
  switch (e.SCANCODE) {
    case 72:
      switch (e.CHARACTER) {
        case 13: return 2;
        default: return 1;
      }
    default: return 0;
  }
}
