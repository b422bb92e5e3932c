// The options screen: its widgets, entering it, choosing and applying a
// content library, the sound switch and the way back.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "campaign/contentlibrary.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/scenariolibrary.h"
#include "client/presentation/soundeffects.h"
#include "client/screens/mainmenu.h"
#include "gui/core/navigation.h"
#include "gui/widgets/themeframe.h"
#include "maps/mapcatalog.h"
#include "menufixture.h"

namespace {

// Leaves a one-byte file where a library file would be; its content is not a valid library. The
// folder is made first, as opening a stream does not create one.
void touchOptionsFile(const std::string& path) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path) << "x";
}
// Puts down the files that make both libraries count as installed. The open one needs its
// catalogue and its script bundle; a test below leaves the bundle out and is refused.
void installBothLibraries() {
  touchOptionsFile("Data/SCEN1.MV");
  touchOptionsFile("OpenData/campaign_catalog.vdc");
  touchOptionsFile("OpenData/campaign_scripts.vds");
}
// Reads a whole file unchanged. A file that is not there gives an empty string, so a check on its
// size fails instead of passing unnoticed.
std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// One expected widget. KIND is F for a panel frame, L for a label, B for a themed button and C for
// a library card, which is a flat button with colours of its own.
struct OPTIONGOLDEN {
  const char* ID;
  char KIND;
  int64_t X, Y, WIDTH, HEIGHT;
  const char* CAPTION;
  uint32_t COLOUR;
  int64_t FILLED;
};

// The entries stand in the order of OPTIONSWIDGETIDS and of creation, and the test checks both.
// The cards and their labels are expected at 0, 0 with no size when just created.
const OPTIONGOLDEN OPTIONSGOLDEN[] = {
    {"options_panel_fill", 'F', 180, 78, 920, 564, "", 0xFF141C2C, -1},
    {"options_panel_border", 'F', 180, 78, 920, 564, "", 0xFF5F7DA5, 0},
    {"options_title", 'L', 224, 152, 0, 0, "OPTIONS", 0xFF96BEFF, 0},
    {"options_content_heading", 'L', 224, 208, 0, 0, "CONTENT LIBRARY", 0xFFF5EBAA, 0},
    {"options_original", 'C', 0, 0, 0, 0, "", 0, 0},
    {"options_original_name", 'L', 0, 0, 0, 0, "Original Morvek Data", 0xFFEBF0FA, 0},
    {"options_original_detail", 'L', 0, 0, 0, 0, "Classic scenarios from the Data folder.", 0xFFC3CDDC, 0},
    {"options_open", 'C', 0, 0, 0, 0, "", 0, 0},
    {"options_open_name", 'L', 0, 0, 0, 0, "OpenData", 0xFFEBF0FA, 0},
    {"options_open_detail", 'L', 0, 0, 0, 0, "New campaigns, maps and factions.", 0xFFC3CDDC, 0},
    {"options_audio_toggle", 'B', 254, 420, 220, 38, "Sound effects: On", 0, 0},
    {"options_status", 'L', 254, 490, 0, 0, "", 0xFFFFDC78, 0},
    {"options_apply", 'B', 600, 548, 190, 44, "Apply Library", 0, 0},
    {"options_back", 'B', 812, 548, 190, 44, "Back", 0, 0},
};

class Options : public MenuTest {
 protected:
  // Entering plays cues and makes calls of its own. Both records are cleared afterwards, so a test
  // sees only what its own presses cause.
  void enter() {
    ENTEROPTIONSMENU(CLIENT.CURRENTSCREEN);
    CUERECORDER::PLAYED.clear();
    MENUFAKES::CALLS.clear();
  }
  // Reads the highlight straight from the button's data, so the id must name a button.
  static bool selected(std::string_view id) { return static_cast<const BUTTONDATA*>(W(id)->DATA)->SELECTED != 0; }
};

TEST_F(Options, TheFourteenWidgetsAsCreated) {
  ASSERT_TRUE(BACKEND_INIT(1280, 720, 0, 0, 32));
  GUI_INIT();
  GUI_SETNAVIGATIONDEFAULTBUTTONSTYLE(false);  // as start-up leaves it
  OPTIONSCREATEWIDGETS();
  int64_t previous = -1;
  // The loop uses the table's size to index the screen's id list, so the two lengths have to agree
  // before it starts.
  ASSERT_EQ(std::size(OPTIONSGOLDEN), static_cast<size_t>(OPTIONSWIDGETCOUNT));
  for (size_t i = 0; i < std::size(OPTIONSGOLDEN); ++i) {
    const OPTIONGOLDEN& g = OPTIONSGOLDEN[i];
    SCOPED_TRACE(g.ID);
    EXPECT_STREQ(OPTIONSWIDGETIDS[i], g.ID);
    WIDGET_STRUCT_* w = W(g.ID);
    ASSERT_NE(w, nullptr);
    // Each registry id must be higher than the one before, which holds only if the widgets were
    // created in the table's order. Starting from -1 lets the first id be 0.
    EXPECT_GT(w->REGISTRYID, previous);
    previous = w->REGISTRYID;
    EXPECT_EQ(bounds(g.ID), (MENURECT{g.X, g.Y, g.WIDTH, g.HEIGHT}));
    if (g.KIND == 'F') {
      // The destroy function tells what kind of widget this is, and has to match before the data
      // is read as a frame's.
      ASSERT_EQ(w->DESTROY, THEMEFRAME_DESTROY);
      EXPECT_EQ(static_cast<const THEMEFRAMEDATA*>(w->DATA)->COLOR, g.COLOUR);
      EXPECT_EQ(static_cast<const THEMEFRAMEDATA*>(w->DATA)->FILLED, g.FILLED);
    } else if (g.KIND == 'L') {
      ASSERT_TRUE(LABEL_ISLABEL(w));
      EXPECT_EQ(LABEL_GETTEXT(w), g.CAPTION);
      EXPECT_EQ(static_cast<const LABELDATA*>(w->DATA)->TEXTCOLOR, g.COLOUR);
      EXPECT_EQ(static_cast<const LABELDATA*>(w->DATA)->FONT, 0);
    } else {
      ASSERT_TRUE(BUTTON_ISBUTTON(w));
      EXPECT_EQ(caption(g.ID), g.CAPTION);
      const auto* b = static_cast<const BUTTONDATA*>(w->DATA);
      if (g.KIND == 'C') {
        // Text and face for normal, pointed and selected.
        EXPECT_NE(b->FLAT, 0);
        // Three pairs of text and face. The text colour stays the same throughout and only the
        // face changes, so the face alone shows which card is selected.
        const uint32_t colours[6] = {0xFFEBF0FA, 0xFF1C2B3F, 0xFFEBF0FA, 0xFF273C52, 0xFFEBF0FA, 0xFF24496B};
        for (int k = 0; k < 6; ++k) EXPECT_EQ(b->FLATCOLORS[k], colours[k]) << k;
      } else {
        EXPECT_EQ(b->FLAT, 0) << "the theme's style";
      }
    }
  }
  while (WIDGET_LIST_HEAD) EXPECT_TRUE(GUI_REMOVEWIDGETPTR(WIDGET_LIST_HEAD));
}

// Runs with each library in use in turn. Entering highlights that library, and pressing the other
// card changes the pending choice, the highlight and the status line, while the library in use
// stays as it was until Apply.
TEST_F(Options, EnteringShowsTheLibraryInUseAndAChoiceShowsTheSwitch) {
  installBothLibraries();
  for (const int64_t inuse : {1, 0}) {
    SCOPED_TRACE(inuse);
    PRESENTATION.CONTENTSELECTION = inuse;
    // The client is started once, in the first pass; the second pass enters the screen again in
    // the running client.
    if (!started) startClient();
    enter();
    EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENOPTIONS);
    for (const char* id : OPTIONSWIDGETIDS) EXPECT_TRUE(visible(id)) << id;
    EXPECT_FALSE(shown("main_exit"));
    EXPECT_EQ(PRESENTATION.PENDINGCONTENTLIBRARY, inuse);
    EXPECT_EQ(selected("options_open"), inuse == 1);
    EXPECT_EQ(selected("options_original"), inuse == 0);
    EXPECT_EQ(caption("options_status"),
              inuse == 1 ? "Current library: OpenData Release" : "Current library: Original Morvek Data");
    press(inuse == 1 ? "options_original" : "options_open");
    // The press is only recorded until the screen's input step handles it, so the checks have to
    // come after this call.
    OPTIONSINPUT();
    // The libraries are numbered 0 and 1, so 1 - inuse is the other one.
    EXPECT_EQ(PRESENTATION.PENDINGCONTENTLIBRARY, 1 - inuse);
    EXPECT_EQ(selected("options_open"), inuse == 0);
    EXPECT_EQ(caption("options_status"), inuse == 1 ? "Apply to switch to Original Morvek Data"
                                                    : "Apply to switch to OpenData Release");
    EXPECT_EQ(PRESENTATION.CONTENTSELECTION, inuse);
  }
  // A kind that is neither selects neither card.
  CLIENTSELECTOPTIONSLIBRARY(5);
  EXPECT_FALSE(selected("options_open"));
  EXPECT_FALSE(selected("options_original"));
  EXPECT_EQ(caption("options_status"), "Apply to switch to Unavailable content");
}

// The switch works without Apply. Turning sound off gives the cancel cue, turning it on the
// acknowledge cue, and the caption follows each time.
TEST_F(Options, TheSoundSwitchActsAtOnce) {
  startClient();
  enter();
  EXPECT_EQ(caption("options_audio_toggle"), "Sound effects: On");
  press("options_audio_toggle");
  OPTIONSINPUT();
  EXPECT_FALSE(SOUNDEFFECTSISENABLED());
  EXPECT_EQ(caption("options_audio_toggle"), "Sound effects: Off");
  EXPECT_EQ(CUERECORDER::PLAYED, CUERECORDER::OF(SOUNDCUECANCEL));
  CUERECORDER::PLAYED.clear();
  // Entering again sets the caption from the current setting, so the choice outlasts a visit.
  // Turning the sound back on below also leaves it on for later tests.
  enter();
  EXPECT_EQ(caption("options_audio_toggle"), "Sound effects: Off");
  press("options_audio_toggle");
  OPTIONSINPUT();
  EXPECT_EQ(caption("options_audio_toggle"), "Sound effects: On");
  EXPECT_EQ(CUERECORDER::PLAYED, CUERECORDER::OF(SOUNDCUEACKNOWLEDGE));
}

// Apply checks that the library is installed before anything is changed: no selection file is
// written, the screen stays open and the pending choice returns to the library in use.
TEST_F(Options, ALibraryThatIsNotInstalledIsRefused) {
  touchOptionsFile("OpenData/campaign_catalog.vdc");  // the script bundle is missing
  startClient();
  PRESENTATION.CONTENTSELECTION = 0;
  enter();
  press("options_open");
  OPTIONSINPUT();
  press("options_apply");
  OPTIONSINPUT();
  EXPECT_EQ(caption("options_status"), "That content library is not installed.");
  EXPECT_EQ(CUERECORDER::PLAYED, CUERECORDER::OF(SOUNDCUEREFUSED));
  EXPECT_EQ(PRESENTATION.CONTENTSELECTION, 0);
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENOPTIONS);
  EXPECT_FALSE(std::filesystem::exists("vardane.cfg"));
  // The highlight is back on the library in use, and Apply keeps it.
  EXPECT_EQ(PRESENTATION.PENDINGCONTENTLIBRARY, 0);
  EXPECT_NE(static_cast<const BUTTONDATA*>(GUI_FINDWIDGET("options_original")->DATA)->SELECTED, 0);
  EXPECT_EQ(static_cast<const BUTTONDATA*>(GUI_FINDWIDGET("options_open")->DATA)->SELECTED, 0);
}

TEST_F(Options, ASelectionThatCannotBeSavedChangesNothing) {
  // A folder in the selection file's place refuses the move into place
  // for every user alike, root included.
  installBothLibraries();
  PRESENTATION.CONTENTSELECTION = 1;
  startClient();
  std::filesystem::create_directory("vardane.cfg");
  enter();
  press("options_original");
  OPTIONSINPUT();
  // A marker that a successful Apply would replace with "No scenario selected". Finding it
  // unchanged below shows that the reset does not run when saving fails.
  CLIENT.SELECTEDSCENARIOTITLE = "Picked";
  press("options_apply");
  OPTIONSINPUT();
  EXPECT_EQ(caption("options_status"),
            "The selected library could not be saved. Could not save vardane.cfg: a folder of that name is in the way. Move or rename it.");
  EXPECT_EQ(CUERECORDER::PLAYED, CUERECORDER::OF(SOUNDCUEREFUSED));
  EXPECT_EQ(PRESENTATION.CONTENTSELECTION, 1);
  EXPECT_EQ(CLIENT.SELECTEDSCENARIOTITLE, "Picked");
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENOPTIONS);
}

TEST_F(Options, ASelectionInAReadOnlyFolderIsRefused) {
  // File permissions do not hold root back, so the refusal this test needs would not happen.
  if (geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder";
  installBothLibraries();
  PRESENTATION.CONTENTSELECTION = 1;
  startClient();
  enter();
  press("options_original");
  OPTIONSINPUT();
  // Takes away write permission on the working folder, so the selection file cannot be created in
  // it.
  ASSERT_EQ(chmod(".", 0555), 0);
  press("options_apply");
  OPTIONSINPUT();
  // Given back before the checks, so that a failing one cannot leave the folder read-only for the
  // clean-up.
  chmod(".", 0755);
  EXPECT_EQ(caption("options_status"),
            "The selected library could not be saved. Could not save vardane.cfg: Permission denied.");
  EXPECT_EQ(PRESENTATION.CONTENTSELECTION, 1);
}

// Applies each combination in one running client, including the library already in use. Each time
// the selection is saved, the scenario choice and custom world are cleared, and the main menu
// returns.
TEST_F(Options, ApplyingSwitchesTheRunningProgram) {
  installBothLibraries();
  const int64_t switches[][2] = {{1, 0}, {0, 0}, {0, 1}, {1, 1}};
  startClient();
  for (const auto& [from, to] : switches) {
    SCOPED_TRACE(std::to_string(from) + " to " + std::to_string(to));
    PRESENTATION.CONTENTSELECTION = from;
    // The library in use is written again all the same.
    std::filesystem::remove("vardane.cfg");
    enter();
    // With from equal to to no card is pressed, and Apply works on the pending choice that
    // entering the screen set.
    if (to != from) {
      press(to == 0 ? "options_original" : "options_open");
      OPTIONSINPUT();
    }
    // Everything Apply is expected to reset gets a value that differs from its cleared state, so a
    // reset that does not happen shows.
    CLIENT.SELECTEDSCENARIOTITLE = "Picked";
    CLIENT.SELECTEDSCENARIOINDEX = 3;
    CLIENT.CUSTOMGAMEWORLD.OBJECTCOUNT = 4;
    CLIENT.MAPCATALOG.COUNT = 2;
    PRESENTATION.CLIENTSCENARIOCATALOG.COUNT = 1;  // the earlier game's list as it stood
    press("options_apply");
    OPTIONSINPUT();
    const std::string bytes = fileBytes("vardane.cfg");
    EXPECT_EQ(bytes.size(), 6u) << "the six-byte selection file";
    // Starts at neither library's number, so a read that left it alone could not pass for a match.
    int64_t stored = -1;
    ASSERT_TRUE(CONTENTLIBRARYREADSELECTIONFILE(stored, "vardane.cfg"));
    EXPECT_EQ(stored, to);
    EXPECT_EQ(PRESENTATION.CONTENTSELECTION, to);
    EXPECT_EQ(SOUNDEFFECTSGETPRESENTATIONSTYLE(), to == 0 ? SOUNDSTYLESPEAKER : SOUNDSTYLESYNTHESIZER) << "the sound style follows";
    EXPECT_EQ(CLIENT.CUSTOMGAMEWORLD.OBJECTCOUNT, 0);
    EXPECT_EQ(CLIENT.SELECTEDSCENARIOTITLE, "No scenario selected");
    EXPECT_EQ(CLIENT.SELECTEDSCENARIOINDEX, -1);
    // Only the other library's list is emptied. From 1 to 0 the scenario list keeps its 1 entry
    // and the map catalogue drops from 2 to 0; from 0 to 1 the maps keep their 2 and the scenarios
    // drop to 0.
    if (to == 1) {
      EXPECT_EQ(PRESENTATION.CLIENTSCENARIOCATALOG.COUNT, 0) << "own content empties the earlier game's list";
      EXPECT_EQ(CLIENT.MAPCATALOG.COUNT, 2);
    } else {
      EXPECT_EQ(PRESENTATION.CLIENTSCENARIOCATALOG.COUNT, 1);
      EXPECT_EQ(CLIENT.MAPCATALOG.COUNT, 0);
    }
    EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENMAINMENU);
    EXPECT_TRUE(visible("main_options"));
    EXPECT_FALSE(shown("options_apply"));
    EXPECT_EQ(CUERECORDER::PLAYED, CUERECORDER::OF(SOUNDCUEACKNOWLEDGE));
  }
  // The count was set by hand with no real entries behind it, and the state is shared, so it is
  // taken back.
  PRESENTATION.CLIENTSCENARIOCATALOG.COUNT = 0;
}

// Leaves by the button and then by the key. Neither writes the selection file nor changes the
// library in use, though a different card was chosen.
TEST_F(Options, BackOrEscapeKeepsTheLibraryInUse) {
  installBothLibraries();
  PRESENTATION.CONTENTSELECTION = 1;
  startClient();
  for (const bool escape : {false, true}) {
    SCOPED_TRACE(escape);
    enter();
    press("options_original");
    OPTIONSINPUT();
    if (escape) {
      // Escape held, read from the key state in the frame's input block.
      INPUT_MOCKKEY(SCANCODE_ESCAPE, 1);
      frame();
      INPUT_MOCKKEY(SCANCODE_ESCAPE, 0);
    } else {
      press("options_back");
      OPTIONSINPUT();
    }
    EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENMAINMENU);
    EXPECT_EQ(PRESENTATION.CONTENTSELECTION, 1);
    EXPECT_EQ(PRESENTATION.PENDINGCONTENTLIBRARY, 0) << "the last choice stays pending";
    EXPECT_FALSE(std::filesystem::exists("vardane.cfg"));
    // The cancel cue is the only one recorded since entering, so choosing a card makes no sound of
    // its own.
    EXPECT_EQ(CUERECORDER::PLAYED, CUERECORDER::OF(SOUNDCUECANCEL));
    CUERECORDER::PLAYED.clear();
    // The choice left pending is dropped on the next visit, which starts again from the library in
    // use.
    enter();
    EXPECT_EQ(caption("options_status"), "Current library: OpenData Release");
    EXPECT_EQ(PRESENTATION.PENDINGCONTENTLIBRARY, 1);
    // Returns to the main menu, so the next pass enters the screen from there.
    ENTERMAINMENU(CLIENT.CURRENTSCREEN);
  }
}

}  // namespace
