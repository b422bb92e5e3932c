// The campaign watch's attention test; see campaignwatch.h.
#include "campaign/campaignwatch.h"

bool CAMPAIGNWATCHREQUIRESATTENTION(const GAMEEVENTBATCH& batch) {
  const int64_t count = batch.COUNT < 0 ? 0 : (batch.COUNT > GAMEMAXEVENTS ? GAMEMAXEVENTS : batch.COUNT);
  for (int64_t i = 0; i < count; ++i) {
    const int64_t kind = batch.EVENTS[i].KIND;
    if (kind != GAMEEVENT_COMMAND && kind != GAMEEVENT_RELINQUISHED) return true;
  }
  return false;
}

bool CAMPAIGNDRIVEREADY(const GAMESTATE& match) {
  return match.PHASE == PHASE_OPERATIONS && (GAMECANACTIVESHIPMOVE(match) || GAMECANACTIVESHIPIMPULSEMOVE(match));
}
