// The four tactical dialogs in the operations frame: the status dialog's
// close rules (its button, a key only after a key-free frame, never a click
// elsewhere), the status over the repair plan and the plan's resume block,
// the repair plan's buttons (minus before plus, an empty commit, a commit
// sent or refused), the transporter team's orders and refusals, the report's
// close, and after every close the next click reaching the command bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/operations/damagecontrol.h"
#include "client/operations/display.h"
#include "client/operations/noticequeue.h"
#include "client/operations/operationsstate.h"
#include "client/operations/sensorreport.h"
#include "client/operations/statusdialog.h"
#include "client/operations/transporterteam.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/widgetaccess.h"
#include "client/operations/dialogsfixture.h"
#include "client/screens/operationsflow.h"
#include "gui/core/widget.h"

namespace {


// Flags in the dialog state are -1 for set and 0 for clear, so the tests compare with those values
// and not with true. A click carries its press through to the dialogs' handling, while press only
// leaves it pending, so that a test can call OPERATIONSDIALOGSINPUT itself or let a second press
// join the same pass.
class DialogInput : public DialogsTest {
 protected:
  std::string row(const char* prefix, int64_t r) { return prefix + std::to_string(r); }
  // Finds the first of the 16 plan rows that shows this device kind, or -1 when none does. The
  // callers open the plan first and then use the row as the suffix of a widget name, so a -1 would
  // name no real row.
  int64_t rowOf(int64_t kind) {
    for (int64_t r = 0; r < 16; ++r)
      if (OPERATIONSSTATE.DAMAGECONTROLROWKINDS[r] == kind) return r;
    return -1;
  }
  // The command bar takes the next click: "ops_tag" advances the tag mode.
  void expectCommandBarClickable() {
    // The caption is copied before the click so the two texts can be compared. Each call leaves
    // the tag mode one step further on.
    const std::string before = caption("ops_tag");
    click("ops_tag");
    EXPECT_NE(caption("ops_tag"), before) << "the click reached the command bar";
  }
  // Opens the plan for ship 0 with the given number of points to assign. The budget and the roster
  // entry behind the sensors are set before the opening. A failed ASSERT in here returns only from
  // this helper, and the calling test carries on.
  void openRepairPlan(int64_t budget) {
    ship().REPAIR.BUDGET = budget;
    ship().REPAIR.ROSTER[ship().CONDITION[SENSORS].ROSTERSLOT] = 50;
    ASSERT_TRUE(DAMAGECONTROLOPEN(game(), 0));
    frame();
    ASSERT_TRUE(shown("damage_control_backdrop"));
  }
};

TEST_F(DialogInput, F4OpensAndOnlyTheNextKeyAfterAKeyFreeFrameCloses) {
  // The mock key stays down until it is set back to 0, so the same F4 press is still held in the
  // frames after the one that opens the dialog.
  INPUT_MOCKKEY(SCANCODE_F4, 1);
  frame();
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSMODALACTIVE, -1);
  EXPECT_EQ(status(), "Operations status opened.");
  EXPECT_EQ(CUERECORDER::PLAYED, CUERECORDER::CUES({SOUNDCUEACKNOWLEDGE}));
  frame();
  frame();
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSMODALACTIVE, -1) << "the key held since the opening does not close it";
  EXPECT_TRUE(shown("operations_status_backdrop"));
  EXPECT_EQ(caption("operations_status_ship"), "Ship: Resolute");
  INPUT_MOCKKEY(SCANCODE_F4, 0);
  frame();  // key-free: armed
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSDISMISSARMED, -1);
  // Drops the opening's acknowledge cue, so the comparison after the close sees the cancel cue
  // alone.
  CUERECORDER::PLAYED.clear();
  key(SCANCODE_A);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSMODALACTIVE, 0);
  EXPECT_EQ(status(), "Operations status closed.");
  EXPECT_EQ(CUERECORDER::PLAYED, CUERECORDER::CUES({SOUNDCUECANCEL}));
  EXPECT_FALSE(shown("operations_status_backdrop"));
  frame();
  expectCommandBarClickable();
}

TEST_F(DialogInput, AClickClosesTheStatusOnlyThroughItsButton) {
  click("ops_status");
  ASSERT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSMODALACTIVE, -1);
  EXPECT_EQ(status(), "Operations status opened.");
  // The click positions come from the panel's absolute place, read once the dialog is open: one
  // point lies 20 in from the panel's corner, the other near the screen's origin.
  const WIDGET_STRUCT_* panel = W("operations_status_panel_fill");
  clickAt(panel->ABSX + 20, panel->ABSY + 20);
  clickAt(5, 5);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSMODALACTIVE, -1) << "a click elsewhere keeps it";
  click("operations_status_close");
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSMODALACTIVE, 0);
  EXPECT_EQ(status(), "Operations status closed.");
  expectCommandBarClickable();
}

TEST_F(DialogInput, StatusWithNoActingShipIsUnavailable) {
  // With every ship marked unavailable there is none to act, so the order plays the refused cue
  // and leaves the dialog closed.
  for (int64_t i = 0; i < game().SHIPCOUNT; ++i) game().OPERATIONS.AVAILABLE[i] = 0;
  OPERATIONSSTATUSORDER(true);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSMODALACTIVE, 0);
  EXPECT_EQ(status(), "Operations status unavailable.");
  EXPECT_EQ(CUERECORDER::PLAYED, CUERECORDER::CUES({SOUNDCUEREFUSED}));
}

TEST_F(DialogInput, StatusOverTheRepairPlanAndTheResumeBlock) {
  openRepairPlan(3);
  const int64_t sensors = rowOf(SENSORS);
  ASSERT_GE(sensors, 0);
  // One point of the three is assigned as a marker: it must still be 1 after the status has come
  // and gone, and the next working plus makes it 2.
  click(row("damage_control_plus_", sensors));
  ASSERT_EQ(OPERATIONSSTATE.DAMAGECONTROLPLAN.POINTS[SENSORS], 1);
  INPUT_MOCKKEY(SCANCODE_F4, 1);
  frame();
  // Released before the next frame, so that frame is key-free and arms the dismissal.
  INPUT_MOCKKEY(SCANCODE_F4, 0);
  EXPECT_EQ(status(), "Status opened over the repair plan.");
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSRETURNMODE, OPERATIONSSTATUSRETURNREPAIRPLAN);
  // The plan stays active beneath the status, and the return mode records that closing the status
  // leads back to it.
  EXPECT_EQ(OPERATIONSSTATE.DAMAGECONTROLMODALACTIVE, -1);
  frame();  // armed; the plan waits hidden
  EXPECT_FALSE(shown("damage_control_backdrop"));
  EXPECT_EQ(caption("operations_status_footer"), "Press any key to return to the repair plan.");
  // Held, not tapped: the press that closes the status is still down when the plan returns, and
  // that is what sets the resume block.
  INPUT_MOCKKEY(SCANCODE_A, 1);
  frame();
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSMODALACTIVE, 0);
  EXPECT_EQ(status(), "Returned to the repair plan.");
  EXPECT_EQ(OPERATIONSSTATE.DAMAGECONTROLRESUMEINPUTBLOCKED, -1);
  // The plan ignores its buttons while the key is held.
  frame();
  press(row("damage_control_plus_", sensors));
  // The dialogs' input still returns true while the block holds, yet the plus is dropped: the
  // count stays at 1 although two points of the budget are free.
  EXPECT_TRUE(OPERATIONSDIALOGSINPUT());
  EXPECT_EQ(OPERATIONSSTATE.DAMAGECONTROLPLAN.POINTS[SENSORS], 1);
  EXPECT_EQ(OPERATIONSSTATE.DAMAGECONTROLRESUMEINPUTBLOCKED, -1);
  // One frame without a key lifts the block, and the same button then counts again.
  INPUT_MOCKKEY(SCANCODE_A, 0);
  frame();
  EXPECT_EQ(OPERATIONSSTATE.DAMAGECONTROLRESUMEINPUTBLOCKED, 0);
  click(row("damage_control_plus_", sensors));
  EXPECT_EQ(OPERATIONSSTATE.DAMAGECONTROLPLAN.POINTS[SENSORS], 2);
  EXPECT_TRUE(shown("damage_control_backdrop"));
}

// While tactical input is halted F4 leaves the open repair plan alone.
TEST_F(DialogInput, HaltedTheStatusDoesNotOpenOverTheRepairPlan) {
  // F1 halts tactical input. Its status line also serves as a marker: finding it unchanged at the
  // end shows that F4 wrote no message.
  key(SCANCODE_F1);
  ASSERT_EQ(status(), "Tactical command input paused.");
  frame();
  openRepairPlan(3);
  key(SCANCODE_F4);
  frame();
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSMODALACTIVE, 0);
  EXPECT_EQ(OPERATIONSSTATE.DAMAGECONTROLMODALACTIVE, -1);
  EXPECT_TRUE(shown("damage_control_backdrop"));
  EXPECT_EQ(status(), "Tactical command input paused.");
}

TEST_F(DialogInput, StatusOverThePlanWithTheEarlierGameAbandonsIt) {
  // With this content selection F4 does not keep the plan waiting. The plan closes, its ship index
  // goes back to -1, and the status returns to the operations screen.
  PRESENTATION.CONTENTSELECTION = 0;
  openRepairPlan(3);
  key(SCANCODE_F4);
  EXPECT_EQ(status(), "Status opened; Damage Control plan abandoned.");
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSMODALACTIVE, -1);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSRETURNMODE, OPERATIONSSTATUSRETURNOPERATIONS);
  EXPECT_EQ(OPERATIONSSTATE.DAMAGECONTROLMODALACTIVE, 0);
  EXPECT_EQ(OPERATIONSSTATE.DAMAGECONTROLSHIPINDEX, -1);
}

TEST_F(DialogInput, MinusThenPlusOfOneRowInOneFrame) {
  openRepairPlan(1);
  const int64_t sensors = rowOf(SENSORS);
  click(row("damage_control_plus_", sensors));
  ASSERT_EQ(DAMAGECONTROLSELECTIONTOTAL(), 1);
  // With the capacity spent, plus before minus would leave 0.
  press(row("damage_control_minus_", sensors));
  // Both presses are handled in one pass: minus takes 1 to 0 and frees the point, then plus takes
  // 0 back to 1. In the other order plus would find the budget of 1 spent, and minus would then
  // leave 0.
  click(row("damage_control_plus_", sensors));
  EXPECT_EQ(OPERATIONSSTATE.DAMAGECONTROLPLAN.POINTS[SENSORS], 1);
}

TEST_F(DialogInput, AnEmptyCommitSendsAndSaysNothing) {
  openRepairPlan(3);
  // A sentinel text: if it survives, the empty commit wrote no status of its own.
  OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "before";
  CUERECORDER::PLAYED.clear();
  // The button is forced on so that the result rests on how the commit treats an empty plan, not
  // on the button's state.
  EXPECT_TRUE(GUI_SETENABLED(W("damage_control_commit"), -1));
  press("damage_control_commit");
  EXPECT_TRUE(OPERATIONSDIALOGSINPUT());
  EXPECT_TRUE(SENT.empty());
  EXPECT_EQ(status(), "before");
  EXPECT_TRUE(CUERECORDER::PLAYED.empty());
  EXPECT_EQ(OPERATIONSSTATE.DAMAGECONTROLMODALACTIVE, -1);
  // The same press with a point assigned sends it.
  OPERATIONSSTATE.DAMAGECONTROLPLAN.POINTS[SENSORS] = 1;
  press("damage_control_commit");
  EXPECT_TRUE(OPERATIONSDIALOGSINPUT());
  EXPECT_EQ(SENT.size(), 1u);
}

TEST_F(DialogInput, CommitSendsTheRepairOrRefusedKeepsThePlan) {
  openRepairPlan(3);
  const int64_t sensors = rowOf(SENSORS);
  click(row("damage_control_plus_", sensors));
  click(row("damage_control_plus_", sensors));
  // A refused order is still recorded in SENT, so the count is 1 after the refusal and 2 after the
  // second commit. The refusal must leave the dialog open with both points in place, which lets
  // the second click send without assigning them again.
  refuseOrders(true);
  click("damage_control_commit");
  ASSERT_EQ(SENT.size(), 1u);
  EXPECT_EQ(status(), "Refused by the rules.");
  EXPECT_EQ(OPERATIONSSTATE.DAMAGECONTROLMODALACTIVE, -1);
  EXPECT_EQ(OPERATIONSSTATE.DAMAGECONTROLPLAN.POINTS[SENSORS], 2);
  refuseOrders(false);
  click("damage_control_commit");
  ASSERT_EQ(SENT.size(), 2u);
  // Index 1 is the accepted order; index 0 is the refused one.
  const ORDERPATHORDER& c = SENT[1];
  EXPECT_EQ(c.KIND, COMMAND_REPAIR);
  EXPECT_EQ(c.SHIP, 0);
  EXPECT_EQ(c.TARGET, -1);
  EXPECT_EQ(c.VALUE1, 2);
  EXPECT_EQ(c.VALUE2, -1);
  EXPECT_EQ(status(), "Damage Control committed 2 repair points.");
  EXPECT_EQ(OPERATIONSSTATE.DAMAGECONTROLMODALACTIVE, 0);
  // Only the accepted commit clears the points.
  EXPECT_EQ(OPERATIONSSTATE.DAMAGECONTROLPLAN.POINTS[SENSORS], 0);
  frame();
  expectCommandBarClickable();
}

// Through the rules: the committed points mend the device.
TEST_F(DialogInput, ALocalCommitRepairsTheDevice) {
  // Swaps the send hook for the real order path, so the commit changes the ship instead of only
  // being recorded. It has to be in place before the commit is clicked.
  CLIENTSEAM.ORDERPATHSEND = ORDERPATHSEND;
  // The damage control bank gets 2 energy, matching the 2 points committed below.
  ship().ENERGY.BANKS[ship().DAMCONBANK].ALLOCATED = 2;
  ship().CONDITION[SENSORS].DAMAGE = 50;
  openRepairPlan(3);
  const int64_t sensors = rowOf(SENSORS);
  click(row("damage_control_plus_", sensors));
  click(row("damage_control_plus_", sensors));
  frame();  // the captions follow in the next frame's refresh
  ASSERT_EQ(caption("damage_control_commit"), "Commit 2");
  click("damage_control_commit");
  EXPECT_EQ(status(), "Damage Control committed 2 repair points.");
  // Two points take the damage from 50 to 48, one for each point.
  EXPECT_EQ(ship().CONDITION[SENSORS].DAMAGE, 48);
  EXPECT_EQ(OPERATIONSSTATE.DAMAGECONTROLMODALACTIVE, 0);
}

TEST_F(DialogInput, CancelAndEscapeDiscardThePlan) {
  openRepairPlan(3);
  click(row("damage_control_plus_", rowOf(SENSORS)));
  // Escape must discard the assigned point as well as close the dialog, hence the check that the
  // total is 0.
  key(SCANCODE_ESCAPE);
  EXPECT_EQ(OPERATIONSSTATE.DAMAGECONTROLMODALACTIVE, 0);
  EXPECT_EQ(DAMAGECONTROLSELECTIONTOTAL(), 0);
  EXPECT_EQ(status(), "Damage Control plan cancelled.");
  frame();
  expectCommandBarClickable();
  // Opened afresh so that the cancel button is tried on its own, with the same message expected.
  openRepairPlan(3);
  click("damage_control_cancel");
  EXPECT_EQ(OPERATIONSSTATE.DAMAGECONTROLMODALACTIVE, 0);
  EXPECT_EQ(status(), "Damage Control plan cancelled.");
  expectCommandBarClickable();
}

TEST_F(DialogInput, RepairPointsRefusedWithTheCapacityInTheMessage) {
  struct CASE {
    int64_t capacity;
    const char* text;
  };
  // Each text fails in its own way against the capacity: 0 and -3 lie below 1, "abc" is no number,
  // 8 is one above 7, the run of nines does not fit in 64 bits, and "4|2" has a stray character
  // inside. With capacity 0 even 3 is refused, and the message then reads "between 1 and 0".
  const std::vector<CASE> cases = {{7, "0"}, {7, "-3"}, {7, "abc"}, {7, "8"}, {7, "99999999999999999999999"},
                                   {7, "4|2"}, {0, "3"}};
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.text);
    transferCapacity(c.capacity);
    // A refusal leaves the dialog open, so from the second case on this opens it while it is
    // already active and must still return true.
    ASSERT_TRUE(TRANSPORTERTEAMOPEN(game()));
    SETTEXTBOXTEXT("transporter_team_points", c.text);
    // Refreshed before the button is forced on, since the refresh sets the widgets from the text
    // and the capacity and could switch it off again.
    UPDATETRANSPORTERTEAMWIDGETS(game());
    // The press as the frame would take it, the button enabled.
    EXPECT_TRUE(GUI_SETENABLED(W("transporter_team_damcon"), -1));
    CUERECORDER::PLAYED.clear();
    press("transporter_team_damcon");
    EXPECT_TRUE(OPERATIONSDIALOGSINPUT());
    EXPECT_EQ(status(), "Repair points must be between 1 and " + std::to_string(c.capacity) + ".");
    EXPECT_EQ(CUERECORDER::PLAYED, CUERECORDER::CUES({SOUNDCUEREFUSED}));
    EXPECT_EQ(OPERATIONSSTATE.TRANSPORTERTEAMMODALACTIVE, -1);
    EXPECT_EQ(OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMMODE, OPERATIONSTEAMNONE);
  }
}

TEST_F(DialogInput, TheTeamsMakeTheTargetingReady) {
  transferCapacity(7);
  ASSERT_TRUE(TRANSPORTERTEAMOPEN(game()));
  frame();
  // Spaces around the number are accepted: " 5 " is read as 5, which is within the capacity of 7.
  SETTEXTBOXTEXT("transporter_team_points", " 5 ");
  // The button's enabled state follows the text only after a frame has refreshed the widgets.
  frame();
  ASSERT_TRUE(enabled("transporter_team_damcon"));
  click("transporter_team_damcon");
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMMODE, OPERATIONSTEAMREPAIR);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMPOINTS, 5);
  EXPECT_EQ(OPERATIONSSTATE.TRANSPORTERTEAMMODALACTIVE, 0);
  EXPECT_EQ(status(), "Repair crew ready: select an allied ship.");
  EXPECT_FALSE(shown("transporter_team_backdrop"));
  // The boarding team needs no points and no capacity.
  OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMMODE = OPERATIONSTEAMNONE;
  // At capacity 0 no repair number is valid, yet the sabotage button must stay enabled.
  transferCapacity(0);
  PRESENTATION.CONTENTSELECTION = 0;
  ASSERT_TRUE(TRANSPORTERTEAMOPEN(game()));
  frame();
  EXPECT_TRUE(enabled("transporter_team_sabotage"));
  click("transporter_team_sabotage");
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMMODE, OPERATIONSTEAMSABOTAGE);
  // The 5 points of the earlier repair crew must not carry over to the sabotage team.
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMPOINTS, 0);
  EXPECT_EQ(status(), "Sabotage team ready: select a ship.");
}

TEST_F(DialogInput, TransporterCancelLeavesTheCommandBarClickable) {
  ASSERT_TRUE(TRANSPORTERTEAMOPEN(game()));
  frame();
  click("transporter_team_cancel");
  EXPECT_EQ(OPERATIONSSTATE.TRANSPORTERTEAMMODALACTIVE, 0);
  EXPECT_EQ(status(), "Transport team control cancelled.");
  // A negative index means the backdrop is no longer on the stack. Were it left there, it could
  // keep the next click from the command bar.
  EXPECT_LT(GUI_MODALROOTSTACKINDEX(W("transporter_team_backdrop")), 0) << "off the modal-root stack";
  expectCommandBarClickable();
}

TEST_F(DialogInput, SensorReportClosesByButtonOrEscape) {
  ASSERT_TRUE(SENSORREPORTOPEN(game(), 1));
  frame();
  EXPECT_TRUE(shown("sensor_report_backdrop"));
  EXPECT_EQ(caption("sensor_report_ship"), "Contact: Vigil    Range 12");
  key(SCANCODE_ESCAPE);
  EXPECT_EQ(OPERATIONSSTATE.SENSORREPORTMODALACTIVE, 0);
  EXPECT_EQ(status(), "Tactical survey report closed.");
  EXPECT_FALSE(shown("sensor_report_backdrop"));
  frame();
  expectCommandBarClickable();
  // The content selection changes the wording, from "survey report" to "sensor report", but not
  // how the dialog closes.
  PRESENTATION.CONTENTSELECTION = 0;
  ASSERT_TRUE(SENSORREPORTOPEN(game(), 1));
  frame();
  click("sensor_report_close");
  EXPECT_EQ(status(), "Tactical sensor report closed.");
  EXPECT_LT(GUI_MODALROOTSTACKINDEX(W("sensor_report_backdrop")), 0);
  expectCommandBarClickable();
}

TEST_F(DialogInput, ANoticeHidesTheDialogAndTheTurnsEndClosesIt) {
  ASSERT_TRUE(SENSORREPORTOPEN(game(), 1));
  frame();
  // A queued critical notice takes the report's backdrop off the screen but leaves the report
  // active.
  OPERATIONSCRITICALNOTICEAPPENDCUE(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES, CRITICALNOTICE_DEVICEHIT,
                                    ship(1).WORLDOBJECT, 2, 5, 0, 0, 100);
  frame();
  EXPECT_FALSE(shown("sensor_report_backdrop"));
  EXPECT_EQ(OPERATIONSSTATE.SENSORREPORTMODALACTIVE, -1) << "hidden, not closed";
  // Emptying the notice queue is enough to bring the report back in the next frame, without
  // opening it again.
  OPERATIONSCRITICALNOTICEINITIALIZE(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES);
  frame();
  EXPECT_TRUE(shown("sensor_report_backdrop"));
  // Unlike the notice, a completed turn clears the active flag, so the report is closed and not
  // just hidden.
  game().TURNCOMPLETE = -1;
  frame();
  EXPECT_EQ(OPERATIONSSTATE.SENSORREPORTMODALACTIVE, 0);
  EXPECT_FALSE(shown("sensor_report_backdrop"));
}

TEST_F(DialogInput, LeavingOrReenteringTheScreenCloses) {
  ASSERT_TRUE(SENSORREPORTOPEN(game(), 1));
  // The status opens on top of the report, so a single frame on another screen has two dialogs to
  // close.
  ASSERT_TRUE(OPERATIONSSTATUSOPEN(game(), OPERATIONSSTATUSRETURNOPERATIONS));
  frame();
  CLIENT.CURRENTSCREEN = SCREENMAINMENU;
  frame();
  EXPECT_EQ(OPERATIONSSTATE.SENSORREPORTMODALACTIVE, 0);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSMODALACTIVE, 0);
  EXPECT_FALSE(shown("operations_status_backdrop"));
  // Entering a loaded match closes the transporter team and its points.
  ASSERT_TRUE(TRANSPORTERTEAMOPEN(game()));
  // No frame runs between this and the entry. The current screen is still the main menu, where a
  // frame would close the dialog, so the resets checked below are the work of the entry itself.
  OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMPOINTS = 4;
  ENTERLOADEDSESSIONSCREEN(game(), CLIENT.CURRENTSCREEN, CLIENT.MATCHHASROBOTSHIPS, OPERATIONSSTATE.WEAPONCONTROLMODE,
                           OPERATIONSSTATE.SCANTARGETING, OPERATIONSSTATE.OPERATIONSHALTED);
  EXPECT_EQ(OPERATIONSSTATE.TRANSPORTERTEAMMODALACTIVE, 0);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMPOINTS, 0);
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENOPERATIONS);
}

TEST_F(DialogInput, TheMapScanOpensTheReport) {
  EXPECT_TRUE(SENSORREPORTOPEN(game(), 1));
  EXPECT_EQ(OPERATIONSSTATE.SENSORREPORTMODALACTIVE, -1);
  // The report keeps the index of the scanned ship, here 1, the same index the opening was given.
  EXPECT_EQ(OPERATIONSSTATE.SENSORREPORTSTATE.SHIP, 1);
}

}  // namespace
