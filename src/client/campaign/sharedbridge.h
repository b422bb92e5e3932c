// The shared bridge: a standalone mission played by a network crew. The host
// runs the mission on its authoritative match and packs the mission's
// progress and outcome into the last accepted event of each batch it
// broadcasts (the GAMEEVENT_COMMAND event the rules append to every accepted
// command):
//   value 1, value 2  the misconduct kind and its world object when a
//                     misconduct failed the mission; -1 and 0 when it failed
//                     with its pickup watches run out; on an authored design
//                     that has not failed, the progress of objectives 0 and 1
//                     (value 1) and 2 and 3 (value 2), six bits each, the
//                     second shifted left by 6; otherwise 0 and 0
//   value 3           the event's own 1-based position in the batch
//   value 4           the mission's failed flag, -1 or 0
//   32-bit mask       1 when the mission has succeeded, else 0
// A client takes that report instead of judging the events itself: it finds
// the report by its position, applies the events up to it (and the local
// hazard hits the host's mission appended after it) and takes the host's
// progress, failure and success. A report it cannot trust is refused whole
// and leaves its mission as it was.
// Main thread only; no message of its own but the client's fallback failure
// dialogue, "The host reported an assignment failure.".
#pragma once
#include "rules/rules.h"

// True when the running mission carries an authored design.
[[nodiscard]] bool CLIENTSHAREDBRIDGEUSESREPORTEDPROGRESS();

// The host's per-batch hook: applies the batch to the running mission, the
// campaign and the match, then writes the report into the batch's last
// accepted event. False when no standalone mission runs, the batch is empty,
// its last event is not a GAMEEVENT_COMMAND, or the mission refuses the batch.
[[nodiscard]] bool CLIENTHOSTMISSIONEVENTS(GAMESTATE& match, GAMEEVENTBATCH& batch);

// The client's per-batch hook: applies the host's report in the batch to the
// running mission (PRESENTATION.MISSIONRUNTIME and PRESENTATION.PLAYERCAMPAIGN; a misconduct
// is named on PRESENTATION.CLIENTMATCH's match). False, and the mission as it
// was, when no standalone mission runs, the batch is empty or holds no
// report, the report's failed flag is not -1 or 0 or its success not 0 or 1,
// packed progress lies outside 0..4,095, or the mission refuses the events.
[[nodiscard]] bool CLIENTREADMISSIONEVENTS(GAMEEVENTBATCH& batch);
