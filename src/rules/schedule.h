// Operations schedule: which ships take part in the operations phase, in
// which order they act within a sub-turn, which one acts now, and which have
// finished for the sub-turn or the whole turn. The OPERATIONS* procedures
// check everything before they write; a refusal is false and changes nothing
// (the one exception: a sub-turn advance refused inside
// OPERATIONSFINISHSUBTURN leaves the flags already set, and the callers work
// on a snapshot of the match). The steps that start operations and hand the
// action on are the rules' own (rules/scheduleinternal.h).
#pragma once
#include "rules/records.h"

// Every field to its starting value for n participants (1..30): all
// available, participant p at position p, record order the identity,
// participant 0 acting, no current record.
[[nodiscard]] bool OPERATIONSINITIALIZE(OPERATIONSSCHEDULE& schedule, int64_t n);
[[nodiscard]] bool OPERATIONSSETSCHEDULEPARTICIPANT(OPERATIONSSCHEDULE& schedule, int64_t position, int64_t participant);
// The first n ORDER entries are a permutation of 0..n-1.
[[nodiscard]] bool OPERATIONSSCHEDULEISVALID(const OPERATIONSSCHEDULE& schedule);
// The acting participant during operations, else -1.
int64_t OPERATIONSGETACTIVEPARTICIPANT(const OPERATIONSSCHEDULE& schedule, const GAMESTATE& game);
// Still in play this turn. Defined here: every test of whether a ship is in
// play asks it, dozens of times in one robot's sub-turn.
[[nodiscard]] inline bool OPERATIONSPARTICIPANTISAVAILABLE(const OPERATIONSSCHEDULE& schedule, int64_t participant) {
  // The count is checked first: every array of the schedule holds 30 entries.
  return schedule.PARTICIPANTCOUNT >= 1 && schedule.PARTICIPANTCOUNT <= GAMEMAXSHIPS && participant >= 0 &&
         participant < schedule.PARTICIPANTCOUNT && schedule.AVAILABLE[participant] != 0;
}
// First position holding the participant, else -1.
int64_t OPERATIONSFINDSCHEDULEPOSITION(const OPERATIONSSCHEDULE& schedule, int64_t participant);
// The next participant after this one in the order that may still act in this
// sub-turn; never wraps. -1 when none, or the participant is not in the order.
int64_t OPERATIONSFINDNEXTACTIVE(const OPERATIONSSCHEDULE& schedule, int64_t participant);
// The first participant in order that is available and not done for the turn.
int64_t OPERATIONSFINDFIRSTACTIVE(const OPERATIONSSCHEDULE& schedule);
int64_t OPERATIONSFINDFIRSTAVAILABLE(const OPERATIONSSCHEDULE& schedule);
void OPERATIONSRESETSUBTURNACTIONS(OPERATIONSSCHEDULE& schedule);
[[nodiscard]] bool OPERATIONSHASAVAILABLEPARTICIPANT(const OPERATIONSSCHEDULE& schedule);
