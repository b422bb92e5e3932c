// What stands open over the operations screen's map: the gate
// (OPERATIONSREADGATE), the one answer to it that every reader asks (the
// operations frame at each step and the frame loop for the map-only toggle
// and the campaign action panel), with the named parts of it that a step
// needs; the four modal dialogs (status, sensor report, damage control,
// transporter team) and the two prompts (feedback and confirmation) it is
// made of, and the dialogs' closing when the screen is left or the turn
// ends. Reads and changes only the operations floor's record; the scenario
// exit step, which the screens hold, is handed in. Main thread only.
#pragma once
#include <cstdint>

struct OPERATIONSFRAMEVALUES;

// The steps of the scenario exit dialog (the client's SCENARIOEXITSTEP): the
// earlier game asks whether to quit, then whether to save.
// A custom match changed since its last save asks in the leave question
// ("Leave the match? It is not saved.") instead. A scoped type as wide as
// the client's field: no bytes carry a step.
enum class OPERATIONSEXITSTEP : int64_t {
  OPERATIONSEXITCLOSED = 0,
  OPERATIONSEXITASKQUIT = 1,
  OPERATIONSEXITASKSAVE = 2,
  OPERATIONSEXITASKLEAVE = 3,
};
using enum OPERATIONSEXITSTEP;
static_assert(sizeof(OPERATIONSEXITSTEP) == sizeof(int64_t));

// What is open over the map as it stands when read, each -1 or 0.
struct OPERATIONSGATE {
  int64_t NOTICEWAITING = 0;     // a critical notice is queued
  int64_t EFFECTWAITING = 0;     // a tactical effect plays
  int64_t PROMPTOPEN = 0;        // the feedback or confirmation prompt asks
  int64_t DIALOGOPEN = 0;        // the status, sensor report, damage control or transporter team dialog
  int64_t EXITING = 0;           // the scenario exit dialog asks (any step but OPERATIONSEXITCLOSED)
  int64_t LEAVEASKED = 0;        // the question about leaving a changed match asks
  int64_t HALTED = 0;            // the tactical pause
  int64_t DEPARTUREWAITING = 0;  // a departed player awaits the host's decision
};

// Whether anything is open over the map, part by part; `exitstep` is the
// scenario exit dialog's step.
[[nodiscard]] OPERATIONSGATE OPERATIONSREADGATE(OPERATIONSEXITSTEP exitstep);
// A notice, a prompt or a dialog takes the input.
[[nodiscard]] bool OPERATIONSINPUTHELD(const OPERATIONSGATE& g);
// Something asks the player over the map: a notice, a prompt, a dialog or a
// departure waiting for the host (the halt and the exit dialog aside).
[[nodiscard]] bool OPERATIONSSOMETHINGASKS(const OPERATIONSGATE& g);
// The halt, now or before this frame's halt keys, or a robot's turn: the
// frame is not the player's.
[[nodiscard]] bool OPERATIONSFRAMEPAUSED(const OPERATIONSGATE& g, const OPERATIONSFRAMEVALUES& f);
// Nothing holds the input and the frame is the player's.
[[nodiscard]] bool OPERATIONSFRAMEFREE(const OPERATIONSGATE& g, const OPERATIONSFRAMEVALUES& f);
// A robot ship may take its turn: no halt, no notice, no leave question (which
// keeps the match it asks about as it is).
[[nodiscard]] bool OPERATIONSROBOTMAYACT(const OPERATIONSGATE& g);
// The map's click goes to the running targeting: no dialog, prompt or exit
// dialog (the targeting keeps the rest of the gate itself).
[[nodiscard]] bool OPERATIONSMAPTAKESCLICKS(const OPERATIONSGATE& g);
// The save may be taken: no notice and no prompt.
[[nodiscard]] bool OPERATIONSSAVEMAYRUN(const OPERATIONSGATE& g);
// The command bar's orders may run: no dialog, no exit dialog, a frame not
// paused.
[[nodiscard]] bool OPERATIONSORDERSMAYRUN(const OPERATIONSGATE& g, const OPERATIONSFRAMEVALUES& f);

// Any of the four dialogs open.
[[nodiscard]] bool OPERATIONSDIALOGSOPEN();
// Closes the open ones of the four (turn end, match result, leaving the
// screen); the closed ones are left alone.
void OPERATIONSCLOSEDIALOGS();
// The feedback or the confirmation prompt is open.
[[nodiscard]] bool OPERATIONSPROMPTOPEN();
