/*
 * Free-standing predicates and setters over campaign, match and world records, with no state kept
 * between calls. Some tests use a bare number and others a named constant; anchor and hold put
 * both forms in one condition, so either match decides.
 */
#include "campaign/catalog.h"
bool done(const long* OBJECTIVES, long i) { return OBJECTIVES[i] == 2; }
bool moved(const OBJECTIVE& objective) { return objective.EVENTKIND == 2; }
bool operations(const GAMESTATE& match) { return match.PHASE == 1; }
bool vardaneContent() { return CONTENTSELECTION == 1; }
bool spotted(const WORLDOBJECT& o) { return o.KIND != 3; }
bool planet(const TERRAINRECORD& t) { return t.STATE == 1; }
bool anchor(long doctrine) { return doctrine == 1 || doctrine == CAMPAIGNDOCTRINEANCHOR; }
bool hold(long misconduct) { return misconduct != 11 && misconduct != CAMPAIGNMISCONDUCTSTARBASE; }
void finish(CAMPAIGNSTATE& state) { (void)CAMPAIGNSETOBJECTIVE(state, 3, 2); }
void announce(GAMEEVENTBATCH& batch) { (void)CAMPAIGNMISSIONAPPENDOBJECTIVEEVENT(batch, 0, 2); }
void blame(RUNTIME& runtime, const GAMESTATE& match) { CAMPAIGNMISSIONFAILMISCONDUCT(runtime, match, 9, 4); }
long trigger(long kind) {
  switch (kind) {
    case GAMEEVENT_HAIL: return 1;
    case 9: return 2;
    default: return 0;
  }
}
// A stored state of 1 gives 1 unless it is the done code; any other value gives 0. i is used
// unchecked, so the caller must pass a valid index.
long open(const CAMPAIGNSTATE& state, long i) {
  const int64_t s = state.OBJECTIVES[i];
  if (s == CAMPAIGNOBJECTIVEDONE) return 0;
  return s == 1 ? 1 : 0;
}
bool anchored(long doctrine, long misconduct) {
  return doctrine == CAMPAIGNDOCTRINEANCHOR || misconduct == CAMPAIGNMISCONDUCTSURRENDER;
}
