#include "client/operations/maptargeting.h"

#include "client/clientseam.h"
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "campaign/contentlibrary.h"
#include "client/clientstate.h"
#include "client/operations/availability.h"
#include "client/operations/commandbar.h"
#include "client/operations/contacts.h"
#include "client/operations/display.h"
#include "client/operations/movementtargeting.h"
#include "client/operations/operationsstate.h"
#include "client/operations/sensorreport.h"
#include "client/operations/noticequeue.h"
#include "client/operations/orderpath.h"
#include "client/presentation/presentationstate.h"
#include "client/screens/operationsflow.h"
#include "gui/core/button.h"
#include "platform/input.h"
#include "rules/movement.h"
#include "rules/schedule.h"
#include "rules/sensors.h"
#include "rules/tractor.h"
#include "rules/world.h"
#include "rules/executor.h"
#include "rules/gamestate.h"
#include "rules/mines.h"
#include "ships/setup.h"
#include "weapons/firecontrol.h"
#include "weapons/targeting.h"
#include "support/guitest.h"
#include "client/operations/gateowners.h"

namespace {

std::vector<ORDERPATHORDER> SENT;
bool ACCEPT = true;

bool record(const ORDERPATHORDER& command, std::string&, const ORDERPATHBOOKS&) {
  SENT.push_back(command);
  return ACCEPT;
}

// Keeps the order and sends it on the real way, for the rules to answer.
bool recordAndSend(const ORDERPATHORDER& command, std::string& status, const ORDERPATHBOOKS& books) {
  SENT.push_back(command);
  return ORDERPATHSEND(command, status, books);
}

class MapTargeting : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    CLIENTSTATESETSTARTVALUES();
    PRESENTATION.CONTENTSELECTION = 1;
    SENT.clear();
    ACCEPT = true;
    CLIENTSEAM.ORDERPATHSEND = record;
    OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.COUNT = 0;
    clearModes();
    GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
    ASSERT_TRUE(GAMEINITIALIZETRAINING(g));
    g.PHASE = PHASE_OPERATIONS;
    g.OPERATIONS.PARTICIPANTCOUNT = g.SHIPCOUNT;
    for (int64_t i = 0; i < g.SHIPCOUNT; ++i) g.OPERATIONS.AVAILABLE[i] = -1;
    ship = OPERATIONSGETACTIVEPARTICIPANT(g.OPERATIONS, g);
    ASSERT_GE(ship, 0);
    // Warp every sub-turn without a warp bank to feed.
    g.SHIPS[ship].WARPBANK = -1;
    ASSERT_TRUE(MOVEMENTINITIALIZE(g.SHIPS[ship].MOVEMENT, 10));
    // World point = pointer - origin, scale 1, so pointers are world points.
    OPERATIONSSTATE.OPERATIONSORIGINX = 0;
    OPERATIONSSTATE.OPERATIONSORIGINY = 0;
    OPERATIONSSTATE.OPERATIONSMAPXSCALE = 1.0;
    OPERATIONSSTATE.OPERATIONSMAPYSCALE = 1.0;
    OPERATIONSSTATE.OPERATIONSMOVEMENTCLOSEUP = OPERATIONSMOVEMENTCLOSEUPRECORD{};
    OPERATIONSSTATE.OPERATIONSFRAME = OPERATIONSFRAMEVALUES{};
    INPUT_MOCKMOUSE(0, 0, 0, 0);
    INPUT_UPDATE();
  }
  void TearDown() override {
    CLIENTSEAM.ORDERPATHSEND = ORDERPATHSEND;
    OPERATIONSSTATE.SENSORREPORTMODALACTIVE = 0;
    clearModes();
    GuiTest::TearDown();
  }
  static void clearModes() {
    OPERATIONSSTATE.OPERATIONSTRACTORMODE = OPERATIONSTRACTORNONE;
    OPERATIONSSTATE.OPERATIONSTRACTORTARGETOBJECTINDEX = -1;
    OPERATIONSSTATE.CAMPAIGNACTIONMODE = CAMPAIGNACTIONNONE;
    OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMMODE = OPERATIONSTEAMNONE;
    OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMPOINTS = 0;
    OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE = OPERATIONSDEPLOYMENTNONE;
    OPERATIONSSTATE.SCANTARGETING = 0;
    OPERATIONSSTATE.WEAPONCONTROLMODE = WEAPONCONTROL_NONE;
    CLIENTCLEARMOVEMENTTARGETING();
  }
  // The ship's own world position.
  double shipX() const {
    const GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
    return g.WORLD.OBJECTS[g.SHIPS[ship].WORLDOBJECT].X;
  }
  double shipY() const {
    const GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
    return g.WORLD.OBJECTS[g.SHIPS[ship].WORLDOBJECT].Y;
  }
  // One frame with a left click (or not) at the pointer, allowed or not, with
  // the right button pressed (or not).
  void frame(int64_t x, int64_t y, bool click, bool allowed = true, bool right = false) {
    INPUT_MOCKMOUSE(x, y, right ? MOUSEBUTTON_SECONDARY : 0, 0);
    INPUT_UPDATE();
    OPERATIONSSTATE.MOUSERIGHTWASDOWN = 0;
    OPERATIONSSTATE.OPERATIONSFRAME.MAPPOINTERX = x;
    OPERATIONSSTATE.OPERATIONSFRAME.MAPPOINTERY = y;
    OPERATIONSSTATE.OPERATIONSFRAME.MAPCLICK = click ? -1 : 0;
    OPERATIONSSTATE.OPERATIONSFRAME.MAPCLICKALLOWED = allowed ? -1 : 0;
    CLIENTOPERATIONSMAPTARGETING();
  }
  // A left click at the pointer with only the modes `arm` sets running and
  // nothing sent before it.
  void armedClick(void (*arm)(), int64_t x, int64_t y) {
    clearModes();
    SENT.clear();
    arm();
    frame(x, y, true);
  }
  void moveClick(double dx, double dy) {
    OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE = OPERATIONSMOVEMENTTARGETINGDESTINATION;
    OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETSHIPINDEX = ship;
    frame(static_cast<int64_t>(std::lround(shipX() + dx)), static_cast<int64_t>(std::lround(shipY() + dy)), true);
  }
  // Puts the world object under the pointer at (x, y) (at its plotted
  // place), so that the campaign's and the teams' ship search finds it.
  static void underPointer(int64_t object, int64_t x, int64_t y) {
    GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
    WORLDOBJECT& o = g.WORLD.OBJECTS[object];
    o.X = static_cast<double>(x);
    o.Y += static_cast<double>(y) - CLIENTCONTACTPLOTY(g, object);
  }
  // The training ship that is not acting.
  int64_t otherObject() const { return 1 - OPERATIONSSTATE.CLIENTGAMESTATE.SHIPS[ship].WORLDOBJECT; }
  int64_t ship = -1;
};

}  // namespace

TEST_F(MapTargeting, MovementClicksChooseTheRingAndSendTheDisplacement) {
  int64_t impulse = 0, action = 0;
  CLIENTGETMOVEMENTRANGES(OPERATIONSSTATE.CLIENTGAMESTATE, impulse, action);
  ASSERT_GT(action, 0) << "the training ship can warp";
  // On the ship itself: neither ring.
  moveClick(0, 0);
  EXPECT_TRUE(SENT.empty());
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, "Select a non-zero destination inside a movement ring.");
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE, OPERATIONSMOVEMENTTARGETINGDESTINATION);
  // Beyond both rings: the same, targeting stays.
  moveClick(static_cast<double>(action + impulse + 5), 0);
  EXPECT_TRUE(SENT.empty());
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE, OPERATIONSMOVEMENTTARGETINGDESTINATION);
  // Inside the warp ring only (or the impulse ring when it is the wider).
  moveClick(0, static_cast<double>(action));
  ASSERT_EQ(SENT.size(), 1u);
  EXPECT_EQ(SENT[0].KIND, impulse >= action ? COMMAND_IMPULSE : COMMAND_WARP);
  EXPECT_EQ(SENT[0].SHIP, ship);
  EXPECT_NEAR(SENT[0].X, 0.0, 0.51);
  EXPECT_NEAR(SENT[0].Y, static_cast<double>(action), 0.51);
  EXPECT_EQ(SENT[0].TARGET, -1);
  EXPECT_EQ(SENT[0].VALUE1, 0);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE, OPERATIONSMOVEMENTTARGETINGNONE);
  if (impulse > 0) {
    // A point inside both rings is an impulse move.
    SENT.clear();
    moveClick(1, 0);
    ASSERT_EQ(SENT.size(), 1u);
    EXPECT_EQ(SENT[0].KIND, COMMAND_IMPULSE);
  }
}

TEST_F(MapTargeting, InTheCloseUpTheDisplacementIsFromItsCentreAtItsScale) {
  OPERATIONSSTATE.OPERATIONSMOVEMENTCLOSEUP = OPERATIONSMOVEMENTCLOSEUPRECORD{900, 100, 200, 200, 120, 1000, 200, 4.0};
  OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE = OPERATIONSMOVEMENTTARGETINGDESTINATION;
  OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETSHIPINDEX = ship;
  frame(1040, 200, true);  // 40 pixels right of the centre at 4 pixels a unit
  ASSERT_EQ(SENT.size(), 1u);
  EXPECT_DOUBLE_EQ(SENT[0].X, 10.0);
  EXPECT_DOUBLE_EQ(SENT[0].Y, 0.0);
}

TEST_F(MapTargeting, ARightPressCancelsMovementAnywhereAndOtherModesOnlyOverTheMap) {
  OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE = OPERATIONSMOVEMENTTARGETINGDESTINATION;
  frame(5000, 5000, false, false, true);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE, OPERATIONSMOVEMENTTARGETINGNONE);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, "Movement destination cancelled.");
  OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE = OPERATIONSDEPLOYMENTMINE;
  frame(5000, 5000, false, false, true);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE, OPERATIONSDEPLOYMENTMINE);
  frame(100, 100, false, true, true);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE, OPERATIONSDEPLOYMENTNONE);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, "Deployment cancelled.");
  // A tractor lock then a right press clears both mode and object.
  OPERATIONSSTATE.OPERATIONSTRACTORMODE = OPERATIONSTRACTORCHOOSEDESTINATION;
  OPERATIONSSTATE.OPERATIONSTRACTORTARGETOBJECTINDEX = 1;
  frame(100, 100, false, true, true);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSTRACTORMODE, OPERATIONSTRACTORNONE);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSTRACTORTARGETOBJECTINDEX, -1);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, "Tow field movement cancelled.");
  EXPECT_TRUE(SENT.empty());
}

TEST_F(MapTargeting, EachBranchSendsItsCommandAndOnlyTheFirstModeTakesTheClick) {
  struct Case {
    const char* what;
    void (*arm)();
    GAMECOMMANDKIND kind;
    bool point;  // the world point as coordinates
    int64_t target, value1;
  };
  const Case cases[] = {
      {"tractor destination",
       [] {
         OPERATIONSSTATE.OPERATIONSTRACTORMODE = OPERATIONSTRACTORCHOOSEDESTINATION;
         OPERATIONSSTATE.OPERATIONSTRACTORTARGETOBJECTINDEX = 1;
       },
       COMMAND_TRACTOR, true, 1, 0},
      {"hail", [] { OPERATIONSSTATE.CAMPAIGNACTIONMODE = CAMPAIGNACTIONHAIL; }, COMMAND_HAIL, false, 1, -1},
      {"reply", [] { OPERATIONSSTATE.CAMPAIGNACTIONMODE = CAMPAIGNACTIONREPLY; }, COMMAND_HAIL, false, 1, 1},
      {"tow", [] { OPERATIONSSTATE.CAMPAIGNACTIONMODE = CAMPAIGNACTIONTOW; }, COMMAND_TOW, false, 1, 0},
      {"transfer", [] { OPERATIONSSTATE.CAMPAIGNACTIONMODE = CAMPAIGNACTIONTRANSFER; }, COMMAND_TRANSFER, false, 1, 0},
      {"dock", [] { OPERATIONSSTATE.CAMPAIGNACTIONMODE = CAMPAIGNACTIONDOCK; }, COMMAND_DOCK, false, 1, 0},
      {"repair team",
       [] {
         OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMMODE = OPERATIONSTEAMREPAIR;
         OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMPOINTS = 6;
       },
       COMMAND_DAMCONTRANSFER, false, 1, 6},
      {"sabotage team", [] { OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMMODE = OPERATIONSTEAMSABOTAGE; }, COMMAND_SABOTAGE, false, 1, 0},
      {"mine", [] { OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE = OPERATIONSDEPLOYMENTMINE; }, COMMAND_DEPLOY, true, -1, 1},
      {"pod", [] { OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE = OPERATIONSDEPLOYMENTPOD; }, COMMAND_DEPLOY, true, -1, 2},
      {"tractor before everything else",
       [] {
         OPERATIONSSTATE.OPERATIONSTRACTORMODE = OPERATIONSTRACTORCHOOSEDESTINATION;
         OPERATIONSSTATE.OPERATIONSTRACTORTARGETOBJECTINDEX = 1;
         OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE = OPERATIONSDEPLOYMENTMINE;
         OPERATIONSSTATE.WEAPONCONTROLMODE = WEAPONCONTROL_PHOTON;
         OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE = OPERATIONSMOVEMENTTARGETINGDESTINATION;
       },
       COMMAND_TRACTOR, true, 1, 0},
  };
  ASSERT_EQ(otherObject(), 1) << "the other ship is the one the rows name";
  underPointer(otherObject(), 321, 123);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    armedClick(c.arm, 321, 123);
    ASSERT_EQ(SENT.size(), 1u);
    EXPECT_EQ(SENT[0].KIND, c.kind);
    EXPECT_EQ(SENT[0].SHIP, -1);
    EXPECT_EQ(SENT[0].X, c.point ? 321.0 : 0.0);
    EXPECT_EQ(SENT[0].Y, c.point ? 123.0 : 0.0);
    EXPECT_EQ(SENT[0].TARGET, c.target);
    EXPECT_EQ(SENT[0].VALUE1, c.value1);
    EXPECT_EQ(SENT[0].VALUE2, 0);
  }
  // The tractor took the click; the others are still armed.
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE, OPERATIONSDEPLOYMENTMINE);
  EXPECT_EQ(OPERATIONSSTATE.WEAPONCONTROLMODE, WEAPONCONTROL_PHOTON);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE, OPERATIONSMOVEMENTTARGETINGDESTINATION);
}

// A tow, a transfer or a dock aimed at the acting ship itself is refused in
// the rules' words, where the click went unanswered; the action is then
// put away, as after any answer.
TEST_F(MapTargeting, AnActionAimedAtTheActingShipIsRefusedInTheRulesWords) {
  CLIENTSEAM.ORDERPATHSEND = ORDERPATHSEND;  // the rules answer
  GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
  const int64_t own = g.SHIPS[ship].WORLDOBJECT;
  underPointer(otherObject(), 900, 900);  // the other ship far from the click
  struct Case { const char* what; CAMPAIGNACTION mode; const char* status; };
  const Case cases[] = {
      {"tow", CAMPAIGNACTIONTOW, "The tow field cannot lock onto its own ship."},
      {"transfer crew", CAMPAIGNACTIONTRANSFER, "The transfer shuttle cannot go to its own ship."},
      {"dock", CAMPAIGNACTIONDOCK, "The selected object has no docking port: only a starbase has one."},
  };
  const auto before = std::make_unique<GAMESTATE>(g);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clearModes();
    OPERATIONSSTATE.CAMPAIGNACTIONMODE = c.mode;
    OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "before";
    frame(static_cast<int64_t>(std::lround(g.WORLD.OBJECTS[own].X)),
          static_cast<int64_t>(std::lround(CLIENTCONTACTPLOTY(g, own))), true);
    EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, c.status);
    EXPECT_EQ(OPERATIONSSTATE.CAMPAIGNACTIONMODE, CAMPAIGNACTIONNONE);
    EXPECT_TRUE(GAMESTATEEQUAL(g, *before)) << "a refusal changes nothing";
  }
  // A click on empty space still says nothing and keeps the action armed.
  OPERATIONSSTATE.CAMPAIGNACTIONMODE = CAMPAIGNACTIONTRANSFER;
  OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "before";
  frame(500, 20, true);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, "before");
  EXPECT_EQ(OPERATIONSSTATE.CAMPAIGNACTIONMODE, CAMPAIGNACTIONTRANSFER);
}

// The pointer becomes a world point through the map's origin and its two
// scales, each axis by its own: pointer (300, 200) with the origin at
// (100, 50), two pixels a unit across and one and a half down, is (100, 100).
TEST_F(MapTargeting, AClickIsAWorldPointThroughTheOriginAndEachAxissScale) {
  struct Case {
    const char* what;
    void (*arm)();
  };
  const Case cases[] = {
      {"tractor destination",
       [] {
         OPERATIONSSTATE.OPERATIONSTRACTORMODE = OPERATIONSTRACTORCHOOSEDESTINATION;
         OPERATIONSSTATE.OPERATIONSTRACTORTARGETOBJECTINDEX = 1;
       }},
      {"mine", [] { OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE = OPERATIONSDEPLOYMENTMINE; }},
  };
  OPERATIONSSTATE.OPERATIONSORIGINX = 100;
  OPERATIONSSTATE.OPERATIONSORIGINY = 50;
  OPERATIONSSTATE.OPERATIONSMAPXSCALE = 2.0;
  OPERATIONSSTATE.OPERATIONSMAPYSCALE = 1.5;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    armedClick(c.arm, 300, 200);
    ASSERT_EQ(SENT.size(), 1u);
    EXPECT_DOUBLE_EQ(SENT[0].X, 100.0);
    EXPECT_DOUBLE_EQ(SENT[0].Y, 100.0);
  }
}

TEST_F(MapTargeting, AClickThatIsNotOverTheMapOrAGatedFrameSendsNothing) {
  OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE = OPERATIONSDEPLOYMENTMINE;
  frame(321, 123, true, false);
  EXPECT_TRUE(SENT.empty());
  OPERATIONSSTATE.OPERATIONSFRAME.ROBOTCOMMANDISSUED = -1;
  frame(321, 123, true);
  OPERATIONSSTATE.OPERATIONSFRAME.ROBOTCOMMANDISSUED = 0;
  OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.COUNT = 1;
  frame(321, 123, true);
  OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.COUNT = 0;
  EXPECT_TRUE(SENT.empty());
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE, OPERATIONSDEPLOYMENTMINE);
  // A refused deployment keeps the mode for another try.
  ACCEPT = false;
  frame(321, 123, true);
  EXPECT_EQ(SENT.size(), 1u);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE, OPERATIONSDEPLOYMENTMINE);
  ACCEPT = true;
  PRESENTATION.MULTIPLAYERMATCHACTIVE = -1;
  OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "Command sent. Waiting for the host authority.";
  frame(321, 123, true);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE, OPERATIONSDEPLOYMENTNONE);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, "Command sent. Waiting for the host authority.");
  PRESENTATION.MULTIPLAYERMATCHACTIVE = 0;
}

TEST_F(MapTargeting, ASurveyStageIsSentUntilTheSurveyIsComplete) {
  GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
  const int64_t t = 1 - g.SHIPS[ship].WORLDOBJECT;  // the other training ship's object
  ASSERT_GE(GAMECOMMANDNEXTSCANSTAGE(g, 0, t), 1);
  const int64_t stage = GAMECOMMANDNEXTSCANSTAGE(g, 0, t);
  const std::string name = GAMEGETWORLDOBJECTTARGETNAME(g, t);
  OPERATIONSSTATE.CAMPAIGNACTIONMODE = CAMPAIGNACTIONSCAN;
  underPointer(t, 321, 123);
  frame(321, 123, true);
  ASSERT_EQ(SENT.size(), 1u);
  EXPECT_EQ(SENT[0].KIND, COMMAND_SCAN);
  EXPECT_EQ(SENT[0].TARGET, t);
  EXPECT_EQ(SENT[0].VALUE1, stage);
  // The recorder read nothing, so the same stage is still open.
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, "Reading still open. Pass the watch to another ship.");
  EXPECT_EQ(OPERATIONSSTATE.CAMPAIGNACTIONMODE, CAMPAIGNACTIONNONE);
  // A finished survey sends nothing.
  SENT.clear();
  g.SCANSTAGE[t] = GAMEEFFECTIVESCANLIMIT(g, t);
  OPERATIONSSTATE.CAMPAIGNACTIONMODE = CAMPAIGNACTIONSCAN;
  frame(321, 123, true);
  EXPECT_TRUE(SENT.empty());
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, "The survey of this contact is complete.");
  EXPECT_EQ(OPERATIONSSTATE.CAMPAIGNACTIONMODE, CAMPAIGNACTIONNONE);
  // Without a target the action waits.
  OPERATIONSSTATE.CAMPAIGNACTIONMODE = CAMPAIGNACTIONHAIL;
  frame(-5000, -5000, true);
  EXPECT_EQ(OPERATIONSSTATE.CAMPAIGNACTIONMODE, CAMPAIGNACTIONHAIL);
}

TEST_F(MapTargeting, DeploymentButtonsArmCancelOrRefuse) {
  GUI_ADDWIDGET(BUTTON_CREATE("deploy_mine", "Deploy Mine", 10, 10, 100, 30, nullptr));
  GUI_ADDWIDGET(BUTTON_CREATE("deploy_countermeasure", "Deploy CM Pod", 10, 50, 100, 30, nullptr));
  const auto press = [](int64_t x, int64_t y) {
    INPUT_MOCKMOUSE(x, y, MOUSEBUTTON_PRIMARY, 0);
    GUI_UPDATEALL(-1, 0, -1, 0);
    INPUT_MOCKMOUSE(x, y, 0, 0);
    GUI_UPDATEALL(-1, 0, -1, 0);
    OPERATIONSSTATE.OPERATIONSFRAME.MAPCLICK = 0;
    CLIENTOPERATIONSMAPTARGETING();
  };
  // The same button again cancels, and ends movement targeting silently.
  OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE = OPERATIONSDEPLOYMENTPOD;
  press(20, 60);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE, OPERATIONSDEPLOYMENTNONE);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, "Countermeasure deployment cancelled.");
  // Another targeting refuses.
  OPERATIONSSTATE.WEAPONCONTROLMODE = WEAPONCONTROL_PULSER;
  OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE = OPERATIONSMOVEMENTTARGETINGDESTINATION;
  press(20, 20);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE, OPERATIONSDEPLOYMENTNONE);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE, OPERATIONSMOVEMENTTARGETINGNONE);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, "Cancel the current targeting control before deployment.");
  OPERATIONSSTATE.WEAPONCONTROLMODE = WEAPONCONTROL_NONE;
  // "deploy_mine" while a pod position is chosen switches to mines, fresh, or
  // refuses as the rules say.
  GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
  OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE = OPERATIONSDEPLOYMENTPOD;
  OPERATIONSSTATE.CAMPAIGNACTIONMODE = CAMPAIGNACTIONTOW;
  OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "old";
  press(20, 20);
  int64_t range = 0;
  if (GAMEGETACTIVETRANSPORTERDEPLOYMENTRANGE(g, range)) {
    EXPECT_EQ(OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE, OPERATIONSDEPLOYMENTMINE);
    EXPECT_EQ(OPERATIONSSTATE.CAMPAIGNACTIONMODE, CAMPAIGNACTIONNONE);
    EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, "Deploy Mine ready. Range " + std::to_string(range) +
                                                        ", shared stock " + std::to_string(g.SHIPS[ship].DEPLOYSTOCK) +
                                                        ".");
  } else {
    EXPECT_EQ(OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE, OPERATIONSDEPLOYMENTPOD);
    EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, "Mine deployment requires powered transporters and shared stock.");
  }
  EXPECT_TRUE(SENT.empty());
  // Powered transporters in range: the shared stock alone decides. None left
  // refuses either button; the last one arms it.
  CLONESHIP& s = g.SHIPS[ship];
  ASSERT_GE(s.TRANSPORTERBANK, 0);
  s.TRANSPORTERCOST = 1;
  s.ENERGY.BANKS[s.TRANSPORTERBANK].ALLOCATED = s.ENERGY.BANKS[s.TRANSPORTERBANK].REQUIRED + 1;
  s.SENSORACCURACY = 80;
  s.CONDITION[TRANSPORTERS].DAMAGE = 0;
  ASSERT_TRUE(GAMEGETACTIVETRANSPORTERRANGE(g, range));
  struct Stock {
    int64_t stock;
    int64_t x, y;
    OPERATIONSDEPLOYMENTSUBMODE mode;
    const char* status;
  };
  const Stock stocks[] = {
      {0, 20, 20, OPERATIONSDEPLOYMENTNONE, "Mine deployment requires powered transporters and shared stock."},
      {0, 20, 60, OPERATIONSDEPLOYMENTNONE, "Countermeasure deployment requires powered transporters and shared stock."},
      {1, 20, 20, OPERATIONSDEPLOYMENTMINE, "Deploy Mine ready. Range 80, shared stock 1."},
  };
  for (const Stock& c : stocks) {
    SCOPED_TRACE(c.status);
    OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE = OPERATIONSDEPLOYMENTNONE;
    s.DEPLOYSTOCK = c.stock;
    press(c.x, c.y);
    EXPECT_EQ(OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE, c.mode);
    EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, c.status);
  }
  EXPECT_TRUE(SENT.empty());
}

TEST_F(MapTargeting, AWeaponClickWithBothButtonsRemovesARoundAndAllocatesNone) {
  GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
  const int64_t other = 1 - g.SHIPS[ship].WORLDOBJECT;
  const int64_t x = static_cast<int64_t>(std::lround(g.WORLD.OBJECTS[other].X));
  const int64_t y = static_cast<int64_t>(std::lround(g.WORLD.OBJECTS[other].Y));
  const std::string name = GAMEGETWORLDOBJECTTARGETNAME(g, other);
  // In a campaign the rounds are weapon plan commands (kind 11).
  PRESENTATION.CAMPAIGNACTIVE = -1;
  struct Case {
    const char* what;
    WEAPONCONTROL mode;
    WEAPONKIND kind;
    bool click, right;
    int64_t action;  // 0: nothing sent
    const char* status;
  };
  const std::string allocated = "Allocated weapon round to " + name, removed = "Removed weapon round from " + name;
  const Case cases[] = {
      {"a click allocates a pulser round", WEAPONCONTROL_PULSER, WEAPON_PULSER, true, false, 1, allocated.c_str()},
      {"both buttons remove only", WEAPONCONTROL_PULSER, WEAPON_PULSER, true, true, -1, removed.c_str()},
      {"a right press removes", WEAPONCONTROL_DISRUPTOR, WEAPON_DISRUPTOR, false, true, -1, removed.c_str()},
      {"photon torpedo", WEAPONCONTROL_PHOTON, WEAPON_PHOTON, true, false, 1, allocated.c_str()},
      {"plasma torpedo", WEAPONCONTROL_PLASMA, WEAPON_PLASMA, true, false, 1, allocated.c_str()},
      {"drone", WEAPONCONTROL_DRONE, WEAPON_DRONE, true, false, 1, allocated.c_str()},
  };
  int64_t sentcases = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SENT.clear();
    OPERATIONSSTATE.OPERATIONSSTATUSTEXT.clear();
    OPERATIONSSTATE.WEAPONCONTROLMODE = c.mode;
    frame(x, y, c.click, true, c.right);
    EXPECT_EQ(OPERATIONSSTATE.WEAPONCONTROLMODE, c.mode);
    // Only a kind that may target the other ship finds it.
    if (GAMEFINDNEARESTACTIVEWEAPONTARGETWORLDOBJECT(g, static_cast<double>(x), static_cast<double>(y), 24.0,
                                                     c.kind) != other) {
      EXPECT_TRUE(SENT.empty());
      continue;
    }
    ASSERT_EQ(SENT.size(), 1u);
    EXPECT_EQ(SENT[0].KIND, COMMAND_WEAPON);
    EXPECT_EQ(SENT[0].TARGET, other);
    EXPECT_EQ(SENT[0].VALUE1, WEAPONKINDNUMBER(c.kind));
    EXPECT_EQ(SENT[0].VALUE2, c.action);
    EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, c.status);
    ++sentcases;
  }
  EXPECT_GE(sentcases, 3) << "the pulser cases at least reach the other ship";
  PRESENTATION.CAMPAIGNACTIVE = 0;
}

TEST_F(MapTargeting, ATractorClickFarFromEverythingLocksNothing) {
  OPERATIONSSTATE.OPERATIONSTRACTORMODE = OPERATIONSTRACTORCHOOSECONTACT;
  frame(-5000, -5000, true);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSTRACTORMODE, OPERATIONSTRACTORCHOOSECONTACT);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, "No stable contact is close enough to that selection.");
  EXPECT_TRUE(SENT.empty());
}

TEST_F(MapTargeting, TheMapButtonsTheCloseUpTitleAndTheMovementPanelAreNoMapClick) {
  OPERATIONSSTATE.OPERATIONSMAPTOP = 0;
  OPERATIONSSTATE.OPERATIONSMAPWIDTH = 1000;
  OPERATIONSSTATE.OPERATIONSMAPHEIGHT = 500;
  GUI_ADDWIDGET(BUTTON_CREATE("map_fit", "Fit map", 900, 10, 62, 46, nullptr));
  GUI_ADDWIDGET(BUTTON_CREATE("ops_map_view", "Map view", 800, 10, 90, 46, nullptr));
  GUI_ADDWIDGET(BUTTON_CREATE("movement_target_panel_fill", "", 10, 400, 300, 60, nullptr));
  GUI_UPDATEALL(-1, 0, -1, 0);
  OPERATIONSSTATE.OPERATIONSMOVEMENTCLOSEUP = OPERATIONSMOVEMENTCLOSEUPRECORD{600, 200, 200, 200, 220, 700, 310, 4.0};
  struct Case {
    const char* what;
    int64_t x, y;
    bool targeting, allowed;
  };
  const Case cases[] = {
      {"open map", 300, 200, false, true},
      {"the fit button", 910, 20, false, false},
      {"the map view button", 810, 20, false, false},
      {"beyond the right edge", 1000, 200, false, false},
      {"the bottom row", 300, 500, false, false},
      {"the close-up title while targeting", 650, 210, true, false},
      {"the close-up title otherwise", 650, 210, false, true},
      {"the close-up plot while targeting", 650, 300, true, true},
      {"the movement panel while targeting", 20, 410, true, false},
      {"the movement panel otherwise", 20, 410, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE =
        c.targeting ? OPERATIONSMOVEMENTTARGETINGDESTINATION : OPERATIONSMOVEMENTTARGETINGNONE;
    EXPECT_EQ(CLIENTOPERATIONSMAPCLICKALLOWED(c.x, c.y), c.allowed);
  }
  OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE = OPERATIONSMOVEMENTTARGETINGNONE;
  OPERATIONSSTATE.FRAME.FRAMESTARTCAMPAIGNACTIONS = -1;
  EXPECT_FALSE(CLIENTOPERATIONSMAPCLICKALLOWED(300, 200));
  OPERATIONSSTATE.FRAME.FRAMESTARTCAMPAIGNACTIONS = 0;
}

TEST_F(MapTargeting, ImpulseTwentyAndWarpFortyPickTheRingByDistance) {
  GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
  CLONESHIP& s = g.SHIPS[ship];
  ASSERT_GE(s.IMPULSEBANK, 0);
  ASSERT_LT(s.IMPULSEBANK, s.ENERGY.BANKCOUNT);
  s.IMPULSECOST = 1;
  s.ENERGY.BANKS[s.IMPULSEBANK].ALLOCATED = 4;  // five units an energy point undamaged
  int64_t impulse = 0, action = 0;
  CLIENTGETMOVEMENTRANGES(g, impulse, action);
  ASSERT_EQ(impulse, 20);
  ASSERT_EQ(action, 40);
  struct Case {
    const char* what;
    double dx, dy;
    GAMECOMMANDKIND kind;  // none: no move
  };
  const Case cases[] = {
      {"30 away is a warp move", 30, 0, COMMAND_WARP},
      {"10 away is an impulse move", 0, -10, COMMAND_IMPULSE},
      {"on the ring's edge is still impulse", 20, 0, COMMAND_IMPULSE},
      {"at the ship neither", 0, 0, COMMAND_NONE},
      {"beyond 40 neither", 0, 41, COMMAND_NONE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SENT.clear();
    OPERATIONSSTATE.OPERATIONSSTATUSTEXT.clear();
    // The ship sits on whole world units in the training setup.
    moveClick(c.dx, c.dy);
    if (c.kind == COMMAND_NONE) {
      EXPECT_TRUE(SENT.empty());
      EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, "Select a non-zero destination inside a movement ring.");
      EXPECT_EQ(OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE, OPERATIONSMOVEMENTTARGETINGDESTINATION);
      continue;
    }
    ASSERT_EQ(SENT.size(), 1u);
    EXPECT_EQ(SENT[0].KIND, c.kind);
    EXPECT_EQ(SENT[0].SHIP, ship);
    EXPECT_DOUBLE_EQ(SENT[0].X, c.dx);
    EXPECT_DOUBLE_EQ(SENT[0].Y, c.dy);
    EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, c.kind == COMMAND_IMPULSE ? "Maneuver drive used." : "Transit drive used.");
    EXPECT_EQ(OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE, OPERATIONSMOVEMENTTARGETINGNONE);
  }
}

TEST_F(MapTargeting, TractorLockAndSensorReportOnTheOtherShip) {
  GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
  const int64_t other = 1 - g.SHIPS[ship].WORLDOBJECT;
  const int64_t x = static_cast<int64_t>(std::lround(g.WORLD.OBJECTS[other].X));
  const int64_t y = static_cast<int64_t>(std::lround(g.WORLD.OBJECTS[other].Y));
  // The lock: what the rules allow decides between the lock and the failure.
  ASSERT_EQ(GAMEFINDNEARESTACTIVETRACTORTARGET(g, static_cast<double>(x), static_cast<double>(y), 24.0), other);
  const int64_t lock = GAMEEVALUATEACTIVETRACTORTARGET(g, other);
  const bool lockable = lock == TRACTOR_ALLOWED;
  OPERATIONSSTATE.OPERATIONSTRACTORMODE = OPERATIONSTRACTORCHOOSECONTACT;
  frame(x, y, true);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSTRACTORMODE, lockable ? OPERATIONSTRACTORCHOOSEDESTINATION : OPERATIONSTRACTORNONE);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSTRACTORTARGETOBJECTINDEX, lockable ? other : -1);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, lockable ? "Contact locked. Select a destination within forty units."
                                                  : GAMECOMMANDTRACTORFAILUREMESSAGE(lock));
  clearModes();
  // The sensor report opens on the ship under the pointer and ends the mode.
  const int64_t t = GAMEFINDNEARESTACTIVESCANTARGET(g, static_cast<double>(x), static_cast<double>(y), 24.0);
  ASSERT_GE(t, 0);
  OPERATIONSSTATE.SCANTARGETING = -1;
  frame(x, y, true);
  EXPECT_EQ(OPERATIONSSTATE.SENSORREPORTMODALACTIVE, -1);
  EXPECT_EQ(OPERATIONSSTATE.SENSORREPORTSTATE.SHIP, t);
  EXPECT_EQ(OPERATIONSSTATE.SCANTARGETING, 0);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT,
            "Tactical survey report opened for " + std::string(g.SHIPS[t].NAME.VIEW()) + ".");
  // A miss, or a ship beyond the acting ship's sensors, finds no contact:
  // the mode keeps waiting and no report opens.
  OPERATIONSSTATE.SENSORREPORTMODALACTIVE = 0;
  OPERATIONSSTATE.SCANTARGETING = -1;
  frame(-5000, -5000, true);
  EXPECT_EQ(OPERATIONSSTATE.SCANTARGETING, -1);
  g.WORLD.OBJECTS[g.SHIPS[ship].WORLDOBJECT].X += 100000;
  ASSERT_FALSE(GAMECANACTIVESHIPSCAN(g, t));
  frame(x, y, true);
  EXPECT_EQ(OPERATIONSSTATE.SCANTARGETING, -1);
  EXPECT_EQ(OPERATIONSSTATE.SENSORREPORTMODALACTIVE, 0);
  EXPECT_TRUE(SENT.empty());
}

// A sensor report click that finds no ship to scan says why when it fell on
// something: a contact beyond the array's range, or one that gives no report
// (an asteroid field beside the ship). A click on empty space says nothing.
// Either way the mode keeps waiting, no report opens and nothing is sent.
TEST_F(MapTargeting, SensorReportClickOnWhatCannotBeScannedSaysWhy) {
  GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
  const int64_t own = g.SHIPS[ship].WORLDOBJECT;
  const int64_t other = 1 - own;
  const double radius = GAMEGETACTIVESENSORRADIUS(g);
  ASSERT_GT(radius, 0);
  WORLDOBJECT rocks;
  rocks.ACTIVE = -1;
  rocks.KIND = WORLDKIND_ASTEROIDS;
  rocks.X = g.WORLD.OBJECTS[own].X + radius / 4;
  rocks.Y = g.WORLD.OBJECTS[own].Y;
  const int64_t field = WORLDADDOBJECT(g.WORLD, rocks);
  ASSERT_GE(field, 0);
  struct Case {
    const char* what;
    int64_t content;
    double x, y;         // the click, in world units
    double otherAway;    // the other ship's distance from the own one, in sensor radii
    const char* status;  // what the status line reads after the click
    bool blind = false;  // the own sensors see nothing
  };
  const double ox = g.WORLD.OBJECTS[own].X, oy = g.WORLD.OBJECTS[own].Y;
  const Case cases[] = {
      {"empty space", CONTENTLIBRARYOWN, ox - 3 * radius, oy - 3 * radius, 0.5, "before"},
      {"a ship beyond the array", CONTENTLIBRARYOWN, 0, 0, 2.0, "The survey target is outside array range."},
      {"a ship beyond the sensors", CONTENTLIBRARYEARLIER, 0, 0, 2.0, "The sensor target is outside sensor range."},
      {"a ship just past the rim", CONTENTLIBRARYOWN, 0, 0, 1.05, "The survey target is outside array range."},
      {"an asteroid field in range", CONTENTLIBRARYOWN, rocks.X, rocks.Y, 3.0,
       "Unable to resolve a survey report for that contact."},
      {"an asteroid field in sensor range", CONTENTLIBRARYEARLIER, rocks.X, rocks.Y, 3.0,
       "Unable to resolve a sensor report for that contact."},
      {"a near ship to sensors that see nothing", CONTENTLIBRARYOWN, 0, 0, 0.5,
       "The survey target is outside array range.", true},
  };
  const double sensorRadius = g.SHIPS[ship].SENSORRADIUS;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PRESENTATION.CONTENTSELECTION = c.content;
    g.WORLD.OBJECTS[other].X = ox;
    g.WORLD.OBJECTS[other].Y = oy - c.otherAway * radius;
    const bool onShip = c.x == 0 && c.y == 0;
    const double x = onShip ? g.WORLD.OBJECTS[other].X : c.x, y = onShip ? g.WORLD.OBJECTS[other].Y : c.y;
    g.SHIPS[ship].SENSORRADIUS = c.blind ? 0 : sensorRadius;
    ASSERT_LT(GAMEFINDNEARESTACTIVESCANTARGET(g, x, y, 24.0), 0);
    clearModes();
    SENT.clear();
    OPERATIONSSTATE.SENSORREPORTMODALACTIVE = 0;
    OPERATIONSSTATE.SCANTARGETING = -1;
    OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "before";
    frame(static_cast<int64_t>(std::lround(x)), static_cast<int64_t>(std::lround(y)), true);
    EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, c.status);
    EXPECT_EQ(OPERATIONSSTATE.SCANTARGETING, -1) << "the scan waits for another choice";
    EXPECT_EQ(OPERATIONSSTATE.SENSORREPORTMODALACTIVE, 0);
    EXPECT_TRUE(SENT.empty());
  }
  g.SHIPS[ship].SENSORRADIUS = sensorRadius;
}

namespace {

// The map click of every targeting sub-mode passes the gate of who commands
// the acting ship: for another slot's ship (a network host whose authority
// gives it to Player 2) and for a robot's in a local match, the click and
// the right press say why, send nothing and leave the match and the mode as
// they were; a sensor report is not opened either.
TEST_F(MapTargeting, EveryTargetingClickIsRefusedForAShipTheLocalPlayerDoesNotCommand) {
  GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
  const int64_t other = 1 - g.SHIPS[ship].WORLDOBJECT;
  const int64_t x = static_cast<int64_t>(std::lround(g.WORLD.OBJECTS[other].X));
  const int64_t y = static_cast<int64_t>(std::lround(g.WORLD.OBJECTS[other].Y));
  GUI_ADDWIDGET(BUTTON_CREATE("deploy_mine", "Deploy Mine", 10, 10, 100, 30, nullptr));
  GUI_ADDWIDGET(BUTTON_CREATE("deploy_countermeasure", "Deploy CM Pod", 10, 50, 100, 30, nullptr));
  // One running mode of the screen's own, or a weapon control; the rest none.
  struct Mode {
    const char* what;
    OPERATIONSTRACTORSUBMODE tractor = OPERATIONSTRACTORNONE;
    CAMPAIGNACTION action = CAMPAIGNACTIONNONE;
    OPERATIONSTEAMSUBMODE team = OPERATIONSTEAMNONE;
    OPERATIONSDEPLOYMENTSUBMODE deployment = OPERATIONSDEPLOYMENTNONE;
    int64_t scan = 0;
    WEAPONCONTROL weapon = WEAPONCONTROL_NONE;
    OPERATIONSMOVEMENTTARGETINGSUBMODE movement = OPERATIONSMOVEMENTTARGETINGNONE;
    bool operator==(const Mode&) const = default;
  };
  // The modes as the screen holds them now, under the name of the one asked.
  const auto held = [](const char* what) {
    const CLIENTOPERATIONSSTATE& o = OPERATIONSSTATE;
    return Mode{what,          o.OPERATIONSTRACTORMODE, o.CAMPAIGNACTIONMODE, o.OPERATIONSTRANSPORTERTEAMMODE,
                o.OPERATIONSDEPLOYMENTMODE, o.SCANTARGETING, o.WEAPONCONTROLMODE, o.OPERATIONSMOVEMENTTARGETINGMODE};
  };
  const Mode modes[] = {
      {.what = "tractor choosing a contact", .tractor = OPERATIONSTRACTORCHOOSECONTACT},
      {.what = "tractor choosing a destination", .tractor = OPERATIONSTRACTORCHOOSEDESTINATION},
      {.what = "campaign scan", .action = CAMPAIGNACTIONSCAN},
      {.what = "campaign hail", .action = CAMPAIGNACTIONHAIL},
      {.what = "campaign tow", .action = CAMPAIGNACTIONTOW},
      {.what = "repair team", .team = OPERATIONSTEAMREPAIR},
      {.what = "boarding team", .team = OPERATIONSTEAMSABOTAGE},
      {.what = "mine deployment", .deployment = OPERATIONSDEPLOYMENTMINE},
      {.what = "pod deployment", .deployment = OPERATIONSDEPLOYMENTPOD},
      {.what = "survey scan", .scan = -1},
      {.what = "photon torpedoes", .weapon = WEAPONCONTROL_PHOTON},
      {.what = "pulsers", .weapon = WEAPONCONTROL_PULSER},
      {.what = "plasma", .weapon = WEAPONCONTROL_PLASMA},
      {.what = "disruptors", .weapon = WEAPONCONTROL_DISRUPTOR},
      {.what = "drones", .weapon = WEAPONCONTROL_DRONE},
      {.what = "movement", .movement = OPERATIONSMOVEMENTTARGETINGDESTINATION},
  };
  const auto before = std::make_unique<GAMESTATE>(g);
  for (const GATEOWNER& o : GATEOWNERS) {
    SCOPED_TRACE(o.WHAT);
    GATEGIVE(g, ship, o);
    before->SHIPS[ship].ROBOT = g.SHIPS[ship].ROBOT;
    for (const Mode& m : modes) {
      for (const bool right : {false, true}) {
        SCOPED_TRACE(std::string(m.what) + (right ? ", right press" : ", click"));
        clearModes();
        OPERATIONSSTATE.OPERATIONSTRACTORMODE = m.tractor;
        OPERATIONSSTATE.CAMPAIGNACTIONMODE = m.action;
        OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMMODE = m.team;
        OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE = m.deployment;
        OPERATIONSSTATE.SCANTARGETING = m.scan;
        OPERATIONSSTATE.WEAPONCONTROLMODE = m.weapon;
        OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE = m.movement;
        if (m.tractor != OPERATIONSTRACTORNONE) OPERATIONSSTATE.OPERATIONSTRACTORTARGETOBJECTINDEX = other;
        if (m.movement != OPERATIONSMOVEMENTTARGETINGNONE) OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETSHIPINDEX = ship;
        OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "before";
        frame(x, y, !right, true, right);
        EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, o.REASON);
        EXPECT_TRUE(held(m.what) == m) << "the mode stays for the player who commands the ship";
        EXPECT_TRUE(SENT.empty());
        EXPECT_EQ(OPERATIONSSTATE.SENSORREPORTMODALACTIVE, 0) << "no report opened";
        EXPECT_EQ(std::memcmp(static_cast<const void*>(before.get()), &g, sizeof(GAMESTATE)), 0);
      }
    }
    // The deployment buttons beside the map: the same refusal.
    clearModes();
    for (const int64_t by : {10, 50}) {
      SCOPED_TRACE(by);
      OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "before";
      INPUT_MOCKMOUSE(20, by, MOUSEBUTTON_PRIMARY, 0);
      GUI_UPDATEALL(-1, 0, -1, 0);
      INPUT_MOCKMOUSE(20, by, 0, 0);
      GUI_UPDATEALL(-1, 0, -1, 0);
      OPERATIONSSTATE.OPERATIONSFRAME.MAPCLICK = 0;
      CLIENTOPERATIONSMAPTARGETING();
      EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, o.REASON);
      EXPECT_EQ(OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE, OPERATIONSDEPLOYMENTNONE);
    }
  }
  clearModes();
  GATERETURN(g, ship);
  // The player's own ship again: the same survey click opens the report.
  OPERATIONSSTATE.SCANTARGETING = -1;
  frame(x, y, true);
  EXPECT_EQ(OPERATIONSSTATE.SENSORREPORTMODALACTIVE, -1);
}

// Every refused weapon click of a local match says why on the status line:
// no target near the click, a target the weapon
// cannot reach, no round to take back; a round that is placed or taken back
// says so as before. Each round on a target is a weapon plan command the
// executor answers.
TEST_F(MapTargeting, ARefusedWeaponClickSaysWhy) {
  CLIENTSEAM.ORDERPATHSEND = recordAndSend;
  GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
  const int64_t other = 1 - g.SHIPS[ship].WORLDOBJECT;
  const std::string name = GAMEGETWORLDOBJECTTARGETNAME(g, other);
  // Armed burst missiles (the training ship's only weapon) and sensors that
  // see the other ship well inside their radius, and not 5000 units off.
  CLONESHIP& s = g.SHIPS[ship];
  ASSERT_GE(s.PHOTONBANK, 0);
  s.ENERGY.BANKS[s.PHOTONBANK].ALLOCATED = s.PHOTONENERGY * 2;
  ASSERT_GT(CLIENTACTIVESHIPWEAPONROUNDS(g, WEAPON_PHOTON), 0);
  const double radius = GAMEGETSHIPSENSORRADIUS(g, ship);
  ASSERT_GT(radius, 40.0);
  g.WORLD.OBJECTS[other].X = shipX() + radius / 2;
  g.WORLD.OBJECTS[other].Y = shipY();
  ASSERT_TRUE(GAMEBEGINACTIVEPHOTONFIRECONTROL(g));
  OPERATIONSSTATE.WEAPONCONTROLMODE = WEAPONCONTROL_PHOTON;
  const double nearX = g.WORLD.OBJECTS[other].X, nearY = g.WORLD.OBJECTS[other].Y;
  // Whole units, so that a click is an exact distance from it.
  const double farX = std::round(shipX()) + 5000, farY = std::round(shipY());
  struct Case {
    const char* what;
    double targetx, targety;  // where the other ship stands
    int64_t x, y;             // the click
    bool right;
    std::string status;
  };
  const Case cases[] = {
      {"no ship near the click", nearX, nearY, static_cast<int64_t>(nearX) + 400, static_cast<int64_t>(nearY) + 400,
       false, "No target is close enough to that selection."},
      {"no ship near the right press", nearX, nearY, static_cast<int64_t>(nearX) + 400,
       static_cast<int64_t>(nearY) + 400, true, "No target is close enough to that selection."},
      {"no round to take back", nearX, nearY, static_cast<int64_t>(std::lround(nearX)),
       static_cast<int64_t>(std::lround(nearY)), true, "No round is allocated to " + name + "."},
      {"a ship beyond the burst missiles' reach", shipX() + 5000, shipY(), static_cast<int64_t>(shipX()) + 5000,
       static_cast<int64_t>(shipY()), false, name + " is out of reach of the burst missiles."},
      // The search for a contact to name reaches exactly 24 units from the
      // click, and not one further.
      {"a ship out of reach exactly at the search radius", farX, farY, static_cast<int64_t>(farX),
       static_cast<int64_t>(farY) + 24, false, name + " is out of reach of the burst missiles."},
      {"a ship out of reach one past the search radius", farX, farY, static_cast<int64_t>(farX),
       static_cast<int64_t>(farY) + 25, false, "No target is close enough to that selection."},
      {"a round placed", nearX, nearY, static_cast<int64_t>(std::lround(nearX)),
       static_cast<int64_t>(std::lround(nearY)), false, "Allocated weapon round to " + name},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g.WORLD.OBJECTS[other].X = c.targetx;
    g.WORLD.OBJECTS[other].Y = c.targety;
    OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "before";
    frame(c.x, c.y, !c.right, true, c.right);
    EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, c.status);
  }
  // Once every armed round has its target the next click says so.
  const int64_t rounds = CLIENTACTIVESHIPWEAPONROUNDS(g, WEAPON_PHOTON);
  for (int64_t i = 1; i <= rounds; ++i) {
    frame(static_cast<int64_t>(std::lround(nearX)), static_cast<int64_t>(std::lround(nearY)), true);
    EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT,
              i < rounds ? "Allocated weapon round to " + name : "Every armed round already has a target.");
  }
  // The take-back, the round placed and every later click at the ship.
  ASSERT_EQ(static_cast<int64_t>(SENT.size()), 2 + rounds);
  for (const ORDERPATHORDER& order : SENT) {
    EXPECT_EQ(order.KIND, COMMAND_WEAPON);
    EXPECT_EQ(order.TARGET, other);
    EXPECT_EQ(order.VALUE1, WEAPONKINDNUMBER(WEAPON_PHOTON));
  }
  EXPECT_EQ(SENT[0].VALUE2, WEAPONACTION_REMOVE);
  EXPECT_EQ(SENT[1].VALUE2, WEAPONACTION_ALLOCATE);
}

// With the second ship acting, the contact its weapon cannot reach is the
// world's first object, and is named with the reason like any other.
TEST_F(MapTargeting, ARefusedWeaponClickNamesAContactInTheFirstSlot) {
  GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
  g.OPERATIONS.ACTIVEPARTICIPANT = 1 - ship;
  ship = OPERATIONSGETACTIVEPARTICIPANT(g.OPERATIONS, g);
  ASSERT_GE(ship, 0);
  const int64_t other = 1 - g.SHIPS[ship].WORLDOBJECT;
  ASSERT_EQ(other, 0);
  CLONESHIP& s = g.SHIPS[ship];
  s.ROBOT = 0;  // the second player at this screen
  ASSERT_GE(s.PHOTONBANK, 0);
  s.ENERGY.BANKS[s.PHOTONBANK].ALLOCATED = s.PHOTONENERGY * 2;
  ASSERT_TRUE(GAMEBEGINACTIVEPHOTONFIRECONTROL(g));
  OPERATIONSSTATE.WEAPONCONTROLMODE = WEAPONCONTROL_PHOTON;
  g.WORLD.OBJECTS[other].X = std::round(shipX()) + 5000;
  g.WORLD.OBJECTS[other].Y = std::round(shipY());
  frame(static_cast<int64_t>(g.WORLD.OBJECTS[other].X), static_cast<int64_t>(g.WORLD.OBJECTS[other].Y), true);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT,
            GAMEGETWORLDOBJECTTARGETNAME(g, other) + " is out of reach of the burst missiles.");
}

// A click on a contact the weapon may not engage names what makes it so:
// sensors that see nothing before the distance, then the contact's masking.
TEST_F(MapTargeting, ARefusedWeaponClickNamesTheSensorsOrTheMasking) {
  GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
  const int64_t other = 1 - g.SHIPS[ship].WORLDOBJECT;
  const int64_t enemy = GAMEFINDACTIVESHIPBYWORLDOBJECT(g, other);
  ASSERT_GE(enemy, 0);
  const std::string name = GAMEGETWORLDOBJECTTARGETNAME(g, other);
  CLONESHIP& s = g.SHIPS[ship];
  s.ENERGY.BANKS[s.PHOTONBANK].ALLOCATED = s.PHOTONENERGY * 2;
  g.WORLD.OBJECTS[other].X = shipX() + 50;  // about 50 units off, well inside the array's reach
  g.WORLD.OBJECTS[other].Y = shipY();
  ASSERT_TRUE(GAMEBEGINACTIVEPHOTONFIRECONTROL(g));
  OPERATIONSSTATE.WEAPONCONTROLMODE = WEAPONCONTROL_PHOTON;
  const GAMESTATE saved = g;
  struct Case { const char* what; void (*change)(GAMESTATE&, int64_t, int64_t); std::string status; };
  const Case cases[] = {
      {"the array unpowered",
       [](GAMESTATE& m, int64_t own, int64_t) { m.SHIPS[own].ENERGY.BANKS[m.SHIPS[own].SENSORBANK].ALLOCATED = 0; },
       "The survey array is not powered: there is no contact to aim at."},
      {"the array damaged beyond use",
       [](GAMESTATE& m, int64_t own, int64_t) {
         m.SHIPS[own].CONDITION[SENSORS].INSTALLED = -1;
         m.SHIPS[own].CONDITION[SENSORS].RELIABILITY = 40;
         m.SHIPS[own].CONDITION[SENSORS].DAMAGE = 80;
       },
       "The survey array is too damaged to see: there is no contact to aim at."},
      {"the enemy concealed", [](GAMESTATE& m, int64_t, int64_t target) { m.SHIPS[target].CONCEALED = VDTRUE; },
       name + " is masked from the survey array."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g = saved;
    c.change(g, ship, enemy);
    OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "before";
    frame(static_cast<int64_t>(std::lround(shipX() + 50)), static_cast<int64_t>(std::lround(shipY())), true);
    EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, c.status);
  }
}

// A contact the tractor may not lock says which rule stood in the way: the
// tractor's power, the reach, the contact's shields.
TEST_F(MapTargeting, ARefusedTractorLockNamesItsCause) {
  GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
  const int64_t other = 1 - g.SHIPS[ship].WORLDOBJECT;
  const int64_t enemy = GAMEFINDACTIVESHIPBYWORLDOBJECT(g, other);
  ASSERT_GE(enemy, 0);
  CLONESHIP& s = g.SHIPS[ship];
  s.ENERGY.BANKS[s.TRACTORBANK].ALLOCATED = s.ENERGY.BANKS[s.TRACTORBANK].MODE;  // the whole capacity
  int64_t range = 0;
  ASSERT_TRUE(GAMEGETACTIVETRACTORRANGE(g, range));
  ASSERT_GE(range, 1);
  g.WORLD.OBJECTS[other].X = shipX() + 1;  // within the reach of a single move
  g.WORLD.OBJECTS[other].Y = shipY();
  ASSERT_EQ(GAMEEVALUATEACTIVETRACTORTARGET(g, other), TRACTOR_ALLOWED);
  const GAMESTATE saved = g;
  struct Case { const char* what; void (*change)(GAMESTATE&, int64_t, int64_t, int64_t); const char* status; };
  const Case cases[] = {
      {"the tractor unpowered",
       [](GAMESTATE& m, int64_t own, int64_t, int64_t) { m.SHIPS[own].ENERGY.BANKS[m.SHIPS[own].TRACTORBANK].ALLOCATED = 0; },
       "The tractor system is not powered and operational."},
      {"the contact beyond the reach",
       [](GAMESTATE& m, int64_t own, int64_t target, int64_t reach) {
         m.WORLD.OBJECTS[m.SHIPS[target].WORLDOBJECT].X = m.WORLD.OBJECTS[m.SHIPS[own].WORLDOBJECT].X + reach + 3;
       },
       "The selected contact is outside tractor range."},
      {"the contact's shields up",
       [](GAMESTATE& m, int64_t, int64_t target, int64_t) { m.SHIPS[target].DEFLECTORRESERVE = 6; },  // six holds a contact
       "The selected contact has too much shield reserve."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g = saved;
    c.change(g, ship, enemy, range);
    OPERATIONSSTATE.OPERATIONSTRACTORMODE = OPERATIONSTRACTORCHOOSECONTACT;
    frame(static_cast<int64_t>(std::lround(g.WORLD.OBJECTS[other].X)), static_cast<int64_t>(std::lround(shipY())), true);
    EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, c.status);
    EXPECT_EQ(OPERATIONSSTATE.OPERATIONSTRACTORMODE, OPERATIONSTRACTORNONE);
    EXPECT_EQ(OPERATIONSSTATE.OPERATIONSTRACTORTARGETOBJECTINDEX, -1);
  }
}

}  // namespace
