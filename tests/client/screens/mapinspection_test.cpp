// The map inspection screen between the custom game screen and back: the
// custom game's input opening the real overlay on its selection (or refusing
// to), the footer's captions for both libraries, and the keys that open,
// arm, dismiss and are swallowed afterwards.
#include <gtest/gtest.h>

#include "client/operations/operationsstate.h"
#include "client/operations/scenariomap.h"
#include "client/screens/customgamefixture.h"
#include "client/screens/mapinspection.h"
#include "maps/mapinspection.h"
#include "platform/input.h"

namespace {

class MapInspectionScreen : public CustomGameTest {
 protected:
  void SetUp() override {
    CustomGameTest::SetUp();
    MAPINSPECTIONCREATEWIDGETS();
    SCENARIOMAPINSPECTIONINITIALIZE(CLIENT.MAPINSPECTION);
    enter(3);
    CUERECORDER::PLAYED.clear();
  }
  // One frame of whichever of the two screens is current.
  void screenFrame() {
    CLIENT.FRAME = CLIENTFRAMEVALUES{};
    const bool inspecting = CLIENT.CURRENTSCREEN == SCREENMAPINSPECTION;
    CUSTOMGAMESHOWWIDGETS(!inspecting);
    MAPINSPECTIONSHOWWIDGETS(inspecting);
    if (inspecting) {
      MAPINSPECTIONPRESENT();
      MAPINSPECTIONINPUT();
    } else {
      CUSTOMGAMEPRESENT();
      CUSTOMGAMEINPUT();
    }
  }
  static void key(int64_t code, bool held) { INPUT_MOCKKEY(code, held ? 1 : 0); }
};

TEST_F(MapInspectionScreen, MOpensTheOverlayOnTheSelectionOrRefuses) {
  struct Case {
    const char* what;
    int64_t selection;
    bool emptyWorld;
    bool opens;
  };
  const Case cases[] = {
      {"the selected map with its contacts", 1, false, true},
      {"a selected map without a contact", 1, true, false},
      {"nothing selected", -1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CLIENT.CURRENTSCREEN = SCREENCUSTOMGAME;
    SCENARIOMAPINSPECTIONINITIALIZE(CLIENT.MAPINSPECTION);
    ASSERT_TRUE(select(1));
    CLIENT.SELECTEDSCENARIOINDEX = c.selection;
    if (c.emptyWorld) SCENARIOWORLDINITIALIZE(CLIENT.CUSTOMGAMEWORLD);
    const int64_t objects = CLIENT.CUSTOMGAMEWORLD.OBJECTCOUNT;
    CUERECORDER::PLAYED.clear();
    key(SCANCODE_M, true);
    screenFrame();
    key(SCANCODE_M, false);
    if (c.opens) {
      EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENMAPINSPECTION);
      EXPECT_NE(CLIENT.MAPINSPECTION.OPEN, 0);
      EXPECT_EQ(CLIENT.MAPINSPECTION.FIXEDFRAME, 0) << "an authored map is fitted, not framed";
      EXPECT_EQ(CLIENT.MAPINSPECTION.SELECTED, 1);
      EXPECT_EQ(CLIENT.MAPINSPECTION.OBJECTCOUNT, objects);
      EXPECT_EQ(CUERECORDER::HEARD(), std::vector<SOUNDCUE>{SOUNDCUEACKNOWLEDGE});
    } else {
      EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENCUSTOMGAME);
      EXPECT_EQ(CLIENT.MAPINSPECTION.OPEN, 0);
      EXPECT_EQ(CLIENT.MAPINSPECTION.SELECTED, -1);
      EXPECT_EQ(CUERECORDER::HEARD(), std::vector<SOUNDCUE>{SOUNDCUEREFUSED});
    }
  }
}

TEST_F(MapInspectionScreen, TheKeyThatOpensItClosesItOnlyWhenPressedAgain) {
  key(SCANCODE_M, true);
  screenFrame();
  ASSERT_EQ(CLIENT.CURRENTSCREEN, SCREENMAPINSPECTION);
  EXPECT_EQ(CUERECORDER::HEARD(), std::vector<SOUNDCUE>{SOUNDCUEACKNOWLEDGE});
  // M still held: not dismissed, however long.
  for (int n = 0; n < 5; ++n) screenFrame();
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENMAPINSPECTION);
  // A frame without a key arms it; the next key dismisses.
  key(SCANCODE_M, false);
  screenFrame();
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENMAPINSPECTION);
  key(SCANCODE_Q, true);
  screenFrame();
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENCUSTOMGAME);
  EXPECT_EQ(CUERECORDER::HEARD(), (std::vector<SOUNDCUE>{SOUNDCUEACKNOWLEDGE, SOUNDCUECANCEL}));
  // Q still held on the custom game screen does not leave for the main menu,
  // and neither does the frame in which it is released.
  for (int n = 0; n < 3; ++n) screenFrame();
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENCUSTOMGAME);
  key(SCANCODE_Q, false);
  screenFrame();
  EXPECT_EQ(CLIENT.MAPINSPECTION.CONSUMEINPUT, 0);
  // Down after the swallowing moves the selection again.
  key(SCANCODE_DOWN, true);
  screenFrame();
  EXPECT_EQ(CLIENT.SELECTEDSCENARIOINDEX, 1);
}

TEST_F(MapInspectionScreen, TheReturnButtonLeavesAtOnce) {
  key(SCANCODE_M, true);
  screenFrame();
  key(SCANCODE_M, false);
  ASSERT_EQ(CLIENT.CURRENTSCREEN, SCREENMAPINSPECTION);
  press("map_inspection_return");
  screenFrame();
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENCUSTOMGAME);
  EXPECT_EQ(CLIENT.MAPINSPECTION.OPEN, 0);
  EXPECT_EQ(CUERECORDER::HEARD().back(), SOUNDCUECANCEL);
}

TEST_F(MapInspectionScreen, TheFooterNamesTheMapOrTheEarlierScenario) {
  struct Case {
    const char* what;
    bool earlier;
    const char* prompt;
    const char* button;
    bool titleShown;
  };
  const Case cases[] = {
      {"an authored map", false, "Press any key or Return to go back.", "Return to Custom Game", true},
      {"an earlier-game scenario", true, "Any key to resume...", "Return", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(SCENARIOMAPINSPECTIONOPEN(CLIENT.MAPINSPECTION, 0, 3, CLIENT.CUSTOMGAMEWORLD.OBJECTCOUNT, c.earlier));
    CLIENT.CURRENTSCREEN = SCREENMAPINSPECTION;
    screenFrame();
    EXPECT_EQ(text("map_inspection_prompt"), c.prompt);
    EXPECT_EQ(text("map_inspection_return"), c.button);
    EXPECT_EQ(shown("map_inspection_title"), c.titleShown);
    EXPECT_EQ(shown("map_inspection_original_footer_fill"), c.earlier);
    if (!c.earlier) {
      EXPECT_EQ(text("map_inspection_title"), "Full map: Map 0");
      EXPECT_EQ(text("map_inspection_detail"), std::to_string(CLIENT.CUSTOMGAMEWORLD.OBJECTCOUNT) + " contacts");
    }
    // The map view hands its rectangle to the touch reader.
    EXPECT_EQ(CLIENT.FRAME.MAPTOUCHCAMERA, &OPERATIONSSTATE.INSPECTIONCAMERA);
    EXPECT_GT(CLIENT.FRAME.MAPTOUCHAREA.WIDTH, 0);
    SCENARIOMAPINSPECTIONDISMISS(CLIENT.MAPINSPECTION);
  }
}

}  // namespace
