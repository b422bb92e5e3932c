// The operations screen's four modal dialogs in the frame: their answers
// (status, sensor report, damage control, transporter team), the status
// order (F4 and "ops_status", also over the repair plan), their refresh in
// the layout block and their closing off the operations screen.
// Main thread only.
#pragma once
#include <cstdint>

struct GAMESTATE;

// True when one of the four dialogs is open (it then took the frame's input).
[[nodiscard]] bool OPERATIONSDIALOGSINPUT();
// Whether any is open, and their closing: client/operations/overmap.h.
// F4 newly pressed or "ops_status" pressed in a free frame.
void OPERATIONSSTATUSORDER(bool f4);
// F4 newly pressed over the open repair plan (its own tests inside).
void OPERATIONSSTATUSOVERREPAIRPLAN(bool f4);
// The layout block's refresh: hidden while a notice is queued, else the
// first open dialog (status, sensor report, damage control, transporter
// team) is shown and filled.
void OPERATIONSREFRESHDIALOGS(const GAMESTATE& match, bool noticequeued);
