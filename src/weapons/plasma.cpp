// Plasma torpedo launch.
#include "weapons/plasma.h"

#include "rules/schedule.h"
#include "weapons/devices.h"
#include "weapons/commitrounds.h"
#include "weapons/firecontrol.h"
#include "weapons/guided.h"
#include "weapons/shipbanks.h"

// The torpedo the projectors make must be one a record can hold; a speed
// above 10 is refused later, by the record itself.
static bool torpedoValuesAreSound(const CLONESHIP& s) {
  // Damage of 0 passes, as it does in the projectile record's own check, but strength, speed and
  // range must each be at least 1.
  return s.PLASMADAMAGE >= 0 && s.PLASMASTRENGTH >= 1 && s.PLASMASPEED >= 1 && s.PLASMARANGE >= 1;
}

// Nothing is written before the last line, so each refusal can return 0 with no undoing. The
// launch itself is GUIDEDLAUNCHPLAN's work.
int64_t GAMECOMMITACTIVEPLASMAFIRECONTROL(GAMESTATE& game) {
  const int64_t ship = OPERATIONSGETACTIVEPARTICIPANT(game.OPERATIONS, game);
  if (ship < 0 || ship >= game.SHIPCOUNT || ship >= GAMEMAXSHIPS) return 0;
  const CLONESHIP& s = game.SHIPS[ship];
  const FIRECONTROLRECORD& plan = s.FIRECONTROL[FIRECONTROLPLAN_PLASMA];
  if (plan.OPEN == 0) return 0;
  const DEVICECONDITION& projectors = s.CONDITION[PLASMATORPEDOES];
  // Damage equal to the reliability still launches: 40 of 40 passes, 41 is refused.
  if (projectors.INSTALLED == 0 || projectors.DAMAGE > projectors.RELIABILITY) return 0;
  if (!WEAPONSSHIPHASBANK(s, s.PLASMABANK)) return 0;
  const int64_t assigned = WEAPONSCOMMITPLANROUNDS(plan);
  // The whole plan must be affordable, even torpedoes whose target will be passed over.
  if (assigned < 1 || GAMEPLASMAROUNDSAVAILABLE(game, ship) < assigned) return 0;
  // A plan made for another number of world objects is refused.
  if (plan.TARGETCOUNT != game.WORLD.COUNT) return 0;
  if (s.WORLDOBJECT < 0 || s.WORLDOBJECT >= game.WORLD.COUNT) return 0;
  if (!torpedoValuesAreSound(s)) return 0;
  return GUIDEDLAUNCHPLAN(game, ship, WEAPON_PLASMA);
}

bool GAMEADVANCEPLASMAPROJECTILES(GAMESTATE& game, int64_t slot) { return GUIDEDADVANCE(game, slot, WEAPON_PLASMA); }
