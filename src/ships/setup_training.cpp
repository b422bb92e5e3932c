// Training, local duel, academy shuttle and multiplayer fleet matches: the
// one fixed training ship and the four setups built from it alone. Each setup
// builds the match on a copy of the caller's state and hands it over only
// when every step has succeeded, so a refused setup leaves the caller's match
// exactly as it was.
#include <string>

#include "robots/relationships.h"
#include "ships/setup.h"
#include "ships/setupcopy.h"

namespace {

// Each setup here resets a copy through the preamble, adds ships one at a time, and closes the
// match. The ship is assembled completely in a local record before the world is touched, so a
// refused build writes nothing to the match. Inside that build the energy pool comes first,
// because the impulse, damage control and deflector steps all work on its banks. Names, places,
// control and teams come from small tables or from the ship's index.
constexpr int64_t TRAININGMAINPOWER = 15;
constexpr int64_t TRAININGTRANSPORTERCAPACITY = 6;
constexpr int64_t TRAININGDAMCONCAPACITY = 6;
constexpr int64_t TRAININGIMPULSEMOVES = 4;
constexpr int64_t TRAININGDEFLECTORSTRENGTH = 5;
constexpr int64_t TRAININGWARPSPEED = 2;
constexpr int64_t TRAININGINTERNALRELIABILITY = 94;

// The devices a training ship carries at full reliability, in the order they
// are configured; the internal system (kind 10) follows at 94 %.
constexpr int64_t TRAININGDEVICES[] = {MAINPOWER,   IMPULSEENGINES, SENSORS,         TRANSPORTERS, TRACTORBEAM,
                                       DEFLECTORS,  DAMAGECONTROL,  PHOTONTORPEDOES, HULLSTRUCTURE};

// One row of a two-ship match; TEAM is applied after the ship has been added.
struct TRAININGPLACEMENT {
  const char* NAME;
  double X, Y;
  bool ROBOT;
  char CLASSCHAR;
  uint8_t TEAM;
};

constexpr TRAININGPLACEMENT TRAININGSHIPS[2] = {
    {"Training Alpha", 100.0, 100.0, false, 'F', 0},
    {"Training Beta", 700.0, 500.0, true, 'K', 1},
};
constexpr TRAININGPLACEMENT DUELSHIPS[2] = {
    {"Player One", 100.0, 100.0, false, 'F', 0},
    {"Player Two", 700.0, 500.0, false, 'K', 1},
};

constexpr const char* ACADEMYSHIPNAME = "Academy Shuttle";
constexpr const char* ACADEMYCLASSCODE = "SVC-SHUTTLE";
constexpr double ACADEMYCONTACTX = 140.0, ACADEMYCONTACTY = 110.0;

// Everything of the ship record except its world slot, built into `ship`.
bool buildTrainingShip(CLONESHIP& ship, std::string_view name, bool robot, int64_t classChar) {
  // Starts from a blank record, so nothing of the previous contents survives. A failure further
  // down leaves the record half built, so the caller must discard it.
  ship = CLONESHIP{};
  CRITICALDAMAGEHISTORYINITIALIZE(ship.CRITICALHISTORY);
  if (!ship.NAME.SET(name)) return false;
  ship.CLASSCODE.CLEAR();
  ship.DEFINED = VDFALSE;
  ship.ROBOT = robot ? VDTRUE : VDFALSE;
  // Only the low byte is kept: 'F' stays 70, while -1 would become 255.
  ship.CLASSCHAR = classChar & 0xFF;
  ship.POSTURE = POSTUREUNALERTED;
  ship.STRATEGY = STRATEGYUNPLANNED;
  ship.SENSORRADIUS = 1000.0;
  ship.SENSORACCURACY = 100;
  SIGNALMASKINGINITIALIZE(ship.MASKING);
  // Must be set before the energy step below, which builds the pool from the ship's main power.
  ship.MAINPOWER = TRAININGMAINPOWER;
  ship.AUXPOWER = 0;
  ship.IMPULSECOST = 1;
  ship.TRANSPORTERCOST = 1;
  ship.DEPLOYSTOCK = TRAININGTRANSPORTERCAPACITY;
  ship.TRACTORCOST = 1;
  // No pulser, disruptor, drone, plasma or warp: the training ship fights
  // with photons alone and moves by impulse.
  ship.PULSERBANK = -1;
  // A bank index of -1 means the ship has no such device and no energy bank for it.
  ship.DISRUPTORBANK = -1;
  ship.PLASMABANK = -1;
  ship.WARPBANK = -1;
  ship.DEFLECTORCOUNT = 100;
  ship.DEFLECTORABSORPTION = 100;
  // The same 4 is passed below as the photon bank's requirement; the two have to agree, since a
  // round is paid from that bank.
  ship.PHOTONENERGY = 4;
  ship.PHOTONDAMAGE = 16;
  ship.PHOTONACCURACY = 95;

  int64_t deflectorBank = -1;
  // No power damage, one unit each for sensors and utilities, 5 for the deflector and 4 for
  // photons. The call creates the pool, so devices can be added only after it.
  if (!GAMEINITIALIZETRAININGENERGY(ship, 0, 1, 1, TRAININGDEFLECTORSTRENGTH, 4, deflectorBank)) return false;
  ship.IMPULSEBANK = ENERGYADDDEVICE(ship.ENERGY, 1);
  if (ship.IMPULSEBANK < 0) return false;
  // The step of 1 must equal the requirement the bank was added with. One unit times 4 moves lets
  // the bank hold at most 4 units.
  if (!ENERGYCONFIGURELIMITEDBANK(ship.ENERGY, ship.IMPULSEBANK, 1, TRAININGIMPULSEMOVES)) return false;

  // Every fire control plan starts closed and initialized, so none carries orders into the match.
  for (FIRECONTROLRECORD& plan : ship.FIRECONTROL) {
    plan.OPEN = VDFALSE;
    if (!FIRECONTROLINITIALIZE(plan, 0, 0)) return false;
  }

  ship.DAMCONCAPACITY = TRAININGDAMCONCAPACITY;
  ship.DAMCONBANK = ENERGYADDDEVICE(ship.ENERGY, 1);
  if (ship.DAMCONBANK < 0) return false;
  if (!ENERGYCONFIGURELIMITEDBANK(ship.ENERGY, ship.DAMCONBANK, 1, TRAININGDAMCONCAPACITY)) return false;
  if (!DEFLECTORINITIALIZE(ship.DEFLECTOR, TRAININGDEFLECTORSTRENGTH, 100)) return false;
  // Copies the energy already held by the deflector bank into the deflector record, so that both
  // agree from the start.
  if (!DEFLECTORSETALLOCATION(ship.DEFLECTOR, ship.ENERGY.BANKS[deflectorBank].ALLOCATED)) return false;
  if (!MOVEMENTINITIALIZE(ship.MOVEMENT, TRAININGWARPSPEED)) return false;
  if (!REPAIRINITIALIZE(ship.REPAIR, 0, TRAININGDAMCONCAPACITY)) return false;

  // Clears all device conditions first, so a kind not configured below stays as this reset leaves
  // it.
  DEVICECONDITIONINITIALIZE(ship.CONDITION);
  for (int64_t kind : TRAININGDEVICES)
    if (!DEVICECONDITIONCONFIGURE(ship.CONDITION, kind, VDTRUE, 100, 0)) return false;
  if (!DEVICECONDITIONCONFIGURE(ship.CONDITION, CIC, VDTRUE, TRAININGINTERNALRELIABILITY, 0)) return false;
  // The roster is built last, once the device conditions and repair capacity are in place.
  return GAMEBUILDREPAIRROSTER(ship);
}

// Takes exactly two placements, and both matches made from it use the seed words 0 and 0, so they
// start from the same generator state.
bool setUpTwoShips(GAMESTATE& state, const TRAININGPLACEMENT (&ships)[2]) {
  return setUpOnCopy(state, [&](GAMESTATE& game) {
    MATCHSETUPPREAMBLE(game, 0, 0);
    for (const TRAININGPLACEMENT& p : ships) {
      if (!GAMEADDTRAININGSHIP(game, p.NAME, p.X, p.Y, p.ROBOT, p.CLASSCHAR)) return false;
      // The add leaves a new ship's slot on team 0. The newest ship is the last in the list, and
      // its world slot, not its ship index, selects the team entry.
      game.TEAM[game.SHIPS[game.SHIPCOUNT - 1].WORLDOBJECT] = p.TEAM;
    }
    return MATCHSETUPCLOSE(game);
  });
}

}  // namespace

bool GAMEADDTRAININGSHIP(GAMESTATE& state, std::string_view name, double x, double y, bool robot,
                         int64_t classChar) {
  if (state.SHIPCOUNT < 0 || state.SHIPCOUNT >= GAMEMAXSHIPS) return false;
  CLONESHIP ship;
  // Built before the world is changed: an overlong name or a refused device step returns with the
  // match untouched.
  if (!buildTrainingShip(ship, name, robot, classChar)) return false;
  WORLDOBJECT object;
  object.KIND = WORLDKIND_SHIP;
  object.X = x;
  object.Y = y;
  // The last step that can refuse. Everything after it only stores values, so ship list and world
  // cannot disagree.
  const int64_t slot = WORLDADDOBJECT(state.WORLD, object);
  if (slot < 0) return false;
  ship.WORLDOBJECT = slot;
  (void)state.OBJECTNAME[slot].SET(name);  // the ship's own name of the same capacity took it
  state.CLASSCHAR[slot] = classChar & 0xFF;
  state.SCANLIMIT[slot] = 3;
  TERRAINDAMAGEINITIALIZE(state.TERRAIN[slot], WORLDKIND_SHIP);
  // The count still names the free entry here; it grows only once the record is stored.
  state.SHIPS[state.SHIPCOUNT] = ship;
  state.SHIPCOUNT += 1;
  return true;
}

bool GAMEINITIALIZETRAINING(GAMESTATE& state) { return setUpTwoShips(state, TRAININGSHIPS); }

bool GAMEINITIALIZELOCALDUEL(GAMESTATE& state) { return setUpTwoShips(state, DUELSHIPS); }

bool GAMEINITIALIZEACADEMYSHUTTLE(GAMESTATE& state, GAMECAMPAIGNCONTACTNAMEPROC contactName) {
  if (contactName == nullptr) return false;
  // The name is fetched and checked before any copy is made, so an empty or overlong one costs no
  // setup work.
  const std::string starbase = contactName(0, 0, 0);
  if (starbase.empty() || starbase.size() > OBJECTNAMETEXT::CAPACITY) return false;
  return setUpOnCopy(state, [&](GAMESTATE& game) {
    MATCHSETUPPREAMBLE(game, 0, 0);
    // The ship goes first and becomes ship 0; the starbase is then added as a contact and takes no
    // ship number.
    if (!GAMEADDTRAININGSHIP(game, ACADEMYSHIPNAME, 100.0, 100.0, false, 'F')) return false;
    (void)game.SHIPS[0].CLASSCODE.SET(ACADEMYCLASSCODE);  // a constant that fits
    if (!GAMEADDCAMPAIGNCONTACT(game, starbase, WORLDKIND_STARBASE, ACADEMYCONTACTX, ACADEMYCONTACTY, 'F'))
      return false;
    return MATCHSETUPCLOSE(game);
  });
}

bool GAMEINITIALIZEMULTIPLAYERFLEET(GAMESTATE& state, int64_t shipCount) {
  if (shipCount < 1 || shipCount > GAMEMAXSHIPS) return false;
  return setUpOnCopy(state, [&](GAMESTATE& game) {
    // The ship count is the second seed word, so fleets of different sizes start from different
    // seeds while equal sizes repeat.
    MATCHSETUPPREAMBLE(game, 0, shipCount);
    for (int64_t i = 0; i < shipCount; ++i) {
      const std::string name = "Multiplayer Ship " + std::to_string(i + 1);
      // The ships stand on one line: i = 2 gives (340, 220). Class characters alternate F and K,
      // but all ships remain on team 0.
      const double x = 100.0 + 120.0 * static_cast<double>(i);
      const double y = 100.0 + 60.0 * static_cast<double>(i);
      if (!GAMEADDTRAININGSHIP(game, name, x, y, false, i % 2 == 0 ? 'F' : 'K')) return false;
    }
    return MATCHSETUPCLOSE(game);
  });
}
