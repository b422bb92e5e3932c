// The text box's per-frame update: scroll bars and wheel, then the
// keyboard (key-down, key-event and key-press hooks, shortcuts, Tab, typed
// text, deletion, caret keys, key-up hook), then the caret kept in view.
// After every hook call the widget may be gone: the update then stops
// without touching the record again.
#include <string>

#include "gui/core/update.h"
#include "gui/textbox/textboxinternal.h"
#include "platform/input.h"

namespace {

// Stores the baseline the next update compares against: a difference in length, caret or virtual
// caret found there counts as a change made between updates.
void bookkeeping(TEXTBOXDATA* d) {
  d->LASTTEXTLENGTH = d->TEXT.LENGTH;
  d->LASTCARET = d->CARET;
  d->LASTCARETVIRTUAL = d->CARETVIRTUAL;
}

// Runs the key-press hook over one code; false when the widget is gone.
bool pressHook(WIDGET_STRUCT_* w, TEXTBOXDATA* d, int64_t saved, int64_t code, int64_t bit, std::string& out) {
  int64_t mapped = code;
  reinterpret_cast<TEXTBOXKEYPRESSHOOK>(d->KEYPRESSHANDLER)(w, mapped);
  if (TEXTBOX_CALLBACKTARGETGONE(w, saved)) return false;
  // A zero bit marks typed text, whose result is appended even if unchanged. For Enter and
  // Backspace an unchanged code adds nothing and sets no latch. A changed one latches the key:
  // Backspace (8) mapped to 65 latches and appends "A", mapped to 0 it latches and appends
  // nothing.
  if (bit != 0) {
    if (mapped == code) return true;
    d->KEYLATCH |= bit;
  }
  if (mapped >= 1 && mapped <= 255) out.push_back(static_cast<char>(mapped));
  return true;
}

}  // namespace

// Returns -1 to let the update go on and 0 to stop it. A nonzero depth means a key-down hook is
// still running, so an update started from inside that hook ends here instead of dispatching the
// same events again.
int64_t TEXTBOX_DISPATCHKEYDOWN(WIDGET_STRUCT_* w, TEXTBOXDATA* d, int64_t saved) {
  if (!w || !d || TEXTBOX_KEY_DOWN_DISPATCH_DEPTH != 0) return 0;
  if (!w->HASFOCUS || !d->KEYDOWNHANDLER) return -1;
  const int64_t count = INPUT_KEYEVENTCOUNT();
  for (int64_t i = 0; i < count; ++i) {
    KEYEVENTRECORD e{};
    if (!INPUT_READKEYEVENT(i, &e) || (e.KIND != KEYEVENT_PRESS && e.KIND != KEYEVENT_REPEAT)) continue;
    // The hook gets copies, so e.SCANCODE still names the original key when the hook's replacement
    // is registered below.
    int64_t scancode = e.SCANCODE;
    int64_t modifiers = e.MODIFIERS;
    TEXTBOX_KEY_DOWN_DISPATCH_DEPTH += 1;
    reinterpret_cast<TEXTBOXKEYDOWNHOOK>(d->KEYDOWNHANDLER)(w, scancode, modifiers);
    // Lowered before any return below; a depth left raised would stop every later dispatch.
    TEXTBOX_KEY_DOWN_DISPATCH_DEPTH -= 1;
    if (TEXTBOX_CALLBACKTARGETGONE(w, saved) || !w->HASFOCUS) return 0;
    if (!INPUT_SETKEYEVENTMAPPING(e.SCANCODE, scancode)) return 0;
  }
  return -1;
}

// Here nonzero is the stop signal, the reverse of the key-down dispatch. A nonzero answer from the
// hook ends the whole update, including text input and deletion.
int64_t TEXTBOX_HANDLEKEYEVENTINPUT(WIDGET_STRUCT_* w, TEXTBOXDATA* d) {
  if (!w || !d || !d->KEYEVENTHANDLER) return 0;
  const int64_t saved = w->REGISTRYID;
  const int64_t count = INPUT_KEYEVENTCOUNT();
  for (int64_t i = 0; i < count; ++i) {
    KEYEVENTRECORD e{};
    if (!INPUT_READKEYEVENT(i, &e) || e.KIND == KEYEVENT_RELEASE) continue;
    int64_t scancode = 0, modifiers = 0;
    if (!INPUT_KEYEVENT(i, &scancode, &modifiers) || scancode == 0) continue;
    const int64_t answer = reinterpret_cast<TEXTBOXKEYEVENTHOOK>(d->KEYEVENTHANDLER)(w, scancode, modifiers);
    if (TEXTBOX_CALLBACKTARGETGONE(w, saved) || answer != 0) return -1;
  }
  return 0;
}

void TEXTBOX_UPDATE(WIDGET_STRUCT_* w) {
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  if (!w || !d) return;
  const int64_t saved = w->REGISTRYID;
  // The caret was moved since the last bookkeeping, so the old virtual offset no longer belongs to
  // it.
  if (d->CARET != d->LASTCARET) d->CARETVIRTUAL = 0;
  if (w->HASFOCUS && !d->HADFOCUS) d->ACTIVE = -1;
  d->HADFOCUS = w->HASFOCUS ? -1 : 0;
  const int64_t x = INPUT_MOUSEX(), y = INPUT_MOUSEY(), buttons = INPUT_MOUSEBUTTONS();
  const int64_t startCaret = d->CARET, startVirtual = d->CARETVIRTUAL;
  const uint32_t startSerial = d->CHANGESERIAL;
  // Must be read before the mouse and keyboard steps, which can change these fields themselves.
  const bool preChange = d->LAYOUTDIRTY || d->TEXT.LENGTH != d->LASTTEXTLENGTH || d->LASTCARET != d->CARET ||
                         d->LASTCARETVIRTUAL != d->CARETVIRTUAL;
  TEXTBOX_UPDATESCROLLMETRICS(w, d);
  // Mouse handling runs only when the scroll step reports 0, so one input isn't used for both.
  if (TEXTBOX_HANDLESCROLLINPUT(w, d, x, y, buttons) == 0) TEXTBOX_HANDLEMOUSEINPUT(w, d, x, y, buttons);
  if (TEXTBOX_CALLBACKTARGETGONE(w, saved)) return;
  if (!d->ACTIVE) {
    if (ACTIVE_TEXTBOX == w) ACTIVE_TEXTBOX = nullptr;
    d->KEYLATCH = 0;
    TEXTBOX_ENDEDITGROUP(w);
    if (preChange) TEXTBOX_ENSURECURSORVISIBLE(w, d);
    d->LAYOUTDIRTY = 0;
    bookkeeping(d);
    return;
  }
  textBoxMakeActive(w);
  TEXTBOX_REFRESHKEYLATCH(d);
  if (!TEXTBOX_DISPATCHKEYDOWN(w, d, saved)) return;
  if (TEXTBOX_HANDLEKEYEVENTINPUT(w, d) != 0 || TEXTBOX_CALLBACKTARGETGONE(w, saved)) return;
  bool handled = TEXTBOX_HANDLECONTROLINPUT(w, d) != 0;
  if (TEXTBOX_CALLBACKTARGETGONE(w, saved)) return;
  // Tab is tried even after a shortcut was handled; either one skips deletion and caret keys
  // below, but not typed text.
  if (TEXTBOX_HANDLETABINPUT(w, d) != 0) handled = true;
  std::string text = INPUT_POLLTEXTINPUT();
  if (w->HASFOCUS && d->KEYPRESSHANDLER) {
    std::string mapped;
    for (char c : text)
      if (!pressHook(w, d, saved, static_cast<unsigned char>(c), 0, mapped)) return;
    if (INPUT_KEYPRESSEVENT(SCANCODE_ENTER) && !pressHook(w, d, saved, '\r', TEXTBOXLATCH_ENTER, mapped)) return;
    if ((INPUT_KEYPRESSEVENT(SCANCODE_BACKSPACE) || INPUT_KEYREPEATEVENT(SCANCODE_BACKSPACE)) && !pressHook(w, d, saved, '\b', TEXTBOXLATCH_BACKSPACE, mapped)) return;
    // From here only what the hook let through or substituted is inserted.
    text = mapped;
  }
  if (!text.empty() && !d->READONLY && TEXTBOX_CONSTRAININPUT(d, text)) {
    // Typing goes on when no undo snapshot can be taken (a text over the
    // history's budget): the keystroke is kept, only its undo is not.
    static_cast<void>(TEXTBOX_BEGINEDIT(w, TEXTBOXEDITGROUP_TYPING));
    if (TEXTBOX_INSERTTEXT(d, text) && d->TYPEDTEXTHANDLER) {
      reinterpret_cast<TEXTBOXTYPEDTEXTHOOK>(d->TYPEDTEXTHANDLER)(w, text);
      if (TEXTBOX_CALLBACKTARGETGONE(w, saved)) return;
    }
  }
  if (!handled) {
    TEXTBOX_HANDLEDELETIONINPUT(w, d);
    TEXTBOX_HANDLENAVIGATIONINPUT(w, d);
    if (TEXTBOX_CALLBACKTARGETGONE(w, saved)) return;
  }
  // Counts updates only while a group is open: a count of 29 keeps it, 30 closes it.
  if (d->EDITGROUPKIND != TEXTBOXEDITGROUP_NONE && ++d->EDITGROUPIDLE > 29) TEXTBOX_ENDEDITGROUP(w);
  // Without a change the view is left where it is, so scrolling by wheel isn't pulled back to the
  // caret. The serial catches edits that leave the caret in place.
  if (preChange || d->CARET != startCaret || d->CARETVIRTUAL != startVirtual || d->CHANGESERIAL != startSerial) {
    TEXTBOX_ENSURECURSORVISIBLE(w, d);
    d->LAYOUTDIRTY = 0;
  } else {
    TEXTBOX_UPDATESCROLLMETRICS(w, d);
  }
  if (w->HASFOCUS && d->KEYUPHANDLER) {
    const int64_t serial = INPUT_FRAMESERIAL();
    const int64_t count = INPUT_KEYEVENTCOUNT();
    for (int64_t i = 0; i < count; ++i) {
      KEYEVENTRECORD e{};
      if (!INPUT_READKEYEVENT(i, &e) || e.KIND != KEYEVENT_RELEASE) continue;
      int64_t scancode = e.SCANCODE, modifiers = e.MODIFIERS;
      reinterpret_cast<TEXTBOXKEYDOWNHOOK>(d->KEYUPHANDLER)(w, scancode, modifiers);
      // A new frame serial means the input frame changed during the hook, so the index and count
      // no longer match the events.
      if (INPUT_FRAMESERIAL() != serial || TEXTBOX_CALLBACKTARGETGONE(w, saved)) return;
      // Brings the layout up to date before the effective visible and enabled states are read,
      // since the hook may have changed them.
      GUI_SYNCHRONIZELAYOUT();
      if (w->DATA != d || !w->HASFOCUS || !w->EFFECTIVEVISIBLE || !w->EFFECTIVEENABLED) return;
    }
  }
  bookkeeping(d);
}
