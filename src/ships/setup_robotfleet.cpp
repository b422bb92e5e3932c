// Robot-only matches: the robot fleet, built from the multiplayer fleet and
// handed to the robots from its first continue on, and the headless
// program's skirmish of guard ships, built by the scenario setup.
#include <memory>
#include <string>

#include "scenarioworld/scenarioworld.h"
#include "rules/random.h"
#include "rules/world.h"
#include "ships/scenariosetup.h"
#include "ships/setup.h"

namespace {

// The game's own guard template: photons, pulsers, a disruptor and drones
// against a deflector reserve of 60, so that one guard wears another down.
constexpr const char* SKIRMISHTEMPLATE = "KST-GUARD";

// Ship i stands at the first place plus i steps along one line. A guard
// powers its warp and closes only on a hostile within its sensor radius of
// 300; at the multiplayer fleet's steps of (120, 60) the two end ships of
// four stood 402 apart, and the survivors of the fight in the middle were
// often left beyond that radius of an enemy that had never moved, so that
// neither side ever moved or fired again. At (80, 40) all four start within
// 268 of one another.
constexpr double SKIRMISHFIRSTX = 100.0;
constexpr double SKIRMISHFIRSTY = 100.0;
constexpr double SKIRMISHSTEPX = 80.0;
constexpr double SKIRMISHSTEPY = 40.0;

}  // namespace

void MATCHSETUPAWAITFIRSTTURN(GAMESTATE& state, uint32_t seed) {
  ORIGINALRANDOMSEEDWORDS(state.RANDOMWORDS, seed & 0xFFFF, seed >> 16);
  state.ALLOCATINGSHIP = -1;
  // A completed turn has nobody acting; left at the schedule's first
  // participant, the state would not be one the session file can carry.
  state.OPERATIONS.ACTIVEPARTICIPANT = -1;
  state.TURNCOMPLETE = VDTRUE;
}

bool MATCHSETUPROBOTFLEET(GAMESTATE& state, int64_t ships, int64_t teams, uint32_t seed) {
  if (ships < 2 || ships > GAMEMAXSHIPS || teams < 2 || teams > GAMEMAXTEAMS) return false;
  // The fleet setup works on a copy and refuses without touching the caller's
  // match; nothing after it can fail.
  if (!GAMEINITIALIZEMULTIPLAYERFLEET(state, ships)) return false;
  for (int64_t i = 0; i < state.SHIPCOUNT; ++i) {
    state.SHIPS[i].ROBOT = VDTRUE;
    state.TEAM[state.SHIPS[i].WORLDOBJECT] = static_cast<uint8_t>(i % teams);
  }
  MATCHSETUPAWAITFIRSTTURN(state, seed);
  return true;
}

bool MATCHSETUPROBOTSKIRMISH(GAMESTATE& state, int64_t ships, int64_t teams, uint32_t seed) {
  if (ships < 2 || ships > GAMEMAXSHIPS || teams < 2 || teams > GAMEMAXTEAMS) return false;
  auto world = std::make_unique<SCENARIOWORLDSTATE>();
  SCENARIOWORLDINITIALIZE(*world);
  for (int64_t i = 0; i < ships; ++i) {
    WORLDOBJECT object;
    object.ACTIVE = VDTRUE;
    object.KIND = WORLDKIND_SHIP;
    object.X = SKIRMISHFIRSTX + SKIRMISHSTEPX * static_cast<double>(i);
    object.Y = SKIRMISHFIRSTY + SKIRMISHSTEPY * static_cast<double>(i);
    if (WORLDADDOBJECT(world->WORLD, object) != i) return false;
    world->NAMES[i] = "Robot Ship " + std::to_string(i + 1);
    world->TEMPLATECODES[i] = SKIRMISHTEMPLATE;
    world->CLASSCHARS[i] = i % 2 == 0 ? 'F' : 'K';
    world->ROBOTCONTROLLED[i] = VDTRUE;
    world->TEAMS[i] = i % teams;
  }
  world->OBJECTCOUNT = ships;
  // The scenario setup builds on a copy and hands over only a whole match.
  if (!GAMEINITIALIZESCENARIO(state, *world)) return false;
  ORIGINALRANDOMSEEDWORDS(state.RANDOMWORDS, seed & 0xFFFF, seed >> 16);
  return true;
}
