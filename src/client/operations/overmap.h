// What stands open over the operations screen's map: the four modal dialogs
// (status, sensor report, damage control, transporter team) and the two
// prompts (feedback and confirmation), asked by the operations frame and by
// the frame loop alike, and the dialogs' closing when the screen is left or
// the turn ends. Reads and changes only the operations floor's record.
// Main thread only.
#pragma once

// Any of the four dialogs open.
[[nodiscard]] bool OPERATIONSDIALOGSOPEN();
// Closes the open ones of the four (turn end, match result, leaving the
// screen); the closed ones are left alone.
void OPERATIONSCLOSEDIALOGS();
// The feedback or the confirmation prompt is open.
[[nodiscard]] bool OPERATIONSPROMPTOPEN();
