// Drone launch.
#include "weapons/drones.h"

#include "rules/schedule.h"
#include "weapons/commitrounds.h"
#include "weapons/firecontrol.h"
#include "weapons/guided.h"

// Launches the active ship's open drone plan by passing it to GUIDEDLAUNCHPLAN once the ship,
// device, stock and plan checks hold, and moves drones in flight through GUIDEDADVANCE.
int64_t GAMECOMMITACTIVEDRONEFIRECONTROL(GAMESTATE& game) {
  const int64_t ship = OPERATIONSGETACTIVEPARTICIPANT(game.OPERATIONS, game);
  if (ship < 0 || ship >= game.SHIPCOUNT || ship >= GAMEMAXSHIPS) return 0;
  const CLONESHIP& s = game.SHIPS[ship];
  const FIRECONTROLRECORD& plan = s.FIRECONTROL[FIRECONTROLPLAN_DRONE];
  if (plan.OPEN == 0) return 0;
  if (!GAMEDRONECONDITIONALLOWSFIRE(s)) return 0;
  const int64_t assigned = WEAPONSCOMMITPLANROUNDS(plan);
  if (assigned < 1 || GAMEDRONEROUNDSAVAILABLE(game, ship) < assigned) return 0;
  // Slots are world object indices fixed when the plan opened, so a changed object count refuses
  // the launch.
  if (plan.TARGETCOUNT != game.WORLD.COUNT) return 0;
  if (s.WORLDOBJECT < 0 || s.WORLDOBJECT >= game.WORLD.COUNT) return 0;
  return GUIDEDLAUNCHPLAN(game, ship, WEAPON_DRONE);
}

bool GAMEADVANCEDRONEPROJECTILES(GAMESTATE& game, int64_t slot) { return GUIDEDADVANCE(game, slot, WEAPON_DRONE); }
