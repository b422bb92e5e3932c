// Which screen owns a widget, and the frame's rule that only the current
// screen's widgets show.
#include "client/widgetowners.h"

#include <gtest/gtest.h>

#include <string>

#include "clientfixture.h"
#include "gui/core/button.h"
#include "gui/core/focus.h"
#include "gui/core/widget.h"

namespace {

class WidgetOwners : public ClientTest {
 protected:
  static WIDGET_STRUCT_* add(const char* id) {
    WIDGET_STRUCT_* w = BUTTON_CREATE(id, id, 0, 0, 40, 20, nullptr);
    GUI_ADDWIDGET(w);
    return w;
  }
  static bool shows(const char* id) {
    const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
    return w && w->VISIBLE && (!w->PARENT || w->PARENT->VISIBLE);
  }
};

TEST_F(WidgetOwners, EveryScreenOwnsItsGroupsAndNoOther) {
  struct Case {
    const char* what;
    CLIENTSCREEN screen; int64_t maker;
    bool owns;
  };
  const Case cases[] = {
      {"the main menu its group", SCREENMAINMENU, CLIENTCREATEMAINMENU, true},
      {"the debrief the report group", SCREENCAMPAIGNDEBRIEF, CLIENTCREATECAMPAIGNREPORT, true},
      {"the debrief not the operations group (the movement prompt)", SCREENCAMPAIGNDEBRIEF, CLIENTCREATEOPERATIONS,
       false},
      {"the briefing not the operations dialogs (the side panel)", SCREENCAMPAIGNBRIEFING,
       CLIENTCREATEOPERATIONSDIALOGS, false},
      {"the energy screen the side panel", SCREENENERGYALLOCATION, CLIENTCREATEOPERATIONSDIALOGS, true},
      {"the energy screen not the tactical prompts", SCREENENERGYALLOCATION, CLIENTMAKERPROMPTS, false},
      {"the operations screen the tactical prompts", SCREENOPERATIONS, CLIENTMAKERPROMPTS, true},
      {"the chart the energy group it is made with", SCREENCAMPAIGNCHART, CLIENTCREATEENERGY, true},
      {"the lobby the disconnect dialog", SCREENMULTIPLAYERLOBBY, CLIENTCREATEDISCONNECT, true},
      // A shared bridge asks about a departed player over its briefing,
      // chart and review too.
      {"the briefing the disconnect dialog", SCREENCAMPAIGNBRIEFING, CLIENTCREATEDISCONNECT, true},
      {"the chart the disconnect dialog", SCREENCAMPAIGNCHART, CLIENTCREATEDISCONNECT, true},
      {"the debrief the disconnect dialog", SCREENCAMPAIGNDEBRIEF, CLIENTCREATEDISCONNECT, true},
      {"the energy screen the disconnect dialog", SCREENENERGYALLOCATION, CLIENTCREATEDISCONNECT, true},
      {"the operations screen the disconnect dialog", SCREENOPERATIONS, CLIENTCREATEDISCONNECT, true},
      {"custom game not the disconnect dialog", SCREENCUSTOMGAME, CLIENTCREATEDISCONNECT, false},
      {"the main menu not the disconnect dialog", SCREENMAINMENU, CLIENTCREATEDISCONNECT, false},
      {"the campaign editor not the main menu group", SCREENCAMPAIGNEDITOR, CLIENTCREATEMAINMENU, false},
      {"a screen its own making", SCREENEDITOR, CLIENTMAKEROFSCREEN(SCREENEDITOR), true},
      {"a screen not another's making", SCREENEDITOR, CLIENTMAKEROFSCREEN(SCREENMAINMENU), false},
      {"any screen the quit question", SCREENCAMPAIGNCHART, CLIENTMAKERFRAMELOOP, true},
      {"no screen an unknown maker", SCREENOPERATIONS, CLIENTMAKERNONE, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CLIENTSCREENOWNS(c.screen, c.maker), c.owns);
  }
}

TEST_F(WidgetOwners, MarksAreRunsOfTheWidgetsMadeSinceTheLastMark) {
  startClient();
  WIDGET_STRUCT_* a = add("a");
  WIDGET_STRUCT_* b = add("b");
  CLIENTMARKNEWWIDGETS(CLIENTCREATEOPTIONS);
  WIDGET_STRUCT_* c = add("c");
  CLIENTMARKNEWWIDGETS(CLIENTMAKERPROMPTS);
  CLIENTMARKNEWWIDGETS(CLIENTCREATEEDITOR);  // nothing new: nothing marked
  WIDGET_STRUCT_* d = add("d");
  EXPECT_EQ(CLIENTWIDGETMAKER(a), CLIENTCREATEOPTIONS);
  EXPECT_EQ(CLIENTWIDGETMAKER(b), CLIENTCREATEOPTIONS);
  EXPECT_EQ(CLIENTWIDGETMAKER(c), CLIENTMAKERPROMPTS);
  EXPECT_EQ(CLIENTWIDGETMAKER(d), CLIENTMAKERNONE) << "not marked yet";
  EXPECT_EQ(CLIENTWIDGETMAKER(nullptr), CLIENTMAKERNONE);
  CLIENTMARKNEWWIDGETS(CLIENTCREATEEDITOR);
  EXPECT_EQ(CLIENTWIDGETMAKER(d), CLIENTCREATEEDITOR);
  EXPECT_EQ(CLIENTWIDGETMAKER(c), CLIENTMAKERPROMPTS) << "a later mark leaves the earlier ones";
}

// Runs fill up when makers alternate (a question opened and closed again
// and again); the runs of removed widgets then make room, and the marks of
// the widgets still there hold.
TEST_F(WidgetOwners, RemovedWidgetsMakeRoomWhenTheRunsAreFull) {
  startClient();
  WIDGET_STRUCT_* kept = add("kept");
  CLIENTMARKNEWWIDGETS(CLIENTCREATEOPTIONS);
  for (int64_t i = 0; i < 3 * CLIENTOWNERRUNCAPACITY; ++i) {
    WIDGET_STRUCT_* w = add("passing");
    CLIENTMARKNEWWIDGETS(i % 2 ? CLIENTCREATELOBBY : CLIENTCREATEEDITOR);
    ASSERT_EQ(CLIENTWIDGETMAKER(w), i % 2 ? CLIENTCREATELOBBY : CLIENTCREATEEDITOR) << i;
    ASSERT_TRUE(GUI_REMOVEWIDGETPTR(w));
  }
  EXPECT_EQ(CLIENTWIDGETMAKER(kept), CLIENTCREATEOPTIONS);
  // With every run held by a live widget, a new maker finds no room: its
  // widget stays unmarked and no rule hides it.
  CLIENTRESETWIDGETOWNERS();
  for (int64_t i = 0; i < CLIENTOWNERRUNCAPACITY; ++i) {
    add("held");
    CLIENTMARKNEWWIDGETS(i % 2 ? CLIENTCREATELOBBY : CLIENTCREATEEDITOR);
  }
  WIDGET_STRUCT_* late = add("late");
  CLIENTMARKNEWWIDGETS(CLIENTCREATEOPTIONS);
  EXPECT_EQ(CLIENTWIDGETMAKER(late), CLIENTMAKERNONE);
  CLIENTSHOWONLYSCREENWIDGETS(SCREENMAINMENU);
  EXPECT_NE(late->VISIBLE, 0);
}

// The rule hides the outermost widget that would show off its screen; the
// widgets inside a hidden dialog keep their own flags, so that the dialog
// comes back whole when its screen shows it again. A modal root and the
// focus inside what it hides are let go.
TEST_F(WidgetOwners, TheRuleHidesOtherScreensWidgetsOutermostFirst) {
  startClient();
  // The child is made before its backdrop, as the dialogs of the game are.
  WIDGET_STRUCT_* child = add("ops_child");
  WIDGET_STRUCT_* backdrop = add("ops_backdrop");
  GUI_SETPARENT(child, backdrop);
  WIDGET_STRUCT_* hiddenalready = add("ops_hidden");
  (void)GUI_SETVISIBLE(hiddenalready, 0);
  CLIENTMARKNEWWIDGETS(CLIENTCREATEOPERATIONS);
  WIDGET_STRUCT_* report = add("report_title");
  CLIENTMARKNEWWIDGETS(CLIENTCREATECAMPAIGNREPORT);
  // A report widget set inside an operations panel is hidden with it.
  WIDGET_STRUCT_* unmarked = add("someone_elses");
  ASSERT_TRUE(GUI_SETMODALROOT(backdrop));
  GUI_SETFOCUS(child);

  CLIENTSHOWONLYSCREENWIDGETS(SCREENOPERATIONS);
  EXPECT_TRUE(shows("ops_backdrop") && shows("ops_child")) << "the operations screen keeps its own";
  EXPECT_EQ(report->VISIBLE, 0) << "the report's widget leaves the operations screen";
  (void)GUI_SETVISIBLE(report, -1);

  CLIENTSHOWONLYSCREENWIDGETS(SCREENCAMPAIGNDEBRIEF);
  EXPECT_EQ(backdrop->VISIBLE, 0);
  EXPECT_NE(child->VISIBLE, 0) << "the child keeps its own flag under its hidden backdrop";
  EXPECT_EQ(hiddenalready->VISIBLE, 0);
  EXPECT_NE(report->VISIBLE, 0);
  EXPECT_NE(unmarked->VISIBLE, 0) << "a widget of no known maker is left alone";
  EXPECT_EQ(WIDGET_MODAL_ROOT, nullptr) << "the hidden dialog confines no click";
  EXPECT_EQ(WIDGET_FOCUS, nullptr);
  (void)GUI_SETVISIBLE(backdrop, -1);
  EXPECT_TRUE(shows("ops_child")) << "shown again, the dialog is whole";
}

// The frame applies the rule after every screen showed its groups: a
// widget of the operations screen that no screen hides (the movement
// prompt when a move completed the mission) does not reach the debrief.
TEST_F(WidgetOwners, TheFrameShowsOnlyTheCurrentScreensWidgets) {
  CLIENTHOOK.CREATEWIDGETS[CLIENTCREATEOPERATIONS] = [] { add("movement_target_prompt"); };
  CLIENTHOOK.CREATEWIDGETS[CLIENTCREATECAMPAIGNREPORT] = [] { add("campaign_debrief_title"); };
  CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(SCREENOPERATIONS)].LAYOUT = [] { SETWIDGETACTIVE("movement_target_prompt", -1); };
  CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(SCREENCAMPAIGNDEBRIEF)].LAYOUT = [] {
    SETWIDGETACTIVE("campaign_debrief_title", -1);
    // A widget the debrief makes for itself is its own.
    if (!GUI_FINDWIDGET("campaign_debrief_extra")) add("campaign_debrief_extra");
  };
  startClient();
  CLIENT.CURRENTSCREEN = SCREENOPERATIONS;
  frame();
  frame();
  EXPECT_TRUE(shows("movement_target_prompt"));
  CLIENT.CURRENTSCREEN = SCREENCAMPAIGNDEBRIEF;
  frame();
  frame();
  EXPECT_FALSE(shows("movement_target_prompt"));
  EXPECT_TRUE(shows("campaign_debrief_title"));
  EXPECT_TRUE(shows("campaign_debrief_extra"));
  CLIENT.CURRENTSCREEN = SCREENOPERATIONS;
  frame();
  frame();
  EXPECT_TRUE(shows("movement_target_prompt")) << "its own screen shows it again";
  EXPECT_FALSE(shows("campaign_debrief_title"));
  EXPECT_FALSE(shows("campaign_debrief_extra"));
}

}  // namespace
