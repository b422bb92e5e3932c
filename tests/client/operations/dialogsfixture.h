// The tactical dialogs' tests' fixture: the operations fixture on a canvas
// of 1280 x 720 with a match of two fixture cruisers (every device fitted),
// the first acting, and the recorder in place of the order path from the
// start; refused orders say so in the rules' words.
#pragma once
#include <memory>
#include <string_view>

#include "client/operations/operationsstate.h"
#include "client/screens/operationsfixture.h"
#include "rules/rules.h"
#include "support/match_builder.h"

class DialogsTest : public OperationsTest {
 protected:
  void beforeStart() override { canvas(1280, 720); }
  void setUpMatch() override {
    std::unique_ptr<GAMESTATE> m = FIXTURECRUISERPAIR(100.0, 100.0, 12.5);
    ASSERT_NE(m, nullptr);
    OPERATIONSSTATE.CLIENTGAMESTATE = *m;
    // The fixture cruiser has no plasma launcher, cloak bank or drones.
    for (int64_t i = 0; i < OPERATIONSSTATE.CLIENTGAMESTATE.SHIPCOUNT; ++i) {
      CLONESHIP& c = OPERATIONSSTATE.CLIENTGAMESTATE.SHIPS[i];
      c.PLASMABANK = c.ENERGY.BANKCOUNT++;
      c.MASKING.BANK = c.ENERGY.BANKCOUNT++;
      c.DRONEFITTED = VDTRUE;
    }
    // Sensors and transporter powered; damage control with points carried.
    CLONESHIP& s = ship();
    s.ENERGY.BANKS[s.SENSORBANK].ALLOCATED = 1;
    s.ENERGY.BANKS[s.TRANSPORTERBANK].ALLOCATED = 2;
    s.REPAIR.CARRIED = 1;
  }
  void TearDown() override {
    canvas(1280, 720);
    OperationsTest::TearDown();
  }
  // The rules refuse the next orders, or accept them again.
  static void refuseOrders(bool refuse) {
    RECORDERACCEPTS = !refuse;
    RECORDERTEXT = refuse ? "Refused by the rules." : "";
  }
  CLONESHIP& ship(int64_t i = 0) { return OPERATIONSSTATE.CLIENTGAMESTATE.SHIPS[i]; }
  // A transfer capacity of exactly c (carried points, no crew bank).
  void transferCapacity(int64_t c) {
    ship().DAMCONBANK = -1;
    ship().REPAIR.CARRIED = c;
  }
  static MENURECT at(std::string_view id) {
    const WIDGET_STRUCT_* w = W(id);
    return w ? MENURECT{w->X, w->Y, 0, 0} : MENURECT{-1, -1, 0, 0};
  }
};
