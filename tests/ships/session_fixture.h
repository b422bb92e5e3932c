// Valid match states for the session tests, built on the shared match
// builder: the builder's ships get what a consistent match needs (a known
// class, a schedule, devices the validator accepts), and the rich state adds
// one of every kind of record the file carries, so a round trip exercises
// every field.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ships/session.h"
#include "support/match_builder.h"

// Gives the match the schedule of its ships in index order, energy
// allocation under way with ship 0 allocating.
inline void SESSIONFIXTURESCHEDULE(GAMESTATE& game) {
  OPERATIONSSCHEDULE& o = game.OPERATIONS;
  o.PARTICIPANTCOUNT = game.SHIPCOUNT;
  o.ACTIVEPARTICIPANT = 0;
  for (int64_t i = 0; i < GAMEMAXSHIPS; ++i) {
    o.ORDER[i] = i < game.SHIPCOUNT ? i : -1;
    o.AVAILABLE[i] = i < game.SHIPCOUNT ? VDTRUE : VDFALSE;
  }
  for (int64_t r = 0; r < GAMEMAXOBJECTS; ++r) o.RECORDORDER[r] = r;
  o.CURRENTRECORD = -1;
  game.ALLOCATINGSHIP = 0;
}

// Adds one of the builder's cruisers with a known class character, which the
// builder leaves to the caller.
inline int64_t SESSIONFIXTUREADDSHIP(GAMESTATE& game, char classChar, int64_t team, double x, double y,
                                     std::string_view name) {
  const int64_t j = FIXTUREADDSHIP(game, FIXTURESHIP::CRUISER, team, x, y, name);
  if (j < 0) return j;
  CLONESHIP& ship = game.SHIPS[j];
  ship.CLASSCHAR = classChar;
  game.CLASSCHAR[ship.WORLDOBJECT] = classChar;
  ship.POSTURE = POSTUREUNALERTED;
  return j;
}

// Two ships on two teams, nothing else.
inline std::unique_ptr<GAMESTATE> SESSIONFIXTURESMALL() {
  auto game = FIXTUREMATCH();
  SESSIONFIXTUREADDSHIP(*game, 'K', 0, 100, 200, "Kestrel");
  SESSIONFIXTUREADDSHIP(*game, 'R', 1, -300.5, 50.25, "Rook");
  SESSIONFIXTURESCHEDULE(*game);
  return game;
}

// `ships` ships (1..30) and no other object.
inline std::unique_ptr<GAMESTATE> SESSIONFIXTUREFLEET(int ships) {
  auto game = FIXTUREMATCH();
  static const char classes[] = "BCFGKORXZ";
  for (int i = 0; i < ships; ++i)
    SESSIONFIXTUREADDSHIP(*game, classes[i % 9], i % 8, 40.0 * i, -25.0 * i, "Ship " + std::to_string(i));
  SESSIONFIXTURESCHEDULE(*game);
  return game;
}

// Three ships, a planet, an asteroid field, a drone, a plasma torpedo and a
// mine in flight, an open photon fire control with rounds on two targets,
// scan stages, locks, hails, a roster and random words: every section of the
// file holds values other than zero.
inline std::unique_ptr<GAMESTATE> SESSIONFIXTURERICH() {
  auto game = FIXTUREMATCH();
  GAMESTATE& g = *game;
  const int64_t a = SESSIONFIXTUREADDSHIP(g, 'K', 0, 100, 200, "Kestrel");
  const int64_t b = SESSIONFIXTUREADDSHIP(g, 'R', 1, -300.5, 50.25, "Rook");
  const int64_t c = SESSIONFIXTUREADDSHIP(g, 'X', 2, 1e12, -1e12, "Xebec");
  const int64_t planet = FIXTUREADDOBJECT(g, WORLDKIND_PLANET, 500, 500, "Morvek Prime");
  g.TERRAIN[planet].STATE = TERRAINSTATEPLANET;
  g.TERRAIN[planet].EROSION = 40;
  for (int cell = 16; cell < 60; cell += 3) g.TERRAIN[planet].CELLS[cell] = 1;
  const int64_t rocks = FIXTUREADDOBJECT(g, WORLDKIND_ASTEROIDS, -500, 700, "");
  g.TERRAIN[rocks].STATE = TERRAINSTATERUBBLE;
  g.TERRAIN[rocks].EROSION = 94;
  g.TERRAIN[rocks].DEBRIS = VDTRUE;
  g.TERRAIN[rocks].CELLS[224] = 1;

  CLONESHIP& kestrel = g.SHIPS[a];
  const int64_t drone = FIXTUREADDOBJECT(g, WORLDKIND_PROJECTILE, 110, 210, "Drone");
  g.CLASSCHAR[drone] = 'K';
  g.DRONES[drone] = DRONEPROJECTILERECORD{VDTRUE, a, g.SHIPS[b].WORLDOBJECT, drone, 12, 3, 6, 2, 40};
  const int64_t torpedo = FIXTUREADDOBJECT(g, WORLDKIND_PROJECTILE, -290, 60, "Torpedo");
  g.PLASMAS[torpedo] = PLASMAPROJECTILERECORD{VDTRUE, b, g.SHIPS[a].WORLDOBJECT, torpedo, 30, 5, 14, 0, 25};
  const int64_t mine = FIXTUREADDOBJECT(g, WORLDKIND_PROJECTILE, 0, 0, "Mine");
  g.CLASSCHAR[mine] = 'R';
  g.HAZARDS[mine] = ENVIRONMENTALHAZARDRECORD{VDTRUE, 1, g.SHIPS[b].WORLDOBJECT, mine, 50, 7};

  kestrel.ROBOT = VDTRUE;
  kestrel.STRATEGY = 5;
  kestrel.DRONEFITTED = VDTRUE;
  kestrel.DRONEDAMAGE = 12;
  kestrel.DRONESTRENGTH = 3;
  kestrel.DRONECOUNT = 2;
  kestrel.DRONESLAUNCHED = 1;
  kestrel.DRONESTOCKSTART = 8;
  kestrel.DRONESTOCK = 7;
  kestrel.DRONESPEED = 6;
  kestrel.DRONERANGE = 40;
  kestrel.DEPLOYSTOCK = 127;
  kestrel.ENERGY.TOTAL = 24;
  kestrel.ENERGY.AVAILABLE = 5;
  kestrel.ENERGY.BANKS[kestrel.PHOTONBANK].ALLOCATED = 4;
  kestrel.ENERGY.BANKS[kestrel.DEFLECTORBANK].ALLOCATED = 9;
  kestrel.ENERGY.BANKS[kestrel.IMPULSEBANK].MODE = 3;
  kestrel.ENERGY.BANKS[kestrel.IMPULSEBANK].ALLOCATED = 3;
  kestrel.ENERGY.BANKS[kestrel.TRACTORBANK].MODE = -2;
  kestrel.ENERGY.BANKS[kestrel.TRACTORBANK].ALLOCATED = 2;
  kestrel.MOVEMENT = MOVEMENT{7, 3, 4, -1};
  kestrel.REPAIR.BUDGET = 6;
  kestrel.REPAIR.CARRIED = 2;
  kestrel.DEFLECTORRESERVE = 4;
  kestrel.DEFLECTORRESERVESTART = 10;
  kestrel.DEFLECTOR = DEFLECTORRECORD{5, 9, 95, 3};
  kestrel.CRITICALHISTORY[3] = VDTRUE;
  kestrel.SENSORRADIUS = 812.625;

  // Photon fire control open over the whole world, rounds on Rook and the planet.
  FIRECONTROLRECORD& photon = kestrel.FIRECONTROL[FIRECONTROLPLAN_PHOTON];
  photon.OPEN = VDTRUE;
  photon.ROUNDSLEFT = 1;
  photon.TARGETCOUNT = g.WORLD.COUNT;
  photon.ROUNDS[g.SHIPS[b].WORLDOBJECT] = 2;
  photon.CONTACTCLASS[g.SHIPS[b].WORLDOBJECT] = 2;
  photon.ROUNDS[planet] = 1;
  photon.CONTACTCLASS[planet] = 4;
  FIRECONTROLRECORD& pulser = g.SHIPS[b].FIRECONTROL[FIRECONTROLPLAN_PULSER];
  pulser.TARGETCOUNT = 2;
  pulser.ROUNDS[0] = 3;
  pulser.CONTACTCLASS[0] = 2;

  CLONESHIP& rook = g.SHIPS[b];
  rook.PLASMABANK = rook.ENERGY.BANKCOUNT;
  rook.ENERGY.BANKS[rook.ENERGY.BANKCOUNT++] = ENERGYBANK{3, 0, 0};
  rook.PLASMAENERGY = 3;
  rook.PLASMADAMAGE = 30;
  rook.PLASMASTRENGTH = 5;
  rook.PLASMACOUNT = 1;
  rook.PLASMASLAUNCHED = 1;
  rook.PLASMASTOCKSTART = 4;
  rook.PLASMASTOCK = 3;
  rook.PLASMASPEED = 14;
  rook.PLASMARANGE = 25;
  EXPECT_TRUE(rook.CLASSCODE.SET("KBB"));
  rook.SELFDESTRUCT = 0;

  CLONESHIP& xebec = g.SHIPS[c];
  xebec.CONCEALED = VDTRUE;
  xebec.POSTURE = POSTUREENGAGED;
  xebec.STRATEGY = 4;

  g.COMBATSCORE[g.SHIPS[a].WORLDOBJECT] = -30000;
  g.COMBATSCORE[g.SHIPS[b].WORLDOBJECT] = 30000;
  g.SCANLIMIT[planet] = 3;
  g.SCANSTAGE[1 * GAMEMAXOBJECTS + planet] = 3;
  g.SCANSTAGE[7 * GAMEMAXOBJECTS + g.SHIPS[a].WORLDOBJECT] = 2;
  g.TOWLOCK[rocks] = 2;
  g.TRANSFERLOCK[planet] = 0;
  g.DOCKLOCK[planet] = 1;
  g.HAIL[0] = 4;
  g.CHOICE[0] = 3;
  g.HAIL[7] = 29;
  g.INTERACTIONBYTE = 29;
  g.RULESMODE = RULESMODE_EARLIERSOUND;
  g.RANDOMWORDS = RANDOMWORDS{65535, 1234};
  g.WORLD.OBJECTS[planet].VX = -0.5;
  g.WORLD.OBJECTS[rocks].VY = 1e-300;
  SESSIONFIXTURESCHEDULE(g);
  // Kestrel allocates second, so Rook (index 1) may not arm self-destruct yet.
  g.ALLOCATINGSHIP = 1;
  g.SHIPS[a].SELFDESTRUCT = VDTRUE;
  g.OPERATIONS.TURNDONE[0] = VDTRUE;
  return game;
}

// What a load gives back for `game`: the same match with every field that the
// file does not carry set to zero.
inline std::unique_ptr<GAMESTATE> SESSIONFIXTURESTOREDPART(const GAMESTATE& game) {
  auto out = std::make_unique<GAMESTATE>(game);
  GAMESTATE& g = *out;
  for (int64_t i = g.SHIPCOUNT; i < GAMEMAXSHIPS; ++i) {
    g.OPERATIONS.ORDER[i] = 0;
    g.OPERATIONS.AVAILABLE[i] = 0;
    g.OPERATIONS.TURNDONE[i] = 0;
    g.OPERATIONS.SUBTURNDONE[i] = 0;
    g.SHIPS[i] = CLONESHIP{};
  }
  g.OPERATIONS.ADVANCING = 0;
  for (int64_t i = g.WORLD.COUNT; i < GAMEMAXOBJECTS; ++i) {
    g.WORLD.OBJECTS[i] = WORLDOBJECT{};
    g.TEAM[i] = g.SCANLIMIT[i] = 0;
    for (int t = 0; t < GAMEMAXTEAMS; ++t) g.SCANSTAGE[t * GAMEMAXOBJECTS + i] = 0;
    g.TOWLOCK[i] = g.TRANSFERLOCK[i] = g.DOCKLOCK[i] = 0;
    g.OBJECTNAME[i].CLEAR();
    g.CLASSCHAR[i] = g.COMBATSCORE[i] = 0;
    g.TERRAIN[i] = TERRAINRECORD{};
    g.DRONES[i] = DRONEPROJECTILERECORD{};
    g.PLASMAS[i] = PLASMAPROJECTILERECORD{};
    g.HAZARDS[i] = ENVIRONMENTALHAZARDRECORD{};
  }
  for (int64_t j = 0; j < g.SHIPCOUNT; ++j) {
    CLONESHIP& s = g.SHIPS[j];
    for (int64_t b = s.ENERGY.BANKCOUNT; b < GAMEMAXBANKS; ++b) s.ENERGY.BANKS[b] = ENERGYBANK{};
    for (int64_t r = s.REPAIR.ROSTERCOUNT; r < GAMEMAXROSTER; ++r) s.REPAIR.ROSTER[r] = 0;
    for (FIRECONTROLRECORD& f : s.FIRECONTROL)
      for (int64_t t = f.TARGETCOUNT; t < GAMEMAXOBJECTS; ++t) f.ROUNDS[t] = f.CONTACTCLASS[t] = 0;
  }
  g.TACTICALEFFECTS = GAMETACTICALEFFECTBATCH{};
  g.CRITICALNOTICES = GAMECRITICALNOTICEBATCH{};
  g.CAMPAIGNHITS[0] = g.CAMPAIGNHITS[1] = CAMPAIGNHIT{};
  g.PLAYERKILLMASK = g.PLAYERSELFDESTRUCTMASK = 0;
  return out;
}

// The session bytes of a state that must be valid.
inline std::vector<uint8_t> SESSIONFIXTUREBYTES(const GAMESTATE& game) {
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(SESSIONENCODE(game, bytes));
  return bytes;
}

// Where a text's length byte stands: the first occurrence of `length byte,
// text`. -1 when absent.
inline int64_t SESSIONFIXTUREFINDTEXT(const std::vector<uint8_t>& bytes, std::string_view text) {
  for (size_t i = 0; i + 1 + text.size() <= bytes.size(); ++i)
    if (bytes[i] == text.size() && std::memcmp(bytes.data() + i + 1, text.data(), text.size()) == 0)
      return static_cast<int64_t>(i);
  return -1;
}

inline void SESSIONFIXTUREPUTLONG(std::vector<uint8_t>& bytes, int64_t at, int64_t value) {
  const uint32_t bits = static_cast<uint32_t>(static_cast<uint64_t>(value));
  for (int i = 0; i < 4; ++i) bytes[static_cast<size_t>(at) + i] = static_cast<uint8_t>(bits >> (8 * i));
}

inline void SESSIONFIXTUREPUTDOUBLE(std::vector<uint8_t>& bytes, int64_t at, double value) {
  uint64_t bits = 0;
  std::memcpy(&bits, &value, 8);
  for (int i = 0; i < 8; ++i) bytes[static_cast<size_t>(at) + i] = static_cast<uint8_t>(bits >> (8 * i));
}
