/*
 * Checks when a campaign mission fails because of what the player shot, blew up or lost, and which
 * words the failure gets. The table-driven tests build a fresh Conduct, apply the case's change to
 * its match and runtime, run one check, then read the verdict back from the runtime: the failed
 * flag, the misconduct kind, the object blamed and the dialogue. Flags and yes/no answers are -1
 * for true and 0 for false. Masks have one bit per world object or ship, so bit 2 stands for
 * object 2. The last test asks directly whether a site or ship is still needed, the question that
 * separates several of the earlier cases.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "campaign/factions.h"
#include "campaign/missionconduct.h"
#include "campaignfixture.h"
#include "support/executor_fixture.h"

namespace {

// Vega (ship 0) is the fleet; site 0 is world object 1 (Altair, team 1).
struct Conduct {
  std::unique_ptr<GAMESTATE> match = FIXTUREEXECUTORMATCH();
  CAMPAIGNMISSIONRUNTIME runtime;
  CAMPAIGNSTATE state;
  // A fleet of 3 makes ships 0, 1 and 2 the player's own, which the cases about other fleet ships
  // rely on.
  explicit Conduct(int64_t fleet = 1) {
    // The reset goes first so that it can't undo the values set below.
    CAMPAIGNMISSIONRESETRUNTIME(runtime);
    runtime.MISSION = 12;
    runtime.FLEETCOUNT = fleet;
    runtime.SITECOUNT = 1;
    runtime.OBJECTIVECOUNT = 1;
    // One objective with no target (-1), so no order names a site or ship until a case sets
    // TARGET, ACTINGSHIP or KEPTSHIP.
    CAMPAIGNMISSIONSETOBJECTIVE(runtime, 0, "o", "Objective.", 8, 1, -1, 0);
    state.CURRENTMISSION = 12;
    // 1 leaves the objective open; StillNeeded sets 2 for a finished one, which then needs
    // nothing.
    state.OBJECTIVES[0] = 1;
    // The mission has to be in play: the case that sets this to 0 expects a volley at the own
    // starbase to go unpunished.
    runtime.ACTIVE = -1;
  }
};

// A weapon command as an event, with the objects aimed at in MASK and the friendly ones among them
// in VALUE4. For example, volley(1u << 4, 1u << 4) aims at object 4, the starbase, and marks it
// friendly, while volley(1u << 1, 0) aims at Altair with no friend in the way.
GAMEEVENTBATCH volley(uint32_t aimed, uint32_t friendly, int64_t ship = 0) {
  GAMEEVENTBATCH batch;
  GAMEEVENTBATCHINITIALIZE(batch);
  GAMEEVENT& e = batch.EVENTS[batch.COUNT++];
  e.KIND = GAMEEVENT_COMMAND;
  e.SHIP = ship;
  e.VALUE3 = GAMECOMMANDKINDNUMBER(COMMAND_WEAPON);
  e.VALUE4 = friendly;
  e.MASK = static_cast<int32_t>(aimed);
  // A second command event with only its kind set here, so the volley cases also show that a later
  // command doesn't disturb the verdict on the first.
  batch.EVENTS[batch.COUNT++].KIND = GAMEEVENT_COMMAND;
  return batch;
}

// One event from ship 0, for the acts that are not volleys: mines, pods and sabotage.
GAMEEVENTBATCH single(int64_t kind, int64_t value1, int64_t value3 = 0, int64_t target = -1) {
  GAMEEVENTBATCH batch;
  GAMEEVENTBATCHINITIALIZE(batch);
  GAMEEVENT& e = batch.EVENTS[batch.COUNT++];
  e.KIND = kind;
  e.SHIP = 0;
  e.TARGET = target;
  e.VALUE1 = value1;
  e.VALUE3 = value3;
  return batch;
}

// The opening shared by the messages of misconduct kinds 1 to 10 in these tests. Kind 11, the
// weapons hold, and plain losses of kind 0 go without it, so their expected texts are written out
// alone.
const std::string HERO = "What the hell, hero? ";

// Site 0 made the fleet's own, of the given kind, and gone.
std::function<void(Conduct&)> ownSiteLost(WORLDKIND kind) {
  // The kind is captured by value because the change runs later, from the case table, when this
  // call has long returned.
  return [kind](Conduct& c) {
    // Team 0 is the player's side; Altair starts on team 1, where its loss would not count as the
    // fleet's own.
    c.match->TEAM[1] = 0;
    c.match->WORLD.OBJECTS[1].KIND = kind;
    c.match->WORLD.OBJECTS[1].ACTIVE = 0;
  };
}

// An older order in the slot just past the one objective in use, naming a
// site or ship, and world object `lost` gone (with a self-destruct mask).
std::function<void(Conduct&)> olderOrderLost(int64_t target, int64_t acting, int64_t kept, int64_t lost,
                                             int64_t selfDestructMask) {
  return [=](Conduct& c) {
    // Slot 1 is filled while OBJECTIVECOUNT stays 1, so a check that reads past the count would
    // wrongly find this order.
    CAMPAIGNMISSIONSETOBJECTIVE(c.runtime, 1, "old", "Old.", 8, 1, target, 0);
    c.runtime.OBJECTIVES[1].ACTINGSHIP = acting;
    c.runtime.OBJECTIVES[1].KEPTSHIP = kept;
    c.match->WORLD.OBJECTS[lost].ACTIVE = 0;
    c.match->PLAYERSELFDESTRUCTMASK = selfDestructMask;
  };
}

}  // namespace

// A real weapon commit from the executor: pulsers at Altair (team 1) and
// at the own starbase moved into reach: both sides.
TEST(MissionConduct, ExecutorVolleyAtBothSides) {
  // The same volley with and without a hostile target: hitting only the own starbase is kind 4,
  // hitting Altair as well turns it into kind 6.
  for (const bool hostileToo : {true, false}) {
    SCOPED_TRACE(hostileToo ? "starbase and hostile ship" : "starbase alone");
    Conduct c;
    WORLDOBJECT& base = c.match->WORLD.OBJECTS[4];
    base.X = 0;
    base.Y = -40;
    GAMEEVENTBATCH events;
    // The first order opens the weapon step, the rounds are then allocated, and the commit fires
    // them. The same batch variable is passed to both orders, so the check below reads it as the
    // commit left it.
    FIXTUREEXPECTACCEPTED(*c.match, FIXTUREORDER(COMMAND_WEAPON), "Command accepted.", events);
    if (hostileToo) {
      ASSERT_TRUE(GAMEALLOCATEACTIVEWEAPONROUNDWITHCONTACT(*c.match, 1, WEAPON_PULSER, CONTACT_CLEAR));
    }
    ASSERT_TRUE(GAMEALLOCATEACTIVEWEAPONROUNDWITHCONTACT(*c.match, 4, WEAPON_PULSER, CONTACT_CLEAR));
    GAMECOMMAND commit = FIXTUREORDER(COMMAND_WEAPON);
    commit.VALUE2 = WEAPONACTION_COMMIT;
    FIXTUREEXPECTACCEPTED(*c.match, commit, "Command accepted.", events);
    CAMPAIGNCHECKATTACKORDERS(*c.match, c.runtime, c.state, events);
    EXPECT_EQ(c.runtime.FAILED, -1);
    EXPECT_EQ(c.runtime.MISCONDUCTKIND, hostileToo ? 6 : 4);
    // The friendly object is the one blamed, even when Altair was hit in the same volley.
    EXPECT_EQ(c.runtime.MISCONDUCTOBJECT, 4);
    EXPECT_EQ(c.runtime.SCRIPTSTATE.DIALOGUE, hostileToo ? HERO + "Firing at both sides? We needed Starbase intact."
                                                         : HERO + "Docking at Starbase rarely calls for live fire.");
  }
}

TEST(MissionConduct, RulesOfEngagement) {
  // A kind of 0 means no misconduct; such a case also expects object -1, an empty message and a
  // mission that has not failed.
  struct Case {
    const char* what;
    int64_t fleet;
    std::function<void(Conduct&)> change;
    GAMEEVENTBATCH batch;
    int64_t kind;
    int64_t object;
    std::string message;
  };
  // Neighbouring cases differ in one fact that moves the verdict. Object 3 is kind 5 as plain
  // asteroids but kind 3 once its terrain is debris, and then loses its name in the message. Ship
  // 2 in a fleet of 3 is kind 1, or kind 2 when it is the acting ship of an open order. Altair
  // carries no friendly bit, yet shooting it is kind 2 if an order targets it or if bit 0 of
  // VARIANT marks site 0 as needed.
  const Case cases[] = {
      {"a friendly planet", 1, [](Conduct& c) { c.match->WORLD.OBJECTS[4].KIND = WORLDKIND_PLANET; }, volley(1u << 4, 1u << 4), 3, 4,
       HERO + "Starbase asked for help. You sent live fire."},
      {"broken-up terrain", 1, [](Conduct& c) { c.match->TERRAIN[3].DEBRIS = -1; }, volley(1u << 3, 1u << 3), 3, 3,
       HERO + "that contact asked for help. You sent live fire."},
      {"another friendly object", 1, [](Conduct&) {}, volley(1u << 3, 1u << 3), 5, 3,
       HERO + "We did say to keep Asteroids intact."},
      {"a fleet ship no order needs", 3, [](Conduct&) {}, volley(1u << 2, 1u << 2), 1, 2,
       HERO + "Rigel was on our side. Do check."},
      {"a fleet ship an order needs", 3, [](Conduct& c) { c.runtime.OBJECTIVES[0].ACTINGSHIP = 2; },
       volley(1u << 2, 1u << 2), 2, 2, HERO + "Protect Rigel. That was the whole idea."},
      {"a needed site ship", 1, [](Conduct& c) { c.runtime.OBJECTIVES[0].TARGET = 1; }, volley(1u << 1, 0), 2, 1,
       HERO + "Protect Altair. That was the whole idea."},
      {"a site no order needs", 1, [](Conduct&) {}, volley(1u << 1, 0), 0, -1, ""},
      {"the first ship past the sites, though an order names it", 1,
       [](Conduct& c) { c.runtime.OBJECTIVES[0].TARGET = 2; }, volley(1u << 2, 1u << 2), 1, 2,
       HERO + "Rigel was on our side. Do check."},
      {"a site needed by the variant", 1, [](Conduct& c) { c.runtime.VARIANT = 1; }, volley(1u << 1, 0), 2, 1,
       HERO + "Protect Altair. That was the whole idea."},
      {"a robot's volley", 1, [](Conduct& c) { c.match->SHIPS[0].ROBOT = -1; }, volley(1u << 4, 1u << 4), 0, -1, ""},
      {"a ship outside the fleet", 1, [](Conduct&) {}, volley(1u << 4, 1u << 4, 2), 0, -1, ""},
      {"an own ship on another team", 1, [](Conduct& c) { c.match->TEAM[0] = 1; }, volley(1u << 4, 1u << 4), 0, -1,
       ""},
      {"no aim", 1, [](Conduct&) {}, volley(0, 0), 0, -1, ""},
      {"a mine near a protected contact", 1, [](Conduct& c) { c.runtime.PROTECTEDOBJECT = 1; }, single(21, 1), 11, 1,
       "Weapons hold violated. The crew aboard Altair needed your protection."},
      {"a pod near a protected contact", 1, [](Conduct& c) { c.runtime.PROTECTEDOBJECT = 1; }, single(21, 2), 0, -1,
       ""},
      {"a volley near a protected contact", 1, [](Conduct& c) { c.runtime.PROTECTEDOBJECT = 1; }, volley(1u << 3, 0),
       11, 1, "Weapons hold violated. The crew aboard Altair needed your protection."},
      {"sabotage near a protected contact", 1, [](Conduct& c) { c.runtime.PROTECTEDOBJECT = 1; }, single(26, 0), 11,
       1, "Weapons hold violated. The crew aboard Altair needed your protection."},
      {"friendly sabotage", 1, [](Conduct&) {}, single(1, 0, GAMECOMMANDKINDNUMBER(COMMAND_SABOTAGE), 2), 9, 2,
       HERO + "Infiltrating our own Rigel. Inspired."},
      {"a mission not in play", 1, [](Conduct& c) { c.runtime.ACTIVE = 0; }, volley(1u << 4, 1u << 4), 0, -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Conduct conduct(c.fleet);
    c.change(conduct);
    CAMPAIGNCHECKATTACKORDERS(*conduct.match, conduct.runtime, conduct.state, c.batch);
    EXPECT_EQ(conduct.runtime.FAILED, c.kind != 0 ? -1 : 0);
    EXPECT_EQ(conduct.runtime.MISCONDUCTKIND, c.kind);
    EXPECT_EQ(conduct.runtime.MISCONDUCTOBJECT, c.object);
    EXPECT_EQ(conduct.runtime.SCRIPTSTATE.DIALOGUE, c.message);
    // The script state carries its own failed flag, which has to agree with the runtime's.
    EXPECT_EQ(conduct.runtime.SCRIPTSTATE.FAILED, c.kind != 0 ? -1 : 0);
  }
}

TEST(MissionConduct, FailingForMisconduct) {
  Conduct c;
  // With the name cleared, the message must fall back to "that contact".
  c.match->OBJECTNAME[3].CLEAR();
  ASSERT_EQ(CAMPAIGNMISSIONFAILMISCONDUCT(c.runtime, *c.match, 5, 3), -1);
  EXPECT_EQ(c.runtime.SCRIPTSTATE.DIALOGUE, HERO + "We did say to keep that contact intact.");
  // Refused input: kinds 12 and 0, and objects 30 and -1. The call must return 0 and leave the
  // runtime untouched. Only the first pair spells out its type; the others take theirs from it.
  for (const auto& [kind, object] : {std::pair<int64_t, int64_t>{12, 3}, {0, 3}, {5, 30}, {5, -1}}) {
    // A new Conduct for each pair, since c has already failed and would hide a wrongly accepted
    // call.
    Conduct fresh;
    EXPECT_EQ(CAMPAIGNMISSIONFAILMISCONDUCT(fresh.runtime, *fresh.match, kind, object), 0);
    EXPECT_EQ(fresh.runtime.FAILED, 0);
    EXPECT_EQ(fresh.runtime.MISCONDUCTOBJECT, -1);
    EXPECT_EQ(fresh.runtime.SCRIPTSTATE.DIALOGUE, "");
  }
  // Reuses c on purpose: a plain failure must replace the earlier message, cut 200 characters to
  // 192, and clear the kind 5 and object 3 left by the misconduct.
  CAMPAIGNFAILASSIGNMENT(c.runtime, std::string(200, 'x'));
  EXPECT_EQ(c.runtime.SCRIPTSTATE.DIALOGUE, std::string(192, 'x'));
  EXPECT_EQ(c.runtime.MISCONDUCTKIND, 0);
  EXPECT_EQ(c.runtime.MISCONDUCTOBJECT, -1);
}

TEST(MissionConduct, PlayerLossReports) {
  struct Case {
    const char* what;
    int64_t object;  // -2: the first object past the world
    int64_t killMask, selfDestructMask;
    int64_t result, kind;
  };
  // Object 0 is bit 0. Kill mask 1 alone is the player's shot, kind 10; self-destruct mask 1 is
  // the object's own blast, kind 7. Kill mask 1 with self-destruct mask 2 means object 0 died
  // while object 1 blew itself up, kind 8. With both masks at 2, bit 0 is clear and nothing is
  // reported.
  const Case cases[] = {
      {"the player's shot", 0, 1, 0, -1, 10},
      {"a self-destruct", 0, 0, 1, -1, 7},
      {"a shot during another's self-destruct", 0, 1, 2, -1, 8},
      {"no mask bit", 0, 2, 2, 0, 0},
      {"outside the world with every bit set", -2, -1, -1, 0, 0},
      {"object -1 with every bit set", -1, -1, -1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Conduct conduct;
    // The table can't know the size of the world, so -2 is turned into the first index past it
    // here.
    const int64_t object = c.object == -2 ? conduct.match->WORLD.COUNT : c.object;
    // With all bits set, only a range check can reject this object. At 32 or more the mask would
    // have no bit for it, and the case could pass without testing the range.
    ASSERT_LT(conduct.match->WORLD.COUNT, 32) << "the object past the world still has a mask bit";
    conduct.match->PLAYERKILLMASK = c.killMask;
    conduct.match->PLAYERSELFDESTRUCTMASK = c.selfDestructMask;
    EXPECT_EQ(CAMPAIGNREPORTPLAYERLOSS(*conduct.match, conduct.runtime, object), c.result);
    EXPECT_EQ(conduct.runtime.FAILED, c.result);
    EXPECT_EQ(conduct.runtime.MISCONDUCTKIND, c.kind);
  }
}

class MissionAssets : public CampaignTest {};

TEST_F(MissionAssets, RequiredAssets) {
  // The catalog has to be in place before the site name is looked up below.
  installCatalog();
  struct Case {
    const char* what;
    int64_t fleet;
    std::function<void(Conduct&)> change;
    int64_t kind;
    std::string message;
  };
  // Plain site losses use the catalog's contact name, while misconduct messages use the object's
  // name in the match, such as Altair. Faction 0, mission 12 and site 0 match what the loop sets
  // on the runtime.
  const std::string site = CAMPAIGNGETMISSIONCONTACTNAME(0, 12, 0);
  const Case cases[] = {
      {"all there", 1, [](Conduct&) {}, 0, ""},
      {"a one-ship fleet self-destructs", 1, [](Conduct& c) { c.match->PLAYERSELFDESTRUCTMASK = 1; }, 7,
       HERO + "We needed Vega. Nice fireworks, though."},
      {"every ship lost by no fault of the player", 1, [](Conduct& c) { c.match->WORLD.OBJECTS[0].ACTIVE = 0; }, 0,
       "The assignment has lost every ship."},
      {"every ship lost to the player's shot", 1,
       [](Conduct& c) {
         c.match->WORLD.OBJECTS[0].ACTIVE = 0;
         c.match->PLAYERKILLMASK = 1;
       },
       10, HERO + "Your shot took out Vega. Nice cover."},
      {"a needed site lost", 1,
       [](Conduct& c) {
         c.runtime.OBJECTIVES[0].TARGET = 1;
         c.match->WORLD.OBJECTS[1].ACTIVE = 0;
       },
       0, site + " was lost."},
      {"a needed site lost in a self-destruct", 1,
       [](Conduct& c) {
         c.runtime.OBJECTIVES[0].TARGET = 1;
         c.match->WORLD.OBJECTS[1].ACTIVE = 0;
         // Mask 2 is Altair and mask 4 is ship 2, so Altair died in another ship's self-destruct:
         // kind 8, which takes the place of the plain "was lost" message.
         c.match->PLAYERKILLMASK = 2;
         c.match->PLAYERSELFDESTRUCTMASK = 4;
       },
       8, HERO + "Great fireworks. You just took out Altair."},
      {"a site no order needs", 1, [](Conduct& c) { c.match->WORLD.OBJECTS[1].ACTIVE = 0; }, 0, ""},
      {"an own planet lost though no order needs it", 1,
       ownSiteLost(WORLDKIND_PLANET),
       0, site + " was lost."},
      {"an own starbase lost though no order needs it", 1,
       ownSiteLost(WORLDKIND_STARBASE),
       0, site + " was lost."},
      {"an own ship at a site no order needs", 1,
       ownSiteLost(WORLDKIND_SHIP),
       0, ""},
      {"a hidden site before the reveal", 1,
       [](Conduct& c) {
         c.runtime.OBJECTIVES[0].TARGET = 1;
         c.runtime.SCENEORDER = 1;
         // Bit 0 hides site 0, so its loss must not be reported although an open order targets it.
         c.runtime.HIDDENSITEMASK = 1;
         c.match->WORLD.OBJECTS[1].ACTIVE = 0;
       },
       0, ""},
      {"the acting ship lost", 3,
       [](Conduct& c) {
         c.runtime.OBJECTIVES[0].ACTINGSHIP = 2;
         c.match->WORLD.OBJECTS[2].ACTIVE = 0;
       },
       0, "Rigel can no longer carry out its order."},
      {"the kept ship lost", 3,
       [](Conduct& c) {
         c.runtime.OBJECTIVES[0].KEPTSHIP = 2;
         c.match->WORLD.OBJECTS[2].ACTIVE = 0;
       },
       0, "Rigel can no longer cover the approach."},
      {"too few ships for the fleet order", 3,
       [](Conduct& c) {
         // Three different ships are required and one of the three is gone, so at most two could
         // ever count.
         c.runtime.OBJECTIVES[0].DISTINCTSHIPS = 3;
         c.runtime.OBJECTIVES[0].REQUIRED = 3;
         c.match->WORLD.OBJECTS[2].ACTIVE = 0;
       },
       0, "The assignment has too few ships left to finish the fleet order."},
      {"the lost ship already counted", 3,
       [](Conduct& c) {
         c.runtime.OBJECTIVES[0].DISTINCTSHIPS = 3;
         c.runtime.OBJECTIVES[0].REQUIRED = 3;
         // Bits 1 and 2 show that ships 1 and 2 have done their part. Losing ship 2 now costs
         // nothing, because ship 0 can still bring the count to three.
         c.runtime.EVIDENCE[0] = 4 | 2;
         c.match->WORLD.OBJECTS[2].ACTIVE = 0;
       },
       0, ""},
      // The slot past the objectives in use may hold an older order: it
      // needs no site and no ship.
      {"a site only an order past the count needs", 1, olderOrderLost(1, -1, -1, 1, 0), 0, ""},
      {"a ship only an order past the count names, lost", 3, olderOrderLost(-1, 2, -1, 2, 0), 0, ""},
      {"a ship only an order past the count keeps, self-destructed", 3, olderOrderLost(-1, -1, 2, 2, 4), 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Conduct conduct(c.fleet);
    conduct.runtime.FACTION = 0;
    conduct.runtime.MISSION = 12;
    // This comes before the case's change, so a case can still override it.
    if (c.fleet == 3) conduct.match->TEAM[1] = 0;  // Altair flies with the fleet
    c.change(conduct);
    CAMPAIGNCHECKREQUIREDASSETS(*conduct.match, conduct.runtime, conduct.state);
    // The message decides whether failure is expected, not the kind: a plain loss fails the
    // mission with kind 0.
    EXPECT_EQ(conduct.runtime.FAILED, c.message.empty() ? 0 : -1);
    EXPECT_EQ(conduct.runtime.MISCONDUCTKIND, c.kind);
    EXPECT_EQ(conduct.runtime.SCRIPTSTATE.DIALOGUE, c.message);
  }
}

TEST(MissionConduct, StillNeeded) {
  Conduct c(2);
  c.runtime.OBJECTIVECOUNT = 2;
  CAMPAIGNMISSIONSETOBJECTIVE(c.runtime, 0, "a", "A.", 12, 1, -1, 0);
  CAMPAIGNMISSIONSETOBJECTIVE(c.runtime, 1, "b", "B.", 30, 1, 3, 0);
  EXPECT_EQ(CAMPAIGNSITESTILLNEEDED(c.runtime, c.state, 0), -1) << "hits anywhere need the first site";
  EXPECT_EQ(CAMPAIGNSITESTILLNEEDED(c.runtime, c.state, 1), 0) << "a repel target is no site need";
  c.state.OBJECTIVES[0] = 2;
  EXPECT_EQ(CAMPAIGNSITESTILLNEEDED(c.runtime, c.state, 0), 0) << "done";
  // An order for two different ships needs any fleet ship whose evidence bit is not yet set, even
  // though it names none.
  c.runtime.OBJECTIVES[1].DISTINCTSHIPS = 2;
  EXPECT_EQ(CAMPAIGNSHIPSTILLNEEDED(c.runtime, c.state, 1), -1);
  c.runtime.EVIDENCE[1] = 2;
  EXPECT_EQ(CAMPAIGNSHIPSTILLNEEDED(c.runtime, c.state, 1), 0) << "already counted";
  // Ship 0's evidence is the first bit.
  EXPECT_EQ(CAMPAIGNSHIPSTILLNEEDED(c.runtime, c.state, 0), -1);
  // Replaces the evidence rather than adding to it: now ship 0 has counted and ship 1 has not.
  c.runtime.EVIDENCE[1] = 1;
  EXPECT_EQ(CAMPAIGNSHIPSTILLNEEDED(c.runtime, c.state, 0), 0) << "ship 0 already counted";
  // Sites are 0 to 62: the last by its variant bit, none past either end,
  // even with every variant bit set.
  c.runtime.VARIANT = int64_t{1} << 62;
  EXPECT_EQ(CAMPAIGNSITESTILLNEEDED(c.runtime, c.state, 62), -1);
  c.runtime.VARIANT = -1;
  // A VARIANT of -1 also sets bit 63, so site 63 is turned down by its range and not by a clear
  // bit.
  for (const int64_t site : {int64_t{-1}, int64_t{63}}) EXPECT_EQ(CAMPAIGNSITESTILLNEEDED(c.runtime, c.state, site), 0) << site;
}
