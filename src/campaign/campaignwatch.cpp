// The mission power plan and the campaign watch's tests; see campaignwatch.h.
#include "campaign/campaignwatch.h"

#include <algorithm>

// Raises one bank by a step in the pool copy and plans it. A bank that is
// missing, already powered (which covers one planned before) or refused the
// step is left out, and so is everything once the plan is full.
static void CAMPAIGNPLANPOWERBANK(ENERGYPOOL& pool, int64_t bank, CAMPAIGNPOWERPLAN& plan) {
  if (bank < 0 || bank >= pool.BANKCOUNT || bank >= GAMEMAXBANKS) return;
  if (plan.COUNT >= CAMPAIGNPOWERPLANMAX || pool.BANKS[bank].ALLOCATED > 0) return;
  if (!ENERGYADJUSTCONFIGUREDBANK(pool, bank, +1)) return;
  plan.BANKS[plan.COUNT++] = bank;
}

void CAMPAIGNBUILDPOWERPLAN(const GAMESTATE& match, const CAMPAIGNMISSIONRUNTIME& runtime,
                            const CAMPAIGNSTATE& state, CAMPAIGNPOWERPLAN& plan) {
  plan.COUNT = 0;
  const int64_t shipindex = GAMEGETENERGYALLOCATIONSHIPINDEX(match);
  if (shipindex < 0 || shipindex >= GAMEMAXSHIPS) return;
  const CLONESHIP& ship = match.SHIPS[shipindex];
  ENERGYPOOL pool = ship.ENERGY;
  const int64_t banks = std::clamp<int64_t>(pool.BANKCOUNT, 0, GAMEMAXBANKS);
  const int64_t masking = ship.MASKING.BANK;
  // Raising the deflectors would drop a powered masking field, so a masked
  // ship keeps its deflectors as they are.
  const bool masked = masking >= 0 && masking < banks && pool.BANKS[masking].ALLOCATED > 0;
  const int64_t deflector = masked ? -1 : ship.DEFLECTORBANK;
  auto add = [&](int64_t bank) { CAMPAIGNPLANPOWERBANK(pool, bank, plan); };

  const int64_t count = std::clamp<int64_t>(runtime.OBJECTIVECOUNT, 0, CAMPAIGNMISSIONMAXOBJECTIVES);
  for (int64_t i = 0; i < count; ++i) {
    const CAMPAIGNMISSIONOBJECTIVEDEFINITION& o = runtime.OBJECTIVES[i];
    if (o.EVENTKIND != GAMEEVENT_CAMPAIGNHITS || runtime.PROGRESS[i] >= o.REQUIRED) continue;
    if (!CAMPAIGNMISSIONORDERVISIBLE(runtime, state, i)) continue;
    add(ship.PHOTONBANK);
    add(deflector);
  }
  if (runtime.PROTECTEDOBJECT >= 0) {
    add(deflector);
    add(ship.TRANSPORTERBANK);
  }
  for (int64_t j = 0; j < count; ++j) {
    if (state.OBJECTIVES[j] != CAMPAIGNOBJECTIVEOPEN) continue;
    switch (runtime.OBJECTIVES[j].EVENTKIND) {
      case GAMEEVENT_TRAININGHAZARD:
        add(deflector);
        add(ship.DAMCONBANK);
        break;
      case GAMEEVENT_REPAIRED: add(ship.DAMCONBANK); break;
      case GAMEEVENT_TOWLOCK:
      case GAMEEVENT_TRACTORED: add(ship.TRACTORBANK); break;
      case GAMEEVENT_TRANSFERLOCK:
      case GAMEEVENT_DEPLOYED: add(ship.TRANSPORTERBANK); break;
      case GAMEEVENT_SCANSTAGE:
      case GAMEEVENT_SCANCOMPLETE:
      case GAMEEVENT_HAIL:
      case GAMEEVENT_CHOICE: add(ship.SENSORBANK); break;
      default: break;
    }
  }
  for (int64_t bank : {ship.WARPBANK, ship.IMPULSEBANK, ship.SENSORBANK, ship.TRANSPORTERBANK, ship.TRACTORBANK,
                       ship.DAMCONBANK})
    add(bank);
}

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
