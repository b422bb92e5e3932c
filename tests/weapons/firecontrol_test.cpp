/*
 * Exercises fire planning, from the bare plan record up to a whole match. The first tests drive
 * FIRECONTROLRECORD alone: it gets a budget of rounds and a number of target slots, and rounds
 * move between the two. The later ones mostly build a match with battle(), open a plan for the
 * acting ship and then allocate, deallocate or cancel through it. A plan must be open before
 * rounds can go in, and a second weapon cannot begin while one is open. Contact classes decide
 * which weapon may aim at what, and refusals are checked to change nothing.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "rules/rulesinternal.h"
#include "support/match_builder.h"

// Compares the whole record byte by byte, so a refusal that touched any slot, even one beyond the
// target count, would be noticed.
static bool samePlan(const FIRECONTROLRECORD& a, const FIRECONTROLRECORD& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(FireControl, InitializeRefusals) {
  FIRECONTROLRECORD r;
  // Slot 4 is given leftovers on purpose: the refused calls must keep them, and the accepted one
  // must wipe them.
  r.OPEN = VDTRUE;
  r.ROUNDS[4] = 3;
  r.CONTACTCLASS[4] = CONTACT_CLEAR;
  const FIRECONTROLRECORD before = r;
  // The second argument is the round budget, which may not be negative; the third is the number of
  // target slots, where 30 is accepted and 31 is not.
  EXPECT_FALSE(FIRECONTROLINITIALIZE(r, -1, 5));
  EXPECT_FALSE(FIRECONTROLINITIALIZE(r, 4, -1));
  EXPECT_FALSE(FIRECONTROLINITIALIZE(r, 4, 31));
  EXPECT_TRUE(samePlan(r, before));
  ASSERT_TRUE(FIRECONTROLINITIALIZE(r, 4, 30));
  EXPECT_EQ(r.ROUNDSLEFT, 4);
  EXPECT_EQ(r.TARGETCOUNT, 30);
  EXPECT_EQ(r.ROUNDS[4], 0);
  EXPECT_EQ(r.CONTACTCLASS[4], CONTACT_NONE);
  EXPECT_EQ(r.OPEN, VDTRUE);  // opening and closing is the cycle's business
}

TEST(FireControl, AllocateAndDeallocate) {
  FIRECONTROLRECORD r;
  ASSERT_TRUE(FIRECONTROLINITIALIZE(r, 4, 5));
  // The whole budget goes to slot 1, so the next allocation fails for lack of rounds and not
  // because of its slot. Taking one back frees it for slot 2, leaving 3 + 1 assigned and 0 in the
  // budget.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(FIRECONTROLALLOCATEROUND(r, 1, CONTACT_CLEAR));
  EXPECT_FALSE(FIRECONTROLALLOCATEROUND(r, 2, CONTACT_CLEAR));  // a fifth round
  EXPECT_TRUE(FIRECONTROLDEALLOCATEROUND(r, 1));
  // Two slots may hold different contact classes at the same time; only within one slot must the
  // class agree.
  EXPECT_TRUE(FIRECONTROLALLOCATEROUND(r, 2, CONTACT_DEGRADED));
  EXPECT_EQ(r.ROUNDS[1], 3);
  EXPECT_EQ(r.ROUNDS[2], 1);
  EXPECT_EQ(r.ROUNDSLEFT, 0);
  EXPECT_EQ(FIRECONTROLASSIGNEDROUNDS(r), 4);

  // A second class at one slot is refused until the slot is empty.
  FIRECONTROLRECORD p;
  ASSERT_TRUE(FIRECONTROLINITIALIZE(p, 4, 5));
  ASSERT_TRUE(FIRECONTROLALLOCATEROUND(p, 3, CONTACT_CLEAR));
  FIRECONTROLRECORD before = p;
  EXPECT_FALSE(FIRECONTROLALLOCATEROUND(p, 3, CONTACT_DEGRADED));
  EXPECT_TRUE(samePlan(p, before));
  // Taking the last round out also clears the slot's class. Without that, the degraded contact
  // below would still clash with the old clear one.
  ASSERT_TRUE(FIRECONTROLDEALLOCATEROUND(p, 3));
  EXPECT_EQ(p.CONTACTCLASS[3], CONTACT_NONE);
  EXPECT_TRUE(FIRECONTROLALLOCATEROUND(p, 3, CONTACT_DEGRADED));
  EXPECT_EQ(p.CONTACTCLASS[3], CONTACT_DEGRADED);

  struct Case { const char* what; int64_t slot, contactClass; };
  // The plan has three rounds left here, so these refusals come from the slot or the class. Five
  // targets make slot 4 the last one, and classes 0, 3 and 5 are not accepted for any round.
  const Case refused[] = {{"slot -1", -1, CONTACT_CLEAR},        {"slot at the target count", 5, CONTACT_CLEAR},
                          {"class 0", 0, CONTACT_NONE},          {"class 3", 0, CONTACT_MASKED},
                          {"class 5", 0, CONTACT_DEGRADED + 1}};
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    before = p;
    EXPECT_FALSE(FIRECONTROLALLOCATEROUND(p, c.slot, c.contactClass));
    EXPECT_TRUE(samePlan(p, before));
  }
  before = p;
  EXPECT_FALSE(FIRECONTROLDEALLOCATEROUND(p, 0));  // holds no rounds
  EXPECT_FALSE(FIRECONTROLDEALLOCATEROUND(p, 5));
  EXPECT_TRUE(samePlan(p, before));
}

TEST(FireControl, RemoveTargetAndCancel) {
  FIRECONTROLRECORD r;
  // The counts to follow: 6 rounds, two at slot 2 and one at slot 6, leave 3. Removing slot 2
  // gives back two, making 5, and the cancel gives back the last, making 6 again.
  ASSERT_TRUE(FIRECONTROLINITIALIZE(r, 6, 8));
  ASSERT_TRUE(FIRECONTROLALLOCATEROUND(r, 2, CONTACT_CLEAR));
  ASSERT_TRUE(FIRECONTROLALLOCATEROUND(r, 2, CONTACT_CLEAR));
  ASSERT_TRUE(FIRECONTROLALLOCATEROUND(r, 6, CONTACT_BEYOND));
  FIRECONTROLRECORD before = r;
  // Removing an empty slot succeeds, whereas deallocating from one is refused. Only a slot at or
  // past the target count fails here.
  EXPECT_TRUE(FIRECONTROLREMOVETARGET(r, 4));  // held nothing: no change
  EXPECT_TRUE(samePlan(r, before));
  EXPECT_FALSE(FIRECONTROLREMOVETARGET(r, 8));
  EXPECT_TRUE(FIRECONTROLREMOVETARGET(r, 2));
  EXPECT_EQ(r.ROUNDS[2], 0);
  EXPECT_EQ(r.CONTACTCLASS[2], 0);
  EXPECT_EQ(r.ROUNDSLEFT, 5);
  r.OPEN = VDTRUE;
  // Cancelling the record returns the rounds and clears the classes but does not close the plan.
  // The match-level cancel used further down does both.
  FIRECONTROLCANCEL(r);
  EXPECT_EQ(r.ROUNDSLEFT, 6);
  EXPECT_EQ(r.ROUNDS[6], 0);
  EXPECT_EQ(r.CONTACTCLASS[6], 0);
  EXPECT_EQ(r.OPEN, VDTRUE);
  // A negative budget marks the plan as malformed, and the removal then refuses even a slot that
  // is in range.
  r.ROUNDSLEFT = -1;
  before = r;
  EXPECT_FALSE(FIRECONTROLREMOVETARGET(r, 1));
  EXPECT_TRUE(samePlan(r, before));
}

// A plan read back from a damaged save can hold counts near the ends of the
// 64-bit range; the sum and the cancel stop there instead of wrapping.
TEST(FireControl, HugeCountsSaturate) {
  FIRECONTROLRECORD r;
  ASSERT_TRUE(FIRECONTROLINITIALIZE(r, 0, 3));
  r.ROUNDS[0] = INT64_MAX;
  r.ROUNDS[1] = 5;
  r.ROUNDS[2] = -3;
  // The limit applies at each addition in slot order, not to the final total. INT64_MAX + 5 stays
  // at INT64_MAX, and then -3 gives INT64_MAX - 3; an exact sum clipped at the end would have
  // given INT64_MAX.
  EXPECT_EQ(FIRECONTROLASSIGNEDROUNDS(r), INT64_MAX - 3);
  r.ROUNDS[2] = 0;
  EXPECT_EQ(FIRECONTROLASSIGNEDROUNDS(r), INT64_MAX);
  r.ROUNDS[0] = INT64_MIN;
  r.ROUNDS[1] = -1;
  EXPECT_EQ(FIRECONTROLASSIGNEDROUNDS(r), INT64_MIN);
  r.ROUNDSLEFT = 10;
  r.ROUNDS[0] = INT64_MAX;
  r.ROUNDS[1] = 0;
  // Returning the rounds adds INT64_MAX to a budget of 10, which stops at INT64_MAX. The slot is
  // emptied all the same.
  FIRECONTROLCANCEL(r);
  EXPECT_EQ(r.ROUNDSLEFT, INT64_MAX);
  EXPECT_EQ(r.ROUNDS[0], 0);
}

TEST(FireControl, WeaponKinds) {
  // `classes` is indexed by contact class. Pulser, drone and plasma accept only class 2, a clear
  // contact; disruptor and photon also take 1 and 4. Direct fire is a separate property: the
  // disruptor has it and still accepts the blurred classes, while the drone lacks it and does not.
  struct Case { WEAPONKIND kind; bool direct; int64_t plan; WEAPONCONTROL control; bool classes[6]; };
  //                                                                          class 0      1      2     3      4      5
  const Case cases[] = {
      {WEAPON_PULSER, true, FIRECONTROLPLAN_PULSER, WEAPONCONTROL_PULSER, {false, false, true, false, false, false}},
      {WEAPON_DISRUPTOR, true, FIRECONTROLPLAN_DISRUPTOR, WEAPONCONTROL_DISRUPTOR, {false, true, true, false, true, false}},
      {WEAPON_PHOTON, false, FIRECONTROLPLAN_PHOTON, WEAPONCONTROL_PHOTON, {false, true, true, false, true, false}},
      {WEAPON_DRONE, false, FIRECONTROLPLAN_DRONE, WEAPONCONTROL_DRONE, {false, false, true, false, false, false}},
      {WEAPON_PLASMA, false, FIRECONTROLPLAN_PLASMA, WEAPONCONTROL_PLASMA, {false, false, true, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WEAPONKINDNUMBER(c.kind));
    EXPECT_TRUE(WEAPONKINDISVALID(c.kind));
    EXPECT_EQ(WEAPONREQUIRESDIRECTFIRE(c.kind), c.direct);
    EXPECT_EQ(WEAPONFIRECONTROLPLAN(c.kind), c.plan);
    EXPECT_EQ(WEAPONCONTROLOFKIND(c.kind), c.control);
    // The control leads back to its kind.
    WEAPONKIND kind = c.kind == WEAPON_PULSER ? WEAPON_PLASMA : WEAPON_PULSER;
    // `kind` starts as a different weapon, so a lookup that returned true without writing its
    // result would fail here.
    EXPECT_TRUE(WEAPONKINDOFCONTROL(c.control, kind));
    EXPECT_EQ(kind, c.kind);
    for (int64_t cls = 0; cls < 6; ++cls) EXPECT_EQ(WEAPONCANTARGETCONTACT(c.kind, cls), c.classes[cls]) << cls;
    EXPECT_FALSE(WEAPONCANTARGETCONTACT(c.kind, -1));
  }
}

// The screen numbers its controls 1 photon torpedo, 2 pulser, 3 plasma
// torpedo, 4 disruptor, 5 drone; no number beside those is a control.
TEST(FireControl, WeaponControlNumbers) {
  struct Case { WEAPONCONTROL control; int64_t number; WEAPONKIND kind; };
  const Case cases[] = {{WEAPONCONTROL_PHOTON, 1, WEAPON_PHOTON},
                        {WEAPONCONTROL_PULSER, 2, WEAPON_PULSER},
                        {WEAPONCONTROL_PLASMA, 3, WEAPON_PLASMA},
                        {WEAPONCONTROL_DISRUPTOR, 4, WEAPON_DISRUPTOR},
                        {WEAPONCONTROL_DRONE, 5, WEAPON_DRONE}};
  for (const Case& c : cases) {
    WEAPONKIND kind = c.kind == WEAPON_PULSER ? WEAPON_PLASMA : WEAPON_PULSER;
    EXPECT_EQ(static_cast<int64_t>(c.control), c.number);
    EXPECT_TRUE(WEAPONKINDOFCONTROL(c.control, kind)) << c.number;
    EXPECT_EQ(kind, c.kind) << c.number;
  }
  // Only a cast makes a control of another number.
  for (const int64_t number : {0, 6, -1}) {
    // The drone is only a marker: after a refusal the variable must still hold it, so a caller's
    // previous choice survives a bad number.
    WEAPONKIND kind = WEAPON_DRONE;
    EXPECT_FALSE(WEAPONKINDOFCONTROL(static_cast<WEAPONCONTROL>(number), kind)) << number;
    EXPECT_EQ(kind, WEAPON_DRONE) << number;
  }
}

// The numbers a weapon command carries: 0 pulser to 4 plasma, each read back
// as its kind; any other number is refused and leaves the kind as it was.
TEST(FireControl, WeaponKindNumbers) {
  for (int64_t number = 0; number < 5; ++number) {
    // The starting value differs from the expected one for each number, so a conversion that wrote
    // nothing could not pass.
    WEAPONKIND kind = number == 0 ? WEAPON_PLASMA : WEAPON_PULSER;
    ASSERT_TRUE(WEAPONKINDFROMNUMBER(number, kind)) << number;
    EXPECT_EQ(kind, WEAPONKINDLIST[number]) << number;
    EXPECT_EQ(WEAPONKINDNUMBER(kind), number);
  }
  EXPECT_EQ(WEAPONKINDNUMBER(WEAPON_PHOTON), 2) << "the photon's number on the wire";
  // The two extremes need the range check to work on all 64 bits. Cut down to 32 bits first,
  // INT64_MIN would become 0 and pass as a pulser.
  for (const int64_t number : {int64_t{-1}, int64_t{5}, INT64_MIN, INT64_MAX}) {
    WEAPONKIND kind = WEAPON_DRONE;
    EXPECT_FALSE(WEAPONKINDFROMNUMBER(number, kind)) << number;
    EXPECT_EQ(kind, WEAPON_DRONE) << number;
  }
}

TEST(FireControl, ConditionTests) {
  auto game = FIXTUREMATCH();
  // `base` is a copy, and each case changes its own copy of that, so no case sees another's
  // damage. The fixture's devices have reliability 90, as the 90 and 91 rows show.
  const CLONESHIP base = game->SHIPS[FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 0, 0, 0, "Vega")];
  struct Case { const char* what; void (*change)(CLONESHIP&); bool pulser, disruptor; };
  // Device damage must lie between 0 and the reliability, both included, and the device must be
  // installed. The pulser also needs at least one mount, the disruptor an accuracy from 0 to 100.
  // An accuracy of 0 still allows fire, while a weapon damage of 0 does not.
  const Case cases[] = {
      {"as built", [](CLONESHIP&) {}, true, true},
      {"damage equal to reliability", [](CLONESHIP& s) { s.CONDITION[PULSERS].DAMAGE = 90; s.CONDITION[DISRUPTORS].DAMAGE = 90; }, true, true},
      {"damage above reliability", [](CLONESHIP& s) { s.CONDITION[PULSERS].DAMAGE = 91; s.CONDITION[DISRUPTORS].DAMAGE = 91; }, false, false},
      {"not fitted", [](CLONESHIP& s) { s.CONDITION[PULSERS].INSTALLED = 0; s.CONDITION[DISRUPTORS].INSTALLED = 0; }, false, false},
      {"no damage", [](CLONESHIP& s) { s.PULSERDAMAGE = 0; s.DISRUPTORDAMAGE = 0; }, false, false},
      {"damage 1", [](CLONESHIP& s) { s.PULSERDAMAGE = 1; s.DISRUPTORDAMAGE = 1; }, true, true},
      {"one pulser mount", [](CLONESHIP& s) { s.PULSERCOUNT = 1; }, true, true},
      {"device damage below 0", [](CLONESHIP& s) { s.CONDITION[PULSERS].DAMAGE = -1; s.CONDITION[DISRUPTORS].DAMAGE = -1; }, false, false},
      {"disruptor accuracy 100", [](CLONESHIP& s) { s.DISRUPTORACCURACY = 100; }, true, true},
      {"disruptor accuracy 0", [](CLONESHIP& s) { s.DISRUPTORACCURACY = 0; }, true, true},
      {"disruptor accuracy -1", [](CLONESHIP& s) { s.DISRUPTORACCURACY = -1; }, true, false},
      {"no pulser mounts", [](CLONESHIP& s) { s.PULSERCOUNT = 0; }, false, true},
      {"disruptor accuracy 101", [](CLONESHIP& s) { s.DISRUPTORACCURACY = 101; }, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CLONESHIP s = base;
    c.change(s);
    EXPECT_EQ(GAMEPULSERCONDITIONALLOWSFIRE(s), c.pulser);
    EXPECT_EQ(GAMEDISRUPTORCONDITIONALLOWSFIRE(s), c.disruptor);
  }
  // A ship whose drones may fire, with its values away from the limits. The refused rows break one
  // condition each, and the accepted rows sit exactly on a limit, which fixes speed at 1 to 10 and
  // the other amounts at 1 or more.
  CLONESHIP drone = base;
  drone.DRONEFITTED = VDTRUE;
  drone.DRONESTRENGTH = 2;
  drone.DRONECOUNT = 4;
  drone.DRONESPEED = 5;
  drone.DRONERANGE = 300;
  EXPECT_TRUE(GAMEDRONECONDITIONALLOWSFIRE(drone));
  struct DroneCase { const char* what; void (*change)(CLONESHIP&); };
  const DroneCase refused[] = {
      {"not fitted", [](CLONESHIP& s) { s.DRONEFITTED = 0; }},   {"held", [](CLONESHIP& s) { s.DRONEHOLD = 1; }},
      {"speed 11", [](CLONESHIP& s) { s.DRONESPEED = 11; }},    {"no range", [](CLONESHIP& s) { s.DRONERANGE = 0; }},
      {"no racks", [](CLONESHIP& s) { s.DRONECOUNT = 0; }},     {"no strength", [](CLONESHIP& s) { s.DRONESTRENGTH = 0; }},
      {"device above reliability", [](CLONESHIP& s) { s.CONDITION[DRONES].DAMAGE = 91; }},
  };
  for (const DroneCase& c : refused) {
    SCOPED_TRACE(c.what);
    CLONESHIP s = drone;
    c.change(s);
    EXPECT_FALSE(GAMEDRONECONDITIONALLOWSFIRE(s));
  }
  const DroneCase accepted[] = {
      {"speed 10", [](CLONESHIP& s) { s.DRONESPEED = 10; }},  {"speed 1", [](CLONESHIP& s) { s.DRONESPEED = 1; }},
      {"range 1", [](CLONESHIP& s) { s.DRONERANGE = 1; }},    {"one rack", [](CLONESHIP& s) { s.DRONECOUNT = 1; }},
      {"strength 1", [](CLONESHIP& s) { s.DRONESTRENGTH = 1; }},
      {"device damage equal to reliability", [](CLONESHIP& s) { s.CONDITION[DRONES].DAMAGE = 90; }},
  };
  for (const DroneCase& c : accepted) {
    SCOPED_TRACE(c.what);
    CLONESHIP s = drone;
    c.change(s);
    EXPECT_TRUE(GAMEDRONECONDITIONALLOWSFIRE(s));
  }
}

// Ship 0 (acting) and ship 1 in operations, with a planet at slot 2 and a
// static hazard at slot 3; every weapon bank of ship 0 is powered.
static std::unique_ptr<GAMESTATE> battle() {
  // The order of these calls fixes the indices the tests rely on: the ships take world slots 0 and
  // 1, the planet 2 and the nebula 3, so 4 is the first index beyond the world.
  auto game = FIXTUREMATCH();
  FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 0, 0, 0, "Vega");
  FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 1, 100, 0, "Deneb");
  FIXTUREADDOBJECT(*game, WORLDKIND_PLANET, 50, 50, "Tarsis");
  FIXTUREADDOBJECT(*game, WORLDKIND_CORROSIVENEBULA, 80, 80, "");
  EXPECT_TRUE(FIXTUREBEGINOPERATIONS(*game));
  CLONESHIP& s = game->SHIPS[0];
  s.ENERGY.BANKS[s.PULSERBANK].ALLOCATED = 4;
  // The sensors get their full requirement because targeting asks for a contact first. With this
  // bank empty, targets are refused for want of sensors, whatever the weapon. Deneb's sensors are
  // not powered here, so a test that acts as Deneb must do it itself.
  s.ENERGY.BANKS[s.SENSORBANK].ALLOCATED = s.ENERGY.BANKS[s.SENSORBANK].REQUIRED;
  s.ENERGY.BANKS[s.DISRUPTORBANK].ALLOCATED = 4;
  s.ENERGY.BANKS[s.PHOTONBANK].ALLOCATED = 4;
  s.DRONEFITTED = VDTRUE;
  s.DRONESTRENGTH = 2;
  s.DRONECOUNT = 4;
  s.DRONESTOCK = 10;
  s.DRONESTOCKSTART = 10;
  s.DRONESPEED = 5;
  s.DRONERANGE = 300;
  // The plasma bank is a new one, and its index has to be kept for the allocation below. Its 6
  // units at 3 per round pay for two rounds, the same number as the projectors.
  s.PLASMABANK = ENERGYADDDEVICE(s.ENERGY, 3);
  s.ENERGY.BANKS[s.PLASMABANK].ALLOCATED = 6;
  s.PLASMAENERGY = 3;
  s.PLASMACOUNT = 2;
  s.PLASMASTOCK = 4;
  s.PLASMASTOCKSTART = 4;
  s.PLASMASTRENGTH = 1;
  s.PLASMASPEED = 4;
  s.PLASMARANGE = 200;
  return game;
}

using BEGINPROC = bool (*)(GAMESTATE&);
// Indexed by weapon kind number, so the order must stay the same as in WEAPONKINDLIST: 0 pulser, 1
// disruptor, 2 photon, 3 drone, 4 plasma. Swapping two entries would open the wrong plan for a
// case.
static const BEGINPROC BEGIN[5] = {GAMEBEGINACTIVEPULSERFIRECONTROL, GAMEBEGINACTIVEDISRUPTORFIRECONTROL,
                                   GAMEBEGINACTIVEPHOTONFIRECONTROL, GAMEBEGINACTIVEDRONEFIRECONTROL,
                                   GAMEBEGINACTIVEPLASMAFIRECONTROL};

TEST(FireControl, RoundsAvailable) {
  struct Case { const char* what; void (*change)(CLONESHIP&); int64_t (*rounds)(const GAMESTATE&, int64_t); int64_t n; };
  // The smallest limit wins. For the pulser 25 / 4 gives 6 rounds, cut to 4 by four mounts but not
  // by eight. Drones have 4 racks less 3 launched, so 1, although 10 are carried. Plasma with 30
  // units could pay for ten rounds and has four projectors, but a stock of 3 decides. A cost of 0
  // per round gives 0 rounds, not a division by zero.
  const Case cases[] = {
      {"pulser: 25 energy at 4 per round, 4 mounts",
       [](CLONESHIP& s) { s.ENERGY.BANKS[s.PULSERBANK].ALLOCATED = 25; s.PULSERENERGY = 4; s.PULSERCOUNT = 4; },
       GAMEPULSERROUNDSAVAILABLE, 4},
      {"pulser: 8 mounts",
       [](CLONESHIP& s) { s.ENERGY.BANKS[s.PULSERBANK].ALLOCATED = 25; s.PULSERENERGY = 4; s.PULSERCOUNT = 8; },
       GAMEPULSERROUNDSAVAILABLE, 6},
      {"pulser without a bank", [](CLONESHIP& s) { s.PULSERBANK = -1; }, GAMEPULSERROUNDSAVAILABLE, 0},
      {"disruptor has no mount limit", [](CLONESHIP& s) { s.ENERGY.BANKS[s.DISRUPTORBANK].ALLOCATED = 20; },
       GAMEDISRUPTORROUNDSAVAILABLE, 10},
      {"photon without energy", [](CLONESHIP& s) { s.ENERGY.BANKS[s.PHOTONBANK].ALLOCATED = 0; },
       GAMEPHOTONROUNDSAVAILABLE, 0},
      {"photon at no cost per round", [](CLONESHIP& s) { s.PHOTONENERGY = 0; }, GAMEPHOTONROUNDSAVAILABLE, 0},
      {"drones: 4 racks, 3 launched, 10 carried", [](CLONESHIP& s) { s.DRONESLAUNCHED = 3; },
       GAMEDRONEROUNDSAVAILABLE, 1},
      {"drones: none launched, 2 carried", [](CLONESHIP& s) { s.DRONESTOCK = 2; }, GAMEDRONEROUNDSAVAILABLE, 2},
      {"drones held", [](CLONESHIP& s) { s.DRONEHOLD = 1; }, GAMEDRONEROUNDSAVAILABLE, 0},
      {"drones: every rack used", [](CLONESHIP& s) { s.DRONESLAUNCHED = 4; }, GAMEDRONEROUNDSAVAILABLE, 0},
      {"drones: the last one carried", [](CLONESHIP& s) { s.DRONESTOCK = 1; }, GAMEDRONEROUNDSAVAILABLE, 1},
      {"drones: none carried", [](CLONESHIP& s) { s.DRONESTOCK = 0; }, GAMEDRONEROUNDSAVAILABLE, 0},
      {"drones: the last rack", [](CLONESHIP& s) { s.DRONECOUNT = 1; }, GAMEDRONEROUNDSAVAILABLE, 1},
      {"photon: one unit short of a round", [](CLONESHIP& s) { s.ENERGY.BANKS[s.PHOTONBANK].ALLOCATED = s.PHOTONENERGY - 1; },
       GAMEPHOTONROUNDSAVAILABLE, 0},
      {"photon: exactly one round", [](CLONESHIP& s) { s.ENERGY.BANKS[s.PHOTONBANK].ALLOCATED = s.PHOTONENERGY; },
       GAMEPHOTONROUNDSAVAILABLE, 1},
      {"plasma: projectors limit", [](CLONESHIP&) {}, GAMEPLASMAROUNDSAVAILABLE, 2},
      {"plasma: energy limits", [](CLONESHIP& s) { s.ENERGY.BANKS[s.PLASMABANK].ALLOCATED = 3; },
       GAMEPLASMAROUNDSAVAILABLE, 1},
      {"plasma: stock limits", [](CLONESHIP& s) { s.PLASMACOUNT = 4; s.ENERGY.BANKS[s.PLASMABANK].ALLOCATED = 30; s.PLASMASTOCK = 3; },
       GAMEPLASMAROUNDSAVAILABLE, 3},
      {"plasma: one launched", [](CLONESHIP& s) { s.PLASMASLAUNCHED = 1; }, GAMEPLASMAROUNDSAVAILABLE, 1},
      {"plasma: the last in stock", [](CLONESHIP& s) { s.PLASMASTOCK = 1; }, GAMEPLASMAROUNDSAVAILABLE, 1},
      {"plasma: one projector", [](CLONESHIP& s) { s.PLASMACOUNT = 1; }, GAMEPLASMAROUNDSAVAILABLE, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = battle();
    c.change(game->SHIPS[0]);
    EXPECT_EQ(c.rounds(*game, 0), c.n);
    // The weapon table reaches the same count by the kind.
    const WEAPONKIND kind = c.rounds == GAMEPULSERROUNDSAVAILABLE      ? WEAPON_PULSER
                         : c.rounds == GAMEDISRUPTORROUNDSAVAILABLE ? WEAPON_DISRUPTOR
                         : c.rounds == GAMEPHOTONROUNDSAVAILABLE    ? WEAPON_PHOTON
                         : c.rounds == GAMEDRONEROUNDSAVAILABLE     ? WEAPON_DRONE
                                                                    : WEAPON_PLASMA;
    // Asks again through the general function, so a row that named the wrong counter for a weapon
    // would show up as well.
    EXPECT_EQ(GAMEWEAPONROUNDSAVAILABLE(*game, 0, kind), c.n);
  }
  auto game = battle();
  game->WORLD.OBJECTS[0].ACTIVE = 0;  // out of play: nothing available
  EXPECT_EQ(GAMEPHOTONROUNDSAVAILABLE(*game, 0), 0);
  // There is no ship 5, and the answer is 0 rounds rather than a read outside the ships.
  EXPECT_EQ(GAMEPULSERROUNDSAVAILABLE(*game, 5), 0);
}

TEST(FireControl, BeginRules) {
  for (int64_t k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    const WEAPONKIND kind = WEAPONKINDLIST[k];
    auto game = battle();
    const int64_t plan = WEAPONFIRECONTROLPLAN(kind);
    ASSERT_TRUE(BEGIN[k](*game));
    FIRECONTROLRECORD& r = game->SHIPS[0].FIRECONTROL[plan];
    EXPECT_EQ(r.OPEN, VDTRUE);
    // A plan gets one slot per world object, four in battle(), and the slot number is the object's
    // index. That is why the round for object 1 is looked up in ROUNDS[1].
    EXPECT_EQ(r.TARGETCOUNT, 4);
    EXPECT_EQ(GAMEGETACTIVEFIRECONTROLWEAPON(*game), kind);
    ASSERT_TRUE(GAMEALLOCATEACTIVEWEAPONROUNDWITHCONTACT(*game, 1, kind, CONTACT_CLEAR));
    // `r` refers to the plan inside the match, so it already shows the round just allocated.
    // Adding that round back gives the budget the plan opened with.
    const int64_t fresh = r.ROUNDSLEFT + 1;
    // Pulser, disruptor and photon begin again with fresh rounds and empty
    // slots; drone and plasma refuse while open.
    const bool again = kind <= WEAPON_PHOTON;
    auto before = std::make_unique<GAMESTATE>(*game);
    // The snapshot was taken after the allocation, so a refused second begin must keep the
    // assigned round too, not merely leave the plan open. The split relies on pulser, disruptor
    // and photon being the first three kinds.
    EXPECT_EQ(BEGIN[k](*game), again);
    if (again) {
      EXPECT_EQ(r.ROUNDSLEFT, fresh);
      EXPECT_EQ(r.ROUNDS[1], 0);
      EXPECT_EQ(r.CONTACTCLASS[1], 0);
    } else {
      EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
    }
    // Any other weapon is refused while this plan is open.
    for (int64_t other = 0; other < 5; ++other) {
      if (other == k) continue;
      // This holds whether the repeated begin restarted the plan or was refused, because the plan
      // is open in both cases. The player has to cancel before changing weapon.
      EXPECT_FALSE(BEGIN[other](*game)) << other;
    }
  }
}

TEST(FireControl, BeginRefusalsLeaveThePlanClosed) {
  struct Case { const char* what; WEAPONKIND kind; void (*change)(GAMESTATE&); };
  // Covers the different reasons a plan will not open: an empty bank, no bank, a device damaged
  // past its reliability, no stock, a device that is not fitted, and no acting participant.
  // Comparing the whole match also shows that no plan was left half open.
  const Case cases[] = {
      {"pulser bank empty", WEAPON_PULSER, [](GAMESTATE& g) { g.SHIPS[0].ENERGY.BANKS[g.SHIPS[0].PULSERBANK].ALLOCATED = 0; }},
      {"disruptor bank -1", WEAPON_DISRUPTOR, [](GAMESTATE& g) { g.SHIPS[0].DISRUPTORBANK = -1; }},
      {"photon device above reliability", WEAPON_PHOTON, [](GAMESTATE& g) { g.SHIPS[0].CONDITION[PHOTONTORPEDOES].DAMAGE = 95; }},
      {"no drones left", WEAPON_DRONE, [](GAMESTATE& g) { g.SHIPS[0].DRONESTOCK = 0; }},
      {"plasma device not fitted", WEAPON_PLASMA, [](GAMESTATE& g) { g.SHIPS[0].CONDITION[PLASMATORPEDOES].INSTALLED = 0; }},
      {"no active ship", WEAPON_PULSER, [](GAMESTATE& g) { g.OPERATIONS.ACTIVEPARTICIPANT = -1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = battle();
    c.change(*game);
    auto before = std::make_unique<GAMESTATE>(*game);
    EXPECT_FALSE(BEGIN[WEAPONKINDNUMBER(c.kind)](*game));
    EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
  }
  // An unfitted photon condition does not stop photons, whatever damage
  // it holds; a photon damage of 1 is enough to open the launcher.
  auto game = battle();
  game->SHIPS[0].CONDITION[PHOTONTORPEDOES].INSTALLED = 0;
  game->SHIPS[0].CONDITION[PHOTONTORPEDOES].DAMAGE = 90;
  game->SHIPS[0].CONDITION[PHOTONTORPEDOES].RELIABILITY = 50;
  EXPECT_TRUE(GAMEBEGINACTIVEPHOTONFIRECONTROL(*game));
  auto weakest = battle();
  weakest->SHIPS[0].PHOTONDAMAGE = 1;
  EXPECT_TRUE(GAMEBEGINACTIVEPHOTONFIRECONTROL(*weakest));
}

TEST(FireControl, AllocateWithContact) {
  struct Case { const char* what; int64_t object; WEAPONKIND kind; int64_t contactClass; bool ok; };
  // The caller supplies the contact class, so both it and the object are checked. The nebula is
  // refused even with a clear contact, while the planet is accepted; the masked contact fails even
  // for the photon, which takes blurred ones.
  const Case cases[] = {
      {"photon at a degraded contact", 1, WEAPON_PHOTON, CONTACT_DEGRADED, true},
      {"disruptor at class 1", 1, WEAPON_DISRUPTOR, CONTACT_BEYOND, true},
      {"pulser at a clear contact", 1, WEAPON_PULSER, CONTACT_CLEAR, true},
      {"pulser at a degraded contact", 1, WEAPON_PULSER, CONTACT_DEGRADED, false},
      {"drone at class 1", 1, WEAPON_DRONE, CONTACT_BEYOND, false},
      {"plasma at a degraded contact", 1, WEAPON_PLASMA, CONTACT_DEGRADED, false},
      {"a masked contact", 1, WEAPON_PHOTON, CONTACT_MASKED, false},
      {"a planet", 2, WEAPON_PHOTON, CONTACT_CLEAR, true},
      {"a static hazard", 3, WEAPON_PHOTON, CONTACT_CLEAR, false},
      {"beyond the world", 4, WEAPON_PHOTON, CONTACT_CLEAR, false},
      {"a plan that is not open", 1, WEAPON_DISRUPTOR, CONTACT_CLEAR, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = battle();
    // The row is recognised by its text, so rewording it in the table would open the plan and
    // break the case. Wrapping it in std::string compares the characters and not two pointers.
    if (std::string(c.what) != "a plan that is not open") {
      ASSERT_TRUE(BEGIN[WEAPONKINDNUMBER(c.kind)](*game));
    }
    auto before = std::make_unique<GAMESTATE>(*game);
    EXPECT_EQ(GAMEALLOCATEACTIVEWEAPONROUNDWITHCONTACT(*game, c.object, c.kind, c.contactClass), c.ok);
    if (!c.ok) {
      EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
    }
  }
  auto game = battle();
  ASSERT_TRUE(GAMEBEGINACTIVEPHOTONFIRECONTROL(*game));
  // The object goes out of play after the plan was opened, so the check has to be made at the
  // allocation and cannot rest on what was true at the start.
  game->WORLD.OBJECTS[1].ACTIVE = 0;
  EXPECT_FALSE(GAMEALLOCATEACTIVEWEAPONROUNDWITHCONTACT(*game, 1, WEAPON_PHOTON, CONTACT_CLEAR));  // an inactive object
}

TEST(FireControl, DeallocateCancelAndOpenWeapon) {
  auto game = battle();
  // No open plan gives an empty result rather than some default weapon; number 0 could not serve
  // as "none", since it is the pulser.
  EXPECT_EQ(GAMEGETACTIVEFIRECONTROLWEAPON(*game), std::nullopt);
  ASSERT_TRUE(GAMEBEGINACTIVEDISRUPTORFIRECONTROL(*game));
  ASSERT_TRUE(GAMEALLOCATEACTIVEWEAPONROUNDWITHCONTACT(*game, 1, WEAPON_DISRUPTOR, CONTACT_CLEAR));
  EXPECT_FALSE(GAMEDEALLOCATEACTIVEWEAPONROUND(*game, 2, WEAPON_DISRUPTOR));  // holds no rounds
  EXPECT_FALSE(GAMEDEALLOCATEACTIVEWEAPONROUND(*game, 1, WEAPON_PHOTON));  // photon plan not open
  EXPECT_TRUE(GAMEDEALLOCATEACTIVEDISRUPTORROUND(*game, 1));
  // The slot held a single round, which the line above took back, so there is nothing left to
  // return.
  EXPECT_FALSE(GAMEDEALLOCATEACTIVEDISRUPTORROUND(*game, 1));
  ASSERT_TRUE(GAMEALLOCATEACTIVEWEAPONROUNDWITHCONTACT(*game, 1, WEAPON_DISRUPTOR, CONTACT_CLEAR));
  const FIRECONTROLRECORD& r = game->SHIPS[0].FIRECONTROL[FIRECONTROLPLAN_DISRUPTOR];
  // One round is assigned at this point, so adding it gives the budget at opening, which the
  // cancel must restore.
  const int64_t opened = r.ROUNDSLEFT + 1;
  GAMECANCELACTIVEPHOTONFIRECONTROL(*game);  // not open: nothing happens
  EXPECT_EQ(r.OPEN, VDTRUE);
  // Unlike the cancel on the bare record, this one also closes the plan, so another weapon could
  // begin afterwards.
  GAMECANCELACTIVEDISRUPTORFIRECONTROL(*game);
  EXPECT_EQ(r.OPEN, 0);
  EXPECT_EQ(r.ROUNDSLEFT, opened);
  EXPECT_EQ(r.ROUNDS[1], 0);
  EXPECT_EQ(GAMEGETACTIVEFIRECONTROLWEAPON(*game), std::nullopt);
  // Two open plans (a corrupted match) name no weapon.
  game->SHIPS[0].FIRECONTROL[FIRECONTROLPLAN_PHOTON].OPEN = VDTRUE;
  EXPECT_EQ(GAMEGETACTIVEFIRECONTROLWEAPON(*game), WEAPON_PHOTON);
  game->SHIPS[0].FIRECONTROL[FIRECONTROLPLAN_PLASMA].OPEN = VDTRUE;
  EXPECT_EQ(GAMEGETACTIVEFIRECONTROLWEAPON(*game), std::nullopt);
}

TEST(FireControl, TargetNames) {
  struct Case { const char* what; int64_t object; void (*change)(GAMESTATE&); const char* name; };
  // The rows fix the order in which a name is looked up. A live drone, plasma torpedo, mine or pod
  // comes before the stored text: slot 2 still says "Tarsis" when "Drone" is expected. The stored
  // text comes before the caption of the world kind, which is why rows that test a kind clear the
  // name first.
  const Case cases[] = {
      {"beyond the world", 4, [](GAMESTATE&) {}, "Unknown"},
      {"negative", -1, [](GAMESTATE&) {}, "Unknown"},
      {"a ship", 1, [](GAMESTATE&) {}, "Deneb"},
      {"object 0 is a real slot: the acting ship", 0, [](GAMESTATE&) {}, "Vega"},
      {"object 0 without its ship falls to its world kind", 0,
       [](GAMESTATE& g) { g.WORLD.OBJECTS[0].ACTIVE = 0; g.OBJECTNAME[0].CLEAR(); }, "Ship"},
      {"a destroyed ship keeps its name text", 1,
       [](GAMESTATE& g) { g.WORLD.OBJECTS[1].ACTIVE = 0; EXPECT_TRUE(g.OBJECTNAME[1].SET("Deneb wreck")); }, "Deneb wreck"},
      {"a destroyed ship without a name text", 1,
       [](GAMESTATE& g) { g.WORLD.OBJECTS[1].ACTIVE = 0; g.OBJECTNAME[1].CLEAR(); }, "Ship"},
      {"a named planet", 2, [](GAMESTATE&) {}, "Tarsis"},
      {"an unnamed planet", 2, [](GAMESTATE& g) { g.OBJECTNAME[2].CLEAR(); }, "Planet"},
      {"a drone", 2, [](GAMESTATE& g) { g.DRONES[2].ACTIVE = VDTRUE; }, "Drone"},
      {"a plasma torpedo", 2, [](GAMESTATE& g) { g.PLASMAS[2].ACTIVE = VDTRUE; }, "Plasma Torpedo"},
      {"a mine", 2, [](GAMESTATE& g) { g.HAZARDS[2].ACTIVE = VDTRUE; g.HAZARDS[2].KIND = HAZARDKINDMINE; }, "Proximity Mine"},
      {"a pod", 2, [](GAMESTATE& g) { g.HAZARDS[2].ACTIVE = VDTRUE; g.HAZARDS[2].KIND = HAZARDKINDPOD; }, "Countermeasure Pod"},
      {"a hazard of another kind goes on", 2, [](GAMESTATE& g) { g.HAZARDS[2].ACTIVE = VDTRUE; g.HAZARDS[2].KIND = 3; }, "Tarsis"},
      {"an asteroid", 2, [](GAMESTATE& g) { g.OBJECTNAME[2].CLEAR(); g.WORLD.OBJECTS[2].KIND = WORLDKIND_ASTEROIDS; }, "Asteroid"},
      {"a neutron star", 2, [](GAMESTATE& g) { g.OBJECTNAME[2].CLEAR(); g.WORLD.OBJECTS[2].KIND = WORLDKIND_NEUTRONSTAR; }, "Neutron Star"},
      {"a starbase slot", 2, [](GAMESTATE& g) { g.OBJECTNAME[2].CLEAR(); g.WORLD.OBJECTS[2].KIND = WORLDKIND_STARBASE; }, "StarBase"},
      {"a projectile", 2, [](GAMESTATE& g) { g.OBJECTNAME[2].CLEAR(); g.WORLD.OBJECTS[2].KIND = WORLDKIND_PROJECTILE; }, "Projectile"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = battle();
    c.change(*game);
    EXPECT_EQ(GAMEGETWORLDOBJECTTARGETNAME(*game, c.object), c.name);
  }
  auto game = battle();
  // Slot 3 was added with an empty name, so the lookup ends at the caption for its kind of static
  // hazard.
  EXPECT_EQ(GAMEGETWORLDOBJECTTARGETNAME(*game, 3), std::string(WORLDSTATICHAZARDCAPTION(WORLDKIND_CORROSIVENEBULA)));
}

TEST(FireControl, TargetingQueries) {
  auto game = battle();
  // The queries below only make sense if Deneb is a clear contact, the one class a pulser accepts,
  // so a change in the fixture stops the test here.
  ASSERT_EQ(GAMEEVALUATETACTICALCONTACT(*game, 0, 1), 2);  // the fixture's ships see each other clearly
  EXPECT_TRUE(GAMECANACTIVESHIPTARGETWORLDOBJECT(*game, 1, WEAPON_PULSER));
  EXPECT_TRUE(GAMECANACTIVESHIPTARGET(*game, 1, WEAPON_PULSER));
  EXPECT_FALSE(GAMECANACTIVESHIPTARGETWORLDOBJECT(*game, 0, WEAPON_PHOTON));  // itself
  EXPECT_FALSE(GAMECANACTIVESHIPTARGETWORLDOBJECT(*game, 3, WEAPON_PHOTON));  // a static hazard
  EXPECT_FALSE(GAMECANACTIVESHIPTARGET(*game, 2, WEAPON_PHOTON));
  EXPECT_EQ(GAMEFINDNEARESTACTIVEWEAPONTARGETWORLDOBJECT(*game, 100, 0, 0, WEAPON_PHOTON), 1);  // exactly at the point
  // Radius 0 matches only the exact point. Deneb is at x 100, one unit from 99, so nothing is
  // found; a negative radius finds nothing even at the exact point.
  EXPECT_EQ(GAMEFINDNEARESTACTIVEWEAPONTARGETWORLDOBJECT(*game, 99, 0, 0, WEAPON_PHOTON), -1);
  EXPECT_EQ(GAMEFINDNEARESTACTIVEWEAPONTARGETWORLDOBJECT(*game, 100, 0, -1, WEAPON_PHOTON), -1);
  EXPECT_EQ(GAMEFINDNEARESTACTIVEWEAPONTARGETWORLDOBJECT(*game, 100, 0, 1, WEAPON_PHOTON), 1);
  // The search is centred on x 90 and Deneb stands at 100, so its distance equals the radius of
  // 10. The edge counts as inside.
  EXPECT_EQ(GAMEFINDNEARESTACTIVEPHOTONTARGET(*game, 90, 0, 10), 1);  // on the radius
  // The planet at (50, 50) is about 70.7 away and Deneb 100, both outside 50. Only the acting ship
  // is within the circle, and it may not target itself.
  EXPECT_EQ(GAMEFINDNEARESTACTIVEPULSERTARGET(*game, 0, 0, 50), -1);  // only itself in reach
  EXPECT_EQ(GAMEFINDNEARESTACTIVEPHOTONTARGET(*game, 100, 0, 0), 1);  // a ship exactly at the point
  EXPECT_EQ(GAMEFINDNEARESTACTIVEPHOTONTARGET(*game, 100, 0, -1), -1);
  {
    // Seen from Deneb, Vega in world slot 0 is a target like any other.
    auto fromDeneb = battle();
    fromDeneb->OPERATIONS.ACTIVEPARTICIPANT = 1;
    CLONESHIP& d = fromDeneb->SHIPS[1];
    // battle() powers only Vega's sensors. Without this Deneb would have no usable contact, and
    // the search would return -1 for a reason unrelated to slot 0.
    d.ENERGY.BANKS[d.SENSORBANK].ALLOCATED = d.ENERGY.BANKS[d.SENSORBANK].REQUIRED;
    ASSERT_EQ(fromDeneb->SHIPS[0].WORLDOBJECT, 0);
    // 0 is a real answer here, so callers must compare with -1 to learn that nothing was found;
    // testing for a value above 0 would lose this ship.
    EXPECT_EQ(GAMEFINDNEARESTACTIVEPHOTONTARGET(*fromDeneb, 0, 0, 10), 0);
  }
  // Two targets at the same distance: the lower index.
  const int64_t contact = GAMEEVALUATETACTICALCONTACT(*game, 0, 2);
  if (WEAPONCANTARGETCONTACT(WEAPON_PHOTON, contact)) {
    // Deneb goes to (100, -20) and the planet to (100, 20), each 20 units from the search point
    // and inside the radius of 30. The check runs only if the planet's contact is one a photon
    // accepts, since otherwise there would be no tie.
    game->WORLD.OBJECTS[2].X = 100;
    game->WORLD.OBJECTS[2].Y = 20;
    game->WORLD.OBJECTS[1].Y = -20;
    EXPECT_EQ(GAMEFINDNEARESTACTIVEWEAPONTARGETWORLDOBJECT(*game, 100, 0, 30, WEAPON_PHOTON), 1);
  }

  ASSERT_TRUE(GAMEBEGINACTIVEPULSERFIRECONTROL(*game));
  // This call takes no contact class and works it out for itself; the next line shows that the
  // clear contact, 2, was stored in the slot.
  EXPECT_TRUE(GAMEALLOCATEACTIVEPULSERROUND(*game, 1));
  EXPECT_EQ(game->SHIPS[0].FIRECONTROL[FIRECONTROLPLAN_PULSER].CONTACTCLASS[1], 2);
  EXPECT_FALSE(GAMEALLOCATEACTIVEPULSERROUND(*game, 0));  // its own object: no contact
  EXPECT_FALSE(GAMEALLOCATEACTIVEPULSERROUND(*game, 7));
  EXPECT_TRUE(GAMEDEALLOCATEACTIVEPULSERROUND(*game, 1));
}

// Deneb's own pod over it, or its masking set weak enough (strength 10)
// that it only blurs the contact.
static void podOverDeneb(GAMESTATE& g) {
  // The pod is written into slot 2, where battle() has its planet, so cases using this give up
  // that planet as a target. Owner 1 ties the pod to Deneb.
  g.HAZARDS[2].ACTIVE = VDTRUE;
  g.HAZARDS[2].KIND = HAZARDKINDPOD;
  g.HAZARDS[2].OWNER = 1;
}
static void denebMaskedWeakly(GAMESTATE& g) {
  // Both the masking settings and the device behind them are filled in, with an undamaged device
  // at full reliability, so the weak strength alone decides how much the contact blurs.
  SIGNALMASKINGRECORD& m = g.SHIPS[1].MASKING;
  m.CONFIGURED = VDTRUE;
  m.STEP = 1;
  m.EFFECT = 1;
  m.STRENGTH = 10;
  DEVICECONDITION& device = g.SHIPS[1].CONDITION[SIGNALMASKING];
  device.INSTALLED = VDTRUE;
  device.DAMAGE = 0;
  device.RELIABILITY = 100;
}

// A refused target says why, in the order the player would mend it: the
// sensors first, then reach, then what blurs the contact; the permission is
// exactly the evaluation's "allowed".
TEST(FireControl, TargetRefusalNamesItsCause) {
  // `refusal` is the expected answer of the evaluation, with WEAPONTARGET_ALLOWED standing for no
  // refusal. The yes-or-no query is checked against the same value, so the two cannot drift apart.
  struct Case {
    const char* what;
    void (*change)(GAMESTATE&);
    int64_t object;
    WEAPONKIND kind;
    int64_t refusal;
  };
  // The distances are measured against a sensor radius of 200. A contact is clear up to and
  // including 200, blurred up to and including 240, and gone at 241. At 220 the pulser is
  // therefore out of range while the disruptor may fire. A pod at 200 gives "covered", but at 220
  // the reach is named first, and with weak masking added the pod still comes before the masking.
  const Case cases[] = {
      {"a clear contact", [](GAMESTATE&) {}, 1, WEAPON_PULSER, WEAPONTARGET_ALLOWED},
      {"the array unpowered, the enemy 100 away",
       [](GAMESTATE& g) { g.SHIPS[0].ENERGY.BANKS[g.SHIPS[0].SENSORBANK].ALLOCATED = 0; }, 1, WEAPON_PULSER,
       WEAPONTARGET_NOSENSORS},
      {"the array unpowered, for a weapon that takes a blurred contact too",
       [](GAMESTATE& g) { g.SHIPS[0].ENERGY.BANKS[g.SHIPS[0].SENSORBANK].ALLOCATED = 0; }, 1, WEAPON_DISRUPTOR,
       WEAPONTARGET_NOSENSORS},
      {"the array damaged beyond use",
       [](GAMESTATE& g) {
         g.SHIPS[0].CONDITION[SENSORS].DAMAGE = 90;
         g.SHIPS[0].CONDITION[SENSORS].RELIABILITY = 50;
       },
       1, WEAPON_PHOTON, WEAPONTARGET_NOSENSORS},
      {"beyond clear range, direct fire", [](GAMESTATE& g) { g.WORLD.OBJECTS[1].X = 220; }, 1, WEAPON_PULSER,
       WEAPONTARGET_OUTOFRANGE},
      {"beyond clear range, a blurred contact will do", [](GAMESTATE& g) { g.WORLD.OBJECTS[1].X = 220; }, 1,
       WEAPON_DISRUPTOR, WEAPONTARGET_ALLOWED},
      {"beyond every sensor range", [](GAMESTATE& g) { g.WORLD.OBJECTS[1].X = 241; }, 1, WEAPON_DISRUPTOR,
       WEAPONTARGET_OUTOFRANGE},
      {"concealed", [](GAMESTATE& g) { g.SHIPS[1].CONCEALED = VDTRUE; }, 1, WEAPON_PHOTON, WEAPONTARGET_MASKED},
      {"covered by its pod, direct fire",
       [](GAMESTATE& g) {
         g.HAZARDS[2].ACTIVE = VDTRUE;
         g.HAZARDS[2].KIND = HAZARDKINDPOD;
         g.HAZARDS[2].OWNER = 1;
       },
       1, WEAPON_DRONE, WEAPONTARGET_COVERED},
      {"exactly at clear range, direct fire", [](GAMESTATE& g) { g.WORLD.OBJECTS[1].X = 200; }, 1, WEAPON_PULSER,
       WEAPONTARGET_ALLOWED},
      {"exactly at the edge of every sensor range", [](GAMESTATE& g) { g.WORLD.OBJECTS[1].X = 240; }, 1,
       WEAPON_DISRUPTOR, WEAPONTARGET_ALLOWED},
      {"covered exactly at clear range: the cover, not the reach",
       [](GAMESTATE& g) {
         podOverDeneb(g);
         g.WORLD.OBJECTS[1].X = 200;
       },
       1, WEAPON_PULSER, WEAPONTARGET_COVERED},
      {"covered and beyond clear range: the reach first",
       [](GAMESTATE& g) {
         podOverDeneb(g);
         g.WORLD.OBJECTS[1].X = 220;
       },
       1, WEAPON_PULSER, WEAPONTARGET_OUTOFRANGE},
      {"blurred by its own weak masking", denebMaskedWeakly, 1, WEAPON_PULSER, WEAPONTARGET_MASKED},
      {"blurred by weak masking and covered: the cover first",
       [](GAMESTATE& g) {
         denebMaskedWeakly(g);
         podOverDeneb(g);
       },
       1, WEAPON_PULSER, WEAPONTARGET_COVERED},
      {"its own ship", [](GAMESTATE&) {}, 0, WEAPON_PULSER, WEAPONTARGET_NOOBJECT},
      {"a static hazard", [](GAMESTATE&) {}, 3, WEAPON_PHOTON, WEAPONTARGET_NOOBJECT},
      {"no such object", [](GAMESTATE&) {}, 9, WEAPON_PHOTON, WEAPONTARGET_NOOBJECT},
      {"no ship acting", [](GAMESTATE& g) { g.WORLD.OBJECTS[0].ACTIVE = 0; }, 1, WEAPON_PULSER,
       WEAPONTARGET_NOSHIP},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = battle();
    // Sets the radius before the case's own change, so the distances in the table do not depend on
    // what the fixture gives a cruiser.
    game->SHIPS[0].SENSORRADIUS = 200;
    c.change(*game);
    // The copy is taken after the case's change, so the comparison at the end concerns only what
    // the two queries did.
    const auto before = std::make_unique<GAMESTATE>(*game);
    EXPECT_EQ(GAMEEVALUATEACTIVEWEAPONTARGET(*game, c.object, c.kind), c.refusal);
    EXPECT_EQ(GAMECANACTIVESHIPTARGETWORLDOBJECT(*game, c.object, c.kind), c.refusal == WEAPONTARGET_ALLOWED);
    EXPECT_TRUE(GAMESTATEEQUAL(*game, *before)) << "a query changes nothing";
  }
}
