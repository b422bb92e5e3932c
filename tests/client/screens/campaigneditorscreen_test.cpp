// The campaign editor screen in the program's own wiring on the headless
// host: the main menu's button opens it on the campaign chosen there, the
// frames lay it out and poll it, the window's close request asks first while
// the draft is dirty, and "Back" returns to the main menu with the custom
// game's maps to be read afresh and the last export in the lobby's map field.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "client/campaign/campaigneditor.h"
#include "client/campaign/campaignscreenstate.h"
#include "client/campaign/reportfixture.h"
#include "client/presentation/layoutfit.h"
#include "client/presentation/scenariolibrary.h"
#include "client/presentation/widgetaccess.h"
#include "client/screens/mainmenu.h"
#include "gui/textbox/textbox.h"
#include "gui/widgets/confirmdialog.h"
#include "gui/widgets/listbox.h"
#include "platform/input.h"

namespace {

class CampaignEditorScreen : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    MAINMENURESET();
    installReportCatalog(4);
    std::filesystem::create_directories("OpenData/maps");
    CLIENTINSTALLSCREENS();
    startClient();
    frame();
  }
  void TearDown() override {
    if (started) shutDown();
    CAMPAIGNCATALOGRESETFORTESTS();
    ClientTest::TearDown();
    MAINMENURESET();
  }
  static bool shown(std::string_view id) {
    const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
    return w && w->EFFECTIVEVISIBLE;
  }
  static std::string label(std::string_view id) {
    const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
    return w ? LABEL_GETTEXT(w) : "<none>";
  }
  static std::string messageOf(const WIDGET_STRUCT_* dialog) {
    const WIDGET_STRUCT_* text = CONFIRMDIALOG_GETMESSAGELABEL(dialog);
    return text ? GUITEXT_VIEW(*static_cast<const GUITEXT*>(text->DATA)).data() : "";
  }
  // Escape pressed for one frame.
  void escape() {
    INPUT_MOCKKEYPRESS(SCANCODE_ESCAPE, 0);
    frame();
    frame();
  }
  // The open question's choice clicked at its centre as it shows.
  void clickChoice(int64_t choice) {
    WIDGET_STRUCT_* question = GUI_FINDWIDGET("campaign_edit_question");
    ASSERT_NE(question, nullptr) << "no question open";
    const WIDGET_STRUCT_* button = CONFIRMDIALOG_GETACTIONBUTTON(question, choice);
    ASSERT_TRUE(button && button->EFFECTIVEVISIBLE);
    clickAt(button->ABSX + button->WIDTH / 2, button->ABSY + button->HEIGHT / 2);
    frame();
  }
  // The editor entered from the main menu on campaign f.
  void enterEditor(int64_t f) {
    EXPECT_TRUE(LISTBOX_SETSELECTEDINDEX(GUI_FINDWIDGET("campaign_faction_list"), f));
    frame();
    click("main_campaign_editor");
    frame();
  }
};

TEST_F(CampaignEditorScreen, TheMainMenuOpensTheChosenCampaign) {
  ASSERT_TRUE(shown("main_campaign_editor"));
  enterEditor(3);
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENCAMPAIGNEDITOR);
  EXPECT_EQ(CAMPAIGNSCREEN.CAMPAIGNEDITORDRAFTFACTION, 3);
  EXPECT_EQ(CAMPAIGNSCREEN.CAMPAIGNEDITORDRAFTMISSION, -1);
  EXPECT_EQ(label("campaign_edit_title"), "Campaign Editor  /  Campaign 3");
  for (const char* id : MAINMENUWIDGETIDS) EXPECT_FALSE(shown(id)) << id;
  for (const char* id : {"campaign_edit_title", "campaign_edit_status", "campaign_edit_factions",
                         "campaign_edit_field_6", "campaign_edit_button_6"})
    EXPECT_TRUE(shown(id)) << id;
  EXPECT_FALSE(shown("campaign_edit_button_8"));
}

TEST_F(CampaignEditorScreen, ClosingTheWindowAsksWhileTheDraftIsDirty) {
  enterEditor(0);
  SETTEXTBOXTEXT("campaign_edit_field_0", "Changed");
  requestClose();
  frame();
  ASSERT_NE(CLIENT.QUITDIALOG, nullptr);
  EXPECT_EQ(messageOf(CLIENT.QUITDIALOG), "Your changes to this assignment have not been saved.");
  EXPECT_EQ(std::string(BUTTON_GETTEXT(CONFIRMDIALOG_GETACTIONBUTTON(CLIENT.QUITDIALOG, 0))), "Keep editing");
  EXPECT_NE(CLIENT.CLIENTRUNNING, 0);
  // Answered "Keep editing", the editor stays with its draft.
  click(std::string(GUITEXT_VIEW(CONFIRMDIALOG_GETACTIONBUTTON(CLIENT.QUITDIALOG, 0)->NAME)));
  frame();
  EXPECT_EQ(CLIENT.QUITDIALOG, nullptr);
  EXPECT_NE(CLIENT.CLIENTRUNNING, 0);
  EXPECT_TRUE(CAMPAIGNEDITORDIRTY());
  // A saved draft closes at once.
  SETTEXTBOXTEXT("campaign_edit_field_0", "Campaign 0");
  requestClose();
  frame();
  EXPECT_EQ(CLIENT.QUITDIALOG, nullptr);
  EXPECT_EQ(CLIENT.CLIENTRUNNING, 0);
}

TEST_F(CampaignEditorScreen, BackLeavesForTheMainMenuWithTheExport) {
  SETTEXTBOXTEXT("multiplayer_map", "DUEL.VDM");
  CLIENT.SELECTEDSCENARIOINDEX = 2;
  CLIENT.MAPCATALOG.COUNT = 3;
  enterEditor(4);
  EXPECT_TRUE(LISTBOX_SETSELECTEDINDEX(GUI_FINDWIDGET("campaign_edit_missions"), 2));
  click("campaign_edit_button_0");
  ASSERT_EQ(CAMPAIGNSCREEN.CAMPAIGNEDITORDRAFTMISSION, 1);
  frame();
  click("campaign_edit_button_8");
  ASSERT_EQ(CAMPAIGNSCREEN.CAMPAIGNEDITOREXPORTEDMAP, "CM0502.VDM") << label("campaign_edit_status");
  // A dirty draft asks before Back leaves it, and Escape takes Back.
  SETTEXTBOXTEXT("campaign_edit_field_1", "Unsaved");
  click("campaign_edit_button_6");
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENCAMPAIGNEDITOR);
  clickChoice(0);  // "Keep editing", clicked where it shows
  EXPECT_EQ(GUI_FINDWIDGET("campaign_edit_question"), nullptr);
  EXPECT_EQ(GETTEXTBOXTEXT("campaign_edit_field_1"), "Unsaved");
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENCAMPAIGNEDITOR);
  escape();
  ASSERT_NE(GUI_FINDWIDGET("campaign_edit_question"), nullptr) << "Escape asks as Back does";
  escape();
  EXPECT_EQ(GUI_FINDWIDGET("campaign_edit_question"), nullptr) << "Escape on the question keeps editing";
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENCAMPAIGNEDITOR);
  EXPECT_EQ(GETTEXTBOXTEXT("campaign_edit_field_1"), "Unsaved");
  escape();
  clickChoice(1);  // "Discard and leave"
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENMAINMENU);
  frame();
  EXPECT_EQ(GETTEXTBOXTEXT("multiplayer_map"), "CM0502.VDM");
  EXPECT_EQ(CLIENT.SELECTEDSCENARIOINDEX, -1);
  EXPECT_EQ(CLIENT.MAPCATALOG.COUNT, 0);
  EXPECT_TRUE(shown("main_campaign_editor"));
  for (const char* id : {"campaign_edit_title", "campaign_edit_status", "campaign_edit_factions",
                         "campaign_edit_field_0", "campaign_edit_button_6", "campaign_edit_button_8"})
    EXPECT_FALSE(shown(id)) << id;

  // Left without an export, the lobby's field keeps what it had.
  SETTEXTBOXTEXT("multiplayer_map", "DUEL.VDM");
  enterEditor(4);
  click("campaign_edit_button_6");
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENMAINMENU);
  EXPECT_EQ(GETTEXTBOXTEXT("multiplayer_map"), "DUEL.VDM");
}

TEST_F(CampaignEditorScreen, ShutdownTakesTheEditorsWidgets) {
  enterEditor(1);
  shutDown();
  EXPECT_EQ(GUI_FINDWIDGET("campaign_edit_title"), nullptr);
  EXPECT_EQ(WIDGET_LIST_HEAD, nullptr);
  // The editor keeps no handle to a removed widget (the sanitizer build
  // would see one used here).
  CAMPAIGNEDITORSHOW(true, false, false);
  CAMPAIGNEDITORLAYOUT(false);
  EXPECT_FALSE(CAMPAIGNEDITORUPDATE());
  EXPECT_EQ(WIDGET_LIST_HEAD, nullptr);
}

}  // namespace
