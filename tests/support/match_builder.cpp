/*
 * Builds matches for tests in layers: an empty match, then world objects, then ships that each
 * take a world object, and last the operations schedule. The ready-made matches at the end are put
 * together from these same steps. The order matters, because the schedule is sized from the ship
 * count and a ship's roster is read from its device conditions. Failures come back as -1, false or
 * a null match. Apart from the match itself, the only shared state is the snapshot allocation
 * counter and its limit, which the guard sets and the hook reads.
 */
#include "support/match_builder.h"

#include <string>

#include "rules/hazards.h"
#include "rules/mines.h"

// The hook takes no arguments, so its limit lives here. There is one limit and one counter for the
// whole program, so a second guard made while another is alive replaces the first one's limit and
// count.
static int snapshotsAllowed = 0;
int SNAPSHOTFAILGUARD::ALLOCATIONS = 0;

// Counts the request before judging it, so refused allocations are counted too. With a limit of 2,
// requests 1 and 2 succeed and request 3 fails; with 0 the first one fails.
static bool countingHook() {
  SNAPSHOTFAILGUARD::ALLOCATIONS += 1;
  return SNAPSHOTFAILGUARD::ALLOCATIONS <= snapshotsAllowed;
}

SNAPSHOTFAILGUARD::SNAPSHOTFAILGUARD(int succeedFirst) {
  snapshotsAllowed = succeedFirst;
  ALLOCATIONS = 0;
  GAMESNAPSHOTSETALLOCATIONHOOK(countingHook);
}

// Removes the hook outright instead of putting an earlier one back. ALLOCATIONS keeps its last
// value and can still be read until the next guard resets it.
SNAPSHOTFAILGUARD::~SNAPSHOTFAILGUARD() { GAMESNAPSHOTSETALLOCATIONHOOK(nullptr); }

std::unique_ptr<GAMESTATE> FIXTUREMATCH() {
  auto game = std::make_unique<GAMESTATE>();
  MATCHSETUPPREAMBLE(*game, 0, 0);
  // Nobody allocates until a test places its ships and says who does.
  game->ALLOCATINGSHIP = -1;
  return game;
}

// Both refusals, a full world and a name too long, come before the first write, so a -1 leaves the
// match unchanged.
int64_t FIXTUREADDOBJECT(GAMESTATE& game, WORLDKIND kind, double x, double y, std::string_view name) {
  if (game.WORLD.COUNT >= GAMEMAXOBJECTS || name.size() > OBJECTNAMETEXT::CAPACITY) return -1;
  const int64_t slot = game.WORLD.COUNT;
  WORLDOBJECT& o = game.WORLD.OBJECTS[slot];
  o.ACTIVE = VDTRUE;
  o.KIND = kind;
  o.X = x;
  o.Y = y;
  (void)game.OBJECTNAME[slot].SET(name);  // its length was checked above
  game.WORLD.COUNT += 1;
  // The match keeps its own object count beside the world's; the two must move together.
  game.OBJECTCOUNT = game.WORLD.COUNT;
  return slot;
}

// Appends a bank through the pool's own procedures and returns its index.
static int64_t addBank(CLONESHIP& ship, int64_t required) { return ENERGYADDDEVICE(ship.ENERGY, required); }

// Lays the roster out as the roster build does: one slot per fitted
// repairable device, in repair order, each holding its operational percent.
static bool layRoster(CLONESHIP& ship) {
  ship.REPAIR.ROSTERCOUNT = 0;
  for (int64_t p = 0; p < DEVICEREPAIRORDERLENGTH; ++p) {
    int64_t kind = 0;
    (void)DEVICECONDITIONGETREPAIRORDERKIND(p, kind);  // every position of the order names a kind
    // A device that isn't fitted takes no line, so roster slots stay dense: if the second device
    // in the order is missing, the third gets slot 1.
    if (ship.CONDITION[kind].INSTALLED == 0) continue;
    ship.CONDITION[kind].ROSTERSLOT = ship.REPAIR.ROSTERCOUNT;
    ship.REPAIR.ROSTERCOUNT += 1;
  }
  if (!DEVICECONDITIONSYNCHRONIZEREPAIRROSTER(ship.CONDITION, ship.REPAIR)) return false;
  ship.DEFLECTORREPAIRINDEX = ship.CONDITION[DEFLECTORS].ROSTERSLOT;
  return true;
}

// SHIPCOUNT grows only in the last step, so a failure on the way leaves the ship uncounted, though
// the world object it took stays.
int64_t FIXTUREADDSHIP(GAMESTATE& game, FIXTURESHIP which, int64_t team, double x, double y,
                       std::string_view name) {
  if (game.SHIPCOUNT >= GAMEMAXSHIPS) return -1;
  const bool starbase = which == FIXTURESHIP::STARBASE;
  const int64_t slot = FIXTUREADDOBJECT(game, starbase ? WORLDKIND_ASTEROIDS : WORLDKIND_SHIP, x, y, name);
  if (slot < 0) return -1;
  const int64_t index = game.SHIPCOUNT;
  CLONESHIP& ship = game.SHIPS[index];
  ship = CLONESHIP{};
  (void)ship.NAME.SET(name);  // the world object of the same capacity took it
  ship.WORLDOBJECT = slot;
  ship.DEFINED = VDTRUE;
  ship.STARBASE = starbase ? VDTRUE : VDFALSE;
  (void)ship.CLASSCODE.SET(which == FIXTURESHIP::EARLIERCLASS ? "KBB" : (starbase ? "VDC-STARBASE" : "VDC-CRUISER"));
  ship.CLASSCHAR = which == FIXTURESHIP::EARLIERCLASS ? 'K' : 'V';
  game.CLASSCHAR[slot] = ship.CLASSCHAR;
  game.TEAM[slot] = static_cast<uint8_t>(team);
  ship.MAINPOWER = 20;
  ship.AUXPOWER = 4;
  ship.SENSORRADIUS = 750;
  ship.SENSORACCURACY = 80;
  ship.DEFLECTORCOUNT = 10;
  ship.DEFLECTORABSORPTION = 50;
  ship.DEFLECTOR.OPERATIONAL = 100;
  ship.MOVEMENT.LASTWARPSUBTURN = -1;
  ship.MOVEMENT.LASTIMPULSESUBTURN = -1;
  ship.MASKING.BANK = -1;
  DEVICECONDITIONINITIALIZE(ship.CONDITION);
  for (int64_t k = 0; k < GAMEDEVICEKINDS; ++k)
    if (!DEVICECONDITIONCONFIGURE(ship.CONDITION, k, 1, 90, 0)) return -1;
  // The device conditions must be configured first, since the pool is built from the damage of the
  // two power devices.
  if (!ENERGYINITIALIZEFROMPOWERSOURCES(ship.ENERGY, ship.MAINPOWER, ship.CONDITION[MAINPOWER].DAMAGE, VDTRUE,
                                        ship.AUXPOWER, ship.CONDITION[AUXILIARYPOWER].DAMAGE, VDTRUE))
    return -1;
  ship.IMPULSEBANK = addBank(ship, 1);
  // A bank of -1 means the ship has none. Without a warp bank a starbase's later banks sit one
  // index lower than a cruiser's, so reach banks through these fields, not by fixed numbers.
  ship.WARPBANK = starbase ? -1 : addBank(ship, 4);
  ship.WARPCOST = starbase ? 0 : 4;
  ship.IMPULSECOST = 1;
  ship.PULSERBANK = addBank(ship, 2);
  ship.PULSERENERGY = 1;
  ship.PULSERDAMAGE = 6;
  ship.PULSERCOUNT = 4;
  ship.DISRUPTORBANK = addBank(ship, 2);
  ship.DISRUPTORENERGY = 2;
  ship.DISRUPTORDAMAGE = 10;
  ship.DISRUPTORCOUNT = 2;
  ship.DISRUPTORACCURACY = 80;
  ship.PHOTONBANK = addBank(ship, 4);
  ship.PHOTONENERGY = 2;
  ship.PHOTONDAMAGE = 12;
  ship.PHOTONACCURACY = 70;
  ship.PLASMABANK = -1;
  ship.SENSORBANK = addBank(ship, 1);
  ship.TRACTORBANK = addBank(ship, 2);
  ship.TRACTORCOST = 2;
  ship.TRANSPORTERBANK = addBank(ship, 2);
  ship.TRANSPORTERCOST = 2;
  ship.DAMCONBANK = addBank(ship, 2);
  ship.DAMCONCAPACITY = 6;
  if (which == FIXTURESHIP::NODEFLECTORBANK) {
    ship.DEFLECTORBANK = -1;
    ship.DEFLECTOR.REQUIREMENT = 0;
  } else {
    ship.DEFLECTORBANK = addBank(ship, 5);
    if (!ENERGYCONFIGUREDEFLECTORBANK(ship.ENERGY, ship.DEFLECTORBANK, 5)) return -1;
    ship.DEFLECTOR.REQUIREMENT = 5;
  }
  if (!layRoster(ship)) return -1;
  game.SHIPCOUNT += 1;
  return index;
}

bool FIXTUREBEGINOPERATIONS(GAMESTATE& game) {
  // The schedule takes its size from SHIPCOUNT, so add every ship before this call.
  if (!OPERATIONSINITIALIZE(game.OPERATIONS, game.SHIPCOUNT)) return false;
  return OPERATIONSBEGIN(game.OPERATIONS, game);
}

std::unique_ptr<GAMESTATE> FIXTURECRUISERPAIR(double x, double y, double apart) {
  std::unique_ptr<GAMESTATE> game = FIXTUREMATCH();
  if (FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 0, x, y, "Resolute") != 0 ||
      FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 1, x + apart, y, "Vigil") != 1 || !FIXTUREBEGINOPERATIONS(*game))
    return nullptr;
  game->PHASE = PHASE_OPERATIONS;
  return game;
}

std::unique_ptr<GAMESTATE> FIXTURECRUISERPAIRUNDERREPAIR() {
  std::unique_ptr<GAMESTATE> game = FIXTURECRUISERPAIR(400.0, 400.0, 12.0);
  if (game == nullptr) return nullptr;
  CLONESHIP& s = game->SHIPS[0];
  // Each amount equals what the bank was added with: 1 for sensors, 2 for transporters, 2 for
  // damage control.
  s.ENERGY.BANKS[s.SENSORBANK].ALLOCATED = 1;
  s.ENERGY.BANKS[s.TRANSPORTERBANK].ALLOCATED = 2;
  s.ENERGY.BANKS[s.DAMCONBANK].ALLOCATED = 2;
  s.REPAIR.BUDGET = 3;
  s.CONDITION[SENSORS].DAMAGE = 40;
  // The roster was laid out at damage 0, so the new damage must be written here too: 100 - 40 =
  // 60.
  s.REPAIR.ROSTER[s.CONDITION[SENSORS].ROSTERSLOT] = 60;
  return game;
}

std::unique_ptr<GAMESTATE> FIXTUREWORSTFRAMEMATCH() {
  std::unique_ptr<GAMESTATE> game = FIXTUREMATCH();
  for (int64_t i = 0; i < 15; ++i)
    FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 1 + i % 2, 100.0 + static_cast<double>(i % 5) * 500.0,
                   100.0 + static_cast<double>(i / 5) * 350.0, "Ship " + std::to_string(i));
  for (int64_t i = 0; i < 15; ++i)
    FIXTUREADDOBJECT(*game, i < 4 ? WORLDKINDLIST[6 + i % 3] : WORLDKINDLIST[1 + 2 * (i % 2)], 300.0 + static_cast<double>(i % 5) * 450.0,
                     250.0 + static_cast<double>(i / 5) * 300.0, "Object " + std::to_string(i));
  return game;
}

std::unique_ptr<GAMESTATE> FIXTURECROWDEDMATCH(int64_t freeSlots) {
  // Ships and hazards fill 19 of the 30 slots. With 5 left free, 6 objects follow: the four
  // fields, one rock and one planet, so both kinds still appear.
  if (freeSlots < 0 || freeSlots > 5) return nullptr;
  std::unique_ptr<GAMESTATE> game = FIXTUREMATCH();
  static constexpr char factions[4] = {'B', 'C', 'G', 'K'};
  for (int64_t i = 0; i < 15; ++i) {
    const bool earlier = i % 5 == 4;
    const int64_t ship = FIXTUREADDSHIP(*game, earlier ? FIXTURESHIP::EARLIERCLASS : FIXTURESHIP::CRUISER, 1 + i % 2,
                                        80.0 + static_cast<double>(i % 5) * 170.0,
                                        80.0 + static_cast<double>(i / 5) * 300.0, "Ship " + std::to_string(i));
    if (ship < 0) return nullptr;
    // Every fifth ship keeps its earlier class; skipping it also keeps i % 5 within the four
    // factions below.
    if (earlier) continue;
    CLONESHIP& s = game->SHIPS[ship];
    s.CLASSCHAR = factions[i % 5];
    (void)s.CLASSCODE.SET(std::string(1, static_cast<char>(s.CLASSCHAR)) + "-CRUISER");  // nine bytes fit
    game->CLASSCHAR[s.WORLDOBJECT] = s.CLASSCHAR;
  }
  // Mines and pods take the temporary slots right after the ships.
  for (int64_t i = 0; i < 4; ++i) {
    // Picks ships 0, 3, 6 and 9: the mines go to ships 0 and 6 of team 1, the pods to ships 3 and
    // 9 of team 2.
    const int64_t owner = game->SHIPS[i * 3].WORLDOBJECT;
    const WORLDOBJECT& from = game->WORLD.OBJECTS[owner];
    if (GAMECREATEENVIRONMENTALHAZARD(*game, i % 2 == 0 ? HAZARDKINDMINE : HAZARDKINDPOD, owner, from.X + 45.0,
                                      from.Y + 30.0) < 0)
      return nullptr;
  }
  static constexpr WORLDKIND fields[4] = {WORLDKIND_CORROSIVENEBULA, WORLDKIND_DAMPENINGNEBULA, WORLDKIND_IONNEBULA,
                                          WORLDKIND_BLACKHOLE};
  for (int64_t i = 0; game->WORLD.COUNT < GAMEMAXOBJECTS - freeSlots; ++i)
    if (FIXTUREADDOBJECT(*game, i < 4 ? fields[i] : (i % 2 == 0 ? WORLDKIND_ASTEROIDS : WORLDKIND_PLANET), 150.0 + static_cast<double>(i % 5) * 160.0,
                         150.0 + static_cast<double>(i / 5) * 220.0, "Object " + std::to_string(i)) < 0)
      return nullptr;
  if (!FIXTUREBEGINOPERATIONS(*game)) return nullptr;
  return game;
}
