/*
 * Starts and shuts down the client on the headless host and compares the logged steps, the global
 * state and the exit codes with fixed expectations. Files in the working folder, the environment,
 * CLIENTHOOK and HEADLESS_HOST are the inputs, so a test sets them before CLIENTSTARTUP runs and
 * afterwards reads CLIENTSTEPLOG::STEPS and globals such as CLIENT and PRESENTATION. The tests
 * that loop over cases start and shut down the client once per case in the same process, so what
 * one case leaves behind must be cleared before the next. A start that fails for good ends its
 * process, so those checks run in a child and are read from its standard error.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "campaign/contentlibrary.h"
#include "campaign/factions.h"
#include "client/client.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/widgetaccess.h"
#include "client/screens/operations.h"
#include "clientfixture.h"
#include "gui/core/button.h"
#include "platform/host.h"

namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;

// Adds nothing to ClientTest; the type of its own gives these tests their suite name.
class Startup : public ClientTest {};

// The environment variable for one test, put back afterwards.
struct ENVIRONMENT {
  std::string NAME;
  // Tells a variable that was set but empty from one that was not set: the first is put back as
  // "", the second is removed again.
  bool HAD = false;
  std::string BEFORE;
  ENVIRONMENT(const char* name, const char* value) : NAME(name) {
    if (const char* v = std::getenv(name)) {
      HAD = true;
      // Copied, because the text getenv points to may change once setenv or unsetenv is called.
      BEFORE = v;
    }
    // A null value means the variable must be absent during the test, which is a different case
    // from an empty one.
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ENVIRONMENT() {
    if (HAD)
      setenv(NAME.c_str(), BEFORE.c_str(), 1);
    else
      unsetenv(NAME.c_str());
  }
};

TEST_F(Startup, TheSeventeenStepsInOrder) {
  CLIENTSTARTUP();
  // Set by hand because this test calls CLIENTSTARTUP itself and not through startClient().
  started = true;
  // Entry 10 is taken from the log itself, so any text passes there and only its neighbours are
  // fixed. The driver's name in that part of the start depends on the environment;
  // TheDriverVariableDecides checks it with known values.
  const std::vector<std::string> expected = {
      "runtime", "construct records", "start values", "CONTENTLIBRARYINITIALIZE", "CONTENTLIBRARYLOADSELECTION",
      "CONTENTLIBRARYORIGINALSCENARIOPATTERN", "SCENARIOCATALOGINITIALIZE", "initialize records",
      "SOUNDEFFECTSINITIALIZE", "CLIENTREFRESHSOUNDPRESENTATION", CLIENTSTEPLOG::STEPS[10], "BACKEND_INIT", "GUI_INIT",
      // one creation group after another, the campaign chart's its own
      "create widgets", "create widgets", "create widgets", "create widgets", "create widgets", "create widgets",
      "create widgets", "create widgets", "create widgets", "create widgets", "create widgets",
      "create widgets", "create widgets", "CLIENTADDTRANSPARENTDIALOG", "CLIENTCONFIGURERESPONSIVELAYOUT",
      "CLIENTARRANGEOPERATIONSCOMMANDBAR", "hide every screen", "ENTERMAINMENU", "UPDATEMAINCAMPAIGNSELECTION",
      "frame loop values"};
  EXPECT_EQ(CLIENTSTEPLOG::STEPS, expected);
  // The window: 1280 x 720 logical, an ordinary resizable window of 32 bits.
  EXPECT_EQ(BACKEND_SCREENACTIVE, -1);
  EXPECT_EQ(BACKEND_HEADLESSACTIVE, 0);
  EXPECT_EQ(ZIBGUI_NAV_LOGICAL_W, 1280);
  EXPECT_EQ(ZIBGUI_NAV_LOGICAL_H, 720);
  EXPECT_EQ(BACKEND_WINDOWFLAGS, BACKENDWINDOWRESIZABLE);
  EXPECT_EQ(BACKEND_COLORDEPTH, 32);
  // Masked, unlike the exact comparison of BACKEND_WINDOWFLAGS above: the host may have been given
  // other flags as well.
  EXPECT_EQ(HEADLESS_HOST.LASTOPENFLAGS & HOST_RESIZABLE, HOST_RESIZABLE);
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENMAINMENU);
  EXPECT_EQ(CLIENT.CLIENTRUNNING, -1);
  // 1 is the selection when neither vardane.cfg nor its backup exists, as the first case of
  // ContentSelection shows.
  EXPECT_EQ(PRESENTATION.CONTENTSELECTION, 1);
  EXPECT_EQ(PRESENTATION.PENDINGCONTENTLIBRARY, 1);
  EXPECT_EQ(OPERATIONSSTATE.MATCHTITLE, "Training");
  EXPECT_EQ(CLIENT.ORIGINALSCENARIOPATTERN, CONTENTLIBRARYORIGINALSCENARIOPATTERN());
  EXPECT_EQ(OPERATIONSSTATE.CAMPAIGNSAVEPATH, CAMPAIGNGETSAVEPATH(0));
  EXPECT_TRUE(SOUNDEFFECTSINITIALIZED);
  EXPECT_TRUE(SOUNDEFFECTSISENABLED());
  EXPECT_EQ(SOUNDEFFECTSGETPRESENTATIONSTYLE(), SOUNDSTYLESYNTHESIZER);
}

// The variable's text reaches the host unchanged, except that unset and empty both become
// "vulkan". No check is made on the name at this stage: "no-such-driver" is handed on too.
TEST_F(Startup, TheDriverVariableDecides) {
  struct Case {
    const char* what;
    const char* variable;
    const char* requested;
  };
  const Case cases[] = {
      {"unset asks for vulkan", nullptr, "vulkan"},
      {"empty asks for vulkan", "", "vulkan"},
      {"a set variable is handed on as it stands", "software", "software"},
      {"even a driver that does not exist", "no-such-driver", "no-such-driver"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Lives for one round of the loop, so the variable is back to its earlier state before the
    // next case sets it.
    ENVIRONMENT variable("SDL_RENDER_DRIVER", c.variable);
    // Without this the "vulkan" step logged by the first case would still be found in the second,
    // which asks for the same driver.
    CLIENTSTEPLOG::STEPS.clear();
    CLIENTSTARTUP();
    started = true;
    const std::vector<std::string>& steps = CLIENTSTEPLOG::STEPS;
    const auto driver = std::find(steps.begin(), steps.end(), std::string("BACKEND_SETRENDERDRIVER ") + c.requested);
    const auto init = std::find(steps.begin(), steps.end(), "BACKEND_INIT");
    EXPECT_NE(driver, steps.end());
    // Both iterators point into the same log, so the smaller one is the earlier step. A driver
    // step that is missing gives end() and fails here as well.
    EXPECT_LT(driver, init) << "the driver is asked for before any window exists";
    EXPECT_STREQ(HOST_RENDERDRIVER(), c.requested);
    EXPECT_EQ(shutDown(), 0);
  }
}

// The main file decides when it can be read, then the backup, then the default of 1. For example
// main 0 with backup 1 gives 0, a bad main with backup 0 gives 0, and two bad files give 1.
TEST_F(Startup, ContentSelection) {
  struct Case {
    const char* what;
    int64_t mainKind;  // -1 no file, -2 a bad file
    int64_t backupKind;
    int64_t expected;
  };
  const Case cases[] = {
      {"neither file: own content", -1, -1, 1},
      {"a valid main file wins", 0, 1, 0},
      {"a valid main file of kind 1", 1, 0, 1},
      {"a bad main file: the backup's kind", -2, 0, 0},
      {"no main file: the backup's kind", -1, 0, 0},
      {"both bad: own content", -2, -2, 1},
  };
  // Puts one selection file into the state a case asks for. The old file is removed first, so kind
  // -1 needs no further step and leaves no file.
  const auto write = [&](const std::string& path, int64_t kind) {
    std::remove(path.c_str());
    if (kind >= 0) {
      // Saved under another name and then renamed, so that a ".bak" made beside it is made.cfg.bak
      // and never vardane.cfg.bak, which is the case's other input.
      const std::string temporary = "made.cfg";
      // -1 is the saver's answer for success. A failed ASSERT inside this lambda leaves only the
      // lambda, not the whole test.
      ASSERT_EQ(CONTENTLIBRARYSAVESELECTION(kind, temporary), -1);
      ASSERT_EQ(std::rename(temporary.c_str(), path.c_str()), 0);
      std::remove((temporary + ".bak").c_str());
    } else if (kind == -2) {
      writeBytes(path, {'V', 'D', 'C', 'F', 9});
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write("vardane.cfg", c.mainKind);
    write("vardane.cfg.bak", c.backupKind);
    // The count of SCENARIOCATALOGLOAD below must cover this start alone.
    CLIENTSTEPLOG::STEPS.clear();
    CLIENTSTARTUP();
    started = true;
    EXPECT_EQ(PRESENTATION.CONTENTSELECTION, c.expected);
    EXPECT_EQ(PRESENTATION.PENDINGCONTENTLIBRARY, c.expected);
    // The earlier game's catalog is loaded only for its content, and a
    // failed load (no scenario files here) is no failure: it stays empty.
    EXPECT_EQ(CLIENTSTEPLOG::COUNT("SCENARIOCATALOGLOAD"), c.expected == 0 ? 1 : 0);
    EXPECT_EQ(PRESENTATION.CLIENTSCENARIOCATALOG.COUNT, 0);
    EXPECT_EQ(SOUNDEFFECTSGETPRESENTATIONSTYLE(), c.expected == 0 ? SOUNDSTYLESPEAKER : SOUNDSTYLESYNTHESIZER);
    EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENMAINMENU);
    EXPECT_EQ(shutDown(), 0);
  }
}

// A start without the chosen library's content says so on the main menu,
// in place of greyed buttons and empty lists; with it the menu says nothing.
TEST_F(Startup, MissingContentIsSaidOnTheMainMenu) {
  struct Case { const char* what; int64_t kind; bool content; std::string_view status; };
  const Case cases[] = {
      {"own content missing", 1, false, CLIENTNOCONTENTMESSAGE},
      {"own content there", 1, true, ""},
      {"the earlier game's data missing", 0, false, CLIENTNOORIGINALDATAMESSAGE},
      {"the earlier game's data there", 0, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from two empty folders and no vardane.cfg, so content written for an
    // earlier case cannot silence the message expected now.
    std::filesystem::remove_all("OpenData");
    std::filesystem::remove_all("Data");
    std::remove("vardane.cfg");
    std::filesystem::create_directories("OpenData");
    std::filesystem::create_directories("Data");
    if (c.content && c.kind == 1) {
      // A few bytes are enough for the menu to stay silent: the message depends on the files being
      // there, not on a catalog that could be played.
      writeBytes("OpenData/campaign_catalog.vdc", {'V', 'D', 'C', 'C'});
      writeBytes("OpenData/campaign_scripts.vds", {'#'});
    }
    if (c.content && c.kind == 0) writeBytes("Data/ONE.MV", {0});
    // Only kind 0 needs a saved selection; with no file the start falls back to kind 1 by itself.
    if (c.kind == 0) {
      ASSERT_EQ(CONTENTLIBRARYSAVESELECTION(0, "vardane.cfg"), -1);
    }
    CLIENTSTARTUP();
    started = true;
    EXPECT_EQ(PRESENTATION.CONTENTSELECTION, c.kind);
    EXPECT_EQ(OPERATIONSSTATE.MAINMENUSTATUSTEXT, c.status);
    EXPECT_EQ(shutDown(), 0);
  }
  std::filesystem::remove_all("OpenData");
  std::filesystem::remove_all("Data");
}

// The fatal start-up checks run in a child process: each ends it at once
// with exit code 1 and its one line, and no shutdown step runs.
using StartupDeathTest = Startup;

// Writes to standard error because that is the child's output EXPECT_EXIT matches. The length is
// passed along since a string_view need not end in a zero byte.
void printStep(std::string_view step) {
  std::fprintf(stderr, "step: %.*s\n", static_cast<int>(step.size()), step.data());
}

// GoogleTest runs suites whose names end in DeathTest before the others, which is why this test
// uses the alias.
TEST_F(StartupDeathTest, FatalExitsEndAtOnce) {
  // In this style the child starts the test program afresh and runs this test up to the statement
  // under check, so the hooks and host settings made before that statement are made again in the
  // child.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  CLIENTHOOK.OBSERVE = printStep;
  // The score list's name taken before the operations dialogs are made:
  // their score column is refused.
  CLIENTHOOK.CREATEWIDGETS[CLIENTCREATEMAINMENU] = [] {
    CLIENTADDLABEL("operations_status_scores", 0, 0, "", 0xFFFFFFFF);
  };
  CLIENTHOOK.CREATEWIDGETS[CLIENTCREATEOPERATIONSDIALOGS] = OPERATIONSCREATEDIALOGWIDGETS;
  // A marker for a later creation group: its line must be absent from the output, which shows that
  // no further widgets are made after the refusal.
  CLIENTHOOK.CREATEWIDGETS[CLIENTCREATEEDITOR] = [] {
    std::fprintf(stderr, "editor widgets made\n");
  };
  EXPECT_EXIT(CLIENTSTARTUP(), ::testing::ExitedWithCode(1),
              AllOf(HasSubstr("\nUnable to configure the Operations Status score column.\n"),
                    Not(HasSubstr("editor widgets made")), Not(HasSubstr("step: remove widgets")),
                    Not(HasSubstr("step: BACKEND_EXIT"))));

  // Fresh hooks, or the score column refused above would end the start before the prompts are
  // reached.
  CLIENTHOOK = CLIENTHOOKSEMPTY();
  CLIENTHOOK.OBSERVE = printStep;
  CLIENTHOOK.CREATETACTICALPROMPTS = [] { return false; };
  // The message must follow the step's line directly, so the failure is reported before any other
  // step is logged.
  EXPECT_EXIT(CLIENTSTARTUP(), ::testing::ExitedWithCode(1),
              AllOf(HasSubstr("step: CLIENTADDTRANSPARENTDIALOG\nCould not create tactical prompt widgets.\n"),
                    Not(HasSubstr("step: CLIENTCONFIGURERESPONSIVELAYOUT")), Not(HasSubstr("step: BACKEND_EXIT"))));

  // A window that cannot be opened.
  CLIENTHOOK = CLIENTHOOKSEMPTY();
  CLIENTHOOK.OBSERVE = printStep;
  HEADLESS_HOST.OPENFAILURES = 1000;
  EXPECT_EXIT(CLIENTSTARTUP(), ::testing::ExitedWithCode(1),
              AllOf(HasSubstr("step: BACKEND_INIT\nCould not open the game window.\n"),
                    Not(HasSubstr("step: GUI_INIT"))));
  // The setting was made in this process too, not only in the child. Left in place, it would
  // produce the message the next case expects for a different reason.
  HEADLESS_HOST.OPENFAILURES = 0;

  // A window that opens but that nobody sees (the graphics layer fell back
  // to drawing off screen) counts as none.
  CLIENTHOOK = CLIENTHOOKSEMPTY();
  CLIENTHOOK.OBSERVE = printStep;
  HEADLESS_HOST.UNSEEN = -1;
  EXPECT_EXIT(CLIENTSTARTUP(), ::testing::ExitedWithCode(1),
              AllOf(HasSubstr("step: BACKEND_INIT\nCould not open the game window.\n"),
                    Not(HasSubstr("step: GUI_INIT"))));
  // HEADLESS_HOST outlives this test, so later starts in the same process would otherwise fail as
  // well.
  HEADLESS_HOST.UNSEEN = 0;
}

// Builds widgets in two creation groups, one of them a child inside a panel, so that the removal
// has to deal with nested widgets as well as plain ones.
TEST_F(Startup, ShutdownEmptiesTheRegistryAndStopsInOrder) {
  CLIENTHOOK.CREATEWIDGETS[CLIENTCREATEMAINMENU] = [] {
    GUI_ADDWIDGET(BUTTON_CREATE("main_exit", "Exit", 10, 10, 100, 40, nullptr));
    WIDGET_STRUCT_* panel = BUTTON_CREATE("main_panel", "", 0, 0, 400, 400, nullptr);
    GUI_ADDWIDGET(panel);
    WIDGET_STRUCT_* child = BUTTON_CREATE("main_child", "Child", 5, 5, 50, 20, nullptr);
    child->PARENT = panel;
    GUI_ADDWIDGET(child);
  };
  CLIENTHOOK.CREATEWIDGETS[CLIENTCREATECUSTOMGAME] = [] {
    GUI_ADDWIDGET(BUTTON_CREATE("exit", "Back", 10, 660, 100, 40, nullptr));
  };
  // Static so that the hook's lambda can count without capturing anything. It is set to 0
  // separately because the initialiser of a static runs once, while the test may be repeated in
  // one process.
  static int64_t removals;
  removals = 0;
  CLIENTHOOK.REMOVEWIDGETS[CLIENTREMOVESCREENS] = [] {
    ++removals;
    // The hook takes one widget out itself, so the general removal also meets a registry that has
    // already been partly emptied.
    GUI_REMOVEWIDGET("exit");
  };
  startClient();
  EXPECT_NE(GUI_FINDWIDGET("main_child"), nullptr);
  frame();
  // Drops the steps of the start and the frame, leaving only those of the shutdown to compare.
  CLIENTSTEPLOG::STEPS.clear();
  EXPECT_EQ(shutDown(), 0);
  EXPECT_EQ(removals, 1);
  EXPECT_EQ(WIDGET_LIST_HEAD, nullptr) << "every widget is removed";
  EXPECT_EQ(GUI_FINDWIDGET("main_exit"), nullptr);
  const std::vector<std::string> expected = {"CLIENTRELEASENEBULATEXTURE", "remove widgets",
                                             "MULTIPLAYERNETWORKWORKERSTOP", "MULTIPLAYERDISCOVERYSCANSTOP",
                                             "BACKEND_EXIT", "release state"};
  // An exact comparison: a step added, lost or moved fails it. The widgets go and the network work
  // stops before BACKEND_EXIT, and the state is released last.
  EXPECT_EQ(CLIENTSTEPLOG::STEPS, expected);
  EXPECT_EQ(BACKEND_SCREENACTIVE, 0);
}

}  // namespace
