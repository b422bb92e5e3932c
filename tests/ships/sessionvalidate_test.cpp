/*
 * Tests the session validator's verdict on whole game states and, for single energy banks, on a
 * pool alone. Each table row pairs one mutation with the verdict it must produce; runCases builds
 * a new rich state, applies the mutation and compares the answer. The validator answers only yes
 * or no, so a refused row proves its own rule only while the rest of the state still agrees with
 * itself. That is why the helpers ahead of the tests change related fields together, and why many
 * refused rows sit beside an accepted one just inside the limit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ships/session_fixture.h"

namespace {
using MUTATION = void (*)(GAMESTATE&);
// One row of a table. The mutation is a plain function pointer, so a row can name a helper such as
// turnComplete or use a lambda without captures; whatever slot or ship it needs has to be found
// through the state it is given.
struct Case {
  const char* what;
  MUTATION mutate;
  bool valid;
};

// Applies each single mutation to a fresh copy of the rich state (which
// holds every kind of record) and checks the verdict.
void runCases(const Case* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    auto game = SESSIONFIXTURERICH();
    c.mutate(*game);
    // An EXPECT rather than an ASSERT, so a wrong verdict is reported under the row's name and the
    // remaining rows still run.
    EXPECT_EQ(SESSIONGAMEISVALID(*game), c.valid);
  }
}

CLONESHIP& kestrel(GAMESTATE& g) { return g.SHIPS[0]; }
// Gives the first world slot of that kind, active or not, or -1. Rows use the result as an index
// without testing it, so the rich state has to hold at least one object of each kind asked for.
int64_t slotOfKind(const GAMESTATE& g, WORLDKIND kind) {
  for (int64_t i = 0; i < g.WORLD.COUNT; ++i)
    if (g.WORLD.OBJECTS[i].KIND == kind) return i;
  return -1;
}
// Searches by the flag of the drone record and not by the object's kind, because drones and plasma
// torpedoes both fly as projectile objects. Once a row clears that flag the drone can no longer be
// found this way, so a row that needs the slot afterwards must keep it first.
int64_t droneSlot(const GAMESTATE& g) {
  for (int64_t i = 0; i < g.WORLD.COUNT; ++i)
    if (g.DRONES[i].ACTIVE != 0) return i;
  return -1;
}
// Looks for the first active hazard record, in the same way as droneSlot and with the same
// precondition: a row that indexes with the result relies on the state holding one.
int64_t mineSlot(const GAMESTATE& g) {
  for (int64_t i = 0; i < g.WORLD.COUNT; ++i)
    if (g.HAZARDS[i].ACTIVE != 0) return i;
  return -1;
}
// A plain bank of its own for Kestrel's signal masking; its index.
int64_t maskingBank(GAMESTATE& g) {
  // Appends a bank that needs 1, holds 0 and has mode 0, then returns the old count, which is the
  // new bank's index: with 7 banks before the call it fills BANKS[7], returns 7 and leaves the
  // count at 8. Nothing is allocated to it, so the pool's total still covers its banks. The pool
  // must have room for one more.
  ENERGYPOOL& pool = kestrel(g).ENERGY;
  pool.BANKS[pool.BANKCOUNT] = ENERGYBANK{1, 0, 0};
  return pool.BANKCOUNT++;
}
// Kestrel's warp at one energy per speed step, with `energy` allocated to it.
void warpAllocation(GAMESTATE& g, int64_t energy) {
  // The cost and the bank's step are both 1, so the allocation equals the speed it buys: 10 is
  // worth speed 10 and 11 is worth speed 11. The total grows by the full amount, which is enough
  // whatever the bank held before, so the row is not refused for allocating more energy than the
  // ship has.
  CLONESHIP& k = kestrel(g);
  k.WARPCOST = 1;
  k.ENERGY.BANKS[k.WARPBANK] = ENERGYBANK{1, energy, 0};
  k.ENERGY.TOTAL += energy;
}
// Phase 1 with Rook (ship 1) acting at its own record.
void operationsWithRookActing(GAMESTATE& g) {
  // The fields move together because operations refuse a state with nobody acting, with a queued
  // self-destruct, or with a current record that belongs to another ship. Rows that call this
  // helper first and then alter one field therefore test that field alone.
  g.PHASE = PHASE_OPERATIONS;
  g.ALLOCATINGSHIP = -1;
  g.SHIPS[0].SELFDESTRUCT = 0;
  g.OPERATIONS.ACTIVEPARTICIPANT = 1;
  g.OPERATIONS.CURRENTRECORD = 1;
}
// The turn over with every ship gone from the map: nothing is scheduled,
// nobody allocates or acts, and nothing is left in flight.
void everyShipOutOfPlay(GAMESTATE& g) {
  g.TURNCOMPLETE = VDTRUE;
  g.ALLOCATINGSHIP = -1;
  g.OPERATIONS.ACTIVEPARTICIPANT = -1;
  // The bound is the rich state's three ships. Availability and the object's active flag have to
  // change together, since an available ship with an inactive object is refused, and so is an
  // unavailable ship that keeps a fire control open. The phase is left as it was, because a
  // completed turn is refused in operations.
  for (int j = 0; j < 3; ++j) {
    g.OPERATIONS.AVAILABLE[j] = 0;
    g.SHIPS[j].SELFDESTRUCT = 0;
    g.SHIPS[j].FIRECONTROL[FIRECONTROLPLAN_PHOTON].OPEN = 0;
    g.WORLD.OBJECTS[g.SHIPS[j].WORLDOBJECT].ACTIVE = 0;
  }
  // The guided records aim at ships that are gone; take them off the map.
  for (int64_t k = 0; k < g.WORLD.COUNT; ++k) {
    // Only projectile objects are cleared; the planet, the asteroids and other scenery stay on the
    // map. The object and its record are switched off together, as an active projectile object
    // without a record is refused.
    if (g.WORLD.OBJECTS[k].KIND != WORLDKIND_PROJECTILE) continue;
    g.WORLD.OBJECTS[k].ACTIVE = 0;
    g.DRONES[k].ACTIVE = g.PLASMAS[k].ACTIVE = 0;
    // The whole record is put back to its unused form, with -1 in the fields that would otherwise
    // name a slot, instead of only dropping its active flag.
    g.HAZARDS[k] = ENVIRONMENTALHAZARDRECORD{0, 0, -1, -1, 0, 0};
  }
}
// The turn over with every ship still in play.
void turnComplete(GAMESTATE& g) {
  // With the turn over there is neither an allocating nor an acting ship, so both indices go to
  // -1. The self-destruct is cleared too, so that a queued one cannot decide the verdict in rows
  // built on this helper.
  g.SHIPS[0].SELFDESTRUCT = 0;
  g.TURNCOMPLETE = VDTRUE;
  g.ALLOCATINGSHIP = -1;
  g.OPERATIONS.ACTIVEPARTICIPANT = -1;
}
// Xebec (ship 2) gone from the map.
void xebecOutOfPlay(GAMESTATE& g) {
  // Both halves are needed: a ship marked available whose object is inactive is refused, as the
  // last row of the fire control table shows. Xebec suits this because ship 1 is the one
  // allocating, so removing ship 2 leaves a valid state.
  g.OPERATIONS.AVAILABLE[2] = 0;
  g.WORLD.OBJECTS[g.SHIPS[2].WORLDOBJECT].ACTIVE = 0;
}
}  // namespace

// The other tests lean on this one. If the rich state itself were refused, every row that expects
// a refusal would pass without testing anything. The fleet of 30 covers the largest number of
// ships, and the default state the case of none.
TEST(SessionValidation, BaseStatesAreValid) {
  EXPECT_TRUE(SESSIONGAMEISVALID(*SESSIONFIXTURERICH()));
  EXPECT_TRUE(SESSIONGAMEISVALID(*SESSIONFIXTURESMALL()));
  EXPECT_TRUE(SESSIONGAMEISVALID(*SESSIONFIXTUREFLEET(30)));
  EXPECT_FALSE(SESSIONGAMEISVALID(GAMESTATE{}));  // no ships
}

// The rows start from the allocation phase, with three ships and ship 1 allocating. Flags must
// hold 0 or VDTRUE exactly, so a flag of 1 is refused although C++ would treat it as true. A
// queued self-destruct is refused for the allocating ship 1 and for ship 2, which comes after it.
TEST(SessionValidation, HeaderAndSchedule) {
  const Case cases[] = {
      {"phase 2 (only a cast makes it)", [](GAMESTATE& g) { g.PHASE = static_cast<GAMEPHASE>(2); }, false},
      {"phase any: no state's phase", [](GAMESTATE& g) { g.PHASE = PHASE_ANY; }, false},
      {"sub-turn 10", [](GAMESTATE& g) { g.SUBTURN = 10; }, false},
      {"sub-turn 9", [](GAMESTATE& g) { g.SUBTURN = 9; }, true},
      {"sub-turn -1", [](GAMESTATE& g) { g.SUBTURN = -1; }, false},
      {"acting participant 3 of 3 during allocation", [](GAMESTATE& g) { g.OPERATIONS.ACTIVEPARTICIPANT = 3; }, false},
      {"object count differs from world count", [](GAMESTATE& g) { g.OBJECTCOUNT -= 1; }, false},
      {"participants differ from ships", [](GAMESTATE& g) { g.OPERATIONS.PARTICIPANTCOUNT = 2; }, false},
      {"turn complete with ship 0 allocating", [](GAMESTATE& g) {
         // The completed turn is valid by itself, as the next row shows, so naming an allocating
         // ship is the one thing left to refuse. The rows for sub-turn 3 and for an acting ship
         // are built the same way.
         turnComplete(g);
         g.ALLOCATINGSHIP = 0;
       }, false},
      {"turn complete, nobody allocating or acting", turnComplete, true},
      {"turn-complete flag 1", [](GAMESTATE& g) { g.TURNCOMPLETE = 1; }, false},
      {"turn complete at sub-turn 3", [](GAMESTATE& g) {
         turnComplete(g);
         g.SUBTURN = 3;
       }, false},
      {"turn complete with ship 0 acting", [](GAMESTATE& g) {
         turnComplete(g);
         g.OPERATIONS.ACTIVEPARTICIPANT = 0;
       }, false},
      {"allocation with nobody allocating", [](GAMESTATE& g) {
         // The self-destruct is cleared first so that the missing allocating ship alone decides
         // the verdict.
         g.SHIPS[0].SELFDESTRUCT = 0;
         g.ALLOCATINGSHIP = -1;
       }, false},
      {"allocating ship 2 not available", [](GAMESTATE& g) {
         // Xebec is first removed in the accepted way, which the next row proves valid. The
         // refusal then comes from letting a ship that is out of play allocate.
         xebecOutOfPlay(g);
         g.ALLOCATINGSHIP = 2;
       }, false},
      {"ship 2 out of play while ship 1 allocates", xebecOutOfPlay, true},
      {"two ships share one world object", [](GAMESTATE& g) {
         g.SHIPS[2].WORLDOBJECT = g.SHIPS[1].WORLDOBJECT;
       }, false},
      {"operations records with a value repeated", [](GAMESTATE& g) { g.OPERATIONS.RECORDORDER[29] = 3; }, false},
      {"operations record 30", [](GAMESTATE& g) { g.OPERATIONS.RECORDORDER[29] = 30; }, false},
      {"records meet the ships out of schedule order", [](GAMESTATE& g) {
         // The list is still a permutation, so the check for repeated values cannot catch this.
         // What fails is that the ships' records now come up in a different sequence from the one
         // the schedule gives.
         std::swap(g.OPERATIONS.RECORDORDER[0], g.OPERATIONS.RECORDORDER[1]);
       }, false},
      {"schedule and records agree on another order", [](GAMESTATE& g) {
         // Swapping the same two places in both lists keeps them in step. Together with the row
         // before, this shows that no particular order is required, only agreement between the
         // two.
         std::swap(g.OPERATIONS.RECORDORDER[0], g.OPERATIONS.RECORDORDER[1]);
         std::swap(g.OPERATIONS.ORDER[0], g.OPERATIONS.ORDER[1]);
       }, true},
      {"order names one ship twice", [](GAMESTATE& g) { g.OPERATIONS.ORDER[1] = 0; }, false},
      {"done flag 1", [](GAMESTATE& g) { g.OPERATIONS.TURNDONE[1] = 1; }, false},
      {"re-entry guard set", [](GAMESTATE& g) { g.OPERATIONS.ADVANCING = 1; }, false},
      {"current slot set during allocation", [](GAMESTATE& g) { g.OPERATIONS.CURRENTRECORD = 0; }, false},
      {"operations with Rook acting at its record", operationsWithRookActing, true},
      {"acting ship 1 at ship 0's record", [](GAMESTATE& g) {
         // Record 0 is a legal slot and Rook is a legal acting ship; the refusal is for the
         // mismatch between them.
         operationsWithRookActing(g);
         g.OPERATIONS.CURRENTRECORD = 0;
       }, false},
      {"operations with no current slot", [](GAMESTATE& g) {
         operationsWithRookActing(g);
         g.OPERATIONS.CURRENTRECORD = -1;
       }, false},
      {"operations with current slot 30", [](GAMESTATE& g) {
         operationsWithRookActing(g);
         g.OPERATIONS.CURRENTRECORD = 30;
       }, false},
      {"operations with nobody acting", [](GAMESTATE& g) {
         operationsWithRookActing(g);
         g.OPERATIONS.ACTIVEPARTICIPANT = -1;
       }, false},
      {"operations with Xebec acting out of play", [](GAMESTATE& g) {
         // The acting ship and the current record are both pointed at Xebec so that they agree
         // with each other. That leaves only Xebec's absence from play to refuse.
         operationsWithRookActing(g);
         xebecOutOfPlay(g);
         g.OPERATIONS.ACTIVEPARTICIPANT = 2;
         g.OPERATIONS.CURRENTRECORD = g.SHIPS[2].WORLDOBJECT;
       }, false},
      {"operations with allocating ship 3 of 3", [](GAMESTATE& g) {
         operationsWithRookActing(g);
         g.ALLOCATINGSHIP = 3;
       }, false},
      {"nobody available, nobody acting", everyShipOutOfPlay, true},
      {"turn complete in operations", [](GAMESTATE& g) {
         // The helper alone gives a valid state in the allocation phase, so changing the phase
         // isolates the rule that a completed turn cannot stand in operations.
         everyShipOutOfPlay(g);
         g.PHASE = PHASE_OPERATIONS;
       }, false},
      {"self-destruct queued in operations", [](GAMESTATE& g) {
         // The helper has already cleared ship 0's self-destruct, so the one queued here is
         // Xebec's, and the row shows that the rule covers ships that are not acting.
         operationsWithRookActing(g);
         g.SHIPS[2].SELFDESTRUCT = VDTRUE;
       }, false},
      {"self-destruct queued by the allocating ship", [](GAMESTATE& g) { g.SHIPS[1].SELFDESTRUCT = VDTRUE; }, false},
      {"self-destruct queued after the allocating ship", [](GAMESTATE& g) { g.SHIPS[2].SELFDESTRUCT = VDTRUE; }, false},
      {"reserved world slots 30", [](GAMESTATE& g) { g.INTERACTIONBYTE = 30; }, false},
  };
  runCases(cases, std::size(cases));
}

// Team, locks, scan limit, class character and terrain are held in arrays that share the world
// object's slot number. Scan stages are one flat array indexed by team times GAMEMAXOBJECTS plus
// slot: with 30 slots, team 7 in slot 29 is entry 7 * 30 + 29 = 239. A lock holds a ship index or
// -1, so with three ships 2 is accepted while 3 and -2 are refused. Hailed objects and dialogue
// choices also allow -1.
TEST(SessionValidation, WorldObjects) {
  const Case cases[] = {
      {"team 8", [](GAMESTATE& g) { g.TEAM[3] = 8; }, false},
      {"scan limit 4", [](GAMESTATE& g) { g.SCANLIMIT[3] = 4; }, false},
      {"tow lock on ship 3 of 3", [](GAMESTATE& g) { g.TOWLOCK[3] = 3; }, false},
      {"dock lock -2", [](GAMESTATE& g) { g.DOCKLOCK[3] = -2; }, false},
      {"scan stage 4 of team 5", [](GAMESTATE& g) { g.SCANSTAGE[5 * GAMEMAXOBJECTS + 3] = 4; }, false},
      // Slots beyond the world hold the same invariants: a new object takes them as they are.
      {"team 8 in the last unused slot", [](GAMESTATE& g) { g.TEAM[29] = 8; }, false},
      {"scan limit 4 in an unused slot", [](GAMESTATE& g) { g.SCANLIMIT[g.WORLD.COUNT] = 4; }, false},
      {"tow lock -2 in an unused slot", [](GAMESTATE& g) { g.TOWLOCK[29] = -2; }, false},
      {"transfer lock on ship 3 of 3 in an unused slot", [](GAMESTATE& g) { g.TRANSFERLOCK[29] = 3; }, false},
      {"dock lock on ship 2 in an unused slot", [](GAMESTATE& g) { g.DOCKLOCK[29] = 2; }, true},
      {"scan stage 4 of team 7 in the last unused slot", [](GAMESTATE& g) { g.SCANSTAGE[7 * GAMEMAXOBJECTS + 29] = 4; }, false},
      {"scan stage 3 of team 7 in the last unused slot", [](GAMESTATE& g) { g.SCANSTAGE[7 * GAMEMAXOBJECTS + 29] = 3; }, true},
      {"hailed object 30", [](GAMESTATE& g) { g.HAIL[3] = 30; }, false},
      {"hailed object -2", [](GAMESTATE& g) { g.HAIL[3] = -2; }, false},
      {"dialogue choice 4", [](GAMESTATE& g) { g.CHOICE[7] = 4; }, false},
      {"dialogue choice -1", [](GAMESTATE& g) { g.CHOICE[7] = -1; }, true},
      {"active flag 1", [](GAMESTATE& g) { g.WORLD.OBJECTS[3].ACTIVE = 1; }, false},
      {"planet turned static hazard 11, terrain cleared", [](GAMESTATE& g) {
         // The slot is looked up before the kind changes, because afterwards slotOfKind would no
         // longer find it. The terrain record must be emptied as well: a kind that has no terrain
         // may not keep one, as the neutron star row with its terrain kept shows.
         const int64_t planet = slotOfKind(g, WORLDKIND_PLANET);
         g.WORLD.OBJECTS[planet].KIND = WORLDKIND_CAUSTICNEBULA;
         g.TERRAIN[planet] = TERRAINRECORD{};
       }, true},
      {"planet turned neutron star, terrain cleared", [](GAMESTATE& g) {
         const int64_t planet = slotOfKind(g, WORLDKIND_PLANET);
         g.WORLD.OBJECTS[planet].KIND = WORLDKIND_NEUTRONSTAR;
         g.TERRAIN[planet] = TERRAINRECORD{};
       }, true},
      {"planet turned neutron star, terrain kept", [](GAMESTATE& g) { g.WORLD.OBJECTS[slotOfKind(g, WORLDKIND_PLANET)].KIND = WORLDKIND_NEUTRONSTAR; }, false},
      {"unknown class character", [](GAMESTATE& g) { g.CLASSCHAR[3] = 'A'; }, false},
      {"class character 322 (B in its low byte)", [](GAMESTATE& g) { g.CLASSCHAR[3] = 322; }, false},
      {"combat score 30001", [](GAMESTATE& g) { g.COMBATSCORE[3] = 30001; }, false},
      {"combat score -30001", [](GAMESTATE& g) { g.COMBATSCORE[3] = -30001; }, false},
      {"planet with terrain mode 2", [](GAMESTATE& g) { g.TERRAIN[slotOfKind(g, WORLDKIND_PLANET)].STATE = TERRAINSTATERUBBLE; }, false},
      {"active asteroid field eroded 95", [](GAMESTATE& g) { g.TERRAIN[slotOfKind(g, WORLDKIND_ASTEROIDS)].EROSION = 95; }, false},
      {"inactive asteroid field eroded 95", [](GAMESTATE& g) {
         // An erosion of 95 is refused on an active field but accepted on one that is gone. The
         // tow lock is released as the field leaves play, so no ship is left holding it.
         const int64_t rocks = slotOfKind(g, WORLDKIND_ASTEROIDS);
         g.TERRAIN[rocks].EROSION = 95;
         g.WORLD.OBJECTS[rocks].ACTIVE = 0;
         g.TOWLOCK[rocks] = -1;
       }, true},
      {"ship with terrain", [](GAMESTATE& g) { g.TERRAIN[slotOfKind(g, WORLDKIND_SHIP)].STATE = TERRAINSTATEPLANET; }, false},
      {"x of 1.0000001e12", [](GAMESTATE& g) { g.WORLD.OBJECTS[3].X = 1.0000001e12; }, false},
      {"y of NaN", [](GAMESTATE& g) { g.WORLD.OBJECTS[3].Y = std::nan(""); }, false},
      {"third coordinate of -inf", [](GAMESTATE& g) { g.WORLD.OBJECTS[3].VX = -HUGE_VAL; }, false},
      {"fourth coordinate of NaN", [](GAMESTATE& g) { g.WORLD.OBJECTS[3].VY = std::nan(""); }, false},
      {"world object name of length 0", [](GAMESTATE& g) { g.OBJECTNAME[3].CLEAR(); }, true},
  };
  runCases(cases, std::size(cases));
}

// Many rows come as a pair around a limit, such as sensor rating 100 and 101 or drone speed 10 and
// 11. Not every range is unbroken: strategy 3 is refused while 4 is accepted. Penalty bits stop at
// 31, the value with the five lowest bits set; 32 would set a sixth. The plasma rows use ship 1,
// which carries the torpedoes.
TEST(SessionValidation, ShipValues) {
  const Case cases[] = {
      {"ship name of length 0", [](GAMESTATE& g) { kestrel(g).NAME.CLEAR(); }, false},
      {"robot flag 1", [](GAMESTATE& g) { kestrel(g).ROBOT = 1; }, false},
      {"critical history entry 1", [](GAMESTATE& g) { kestrel(g).CRITICALHISTORY[5] = 1; }, false},
      {"masking configured with factor 0", [](GAMESTATE& g) {
         // This differs from the accepted row, masking configured with the device, only in the
         // fourth value, 0 in place of 1. The bank is a new one of its own, so the refusal cannot
         // come from sharing.
         kestrel(g).MASKING = SIGNALMASKINGRECORD{VDTRUE, maskingBank(g), 1, 0, 50, 0, 0, 0};
       }, false},
      {"masking on a bank beyond the pool", [](GAMESTATE& g) {
         // No bank is appended here, so the count used as an index points one place past the last
         // bank in use.
         kestrel(g).MASKING = SIGNALMASKINGRECORD{VDTRUE, kestrel(g).ENERGY.BANKCOUNT, 1, 1, 50, 0, 0, 0};
       }, false},
      {"unknown ship class", [](GAMESTATE& g) { kestrel(g).CLASSCHAR = 'V'; }, false},
      {"posture 3", [](GAMESTATE& g) { kestrel(g).POSTURE = 3; }, false},
      {"strategy 3", [](GAMESTATE& g) { kestrel(g).STRATEGY = 3; }, false},
      {"strategy 4", [](GAMESTATE& g) { kestrel(g).STRATEGY = 4; }, true},
      {"negative sensor radius", [](GAMESTATE& g) { kestrel(g).SENSORRADIUS = -1; }, false},
      {"sensor rating 101", [](GAMESTATE& g) { kestrel(g).SENSORACCURACY = 101; }, false},
      {"sensor rating 100", [](GAMESTATE& g) { kestrel(g).SENSORACCURACY = 100; }, true},
      {"sensor rating 0", [](GAMESTATE& g) { kestrel(g).SENSORACCURACY = 0; }, true},
      {"disruptor accuracy 100", [](GAMESTATE& g) { kestrel(g).DISRUPTORACCURACY = 100; }, true},
      {"disruptor accuracy 0", [](GAMESTATE& g) { kestrel(g).DISRUPTORACCURACY = 0; }, true},
      {"transporter capacity 127", [](GAMESTATE& g) { kestrel(g).DEPLOYSTOCK = 127; }, true},
      {"transporter capacity 0", [](GAMESTATE& g) { kestrel(g).DEPLOYSTOCK = 0; }, true},
      {"sensor rating -1", [](GAMESTATE& g) { kestrel(g).SENSORACCURACY = -1; }, false},
      {"main power -1", [](GAMESTATE& g) { kestrel(g).MAINPOWER = -1; }, false},
      {"auxiliary power -1", [](GAMESTATE& g) { kestrel(g).AUXPOWER = -1; }, false},
      {"impulse cost -1", [](GAMESTATE& g) { kestrel(g).IMPULSECOST = -1; }, false},
      {"transporter cost -1", [](GAMESTATE& g) { kestrel(g).TRANSPORTERCOST = -1; }, false},
      {"transporter capacity -1", [](GAMESTATE& g) { kestrel(g).DEPLOYSTOCK = -1; }, false},
      {"pulser damage -1", [](GAMESTATE& g) { kestrel(g).PULSERDAMAGE = -1; }, false},
      {"disruptor rounds -1", [](GAMESTATE& g) { kestrel(g).DISRUPTORCOUNT = -1; }, false},
      {"disruptor accuracy -1", [](GAMESTATE& g) { kestrel(g).DISRUPTORACCURACY = -1; }, false},
      {"drone damage -1", [](GAMESTATE& g) { kestrel(g).DRONEDAMAGE = -1; }, false},
      {"transporter capacity 128", [](GAMESTATE& g) { kestrel(g).DEPLOYSTOCK = 128; }, false},
      {"negative warp cost", [](GAMESTATE& g) { kestrel(g).WARPCOST = -1; }, false},
      {"masking configured with the device", [](GAMESTATE& g) {
         kestrel(g).MASKING = SIGNALMASKINGRECORD{VDTRUE, maskingBank(g), 1, 1, 50, 0, 0, 0};
       }, true},
      {"masking on the bank of the sensors", [](GAMESTATE& g) {
         // The bank exists and is in range; it is refused because the sensors already draw on it.
         // Masking needs a bank to itself.
         kestrel(g).MASKING = SIGNALMASKINGRECORD{VDTRUE, kestrel(g).SENSORBANK, 1, 1, 50, 0, 0, 0};
       }, false},
      {"masking configured without the device", [](GAMESTATE& g) {
         // The bank and the record are the ones of the accepted row. Device 16 is taken away
         // completely, both its installed flag and its place in the roster, so that the device
         // entry does not contradict itself.
         kestrel(g).MASKING = SIGNALMASKINGRECORD{VDTRUE, maskingBank(g), 1, 1, 50, 0, 0, 0};
         kestrel(g).CONDITION[16].INSTALLED = 0;
         kestrel(g).CONDITION[16].ROSTERSLOT = -1;
       }, false},
      {"disruptor accuracy 101", [](GAMESTATE& g) { kestrel(g).DISRUPTORACCURACY = 101; }, false},
      {"drone launch lock 1", [](GAMESTATE& g) { kestrel(g).DRONEHOLD = 1; }, false},
      {"more drones launched than allowed", [](GAMESTATE& g) { kestrel(g).DRONESLAUNCHED = 3; }, false},
      {"more drones in store than it holds", [](GAMESTATE& g) { kestrel(g).DRONESTOCK = 9; }, false},
      {"drone speed 11", [](GAMESTATE& g) { kestrel(g).DRONESPEED = 11; }, false},
      {"drone speed 10", [](GAMESTATE& g) { kestrel(g).DRONESPEED = 10; }, true},
      {"drones fitted with speed 0", [](GAMESTATE& g) { kestrel(g).DRONESPEED = 0; }, false},
      {"drones fitted with strength 0", [](GAMESTATE& g) { kestrel(g).DRONESTRENGTH = 0; }, false},
      {"drones fitted launching none per turn", [](GAMESTATE& g) {
         // The launched count goes to 0 along with the allowance. Otherwise the row could be
         // refused for launching more drones than allowed and would say nothing about an allowance
         // of 0.
         kestrel(g).DRONECOUNT = 0;
         kestrel(g).DRONESLAUNCHED = 0;
       }, false},
      {"drones fitted with no store", [](GAMESTATE& g) {
         // The current stock follows the starting stock down to 0, since holding more than the
         // store's size is refused by a rule of its own. The two matching plasma rows pair their
         // fields for the same reasons.
         kestrel(g).DRONESTOCKSTART = 0;
         kestrel(g).DRONESTOCK = 0;
       }, false},
      {"drones fitted with no range", [](GAMESTATE& g) { kestrel(g).DRONERANGE = 0; }, false},
      {"plasma ship with no torpedo speed", [](GAMESTATE& g) { g.SHIPS[1].PLASMASPEED = 0; }, false},
      {"plasma launched above its charges", [](GAMESTATE& g) { g.SHIPS[1].PLASMASLAUNCHED = 2; }, false},
      {"plasma torpedo damage -1", [](GAMESTATE& g) { g.SHIPS[1].PLASMADAMAGE = -1; }, false},
      {"more torpedoes in store than it holds", [](GAMESTATE& g) { g.SHIPS[1].PLASMASTOCK = 5; }, false},
      {"plasma ship with torpedo strength 0", [](GAMESTATE& g) { g.SHIPS[1].PLASMASTRENGTH = 0; }, false},
      {"plasma ship with no torpedo range", [](GAMESTATE& g) { g.SHIPS[1].PLASMARANGE = 0; }, false},
      {"plasma ship with no charges per turn", [](GAMESTATE& g) {
         g.SHIPS[1].PLASMACOUNT = 0;
         g.SHIPS[1].PLASMASLAUNCHED = 0;
       }, false},
      {"plasma ship with no torpedo store", [](GAMESTATE& g) {
         g.SHIPS[1].PLASMASTOCKSTART = 0;
         g.SHIPS[1].PLASMASTOCK = 0;
       }, false},
      {"photon energy -1 with the control closed", [](GAMESTATE& g) { g.SHIPS[2].PHOTONENERGY = -1; }, false},
      {"photon accuracy -1 with the control closed", [](GAMESTATE& g) { g.SHIPS[2].PHOTONACCURACY = -1; }, false},
      {"photon accuracy 101", [](GAMESTATE& g) { g.SHIPS[1].PHOTONACCURACY = 101; }, false},
      {"photon accuracy 100", [](GAMESTATE& g) { g.SHIPS[1].PHOTONACCURACY = 100; }, true},
      {"reserve at its start", [](GAMESTATE& g) { kestrel(g).DEFLECTORRESERVE = 10; }, true},
      {"absorption 100", [](GAMESTATE& g) { kestrel(g).DEFLECTORABSORPTION = 100; }, true},
      {"absorption 0", [](GAMESTATE& g) { kestrel(g).DEFLECTORABSORPTION = 0; }, true},
      {"reserve above its start", [](GAMESTATE& g) { kestrel(g).DEFLECTORRESERVE = 11; }, false},
      {"absorption 101", [](GAMESTATE& g) { kestrel(g).DEFLECTORABSORPTION = 101; }, false},
      {"absorption -1", [](GAMESTATE& g) { kestrel(g).DEFLECTORABSORPTION = -1; }, false},
      {"reserve -1", [](GAMESTATE& g) { kestrel(g).DEFLECTORRESERVE = -1; }, false},
      {"world object index 8 of 8", [](GAMESTATE& g) { g.SHIPS[2].WORLDOBJECT = 8; }, false},
      {"deflector penalty bits 32", [](GAMESTATE& g) { kestrel(g).DEFLECTOR.PENALTYBANDS = 32; }, false},
      {"deflector penalty bits 31", [](GAMESTATE& g) { kestrel(g).DEFLECTOR.PENALTYBANDS = 31; }, true},
      {"deflector penalty bits -1", [](GAMESTATE& g) { kestrel(g).DEFLECTOR.PENALTYBANDS = -1; }, false},
      {"deflector allocation -1", [](GAMESTATE& g) { kestrel(g).DEFLECTOR.ALLOCATION = -1; }, false},
      {"deflector reliability 101", [](GAMESTATE& g) { kestrel(g).DEFLECTOR.OPERATIONAL = 101; }, false},
      {"deflector reliability -1", [](GAMESTATE& g) { kestrel(g).DEFLECTOR.OPERATIONAL = -1; }, false},
      {"warp speed 11", [](GAMESTATE& g) { kestrel(g).MOVEMENT.SPEED = 11; }, false},
      {"warp moves left 11", [](GAMESTATE& g) { kestrel(g).MOVEMENT.ACTIONSLEFT = 11; }, false},
      {"last warp sub-turn 10", [](GAMESTATE& g) { kestrel(g).MOVEMENT.LASTWARPSUBTURN = 10; }, false},
      {"last warp sub-turn -2", [](GAMESTATE& g) { kestrel(g).MOVEMENT.LASTWARPSUBTURN = -2; }, false},
      {"last impulse sub-turn 10", [](GAMESTATE& g) { kestrel(g).MOVEMENT.LASTIMPULSESUBTURN = 10; }, false},
      {"repair capacity -1", [](GAMESTATE& g) { kestrel(g).REPAIR.BUDGET = -1; }, false},
      {"carried repair capacity -1", [](GAMESTATE& g) { kestrel(g).REPAIR.CARRIED = -1; }, false},
      {"last impulse sub-turn -2", [](GAMESTATE& g) { kestrel(g).MOVEMENT.LASTIMPULSESUBTURN = -2; }, false},
      {"roster count 65", [](GAMESTATE& g) { kestrel(g).REPAIR.ROSTERCOUNT = 65; }, false},
      {"photon bank beyond the pool", [](GAMESTATE& g) { kestrel(g).PHOTONBANK = kestrel(g).ENERGY.BANKCOUNT; }, false},
      {"deflector repair position beyond the roster", [](GAMESTATE& g) {
         // Positions count from 0, so the roster count itself is the first position past the end.
         kestrel(g).DEFLECTORREPAIRINDEX = kestrel(g).REPAIR.ROSTERCOUNT;
       }, false},
  };
  runCases(cases, std::size(cases));
}

// What the turn cycle needs to reset a ship's energy and prepare it for
// operations: a state without it would load and then refuse its next
// continue or the end of its allocation.
TEST(SessionValidation, ShipsTheTurnCycleCanPlay) {
  // Banks used by two systems are refused, yet a system with no bank may be accepted, as for the
  // pulsers. The largest damage-control capacity accepted, 46340, has the square 2147395600, which
  // still fits in 31 bits; the square of 46341 is 2147488281 and does not.
  const Case cases[] = {
      {"pulsers and disruptors on one bank", [](GAMESTATE& g) { kestrel(g).DISRUPTORBANK = kestrel(g).PULSERBANK; }, false},
      {"damage control on the warp bank", [](GAMESTATE& g) { kestrel(g).DAMCONBANK = kestrel(g).WARPBANK; }, false},
      {"no pulser bank at all", [](GAMESTATE& g) { kestrel(g).PULSERBANK = -1; }, true},
      {"a warp bank without a warp cost", [](GAMESTATE& g) { kestrel(g).WARPCOST = 0; }, false},
      {"warp allocation worth speed 10", [](GAMESTATE& g) { warpAllocation(g, 10); }, true},
      {"warp allocation worth speed 11", [](GAMESTATE& g) { warpAllocation(g, 11); }, false},
      {"damage-control capacity 46340", [](GAMESTATE& g) { kestrel(g).DAMCONCAPACITY = 46340; }, true},
      {"damage-control capacity 46341", [](GAMESTATE& g) { kestrel(g).DAMCONCAPACITY = 46341; }, false},
      {"damage-control capacity 65535", [](GAMESTATE& g) { kestrel(g).DAMCONCAPACITY = 65535; }, false},
      {"damage control allocated beyond its capacity", [](GAMESTATE& g) {
         // Two units are allocated against a capacity of 1. The total rises by the same 2, so the
         // pool can still cover its banks and the capacity is what refuses the state.
         CLONESHIP& k = kestrel(g);
         k.DAMCONCAPACITY = 1;
         k.ENERGY.BANKS[k.DAMCONBANK].ALLOCATED = 2;
         k.ENERGY.TOTAL += 2;
       }, false},
      {"a damage-control bank without the crews", [](GAMESTATE& g) {
         // Only the device is removed; its bank and capacity stay behind, and that leftover is
         // what is refused.
         kestrel(g).CONDITION[8].INSTALLED = 0;
         kestrel(g).CONDITION[8].ROSTERSLOT = -1;
       }, false},
      {"no crews, no bank, no capacity", [](GAMESTATE& g) {
         // The device, its roster place, the bank and the capacity all go together, which makes a
         // ship without damage control consistent. Compare the row before, where two of the four
         // remain.
         CLONESHIP& k = kestrel(g);
         k.CONDITION[8].INSTALLED = 0;
         k.CONDITION[8].ROSTERSLOT = -1;
         k.DAMCONBANK = -1;
         k.DAMCONCAPACITY = 0;
       }, true},
      {"deflectors needing no energy", [](GAMESTATE& g) { kestrel(g).DEFLECTOR.REQUIREMENT = 0; }, false},
      {"installed deflectors without a bank", [](GAMESTATE& g) { kestrel(g).DEFLECTORBANK = -1; }, false},
      {"a deflector reserve past 31 bits", [](GAMESTATE& g) { kestrel(g).DEFLECTORCOUNT = 2147483647; }, false},
      {"power past 31 bits", [](GAMESTATE& g) { kestrel(g).MAINPOWER = 2147483647; }, false},
      {"a robot as the allocating ship", [](GAMESTATE& g) { g.SHIPS[1].ROBOT = VDTRUE; }, false},
      {"a robot still to allocate", [](GAMESTATE& g) { g.SHIPS[2].ROBOT = VDTRUE; }, true},
  };
  runCases(cases, std::size(cases));
}

// The mode decides which allocations fit a bank. Mode -1 takes nothing or at least the
// requirement: of 4, the amounts 0, 4 and 9 pass and 2 fails. Mode -2 takes whole multiples: for
// 3, 6 passes and 5 fails. A positive mode is an upper limit that must itself be a multiple of the
// requirement: 3 / 9 takes 6 or 9 but not 4 or 12, and 3 / 10 is refused outright. Mode 0 alone
// may need 0.
TEST(SessionValidation, EnergyBanks) {
  struct BankCase { const char* what; int64_t required, allocated, mode; bool valid; };
  const BankCase cases[] = {
      {"deflector bank, 2 of 4", 4, 2, -1, false},
      {"deflector bank, 0 of 4", 4, 0, -1, true},
      {"deflector bank, 4 of 4", 4, 4, -1, true},
      {"deflector bank, 9 of 4", 4, 9, -1, true},
      {"deflector bank needing 0", 0, 0, -1, false},
      {"whole-step bank needing 0", 0, 0, -2, false},
      {"limited bank needing 0", 0, 0, 9, false},
      {"limited bank 3 / 9, 9 allocated", 3, 9, 9, true},
      {"plain bank needing -1", -1, 0, 0, false},
      {"limited bank 3 / 9, 6 allocated", 3, 6, 9, true},
      {"limited bank 3 / 10", 3, 6, 10, false},
      {"limited bank above its limit", 3, 12, 9, false},
      {"limited bank off its step", 3, 4, 9, false},
      {"whole-step bank, 6 of step 3", 3, 6, -2, true},
      {"whole-step bank, 5 of step 3", 3, 5, -2, false},
      {"mode -3", 3, 0, -3, false},
      {"negative allocation", 1, -1, 0, false},
  };
  for (const BankCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The pool is checked directly, outside any ship, so rules about a ship's systems cannot
    // interfere. Its total of 20 exceeds the largest allocation in the table, 12, and the 5
    // available lie within that total, so the bank alone decides the verdict.
    ENERGYPOOL pool{};
    pool.TOTAL = 20;
    pool.AVAILABLE = 5;
    pool.BANKCOUNT = 1;
    pool.BANKS[0] = ENERGYBANK{c.required, c.allocated, c.mode};
    EXPECT_EQ(SESSIONENERGYISVALID(pool), c.valid);
  }
  // These rows need several banks at once and so go through the whole state. Kestrel's banks hold
  // 23 in all: a total of 22 cannot cover them and 23 just does.
  const Case poolCases[] = {
      {"allocations beyond the total", [](GAMESTATE& g) { kestrel(g).ENERGY.TOTAL = 22; }, false},
      {"allocations exactly the total", [](GAMESTATE& g) { kestrel(g).ENERGY.TOTAL = 23; }, true},
      {"available -1", [](GAMESTATE& g) { kestrel(g).ENERGY.AVAILABLE = -1; }, false},
      {"64 banks", [](GAMESTATE& g) { kestrel(g).ENERGY.BANKCOUNT = 64; }, true},
      {"65 banks", [](GAMESTATE& g) { kestrel(g).ENERGY.BANKCOUNT = 65; }, false},
      {"available above the total", [](GAMESTATE& g) { g.SHIPS[1].ENERGY.AVAILABLE = g.SHIPS[1].ENERGY.TOTAL + 1; }, false},
      {"allocations that overflow", [](GAMESTATE& g) {
         // With the total at the largest 64-bit value, no single allocation can exceed it. The
         // photon bank takes all of it and the other banks add more, so the sum leaves the range;
         // a sum that wrapped to a negative number would look covered, and the state must be
         // refused all the same.
         kestrel(g).ENERGY.TOTAL = INT64_MAX;
         kestrel(g).ENERGY.BANKS[kestrel(g).PHOTONBANK].ALLOCATED = INT64_MAX;
       }, false},
  };
  runCases(poolCases, std::size(poolCases));
}

// Kestrel starts with its photon control open, and a ship may have only one control open. An open
// control must list as many targets as the world has objects. For each target the rounds and the
// contact class go together: a class without rounds is refused, and so is a class of 3.
TEST(SessionValidation, FireControl) {
  const Case cases[] = {
      {"two open fire controls", [](GAMESTATE& g) { kestrel(g).FIRECONTROL[FIRECONTROLPLAN_PULSER].OPEN = VDTRUE; }, false},
      {"open flag 1", [](GAMESTATE& g) { kestrel(g).FIRECONTROL[FIRECONTROLPLAN_PHOTON].OPEN = 1; }, false},
      {"open photon control not covering the world", [](GAMESTATE& g) {
         kestrel(g).FIRECONTROL[FIRECONTROLPLAN_PHOTON].TARGETCOUNT -= 1;
       }, false},
      {"rounds against its own object", [](GAMESTATE& g) {
         // The contact class is set together with the round so that the entry is complete. What
         // remains to refuse is that the target is the firing ship's own object.
         FIRECONTROLRECORD& f = kestrel(g).FIRECONTROL[FIRECONTROLPLAN_PHOTON];
         f.ROUNDS[kestrel(g).WORLDOBJECT] = 1;
         f.CONTACTCLASS[kestrel(g).WORLDOBJECT] = 2;
       }, false},
      {"rounds against an inactive object", [](GAMESTATE& g) {
         // The fire plan is left alone; only the object it aims at leaves play, so rounds already
         // planned become invalid through a change elsewhere in the state.
         const int64_t planet = slotOfKind(g, WORLDKIND_PLANET);
         g.WORLD.OBJECTS[planet].ACTIVE = 0;
       }, false},
      {"rounds with contact class 3", [](GAMESTATE& g) {
         kestrel(g).FIRECONTROL[FIRECONTROLPLAN_PHOTON].CONTACTCLASS[1] = 3;
       }, false},
      {"contact class without rounds", [](GAMESTATE& g) {
         kestrel(g).FIRECONTROL[FIRECONTROLPLAN_PHOTON].CONTACTCLASS[slotOfKind(g, WORLDKIND_ASTEROIDS)] = 2;
       }, false},
      {"closed control with 31 targets", [](GAMESTATE& g) {
         // The target count is bounded even while the control is closed, since 31 is more than the
         // world's 30 slots.
         g.SHIPS[2].FIRECONTROL[FIRECONTROLPLAN_PLASMA].TARGETCOUNT = 31;
       }, false},
      {"open photon control without photon damage", [](GAMESTATE& g) { kestrel(g).PHOTONDAMAGE = 0; }, false},
      {"open pulser control without rounds per turn", [](GAMESTATE& g) {
         // The planned rounds and the class for target 0 are cleared first, so the plan asks for
         // nothing. The control is then refused just for being open on a ship that cannot fire any
         // rounds per turn.
         CLONESHIP& rook = g.SHIPS[1];
         rook.FIRECONTROL[FIRECONTROLPLAN_PULSER].OPEN = VDTRUE;
         rook.FIRECONTROL[FIRECONTROLPLAN_PULSER].TARGETCOUNT = g.WORLD.COUNT;
         rook.FIRECONTROL[FIRECONTROLPLAN_PULSER].ROUNDS[0] = 0;
         rook.FIRECONTROL[FIRECONTROLPLAN_PULSER].CONTACTCLASS[0] = 0;
         rook.PULSERCOUNT = 0;
       }, false},
      {"open pulser control with rounds on a class-1 contact", [](GAMESTATE& g) {
         CLONESHIP& rook = g.SHIPS[1];
         rook.FIRECONTROL[FIRECONTROLPLAN_PULSER].OPEN = VDTRUE;
         rook.FIRECONTROL[FIRECONTROLPLAN_PULSER].TARGETCOUNT = g.WORLD.COUNT;
         // Rook's plan already has rounds on target 0, and the next row accepts it unchanged with
         // a class-2 contact. Lowering the class to 1 is the whole difference between the two
         // verdicts.
         rook.FIRECONTROL[FIRECONTROLPLAN_PULSER].CONTACTCLASS[0] = 1;
       }, false},
      {"open pulser control with rounds on a class-2 contact", [](GAMESTATE& g) {
         CLONESHIP& rook = g.SHIPS[1];
         rook.FIRECONTROL[FIRECONTROLPLAN_PULSER].OPEN = VDTRUE;
         rook.FIRECONTROL[FIRECONTROLPLAN_PULSER].TARGETCOUNT = g.WORLD.COUNT;
       }, true},
      {"open pulser control with a pulser damage of 1", [](GAMESTATE& g) {
         CLONESHIP& rook = g.SHIPS[1];
         rook.FIRECONTROL[FIRECONTROLPLAN_PULSER].OPEN = VDTRUE;
         rook.FIRECONTROL[FIRECONTROLPLAN_PULSER].TARGETCOUNT = g.WORLD.COUNT;
         rook.PULSERDAMAGE = 1;
       }, true},
      {"open pulser control with a pulser damage of 0", [](GAMESTATE& g) {
         CLONESHIP& rook = g.SHIPS[1];
         rook.FIRECONTROL[FIRECONTROLPLAN_PULSER].OPEN = VDTRUE;
         rook.FIRECONTROL[FIRECONTROLPLAN_PULSER].TARGETCOUNT = g.WORLD.COUNT;
         rook.PULSERDAMAGE = 0;
       }, false},
      {"open drone control on a ship without drones", [](GAMESTATE& g) {
         CLONESHIP& xebec = g.SHIPS[2];
         xebec.FIRECONTROL[FIRECONTROLPLAN_DRONE].OPEN = VDTRUE;
         xebec.FIRECONTROL[FIRECONTROLPLAN_DRONE].TARGETCOUNT = g.WORLD.COUNT;
       }, false},
      {"an unavailable ship with an open control", [](GAMESTATE& g) {
         // Kestrel is taken out of play in full, with its flag, its object and its self-destruct,
         // and the torpedo is given another target. Its open photon control is then the only thing
         // out of place.
         g.OPERATIONS.AVAILABLE[0] = 0;
         g.SHIPS[0].SELFDESTRUCT = 0;
         g.WORLD.OBJECTS[0].ACTIVE = 0;
         // Rook's torpedo, aimed at Kestrel, turns on the planet instead.
         for (int64_t k = 0; k < g.WORLD.COUNT; ++k)
           if (g.PLASMAS[k].ACTIVE != 0) g.PLASMAS[k].TARGET = slotOfKind(g, WORLDKIND_PLANET);
       }, false},
      {"the same ship out of play with its control closed", [](GAMESTATE& g) {
         g.OPERATIONS.AVAILABLE[0] = 0;
         g.SHIPS[0].SELFDESTRUCT = 0;
         g.WORLD.OBJECTS[0].ACTIVE = 0;
         for (int64_t k = 0; k < g.WORLD.COUNT; ++k)
           if (g.PLASMAS[k].ACTIVE != 0) g.PLASMAS[k].TARGET = slotOfKind(g, WORLDKIND_PLANET);
         // The steps before this repeat the row above; closing the control is the one addition,
         // and it turns the verdict to valid. Keep the two rows in step, or the pair no longer
         // isolates the open control.
         g.SHIPS[0].FIRECONTROL[FIRECONTROLPLAN_PHOTON].OPEN = 0;
       }, true},
      {"an available ship whose object is inactive", [](GAMESTATE& g) { g.WORLD.OBJECTS[g.SHIPS[2].WORLDOBJECT].ACTIVE = 0; },
       false},
  };
  runCases(cases, std::size(cases));
}

// A guided record must lie in the slot it names and aim at something other than itself. A drone's
// launcher is a ship index or -1, its speed runs from 1 to 10, and its strength is at least 1
// while its damage may be 0. The distance flown has to stay below its range: 39 of 40 is accepted,
// 40 is not.
TEST(SessionValidation, ProjectilesAndHazards) {
  const Case cases[] = {
      {"projectile object without a record", [](GAMESTATE& g) { g.DRONES[droneSlot(g)].ACTIVE = 0; }, false},
      {"inactive projectile object without a record", [](GAMESTATE& g) {
         // The slot is kept in a variable because droneSlot searches for an active record and
         // would not find this one after the next line.
         const int64_t k = droneSlot(g);
         g.DRONES[k].ACTIVE = 0;
         g.WORLD.OBJECTS[k].ACTIVE = 0;
       }, true},
      {"drone and hazard in one slot", [](GAMESTATE& g) {
         // The added hazard is made consistent in itself: it names its own slot, and the class
         // character is copied from object 1, its source. The refusal is then for two records
         // sharing one slot.
         const int64_t k = droneSlot(g);
         g.HAZARDS[k] = ENVIRONMENTALHAZARDRECORD{VDTRUE, 1, 1, k, 50, 7};
         g.CLASSCHAR[k] = g.CLASSCHAR[1];
       }, false},
      {"drone record with flag 1", [](GAMESTATE& g) { g.DRONES[droneSlot(g)].ACTIVE = 1; }, false},
      {"drone in a slot that is not its own", [](GAMESTATE& g) { g.DRONES[droneSlot(g)].SLOT = 0; }, false},
      {"drone launched by ship 3 of 3", [](GAMESTATE& g) { g.DRONES[droneSlot(g)].OWNER = 3; }, false},
      {"drone aimed at itself", [](GAMESTATE& g) { g.DRONES[droneSlot(g)].TARGET = droneSlot(g); }, false},
      {"drone at speed 11", [](GAMESTATE& g) { g.DRONES[droneSlot(g)].SPEED = 11; }, false},
      {"drone at speed 10", [](GAMESTATE& g) { g.DRONES[droneSlot(g)].SPEED = 10; }, true},
      {"drone at speed 0", [](GAMESTATE& g) { g.DRONES[droneSlot(g)].SPEED = 0; }, false},
      {"drone of damage 0", [](GAMESTATE& g) { g.DRONES[droneSlot(g)].DAMAGE = 0; }, true},
      {"drone of damage -1", [](GAMESTATE& g) { g.DRONES[droneSlot(g)].DAMAGE = -1; }, false},
      {"drone of strength 0", [](GAMESTATE& g) { g.DRONES[droneSlot(g)].STRENGTH = 0; }, false},
      // A drone restored from an earlier-game scenario has no launcher.
      {"drone without a launcher (-1)", [](GAMESTATE& g) { g.DRONES[droneSlot(g)].OWNER = -1; }, true},
      {"drone launched by ship -2", [](GAMESTATE& g) { g.DRONES[droneSlot(g)].OWNER = -2; }, false},
      {"drone flown -1", [](GAMESTATE& g) { g.DRONES[droneSlot(g)].FLOWN = -1; }, false},
      {"drone flown 39 of its 40", [](GAMESTATE& g) { g.DRONES[droneSlot(g)].FLOWN = 39; }, true},
      {"drone flown its whole range", [](GAMESTATE& g) { g.DRONES[droneSlot(g)].FLOWN = 40; }, false},
      {"drone object of kind 0", [](GAMESTATE& g) { g.WORLD.OBJECTS[droneSlot(g)].KIND = WORLDKIND_SHIP; }, false},
      {"mine whose source is a projectile", [](GAMESTATE& g) {
         // A mine's source is a world object, and the mine must carry the same class character.
         // Copying the drone's character keeps that rule satisfied, so the row tests only that a
         // projectile cannot be the source.
         const int64_t m = mineSlot(g);
         g.HAZARDS[m].OWNER = droneSlot(g);
         g.CLASSCHAR[m] = g.CLASSCHAR[droneSlot(g)];
       }, false},
      {"mine with another class than its source", [](GAMESTATE& g) { g.CLASSCHAR[mineSlot(g)] = 'K'; }, false},
      {"mine in a slot that is not its own", [](GAMESTATE& g) { g.HAZARDS[mineSlot(g)].SLOT = 0; }, false},
  };
  runCases(cases, std::size(cases));
}
