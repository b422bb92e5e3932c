// Embedded scenario ship profiles: the validity rules, the definition built
// from a profile, the device damage copied onto the ship and the saved
// allocations copied onto its banks.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include "rules/energy.h"
#include "ships/scenario_fixture.h"
#include "ships/scenariosetup.h"
#include "weapons/devices.h"

namespace {

// Checks how an embedded ship profile becomes a playable ship. A profile is first judged and
// turned into a definition, the match setup then builds the ship and copies the profile's damage
// onto it, and a separate call places the saved allocations on its banks. Cases usually start from
// the accepted fixture profile and change a field or two, so that an outcome can be traced to that
// change. Where a call must refuse, the ship is compared byte for byte with a copy taken before
// it, which also covers fields that no test names.
bool SameShip(const CLONESHIP& a, const CLONESHIP& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A match of one human ship built from `profile`; the ship is game->SHIPS[0].
std::unique_ptr<GAMESTATE> MatchOf(const SCENARIOSHIPPROFILE& profile, bool* ok = nullptr) {
  // The object is the only one in the world, so it becomes ship 0. No saved sub-turn is set, so
  // the setup starts a fresh turn and leaves the banks empty; a test that wants the profile's
  // allocations places them itself.
  auto w = SCENARIOFIXTUREWORLD();
  SCENARIOFIXTUREADD(*w, WORLDKIND_SHIP, "Vigil", "FBB", 'F', false);
  w->SHIPPROFILES[0] = profile;
  // The code FBB also names a built-in class. This flag, with -1 for true, makes the setup build
  // the ship from the embedded profile instead.
  w->HASSHIPPROFILE[0] = -1;
  auto game = std::make_unique<GAMESTATE>();
  const bool done = GAMEINITIALIZESCENARIO(*game, *w);
  // A caller that passes `ok` takes over the check and can stop its test on a failure. Without it
  // the failure is reported here, and the test still goes on with the match it gets back.
  if (ok != nullptr) {
    *ok = done;
  } else {
    EXPECT_TRUE(done);
  }
  return game;
}

}  // namespace

// Each row asks two functions for the same verdict: the validity check and the definition builder,
// which must refuse what the check refuses. Some rows sit on both sides of a limit, such as
// auxiliary power damage 80, accepted, and 81, refused.
TEST(ScenarioProfile, Validity) {
  struct Case { const char* what; std::function<void(SCENARIOSHIPPROFILE&)> change; bool valid; };
  // Damage is held in a byte whose reading depends on the entry. For sensors 200 is signed, 200 -
  // 256 = -56, and passes; for warp it stays 200 and is refused. Energy is negative for a consumer
  // and positive for a power source, so +3 on impulse is refused. A damaged internal system passes
  // without being installed, a damaged hull does not.
  const Case cases[] = {
      {"the fixture profile", [](SCENARIOSHIPPROFILE&) {}, true},
      {"main power capacity 0", [](SCENARIOSHIPPROFILE& p) { p.DEVICES[2].ENERGY = p.DEVICES[2].UNITS = 0; }, false},
      {"main power not installed", [](SCENARIOSHIPPROFILE& p) { p.DEVICES[2].INSTALLED = 0; }, false},
      {"installed byte 2", [](SCENARIOSHIPPROFILE& p) { p.DEVICES[0].INSTALLED = 2; }, false},
      {"weapon not installed with damage 5",
       [](SCENARIOSHIPPROFILE& p) { p.WEAPONS[0] = {0, 0, 0, 0, 5, 0, 0, 0, 0}; }, false},
      {"weapon not installed, undamaged", [](SCENARIOSHIPPROFILE& p) { p.WEAPONS[0] = {}; }, true},
      {"internal system not installed but damaged",
       [](SCENARIOSHIPPROFILE& p) { p.DEVICES[11] = {0, 0, 0, 0, 30, 90, 0}; }, true},
      {"hull not installed but damaged", [](SCENARIOSHIPPROFILE& p) { p.DEVICES[10] = {0, 0, 0, 0, 30, 90, 0}; },
       false},
      {"sensor damage byte 200 (-56)", [](SCENARIOSHIPPROFILE& p) { p.DEVICES[4].DAMAGE = 200; }, true},
      {"warp damage byte 200", [](SCENARIOSHIPPROFILE& p) { p.DEVICES[0].DAMAGE = 200; }, false},
      {"auxiliary power damage 81", [](SCENARIOSHIPPROFILE& p) { p.DEVICES[3] = {1, 0, 5, 5, 81, 90, 0}; }, false},
      {"auxiliary power damage 80", [](SCENARIOSHIPPROFILE& p) { p.DEVICES[3] = {1, 0, 5, 5, 80, 90, 0}; }, true},
      {"power energy 12 with units 10", [](SCENARIOSHIPPROFILE& p) { p.DEVICES[2].ENERGY = 12; p.DEVICES[2].UNITS = 10; },
       false},
      {"non-power energy value +3", [](SCENARIOSHIPPROFILE& p) { p.DEVICES[1].ENERGY = 3; }, false},
      {"reliability 101", [](SCENARIOSHIPPROFILE& p) { p.DEVICES[1].RELIABILITY = 101; }, false},
      {"third value 101", [](SCENARIOSHIPPROFILE& p) { p.DEVICES[4].RATING = 101; }, false},
      {"negative allocation", [](SCENARIOSHIPPROFILE& p) { p.DEVICES[1].ALLOCATED = -1; }, false},
      {"allocation on a device not installed",
       [](SCENARIOSHIPPROFILE& p) { p.DEVICES[6] = {0, 2, 0, 0, 0, 0, 0}; }, false},
      {"weapon percent 101", [](SCENARIOSHIPPROFILE& p) { p.WEAPONS[1].PERCENT = 101; }, false},
      {"weapon energy +1", [](SCENARIOSHIPPROFILE& p) { p.WEAPONS[1].ENERGY = 1; }, false},
      {"plasma not installed with damage", [](SCENARIOSHIPPROFILE& p) { p.PLASMA.DAMAGE = 1; }, false},
      {"drone energy +2", [](SCENARIOSHIPPROFILE& p) { p.SEEKER.ENERGY = 2; }, false},
      {"drone reliability 101", [](SCENARIOSHIPPROFILE& p) { p.SEEKER.RELIABILITY = 101; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Built anew for each row, so that one row's change cannot carry over into the next.
    SCENARIOSHIPPROFILE p = SCENARIOFIXTUREPROFILE();
    c.change(p);
    EXPECT_EQ(GAMESCENARIOPROFILEISVALID(p), c.valid);
    SHIPDEFINITION d;
    // Planted so that a refusal can be seen to clear the definition: if the builder returned
    // without touching it, the 99 would make the comparison with an empty definition fail.
    d.MAINPOWER = 99;
    EXPECT_EQ(GAMEBUILDEMBEDDEDSCENARIODEFINITION(p, "fbb", d), c.valid);
    if (!c.valid) {
      SHIPDEFINITION empty;
      SHIPDEFINITIONINITIALIZE(empty);
      EXPECT_TRUE(SHIPDEFINITIONEQUAL(d, empty));
    }
  }
}

TEST(ScenarioProfile, EnergyCostAndEntryKinds) {
  // A cost is stored as a negative number, so -3 costs 3. A positive figure is power supplied, not
  // used, and therefore costs 0.
  EXPECT_EQ(GAMESCENARIOPROFILEENERGYCOST(-3), 3);
  EXPECT_EQ(GAMESCENARIOPROFILEENERGYCOST(0), 0);
  EXPECT_EQ(GAMESCENARIOPROFILEENERGYCOST(7), 0);
  // Device entries and condition kinds are numbered differently. Entries 0 to 4 equal their kinds,
  // entry 5 jumps to kind 16, and entries 6 to 11 lag one behind, so entry 8 is kind 7. The three
  // weapon entries continue at kinds 11 to 13. An entry number used directly as a kind would be
  // right for the first five alone.
  const int64_t systemKinds[12] = {0, 1, 2, 3, 4, 16, 5, 6, 7, 8, 9, 10};
  for (int64_t e = 0; e < 12; ++e) {
    int64_t kind = -1;
    EXPECT_TRUE(GAMESCENARIOPROFILECONDITIONKIND(e, kind));
    EXPECT_EQ(kind, systemKinds[e]) << e;
  }
  for (int64_t e = 0; e < 3; ++e) {
    int64_t kind = -1;
    EXPECT_TRUE(GAMESCENARIOPROFILEWEAPONCONDITIONKIND(e, kind));
    EXPECT_EQ(kind, 11 + e);
  }
  // Starts at 9 so that the 0 expected below proves the output is reset on failure. Since 0 is
  // also the real kind of entry 0, a caller must go by the return value.
  int64_t kind = 9;
  EXPECT_FALSE(GAMESCENARIOPROFILECONDITIONKIND(12, kind));
  EXPECT_EQ(kind, 0);
  kind = 9;
  EXPECT_FALSE(GAMESCENARIOPROFILEWEAPONCONDITIONKIND(-1, kind));
  EXPECT_EQ(kind, 0);
  // Reading damage does not need a valid profile: warp damage 200, which the validity check
  // refuses, is returned here as it stands. Entries 4 and 11 are read as signed, so 200 gives -56
  // and 255 gives -1.
  SCENARIOSHIPPROFILE p;
  p.DEVICES[4].DAMAGE = 200;
  p.DEVICES[11].DAMAGE = 255;
  p.DEVICES[0].DAMAGE = 200;
  int64_t damage = 0;
  EXPECT_TRUE(GAMESCENARIOPROFILECONDITIONDAMAGE(p, 4, damage));
  EXPECT_EQ(damage, -56);
  EXPECT_TRUE(GAMESCENARIOPROFILECONDITIONDAMAGE(p, 11, damage));
  EXPECT_EQ(damage, -1);
  EXPECT_TRUE(GAMESCENARIOPROFILECONDITIONDAMAGE(p, 0, damage));
  EXPECT_EQ(damage, 200);
  damage = 5;
  EXPECT_FALSE(GAMESCENARIOPROFILECONDITIONDAMAGE(p, 12, damage));
  EXPECT_EQ(damage, 0);
}

// Follows a fuller profile into the named values of a definition, and from there into a ship.
// Costs lose their sign on the way, so warp's -2 becomes a warp energy of 2, and UNITS takes its
// meaning from the entry: speed, moves, radius or uses.
TEST(ScenarioProfile, DefinitionFromProfile) {
  SCENARIOSHIPPROFILE p = SCENARIOFIXTUREPROFILE();
  p.DEVICES[3] = {1, 0, 8, 8, 0, 85, 0};  // auxiliary power 8
  p.DEVICES[5] = {1, 0, -4, 3, 0, 70, 60};  // masking: cost 4, factor 3, strength 60
  p.DEVICES[7] = {1, 0, -2, 5, 0, 80, 9};   // transporters: cost 2, 5 uses, capacity 9
  p.WEAPONS[0] = {1, 0, -1, 7, 0, 92, 4, 0, 0};    // pulsers
  p.WEAPONS[2] = {1, 0, -2, 12, 0, 91, 3, 0, 88};  // disruptors
  // In order: installed, allocated, energy, the drone's damage, strength, the launcher's own
  // damage, reliability, rate, store, speed and range. The fourth value is what a drone does to
  // its target, the sixth how badly the launcher is hurt.
  p.SEEKER = {1, 0, -3, 10, 6, 0, 93, 2, 12, 9, 260};
  // The units named unsigned carry 40000 as its 16 bits.
  p.PLASMA = {1, 0, -5, 100, 100, 0, 94, 1, 4, 10, static_cast<int16_t>(40000)};
  // In 16 signed bits 40000 is held as 40000 - 65536 = -25536. The builder has to read the bits as
  // unsigned, or the moves would come out negative.
  p.DEVICES[1].UNITS = static_cast<int16_t>(40000);
  ASSERT_TRUE(GAMESCENARIOPROFILEISVALID(p));
  SHIPDEFINITION d;
  // The code is trimmed and raised to capitals before it is stored, so the definition can be
  // compared with a plain ZCX.
  ASSERT_TRUE(GAMEBUILDEMBEDDEDSCENARIODEFINITION(p, "  zcx ", d));
  EXPECT_EQ(d.CODE.VIEW(), "ZCX");
  EXPECT_EQ(d.DEFINED, -1);
  EXPECT_EQ(d.MAINPOWER, 20);
  EXPECT_EQ(d.AUXPOWER, 8);
  EXPECT_EQ(d.WARPSPEED, 5);
  EXPECT_EQ(d.WARPENERGY, 2);
  EXPECT_EQ(d.SENSORENERGY, 1);
  EXPECT_EQ(d.SENSORRADIUS, 300);
  EXPECT_EQ(d.SENSORRATING, 90);
  EXPECT_EQ(d.MASKINGENERGY, 4);
  EXPECT_EQ(d.MASKINGFACTOR, 3);
  EXPECT_EQ(d.MASKINGSTRENGTH, 60);
  EXPECT_EQ(d.IMPULSEENERGY, 1);
  EXPECT_EQ(d.IMPULSEMOVES, 40000);
  EXPECT_EQ(d.DEFLECTORSTRENGTH, 5);
  EXPECT_EQ(d.DEFLECTORRESERVE, 100);
  EXPECT_EQ(d.DEFLECTORABSORPTION, 90);
  EXPECT_EQ(d.DAMCONENERGY, 1);
  EXPECT_EQ(d.DAMCONCAPACITY, 6);
  EXPECT_EQ(d.TRANSPORTERENERGY, 2);
  EXPECT_EQ(d.TRANSPORTERUSES, 5);
  EXPECT_EQ(d.TRANSPORTERCAPACITY, 9);
  EXPECT_EQ(d.PULSERENERGY, 1);
  EXPECT_EQ(d.PULSERDAMAGE, 7);
  EXPECT_EQ(d.PULSERROUNDS, 4);
  EXPECT_EQ(d.DISRUPTORENERGY, 2);
  EXPECT_EQ(d.DISRUPTORDAMAGE, 12);
  EXPECT_EQ(d.DISRUPTORROUNDS, 3);
  EXPECT_EQ(d.DISRUPTORACCURACY, 88);
  EXPECT_EQ(d.DRONELOCK, 3);
  EXPECT_EQ(d.DRONEDAMAGE, 10);
  EXPECT_EQ(d.DRONESTRENGTH, 6);
  EXPECT_EQ(d.DRONERATE, 2);
  EXPECT_EQ(d.DRONESTORE, 12);
  EXPECT_EQ(d.DRONESPEED, 9);
  EXPECT_EQ(d.DRONERANGE, 260);
  EXPECT_EQ(d.PLASMAENERGY, 5);
  EXPECT_EQ(d.PLASMADAMAGE, 100);
  EXPECT_EQ(d.PLASMASTRENGTH, 100);
  EXPECT_EQ(d.PLASMACHARGES, 1);
  EXPECT_EQ(d.PLASMASTORE, 4);
  EXPECT_EQ(d.PLASMASPEED, 10);
  EXPECT_EQ(d.PLASMARANGE, 40000);
  EXPECT_EQ(d.PHOTONENERGY, 3);
  EXPECT_EQ(d.PHOTONDAMAGE, 16);
  EXPECT_EQ(d.PHOTONROUNDS, 2);
  EXPECT_EQ(d.PHOTONACCURACY, 90);
  EXPECT_EQ(d.INSTALLED[SIGNALMASKING], -1);
  EXPECT_EQ(d.RELIABILITY[SIGNALMASKING], 70);
  EXPECT_EQ(d.INSTALLED[TRACTORBEAM], 0);
  EXPECT_EQ(d.INSTALLED[DRONES], -1);
  EXPECT_EQ(d.RELIABILITY[DRONES], 93);
  EXPECT_EQ(d.RELIABILITY[PLASMATORPEDOES], 94);

  // The ship built from it: the 40000 reach the plasma range unchanged, and
  // the drone cost does not lock the launcher.
  auto game = MatchOf(p);
  const CLONESHIP& s = game->SHIPS[0];
  EXPECT_EQ(s.PLASMARANGE, 40000);
  EXPECT_EQ(s.DRONEHOLD, 0);
  EXPECT_EQ(s.DRONEFITTED, -1);
  EXPECT_TRUE(s.MASKING.CONFIGURED != 0);
  ASSERT_GE(s.IMPULSEBANK, 0);
  // MODE is the most the bank takes. It has to come from the moves already read as unsigned, at a
  // cost of 1 for each.
  EXPECT_EQ(s.ENERGY.BANKS[s.IMPULSEBANK].MODE, 40000);
  // Main power 20 plus auxiliary power 8, both undamaged.
  EXPECT_EQ(s.ENERGY.TOTAL, 28);
}

// The setup copies the damage itself, so the test makes no further call after building the match.
// The signed reading of the sensor byte must survive the whole way to the ship.
TEST(ScenarioProfile, DeviceDamageReachesTheShip) {
  SCENARIOSHIPPROFILE p = SCENARIOFIXTUREPROFILE();
  p.DEVICES[4].DAMAGE = 200;   // sensors: -56
  p.DEVICES[2].DAMAGE = 25;    // main power: a quarter of 20 lost
  p.DEVICES[11].DAMAGE = 12;   // internal system
  p.WEAPONS[1].DAMAGE = 30;    // photons
  auto game = MatchOf(p);
  const CLONESHIP& s = game->SHIPS[0];
  EXPECT_EQ(s.CONDITION[SENSORS].DAMAGE, -56);
  EXPECT_EQ(s.CONDITION[MAINPOWER].DAMAGE, 25);
  EXPECT_EQ(s.CONDITION[CIC].DAMAGE, 12);
  EXPECT_EQ(s.CONDITION[PHOTONTORPEDOES].DAMAGE, 30);
  EXPECT_EQ(s.CONDITION[PHOTONTORPEDOES].RELIABILITY, 90);
  // Damage has to shrink the energy pool as well as be recorded: 20 less 25 percent is 15, and
  // there is no auxiliary power to add.
  EXPECT_EQ(s.ENERGY.TOTAL, 15);
}

TEST(ScenarioProfile, ConditionValueOnTheShip) {
  auto game = MatchOf(SCENARIOFIXTUREPROFILE());
  CLONESHIP ship = game->SHIPS[0];
  // The refused calls that follow share one comparison with this copy, which works because none of
  // them may write.
  const CLONESHIP before = ship;
  EXPECT_FALSE(GAMEAPPLYEMBEDDEDSCENARIOCONDITIONVALUE(ship, 17, 0));
  EXPECT_FALSE(GAMEAPPLYEMBEDDEDSCENARIOCONDITIONVALUE(ship, -1, 0));
  EXPECT_FALSE(GAMEAPPLYEMBEDDEDSCENARIOCONDITIONVALUE(ship, PULSERS, 5));  // not fitted
  EXPECT_FALSE(GAMEAPPLYEMBEDDEDSCENARIOCONDITIONVALUE(ship, HULLSTRUCTURE, 91));
  EXPECT_TRUE(SameShip(ship, before));
  // Zero on the unfitted pulsers is accepted where 5 was refused, so an absent device left at its
  // default does not count as an error.
  EXPECT_TRUE(GAMEAPPLYEMBEDDEDSCENARIOCONDITIONVALUE(ship, PULSERS, 0));
  // The hull takes damage up to 90; 91 was refused above.
  EXPECT_TRUE(GAMEAPPLYEMBEDDEDSCENARIOCONDITIONVALUE(ship, HULLSTRUCTURE, 90));
  EXPECT_EQ(ship.CONDITION[HULLSTRUCTURE].DAMAGE, 90);
  // A whole copy that fails on its last entry leaves the ship as it was.
  CLONESHIP again = before;
  SCENARIOSHIPPROFILE p = SCENARIOFIXTUREPROFILE();
  // Warp is a valid change that comes before the drones. If the copy wrote to the ship as it went,
  // this 10 would remain after the drone entry fails.
  p.DEVICES[0].DAMAGE = 10;
  p.SEEKER.DAMAGE = 4;  // drones are not fitted on this ship
  EXPECT_FALSE(GAMEAPPLYEMBEDDEDSCENARIOCONDITIONDAMAGE(again, p));
  EXPECT_TRUE(SameShip(again, before));
}

// The match must be built before the allocations are tried. That proves the profile itself valid,
// so a refusal can only come from the allocation step.
TEST(ScenarioProfile, Allocations) {
  struct Case {
    const char* what;
    std::function<void(SCENARIOSHIPPROFILE&)> change;
    bool ok;
  };
  // Three moves at cost 1 limit the impulse bank to 3, so 3 fits and 4 does not. Two photon rounds
  // at cost 3 make 6. Drones and main power have no bank, so an allocation of 1 to either fails.
  const Case cases[] = {
      {"warp 4 (two steps of 2) and sensors 1",
       [](SCENARIOSHIPPROFILE& p) { p.DEVICES[0].ALLOCATED = 4; p.DEVICES[4].ALLOCATED = 1; }, true},
      {"4 to the impulse bank limited to 3",
       [](SCENARIOSHIPPROFILE& p) { p.DEVICES[1].UNITS = 3; p.DEVICES[1].ALLOCATED = 4; }, false},
      {"3 to the impulse bank limited to 3",
       [](SCENARIOSHIPPROFILE& p) { p.DEVICES[1].UNITS = 3; p.DEVICES[1].ALLOCATED = 3; }, true},
      {"3 left in the warp bank of step 2 (a move spent one)",
       [](SCENARIOSHIPPROFILE& p) { p.DEVICES[0].ALLOCATED = 3; }, true},
      {"any drone allocation",
       [](SCENARIOSHIPPROFILE& p) { p.SEEKER = {1, 1, 0, 10, 6, 0, 93, 2, 12, 9, 260}; }, false},
      {"fitted drones, nothing allocated",
       [](SCENARIOSHIPPROFILE& p) { p.SEEKER = {1, 0, 0, 10, 6, 0, 93, 2, 12, 9, 260}; }, true},
      {"deflectors below their requirement (hits taken)",
       [](SCENARIOSHIPPROFILE& p) { p.DEVICES[8].ALLOCATED = 4; }, true},
      {"deflectors at their requirement", [](SCENARIOSHIPPROFILE& p) { p.DEVICES[8].ALLOCATED = 5; }, true},
      {"photons 6 (two rounds of 3)", [](SCENARIOSHIPPROFILE& p) { p.WEAPONS[1].ALLOCATED = 6; }, true},
      {"main power carries no bank", [](SCENARIOSHIPPROFILE& p) { p.DEVICES[2].ALLOCATED = 1; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SCENARIOSHIPPROFILE p = SCENARIOFIXTUREPROFILE();
    c.change(p);
    bool built = false;
    auto game = MatchOf(p, &built);
    ASSERT_TRUE(built);
    CLONESHIP ship = game->SHIPS[0];
    const CLONESHIP before = ship;
    EXPECT_EQ(GAMEAPPLYEMBEDDEDSCENARIOALLOCATIONS(ship, p), c.ok);
    if (!c.ok) {
      EXPECT_TRUE(SameShip(ship, before));
    }
  }
}

TEST(ScenarioProfile, AllocationValueRules) {
  auto game = MatchOf(SCENARIOFIXTUREPROFILE());
  CLONESHIP ship = game->SHIPS[0];
  const CLONESHIP before = ship;
  // 2 to a device that is not installed: the tractor beam has no bank here,
  // so try the bank of a fitted device with the kind of an absent one.
  EXPECT_FALSE(GAMEAPPLYEMBEDDEDALLOCATIONVALUE(ship, TRACTORBEAM, ship.WARPBANK, 2));
  EXPECT_FALSE(GAMEAPPLYEMBEDDEDALLOCATIONVALUE(ship, WARPDRIVE, ship.WARPBANK, -2));
  // Condition kinds end at 16, and BANKCOUNT is the first index past the ship's banks, so these
  // two calls each step just outside a range.
  EXPECT_FALSE(GAMEAPPLYEMBEDDEDALLOCATIONVALUE(ship, 17, ship.WARPBANK, 2));
  EXPECT_FALSE(GAMEAPPLYEMBEDDEDALLOCATIONVALUE(ship, WARPDRIVE, ship.ENERGY.BANKCOUNT, 2));
  EXPECT_FALSE(GAMEAPPLYEMBEDDEDALLOCATIONVALUE(ship, DRONES, -1, 1));
  EXPECT_TRUE(SameShip(ship, before));
  // Index -1 means the device has no bank. That is accepted while there is nothing to place; the 1
  // above was refused.
  EXPECT_TRUE(GAMEAPPLYEMBEDDEDALLOCATIONVALUE(ship, DRONES, -1, 0));
  EXPECT_TRUE(GAMEAPPLYEMBEDDEDALLOCATIONVALUE(ship, WARPDRIVE, ship.WARPBANK, 2));
  // A bank that already holds energy takes no second allocation.
  EXPECT_FALSE(GAMEAPPLYEMBEDDEDALLOCATIONVALUE(ship, WARPDRIVE, ship.WARPBANK, 2));
  // A limited bank takes what is left in it during operations, below its
  // requirement and off its step, up to its limit and no further.
  CLONESHIP limited = before;
  ENERGYBANK& impulse = limited.ENERGY.BANKS[limited.IMPULSEBANK];
  impulse.MODE = 3;
  // With a limit of 3 the bank can never reach this requirement of 4, yet 3 must still be
  // accepted: for a saved allocation the limit decides.
  impulse.REQUIRED = 4;
  // Taken after both edits, so that the comparison measures the refused call alone.
  const CLONESHIP unlimited = limited;
  EXPECT_FALSE(GAMEAPPLYEMBEDDEDALLOCATIONVALUE(limited, IMPULSEENGINES, limited.IMPULSEBANK, 4));
  EXPECT_TRUE(SameShip(limited, unlimited));
  EXPECT_TRUE(GAMEAPPLYEMBEDDEDALLOCATIONVALUE(limited, IMPULSEENGINES, limited.IMPULSEBANK, 3));
  EXPECT_EQ(limited.ENERGY.BANKS[limited.IMPULSEBANK].ALLOCATED, 3);
}

// The allocations add up to 10 + 5 + 3 + 2 = 20 against a pool of 15. The call raises the total to
// 20 and leaves nothing available instead of refusing.
TEST(ScenarioProfile, AllocationsAboveThePoolRaiseItsTotal) {
  SCENARIOSHIPPROFILE p = SCENARIOFIXTUREPROFILE();
  p.DEVICES[2].ENERGY = p.DEVICES[2].UNITS = 15;
  p.DEVICES[0].ALLOCATED = 10;  // warp: five steps of 2 (speed 5)
  p.DEVICES[8].ALLOCATED = 5;   // deflectors
  p.WEAPONS[1].ALLOCATED = 3;   // photons
  p.DEVICES[9].ALLOCATED = 2;   // damage control
  auto game = MatchOf(p);
  CLONESHIP ship = game->SHIPS[0];
  ASSERT_EQ(ship.ENERGY.TOTAL, 15);
  ASSERT_TRUE(GAMEAPPLYEMBEDDEDSCENARIOALLOCATIONS(ship, p));
  EXPECT_EQ(ship.ENERGY.TOTAL, 20);
  EXPECT_EQ(ship.ENERGY.AVAILABLE, 0);
  EXPECT_EQ(ship.ENERGY.BANKS[ship.WARPBANK].ALLOCATED, 10);
  // Below the total, the rest stays available.
  SCENARIOSHIPPROFILE q = SCENARIOFIXTUREPROFILE();
  q.DEVICES[0].ALLOCATED = 4;
  // The match is a temporary that is freed at the end of this statement, so the ship is copied
  // out; a reference to it would dangle.
  CLONESHIP other = MatchOf(q)->SHIPS[0];
  ASSERT_TRUE(GAMEAPPLYEMBEDDEDSCENARIOALLOCATIONS(other, q));
  EXPECT_EQ(other.ENERGY.TOTAL, 20);
  // 20 - 4 = 16; the total is not lowered to what was allocated.
  EXPECT_EQ(other.ENERGY.AVAILABLE, 16);
}

TEST(ScenarioProfile, BankIndexOfEachEntry) {
  auto game = MatchOf(SCENARIOFIXTUREPROFILE());
  const CLONESHIP& s = game->SHIPS[0];
  // A true result with -1 means that the entry exists but has no bank, as for the power entries 2
  // and 3, the hull and the internal system. A false result means that there is no such entry, and
  // it gives -1 too, so the index alone cannot tell the two apart.
  const int64_t expected[12] = {s.WARPBANK, s.IMPULSEBANK, -1, -1, s.SENSORBANK, s.MASKING.BANK, s.TRACTORBANK,
                                s.TRANSPORTERBANK, s.DEFLECTORBANK, s.DAMCONBANK, -1, -1};
  for (int64_t e = 0; e < 12; ++e) {
    int64_t bank = 99;
    EXPECT_TRUE(GAMEEMBEDDEDDEVICEALLOCATIONBANKINDEX(s, e, bank));
    EXPECT_EQ(bank, expected[e]) << e;
  }
  int64_t bank = 99;
  EXPECT_FALSE(GAMEEMBEDDEDDEVICEALLOCATIONBANKINDEX(s, 12, bank));
  EXPECT_EQ(bank, -1);
  EXPECT_TRUE(GAMEEMBEDDEDWEAPONALLOCATIONBANKINDEX(s, 1, bank));
  EXPECT_EQ(bank, s.PHOTONBANK);
  EXPECT_FALSE(GAMEEMBEDDEDWEAPONALLOCATIONBANKINDEX(s, 3, bank));
}
