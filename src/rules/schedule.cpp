// The operations schedule: participants, their order and the hand-over of
// the action within and between sub-turns.
#include "rules/schedule.h"

#include "rules/gamestate.h"
#include "rules/gamestateinternal.h"
#include "rules/scheduleinternal.h"

// Every array of the schedule holds 30 entries; a count from a damaged record
// must not lead a loop past them.
static bool countIsValid(const OPERATIONSSCHEDULE& s) {
  return s.PARTICIPANTCOUNT >= 1 && s.PARTICIPANTCOUNT <= GAMEMAXSHIPS;
}

// One bound serves positions and participants alike, since ORDER holds the numbers 0 to n-1. An
// entry of -1 fails it too, as does everything when the count is bad, so raw ORDER values may be
// passed in.
static bool inRange(const OPERATIONSSCHEDULE& s, int64_t participant) {
  return countIsValid(s) && participant >= 0 && participant < s.PARTICIPANTCOUNT;
}

// May act in the current sub-turn: in play and done neither for the turn nor
// for the sub-turn.
static bool mayActNow(const OPERATIONSSCHEDULE& s, int64_t participant) {
  return inRange(s, participant) && s.AVAILABLE[participant] != 0 && s.TURNDONE[participant] == 0 &&
         s.SUBTURNDONE[participant] == 0;
}

// The count is checked before the first write, so a refused n leaves the old schedule in place.
bool OPERATIONSINITIALIZE(OPERATIONSSCHEDULE& schedule, int64_t n) {
  if (n < 1 || n > GAMEMAXSHIPS) return false;
  schedule = OPERATIONSSCHEDULE{};
  schedule.PARTICIPANTCOUNT = n;
  schedule.ACTIVEPARTICIPANT = 0;
  schedule.CURRENTRECORD = -1;
  schedule.ADVANCING = VDFALSE;
  // Entries past n get -1 and are unavailable: with n = 3 the order reads 0, 1, 2, -1, -1 and so
  // on.
  for (int64_t p = 0; p < GAMEMAXSHIPS; ++p) {
    schedule.ORDER[p] = p < n ? p : -1;
    schedule.AVAILABLE[p] = p < n ? VDTRUE : VDFALSE;
  }
  // The record order covers all GAMEMAXOBJECTS entries and does not depend on n.
  for (int64_t p = 0; p < GAMEMAXOBJECTS; ++p) schedule.RECORDORDER[p] = p;
  return true;
}

// Writes a single position, so a swap takes two calls and the order holds a duplicate in between:
// putting 2 at position 0 of 0, 1, 2 gives 2, 1, 2. OPERATIONSBEGIN refuses to start on such an
// order.
bool OPERATIONSSETSCHEDULEPARTICIPANT(OPERATIONSSCHEDULE& schedule, int64_t position, int64_t participant) {
  if (!inRange(schedule, position) || !inRange(schedule, participant)) return false;
  schedule.ORDER[position] = participant;
  return true;
}

bool OPERATIONSSCHEDULEISVALID(const OPERATIONSSCHEDULE& schedule) {
  if (!countIsValid(schedule)) return false;
  bool seen[GAMEMAXSHIPS] = {};
  for (int64_t p = 0; p < schedule.PARTICIPANTCOUNT; ++p) {
    const int64_t q = schedule.ORDER[p];
    // The range test must come first because q then indexes seen. n entries that are all in range
    // and all different can only be a permutation.
    if (q < 0 || q >= schedule.PARTICIPANTCOUNT || seen[q]) return false;
    seen[q] = true;
  }
  return true;
}

bool OPERATIONSBEGIN(OPERATIONSSCHEDULE& schedule, GAMESTATE& game) {
  if (!OPERATIONSSCHEDULEISVALID(schedule)) return false;
  // The search ignores TURNDONE, because those flags may still stand from an earlier turn and are
  // cleared only further down. The schedule is not written until the simulation has accepted the
  // start.
  const int64_t first = OPERATIONSFINDFIRSTAVAILABLE(schedule);
  if (first < 0) return false;
  if (!SIMULATIONBEGINOPERATIONS(game)) return false;
  for (int64_t p = 0; p < schedule.PARTICIPANTCOUNT; ++p) schedule.TURNDONE[p] = VDFALSE;
  schedule.ACTIVEPARTICIPANT = first;
  OPERATIONSRESETSUBTURNACTIONS(schedule);
  return true;
}

int64_t OPERATIONSGETACTIVEPARTICIPANT(const OPERATIONSSCHEDULE& schedule, const GAMESTATE& game) {
  if (game.PHASE != PHASE_OPERATIONS) return -1;
  const int64_t a = schedule.ACTIVEPARTICIPANT;
  // A stored participant that has left play is reported as -1, so callers need no availability
  // test of their own.
  return OPERATIONSPARTICIPANTISAVAILABLE(schedule, a) ? a : -1;
}

bool OPERATIONSDEACTIVATEPARTICIPANT(OPERATIONSSCHEDULE& schedule, GAMESTATE& game, int64_t participant) {
  if (!OPERATIONSPARTICIPANTISAVAILABLE(schedule, participant)) return false;
  // All three flags are set before anyone else is looked for; otherwise the search in
  // OPERATIONSFINISHSUBTURN could hand the next sub-turn back to the participant that is leaving.
  schedule.AVAILABLE[participant] = VDFALSE;
  schedule.TURNDONE[participant] = VDTRUE;
  schedule.SUBTURNDONE[participant] = VDTRUE;
  const bool wasActing = schedule.ACTIVEPARTICIPANT == participant;
  if (game.PHASE == PHASE_OPERATIONS && wasActing) {
    // The leaver keeps its place in ORDER, and the search goes on from there. With order 0, 1, 2,
    // removing an acting 1 passes the action to 2, while removing an acting 2 ends the sub-turn.
    const int64_t next = OPERATIONSFINDNEXTACTIVE(schedule, participant);
    if (next < 0) return OPERATIONSFINISHSUBTURN(schedule, game);
    schedule.ACTIVEPARTICIPANT = next;
    return true;
  }
  // Reached outside operations, or when someone else is acting. The action of another participant
  // is left alone as long as anybody is still available.
  if (!OPERATIONSHASAVAILABLEPARTICIPANT(schedule)) {
    schedule.ACTIVEPARTICIPANT = -1;
  } else if (wasActing) {
    schedule.ACTIVEPARTICIPANT = OPERATIONSFINDFIRSTAVAILABLE(schedule);
  }
  return true;
}

// Ends the acting participant's action for the sub-turn, and for the turn too
// when skipping.
static bool endAction(OPERATIONSSCHEDULE& schedule, GAMESTATE& game, bool forTheTurn) {
  if (game.PHASE != PHASE_OPERATIONS) return false;
  const int64_t a = OPERATIONSGETACTIVEPARTICIPANT(schedule, game);
  if (a < 0) return false;
  // Relinquishing sets only this flag, which the next sub-turn clears, so the participant acts
  // again then. TURNDONE keeps a skipping participant out of OPERATIONSFINDFIRSTACTIVE for the
  // remaining sub-turns.
  schedule.SUBTURNDONE[a] = VDTRUE;
  if (forTheTurn) schedule.TURNDONE[a] = VDTRUE;
  const int64_t next = OPERATIONSFINDNEXTACTIVE(schedule, a);
  if (next < 0) return OPERATIONSFINISHSUBTURN(schedule, game);
  schedule.ACTIVEPARTICIPANT = next;
  return true;
}

bool OPERATIONSRELINQUISH(OPERATIONSSCHEDULE& schedule, GAMESTATE& game) { return endAction(schedule, game, false); }

bool OPERATIONSSKIPREMAINING(OPERATIONSSCHEDULE& schedule, GAMESTATE& game) { return endAction(schedule, game, true); }

int64_t OPERATIONSFINDSCHEDULEPOSITION(const OPERATIONSSCHEDULE& schedule, int64_t participant) {
  if (!countIsValid(schedule)) return -1;
  for (int64_t p = 0; p < schedule.PARTICIPANTCOUNT; ++p)
    if (schedule.ORDER[p] == participant) return p;
  return -1;
}

int64_t OPERATIONSFINDNEXTACTIVE(const OPERATIONSSCHEDULE& schedule, int64_t participant) {
  const int64_t from = OPERATIONSFINDSCHEDULEPOSITION(schedule, participant);
  if (from < 0) return -1;
  // Starts one past the given participant; those earlier in the order are not looked at again,
  // even if they could still act.
  for (int64_t p = from + 1; p < schedule.PARTICIPANTCOUNT; ++p)
    if (mayActNow(schedule, schedule.ORDER[p])) return schedule.ORDER[p];
  return -1;
}

int64_t OPERATIONSFINDFIRSTACTIVE(const OPERATIONSSCHEDULE& schedule) {
  if (!countIsValid(schedule)) return -1;
  for (int64_t p = 0; p < schedule.PARTICIPANTCOUNT; ++p) {
    const int64_t q = schedule.ORDER[p];
    // SUBTURNDONE is left out on purpose: this picks who opens the next sub-turn, where those
    // flags start cleared.
    if (inRange(schedule, q) && schedule.AVAILABLE[q] != 0 && schedule.TURNDONE[q] == 0) return q;
  }
  return -1;
}

int64_t OPERATIONSFINDFIRSTAVAILABLE(const OPERATIONSSCHEDULE& schedule) {
  if (!countIsValid(schedule)) return -1;
  for (int64_t p = 0; p < schedule.PARTICIPANTCOUNT; ++p)
    if (OPERATIONSPARTICIPANTISAVAILABLE(schedule, schedule.ORDER[p])) return schedule.ORDER[p];
  return -1;
}

void OPERATIONSRESETSUBTURNACTIONS(OPERATIONSSCHEDULE& schedule) {
  if (!countIsValid(schedule)) return;
  for (int64_t p = 0; p < schedule.PARTICIPANTCOUNT; ++p) schedule.SUBTURNDONE[p] = VDFALSE;
}

bool OPERATIONSHASAVAILABLEPARTICIPANT(const OPERATIONSSCHEDULE& schedule) {
  if (!countIsValid(schedule)) return false;
  // Runs over participant numbers, not over ORDER, so the result does not depend on the order.
  for (int64_t p = 0; p < schedule.PARTICIPANTCOUNT; ++p)
    if (schedule.AVAILABLE[p] != 0) return true;
  return false;
}

bool OPERATIONSFINISHSUBTURN(OPERATIONSSCHEDULE& schedule, GAMESTATE& game) {
  // Being available is not enough to go on: when everyone left has skipped the turn, first is -1
  // and the loop further down runs the phase out.
  const int64_t first = OPERATIONSHASAVAILABLEPARTICIPANT(schedule) ? OPERATIONSFINDFIRSTACTIVE(schedule) : -1;
  if (first >= 0) {
    if (!SIMULATIONADVANCESUBTURN(game)) return false;
    if (game.PHASE == PHASE_OPERATIONS) {
      // All participants' flags, not only the first n: a flag set beyond the
      // count would otherwise outlive the sub-turn.
      for (int64_t p = 0; p < GAMEMAXSHIPS; ++p) schedule.SUBTURNDONE[p] = VDFALSE;
      schedule.ACTIVEPARTICIPANT = first;
    } else {
      // The advance itself ended the operations phase, so the participant chosen above does not
      // get to act.
      schedule.ACTIVEPARTICIPANT = -1;
    }
    return true;
  }
  // Nobody may act any more this turn: the remaining sub-turns pass at once.
  while (game.PHASE == PHASE_OPERATIONS)
    if (!SIMULATIONADVANCESUBTURN(game)) return false;
  schedule.ACTIVEPARTICIPANT = -1;
  return true;
}
