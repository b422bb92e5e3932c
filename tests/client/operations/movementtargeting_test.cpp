/*
 * Tests the targeting display for a ship's move: the range rings, the text that names them, the
 * two labels, and the refusal to start when neither range allows a move. The fixture writes a
 * fixed map origin and scale into the global OPERATIONSSTATE, which the drawing code reads to turn
 * map positions into screen positions. Ring tests record the drawing calls and inspect the logged
 * lines, while the others read back strings, widget data or the targeting fields of that same
 * global state.
 */
#include "client/operations/movementtargeting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "client/operations/availability.h"
#include "client/operations/commandbar.h"
#include "client/operations/operationsstate.h"
#include "gui/widgets/label.h"
#include "rules/records.h"
#include "ships/interfacetheme.h"
#include "support/drawlog.h"
#include "support/guitest.h"

namespace {

class MovementTargeting : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    OPERATIONSSTATE.OPERATIONSORIGINX = 100;
    OPERATIONSSTATE.OPERATIONSORIGINY = 50;
    // The two scales differ, so a mix-up of the axes shows: a ring of radius 40 reaches 80 across
    // in x but 60 in y.
    OPERATIONSSTATE.OPERATIONSMAPXSCALE = 2.0;
    OPERATIONSSTATE.OPERATIONSMAPYSCALE = 1.5;
  }
  void TearDown() override {
    // Targeting lives in global state, so it is cleared here to keep one test's mode and ship
    // index out of the next.
    CLIENTCLEARMOVEMENTTARGETING();
    GuiTest::TearDown();
  }
  static std::vector<DRAWRECORDENTRY> rings(int64_t impulse, int64_t action) {
    DRAWRECORD_START();
    CLIENTDRAWMOVEMENTRINGS(300.0, 200.0, impulse, action);
    DRAWRECORD_STOP();
    return DRAWLOGCALLS(DRAWRECORD_LOG(), "BACKEND_LINE");
  }
};

}  // namespace

TEST_F(MovementTargeting, RingsAndDetailFollowTheTwoRanges) {
  struct Case {
    const char* what;
    int64_t impulse, action;
    std::vector<uint32_t> colours;  // one per ring, in drawing order
    std::string own, earlier;
  };
  // The cyan ring appears only when the second range exceeds the first, and it is drawn before the
  // amber one. At 40 and 40 it would coincide with the amber ring, so only amber is expected.
  const Case cases[] = {
      {"warp only: one cyan ring, no leading blanks", 0, 40, {CLIENTACTIONRINGCOLOUR}, "Transit (cyan) 40",
       "Warp (cyan) 40"},
      {"equal ranges: the amber ring only", 40, 40, {CLIENTIMPULSERINGCOLOUR}, "Maneuver (amber) 40",
       "Impulse (amber) 40"},
      {"both, warp first", 20, 40, {CLIENTACTIONRINGCOLOUR, CLIENTIMPULSERINGCOLOUR},
       "Maneuver (amber) 20   Transit (cyan) 40", "Impulse (amber) 20   Warp (cyan) 40"},
      {"impulse beyond warp", 30, 0, {CLIENTIMPULSERINGCOLOUR}, "Maneuver (amber) 30", "Impulse (amber) 30"},
      {"neither", 0, 0, {}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<DRAWRECORDENTRY> lines = rings(c.impulse, c.action);
    // Each ring is 64 line calls. This has to be an assertion, because the loop below indexes
    // lines by ring: segment 0 of the second ring is entry 64.
    ASSERT_EQ(lines.size(), 64 * c.colours.size());
    for (size_t r = 0; r < c.colours.size(); ++r)
      for (size_t i = 0; i < 64; ++i) EXPECT_EQ(static_cast<uint32_t>(lines[64 * r + i].ARGS[4]), c.colours[r]);
    EXPECT_EQ(CLIENTMOVEMENTTARGETDETAIL(c.impulse, c.action, false), c.own);
    EXPECT_EQ(CLIENTMOVEMENTTARGETDETAIL(c.impulse, c.action, true), c.earlier);
  }
}

TEST_F(MovementTargeting, ARingHasSixtyFivePointsFromItsEastPoint) {
  DRAWRECORD_START();
  CLIENTDRAWMOVEMENTRING(300.0, 200.0, 40.0, 0xFF123456);
  DRAWRECORD_STOP();
  const std::vector<DRAWRECORDENTRY> lines = DRAWLOGCALLS(DRAWRECORD_LOG(), "BACKEND_LINE");
  ASSERT_EQ(lines.size(), 64u);
  // Point 0 is (cx + r, cy): 100 + 340 * 2, 50 + 200 * 1.5.
  EXPECT_EQ(lines[0].ARGS[0], 780);
  EXPECT_EQ(lines[0].ARGS[1], 350);
  // Segment i joins point i - 1 to point i, and point 64 closes on point 0.
  for (size_t i = 1; i < 64; ++i) {
    EXPECT_EQ(lines[i].ARGS[0], lines[i - 1].ARGS[2]);
    EXPECT_EQ(lines[i].ARGS[1], lines[i - 1].ARGS[3]);
  }
  EXPECT_EQ(lines[63].ARGS[2], 780);
  EXPECT_EQ(lines[63].ARGS[3], 350);
  // A quarter round is (cx, cy + r).
  EXPECT_EQ(lines[15].ARGS[2], 700);
  // Entry 15 ends at point 16, a quarter of 64, which also fixes the direction of travel from +x
  // towards +y.
  EXPECT_EQ(lines[15].ARGS[3], 410);
}

TEST_F(MovementTargeting, NoMoveAtAllRefusesToStart) {
  auto match = std::make_unique<GAMESTATE>();
  OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE = OPERATIONSMOVEMENTTARGETINGDESTINATION;
  OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETSHIPINDEX = 3;
  // Nonzero starting values prove that the call writes both outputs even when there is no range.
  int64_t impulse = 7, action = 7;
  CLIENTGETMOVEMENTRANGES(*match, impulse, action);
  EXPECT_EQ(impulse, 0);
  EXPECT_EQ(action, 0);
  std::string status;
  EXPECT_FALSE(CLIENTBEGINMOVEMENTTARGETING(*match, status));
  EXPECT_EQ(status, "No movement is available this subturn.");
  // The mode and ship index set above must be undone by the refusal, not merely left unused.
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE, OPERATIONSMOVEMENTTARGETINGNONE);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETSHIPINDEX, -1);
}

TEST_F(MovementTargeting, ThePromptNamesTheRingsAndOnAPhoneOnlyTheDetailShows) {
  for (const char* id : {"movement_target_prompt", "movement_target_detail"}) {
    // The initial black matches none of the colours expected later, so the colour checks cannot
    // pass on an untouched label.
    WIDGET_STRUCT_* w = LABEL_CREATE(id, "", 0, 0, 0xFF000000, 0);
    ASSERT_NE(w, nullptr);
    GUI_ADDWIDGET(w);
    SETWIDGETACTIVE(id, 0);
  }
  INTERFACETHEMEPROFILE profile;
  profile.THEME.EMPHASIS = 0xFF112233;
  profile.SECONDARYTEXT = 0xFF445566;
  UPDATEMOVEMENTTARGETWIDGETS(20, 40, false, profile, false);
  const auto text = [](const char* id) { return std::string(LABEL_GETTEXT(GUI_FINDWIDGET(id))); };
  const auto colour = [](const char* id) {
    return static_cast<const LABELDATA*>(GUI_FINDWIDGET(id)->DATA)->TEXTCOLOR;
  };
  EXPECT_EQ(text("movement_target_prompt"), "Select destination");
  EXPECT_EQ(text("movement_target_detail"), "Maneuver (amber) 20   Transit (cyan) 40   Cancel Move exits targeting");
  EXPECT_EQ(colour("movement_target_prompt"), 0xFF112233u);
  EXPECT_EQ(colour("movement_target_detail"), 0xFF445566u);
  EXPECT_TRUE(GUI_FINDWIDGET("movement_target_detail")->VISIBLE);
  // The same labels are updated again with both flags true, so text or colour left from the first
  // call would show. The cancel hint goes, and white replaces SECONDARYTEXT.
  UPDATEMOVEMENTTARGETWIDGETS(0, 40, true, profile, true);
  EXPECT_EQ(text("movement_target_prompt"), "");
  EXPECT_EQ(text("movement_target_detail"), "Warp (cyan) 40");
  EXPECT_EQ(colour("movement_target_detail"), 0xFFFFFFFFu);
}
