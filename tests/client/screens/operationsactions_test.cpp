// The command bar's orders on the fixture cruisers (Vega acting, Altair a
// hostile 60 units off): which sub-mode each start refuses, cancels or
// clears, the weapon controls' begin, switch and commit, the commit's texts
// and cues on each route, what a local commit shows of its own fire, damage
// control's dialog or feedback, the campaign actions and the chart, and the
// handoff orders.
#include "client/screens/operationsactions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/operations/availability.h"
#include "client/operations/captions.h"
#include "client/operations/capture.h"
#include "client/operations/damagecontrol.h"
#include "client/operations/effectqueue.h"
#include "client/operations/maptargeting.h"
#include "client/operations/noticequeue.h"
#include "client/operations/operationsstate.h"
#include "client/operations/orderpath.h"
#include "client/campaign/campaignpacing.h"
#include "client/operations/prompts.h"
#include "client/operations/transporterteam.h"
#include "client/presentation/presentationstate.h"
#include "client/screens/operations.h"
#include "client/screens/operationsflow.h"
#include "client/screens/screenstate.h"
#include "gui/core/button.h"
#include "operationsfixture.h"
#include "client/operations/orderpathfakes.h"
#include "client/operations/gateowners.h"
#include "platform/input.h"
#include "support/executor_fixture.h"

namespace {

// The sub-modes an order reads and changes.
struct MODES {
  WEAPONCONTROL WEAPON = WEAPONCONTROL_NONE;
  int64_t SCAN = 0;
  OPERATIONSTRACTORSUBMODE TRACTOR = OPERATIONSTRACTORNONE;
  OPERATIONSDEPLOYMENTSUBMODE DEPLOY = OPERATIONSDEPLOYMENTNONE;
  OPERATIONSTEAMSUBMODE TEAM = OPERATIONSTEAMNONE;
  CAMPAIGNACTION ACTION = CAMPAIGNACTIONNONE;
  OPERATIONSMOVEMENTTARGETINGSUBMODE MOVE = OPERATIONSMOVEMENTTARGETINGNONE;
  bool operator==(const MODES&) const = default;
};
std::ostream& operator<<(std::ostream& os, const MODES& m) {
  return os << "{weapon " << static_cast<int64_t>(m.WEAPON) << ", scan " << m.SCAN << ", tractor " << static_cast<int64_t>(m.TRACTOR)
            << ", deploy " << static_cast<int64_t>(m.DEPLOY) << ", team " << static_cast<int64_t>(m.TEAM) << ", action "
            << static_cast<int64_t>(m.ACTION) << ", move " << static_cast<int64_t>(m.MOVE) << "}";
}

MODES readModes() {
  return {OPERATIONSSTATE.WEAPONCONTROLMODE,
          OPERATIONSSTATE.SCANTARGETING,
          OPERATIONSSTATE.OPERATIONSTRACTORMODE,
          OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE,
          OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMMODE,
          OPERATIONSSTATE.CAMPAIGNACTIONMODE,
          OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE};
}
void setModes(const MODES& m) {
  OPERATIONSSTATE.WEAPONCONTROLMODE = m.WEAPON;
  OPERATIONSSTATE.SCANTARGETING = m.SCAN;
  OPERATIONSSTATE.OPERATIONSTRACTORMODE = m.TRACTOR;
  OPERATIONSSTATE.OPERATIONSTRACTORTARGETOBJECTINDEX = m.TRACTOR == OPERATIONSTRACTORCHOOSEDESTINATION ? 1 : -1;
  OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE = m.DEPLOY;
  OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMMODE = m.TEAM;
  OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMPOINTS = m.TEAM == OPERATIONSTEAMREPAIR ? 3 : 0;
  OPERATIONSSTATE.CAMPAIGNACTIONMODE = m.ACTION;
  OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE = m.MOVE;
  OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETSHIPINDEX = m.MOVE != OPERATIONSMOVEMENTTARGETINGNONE ? 0 : -1;
}


// The tests put the recorder in place of the order path where they need it.
class OperationsActions : public OperationsTest {
 protected:
  void setUpMatch() override {
    auto fixture = FIXTUREEXECUTORMATCH();
    FIXTUREREPAIRCREW(*fixture);
    // Altair a clear contact, so that the command bar offers the pulse
    // cannons as it offers the other weapons.
    fixture->SHIPS[0].SENSORRADIUS = 100;
    OPERATIONSSTATE.CLIENTGAMESTATE = *fixture;
  }
  void afterFirstFrame() override {
    OPERATIONSPRESENTATIONQUEUESCLEAR();
    OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "before";
  }
  bool recordsCommands() const override { return false; }
  // Commands the recorder takes after the turn completes.
  static bool completeTurn(const ORDERPATHORDER& c, std::string& status, const ORDERPATHBOOKS& books) {
    record(c, status, books);
    OPERATIONSSTATE.CLIENTGAMESTATE.TURNCOMPLETE = -1;
    return true;
  }
  // The orders alone, with this frame's shortcut and, when given, a click on
  // the button (shown first), over the command bar the last frame's
  // availability left for the sub-modes that run.
  static void order(int64_t shortcut, const char* button = nullptr) {
    UPDATEOPERATIONSCOMMANDWIDGETS(OPERATIONSSTATE.CLIENTGAMESTATE);
    if (button) {
      SETWIDGETACTIVE(button, -1);
      press(button);
    }
    OPERATIONSSTATE.OPERATIONSFRAME = OPERATIONSFRAMEVALUES{};
    OPERATIONSSTATE.OPERATIONSFRAME.COMMANDSHORTCUT = shortcut;
    OPERATIONSACTIONBUTTONS();
  }
  // One frame with the key held, then one with it released.
  void tap(int64_t scancode) {
    INPUT_MOCKKEY(scancode, 1);
    frame();
    INPUT_MOCKKEY(scancode, 0);
    frame();
  }
  // The mission chart button comes with the chart's widgets; the test makes its own.
  static void chartButton() {
    if (!W("ops_campaign_chart")) GUI_ADDWIDGET(BUTTON_CREATE("ops_campaign_chart", "Mission chart", 0, 0, 120, 30, nullptr));
  }
  int64_t tractorRange() {
    int64_t range = 0;
    EXPECT_TRUE(GAMEGETACTIVETRACTORRANGE(game(), range));
    EXPECT_GT(range, 0);
    return range;
  }
};

// How the sub-modes exclude one another: each start against what runs.
TEST_F(OperationsActions, TheSubModesExcludeOneAnother) {
  const std::string ready = "Tow field ready. Select a contact within range " + std::to_string(tractorRange()) + ".";
  const std::string refusedtractor = "Cancel the current targeting control before using the tractor.";
  const std::string refusedmove = "Cancel the current targeting control before moving.";
  const std::string scanon = "Survey scan active: select a target within effective array range.";
  const std::string scanoff = "Survey scan cancelled.";
  const std::string pulseron = "Pulse cannon control active: select direct-fire targets on the map.";
  const std::string team = "Transport team control ready. Choose a team.";
  struct Case {
    const char* what;
    MODES before;
    int64_t shortcut;
    const char* button;
    MODES after;
    std::string status;
    std::vector<SOUNDCUE> cues;
    bool campaign = false;
  };
  const Case cases[] = {
      // tractor
      {"tractor refused by a weapon", {.WEAPON = WEAPONCONTROL_PULSER}, 11, nullptr, {.WEAPON = WEAPONCONTROL_PULSER}, refusedtractor, {SOUNDCUEREFUSED}},
      {"tractor refused by the scan", {.SCAN = -1}, 11, nullptr, {.SCAN = -1}, refusedtractor, {SOUNDCUEREFUSED}},
      {"tractor refused by a deployment", {.DEPLOY = OPERATIONSDEPLOYMENTMINE}, 11, nullptr, {.DEPLOY = OPERATIONSDEPLOYMENTMINE}, refusedtractor, {SOUNDCUEREFUSED}},
      {"tractor refused by a team", {.TEAM = OPERATIONSTEAMREPAIR}, 11, nullptr, {.TEAM = OPERATIONSTEAMREPAIR}, refusedtractor, {SOUNDCUEREFUSED}},
      {"tractor clears a campaign action and movement", {.ACTION = CAMPAIGNACTIONTOW, .MOVE = OPERATIONSMOVEMENTTARGETINGDESTINATION}, 11, nullptr, {.TRACTOR = OPERATIONSTRACTORCHOOSECONTACT}, ready,
       {SOUNDCUEACKNOWLEDGE}},
      {"tractor's destination cancelled beside a weapon", {.WEAPON = WEAPONCONTROL_PULSER, .TRACTOR = OPERATIONSTRACTORCHOOSEDESTINATION}, 11, nullptr, {.WEAPON = WEAPONCONTROL_PULSER},
       "Tow field movement cancelled.", {SOUNDCUECANCEL}},
      // scan
      {"scan starts", {}, 6, nullptr, {.SCAN = -1}, scanon, {}},
      {"scan during a weapon only reports the scan cancelled", {.WEAPON = WEAPONCONTROL_PULSER}, 6, nullptr, {.WEAPON = WEAPONCONTROL_PULSER}, scanoff, {}},
      {"scan during the tractor", {.TRACTOR = OPERATIONSTRACTORCHOOSECONTACT}, 6, nullptr, {.TRACTOR = OPERATIONSTRACTORCHOOSECONTACT}, scanoff, {}},
      {"scan again ends it", {.SCAN = -1}, 6, nullptr, {}, scanoff, {}},
      {"scan clears nothing", {.DEPLOY = OPERATIONSDEPLOYMENTMINE, .TEAM = OPERATIONSTEAMREPAIR, .ACTION = CAMPAIGNACTIONHAIL}, 6, nullptr,
       {.SCAN = -1, .DEPLOY = OPERATIONSDEPLOYMENTMINE, .TEAM = OPERATIONSTEAMREPAIR, .ACTION = CAMPAIGNACTIONHAIL}, scanon, {}},
      // weapon control
      {"pulser begins", {}, 3, nullptr, {.WEAPON = WEAPONCONTROL_PULSER}, pulseron, {SOUNDCUEFIRECONTROL}},
      {"pulser over the photon control cancels it", {.WEAPON = WEAPONCONTROL_PHOTON}, 3, nullptr, {}, "Burst missile control cancelled.",
       {SOUNDCUECANCEL}},
      {"pulser over the scan cancels the scan", {.SCAN = -1}, 3, nullptr, {}, scanoff, {SOUNDCUECANCEL}},
      {"pulser during the tractor cancels nothing", {.TRACTOR = OPERATIONSTRACTORCHOOSECONTACT}, 3, nullptr, {.TRACTOR = OPERATIONSTRACTORCHOOSECONTACT}, "before", {}},
      {"pulser beside a deployment, a team and an action", {.DEPLOY = OPERATIONSDEPLOYMENTMINE, .TEAM = OPERATIONSTEAMREPAIR, .ACTION = CAMPAIGNACTIONTRANSFER}, 3, nullptr,
       {.WEAPON = WEAPONCONTROL_PULSER, .DEPLOY = OPERATIONSDEPLOYMENTMINE, .TEAM = OPERATIONSTEAMREPAIR, .ACTION = CAMPAIGNACTIONTRANSFER}, pulseron, {SOUNDCUEFIRECONTROL}},
      // campaign action
      {"an action keeps the weapon and the team, clears the rest", {.WEAPON = WEAPONCONTROL_PULSER, .TRACTOR = OPERATIONSTRACTORCHOOSEDESTINATION, .DEPLOY = OPERATIONSDEPLOYMENTMINE, .TEAM = OPERATIONSTEAMREPAIR,
       .MOVE = OPERATIONSMOVEMENTTARGETINGDESTINATION}, 0, "campaign_hail", {.WEAPON = WEAPONCONTROL_PULSER, .TEAM = OPERATIONSTEAMREPAIR, .ACTION = CAMPAIGNACTIONHAIL}, "Hail ready: select a contact on the map.",
       {}, true},
      {"an action keeps the scan", {.SCAN = -1}, 0, "campaign_dock", {.SCAN = -1, .ACTION = CAMPAIGNACTIONDOCK},
       "Dock ready: select a contact on the map.", {}, true},
      // transporter team dialog
      {"commit instead of the dialog while a weapon runs", {.WEAPON = WEAPONCONTROL_PULSER}, 0, "photon_commit", {.WEAPON = WEAPONCONTROL_PULSER},
       "Allocate at least one weapon round before committing.", {SOUNDCUEREFUSED}},
      {"the dialog clears a deployment, an action and the scan", {.SCAN = -1, .DEPLOY = OPERATIONSDEPLOYMENTMINE, .ACTION = CAMPAIGNACTIONTOW}, 10, nullptr,
       {}, team, {SOUNDCUEACKNOWLEDGE}},
      {"the dialog keeps the tractor choosing a contact", {.TRACTOR = OPERATIONSTRACTORCHOOSECONTACT}, 0, "photon_commit", {.TRACTOR = OPERATIONSTRACTORCHOOSECONTACT}, team,
       {SOUNDCUEACKNOWLEDGE}},
      {"team targeting cancelled", {.TEAM = OPERATIONSTEAMREPAIR}, 10, nullptr, {}, "Transport team targeting cancelled.", {SOUNDCUECANCEL}},
      // movement
      {"move refused by a weapon", {.WEAPON = WEAPONCONTROL_PULSER}, 1, nullptr, {.WEAPON = WEAPONCONTROL_PULSER}, refusedmove, {SOUNDCUEREFUSED}},
      {"move refused by the scan", {.SCAN = -1}, 2, nullptr, {.SCAN = -1}, refusedmove, {SOUNDCUEREFUSED}},
      {"move refused by a deployment", {.DEPLOY = OPERATIONSDEPLOYMENTPOD}, 1, nullptr, {.DEPLOY = OPERATIONSDEPLOYMENTPOD}, refusedmove, {SOUNDCUEREFUSED}},
      {"move refused by the tractor", {.TRACTOR = OPERATIONSTRACTORCHOOSECONTACT}, 1, nullptr, {.TRACTOR = OPERATIONSTRACTORCHOOSECONTACT}, refusedmove, {SOUNDCUEREFUSED}},
      {"move refused by a team", {.TEAM = OPERATIONSTEAMSABOTAGE}, 1, nullptr, {.TEAM = OPERATIONSTEAMSABOTAGE}, refusedmove, {SOUNDCUEREFUSED}},
      {"move refused by an action", {.ACTION = CAMPAIGNACTIONSCAN}, 0, "move_control", {.ACTION = CAMPAIGNACTIONSCAN}, refusedmove, {SOUNDCUEREFUSED}},
      {"move again cancels it", {.MOVE = OPERATIONSMOVEMENTTARGETINGDESTINATION}, 1, nullptr, {}, "Movement destination cancelled.", {SOUNDCUECANCEL}},
      {"move begins", {}, 0, "move_control", {.MOVE = OPERATIONSMOVEMENTTARGETINGDESTINATION}, "Select a destination within movement range.", {SOUNDCUEACKNOWLEDGE}},
      // damage control
      {"damage control clears all but the weapon", {.WEAPON = WEAPONCONTROL_PULSER, .TRACTOR = OPERATIONSTRACTORCHOOSEDESTINATION, .DEPLOY = OPERATIONSDEPLOYMENTMINE, .TEAM = OPERATIONSTEAMREPAIR, .ACTION = CAMPAIGNACTIONDOCK,
       .MOVE = OPERATIONSMOVEMENTTARGETINGDESTINATION}, 8, nullptr, {.WEAPON = WEAPONCONTROL_PULSER}, "Damage Control ready. Assign capacity across installed systems.", {SOUNDCUEACKNOWLEDGE}},
      {"damage control keeps the scan", {.SCAN = -1}, 0, "repair_deflectors", {.SCAN = -1},
       "Damage Control ready. Assign capacity across installed systems.", {SOUNDCUEACKNOWLEDGE}},
      // relinquish leaves movement targeting
      {"relinquish keeps movement", {.MOVE = OPERATIONSMOVEMENTTARGETINGDESTINATION}, 12, nullptr, {.MOVE = OPERATIONSMOVEMENTTARGETINGDESTINATION}, "Confirm ending this ship's current action.",
       {SOUNDCUEACKNOWLEDGE}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PRESENTATION.CAMPAIGNACTIVE = c.campaign ? -1 : 0;
    PRESENTATION.STANDALONEACTIVE = c.campaign ? -1 : 0;  // a standalone mission: no pacing
    CLIENTSEAM.ORDERPATHSEND = c.campaign ? record : ORDERPATHSEND;
    setModes(c.before);
    OPERATIONSFEEDBACKINITIALIZE(OPERATIONSSTATE.OPERATIONSFEEDBACK);
    OPERATIONSCONFIRMATIONINITIALIZE(OPERATIONSSTATE.OPERATIONSCONFIRMATION);
    TRANSPORTERTEAMCLOSE();
    DAMAGECONTROLCLOSE();
    // The feedback prompt and the team dialog stand open for damage control to close.
    const bool damagecontrol = c.shortcut == 8 || (c.button && std::string(c.button) == "repair_deflectors");
    if (damagecontrol) {
      ASSERT_TRUE(OPERATIONSFEEDBACKOPEN(OPERATIONSSTATE.OPERATIONSFEEDBACK, OPERATIONSPROMPTNOREPAIRCAPACITY, 0));
      OPERATIONSSTATE.TRANSPORTERTEAMMODALACTIVE = -1;
    }
    OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "before";
    CUERECORDER::PLAYED.clear();
    order(c.shortcut, c.button);
    EXPECT_EQ(readModes(), c.after);
    EXPECT_EQ(status(), c.status);
    std::vector<std::string> cues;
    for (SOUNDCUE cue : c.cues)
      for (const std::string& played : CUERECORDER::OF(cue)) cues.push_back(played);
    EXPECT_EQ(CUERECORDER::PLAYED, cues);
    if (c.status == team) {
      EXPECT_EQ(OPERATIONSSTATE.TRANSPORTERTEAMMODALACTIVE, -1) << "the dialog opened";
    }
    if (damagecontrol) {
      EXPECT_EQ(OPERATIONSSTATE.DAMAGECONTROLMODALACTIVE, -1);
      EXPECT_FALSE(OPERATIONSFEEDBACKISACTIVE(OPERATIONSSTATE.OPERATIONSFEEDBACK));
      EXPECT_EQ(OPERATIONSSTATE.TRANSPORTERTEAMMODALACTIVE, 0);
      EXPECT_EQ(OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMPOINTS, 0);
    }
    if (c.before.TRACTOR != OPERATIONSTRACTORNONE && c.after.TRACTOR == OPERATIONSTRACTORNONE) {
      EXPECT_EQ(OPERATIONSSTATE.OPERATIONSTRACTORTARGETOBJECTINDEX, -1);
    }
    // A weapon the rules began ends again before the next case.
    if (OPERATIONSSTATE.WEAPONCONTROLMODE == WEAPONCONTROL_PULSER && c.before.WEAPON == WEAPONCONTROL_NONE) GAMECANCELACTIVEPULSERFIRECONTROL(game());
  }
}

// With the pulser control active, D cancels it and starts nothing; the next D
// starts the disruptor. N does not commit while a weapon runs.
TEST_F(OperationsActions, AnotherWeaponFirstCancelsThenStarts) {
  CLONESHIP& vega = game().SHIPS[0];
  // The warp drive's energy goes to the disruptors.
  ASSERT_TRUE(ENERGYASSIGN(vega.ENERGY, vega.WARPBANK, -vega.ENERGY.BANKS[vega.WARPBANK].ALLOCATED));
  ASSERT_TRUE(ENERGYASSIGN(vega.ENERGY, vega.DISRUPTORBANK, vega.DISRUPTORENERGY));
  ASSERT_GT(GAMEDISRUPTORROUNDSAVAILABLE(game(), 0), 0);
  tap(SCANCODE_P);
  EXPECT_EQ(OPERATIONSSTATE.WEAPONCONTROLMODE, WEAPONCONTROL_PULSER);
  EXPECT_EQ(GAMEGETACTIVEFIRECONTROLWEAPON(game()), WEAPON_PULSER);
  EXPECT_TRUE(shown("photon_commit"));
  EXPECT_FALSE(shown("repair_deflectors"));
  tap(SCANCODE_N);
  EXPECT_EQ(OPERATIONSSTATE.WEAPONCONTROLMODE, WEAPONCONTROL_PULSER) << "N with a weapon control active does nothing";
  EXPECT_EQ(status(), "Pulse cannon control active: select direct-fire targets on the map.");
  tap(SCANCODE_D);
  EXPECT_EQ(OPERATIONSSTATE.WEAPONCONTROLMODE, WEAPONCONTROL_NONE);
  EXPECT_EQ(GAMEGETACTIVEFIRECONTROLWEAPON(game()), std::nullopt) << "the pulser plan closed in the rules";
  EXPECT_EQ(status(), "Pulse cannon control cancelled.");
  tap(SCANCODE_D);
  EXPECT_EQ(OPERATIONSSTATE.WEAPONCONTROLMODE, WEAPONCONTROL_DISRUPTOR);
  EXPECT_EQ(GAMEGETACTIVEFIRECONTROLWEAPON(game()), WEAPON_DISRUPTOR);
  EXPECT_EQ(status(), "Arc cannon control active: select direct-fire targets on the map.");
}

// The orders wait while anything else holds the frame: the P that would
// begin the pulser control does nothing, and the rules' plan stays closed.
TEST_F(OperationsActions, NothingStartsWhileTheFrameIsHeld) {
  struct Case {
    const char* what;
    void (*hold)();
  };
  const Case cases[] = {
      {"halted", [] { OPERATIONSSTATE.OPERATIONSHALTED = -1; }},
      {"the scenario exit asks", [] { CLIENT.SCENARIOEXITSTEP = OPERATIONSEXITASKQUIT; }},
      {"a critical notice queued",
       [] {
         OPERATIONSCRITICALNOTICEAPPENDCUE(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES, CRITICALNOTICE_DEVICEHIT, 1, 2, 5,
                                           0, 0, 100);
       }},
      {"the feedback prompt", [] { ASSERT_TRUE(OPERATIONSFEEDBACKOPEN(OPERATIONSSTATE.OPERATIONSFEEDBACK, OPERATIONSPROMPTNOREPAIRCONTROL, 0)); }},
      {"the confirmation",
       [] { ASSERT_TRUE(OPERATIONSCONFIRMATIONOPEN(OPERATIONSSTATE.OPERATIONSCONFIRMATION, OPERATIONSPROMPTRELINQUISH, 0)); }},
      {"the transporter team dialog", [] { ASSERT_TRUE(TRANSPORTERTEAMOPEN(OPERATIONSSTATE.CLIENTGAMESTATE)); }},
      {"the damage control dialog", [] { ASSERT_TRUE(DAMAGECONTROLOPEN(OPERATIONSSTATE.CLIENTGAMESTATE, 0)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.hold();
    INPUT_MOCKKEY(SCANCODE_P, 1);
    frame();
    INPUT_MOCKKEY(SCANCODE_P, 0);
    EXPECT_EQ(OPERATIONSSTATE.WEAPONCONTROLMODE, WEAPONCONTROL_NONE);
    EXPECT_EQ(GAMEGETACTIVEFIRECONTROLWEAPON(game()), std::nullopt);
    OPERATIONSSTATE.OPERATIONSHALTED = 0;
    CLIENT.SCENARIOEXITSTEP = OPERATIONSEXITCLOSED;
    OPERATIONSPRESENTATIONQUEUESCLEAR();
    OPERATIONSFEEDBACKINITIALIZE(OPERATIONSSTATE.OPERATIONSFEEDBACK);
    OPERATIONSCONFIRMATIONINITIALIZE(OPERATIONSSTATE.OPERATIONSCONFIRMATION);
    TRANSPORTERTEAMCLOSE();
    DAMAGECONTROLCLOSE();
    frame();
  }
  tap(SCANCODE_P);
  EXPECT_EQ(OPERATIONSSTATE.WEAPONCONTROLMODE, WEAPONCONTROL_PULSER) << "a free frame begins it";
}

// A scan pressed during a weapon control shows the five weapon buttons for
// the frame and keeps the weapon.
TEST_F(OperationsActions, AScanDuringAWeaponKeepsIt) {
  tap(SCANCODE_P);
  ASSERT_EQ(OPERATIONSSTATE.WEAPONCONTROLMODE, WEAPONCONTROL_PULSER);
  INPUT_MOCKKEY(SCANCODE_S, 1);
  frame();
  INPUT_MOCKKEY(SCANCODE_S, 0);
  EXPECT_EQ(status(), "Survey scan cancelled.");
  for (const char* id : {"damage_active", "pulser_control", "plasma_control", "drone_control", "disruptor_control"})
    EXPECT_TRUE(shown(id)) << id;
  EXPECT_EQ(OPERATIONSSTATE.WEAPONCONTROLMODE, WEAPONCONTROL_PULSER);
  EXPECT_EQ(OPERATIONSSTATE.SCANTARGETING, 0);
}

// A weapon without rounds says so and starts nothing.
TEST_F(OperationsActions, AWeaponWithoutRoundsIsUnavailable) {
  ASSERT_EQ(GAMEPLASMAROUNDSAVAILABLE(game(), 0), 0);
  order(7);
  EXPECT_EQ(OPERATIONSSTATE.WEAPONCONTROLMODE, WEAPONCONTROL_NONE);
  EXPECT_EQ(status(), "No armed plasma launcher rounds are available.");
  EXPECT_EQ(CUERECORDER::PLAYED, CUERECORDER::CUES({SOUNDCUEREFUSED}));
}

// A local commit fires the plan on the match by the executor: the fire cue
// 16 + kind, the resolved rounds, the buttons back; the effects and notices
// it added, and only those, are the match's and go to the presentation
// queues, volley after volley (the executor clears what one command gathers
// before each).
TEST_F(OperationsActions, ALocalCommitFiresAndShowsItsOwnFire) {
  GAMESTATE& g = game();
  CLONESHIP& own = g.SHIPS[0];
  const int64_t pulserEnergy = own.ENERGY.BANKS[own.PULSERBANK].ALLOCATED;
  // An entry an earlier step left: not this commit's.
  g.TACTICALEFFECTS.COUNT = 1;
  g.TACTICALEFFECTS.EFFECTS[0] = GAMETACTICALEFFECT{};
  g.TACTICALEFFECTS.EFFECTS[0].KIND = GAMEEFFECT_EXPLOSION;
  g.CRITICALNOTICES.COUNT = 1;
  g.CRITICALNOTICES.NOTICES[0] = GAMECRITICALNOTICE{CRITICALNOTICE_DEVICEHIT, 1, 2, 5, 0};
  order(3);
  ASSERT_EQ(OPERATIONSSTATE.WEAPONCONTROLMODE, WEAPONCONTROL_PULSER);
  ASSERT_TRUE(GAMEALLOCATEACTIVEPULSERROUND(g, 1));
  ASSERT_TRUE(GAMEALLOCATEACTIVEPULSERROUND(g, 1));
  CUERECORDER::PLAYED.clear();
  order(0, "photon_commit");
  EXPECT_EQ(status(), "2 pulse cannon round(s) resolved.");
  EXPECT_EQ(CUERECORDER::PLAYED, CUERECORDER::CUES({SOUNDCUEFIRE}));
  EXPECT_EQ(OPERATIONSSTATE.WEAPONCONTROLMODE, WEAPONCONTROL_NONE);
  EXPECT_EQ(GAMEGETACTIVEFIRECONTROLWEAPON(g), std::nullopt);
  EXPECT_FALSE(shown("photon_commit"));
  EXPECT_TRUE(shown("pulser_control"));
  EXPECT_TRUE(shown("repair_deflectors"));
  ASSERT_GE(g.TACTICALEFFECTS.COUNT, 2) << "a beam for each round";
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.COUNT, g.TACTICALEFFECTS.COUNT);
  for (int64_t i = 0; i < g.TACTICALEFFECTS.COUNT; ++i)
    EXPECT_NE(g.TACTICALEFFECTS.EFFECTS[i].KIND, GAMEEFFECT_EXPLOSION) << "the earlier entry is gone";
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.COUNT, g.CRITICALNOTICES.COUNT);
  // A second volley: the match holds its effects alone, not both volleys'.
  const int64_t firstVolley = g.TACTICALEFFECTS.COUNT;
  OPERATIONSPRESENTATIONQUEUESCLEAR();
  own.ENERGY.BANKS[own.PULSERBANK].ALLOCATED = pulserEnergy;  // the pulsers charged again
  order(3);
  ASSERT_EQ(OPERATIONSSTATE.WEAPONCONTROLMODE, WEAPONCONTROL_PULSER) << status();
  ASSERT_TRUE(GAMEALLOCATEACTIVEPULSERROUND(g, 1));
  order(0, "photon_commit");
  ASSERT_EQ(OPERATIONSSTATE.WEAPONCONTROLMODE, WEAPONCONTROL_NONE) << status();
  EXPECT_GE(g.TACTICALEFFECTS.COUNT, 1);
  EXPECT_LT(g.TACTICALEFFECTS.COUNT, firstVolley + 1) << "the first volley's effects are not kept";
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.COUNT, g.TACTICALEFFECTS.COUNT);
}

// Each weapon's shortcut begins its own control, and its local commit plays
// that weapon's fire cue (16 + kind) and reports its rounds in its words (the
// fixture cruisers launch neither plasma torpedoes nor drones: those two are
// checked on the command path, where every weapon's begin and commit name its
// kind).
TEST_F(OperationsActions, EachWeaponCommitsItsOwnPlan) {
  struct Case {
    int64_t shortcut;
    WEAPONCONTROL mode;
    WEAPONKIND kind;
    const char* own;
    const char* earlier;
  };
  const Case cases[] = {
      {5, WEAPONCONTROL_PHOTON, WEAPON_PHOTON, "1 burst missile round(s) resolved.", "1 photon torpedo round(s) resolved."},
      {3, WEAPONCONTROL_PULSER, WEAPON_PULSER, "1 pulse cannon round(s) resolved.", "1 pulser shot(s) resolved."},
      {4, WEAPONCONTROL_DISRUPTOR, WEAPON_DISRUPTOR, "1 arc cannon shot(s) resolved.", "1 disruptor shot(s) resolved."},
      {7, WEAPONCONTROL_PLASMA, WEAPON_PLASMA, "1 plasma launcher round(s) launched.", "1 plasma torpedo(s) launched."},
      {9, WEAPONCONTROL_DRONE, WEAPON_DRONE, "1 seeker drone(s) launched.", "1 drone(s) launched."},
  };
  for (const bool earlier : {false, true}) {
    for (const Case& c : cases) {
      if (c.kind == WEAPON_PLASMA || c.kind == WEAPON_DRONE) continue;
      SCOPED_TRACE(std::string(c.own) + (earlier ? " (earlier wording)" : ""));
      auto fresh = FIXTUREEXECUTORMATCH();
      GAMESTATE& g = game();
      g = *fresh;
      g.SHIPS[0].SENSORRADIUS = 100;  // Altair clear, as the fixture has it
      // The warp drive's energy pays for the weapon.
      CLONESHIP& vega = g.SHIPS[0];
      ASSERT_TRUE(ENERGYASSIGN(vega.ENERGY, vega.WARPBANK, -vega.ENERGY.BANKS[vega.WARPBANK].ALLOCATED));
      if (c.kind == WEAPON_PHOTON) {
        ASSERT_TRUE(ENERGYASSIGN(vega.ENERGY, vega.PHOTONBANK, vega.PHOTONENERGY));
      } else if (c.kind == WEAPON_DISRUPTOR) {
        ASSERT_TRUE(ENERGYASSIGN(vega.ENERGY, vega.DISRUPTORBANK, vega.DISRUPTORENERGY));
      }
      PRESENTATION.CONTENTSELECTION = earlier ? 0 : 1;
      OPERATIONSPRESENTATIONQUEUESCLEAR();
      order(c.shortcut);
      ASSERT_EQ(OPERATIONSSTATE.WEAPONCONTROLMODE, c.mode) << status();
      ASSERT_EQ(GAMEGETACTIVEFIRECONTROLWEAPON(g), c.kind);
      ASSERT_TRUE(GAMEALLOCATEACTIVEWEAPONROUND(g, 1, c.kind));
      CUERECORDER::PLAYED.clear();
      order(0, "photon_commit");
      EXPECT_EQ(status(), earlier ? c.earlier : c.own);
      EXPECT_EQ(CUERECORDER::PLAYED, CUERECORDER::CUES({SOUNDEFFECTSFIRECUE(c.kind)}));
      EXPECT_EQ(OPERATIONSSTATE.WEAPONCONTROLMODE, WEAPONCONTROL_NONE);
      EXPECT_EQ(GAMEGETACTIVEFIRECONTROLWEAPON(g), std::nullopt);
    }
  }
  // In a campaign the begin and the commit are weapon plan commands.
  PRESENTATION.CAMPAIGNACTIVE = -1;
  CLIENTSEAM.ORDERPATHSEND = record;
  const char* const BUTTONBYMODE[] = {nullptr, "damage_active", "pulser_control", "plasma_control",
                                      "disruptor_control", "drone_control"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.own);
    SENT.clear();
    // The rounds were fired above: the button, not the key, starts the plan.
    order(c.shortcut, BUTTONBYMODE[static_cast<int64_t>(c.mode)]);
    EXPECT_EQ(OPERATIONSSTATE.WEAPONCONTROLMODE, c.mode);
    order(0, "photon_commit");
    EXPECT_EQ(OPERATIONSSTATE.WEAPONCONTROLMODE, WEAPONCONTROL_NONE);
    ASSERT_EQ(SENT.size(), 2u);
    EXPECT_EQ(SENT[0].VALUE1, WEAPONKINDNUMBER(c.kind));
    EXPECT_EQ(SENT[0].VALUE2, WEAPONACTION_BEGIN);
    EXPECT_EQ(SENT[1].VALUE1, WEAPONKINDNUMBER(c.kind));
    EXPECT_EQ(SENT[1].VALUE2, WEAPONACTION_COMMIT);
  }
}

// A local match's fire order takes the step a peer's commit takes on the
// host: the same match afterwards, shot for shot, and the same effects and
// notices shown.
TEST_F(OperationsActions, ALocalCommitTakesThePeersStep) {
  struct Case {
    const char* what;
    int64_t shortcut;
    WEAPONKIND kind;
    int64_t rounds;
    bool rigelToo;  // Rigel turned to Altair's team takes a round as well
  };
  const Case cases[] = {
      {"one burst missile", 5, WEAPON_PHOTON, 1, false},
      {"two pulse cannon rounds", 3, WEAPON_PULSER, 2, false},
      {"pulse cannon rounds at two ships", 3, WEAPON_PULSER, 1, true},
      {"one arc cannon shot", 4, WEAPON_DISRUPTOR, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto fresh = FIXTUREEXECUTORMATCH();
    GAMESTATE& g = game();
    g = *fresh;
    g.SHIPS[0].SENSORRADIUS = 100;
    CLONESHIP& vega = g.SHIPS[0];
    ASSERT_TRUE(ENERGYASSIGN(vega.ENERGY, vega.WARPBANK, -vega.ENERGY.BANKS[vega.WARPBANK].ALLOCATED));
    if (c.kind == WEAPON_PHOTON) {
      ASSERT_TRUE(ENERGYASSIGN(vega.ENERGY, vega.PHOTONBANK, vega.PHOTONENERGY));
    }
    if (c.kind == WEAPON_DISRUPTOR) {
      ASSERT_TRUE(ENERGYASSIGN(vega.ENERGY, vega.DISRUPTORBANK, vega.DISRUPTORENERGY));
    }
    if (c.rigelToo) g.TEAM[2] = 1;
    order(c.shortcut);
    ASSERT_EQ(GAMEGETACTIVEFIRECONTROLWEAPON(g), c.kind) << status();
    for (int64_t r = 0; r < c.rounds; ++r) ASSERT_TRUE(GAMEALLOCATEACTIVEWEAPONROUND(g, 1, c.kind));
    if (c.rigelToo) {
      ASSERT_TRUE(GAMEALLOCATEACTIVEWEAPONROUNDWITHCONTACT(g, 2, c.kind, CONTACT_CLEAR));
    }
    GAMECOMMANDRESULT result;
    GAMEEVENTBATCH events;
    auto peer = std::make_unique<GAMESTATE>(g);
    OPERATIONSPRESENTATIONQUEUESCLEAR();
    order(0, "photon_commit");
    ASSERT_EQ(OPERATIONSSTATE.WEAPONCONTROLMODE, WEAPONCONTROL_NONE) << status();
    const OPERATIONSTACTICALEFFECTQUEUE localEffects = OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS;
    const OPERATIONSCRITICALNOTICEQUEUE localNotices = OPERATIONSSTATE.OPERATIONSCRITICALNOTICES;

    GAMECOMMAND commit;
    GAMECOMMANDINITIALIZE(commit, COMMAND_WEAPON);
    commit.SHIP = 0;
    commit.PHASE = peer->PHASE;
    commit.TARGET = -1;
    commit.VALUE1 = WEAPONKINDNUMBER(c.kind);
    commit.VALUE2 = WEAPONACTION_COMMIT;
    ASSERT_TRUE(GAMEAPPLYCOMMANDFROMPEER(*peer, commit, result, events, 0)) << result.MESSAGE.CSTR();
    EXPECT_TRUE(GAMESTATEEQUAL(g, *peer));
    OPERATIONSPRESENTATIONQUEUESCLEAR();
    CLIENTCAPTURETACTICALEVENTBATCH(*peer, events);
    EXPECT_GT(localEffects.COUNT, 0);
    EXPECT_EQ(std::memcmp(&localEffects, &OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS, sizeof localEffects), 0);
    EXPECT_EQ(std::memcmp(&localNotices, &OPERATIONSSTATE.OPERATIONSCRITICALNOTICES, sizeof localNotices), 0);
  }
}

// A commit without rounds keeps the control so that rounds can be allocated.
TEST_F(OperationsActions, ACommitWithoutRoundsKeepsTheControl) {
  order(3);
  ASSERT_EQ(OPERATIONSSTATE.WEAPONCONTROLMODE, WEAPONCONTROL_PULSER);
  CUERECORDER::PLAYED.clear();
  order(0, "photon_commit");
  EXPECT_EQ(status(), "Allocate at least one weapon round before committing.");
  EXPECT_EQ(CUERECORDER::PLAYED, CUERECORDER::CUES({SOUNDCUEREFUSED}));
  EXPECT_EQ(OPERATIONSSTATE.WEAPONCONTROLMODE, WEAPONCONTROL_PULSER);
  EXPECT_EQ(GAMEGETACTIVEFIRECONTROLWEAPON(game()), WEAPON_PULSER);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.COUNT, 0);
}

// The commit on the command path: a campaign keeps the path's text, a network
// host reports the rounds its authority counted, a network client keeps "sent" until the host's
// state arrives, and the screen plays no fire cue of its own beside what the
// path plays (the host's result, the client's acknowledgement); a refused
// campaign commit asks for rounds instead of the refusal and keeps the
// control.
TEST_F(OperationsActions, ACommitOnTheCommandPathKeepsItsText) {
  struct Case {
    const char* what;
    int64_t campaign, network, host;
    std::string status;
    std::vector<SOUNDCUE> heard;  // what the command path played
    bool accepted = true;
  };
  const Case cases[] = {
      {"campaign", -1, 0, 0, "Mission log updated.", {}},
      {"network host", 0, -1, -1, "3 pulse cannon round(s) resolved.", {SOUNDEFFECTSFIRECUE(WEAPON_PULSER)}},
      {"network client", 0, -1, 0, "Command sent. Waiting for the host authority.", {SOUNDCUEACKNOWLEDGE}},
      {"campaign refusal", -1, 0, 0, "Allocate at least one weapon round before committing.", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ORDERPATHFAKES::RESET();
    ORDERPATHFAKES::INSTALL();
    SENT.clear();
    RECORDERTEXT = "Mission log updated.";
    RECORDERACCEPTS = c.accepted;
    CLIENTSEAM.ORDERPATHSEND = c.campaign ? record : ORDERPATHSEND;
    PRESENTATION.CAMPAIGNACTIVE = c.campaign;
    PRESENTATION.STANDALONEACTIVE = c.campaign;
    PRESENTATION.MULTIPLAYERMATCHACTIVE = c.network;
    PRESENTATION.MULTIPLAYERHOSTROLE = c.host;
    OPERATIONSSTATE.WEAPONCONTROLMODE = WEAPONCONTROL_PULSER;
    CUERECORDER::PLAYED.clear();
    order(0, "photon_commit");
    EXPECT_EQ(status(), c.status);
    if (!c.accepted) {
      EXPECT_EQ(OPERATIONSSTATE.WEAPONCONTROLMODE, WEAPONCONTROL_PULSER) << "the control stays for more rounds";
      EXPECT_TRUE(CUERECORDER::PLAYED.empty()) << "the command path sounds its own refusal";
      continue;
    }
    EXPECT_EQ(OPERATIONSSTATE.WEAPONCONTROLMODE, WEAPONCONTROL_NONE);
    EXPECT_EQ(CUERECORDER::HEARD(), c.heard) << "the command path plays its own cues";
    if (c.campaign) {
      ASSERT_EQ(SENT.size(), 1u);
      EXPECT_EQ(SENT[0].KIND, COMMAND_WEAPON);
      EXPECT_EQ(SENT[0].TARGET, -1);
      EXPECT_EQ(SENT[0].VALUE1, WEAPONKINDNUMBER(WEAPON_PULSER));
      EXPECT_EQ(SENT[0].VALUE2, WEAPONACTION_COMMIT);
    } else if (c.host) {
      EXPECT_EQ(ORDERPATHFAKES::HOSTCALLS, 1);
    } else {
      EXPECT_EQ(ORDERPATHFAKES::CLIENTCALLS, 1);
      EXPECT_EQ(ORDERPATHFAKES::CLIENTKIND, COMMAND_WEAPON);
    }
  }
}

// A network host's own commit is told in the rounds its authority really
// fired, as the same fire in a local match is: two pulse cannon rounds read
// "2 ...", not "1 ...".
TEST_F(OperationsActions, AHostsCommitTellsTheRoundsItFired) {
  for (const bool hosted : {false, true}) {
    SCOPED_TRACE(hosted ? "a network host" : "a local match");
    auto fresh = FIXTUREEXECUTORMATCH();
    GAMESTATE& g = game();
    g = *fresh;
    g.SHIPS[0].SENSORRADIUS = 100;
    MULTIPLAYERHOSTMATCH& host = PRESENTATION.HOSTMATCH;
    MULTIPLAYERNETWORKWORKERINITIALIZE(OPERATIONSSTATE.MULTIPLAYERWORKER);
    if (hosted) {
      // Vega is the host's, Altair and Rigel two joined players'.
      MULTIPLAYERHOSTMATCHRESET(host);
      host.STATE = g;
      MULTIPLAYERAUTHORITYINITIALIZE(host.AUTHORITY, 1);
      ASSERT_TRUE(GAMEOBJECTIDENTITYBUILDSEQUENTIAL(host.IDENTITIES, host.STATE.WORLD));
      host.INITIALIZED = VDTRUE;
      ASSERT_TRUE(MULTIPLAYERHOSTMATCHASSIGNLOCAL(host, 0, 0, 0));
      ASSERT_TRUE(MULTIPLAYERHOSTMATCHASSIGNPEER(host, 0, 1, 1, 1));
      ASSERT_TRUE(MULTIPLAYERHOSTMATCHASSIGNPEER(host, 1, 2, 0, 2));
      ASSERT_TRUE(MULTIPLAYERHOSTMATCHSTART(host)) << host.RESULT.MESSAGE.STR();
    }
    PRESENTATION.MULTIPLAYERMATCHACTIVE = PRESENTATION.MULTIPLAYERHOSTROLE = hosted ? -1 : 0;
    order(3);
    ASSERT_EQ(OPERATIONSSTATE.WEAPONCONTROLMODE, WEAPONCONTROL_PULSER) << status();
    ASSERT_TRUE(GAMEALLOCATEACTIVEPULSERROUND(g, 1));
    ASSERT_TRUE(GAMEALLOCATEACTIVEPULSERROUND(g, 1));
    order(0, "photon_commit");
    EXPECT_EQ(status(), "2 pulse cannon round(s) resolved.");
    EXPECT_EQ(OPERATIONSSTATE.WEAPONCONTROLMODE, WEAPONCONTROL_NONE);
    EXPECT_EQ(GAMEGETACTIVEFIRECONTROLWEAPON(g), std::nullopt);
    if (hosted) {
      EXPECT_TRUE(GAMESTATEEQUAL(g, host.STATE)) << "the screen plays the host's match";
    }
    MULTIPLAYERNETWORKWORKERSTOP(OPERATIONSSTATE.MULTIPLAYERWORKER);
    MULTIPLAYERHOSTMATCHRESET(host);
  }
}

// Damage control that cannot open: availability 3, 4 and 5 open the feedback
// prompt with its text; any other reason only says it is unavailable.
TEST_F(OperationsActions, DamageControlRefusalsOpenTheirFeedback) {
  struct Case {
    const char* what;
    void (*spoil)(GAMESTATE&);
    bool earlier;
    OPERATIONSFEEDBACKKIND kind;
    std::string status;
  };
  const Case cases[] = {
      {"not installed", [](GAMESTATE& g) { g.SHIPS[0].CONDITION[DAMAGECONTROL].INSTALLED = 0; }, false, OPERATIONSPROMPTNOREPAIRCONTROL,
       "Repair control is not installed on this ship."},
      {"not installed, earlier wording", [](GAMESTATE& g) { g.SHIPS[0].CONDITION[DAMAGECONTROL].INSTALLED = 0; },
       true, OPERATIONSPROMPTNOREPAIRCONTROL, "Player ship not equipped with Damage Control..."},
      {"no capacity",
       [](GAMESTATE& g) {
         CLONESHIP& s = g.SHIPS[0];
         s.ENERGY.BANKS[s.DAMCONBANK].ALLOCATED = 0;
         s.REPAIR.CARRIED = 0;
       },
       false, OPERATIONSPROMPTNOREPAIRCAPACITY, "Repair crews have no powered or transferred capacity."},
      {"too damaged", [](GAMESTATE& g) { g.SHIPS[0].CONDITION[DAMAGECONTROL].DAMAGE = 95; }, false, OPERATIONSPROMPTREPAIRDAMAGED,
       "Repair control is too damaged to respond."},
      {"too damaged, earlier wording", [](GAMESTATE& g) { g.SHIPS[0].CONDITION[DAMAGECONTROL].DAMAGE = 95; }, true,
       OPERATIONSPROMPTREPAIRDAMAGED, "Damage Control not responding..."},
      {"a robot's turn: the gate refuses first", [](GAMESTATE& g) { g.SHIPS[0].ROBOT = -1; }, false, OPERATIONSPROMPTNOFEEDBACK,
       "The computer commands that ship."},
      {"outside the operations phase", [](GAMESTATE& g) { g.PHASE = PHASE_ALLOCATION; }, false, OPERATIONSPROMPTNOFEEDBACK,
       "Damage Control is unavailable for this ship."},
  };
  const GAMESTATE saved = game();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game() = saved;
    c.spoil(game());
    PRESENTATION.CONTENTSELECTION = c.earlier ? 0 : 1;
    OPERATIONSFEEDBACKINITIALIZE(OPERATIONSSTATE.OPERATIONSFEEDBACK);
    CUERECORDER::PLAYED.clear();
    order(8);
    EXPECT_EQ(status(), c.status);
    EXPECT_EQ(CUERECORDER::PLAYED, CUERECORDER::CUES({SOUNDCUEREFUSED}));
    EXPECT_EQ(OPERATIONSSTATE.DAMAGECONTROLMODALACTIVE, 0);
    EXPECT_EQ(OPERATIONSSTATE.OPERATIONSFEEDBACK.KIND, c.kind);
    EXPECT_EQ(OPERATIONSSTATE.OPERATIONSFEEDBACK.SHIP, c.kind != OPERATIONSPROMPTNOFEEDBACK ? 0 : -1);
  }
}

// The transporter team dialog needs a working transporter.
TEST_F(OperationsActions, TransportTeamsNeedATransporter) {
  CLONESHIP& vega = game().SHIPS[0];
  vega.ENERGY.BANKS[vega.TRANSPORTERBANK].ALLOCATED = 0;
  order(10);
  EXPECT_EQ(status(), "Transport teams require a powered, functioning transporter.");
  EXPECT_EQ(CUERECORDER::PLAYED, CUERECORDER::CUES({SOUNDCUEREFUSED}));
  EXPECT_EQ(OPERATIONSSTATE.TRANSPORTERTEAMMODALACTIVE, 0);
}

// The tractor without power.
TEST_F(OperationsActions, AnUnpoweredTractorRefuses) {
  CLONESHIP& vega = game().SHIPS[0];
  vega.ENERGY.BANKS[vega.TRACTORBANK].ALLOCATED = 0;
  PRESENTATION.CONTENTSELECTION = 0;
  order(11);
  EXPECT_EQ(status(), "The tractor beam is not powered and operational.");
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSTRACTORMODE, OPERATIONSTRACTORNONE);
  EXPECT_EQ(CUERECORDER::PLAYED, CUERECORDER::CUES({SOUNDCUEREFUSED}));
}

// The campaign side panel: inert outside campaigns; the chart only under
// pacing, else the same frame goes on to the toggle; Escape closes the open
// panel; the paced reply answers at once.
TEST_F(OperationsActions, TheCampaignActionsAndTheChart) {
  chartButton();
  CLIENTSEAM.ORDERPATHSEND = record;
  game().HAIL[0] = 1;  // Altair's channel is open
  // Outside a campaign nothing happens, and the click does not wait.
  order(0, "campaign_scan");
  EXPECT_EQ(OPERATIONSSTATE.CAMPAIGNACTIONMODE, CAMPAIGNACTIONNONE);
  EXPECT_EQ(status(), "before");
  PRESENTATION.CAMPAIGNACTIVE = -1;
  order(0);
  EXPECT_EQ(OPERATIONSSTATE.CAMPAIGNACTIONMODE, CAMPAIGNACTIONNONE) << "an old click is not kept for the campaign";
  // Without pacing (a standalone mission) the chart gives way to the toggle.
  PRESENTATION.STANDALONEACTIVE = -1;
  SETWIDGETACTIVE("ops_campaign_chart", -1);
  press("ops_campaign_chart");
  order(0, "campaign_actions_toggle");
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENOPERATIONS);
  EXPECT_EQ(CLIENT.CAMPAIGNACTIONSOPEN, -1);
  // Escape closes the panel open at the frame's start.
  OPERATIONSSTATE.FRAME.FRAMESTARTCAMPAIGNACTIONS = -1;
  INPUT_MOCKKEY(SCANCODE_ESCAPE, 1);
  order(0);
  INPUT_MOCKKEY(SCANCODE_ESCAPE, 0);
  EXPECT_EQ(CLIENT.CAMPAIGNACTIONSOPEN, 0);
  // Each action, its status; the reply waits for a contact without pacing.
  struct Case {
    const char* button;
    CAMPAIGNACTION action;
    const char* status;
  };
  const Case actions[] = {
      {"campaign_scan", CAMPAIGNACTIONSCAN, "Campaign scan ready: select a contact on the map."},
      {"campaign_hail", CAMPAIGNACTIONHAIL, "Hail ready: select a contact on the map."},
      {"campaign_reply", CAMPAIGNACTIONREPLY, "Select the contact on the open channel."},
      {"campaign_tow", CAMPAIGNACTIONTOW, "Tow ready: select a contact on the map."},
      {"campaign_transfer", CAMPAIGNACTIONTRANSFER, "Transfer ready: select a contact on the map."},
      {"campaign_dock", CAMPAIGNACTIONDOCK, "Dock ready: select a contact on the map."},
  };
  for (const Case& c : actions) {
    SCOPED_TRACE(c.button);
    CLIENT.CAMPAIGNACTIONSOPEN = -1;
    OPERATIONSSTATE.CAMPAIGNACTIONMODE = CAMPAIGNACTIONNONE;
    order(0, c.button);
    EXPECT_EQ(OPERATIONSSTATE.CAMPAIGNACTIONMODE, c.action);
    EXPECT_EQ(status(), c.status);
    EXPECT_EQ(CLIENT.CAMPAIGNACTIONSOPEN, 0);
  }
  EXPECT_TRUE(SENT.empty()) << "no reply without pacing";
  // Under pacing: the reply answers at once, and the chart opens.
  PRESENTATION.STANDALONEACTIVE = 0;
  OPERATIONSSTATE.CAMPAIGNACTIONMODE = CAMPAIGNACTIONTRANSFER;
  CLIENT.CAMPAIGNACTIONSOPEN = -1;
  order(0, "campaign_reply");
  ASSERT_EQ(SENT.size(), 1u);
  EXPECT_EQ(SENT[0].KIND, COMMAND_HAIL);
  EXPECT_EQ(SENT[0].TARGET, 1);
  EXPECT_EQ(OPERATIONSSTATE.CAMPAIGNACTIONMODE, CAMPAIGNACTIONNONE);
  EXPECT_EQ(CLIENT.CAMPAIGNACTIONSOPEN, 0);
  EXPECT_EQ(status(), "Reply sent to " + GAMEGETWORLDOBJECTTARGETNAME(game(), 1) + ".");
  CLIENT.CAMPAIGNCHARTSTATUS = "old";
  SCREENSTATE.CAMPAIGNCHARTRETURNSCREEN = SCREENMAINMENU;
  SETWIDGETACTIVE("ops_campaign_chart", -1);
  press("ops_campaign_chart");
  order(3, "campaign_actions_toggle");
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENCAMPAIGNCHART);
  EXPECT_EQ(SCREENSTATE.CAMPAIGNCHARTRETURNSCREEN, SCREENOPERATIONS);
  EXPECT_EQ(CLIENT.CAMPAIGNCHARTSTATUS, "");
  EXPECT_EQ(CLIENT.CAMPAIGNACTIONSOPEN, 0) << "the toggle after the chart does not act";
  EXPECT_EQ(OPERATIONSSTATE.WEAPONCONTROLMODE, WEAPONCONTROL_NONE) << "nothing runs after the chart took the screen";
}

// Move and skip under campaign pacing go through the watch: move begins only
// when the watch lets the player act, skip plays the turn out instead of
// asking.
TEST_F(OperationsActions, MoveAndSkipUnderPacingRunTheWatch) {
  CLIENTSEAM.ORDERPATHSEND = record;
  PRESENTATION.CAMPAIGNACTIVE = -1;
  order(1);
  EXPECT_TRUE(SENT.empty()) << "the drive is ready: no watch";
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE, OPERATIONSMOVEMENTTARGETINGDESTINATION);
  order(1);
  CLONESHIP& vega = game().SHIPS[0];
  vega.ENERGY.BANKS[vega.WARPBANK].ALLOCATED = vega.ENERGY.BANKS[vega.IMPULSEBANK].ALLOCATED = 0;  // no drive
  CUERECORDER::PLAYED.clear();
  order(1);
  EXPECT_EQ(SENT.size(), static_cast<size_t>(10 * game().SHIPCOUNT)) << "the watch ran out";
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE, OPERATIONSMOVEMENTTARGETINGNONE);
  EXPECT_EQ(status(), "Waiting for a drive opening.");
  EXPECT_TRUE(CUERECORDER::PLAYED.empty());
  setModes({.MOVE = OPERATIONSMOVEMENTTARGETINGDESTINATION});
  SENT.clear();
  CLIENTSEAM.ORDERPATHSEND = completeTurn;
  // The watch would give up the other ships' turns: K asks first.
  ASSERT_TRUE(CLIENTWATCHENDSOTHERSTURNS(game(), 0));
  order(13);
  EXPECT_TRUE(SENT.empty()) << "nothing is given up before the answer";
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSCONFIRMATION.KIND, OPERATIONSPROMPTWATCH);
  EXPECT_EQ(status(), "Confirm ending the watch: every ship gives up the rest of its turn.");
  EXPECT_EQ(CUERECORDER::PLAYED, CUERECORDER::CUES({SOUNDCUEACKNOWLEDGE}));
  OPERATIONSCONFIRMATIONINITIALIZE(OPERATIONSSTATE.OPERATIONSCONFIRMATION);
  CUERECORDER::PLAYED.clear();
  // With every other ship's turn done, the acting ship's is the only one
  // left: K finishes the watch at once.
  for (int64_t ship = 1; ship < game().SHIPCOUNT; ++ship) game().OPERATIONS.TURNDONE[ship] = VDTRUE;
  ASSERT_FALSE(CLIENTWATCHENDSOTHERSTURNS(game(), 0));
  order(13);
  EXPECT_EQ(SENT.size(), 1u);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE, OPERATIONSMOVEMENTTARGETINGNONE);
  EXPECT_FALSE(OPERATIONSCONFIRMATIONISACTIVE(OPERATIONSSTATE.OPERATIONSCONFIRMATION));
  EXPECT_EQ(status(), "Watch complete. Continue when ready.");
  EXPECT_TRUE(CUERECORDER::PLAYED.empty());
}

// Which ships the watch would give up: another player ship in play whose
// turn is not done; never the acting ship's own, a robot's, a ship out of
// play, nor anything once the turn is complete.
TEST_F(OperationsActions, TheWatchAsksOnlyForAnotherPlayerShipsTurn) {
  GAMESTATE& g = game();
  ASSERT_GE(g.SHIPCOUNT, 3);
  const auto onlyShip = [&](int64_t left) {
    for (int64_t ship = 0; ship < g.SHIPCOUNT; ++ship) g.OPERATIONS.TURNDONE[ship] = ship == left ? VDFALSE : VDTRUE;
  };
  onlyShip(0);
  EXPECT_FALSE(CLIENTWATCHENDSOTHERSTURNS(g, 0)) << "the acting ship's own turn";
  EXPECT_TRUE(CLIENTWATCHENDSOTHERSTURNS(g, 1));
  onlyShip(2);
  EXPECT_TRUE(CLIENTWATCHENDSOTHERSTURNS(g, 0));
  g.SHIPS[2].ROBOT = VDTRUE;
  EXPECT_FALSE(CLIENTWATCHENDSOTHERSTURNS(g, 0)) << "a robot plays its own turn";
  g.SHIPS[2].ROBOT = VDFALSE;
  g.OPERATIONS.AVAILABLE[2] = VDFALSE;
  EXPECT_FALSE(CLIENTWATCHENDSOTHERSTURNS(g, 0)) << "a ship out of play has no turn";
  g.OPERATIONS.AVAILABLE[2] = VDTRUE;
  g.TURNCOMPLETE = VDTRUE;
  EXPECT_FALSE(CLIENTWATCHENDSOTHERSTURNS(g, 0)) << "the turn is over";
}

// Relinquish and skip open their prompt for the acting ship with cue 1, or
// refuse with the refusal cue when no ship acts.
TEST_F(OperationsActions, TheHandoffOrders) {
  struct Case {
    int64_t shortcut;
    bool acting, earlier;
    std::string status;
    SOUNDCUE cue;
    OPERATIONSCONFIRMATIONKIND kind;
  };
  const Case cases[] = {
      {12, true, false, "Confirm ending this ship's current action.", SOUNDCUEACKNOWLEDGE, OPERATIONSPROMPTRELINQUISH},
      {12, true, true, "CONFIRM Relinquish Ops", SOUNDCUEACKNOWLEDGE, OPERATIONSPROMPTRELINQUISH},
      {13, true, false, "Confirm skipping this ship's remaining turn.", SOUNDCUEACKNOWLEDGE, OPERATIONSPROMPTSKIP},
      {13, true, true, "CONFIRM Skip remainder of turn", SOUNDCUEACKNOWLEDGE, OPERATIONSPROMPTSKIP},
      {12, false, false, "Relinquish confirmation is unavailable for this ship.", SOUNDCUEREFUSED, OPERATIONSPROMPTNOCONFIRMATION},
      {13, false, false, "Skip confirmation is unavailable for this ship.", SOUNDCUEREFUSED, OPERATIONSPROMPTNOCONFIRMATION},
  };
  const GAMESTATE saved = game();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    game() = saved;
    if (!c.acting)
      for (int64_t i = 0; i < game().SHIPCOUNT; ++i) game().OPERATIONS.AVAILABLE[i] = 0;
    PRESENTATION.CONTENTSELECTION = c.earlier ? 0 : 1;
    OPERATIONSCONFIRMATIONINITIALIZE(OPERATIONSSTATE.OPERATIONSCONFIRMATION);
    CUERECORDER::PLAYED.clear();
    order(c.shortcut);
    EXPECT_EQ(status(), c.status);
    EXPECT_EQ(CUERECORDER::PLAYED, CUERECORDER::CUES({c.cue}));
    EXPECT_EQ(OPERATIONSSTATE.OPERATIONSCONFIRMATION.KIND, c.kind);
  }
}

// R (relinquish) and M (move) through whole frames: a tap whose press and
// release both fall between two frames acts once, and so does a key held
// across several frames.
TEST_F(OperationsActions, QuickTapsAndHeldCommandKeysActOnce) {
  struct Case {
    const char* what;
    int64_t scancode;
    bool tap;  // else held for three frames
    OPERATIONSCONFIRMATIONKIND confirmation;
    OPERATIONSMOVEMENTTARGETINGSUBMODE movement;
    std::string status;
  };
  constexpr OPERATIONSMOVEMENTTARGETINGSUBMODE NOMOVE = OPERATIONSMOVEMENTTARGETINGNONE;
  constexpr OPERATIONSMOVEMENTTARGETINGSUBMODE MOVING = OPERATIONSMOVEMENTTARGETINGDESTINATION;
  const Case cases[] = {
      {"R tapped inside one frame", SCANCODE_R, true, OPERATIONSPROMPTRELINQUISH, NOMOVE, "Confirm ending this ship's current action."},
      {"R held across frames", SCANCODE_R, false, OPERATIONSPROMPTRELINQUISH, NOMOVE, "Confirm ending this ship's current action."},
      {"M tapped inside one frame", SCANCODE_M, true, OPERATIONSPROMPTNOCONFIRMATION, MOVING, "Select a destination within movement range."},
      {"M held across frames", SCANCODE_M, false, OPERATIONSPROMPTNOCONFIRMATION, MOVING, "Select a destination within movement range."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OPERATIONSCONFIRMATIONINITIALIZE(OPERATIONSSTATE.OPERATIONSCONFIRMATION);
    setModes({});
    OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "before";
    frame();
    CUERECORDER::PLAYED.clear();
    if (c.tap) {
      ASSERT_TRUE(INPUT_MOCKKEYEVENT(KEYEVENT_PRESS, c.scancode, 0, 0));
      ASSERT_TRUE(INPUT_MOCKKEYEVENT(KEYEVENT_RELEASE, c.scancode, 0, 0));
      frame();
    } else {
      INPUT_MOCKKEY(c.scancode, 1);
      for (int f = 0; f < 3; ++f) frame();
      INPUT_MOCKKEY(c.scancode, 0);
    }
    frame();
    frame();
    EXPECT_EQ(OPERATIONSSTATE.OPERATIONSCONFIRMATION.KIND, c.confirmation);
    EXPECT_EQ(OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE, c.movement);
    EXPECT_EQ(status(), c.status);
    EXPECT_EQ(CUERECORDER::PLAYED, CUERECORDER::CUES({SOUNDCUEACKNOWLEDGE})) << "one order, one cue";
  }
}

}  // namespace

namespace {

// One gate decides whether the local player commands the acting ship, and
// every way of giving it an order passes it: each command key and each
// command button, with the bar shown in full so that only the gate can
// refuse, and each answer of the handoff prompt and of the repair plan. For
// another slot's ship (a network host whose authority gives Vega to Player
// 2) and for a robot's in a local match each is refused with its reason,
// nothing is sent, no sub-mode, prompt or dialog opens and the match stays
// as it was.
TEST_F(OperationsActions, EveryWayOfGivingAnOrderPassesTheGate) {
  CLIENTSEAM.ORDERPATHSEND = record;
  const int64_t vega = OPERATIONSGETACTIVEPARTICIPANT(game().OPERATIONS, game());
  ASSERT_EQ(vega, 0);
  const char* const BUTTONS[] = {"move_control",      "pulser_control",  "disruptor_control", "damage_active",
                                 "sensor_scan",       "plasma_control",  "repair_deflectors", "drone_control",
                                 "photon_commit",     "tractor_control", "relinquish",        "skip_remaining"};
  struct Way {
    std::string what;
    std::function<void()> give;
  };
  std::vector<Way> ways;
  for (int64_t shortcut = OPERATIONSSHORTCUTMOVE; shortcut <= OPERATIONSSHORTCUTSKIP; ++shortcut)
    ways.push_back({"command key " + std::to_string(shortcut), [shortcut] { order(shortcut); }});
  for (const char* id : BUTTONS) ways.push_back({std::string("button ") + id, [id] { order(0, id); }});
  const auto answer = [](OPERATIONSCONFIRMATIONKIND kind, bool button) {
    OPERATIONSCONFIRMATIONINITIALIZE(OPERATIONSSTATE.OPERATIONSCONFIRMATION);
    ASSERT_TRUE(OPERATIONSCONFIRMATIONOPEN(OPERATIONSSTATE.OPERATIONSCONFIRMATION, kind, 0));
    UPDATEOPERATIONSCONFIRMATIONWIDGETS(OPERATIONSSTATE.OPERATIONSCONFIRMATION, false, CLIENT.SHIPTHEMEPROFILE);
    INPUT_MOCKKEY(SCANCODE_Y, 0);
    INPUT_UPDATE();
    ASSERT_TRUE(OPERATIONSPROMPTSINPUT()) << "a frame without a key arms the prompt";
    if (button) press("ops_confirmation_yes");
    else INPUT_MOCKKEY(SCANCODE_Y, 1);
    INPUT_UPDATE();
    ASSERT_TRUE(OPERATIONSPROMPTSINPUT());
    INPUT_MOCKKEY(SCANCODE_Y, 0);
    INPUT_UPDATE();
    EXPECT_FALSE(OPERATIONSCONFIRMATIONISACTIVE(OPERATIONSSTATE.OPERATIONSCONFIRMATION))
        << "the answer closes the prompt";
  };
  ways.push_back({"Y on the handoff prompt", [&] { answer(OPERATIONSPROMPTRELINQUISH, false); }});
  ways.push_back({"CONFIRM on the handoff prompt", [&] { answer(OPERATIONSPROMPTRELINQUISH, true); }});
  ways.push_back({"Y on the skip prompt", [&] { answer(OPERATIONSPROMPTSKIP, false); }});
  ways.push_back({"commit of the repair plan", [] {
                    ASSERT_TRUE(OPERATIONSSTATE.DAMAGECONTROLMODALACTIVE);
                    ASSERT_TRUE(OPERATIONSDIALOGSINPUT()) << "a frame without input lets the plan take buttons";
                    press("damage_control_commit");
                    ASSERT_TRUE(OPERATIONSDIALOGSINPUT());
                    EXPECT_TRUE(OPERATIONSSTATE.DAMAGECONTROLMODALACTIVE) << "the plan stays open with its reason";
                    DAMAGECONTROLCLOSE();
                  }});
  for (const GATEOWNER& o : GATEOWNERS) {
    SCOPED_TRACE(o.WHAT);
    for (const Way& way : ways) {
      SCOPED_TRACE(way.what);
      // The plan is opened while Vega is the player's, as it was before the
      // turn passed.
      const bool plan = way.what == "commit of the repair plan";
      if (plan) {
        GATERETURN(game(), vega);
        ASSERT_TRUE(DAMAGECONTROLOPEN(game(), vega));
        OPERATIONSSTATE.DAMAGECONTROLPLAN.POINTS[SENSORS] = 1;
        OPERATIONSREFRESHDIALOGS(game(), false);  // as the frame's layout shows it
      }
      GATEGIVE(game(), vega, o);
      for (const char* id : BUTTONS) SETWIDGETACTIVE(id, -1);
      const auto before = std::make_unique<GAMESTATE>(game());
      SENT.clear();
      CUERECORDER::PLAYED.clear();
      OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "before";
      way.give();
      EXPECT_EQ(status(), o.REASON);
      EXPECT_EQ(CUERECORDER::PLAYED, CUERECORDER::CUES({SOUNDCUEREFUSED}));
      EXPECT_TRUE(SENT.empty());
      EXPECT_EQ(readModes(), MODES{});
      EXPECT_FALSE(OPERATIONSCONFIRMATIONISACTIVE(OPERATIONSSTATE.OPERATIONSCONFIRMATION));
      EXPECT_FALSE(OPERATIONSFEEDBACKISACTIVE(OPERATIONSSTATE.OPERATIONSFEEDBACK));
      EXPECT_FALSE(OPERATIONSSTATE.TRANSPORTERTEAMMODALACTIVE);
      EXPECT_FALSE(OPERATIONSSTATE.DAMAGECONTROLMODALACTIVE);
      EXPECT_EQ(std::memcmp(static_cast<const void*>(before.get()), &game(), sizeof(GAMESTATE)), 0);
    }
  }
  GATERETURN(game(), vega);
}

// A key opens only what the command bar offers: with the pulse cannons'
// button off the bar (no ship in reach, or no armed round) P starts no
// weapon control and says why; with the button on the bar it starts one.
TEST_F(OperationsActions, AKeyOpensOnlyWhatTheBarOffers) {
  struct Case {
    const char* what;
    bool far, unarmed, blind;
    WEAPONCONTROL weaponmode;
    const char* status;
  };
  const Case cases[] = {
      {"no ship in reach", true, false, false, WEAPONCONTROL_NONE, "No target is within reach of the pulse cannons."},
      {"no armed round", false, true, false, WEAPONCONTROL_NONE, "No armed pulse cannon rounds are available."},
      {"the array unpowered, the enemy close by", false, false, true, WEAPONCONTROL_NONE,
       "The survey array is not powered: there is no contact to aim at."},
      {"unpowered and unarmed: nothing to fire comes first", false, true, true, WEAPONCONTROL_NONE,
       "No armed pulse cannon rounds are available."},
      {"the button on the bar", false, false, false, WEAPONCONTROL_PULSER,
       "Pulse cannon control active: select direct-fire targets on the map."},
  };
  GAMESTATE& g = game();
  const GAMESTATE saved = g;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g = saved;
    // Altair and Rigel beyond the sensors: no clear contact to fire at.
    if (c.far) {
      for (const int64_t ship : {1, 2}) g.WORLD.OBJECTS[g.SHIPS[ship].WORLDOBJECT].X += 5000;
    }
    CLONESHIP& vega = g.SHIPS[0];
    if (c.unarmed) vega.ENERGY.BANKS[vega.PULSERBANK].ALLOCATED = 0;
    if (c.blind) vega.ENERGY.BANKS[vega.SENSORBANK].ALLOCATED = 0;
    OPERATIONSSTATE.WEAPONCONTROLMODE = WEAPONCONTROL_NONE;
    UPDATEOPERATIONSMODEWIDGETVISIBILITY(WEAPONCONTROL_NONE, false, OPERATIONSDEPLOYMENTNONE, OPERATIONSTEAMNONE,
                                         OPERATIONSTRACTORNONE);
    UPDATEOPERATIONSCOMMANDAVAILABILITY(g, WEAPONCONTROL_NONE, false, OPERATIONSDEPLOYMENTNONE, OPERATIONSTEAMNONE,
                                        OPERATIONSTRACTORNONE, OPERATIONSMOVEMENTTARGETINGNONE);
    EXPECT_EQ(CLIENTCOMMANDBAROFFERS("pulser_control"), c.weaponmode != WEAPONCONTROL_NONE) << "the bar as the frame shows it";
    OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "before";
    CUERECORDER::PLAYED.clear();
    order(OPERATIONSSHORTCUTPULSER);
    EXPECT_EQ(OPERATIONSSTATE.WEAPONCONTROLMODE, c.weaponmode);
    EXPECT_EQ(status(), c.status);
    if (c.weaponmode == WEAPONCONTROL_NONE) {
      EXPECT_EQ(CUERECORDER::PLAYED, CUERECORDER::CUES({SOUNDCUEREFUSED}));
    }
  }
}

// The scan key refused says why no contact shows: the array's own state.
TEST_F(OperationsActions, TheScanKeyRefusedNamesTheArraysState) {
  struct Case { const char* what; bool unpowered, damaged; const char* status; };
  const Case cases[] = {
      {"the array unpowered", true, false, "The survey array is not powered."},
      {"the array damaged beyond use", false, true, "The survey array is too damaged to see."},
      {"both: the power first", true, true, "The survey array is not powered."},
  };
  GAMESTATE& g = game();
  const GAMESTATE saved = g;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g = saved;
    CLONESHIP& vega = g.SHIPS[0];
    if (c.unpowered) vega.ENERGY.BANKS[vega.SENSORBANK].ALLOCATED = 0;
    if (c.damaged) {
      vega.CONDITION[SENSORS].INSTALLED = -1;
      vega.CONDITION[SENSORS].RELIABILITY = 40;
      vega.CONDITION[SENSORS].DAMAGE = 80;
    }
    UPDATEOPERATIONSMODEWIDGETVISIBILITY(WEAPONCONTROL_NONE, false, OPERATIONSDEPLOYMENTNONE, OPERATIONSTEAMNONE,
                                         OPERATIONSTRACTORNONE);
    UPDATEOPERATIONSCOMMANDAVAILABILITY(g, WEAPONCONTROL_NONE, false, OPERATIONSDEPLOYMENTNONE, OPERATIONSTEAMNONE,
                                        OPERATIONSTRACTORNONE, OPERATIONSMOVEMENTTARGETINGNONE);
    ASSERT_FALSE(CLIENTCOMMANDBAROFFERS("sensor_scan"));
    order(OPERATIONSSHORTCUTSCAN);
    EXPECT_EQ(OPERATIONSSTATE.SCANTARGETING, 0);
    EXPECT_EQ(status(), c.status);
  }
}

}  // namespace
