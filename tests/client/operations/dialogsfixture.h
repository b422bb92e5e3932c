// The tactical dialogs' tests' fixture: the started client on the operations
// screen with a match of two fixture cruisers (every device fitted), the
// first acting, and a recorder in place of the order path.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "client/operations/availability.h"
#include "client/operations/maptargeting.h"
#include "client/operations/orderpath.h"
#include "client/screens/menufixture.h"
#include "client/screens/operations.h"
#include "client/screens/operationsdialoginput.h"
#include "platform/input.h"
#include "rules/rules.h"
#include "support/match_builder.h"

struct DIALOGSENT {
  static inline std::vector<ORDERPATHRECORDEDCOMMAND> SENT;
  static inline bool ACCEPT = true;
  static bool RECORD(const ORDERPATHRECORDEDCOMMAND& c, std::string& status) {
    SENT.push_back(c);
    if (!ACCEPT) status = "Refused by the rules.";
    return ACCEPT;
  }
};

class DialogsTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    CONTENTSELECTION = 1;
    CLIENTINSTALLSCREENS();
    MENUFAKES::INSTALL();
    canvas(1280, 720);
    startClient();
    DIALOGSENT::SENT.clear();
    DIALOGSENT::ACCEPT = true;
    ORDERPATHSETCOMMANDRECORDER(DIALOGSENT::RECORD);
    std::unique_ptr<GAMESTATE> m = FIXTUREMATCH();
    ASSERT_EQ(FIXTUREADDSHIP(*m, FIXTURESHIP::CRUISER, 0, 100.0, 100.0, "Resolute"), 0);
    ASSERT_EQ(FIXTUREADDSHIP(*m, FIXTURESHIP::CRUISER, 1, 112.5, 100.0, "Vigil"), 1);
    ASSERT_TRUE(FIXTUREBEGINOPERATIONS(*m));
    m->PHASE = PHASE_OPERATIONS;
    CLIENT.CLIENTGAMESTATE = *m;
    // Sensors and transporter powered; damage control with points carried.
    CLONESHIP& s = ship();
    s.ENERGY.BANKS[s.SENSORBANK].ALLOCATED = 1;
    s.ENERGY.BANKS[s.TRANSPORTERBANK].ALLOCATED = 2;
    s.REPAIR.CARRIED = 1;
    CLIENT.CURRENTSCREEN = SCREENOPERATIONS;
    frame();
    CUERECORDER::PLAYED.clear();
  }
  void TearDown() override {
    OPERATIONSCLOSEDIALOGS();
    ORDERPATHSETCOMMANDRECORDER(nullptr);
    OPERATIONSTRANSPORTERTEAMMODE = 0;
    OPERATIONSTRANSPORTERTEAMPOINTS = 0;
    CONTENTSELECTION = 1;
    canvas(1280, 720);
    MenuTest::TearDown();
  }
  GAMESTATE& match() { return CLIENT.CLIENTGAMESTATE; }
  CLONESHIP& ship(int64_t i = 0) { return CLIENT.CLIENTGAMESTATE.SHIPS[i]; }
  const std::string& status() { return CLIENT.OPERATIONSSTATUSTEXT; }
  // A transfer capacity of exactly c (carried points, no crew bank).
  void transferCapacity(int64_t c) {
    ship().DAMCONBANK = -1;
    ship().REPAIR.CARRIED = c;
  }
  void key(int64_t scancode) {
    INPUT_MOCKKEY(scancode, 1);
    frame();
    INPUT_MOCKKEY(scancode, 0);
  }
  static MENURECT at(std::string_view id) {
    const WIDGET_STRUCT_* w = W(id);
    return w ? MENURECT{w->X, w->Y, 0, 0} : MENURECT{-1, -1, 0, 0};
  }
};
