// Command availability and the targeting sub-modes' action widgets.
#include "client/operations/availability.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "client/campaign/campaignpacing.h"
#include "client/operations/captions.h"
#include "client/operations/orderpath.h"
#include "client/presentation/presentationstate.h"
#include "opsfixture.h"
#include "client/screens/operations.h"
#include "rules/energy.h"
#include "rules/mines.h"
#include "rules/movement.h"
#include "rules/schedule.h"
#include "rules/scheduleinternal.h"
#include "rules/status.h"
#include "rules/transporter.h"
#include "ships/setup.h"

namespace {

// These twelve ids are what shownActions looks up, so a wrongly shown widget is noticed only if
// its id stands here or in that method's own short list. Two ids serve more than their names say:
// damage_active is the photon weapon's control, and photon_commit is both the fire button of a
// weapon and the team command.
const char* const ACTIONS[] = {"damage_active",  "pulser_control",    "plasma_control", "drone_control",
                               "disruptor_control", "sensor_scan",    "deploy_mine",    "deploy_countermeasure",
                               "tractor_control", "move_control",     "photon_commit",  "repair_deflectors"};

// Each test gets a new fixture and so a new training match, still in energy allocation. Tests then
// call begin, or start operations themselves, then frame to refresh the widgets, and read them
// with visible, caption or shownActions.
class Availability : public OperationsWidgetTest {
 protected:
  void SetUp() override {
    OperationsWidgetTest::SetUp();
    match = std::make_unique<GAMESTATE>();
    // A fatal failure in SetUp makes the framework skip the test body, so no test runs on a
    // half-built match.
    ASSERT_TRUE(GAMEINITIALIZETRAINING(*match));
  }
  // Power every bank twice over and begin operations.
  int64_t begin() {
    CLONESHIP& acting = match->SHIPS[0];
    // Banks are served in this order, so the sensors draw on the pool first and later banks may
    // get nothing. A negative index means there is no bank to power and has to be skipped before
    // BANKS is indexed with it.
    for (const int64_t bank : {acting.SENSORBANK, acting.TRACTORBANK, acting.PHOTONBANK, acting.PULSERBANK,
                               acting.TRANSPORTERBANK, acting.IMPULSEBANK, acting.DISRUPTORBANK})
      // The pool cannot fill every bank twice over: a bank it runs short for
      // stays as it was, and the answers compared below are the rules' own
      // for whatever the banks then hold.
      if (bank >= 0) (void)ENERGYASSIGN(acting.ENERGY, bank, acting.ENERGY.BANKS[bank].REQUIRED * 2);
    // This is EXPECT because ASSERT can only be used in a function returning void. Callers
    // therefore check that the returned ship is not negative before they go on.
    EXPECT_TRUE(OPERATIONSBEGIN(match->OPERATIONS, *match));
    return OPERATIONSGETACTIVEPARTICIPANT(match->OPERATIONS, *match);
  }
  std::set<std::string> shownActions() {
    std::set<std::string> s;
    for (const char* id : ACTIONS)
      if (visible(id)) s.insert(id);
    // These three are no targeting commands, yet they count as shown. None of the expected sets in
    // the sub-mode table holds them, so a sub-mode that leaves one visible fails its row.
    for (const char* id : {"relinquish", "skip_remaining", "return_simcon"})
      if (visible(id)) s.insert(id);
    return s;
  }
  // Stands for one refresh of the widgets. The movement sub-mode goes only to the last call, which
  // is also the only one that sees the match.
  void frame(WEAPONCONTROL weapon, bool scan, OPERATIONSDEPLOYMENTSUBMODE deployment, OPERATIONSTEAMSUBMODE team,
             OPERATIONSTRACTORSUBMODE tractor, OPERATIONSMOVEMENTTARGETINGSUBMODE movement) {
    // Switching the action widgets off first keeps a row from depending on what the row before it
    // left shown.
    SETOPERATIONSACTIONWIDGETSACTIVE(false);
    UPDATEOPERATIONSMODEWIDGETVISIBILITY(weapon, scan, deployment, team, tractor);
    UPDATEOPERATIONSCOMMANDAVAILABILITY(*match, weapon, scan, deployment, team, tractor, movement);
  }
  std::unique_ptr<GAMESTATE> match;
};

TEST_F(Availability, SubModesAgainstTheVisibleSet) {
  // Without an acting ship every command is hidden, and the rows below would all compare against
  // an empty set.
  ASSERT_GE(begin(), 0);
  using NAMES = std::set<std::string>;
  // Each row gives one combination of sub-modes and the full set of widgets it may show. The set
  // is exact: an extra widget fails the row just as a missing one does.
  const struct {
    const char* what;
    WEAPONCONTROL weapon;
    bool scan;
    OPERATIONSDEPLOYMENTSUBMODE deployment;
    OPERATIONSTEAMSUBMODE team;
    OPERATIONSTRACTORSUBMODE tractor;
    OPERATIONSMOVEMENTTARGETINGSUBMODE movement;
    NAMES shown;
    const char* changedid;
    const char* caption;
  } rows[] = {
      {"tractor", WEAPONCONTROL_NONE, false, OPERATIONSDEPLOYMENTNONE, OPERATIONSTEAMNONE, OPERATIONSTRACTORCHOOSECONTACT, OPERATIONSMOVEMENTTARGETINGNONE, NAMES{"tractor_control"}, "tractor_control", "Cancel Tow Move"},
      {"mine", WEAPONCONTROL_NONE, false, OPERATIONSDEPLOYMENTMINE, OPERATIONSTEAMNONE, OPERATIONSTRACTORNONE, OPERATIONSMOVEMENTTARGETINGNONE, NAMES{"deploy_mine"}, "deploy_mine", nullptr},
      {"pod", WEAPONCONTROL_NONE, false, OPERATIONSDEPLOYMENTPOD, OPERATIONSTEAMNONE, OPERATIONSTRACTORNONE, OPERATIONSMOVEMENTTARGETINGNONE, NAMES{"deploy_countermeasure"}, "deploy_countermeasure", nullptr},
      {"team", WEAPONCONTROL_NONE, false, OPERATIONSDEPLOYMENTNONE, OPERATIONSTEAMSABOTAGE, OPERATIONSTRACTORNONE, OPERATIONSMOVEMENTTARGETINGNONE, NAMES{"photon_commit"}, "photon_commit", "Cancel Team"},
      {"scan keeps damage control", WEAPONCONTROL_NONE, true, OPERATIONSDEPLOYMENTNONE, OPERATIONSTEAMNONE, OPERATIONSTRACTORNONE, OPERATIONSMOVEMENTTARGETINGNONE, NAMES{"sensor_scan", "repair_deflectors"}, nullptr, nullptr},
      {"photon torpedoes", WEAPONCONTROL_PHOTON, false, OPERATIONSDEPLOYMENTNONE, OPERATIONSTEAMNONE, OPERATIONSTRACTORNONE, OPERATIONSMOVEMENTTARGETINGNONE, NAMES{"photon_commit", "damage_active"}, "photon_commit", "Commit Fire"},
      {"pulsers", WEAPONCONTROL_PULSER, false, OPERATIONSDEPLOYMENTNONE, OPERATIONSTEAMNONE, OPERATIONSTRACTORNONE, OPERATIONSMOVEMENTTARGETINGNONE, NAMES{"photon_commit", "pulser_control"}, nullptr, nullptr},
      {"plasma", WEAPONCONTROL_PLASMA, false, OPERATIONSDEPLOYMENTNONE, OPERATIONSTEAMNONE, OPERATIONSTRACTORNONE, OPERATIONSMOVEMENTTARGETINGNONE, NAMES{"photon_commit", "plasma_control"}, nullptr, nullptr},
      {"disruptors", WEAPONCONTROL_DISRUPTOR, false, OPERATIONSDEPLOYMENTNONE, OPERATIONSTEAMNONE, OPERATIONSTRACTORNONE, OPERATIONSMOVEMENTTARGETINGNONE, NAMES{"photon_commit", "disruptor_control"}, nullptr, nullptr},
      {"drones", WEAPONCONTROL_DRONE, false, OPERATIONSDEPLOYMENTNONE, OPERATIONSTEAMNONE, OPERATIONSTRACTORNONE, OPERATIONSMOVEMENTTARGETINGNONE, NAMES{"photon_commit", "drone_control"}, nullptr, nullptr},
      {"movement targeting", WEAPONCONTROL_NONE, false, OPERATIONSDEPLOYMENTNONE, OPERATIONSTEAMNONE, OPERATIONSTRACTORNONE, OPERATIONSMOVEMENTTARGETINGDESTINATION, NAMES{"move_control"}, nullptr, nullptr},
      {"movement beats a weapon", WEAPONCONTROL_PULSER, false, OPERATIONSDEPLOYMENTNONE, OPERATIONSTEAMNONE, OPERATIONSTRACTORNONE, OPERATIONSMOVEMENTTARGETINGDESTINATION, NAMES{"move_control"}, nullptr, nullptr},
  };
  // The match is not changed between rows, so a difference in the shown set comes from the
  // sub-mode arguments alone.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    frame(r.weapon, r.scan, r.deployment, r.team, r.tractor, r.movement);
    EXPECT_EQ(shownActions(), r.shown);
    // A null caption means the row checks visibility only, and it must not reach a string
    // comparison. The changed id is read only here, so the mine and pod rows name one without
    // using it.
    if (r.caption) {
      EXPECT_EQ(caption(r.changedid), r.caption);
    }
  }
  frame(WEAPONCONTROL_PHOTON, false, OPERATIONSDEPLOYMENTNONE, OPERATIONSTEAMNONE, OPERATIONSTRACTORNONE, OPERATIONSMOVEMENTTARGETINGNONE);
  // With photons selected two buttons change: photon_commit fires, as its row above checks, while
  // damage_active turns into the cancel button. This text and the ones after it are compared with
  // the caption functions instead of literals because the wording depends on the selected content.
  EXPECT_EQ(caption("damage_active"), CLIENTWEAPONCANCELCAPTION(WEAPON_PHOTON));
  frame(WEAPONCONTROL_NONE, false, OPERATIONSDEPLOYMENTMINE, OPERATIONSTEAMNONE, OPERATIONSTRACTORNONE, OPERATIONSMOVEMENTTARGETINGNONE);
  EXPECT_EQ(caption("deploy_mine"), CLIENTDEPLOYMENTCANCELCAPTION());
  frame(WEAPONCONTROL_NONE, true, OPERATIONSDEPLOYMENTNONE, OPERATIONSTEAMNONE, OPERATIONSTRACTORNONE, OPERATIONSMOVEMENTTARGETINGNONE);
  EXPECT_EQ(caption("sensor_scan"), CLIENTSCANCANCELCAPTION());
  // Out of a sub-mode the captions come back.
  frame(WEAPONCONTROL_NONE, false, OPERATIONSDEPLOYMENTNONE, OPERATIONSTEAMNONE, OPERATIONSTRACTORNONE, OPERATIONSMOVEMENTTARGETINGNONE);
  // The scan frame just before left sensor_scan with its cancel caption, and the photon frame did
  // the same to damage_active, so a caption that is not written back on leaving a sub-mode shows
  // up here.
  EXPECT_EQ(caption("damage_active"), CLIENTWEAPONCAPTION(WEAPON_PHOTON));
  EXPECT_EQ(caption("sensor_scan"), CLIENTSCANCAPTION());
}

// The expected values are asked of the rules on the same match, so the test holds however far the
// energy pool reached in begin.
TEST_F(Availability, EachRowIsTheRulesAnswer) {
  const int64_t ship = begin();
  ASSERT_GE(ship, 0);
  frame(WEAPONCONTROL_NONE, false, OPERATIONSDEPLOYMENTNONE, OPERATIONSTEAMNONE, OPERATIONSTRACTORNONE, OPERATIONSMOVEMENTTARGETINGNONE);
  // Either kind of move is enough to show the one move button.
  EXPECT_EQ(visible("move_control"), GAMECANACTIVESHIPIMPULSEMOVE(*match) || GAMECANACTIVESHIPMOVE(*match));
  EXPECT_EQ(visible("damage_active"), CLIENTACTIVESHIPCANFIREWEAPON(*match, WEAPON_PHOTON));
  EXPECT_EQ(visible("pulser_control"), CLIENTACTIVESHIPCANFIREWEAPON(*match, WEAPON_PULSER));
  EXPECT_EQ(visible("disruptor_control"), CLIENTACTIVESHIPCANFIREWEAPON(*match, WEAPON_DISRUPTOR));
  EXPECT_EQ(visible("plasma_control"), CLIENTACTIVESHIPCANFIREWEAPON(*match, WEAPON_PLASMA));
  EXPECT_EQ(visible("drone_control"), CLIENTACTIVESHIPCANFIREWEAPON(*match, WEAPON_DRONE));
  EXPECT_EQ(visible("sensor_scan"), CLIENTACTIVESHIPCANSCAN(*match));
  EXPECT_EQ(visible("tractor_control"), CLIENTACTIVESHIPCANTRACTOR(*match));
  EXPECT_EQ(visible("repair_deflectors"), GAMEGETDAMAGECONTROLAVAILABILITY(*match, ship) == DAMAGECONTROL_AVAILABLE);
  int64_t range = 0;
  // The range is filled in by the call on the left, so it has to be tested after it. Success with
  // a range of 0 still hides the team command.
  const bool transporter = GAMEGETACTIVETRANSPORTERRANGE(*match, range) && range > 0;
  EXPECT_EQ(visible("photon_commit"), transporter);
  EXPECT_EQ(visible("deploy_mine"), visible("deploy_countermeasure")) << "always together";
  // At least some commands are there for a powered training ship.
  EXPECT_TRUE(visible("move_control") || visible("pulser_control") || visible("sensor_scan"));
  // Campaign pacing always offers the move.
  PRESENTATION.CAMPAIGNACTIVE = -1;
  // Confirms that the campaign flag really turned the pacing on; otherwise the last check would
  // only repeat the ordinary move rule.
  ASSERT_TRUE(CLIENTUSESCAMPAIGNPACING());
  // An empty energy pool rules out stored energy as the reason the move is offered.
  match->SHIPS[ship].ENERGY = ENERGYPOOL{};
  frame(WEAPONCONTROL_NONE, false, OPERATIONSDEPLOYMENTNONE, OPERATIONSTEAMNONE, OPERATIONSTRACTORNONE, OPERATIONSMOVEMENTTARGETINGNONE);
  EXPECT_TRUE(visible("move_control"));
}

// The team and the deployment commands need a transporter with range, and the
// deployments stock besides: a blind ship (sensor accuracy 0) has none, one
// point of accuracy is enough.
TEST_F(Availability, TransporterCommandsNeedRangeAndDeploymentsStock) {
  CLONESHIP& acting = match->SHIPS[0];
  ASSERT_GE(acting.TRANSPORTERBANK, 0);
  ASSERT_GE(acting.TRANSPORTERCOST, 1);
  // Only the transporter is powered, with exactly its cost, and before operations begin. That
  // leaves accuracy and stock as the only values that differ between the cases.
  ASSERT_TRUE(ENERGYASSIGN(acting.ENERGY, acting.TRANSPORTERBANK, acting.TRANSPORTERCOST));
  ASSERT_TRUE(OPERATIONSBEGIN(match->OPERATIONS, *match));
  // The cases edit ship 0 directly, which says something about the widgets only while ship 0 is
  // the one acting.
  ASSERT_EQ(OPERATIONSGETACTIVEPARTICIPANT(match->OPERATIONS, *match), 0);
  struct Case { const char* what; int64_t accuracy, stock; bool team, deploy; };
  // The first case has stock but no accuracy and shows neither command, so stock cannot make up
  // for range. The third has accuracy but no stock and splits the two: the team is offered, the
  // deployments are not.
  const Case cases[] = {
      {"a blind ship", 0, 2, false, false},
      {"one point of accuracy", 1, 2, true, true},
      {"full accuracy, no stock", 100, 0, true, false},
      {"full accuracy, one in stock", 100, 1, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    acting.SENSORACCURACY = c.accuracy;
    acting.DEPLOYSTOCK = c.stock;
    frame(WEAPONCONTROL_NONE, false, OPERATIONSDEPLOYMENTNONE, OPERATIONSTEAMNONE, OPERATIONSTRACTORNONE, OPERATIONSMOVEMENTTARGETINGNONE);
    EXPECT_EQ(visible("photon_commit"), c.team);
    EXPECT_EQ(visible("deploy_mine"), c.deploy);
    EXPECT_EQ(visible("deploy_countermeasure"), c.deploy);
  }
}

// begin is deliberately not called, so the match stays in the phase SetUp left it in. The empty
// set also covers relinquish, skip_remaining and return_simcon.
TEST_F(Availability, NoActingShipHidesEveryCommand) {
  // Energy allocation: nobody acts.
  frame(WEAPONCONTROL_NONE, false, OPERATIONSDEPLOYMENTNONE, OPERATIONSTEAMNONE, OPERATIONSTRACTORNONE, OPERATIONSMOVEMENTTARGETINGNONE);
  EXPECT_EQ(shownActions(), std::set<std::string>{});
}

}  // namespace
