// Command executor, action kinds: scans, hails and dialogue choices, tow,
// transfer and dock locks, repair, weapon planning, the robot's sub-turn, the
// training hazard, mines and pods, repair-team transfer, transporter sabotage
// and the tractor move; with the small procedures they share (target, range,
// device readiness, scan stages, the resolver seed, the weapon table and the
// aim masks). The interaction bytes are written here, and only in the last
// step of an accepted branch; everything else is done by the rules
// procedures named in each branch, each all-or-nothing on its own.
#include <charconv>
#include <string>

#include "robots/driver.h"
#include "rules/energy.h"
#include "rules/executor.h"
#include "rules/executorinternal.h"
#include "rules/gamestate.h"
#include "rules/gamestateinternal.h"
#include "rules/hazards.h"
#include "rules/mines.h"
#include "rules/status.h"
#include "rules/tractor.h"
#include "rules/tractorinternal.h"
#include "rules/transporter.h"
#include "rules/transporterinternal.h"
#include "rules/world.h"
#include "weapons/deflectors.h"
#include "weapons/disruptor.h"
#include "weapons/drones.h"
#include "weapons/firecontrol.h"
#include "weapons/photon.h"
#include "weapons/plasma.h"
#include "weapons/pulser.h"
#include "weapons/repair.h"
#include "weapons/repairinternal.h"

// VALUE3 of the command event that marks a weapon commit and a sabotage
// handed to the campaign bridge: the kind of the command.
static constexpr int64_t COMMITMARK = GAMECOMMANDKINDNUMBER(COMMAND_WEAPON);
// A bridged sabotage adds an event of the same kind, GAMEEVENT_COMMAND, as the closing event of
// every accepted command. VALUE3 carries this mark so that a reader of the batch can tell the two
// apart.
static constexpr int64_t BRIDGEMARK = GAMECOMMANDKINDNUMBER(COMMAND_SABOTAGE);

// The world count as a bound for slot indices, whatever a corrupted count says.
static int64_t worldSlots(const GAMESTATE& game) {
  const int64_t count = game.WORLD.COUNT;
  // A negative count gives 0, so every slot test against it fails; a count above GAMEMAXOBJECTS is
  // cut to the size the arrays are indexed by.
  return count < 0 ? 0 : (count > GAMEMAXOBJECTS ? GAMEMAXOBJECTS : count);
}

// The world slot of the command's ship, -1 when it has none in the world.
static int64_t ownSlot(const GAMESTATE& game, int64_t ship) {
  // This test has to come before SHIPS is indexed, because callers pass the command's ship number
  // unchecked.
  if (!EXECUTORSHIPINMATCH(game, ship)) return -1;
  const int64_t slot = game.SHIPS[ship].WORLDOBJECT;
  return slot >= 0 && slot < worldSlots(game) ? slot : -1;
}

// Passing this test makes the slot usable as an index into the per-slot arrays, which the branches
// below rely on. It does not exclude the ship's own slot: the branches that must not act on
// themselves compare the target with WORLDOBJECT.
bool GAMECOMMANDTARGETISVALID(const GAMESTATE& game, const GAMECOMMAND& command) {
  const int64_t target = command.TARGET;
  if (target < 0 || target >= worldSlots(game)) return false;
  const WORLDOBJECT& object = game.WORLD.OBJECTS[target];
  // A kind outside the table has no radius either, but is no object a command may name.
  return object.ACTIVE != 0 && object.KIND >= WORLDKIND_SHIP && object.KIND <= WORLDKIND_CAUSTICNEBULA &&
         WORLDSTATICHAZARDRADIUS(object.KIND) == 0;
}

// The target is checked only against the array size, not for being active or below the world
// count, so branches call targetValid first. The comparison includes the rim: with a range of 600,
// a distance of exactly 600 passes.
bool GAMECOMMANDTARGETINRANGE(const GAMESTATE& game, const GAMECOMMAND& command, double range) {
  const int64_t own = ownSlot(game, command.SHIP);
  if (own < 0 || command.TARGET < 0 || command.TARGET >= GAMEMAXOBJECTS) return false;
  return WORLDDISTANCE(game.WORLD.OBJECTS[own], game.WORLD.OBJECTS[command.TARGET]) <= range;
}

// Callers hand over a ship's bank number as it stands. A negative number is refused here instead
// of reaching ENERGYISOPERATIONAL as an index.
bool GAMECOMMANDUTILITYOPERATIONAL(const GAMESTATE& game, int64_t ship, int64_t bank) {
  if (!EXECUTORSHIPINMATCH(game, ship)) return false;
  const ENERGYPOOL& pool = game.SHIPS[ship].ENERGY;
  // BANKCOUNT bounds the banks this pool has and GAMEMAXBANKS bounds the index whatever that count
  // says, so both tests are needed.
  if (bank < 0 || bank >= pool.BANKCOUNT || bank >= GAMEMAXBANKS) return false;
  return ENERGYISOPERATIONAL(pool, bank);
}

// EXECUTORSCAN compares the requested stage with this result, which is how stages are kept in
// order. The result 0 can never match there, since a request is at least 1.
int64_t GAMECOMMANDNEXTSCANSTAGE(const GAMESTATE& game, int64_t team, int64_t slot) {
  if (team < 0 || team >= GAMEMAXTEAMS || slot < 0 || slot >= worldSlots(game)) return 0;
  if (game.WORLD.OBJECTS[slot].ACTIVE == 0) return 0;
  // SCANSTAGE is one flat array with a row of GAMEMAXOBJECTS slots for each team, so team 2 and
  // slot 5 are at 2 * GAMEMAXOBJECTS + 5. The write in EXECUTORSCAN must use the same formula.
  const int64_t stage = game.SCANSTAGE[team * GAMEMAXOBJECTS + slot];
  // With a limit of 3, a stored stage of 1 gives 2, and a stored stage of 3 gives 0 because
  // nothing is left to scan.
  return stage < GAMEEFFECTIVESCANLIMIT(game, slot) ? stage + 1 : 0;
}

// Whether the caller is trusted plays no part here. Callers test SEEDTRUSTED separately before
// drawing, so that a peer's marker is judged by the same rule as a local one.
bool GAMECOMMANDRESOLVERRANDOMSEED(const GAMESTATE& game, const GAMECOMMAND& command, RANDOMWORDS& words) {
  if (command.SEEDMARKER == 0 || !EXECUTORSHIPINMATCH(game, command.SHIP)) return false;
  if (!GAMEISEARLIERGAMESHIP(game.SHIPS[command.SHIP])) return false;
  words = command.SEEDWORDS;
  return true;
}

// No ship is passed on, only the match, so the caller must already have established that the ship
// it means is the acting one.
bool GAMECOMMANDBEGINWEAPON(GAMESTATE& game, WEAPONKIND kind) {
  switch (kind) {
    case WEAPON_PULSER: return GAMEBEGINACTIVEPULSERFIRECONTROL(game);
    case WEAPON_DISRUPTOR: return GAMEBEGINACTIVEDISRUPTORFIRECONTROL(game);
    case WEAPON_PHOTON: return GAMEBEGINACTIVEPHOTONFIRECONTROL(game);
    case WEAPON_DRONE: return GAMEBEGINACTIVEDRONEFIRECONTROL(game);
    case WEAPON_PLASMA: return GAMEBEGINACTIVEPLASMAFIRECONTROL(game);
    default: return false;
  }
}

// The bare dispatch without the shared copy of the match; go through GAMECOMMANDCOMMITWEAPON
// instead of calling it directly. Words given for a drone or plasma commit are ignored, as those
// procedures take none.
static int64_t commitWeapon(GAMESTATE& game, WEAPONKIND kind, const RANDOMWORDS* words) {
  switch (kind) {
    case WEAPON_PULSER: return GAMECOMMITACTIVEPULSERFIRECONTROL(game, words);
    case WEAPON_DISRUPTOR: return GAMECOMMITACTIVEDISRUPTORFIRECONTROL(game, words);
    case WEAPON_PHOTON: return GAMECOMMITACTIVEPHOTONFIRECONTROL(game, words);
    case WEAPON_DRONE: return GAMECOMMITACTIVEDRONEFIRECONTROL(game);
    case WEAPON_PLASMA: return GAMECOMMITACTIVEPLASMAFIRECONTROL(game);
    default: return 0;
  }
}

// A commit resolves every shot, its damage and the destructions it causes,
// each all-or-nothing; one copy of the match serves them all.
int64_t GAMECOMMANDCOMMITWEAPON(GAMESTATE& game, WEAPONKIND kind, const RANDOMWORDS* words) {
  int64_t fired = 0;
  withOneSnapshot(game, [&] {
    // The count is captured by reference so that it outlives the lambda, while the lambda's own
    // result tells withOneSnapshot whether the commit succeeded. A commit that fired nothing
    // counts as a failure.
    fired = commitWeapon(game, kind, words);
    return fired > 0;
  });
  return fired;
}

// Cancelling reports nothing back, which is why EXECUTORWEAPON sets its own result to 1 after the
// call.
void GAMECOMMANDCANCELWEAPON(GAMESTATE& game, WEAPONKIND kind) {
  switch (kind) {
    case WEAPON_PULSER: GAMECANCELACTIVEPULSERFIRECONTROL(game); break;
    case WEAPON_DISRUPTOR: GAMECANCELACTIVEDISRUPTORFIRECONTROL(game); break;
    case WEAPON_PHOTON: GAMECANCELACTIVEPHOTONFIRECONTROL(game); break;
    case WEAPON_DRONE: GAMECANCELACTIVEDRONEFIRECONTROL(game); break;
    case WEAPON_PLASMA: GAMECANCELACTIVEPLASMAFIRECONTROL(game); break;
    default: break;
  }
}

const FIRECONTROLRECORD* GAMECOMMANDFIREPLAN(const CLONESHIP& ship, WEAPONKIND kind) {
  const int64_t plan = WEAPONFIRECONTROLPLAN(kind);
  // The pointer leads into the ship's own record and is not a copy, so it shows later changes to
  // the plan and must not outlive the ship.
  return plan < 0 ? nullptr : &ship.FIRECONTROL[plan];
}

// Bits are only added, so the caller must set both masks to 0 first. For example, rounds on slots
// 1 and 4 give aimed 2 + 16 = 18; if only slot 4 is a starbase of the ship's team, friendly
// becomes 16.
void GAMECOMMANDREADAIM(const GAMESTATE& game, int64_t ship, WEAPONKIND kind, uint32_t& aimed, uint32_t& friendly) {
  const int64_t own = ownSlot(game, ship);
  if (own < 0) return;
  const FIRECONTROLRECORD* plan = GAMECOMMANDFIREPLAN(game.SHIPS[ship], kind);
  if (plan == nullptr) return;
  const int64_t n = plan->TARGETCOUNT;
  // The plan's own count drives the loop, so it is checked against the world first. A count beyond
  // the world drops the whole plan instead of reading part of it.
  if (n < 1 || n > worldSlots(game)) return;
  // TEAM is indexed by world slot, not by ship number, hence own and not ship.
  const int64_t team = game.TEAM[own];
  for (int64_t i = 0; i < n; ++i) {
    const WORLDOBJECT& object = game.WORLD.OBJECTS[i];
    if (object.ACTIVE == 0 || plan->ROUNDS[i] < 1) continue;
    // Each slot owns one bit of a 32-bit mask, so the shift is defined only for slots 0 to 31.
    const uint32_t bit = uint32_t{1} << i;
    aimed |= bit;
    const bool friendlyKind =
        object.KIND == WORLDKIND_SHIP || object.KIND == WORLDKIND_PLANET || object.KIND == WORLDKIND_STARBASE;
    if (game.TEAM[i] == team && friendlyKind) friendly |= bit;
  }
}

static EXECUTORMESSAGE sabotageMessage(int64_t outcome) {
  switch (outcome) {
    case SABOTAGE_TEAMCAPTURED: return MSG_SABOTAGETEAMCAPTURED;
    case SABOTAGE_TEAMFAILED: return MSG_SABOTAGETEAMFAILED;
    case SABOTAGE_DISRUPTORS: return MSG_SABOTAGEDISRUPTORS;
    case SABOTAGE_PHOTONS: return MSG_SABOTAGEPHOTONS;
    case SABOTAGE_PLASMA: return MSG_SABOTAGEPLASMA;
    case SABOTAGE_DRONES: return MSG_SABOTAGEDRONES;
    case SABOTAGE_PULSERS: return MSG_SABOTAGEPULSERS;
    case SABOTAGE_SENSORS: return MSG_SABOTAGESENSORS;
    case SABOTAGE_WARP: return MSG_SABOTAGEWARP;
    case SABOTAGE_SHIPCAPTURED: return MSG_SABOTAGESHIPCAPTURED;
    // An outcome without a text of its own reads as a failed sabotage, so a newly added outcome
    // needs a case here to be told apart.
    default: return MSG_SABOTAGEFAILED;
  }
}

const char* GAMECOMMANDSABOTAGEMESSAGE(int64_t outcome) { return EXECUTORMESSAGES[sabotageMessage(outcome)]; }

// Gives the table index rather than the text, because EXECUTORTRACTOR passes it to EXECUTORREFUSE
// while GAMECOMMANDTRACTORFAILUREMESSAGE needs the string.
static EXECUTORMESSAGE tractorMessage(int64_t code) {
  switch (code) {
    case TRACTOR_NOSHIP: return MSG_TRACTORNOSHIP;
    case TRACTOR_NORANGE: return MSG_TRACTORNORANGE;
    case TRACTOR_NOCONTACT: return MSG_TRACTORNOCONTACT;
    case TRACTOR_OUTOFRANGE: return MSG_TRACTOROUTOFRANGE;
    case TRACTOR_NOTCLEAR: return MSG_TRACTORNOTCLEAR;
    case TRACTOR_DEFLECTORS: return MSG_TRACTORDEFLECTORS;
    case TRACTOR_IMMOVABLE: return MSG_TRACTORIMMOVABLE;
    case TRACTOR_BADPOINT: return MSG_TRACTORBADPOINT;
    case TRACTOR_TOOFAR: return MSG_TRACTORTOOFAR;
    default: return MSG_TRACTORREJECTED;
  }
}

const char* GAMECOMMANDTRACTORFAILUREMESSAGE(int64_t code) { return EXECUTORMESSAGES[tractorMessage(code)]; }

// A bad contact or destination is the player's argument; the rest is the rules'.
GAMERESULTCODE GAMECOMMANDTRACTORFAILURECODE(int64_t code) {
  return code == TRACTOR_NOCONTACT || code == TRACTOR_BADPOINT ? GAMERESULT_BADARGUMENT : GAMERESULT_REFUSED;
}

// ---------------------------------------------------------------------------
// The branches.

static bool targetValid(const EXECUTORCOMMAND& c) { return GAMECOMMANDTARGETISVALID(c.GAME, c.COMMAND); }
static bool targetInRange(const EXECUTORCOMMAND& c, double range) {
  return GAMECOMMANDTARGETINRANGE(c.GAME, c.COMMAND, range);
}
// Indexes without a check. Call it only once EXECUTORISACTIVE has passed, which proves that the
// command's ship is in the match.
static CLONESHIP& actingShip(EXECUTORCOMMAND& c) { return c.GAME.SHIPS[c.COMMAND.SHIP]; }
// The frame refuses a command with a bad slot before dispatch, so inside a branch this is never -1
// and can index the per-team arrays.
static int64_t teamOf(const EXECUTORCOMMAND& c) { return GAMECOMMANDPLAYERTEAM(c.COMMAND); }
// The ship fits the signed byte of a lock (it is below 30).
static int8_t lockValue(const EXECUTORCOMMAND& c) { return static_cast<int8_t>(c.COMMAND.SHIP); }

// The opening checks most kinds share: operations, then the acting ship.
static bool refuseUnlessActing(EXECUTORCOMMAND& c, EXECUTORMESSAGE phaseMessage) {
  // EXECUTORREFUSE always returns false, so its negation gives true here, meaning that the command
  // has been refused and the branch must return at once.
  if (!EXECUTORINOPERATIONS(c)) return !EXECUTORREFUSE(c, GAMERESULT_NOTNOW, phaseMessage);
  if (!EXECUTORISACTIVE(c)) return !EXECUTORREFUSE(c, GAMERESULT_WRONGSHIP, MSG_NOTACTIVE);
  return false;
}

// Each command advances the scan by one stage and must name that stage. From stage 1 with a limit
// of 3 only VALUE1 2 is accepted, and sending the same command again is refused because the next
// stage is then 3.
bool EXECUTORSCAN(EXECUTORCOMMAND& c) {
  const GAMECOMMAND& cmd = c.COMMAND;
  if (refuseUnlessActing(c, MSG_SCANPHASE)) return false;
  if (!targetValid(c) || cmd.VALUE1 < 1 || cmd.VALUE1 > 3)
    return EXECUTORREFUSE(c, GAMERESULT_BADARGUMENT, MSG_SCANTARGET);
  if (!targetInRange(c, COMMANDARRAYRANGE)) return EXECUTORREFUSE(c, GAMERESULT_BADARGUMENT, MSG_SCANRANGE);
  const CLONESHIP& ship = actingShip(c);
  // A negative SENSORBANK is tested first, so it never reaches ENERGYISOPERATIONAL as an index.
  if (ship.SENSORBANK < 0 || !ENERGYISOPERATIONAL(ship.ENERGY, ship.SENSORBANK))
    return EXECUTORREFUSE(c, GAMERESULT_REFUSED, MSG_SCANUNPOWERED);
  // A complete scan has next stage 0 and refuses every stage.
  if (cmd.VALUE1 != GAMECOMMANDNEXTSCANSTAGE(c.GAME, teamOf(c), cmd.TARGET))
    return EXECUTORREFUSE(c, GAMERESULT_BADARGUMENT, MSG_SCANORDER);
  // VALUE1 is known to be 1 to 3 at this point, so the narrowing to a byte loses nothing.
  c.GAME.SCANSTAGE[teamOf(c) * GAMEMAXOBJECTS + cmd.TARGET] = static_cast<uint8_t>(cmd.VALUE1);
  EXECUTORADDEVENT(c, GAMEEVENT_SCANSTAGE, cmd.SHIP, cmd.TARGET, cmd.VALUE1, 0);
  // The stage that reaches the limit produces two events. With a limit of 2, stage 1 adds only the
  // stage event, and stage 2 adds the stage event and then the completion.
  if (cmd.VALUE1 == GAMEEFFECTIVESCANLIMIT(c.GAME, cmd.TARGET))
    EXECUTORADDEVENT(c, GAMEEVENT_SCANCOMPLETE, cmd.SHIP, cmd.TARGET, cmd.VALUE1, 0);
  return true;
}

// One kind serves two steps: VALUE1 -1 opens a session with the target, and 0 to 3 picks a
// dialogue choice in it. Both steps need the target in range and the sensor bank working, so a
// session can be open and a choice still be refused.
bool EXECUTORHAIL(EXECUTORCOMMAND& c) {
  const GAMECOMMAND& cmd = c.COMMAND;
  if (refuseUnlessActing(c, MSG_HAILPHASE)) return false;
  if (!targetValid(c)) return EXECUTORREFUSE(c, GAMERESULT_BADARGUMENT, MSG_HAILTARGET);
  if (!targetInRange(c, COMMANDARRAYRANGE)) return EXECUTORREFUSE(c, GAMERESULT_REFUSED, MSG_HAILREACH);
  if (!GAMECOMMANDUTILITYOPERATIONAL(c.GAME, cmd.SHIP, actingShip(c).SENSORBANK))
    return EXECUTORREFUSE(c, GAMERESULT_REFUSED, MSG_HAILUNPOWERED);
  if (cmd.VALUE1 < -1 || cmd.VALUE1 > 3) return EXECUTORREFUSE(c, GAMERESULT_BADARGUMENT, MSG_HAILCHOICE);
  const int64_t team = teamOf(c);
  if (cmd.VALUE1 < 0) {
    // A new hail replaces any session the team had open.
    c.GAME.HAIL[team] = static_cast<int8_t>(cmd.TARGET);
    EXECUTORADDEVENT(c, GAMEEVENT_HAIL, cmd.SHIP, cmd.TARGET, 1, 0);
    return true;
  }
  // A choice counts only for the target the team is hailing now. If the team hailed slot 4 and
  // then slot 7, a choice naming slot 4 is refused.
  if (c.GAME.HAIL[team] != cmd.TARGET) return EXECUTORREFUSE(c, GAMERESULT_REFUSED, MSG_HAILNOSESSION);
  c.GAME.CHOICE[team] = static_cast<int8_t>(cmd.VALUE1);
  EXECUTORADDEVENT(c, GAMEEVENT_CHOICE, cmd.SHIP, cmd.TARGET, cmd.VALUE1, 0);
  return true;
}

// Only records which ship holds the target; nothing is moved here. TOWLOCK is indexed by the
// target's world slot and holds a ship number, with a negative value meaning free.
bool EXECUTORTOW(EXECUTORCOMMAND& c) {
  const GAMECOMMAND& cmd = c.COMMAND;
  if (refuseUnlessActing(c, MSG_TOWPHASE)) return false;
  if (!targetValid(c)) return EXECUTORREFUSE(c, GAMERESULT_BADARGUMENT, MSG_TOWTARGET);
  const WORLDKIND kind = c.GAME.WORLD.OBJECTS[cmd.TARGET].KIND;
  // Each cause names what the player must change.
  if (cmd.TARGET == actingShip(c).WORLDOBJECT) return EXECUTORREFUSE(c, GAMERESULT_REFUSED, MSG_TOWOWNSHIP);
  // The own ship has to be ruled out before this line, because a slot of kind ship would pass both
  // this test and the range test.
  if (kind != WORLDKIND_SHIP && kind != WORLDKIND_ASTEROIDS) return EXECUTORREFUSE(c, GAMERESULT_REFUSED, MSG_TOWKIND);
  if (!targetInRange(c, COMMANDFIELDRANGE)) return EXECUTORREFUSE(c, GAMERESULT_REFUSED, MSG_TOWRANGE);
  if (!GAMECOMMANDUTILITYOPERATIONAL(c.GAME, cmd.SHIP, actingShip(c).TRACTORBANK))
    return EXECUTORREFUSE(c, GAMERESULT_REFUSED, MSG_TOWUNPOWERED);
  // Ship 0 can hold a lock, so the test is for 0 and above. A lock the same ship already holds
  // refuses the command too.
  if (c.GAME.TOWLOCK[cmd.TARGET] >= 0) return EXECUTORREFUSE(c, GAMERESULT_REFUSED, MSG_TOWLOCK);
  c.GAME.TOWLOCK[cmd.TARGET] = lockValue(c);
  EXECUTORADDEVENT(c, GAMEEVENT_TOWLOCK, cmd.SHIP, cmd.TARGET, 1, 0);
  return true;
}

// Follows the same pattern as EXECUTORTOW with the transporter bank and its own lock array, but
// any kind that passes targetValid may be the target.
bool EXECUTORTRANSFER(EXECUTORCOMMAND& c) {
  const GAMECOMMAND& cmd = c.COMMAND;
  if (refuseUnlessActing(c, MSG_TRANSFERPHASE)) return false;
  if (!targetValid(c)) return EXECUTORREFUSE(c, GAMERESULT_BADARGUMENT, MSG_TRANSFERTARGET);
  if (cmd.TARGET == actingShip(c).WORLDOBJECT) return EXECUTORREFUSE(c, GAMERESULT_REFUSED, MSG_TRANSFEROWNSHIP);
  if (!targetInRange(c, COMMANDFIELDRANGE)) return EXECUTORREFUSE(c, GAMERESULT_REFUSED, MSG_TRANSFERREACH);
  if (!GAMECOMMANDUTILITYOPERATIONAL(c.GAME, cmd.SHIP, actingShip(c).TRANSPORTERBANK))
    return EXECUTORREFUSE(c, GAMERESULT_REFUSED, MSG_TRANSFERUNPOWERED);
  // As with the tow lock, a value of 0 or above is a holder's ship number, and a second request is
  // refused whoever holds it.
  if (c.GAME.TRANSFERLOCK[cmd.TARGET] >= 0) return EXECUTORREFUSE(c, GAMERESULT_REFUSED, MSG_TRANSFERLOCK);
  c.GAME.TRANSFERLOCK[cmd.TARGET] = lockValue(c);
  EXECUTORADDEVENT(c, GAMEEVENT_TRANSFERLOCK, cmd.SHIP, cmd.TARGET, 1, 0);
  return true;
}

// VALUE2 selects the mode: by plan, the points are spread as REPAIRPLAN says; for deflectors,
// VALUE1 alone gives the amount. The event reports what was actually repaired, which is the
// procedure's result and not the request.
bool EXECUTORREPAIR(EXECUTORCOMMAND& c) {
  const GAMECOMMAND& cmd = c.COMMAND;
  if (!EXECUTORINOPERATIONS(c)) return EXECUTORREFUSE(c, GAMERESULT_NOTNOW, MSG_REPAIRPHASE);
  if (!EXECUTORISACTIVE(c) || cmd.VALUE1 < 1) return EXECUTORREFUSE(c, GAMERESULT_BADARGUMENT, MSG_REPAIRSHIP);
  int64_t repaired = 0;
  if (cmd.VALUE2 == REPAIR_BYPLAN) {
    int64_t total = 0;
    // The stated amount must agree with the plan, so a plan adding up to 5 sent with VALUE1 4 is
    // refused before anything is repaired. The total is looked at only when the sum could be
    // formed.
    if (!GAMEREPAIRPLANTOTAL(cmd.REPAIRPLAN, total) || total != cmd.VALUE1)
      return EXECUTORREFUSE(c, GAMERESULT_BADARGUMENT, MSG_REPAIRPLANTOTAL);
    repaired = GAMEREPAIRSHIPPLAN(c.GAME, cmd.SHIP, cmd.REPAIRPLAN);
  } else if (cmd.VALUE2 == REPAIR_DEFLECTORS) {
    repaired = GAMEREPAIRSHIPDEFLECTORS(c.GAME, cmd.SHIP, cmd.VALUE1);
  } else {
    return EXECUTORREFUSE(c, GAMERESULT_BADARGUMENT, MSG_REPAIRMODE);
  }
  if (repaired <= 0) return EXECUTORREFUSE(c, GAMERESULT_REFUSED, MSG_REPAIRREJECTED);
  EXECUTORADDEVENT(c, GAMEEVENT_REPAIRED, cmd.SHIP, -1, repaired, cmd.VALUE2);
  return true;
}

// Seed words go only to the commits of the direct-fire weapons and the photon.
bool EXECUTORWEAPON(EXECUTORCOMMAND& c) {
  const GAMECOMMAND& cmd = c.COMMAND;
  if (refuseUnlessActing(c, MSG_WEAPONPHASE)) return false;
  // The starting value only initialises the variable; it is not used unless WEAPONKINDFROMNUMBER
  // succeeds and sets the kind.
  WEAPONKIND kind = WEAPON_PULSER;
  if (!WEAPONKINDFROMNUMBER(cmd.VALUE1, kind)) return EXECUTORREFUSE(c, GAMERESULT_BADARGUMENT, MSG_WEAPONKIND);
  RANDOMWORDS seed;
  const bool seeded = GAMECOMMANDRESOLVERRANDOMSEED(c.GAME, cmd, seed);
  // A marker is accepted only where its words could be used: a commit, a kind that takes words and
  // an earlier-game ship. SEEDTRUSTED is left out of this test on purpose of equal treatment, so a
  // peer's command is refused in the same cases as a local one.
  if (cmd.SEEDMARKER == -1 && !(cmd.VALUE2 == WEAPONACTION_COMMIT && WEAPONKINDTAKESRESOLVERWORDS(kind) && seeded))
    return EXECUTORREFUSE(c, GAMERESULT_BADARGUMENT, MSG_WEAPONSEED);
  // Holds 1 or 0 for the planning steps and the number of rounds for a commit, so one test after
  // the switch covers them all.
  int64_t r = 0;
  uint32_t aimed = 0;
  uint32_t friendly = 0;
  switch (cmd.VALUE2) {
    case WEAPONACTION_BEGIN:
      r = GAMECOMMANDBEGINWEAPON(c.GAME, kind) ? 1 : 0;
      break;
    case WEAPONACTION_ALLOCATE:
      if (!targetValid(c)) return EXECUTORREFUSE(c, GAMERESULT_BADARGUMENT, MSG_WEAPONALLOCATETARGET);
      r = GAMEALLOCATEACTIVEWEAPONROUND(c.GAME, cmd.TARGET, kind) ? 1 : 0;
      break;
    case WEAPONACTION_REMOVE:
      if (!targetValid(c)) return EXECUTORREFUSE(c, GAMERESULT_BADARGUMENT, MSG_WEAPONREMOVETARGET);
      r = GAMEDEALLOCATEACTIVEWEAPONROUND(c.GAME, cmd.TARGET, kind) ? 1 : 0;
      break;
    case WEAPONACTION_COMMIT:
      // The masks are read before the commit closes the plan. A peer's words
      // are never drawn from: its commit draws from the match's own.
      GAMECOMMANDREADAIM(c.GAME, cmd.SHIP, kind, aimed, friendly);
      r = GAMECOMMANDCOMMITWEAPON(c.GAME, kind, seeded && c.SEEDTRUSTED ? &seed : nullptr);
      break;
    case WEAPONACTION_CANCEL:
      GAMECOMMANDCANCELWEAPON(c.GAME, kind);
      r = 1;
      break;
    default:
      return EXECUTORREFUSE(c, GAMERESULT_BADARGUMENT, MSG_WEAPONACTION);
  }
  // A refusal here leaves the masks unused: they live in local variables and reach the event only
  // after this test.
  if (r <= 0) return EXECUTORREFUSE(c, GAMERESULT_REFUSED, MSG_WEAPONREJECTED);
  EXECUTORADDEVENT(c, GAMEEVENT_COMMAND, cmd.SHIP, cmd.TARGET, WEAPONKINDNUMBER(kind), cmd.VALUE2);
  if (cmd.VALUE2 == WEAPONACTION_COMMIT) {
    c.RESULT.ROUNDS = r;
    // The event added just above is the last in the batch, so it is completed in place. No other
    // event may be added between the two steps, or the marks would land on the wrong one.
    GAMEEVENT& e = c.EVENTS.EVENTS[c.EVENTS.COUNT - 1];
    e.VALUE3 = COMMITMARK;
    e.VALUE4 = friendly;
    // The mask is stored as a signed number, so a round on slot 31 makes it negative. Readers
    // should treat it as a set of bits and not compare its size.
    e.MASK = static_cast<int32_t>(aimed);
  }
  return true;
}

// Docking needs neither a working bank nor a free lock, unlike tow and transfer. An inactive ship
// and an invalid target share one refusal.
bool EXECUTORDOCK(EXECUTORCOMMAND& c) {
  const GAMECOMMAND& cmd = c.COMMAND;
  if (!EXECUTORINOPERATIONS(c)) return EXECUTORREFUSE(c, GAMERESULT_NOTNOW, MSG_DOCKPHASE);
  if (!EXECUTORISACTIVE(c) || !targetValid(c)) return EXECUTORREFUSE(c, GAMERESULT_BADARGUMENT, MSG_DOCKTARGET);
  if (c.GAME.WORLD.OBJECTS[cmd.TARGET].KIND != WORLDKIND_STARBASE)
    return EXECUTORREFUSE(c, GAMERESULT_REFUSED, MSG_DOCKPORT);
  // The target is known to be a starbase here, so this matters only when the acting ship's own
  // world slot is of that kind.
  if (cmd.TARGET == actingShip(c).WORLDOBJECT) return EXECUTORREFUSE(c, GAMERESULT_REFUSED, MSG_DOCKOWNSHIP);
  if (!targetInRange(c, COMMANDFIELDRANGE)) return EXECUTORREFUSE(c, GAMERESULT_REFUSED, MSG_DOCKRANGE);
  // A port takes the latest ship to dock; the lock is not tested for being held.
  c.GAME.DOCKLOCK[cmd.TARGET] = lockValue(c);
  EXECUTORADDEVENT(c, GAMEEVENT_DOCKED, cmd.SHIP, cmd.TARGET, 1, 0);
  return true;
}

// The robot plays its whole sub-turn. Unlike every other kind, what it did
// before a step that failed stays done (the driver's own rule).
bool EXECUTORROBOT(EXECUTORCOMMAND& c) {
  const GAMECOMMAND& cmd = c.COMMAND;
  if (!EXECUTORINOPERATIONS(c)) return EXECUTORREFUSE(c, GAMERESULT_NOTNOW, MSG_ROBOTPHASE);
  // The ROBOT test comes second because actingShip may be used only after the ship has been found
  // active.
  if (!EXECUTORISACTIVE(c) || actingShip(c).ROBOT == 0) return EXECUTORREFUSE(c, GAMERESULT_WRONGSHIP, MSG_ROBOTSHIP);
  RANDOMWORDS seed;
  const bool seeded = GAMECOMMANDRESOLVERRANDOMSEED(c.GAME, cmd, seed);
  // The marker is tested without regard to trust, so a peer's marked command for a ship outside
  // the earlier-game classes is refused just as a local one is.
  if (cmd.SEEDMARKER == -1 && !seeded) return EXECUTORREFUSE(c, GAMERESULT_BADARGUMENT, MSG_ROBOTSEED);
  // A peer's words are never drawn from: its robot plays from the match's own.
  const bool done = seeded && c.SEEDTRUSTED ? GAMERUNACTIVEROBOTSEEDED(c.GAME, seed) : GAMERUNACTIVEROBOT(c.GAME);
  if (!done) return EXECUTORREFUSE(c, GAMERESULT_REFUSED, MSG_ROBOTREJECTED);
  EXECUTORADDEVENT(c, GAMEEVENT_COMMAND, cmd.SHIP, -1, VDTRUE, 0);
  return true;
}

// The training hazard takes exactly this many points off the deflectors.
static constexpr int64_t TRAININGHAZARDPOINTS = 1;

// The amount is fixed, yet the command must still state it: VALUE1 0 or 2 is refused as a bad
// argument. Damage goes through the normal deflector procedure, and a result of 0 or less refuses
// the command.
bool EXECUTORTRAININGHAZARD(EXECUTORCOMMAND& c) {
  const GAMECOMMAND& cmd = c.COMMAND;
  if (!EXECUTORINOPERATIONS(c)) return EXECUTORREFUSE(c, GAMERESULT_NOTNOW, MSG_HAZARDPHASE);
  if (!EXECUTORISACTIVE(c) || cmd.VALUE1 != TRAININGHAZARDPOINTS)
    return EXECUTORREFUSE(c, GAMERESULT_BADARGUMENT, MSG_HAZARDSHIP);
  const int64_t damage = GAMEDAMAGESHIPDEFLECTORS(c.GAME, cmd.SHIP, TRAININGHAZARDPOINTS);
  if (damage <= 0) return EXECUTORREFUSE(c, GAMERESULT_REFUSED, MSG_HAZARDREJECTED);
  EXECUTORADDEVENT(c, GAMEEVENT_TRAININGHAZARD, cmd.SHIP, -1, damage, 0);
  return true;
}

bool EXECUTORDEPLOY(EXECUTORCOMMAND& c) {
  const GAMECOMMAND& cmd = c.COMMAND;
  if (refuseUnlessActing(c, MSG_DEPLOYPHASE)) return false;
  if (cmd.VALUE1 != HAZARDKINDMINE && cmd.VALUE1 != HAZARDKINDPOD)
    return EXECUTORREFUSE(c, GAMERESULT_BADARGUMENT, MSG_DEPLOYKIND);
  const int64_t slot = GAMEDEPLOYENVIRONMENTALHAZARD(c.GAME, cmd.VALUE1, cmd.X, cmd.Y);
  // Slot 0 is a valid place for the new object, so only a negative result means failure.
  if (slot < 0) return EXECUTORREFUSE(c, GAMERESULT_REFUSED, MSG_DEPLOYREJECTED);
  // The stock is read after the deployment, so the event carries what the ship has left.
  EXECUTORADDEVENT(c, GAMEEVENT_DEPLOYED, cmd.SHIP, slot, cmd.VALUE1, actingShip(c).DEPLOYSTOCK);
  return true;
}

// The number moved is the procedure's result, so both the message and the event use it in place of
// the requested VALUE1. Setting the message here also keeps the frame from filling in the general
// accepted text.
bool EXECUTORDAMCONTRANSFER(EXECUTORCOMMAND& c) {
  const GAMECOMMAND& cmd = c.COMMAND;
  if (refuseUnlessActing(c, MSG_DAMCONPHASE)) return false;
  if (!targetValid(c) || cmd.VALUE1 < 1) return EXECUTORREFUSE(c, GAMERESULT_BADARGUMENT, MSG_DAMCONTARGET);
  const int64_t moved = GAMETRANSFERACTIVEDAMCON(c.GAME, cmd.TARGET, cmd.VALUE1);
  if (moved <= 0) return EXECUTORREFUSE(c, GAMERESULT_REFUSED, MSG_DAMCONREJECTED);
  char digits[24];
  // The buffer holds any 64-bit number: at most 19 digits and a sign. No terminating zero is
  // written, so the text must be taken up to written.ptr; for 3 teams the message ends in "3.".
  const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, moved);
  std::string message(EXECUTORMESSAGES[MSG_DAMCONTRANSFERRED]);
  message.append(digits, written.ptr);
  message += '.';
  (void)c.RESULT.MESSAGE.SET(message);  // a table text and at most 20 digits: well inside 255 bytes
  EXECUTORADDEVENT(c, GAMEEVENT_TEAMSTRANSFERRED, cmd.SHIP, cmd.TARGET, moved, 0);
  return true;
}

// A human team-0 ship boarding another team-0 ship in a campaign mission: the
// campaign layer resolves it, so the rules only record the request.
static bool handedToBridge(const EXECUTORCOMMAND& c) {
  // The ship and target are used as indexes without a check, so this may be called only after the
  // acting and target tests have passed.
  const GAMESTATE& game = c.GAME;
  const CLONESHIP& ship = game.SHIPS[c.COMMAND.SHIP];
  const int64_t own = ship.WORLDOBJECT;
  const int64_t target = c.COMMAND.TARGET;
  return c.BRIDGE != 0 && target != own && ship.ROBOT == 0 && game.WORLD.OBJECTS[target].KIND == WORLDKIND_SHIP &&
         game.TEAM[own] == 0 && game.TEAM[target] == 0;
}

bool EXECUTORSABOTAGE(EXECUTORCOMMAND& c) {
  const GAMECOMMAND& cmd = c.COMMAND;
  if (refuseUnlessActing(c, MSG_SABOTAGEPHASE)) return false;
  if (!targetValid(c)) return EXECUTORREFUSE(c, GAMERESULT_BADARGUMENT, MSG_SABOTAGETARGET);
  // The request is accepted without calling the sabotage procedure, so neither ship changes here.
  // The message stays empty and the frame supplies the general accepted text.
  if (handedToBridge(c)) {
    EXECUTORADDEVENT(c, GAMEEVENT_COMMAND, cmd.SHIP, cmd.TARGET, 0, 0);
    c.EVENTS.EVENTS[c.EVENTS.COUNT - 1].VALUE3 = BRIDGEMARK;
    return true;
  }
  int64_t outcome = SABOTAGE_NONE;
  // A false result means that the attempt could not be made. An attempt that was made and went
  // badly is still an accepted command, with the failure told by outcome.
  if (!GAMESABOTAGEACTIVESHIP(c.GAME, cmd.TARGET, outcome))
    return EXECUTORREFUSE(c, GAMERESULT_REFUSED, MSG_SABOTAGEREJECTED);
  (void)c.RESULT.MESSAGE.SET(GAMECOMMANDSABOTAGEMESSAGE(outcome));  // a table text, inside 255 bytes
  EXECUTORADDEVENT(c, GAMEEVENT_SABOTAGE, cmd.SHIP, cmd.TARGET, outcome, 0);
  // A capture adds a second event after the sabotage event, so a reader looking only for captures
  // need not decode the outcome.
  if (outcome == SABOTAGE_SHIPCAPTURED) EXECUTORADDEVENT(c, GAMEEVENT_CAPTURED, cmd.SHIP, cmd.TARGET, 1, 0);
  return true;
}

bool EXECUTORTRACTOR(EXECUTORCOMMAND& c) {
  const GAMECOMMAND& cmd = c.COMMAND;
  if (refuseUnlessActing(c, MSG_TRACTORPHASE)) return false;
  if (!targetValid(c)) return EXECUTORREFUSE(c, GAMERESULT_BADARGUMENT, MSG_TRACTORTARGET);
  // Only the target is checked in this branch; the remaining conditions, such as range, deflectors
  // and the destination point, come back as a code, which selects both the result code and the
  // text of the refusal.
  const int64_t r = GAMEMOVEACTIVETRACTORTARGET(c.GAME, cmd.TARGET, cmd.X, cmd.Y);
  if (r != TRACTOR_ALLOWED) return EXECUTORREFUSE(c, GAMECOMMANDTRACTORFAILURECODE(r), tractorMessage(r));
  (void)c.RESULT.MESSAGE.SET(EXECUTORMESSAGES[MSG_TRACTORMOVED]);  // a table text, inside 255 bytes
  EXECUTORADDEVENT(c, GAMEEVENT_TRACTORED, cmd.SHIP, cmd.TARGET, 1, 0);
  return true;
}

