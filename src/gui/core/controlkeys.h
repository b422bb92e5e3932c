// The key notifications several widget kinds share: this frame's key events
// are replayed to a kind's key-down or key-up handler, a key-down handler
// may rewrite (or with 0 swallow) a held key for every later reader, and
// replay stops as soon as a handler has removed, hidden, disabled or
// unfocused the widget, replaced its record or started a new input frame.
#pragma once
#include <cstdint>

#include "gui/core/widget.h"

// Scan code 0..255 and modifier bits (Ctrl 1, Alt 2, Shift 4), both in/out.
using CONTROLKEYHANDLER = void (*)(WIDGET_STRUCT_* w, int64_t* scancode, int64_t* modifiers);

[[nodiscard]] bool CONTROL_KEYTARGETISCURRENT(WIDGET_STRUCT_* w, const void* record, int64_t registryid, int64_t frameserial);
// True when the caller may go on with its update; false when it must stop.
[[nodiscard]] bool CONTROL_KEYNOTIFICATIONS(WIDGET_STRUCT_* w, const void* record, CONTROLKEYHANDLER& handler, bool keyup,
                              int64_t& counter);
// The kind's own update between the key-down and the key-up replay.
void CONTROL_UPDATEWITHKEYNOTIFICATIONS(WIDGET_STRUCT_* w, const void* record, CONTROLKEYHANDLER& keydown,
                                        CONTROLKEYHANDLER& keyup, int64_t& counter, WIDGETPROC update);
