/*
 * Checks the scenario library screen: its page and fit arithmetic, which scenario is selected and
 * loaded, and what its widgets say and show. Most tests fill a fake library through enter(), act
 * through select(), and then read the global CLIENT and PRESENTATION state and the widget texts.
 * The tests of the earlier game's library write real files into a scratch folder instead and let
 * the catalog read them from the current directory. A catalog that already has entries is not
 * listed again, so a test that changes the files has to reset it before entering.
 */
#include "client/presentation/scenariolibrary.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "campaign/contentlibrary.h"
#include "client/presentation/presentationstate.h"
#include "client/screens/customgamefixture.h"
#include "support/earliergame.h"
#include "support/scratch.h"

namespace {

using ScenarioLibrary = CustomGameTest;

// Pins the pure arithmetic behind the screen, without a fixture. A page start is the index rounded
// down to a multiple of the page size, so 13 with pages of 6 gives 12. A negative index or a page
// size of 0 gives 0.
TEST(ScenarioPaging, PageSizesStartsHeightsAndTheDesign) {
  struct PageSize {
    int64_t height, mode, rows;
  };
  // Each further row takes 48 of height: 548 has room for one in mode 1, 596 for two and 548 + 5 *
  // 48 = 788 for six. The result stays between 1 and 6, so 900 still gives six and 547 still gives
  // one.
  for (const PageSize& c : std::initializer_list<PageSize>{
           {548, 1, 1}, {596, 1, 2}, {788, 1, 6}, {900, 1, 6}, {560, 1, 1}, {547, 1, 1}, {340, 2, 3}, {436, 2, 5},
           {600, 2, 6}, {200, 2, 1}}) {
    SCOPED_TRACE(c.height);
    EXPECT_EQ(CLIENTSCENARIOCOMPACTPAGESIZE(c.height, c.mode), c.rows);
  }
  EXPECT_EQ(CLIENTCUSTOMGAMEPAGESTART(13, 6), 12);
  EXPECT_EQ(CLIENTCUSTOMGAMEPAGESTART(-1, 6), 0);
  EXPECT_EQ(CLIENTCUSTOMGAMEPAGESTART(5, 0), 0);
  EXPECT_EQ(CLIENTCUSTOMGAMEPAGESTART(6, 6), 6);
  // Seven actions take 110 plus six steps of 38, which is 338. Without an action the 110 remains.
  EXPECT_EQ(CLIENTSCENARIOACTIONHEIGHT(7, 38, 34), 338);
  EXPECT_EQ(CLIENTSCENARIOACTIONHEIGHT(0, 38, 34), 110);
  EXPECT_EQ(CLIENTSCENARIOMINIMUMHEIGHT(3, true), 563);
  EXPECT_EQ(CLIENTSCENARIOMINIMUMHEIGHT(10, false), 484);
  EXPECT_EQ(CLIENTSCENARIOMINIMUMHEIGHT(0, false), 406);  // one row: the actions decide

  struct Fit {
    int64_t width, height, count;
    bool portrait;
    int64_t designWidth, designHeight;
  };
  // The portrait design for three entries is 520 x 563. On a 600 x 600 canvas it fits whole, while
  // the landscape design is 760 wide and would have to shrink to about 0.79.
  const int64_t p3 = CLIENTSCENARIOMINIMUMHEIGHT(3, true), l3 = CLIENTSCENARIOMINIMUMHEIGHT(3, false);
  for (const Fit& c : std::initializer_list<Fit>{
           {1280, 720, 3, false, 760, l3},  // both fit whole: equal scale, W > H keeps landscape
           {600, 600, 3, true, 520, p3},    // only the portrait design fits whole
           {520, 1000, 3, true, 520, p3},   // portrait fits better
           {2000, 2000, 3, false, 760, l3},  // W = H: an equal fit is not portrait
           {1000, 2000, 3, true, 520, p3},  // equal (1.0) and W < H
       }) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    // Starts from the opposite of the expected answer, so a function that left the flag alone
    // would fail.
    bool portrait = !c.portrait;
    int64_t w = 0, h = 0;
    CLIENTFITSCENARIOLIBRARY(c.width, c.height, c.count, portrait, w, h);
    EXPECT_EQ(portrait, c.portrait);
    EXPECT_EQ(w, c.designWidth);
    EXPECT_EQ(h, c.designHeight);
  }
}

// The first visit selects and loads map 0. A later visit keeps the selection it finds and loads
// nothing.
TEST_F(ScenarioLibrary, EnteringLoadsTheFirstMapOnlyWhenNothingIsSelected) {
  enter(3);
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENCUSTOMGAME);
  EXPECT_EQ(CLIENT.SELECTEDSCENARIOINDEX, 0);
  EXPECT_EQ(CLIENT.SELECTEDSCENARIOTITLE, "Map 0");
  EXPECT_EQ(FAKELIBRARY::LOADED, std::vector<std::string>{FAKELIBRARY::PATH(0)});
  EXPECT_EQ(CLIENT.CUSTOMGAMEWORLD.OBJECTCOUNT, 4);
  EXPECT_EQ(text("scenario_2"), "Map 2");
  EXPECT_EQ(text("scenario_3"), "");
  EXPECT_EQ(text("exit"), "Main Menu");
  EXPECT_EQ(text("simcon_action_detail"), "Custom matches never change campaign progression.");
  EXPECT_TRUE(shown("start_selected_scenario"));
  EXPECT_TRUE(shown("inspect_selected_map"));
  EXPECT_FALSE(shown("resume_session"));
  // With own content the map editor is there, on new content or the selection.
  EXPECT_TRUE(shown("open_editor"));
  EXPECT_TRUE(shown("edit_selected_copy"));

  ASSERT_TRUE(select(2));
  // Forgets the loads made so far, so that the list shows just what the second visit causes.
  FAKELIBRARY::LOADED.clear();
  enter(3);
  EXPECT_TRUE(FAKELIBRARY::LOADED.empty());
  EXPECT_EQ(CLIENT.SELECTEDSCENARIOINDEX, 2);
  EXPECT_EQ(FAKELIBRARY::CATALOGLOADS, 1) << "a filled catalog is not listed again";
}

// Entering an empty library has to clear what an earlier selection left behind, so a stale index,
// object count and map version are planted first. The two quick matches stay on offer because they
// need no installed map.
TEST_F(ScenarioLibrary, AnEmptyLibraryShowsTheInstallHint) {
  CLIENT.SELECTEDSCENARIOINDEX = 4;
  CLIENT.CUSTOMGAMEWORLD.OBJECTCOUNT = 3;
  CLIENT.SELECTEDMAP.VERSION = 1;
  enter(0);
  EXPECT_EQ(CLIENT.SELECTEDSCENARIOINDEX, -1);
  EXPECT_EQ(CLIENT.CUSTOMGAMEWORLD.OBJECTCOUNT, 0);
  EXPECT_EQ(CLIENT.SELECTEDMAP.VERSION, 0);
  EXPECT_EQ(CLIENT.SELECTEDSCENARIOTITLE, "No authored map installed");
  for (const char* id : {"start_selected_scenario", "edit_selected_copy", "inspect_selected_map", "scenario_0"}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(shown(id));
  }
  EXPECT_TRUE(shown("start_training"));
  EXPECT_TRUE(shown("start_duel"));
  EXPECT_EQ(text("simcon_action_detail"), "Install a validated .VDM map under OpenData/maps to play.");
}

// Tries three refusals: an index one past the end, one before the start, and one in range whose
// file cannot be read. The last matters most, because the load has to fail before anything of the
// current selection is overwritten.
TEST_F(ScenarioLibrary, ARefusedSelectionChangesNothing) {
  enter(7);
  ASSERT_TRUE(select(3));
  const std::string title = CLIENT.SELECTEDSCENARIOTITLE;
  // Writes marks that exist in memory only. Even loading map 3 again would wipe them, so they show
  // that a refused selection touched neither the world nor the map.
  CLIENT.CUSTOMGAMEWORLD.NAMES[0] = "kept";
  CLIENT.SELECTEDMAP.DESCRIPTION = "kept map";
  EXPECT_FALSE(select(7));
  EXPECT_FALSE(select(-1));
  FAKELIBRARY::UNREADABLE.insert(FAKELIBRARY::PATH(5));
  EXPECT_FALSE(select(5));
  EXPECT_EQ(CLIENT.SELECTEDSCENARIOINDEX, 3);
  EXPECT_EQ(CLIENT.SELECTEDSCENARIOTITLE, title);
  EXPECT_EQ(CLIENT.CUSTOMGAMEWORLD.NAMES[0], "kept");
  EXPECT_EQ(CLIENT.SELECTEDMAP.DESCRIPTION, "kept map");
  // The last valid index still works afterwards, so a refusal does not leave the library stuck.
  EXPECT_TRUE(select(6));
  EXPECT_EQ(CLIENT.SELECTEDSCENARIOTITLE, "Map 6");
}

// The earlier game's library read by the real readers from a generated Data
// folder in a scratch folder of the test's own.
class EarlierLibrary : public CustomGameTest {
 protected:
  // Makes the scratch folder the current directory, because the fixture files are written under
  // the relative path "Data". Leftovers of an earlier run are removed first. Each filesystem call
  // sets the error code anew, so the assertion is about entering the folder, which fails as well
  // if the folder could not be created.
  void SetUp() override {
    CustomGameTest::SetUp();
    folder = scratchFolderFor("EarlierLibrary");
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    std::filesystem::create_directories(folder, error);
    previous = std::filesystem::current_path();
    std::filesystem::current_path(folder, error);
    ASSERT_FALSE(error);
    PRESENTATION.CONTENTSELECTION = 0;
    CLIENT.ORIGINALSCENARIOPATTERN = CONTENTLIBRARYORIGINALSCENARIOPATTERN();
  }
  // Goes back to the previous directory before deleting, since some platforms refuse to remove the
  // directory a process is working in. After a failure the folder is kept for a look at its files.
  // The catalog is global and would carry its entries into the next test, so it is emptied here.
  void TearDown() override {
    std::error_code error;
    std::filesystem::current_path(previous, error);
    if (!HasFailure()) std::filesystem::remove_all(folder, error);
    SCENARIOCATALOGINITIALIZE(PRESENTATION.CLIENTSCENARIOCATALOG);
    CustomGameTest::TearDown();
  }
  // Relies on SetUp having changed the directory. A failed ASSERT leaves only this helper, so the
  // calling test goes on and reports its own failures too.
  void write(const std::vector<EARLIERGAMEFIXTURE>& files) {
    std::string error;
    ASSERT_TRUE(EARLIERGAMEFIXTUREWRITE("Data", files, error)) << error;
  }
  std::filesystem::path folder, previous;
};

// The fake library is left empty here, so the three rows can come only from the generated files.
// File numbers start at 1 and indexes at 0: index 2 is SCEN003.MV.
TEST_F(EarlierLibrary, ListsTheScenariosAndLoadsTheFirst) {
  write(EARLIERGAMESCENARIOMANY(3));
  enter(0);
  ASSERT_EQ(PRESENTATION.CLIENTSCENARIOCATALOG.COUNT, 3);
  EXPECT_EQ(text("simcon_title"), "Morvek version 1.3");
  EXPECT_EQ(text("simcon_action_detail"), CUSTOMGAMEORIGINALDETAIL);
  EXPECT_EQ(text("scenario_0"), "SCEN001.MV");
  EXPECT_EQ(text("scenario_2"), "SCEN003.MV");
  EXPECT_EQ(text("scenario_3"), "");
  EXPECT_EQ(CLIENT.SELECTEDSCENARIOINDEX, 0);
  EXPECT_EQ(CLIENT.SELECTEDSCENARIOTITLE, "SCEN001.MV");
  EXPECT_EQ(CLIENT.CUSTOMGAMEWORLD.OBJECTCOUNT, 2);
  EXPECT_EQ(CLIENT.CUSTOMGAMEWORLD.NAMES[0], "Valiant");
  EXPECT_TRUE(select(2));
  EXPECT_EQ(CLIENT.SELECTEDSCENARIOTITLE, "SCEN003.MV");
  // The list's two ends: the first is chosen again, one past the last and
  // one before the first are refused.
  EXPECT_FALSE(select(3));
  EXPECT_FALSE(select(-1));
  EXPECT_TRUE(select(0));
  EXPECT_EQ(CLIENT.SELECTEDSCENARIOTITLE, "SCEN001.MV");
  EXPECT_EQ(CLIENT.SELECTEDSCENARIOINDEX, 0);
}

// The two reasons for an empty list have different texts. One unreadable file is enough to empty
// the whole list, even beside four valid ones.
TEST_F(EarlierLibrary, AnEmptyListSaysWhy) {
  struct Case { const char* what; bool bad; const char* detail; };
  const Case cases[] = {
      {"no scenario file", false, CUSTOMGAMENOSCENARIOFILES.data()},
      {"one unreadable file among valid ones", true, CUSTOMGAMEUNREADABLESCENARIO.data()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Takes away the files of the case before. The first case writes nothing, so it runs without a
    // Data folder at all.
    std::filesystem::remove_all("Data");
    if (c.bad) {
      std::vector<EARLIERGAMEFIXTURE> files = EARLIERGAMESCENARIOMANY(4);
      // Picks the one unreadable file out of the set of edge cases, so that nothing else in that
      // set can be the cause of the refusal.
      for (const EARLIERGAMEFIXTURE& f : EARLIERGAMESCENARIOEDGES())
        if (f.FILENAME == "BADSIG.MV") files.push_back(f);
      write(files);
    }
    // Entries left in the catalog would keep it from being listed again, and the case would then
    // be judged by old content.
    SCENARIOCATALOGINITIALIZE(PRESENTATION.CLIENTSCENARIOCATALOG);
    CLIENT.SELECTEDSCENARIOINDEX = -1;
    enter(0);
    EXPECT_EQ(PRESENTATION.CLIENTSCENARIOCATALOG.COUNT, 0);
    EXPECT_EQ(text("simcon_action_detail"), c.detail);
    EXPECT_EQ(CLIENT.SELECTEDSCENARIOINDEX, -1);
    EXPECT_FALSE(shown("start_selected_scenario"));
    EXPECT_FALSE(select(0));
  }
}

// Captions depend on two choices, compact or regular and earlier or own library, which gives four
// texts for each widget.
TEST_F(ScenarioLibrary, ActionCaptionsInTheirFourColumns) {
  struct Case {
    const char* id;
    const char* compactEarlier;
    const char* compactOwn;
    const char* regularEarlier;
    const char* regularOwn;
  };
  const Case cases[] = {
      {"start_selected_scenario", "Play Scenario", "Play Map", "Play Selected Scenario", "Play Selected Map"},
      {"inspect_selected_map", "Inspect Map", "Inspect Map", "Inspect Map (M)", "Inspect Full Map (M)"},
      {"edit_selected_copy", "Edit Copy", "Edit Map", "Edit Selected Copy", "Edit Selected Map"},
      {"resume_session", "Saved Session", "Saved Session", "Resume Saved Session", "Resume Saved Session"},
      {"open_editor", "New Scenario", "Create Map", "Create Scenario", "Create Authored Map"},
      {"start_duel", "Local Duel", "Local Duel", "Quick Local Duel", "Quick Two-Player Duel"},
      {"start_training", "Training", "Training", "Quick Training Match", "Quick Training Skirmish"},
      {"simcon_prev_maps", "Previous", "Previous", "Previous maps", "Previous maps"},
      {"simcon_next_maps", "Next", "Next", "Next maps", "Next maps"},
      {"simcon_instructions", "Choose a scenario to preview.", "Choose a map or mission.",
       "Scenario Control: choose a scenario, inspect its map, or play.",
       "Choose an authored map, then play solo or use a quick preset."},
  };
  for (int column = 0; column < 4; ++column) {
    // Columns 0 and 1 are compact, and the even columns belong to the earlier library. The array
    // of expected texts below must keep this same order.
    const bool compact = column < 2, earlier = column % 2 == 0;
    CLIENTSETSCENARIOACTIONCAPTIONS(earlier, false, compact);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.id << " column " << column);
      const char* expected[] = {c.compactEarlier, c.compactOwn, c.regularEarlier, c.regularOwn};
      EXPECT_EQ(text(c.id), expected[column]);
    }
  }
  // A mission plays as a mission in both own-content columns; the earlier
  // library has no missions.
  CLIENTSETSCENARIOACTIONCAPTIONS(false, true, true);
  EXPECT_EQ(text("start_selected_scenario"), "Play Mission");
  CLIENTSETSCENARIOACTIONCAPTIONS(false, true, false);
  EXPECT_EQ(text("start_selected_scenario"), "Play Mission");
  // The mission flag is set here as well, but for the earlier library it has no effect on the
  // caption.
  CLIENTSETSCENARIOACTIONCAPTIONS(true, true, false);
  EXPECT_EQ(text("start_selected_scenario"), "Play Selected Scenario");
}

// Seven maps are more than the six rows of a page, so the paging button is expected along with the
// sixth description. Switching the presentation group on does not show the detail panel or the
// preview objects.
TEST_F(ScenarioLibrary, ThePresentationGroupFollowsTheLibrary) {
  enter(7);
  SETCUSTOMGAMEPRESENTATIONWIDGETSACTIVE(PRESENTATION.CLIENTSCENARIOCATALOG, CLIENT.MAPCATALOG, true);
  EXPECT_TRUE(shown("simcon_prev_maps"));
  EXPECT_FALSE(shown("simcon_detail_panel_fill"));
  EXPECT_TRUE(shown("simcon_description_5"));
  EXPECT_FALSE(shown("simcon_preview_object_0"));
  SETCUSTOMGAMEPRESENTATIONWIDGETSACTIVE(PRESENTATION.CLIENTSCENARIOCATALOG, CLIENT.MAPCATALOG, false);
  EXPECT_FALSE(shown("simcon_catalog_panel_fill"));
  EXPECT_FALSE(shown("simcon_prev_maps"));
  // The rows, the actions and the exit button belong to a second group with its own switch, so
  // leaving the screen takes both calls.
  SETCUSTOMGAMECONTROLWIDGETSACTIVE(PRESENTATION.CLIENTSCENARIOCATALOG, CLIENT.MAPCATALOG, false, 0);
  EXPECT_FALSE(shown("scenario_0"));
  EXPECT_FALSE(shown("open_editor"));
  EXPECT_FALSE(shown("start_selected_scenario"));
  EXPECT_FALSE(shown("exit"));
}

}  // namespace
