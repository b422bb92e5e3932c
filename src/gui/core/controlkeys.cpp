// Key notifications of the widget kinds.
#include "gui/core/controlkeys.h"

#include "gui/core/focus.h"
#include "gui/core/update.h"
#include "platform/input.h"

// Replays the frame's key events to the focused widget's handlers around that widget's own update.
// The key-down replay runs first so that the update reads the keys as the handler rewrote them,
// and key-up follows. Since a handler may destroy the widget, its address, registry id, record and
// frame serial are compared after each call, with registration tested before the widget is read.
// Layout is synchronized before the effective flags are read.
bool CONTROL_KEYTARGETISCURRENT(WIDGET_STRUCT_* w, const void* record, int64_t registryid, int64_t frameserial) {
  if (INPUT_FRAMESERIAL() != frameserial) return false;
  if (!GUI_ISWIDGETREGISTERED(w)) return false;
  if (w->REGISTRYID != registryid || w->DATA != record) return false;
  GUI_SYNCHRONIZELAYOUT();
  return GUI_GETFOCUS() == w && w->EFFECTIVEVISIBLE && w->EFFECTIVEENABLED;
}

// A nonzero counter means a handler is already running, so a nested call is refused. A missing
// handler is no reason to stop, so the caller goes on.
bool CONTROL_KEYNOTIFICATIONS(WIDGET_STRUCT_* w, const void* record, CONTROLKEYHANDLER& handler, bool keyup,
                              int64_t& counter) {
  if (counter != 0) return false;
  if (!handler || !w) return true;
  const int64_t id = w->REGISTRYID;
  const int64_t serial = INPUT_FRAMESERIAL();
  const int64_t count = INPUT_KEYEVENTCOUNT();
  for (int64_t i = 0; i < count; ++i) {
    KEYEVENTRECORD event{};
    if (!INPUT_READKEYEVENT(i, &event)) continue;
    const bool press = event.KIND == KEYEVENT_PRESS || event.KIND == KEYEVENT_REPEAT;
    if (keyup ? event.KIND != KEYEVENT_RELEASE : !press) continue;
    // Read anew for each event, because the handler may have replaced or cleared itself during the
    // previous call.
    CONTROLKEYHANDLER call = handler;
    if (!call) return true;
    int64_t scancode = event.SCANCODE, modifiers = event.MODIFIERS;
    counter += 1;
    call(w, &scancode, &modifiers);
    counter -= 1;
    // The widget may be gone: only its address and the noted id are compared.
    if (!CONTROL_KEYTARGETISCURRENT(w, record, id, serial)) return false;
    // Only the scan code is carried back; a changed modifier value is dropped. Key-up replay never
    // remaps.
    if (!keyup && !INPUT_SETKEYEVENTMAPPING(event.SCANCODE, scancode)) return false;
  }
  return true;
}

void CONTROL_UPDATEWITHKEYNOTIFICATIONS(WIDGET_STRUCT_* w, const void* record, CONTROLKEYHANDLER& keydown,
                                        CONTROLKEYHANDLER& keyup, int64_t& counter, WIDGETPROC update) {
  if (counter != 0 || !w) return;
  if ((!keydown && !keyup) || GUI_GETFOCUS() != w) {
    if (update) update(w);
    return;
  }
  // Noted before any handler or update runs, since afterwards the widget may no longer be
  // readable.
  const int64_t id = w->REGISTRYID;
  const int64_t serial = INPUT_FRAMESERIAL();
  if (!CONTROL_KEYTARGETISCURRENT(w, record, id, serial)) return;
  if (!CONTROL_KEYNOTIFICATIONS(w, record, keydown, false, counter)) return;
  if (update) update(w);
  // The last notification: nothing follows that it could stop.
  if (CONTROL_KEYTARGETISCURRENT(w, record, id, serial)) (void)CONTROL_KEYNOTIFICATIONS(w, record, keyup, true, counter);
}
