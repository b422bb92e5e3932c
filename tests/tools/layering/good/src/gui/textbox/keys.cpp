/*
 * Answers key questions for text boxes and list boxes from events, records and snapshots, keeping
 * no state of its own. Results go back as return values, except in up, which passes the caller's
 * variables on by reference.
 */
#include "gui/textbox/textboxinternal.h"
// Keys, modifier sets, latch bits and edit groups by their names, zero as
// none, and their look-alikes.
constexpr int64_t GUI_MODCTRL = KEYMODIFIER_CTRL, GUI_KEYESCAPE = SCANCODE_ESCAPE;
constexpr int64_t TEXTBOXLATCH_BACKSPACE = 0x1, KEYLATCHLIMIT = 17;
bool erase(TEXTBOXDATA* d, WIDGET_STRUCT_* w) {
  return TEXTBOX_BEGINEDIT(w, 0) && TEXTBOX_KEYJUSTPRESSED(d, SCANCODE_BACKSPACE, TEXTBOXLATCH_BACKSPACE);
}
void up(int64_t& held, int64_t& pressed) { LISTBOX_COLLECTKEY(SCANCODE_UP, LISTBOXKEY_UP, held, pressed); }
// Key 0 is refused first, so neither query is asked about it.
bool plain(long key) { return key != 0 && INPUT_MODIFIEDKEYPRESSEVENT(key, 0) && !INPUT_EXACTMODIFIEDKEYPRESSEVENT(key, GUI_MODCTRL); }
// j must be a valid index into MOCKKEYS.
bool held(const INPUTSNAPSHOTSTATE& s, long j) { return s.MOCKKEYS[j] != 0 && s.MOCKKEYS[SCANCODE_CTRL] != 0; }
long step(const KEYEVENTRECORD& e) {
  switch (e.SCANCODE) {
    case SCANCODE_UP:
      switch (e.CHARACTER) {
        case 13: return 2;
        default: return 1;
      }
    default: return 0;
  }
}
