// The per-box key latch (one action per press, repeats for the eight
// editing and caret keys), the handler guard run after every application
// hook, and the first say of the navigation and shortcut hooks over a key.
#include "gui/core/widget.h"
#include "gui/textbox/textboxinternal.h"
#include "platform/input.h"

namespace {

struct LATCHKEY {
  int64_t SCANCODE;
  int64_t BIT;
};

// Ties each key to its bit in KEYLATCH. A key missing here would keep its latch after release,
// since TEXTBOX_REFRESHKEYLATCH walks only this table.
constexpr LATCHKEY LATCHKEYS[] = {
    {SCANCODE_BACKSPACE, TEXTBOXLATCH_BACKSPACE},  {SCANCODE_DELETE, TEXTBOXLATCH_DELETE},
    {SCANCODE_ENTER, TEXTBOXLATCH_ENTER},          {SCANCODE_LEFT, TEXTBOXLATCH_LEFT},
    {SCANCODE_RIGHT, TEXTBOXLATCH_RIGHT},          {SCANCODE_HOME, TEXTBOXLATCH_HOME},
    {SCANCODE_END, TEXTBOXLATCH_END},              {SCANCODE_UP, TEXTBOXLATCH_UP},
    {SCANCODE_DOWN, TEXTBOXLATCH_DOWN},            {SCANCODE_Z, TEXTBOXLATCH_UNDO},
    {SCANCODE_Y, TEXTBOXLATCH_REDO},               {SCANCODE_A, TEXTBOXLATCH_SELECTALL},
    {SCANCODE_C, TEXTBOXLATCH_COPY},               {SCANCODE_X, TEXTBOXLATCH_CUT},
    {SCANCODE_V, TEXTBOXLATCH_PASTE},              {SCANCODE_RIGHTBRACKET, TEXTBOXLATCH_INDENT},
    {SCANCODE_LEFTBRACKET, TEXTBOXLATCH_UNINDENT},
};

// Backspace, Delete, Left, Right, Home, End, Up, Down: the keys the host
// repeats while they are held.
bool repeatingKey(int64_t scancode) {
  switch (scancode) {
    case SCANCODE_BACKSPACE: case SCANCODE_DELETE: case SCANCODE_LEFT: case SCANCODE_RIGHT:
    case SCANCODE_HOME: case SCANCODE_END: case SCANCODE_UP: case SCANCODE_DOWN:
      return true;
    default:
      return false;
  }
}

// Answers 0 without a handler and -1 if the widget did not survive the call; otherwise the
// handler's own answer is passed on.
int64_t overrideWith(WIDGET_STRUCT_* w, TEXTBOXHANDLER handler, int64_t scancode) {
  if (!handler) return 0;
  // Read before the call, because the handler may destroy the widget.
  int64_t saved = w ? w->REGISTRYID : 0;
  int64_t answer = reinterpret_cast<TEXTBOXKEYHANDLER>(handler)(w, scancode);
  if (TEXTBOX_CALLBACKTARGETGONE(w, saved)) return -1;
  return answer;
}

}  // namespace

// Releasing the key frees its latch. For the repeating keys a repeat event does so too: a held
// Left acts again at each repeat, while a held Z acts once.
void TEXTBOX_CLEARKEYLATCH(TEXTBOXDATA* d, int64_t scancode, int64_t bit) {
  if (!d) return;
  if (!INPUT_KEYPRESSED(scancode) || (repeatingKey(scancode) && INPUT_KEYREPEATEVENT(scancode)))
    d->KEYLATCH &= ~bit;
}

void TEXTBOX_REFRESHKEYLATCH(TEXTBOXDATA* d) {
  if (!d) return;
  int64_t serial = INPUT_FRAMESERIAL();
  // Runs once per frame. A second pass while the same repeat event is still reported would free
  // the latch again and let one repeat act twice.
  if (serial == d->KEYLATCHFRAME) return;
  d->KEYLATCHFRAME = serial;
  for (const LATCHKEY& k : LATCHKEYS) TEXTBOX_CLEARKEYLATCH(d, k.SCANCODE, k.BIT);
}

// Reports a press and takes its latch at once, so asking again gives 0 until the latch is cleared.
// Enter is not accepted on a repeat event.
int64_t TEXTBOX_KEYJUSTPRESSED(TEXTBOXDATA* d, int64_t scancode, int64_t bit) {
  if (!d) return 0;
  bool candidate = INPUT_KEYPRESSEVENT(scancode) || INPUT_KEYPRESSED(scancode) ||
                   (scancode != SCANCODE_ENTER && INPUT_KEYREPEATEVENT(scancode));
  if (!candidate || (d->KEYLATCH & bit)) return 0;
  d->KEYLATCH |= bit;
  return 1;
}

// Shares the latch bits with TEXTBOX_KEYJUSTPRESSED; the bit is set only when the shortcut is
// really down, so a failed query costs nothing.
int64_t TEXTBOX_CONTROLSHORTCUTJUSTPRESSED(TEXTBOXDATA* d, int64_t scancode, int64_t bit) {
  if (!d || (d->KEYLATCH & bit)) return 0;
  if (!INPUT_CONTROLSHORTCUTPRESSED(scancode) && !(INPUT_KEYPRESSED(SCANCODE_CTRL) && INPUT_KEYPRESSED(scancode))) return 0;
  d->KEYLATCH |= bit;
  return 1;
}

int64_t TEXTBOX_SHIFTPRESSED() { return INPUT_KEYPRESSED(SCANCODE_LEFTSHIFT) || INPUT_KEYPRESSED(SCANCODE_RIGHTSHIFT) ? 1 : 0; }

int64_t TEXTBOX_CALLBACKTARGETGONE(const WIDGET_STRUCT_* w, int64_t savedid) {
  if (!w) return -1;
  if (savedid == 0) return 0;
  // Registration is tested before REGISTRYID is read, since the pointer may be stale. The id
  // comparison catches a new widget that was given the old one's address.
  if (!GUI_ISWIDGETREGISTERED(w) || w->REGISTRYID != savedid) return -1;
  return 0;
}

// No box data counts as no handler: the answer is 0.
int64_t TEXTBOX_NAVIGATIONOVERRIDE(WIDGET_STRUCT_* w, TEXTBOXDATA* d, int64_t scancode) {
  return d ? overrideWith(w, d->NAVIGATIONHANDLER, scancode) : 0;
}

int64_t TEXTBOX_CONTROLOVERRIDE(WIDGET_STRUCT_* w, TEXTBOXDATA* d, int64_t scancode) {
  return d ? overrideWith(w, d->CONTROLSHORTCUTHANDLER, scancode) : 0;
}
