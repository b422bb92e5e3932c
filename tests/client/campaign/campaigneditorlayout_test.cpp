// The campaign editor's visibility rules and layout: which widgets a
// profile draft, a mission draft, the script view and the narrow layouts'
// lists show, and where the layout puts them, with the figures worked out
// from the layout's formulas for each canvas.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/campaign/campaigneditor.h"
#include "client/campaign/campaignscreenstate.h"
#include "gui/widgets/listbox.h"
#include "reportfixture.h"

namespace {

// The number is the widget's index in the editor, and the name built from it is how the tests
// reach the widget. The campaign_edit_ prefix must stay in step with the one showing() filters by.
std::string layoutButtonId(int64_t n) { return "campaign_edit_button_" + std::to_string(n); }
std::string layoutFieldId(int64_t i) { return "campaign_edit_field_" + std::to_string(i); }
std::string layoutLabelId(int64_t i) { return "campaign_edit_label_" + std::to_string(i); }

// Drives the real editor through its global state: a test opens a draft, sets a canvas, lays the
// editor out and then reads widgets back by name. Visibility and positions are those of the last
// layout call, so a test lays out again after changing the canvas or pressing a button.
class CampaignEditorLayout : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    installCatalog();
    // CAMPAIGNSCREEN is not part of the fixture and outlives a test. The view, draft and browse
    // state is therefore cleared here, before the editor is created, and again after it is
    // destroyed, so that no draft or browsing mode carries over into the next test.
    CAMPAIGNSCREEN.CAMPAIGNEDITORBROWSEONLY = CAMPAIGNSCREEN.CAMPAIGNEDITORSHOWRULES = 0;
    CAMPAIGNSCREEN.CAMPAIGNEDITORDRAFTFACTION = CAMPAIGNSCREEN.CAMPAIGNEDITORDRAFTMISSION =
        CAMPAIGNSCREEN.CAMPAIGNEDITORBROWSEFACTION = -1;
    CAMPAIGNEDITORCREATE();
  }
  void TearDown() override {
    CAMPAIGNEDITORDESTROY();
    CAMPAIGNSCREEN.CAMPAIGNEDITORBROWSEONLY = CAMPAIGNSCREEN.CAMPAIGNEDITORSHOWRULES = 0;
    CAMPAIGNSCREEN.CAMPAIGNEDITORDRAFTFACTION = CAMPAIGNSCREEN.CAMPAIGNEDITORDRAFTMISSION =
        CAMPAIGNSCREEN.CAMPAIGNEDITORBROWSEFACTION = -1;
    ReportTest::TearDown();
  }
  // Laid out on the canvas as it is, then the input with the button
  // pressed (a button presses only while it shows).
  static bool press(int64_t n, bool phone = false) {
    // The layout comes first because it decides whether the button shows on this canvas. It is not
    // repeated after the input, so a caller checking widgets or places must lay out once more. If
    // no widget has the name, nothing is clicked and the update still runs.
    CAMPAIGNEDITORLAYOUT(phone);
    WIDGET_STRUCT_* w = GUI_FINDWIDGET(layoutButtonId(n));
    if (w) static_cast<BUTTONDATA*>(w->DATA)->CLICKED = -1;
    return CAMPAIGNEDITORUPDATE();
  }
  // Opens mission m of campaign f the way a user does, through the list and the Open button. It
  // switches to a wide canvas first because the narrow layouts hide both while a draft shows, so
  // callers must set their own canvas afterwards.
  static void openMission(int64_t f, int64_t m) {
    canvas(1280, 720);
    CAMPAIGNEDITOROPEN(f);
    // Row 0 of the list comes before the missions, so mission m sits on row m + 1: mission 3 is
    // row 4.
    EXPECT_TRUE(LISTBOX_SETSELECTEDINDEX(GUI_FINDWIDGET("campaign_edit_missions"), m + 1));
    press(CAMPAIGNEDITOROPENBUTTON);
  }
  // Every editor widget that shows, in creation order.
  static std::vector<std::string> showing() {
    std::vector<std::string> ids;
    for (const WIDGET_STRUCT_* w = WIDGET_LIST_HEAD; w; w = w->NEXT) {
      const std::string name(GUITEXT_VIEW(w->NAME));
      // Both flags are required, so a widget that is visible but disabled, or the reverse, is left
      // out.
      if (name.rfind("campaign_edit_", 0) == 0 && w->VISIBLE && w->ENABLED) ids.push_back(name);
    }
    return ids;
  }
  // Each slot's label comes right before its field, as in creation order; the comparison with
  // showing() depends on the order as well as the names.
  static std::vector<std::string> slots(int64_t count) {
    std::vector<std::string> ids;
    for (int64_t i = 0; i < count; ++i) {
      ids.push_back(layoutLabelId(i));
      ids.push_back(layoutFieldId(i));
    }
    return ids;
  }
  // The first list is taken by value, so appending to it leaves shared lists such as LISTS
  // unchanged.
  static std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }
  // The rectangle reads x, y, width, height.
  struct PLACE {
    std::string id;
    REPORTRECT rect;
  };
  // The checks do not stop at the first mismatch, so one run reports each misplaced widget by
  // name. Widgets that are not listed are not checked.
  static void expectPlaces(const std::vector<PLACE>& places) {
    for (const PLACE& p : places) EXPECT_EQ(bounds(p.id), p.rect) << p.id;
  }
};

// Both headings come before both lists, which is the creation order showing() returns.
const std::vector<std::string> LISTS = {"campaign_edit_factions_heading", "campaign_edit_missions_heading",
                                        "campaign_edit_factions", "campaign_edit_missions"};

TEST_F(CampaignEditorLayout, WhatEachDraftShows) {
  struct Case {
    const char* what;
    int64_t mission;  // -1 the profile
    bool rules;
    int64_t width, height;
    bool phone, browse;
    std::vector<std::string> expected;
  };
  const std::vector<std::string> head = {"campaign_edit_title", "campaign_edit_status"};
  // Each expected list is complete, so a widget that wrongly shows fails the case just as a
  // missing one does. Button 3 appears only with the script view, button 9 only on the narrow
  // canvases, and button 0 goes wherever the lists go.
  const Case cases[] = {
      {"a profile draft: seven fields, no mission buttons", -1, false, 1280, 720, false, false,
       join(join(join(head, LISTS), slots(7)),
            {layoutButtonId(0), layoutButtonId(1), layoutButtonId(4), layoutButtonId(5), layoutButtonId(6)})},
      {"a mission draft: six fields and the mission buttons", 3, false, 1280, 720, false, false,
       join(join(join(head, LISTS), slots(6)),
            {layoutButtonId(0), layoutButtonId(1), layoutButtonId(2), layoutButtonId(4), layoutButtonId(5), layoutButtonId(6), layoutButtonId(7), layoutButtonId(8)})},
      {"the script view: rules, help and the template button", 3, true, 1280, 720, false, false,
       join(join(join({"campaign_edit_title", "campaign_edit_status", "campaign_edit_rule_help"}, LISTS),
                 {"campaign_edit_rules"}),
            {layoutButtonId(0), layoutButtonId(1), layoutButtonId(2), layoutButtonId(3), layoutButtonId(4), layoutButtonId(5), layoutButtonId(6), layoutButtonId(7),
             layoutButtonId(8)})},
      {"a phone: the draft without the lists", 3, false, 380, 500, true, false,
       join(join(head, slots(6)),
            {layoutButtonId(1), layoutButtonId(2), layoutButtonId(4), layoutButtonId(5), layoutButtonId(6), layoutButtonId(7), layoutButtonId(8), layoutButtonId(9)})},
      {"a portrait window browsing: the lists, Open and Back", 3, false, 560, 650, false, true,
       join(join(head, LISTS), {layoutButtonId(0), layoutButtonId(6), layoutButtonId(9)})},
  };
  // The cases share one editor without a reset in between. The phone case follows the script view
  // and expects fields, so it also relies on opening a mission to return to the details.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.mission < 0)
      CAMPAIGNEDITOROPEN(1);
    else
      openMission(1, c.mission);
    // This has to follow openMission, which leaves the canvas at 1280 by 720.
    canvas(c.width, c.height);
    if (c.rules) press(CAMPAIGNEDITORVIEWBUTTON, c.phone);
    if (c.browse) press(CAMPAIGNEDITORBROWSEBUTTON, c.phone);
    CAMPAIGNEDITORLAYOUT(c.phone);
    EXPECT_EQ(showing(), c.expected);
  }
  // Hidden again, every widget is hidden and disabled.
  CAMPAIGNEDITORSHOW(false, false, false);
  EXPECT_EQ(showing(), std::vector<std::string>{});
  // showing() would miss a button with just one of its flags left on, so each flag is checked
  // here.
  for (int64_t n = 0; n < CAMPAIGNEDITORBUTTONCOUNT; ++n) EXPECT_FALSE(shown(layoutButtonId(n)) || enabled(layoutButtonId(n)));
}

TEST_F(CampaignEditorLayout, AShortLandscapeMissionDraft) {
  openMission(2, 5);
  canvas(800, 420);
  // The second button row ends at 366 + 42 = 408, 12 above the canvas bottom. Cells are 8 apart:
  // (596 - 3 * 8) / 4 = 143, giving columns at 192, 343, 494 and 645. Fields are 10 apart: (596 -
  // 10) / 2 = 293. The buttons run 1, 8, 7, 2, 4, 5, 6, not in numeric order.
  CAMPAIGNEDITORLAYOUT(false);
  // The list column is 168 wide (a quarter would be 194); the draft area
  // starts at 192 and is 596 wide; seven buttons in two rows of four cells
  // of 143 from 316 (the fields end at the buttons' limit, 304).
  expectPlaces({
      {"campaign_edit_factions", {12, 85, 168, 73}},
      {"campaign_edit_missions", {12, 185, 168, 173}},
      {layoutButtonId(0), {12, 366, 168, 42}},
      {layoutFieldId(0), {192, 84, 293, 34}},
      {layoutFieldId(3), {495, 84, 293, 34}},
      {layoutFieldId(1), {192, 144, 293, 66}},
      {layoutFieldId(2), {495, 144, 293, 66}},
      {layoutFieldId(4), {192, 238, 293, 66}},
      {layoutFieldId(5), {495, 238, 293, 66}},
      {layoutButtonId(1), {192, 316, 143, 42}},
      {layoutButtonId(8), {343, 316, 143, 42}},
      {layoutButtonId(7), {494, 316, 143, 42}},
      {layoutButtonId(2), {645, 316, 143, 42}},
      {layoutButtonId(4), {192, 366, 143, 42}},
      {layoutButtonId(5), {343, 366, 143, 42}},
      {layoutButtonId(6), {494, 366, 143, 42}},
  });
  // The label sits 18 above its field at 238 and shares its left edge and width, with room for a
  // single line.
  const WIDGET_STRUCT_* label = GUI_FINDWIDGET(layoutLabelId(4));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->X, 192);
  EXPECT_EQ(label->Y, 220);
  EXPECT_EQ(label->WIDTH, 293);
  EXPECT_EQ(static_cast<const LABELDATA*>(label->DATA)->MAXLINES, 1);

  // The script view: help and rules above the same two rows, the template
  // button now among them.
  press(CAMPAIGNEDITORVIEWBUTTON);
  // Read before the next layout, so the caption has to change with the press itself.
  EXPECT_EQ(caption(layoutButtonId(2)), "Mission details");
  CAMPAIGNEDITORLAYOUT(false);
  // The rules box ends at 102 + 202 = 304, the same limit the fields had. Button 3 takes the first
  // cell of the second row and moves 4, 5 and 6 one cell right, which puts 6 at 645.
  expectPlaces({
      {"campaign_edit_rules", {192, 102, 596, 202}},
      {layoutButtonId(2), {645, 316, 143, 42}},
      {layoutButtonId(3), {192, 366, 143, 42}},
      {layoutButtonId(6), {645, 366, 143, 42}},
  });
  press(CAMPAIGNEDITORVIEWBUTTON);
  EXPECT_EQ(caption(layoutButtonId(2)), "Mission rules");
}

TEST_F(CampaignEditorLayout, ADesktopProfileDraftPullsTheButtonsUp) {
  CAMPAIGNEDITOROPEN(0);
  canvas(1280, 720);
  // The draft area starts at 12 + 240 + 12 = 264 and is 1004 wide. Three fields share the first
  // row at (1004 - 20) / 3 = 328 each, two the next at 497, and the last two take the full width.
  CAMPAIGNEDITORLAYOUT(false);
  // The fields end at 430, so the one row of buttons follows at 442.
  expectPlaces({
      {"campaign_edit_factions", {12, 85, 240, 173}},
      {"campaign_edit_missions", {12, 285, 240, 373}},
      {layoutButtonId(0), {12, 666, 240, 42}},
      {layoutFieldId(0), {264, 84, 328, 34}},
      {layoutFieldId(1), {602, 84, 328, 34}},
      {layoutFieldId(2), {940, 84, 328, 34}},
      {layoutFieldId(3), {264, 144, 497, 34}},
      {layoutFieldId(4), {771, 144, 497, 34}},
      {layoutFieldId(5), {264, 204, 1004, 46}},
      {layoutFieldId(6), {264, 278, 1004, 152}},
      {layoutButtonId(1), {264, 442, 245, 42}},
      {layoutButtonId(4), {517, 442, 245, 42}},
      {layoutButtonId(5), {770, 442, 245, 42}},
      {layoutButtonId(6), {1023, 442, 245, 42}},
  });
}

TEST_F(CampaignEditorLayout, APhoneBrowsesTheListsAndOpeningReturnsToTheDraft) {
  openMission(4, 0);
  canvas(380, 500);
  // Two columns of (356 - 8) / 2 = 174 hold seven buttons in four rows, 50 apart from 295, so
  // button 6 is alone on the last row at 445.
  CAMPAIGNEDITORLAYOUT(true);
  EXPECT_EQ(caption(layoutButtonId(9)), "Browse campaigns");
  expectPlaces({
      {layoutButtonId(9), {218, 10, 150, 42}},
      {layoutButtonId(1), {12, 295, 174, 42}},
      {layoutButtonId(8), {194, 295, 174, 42}},
      {layoutButtonId(6), {12, 445, 174, 42}},
  });
  const WIDGET_STRUCT_* status = GUI_FINDWIDGET("campaign_edit_status");
  EXPECT_EQ(status->Y, 52);

  EXPECT_FALSE(press(CAMPAIGNEDITORBROWSEBUTTON, true));
  CAMPAIGNEDITORLAYOUT(true);
  EXPECT_EQ(caption(layoutButtonId(9)), "Return to draft");
  // The lists stand side by side here instead of stacked, ending at 438, with Open and Back 8
  // below them.
  expectPlaces({
      {"campaign_edit_factions", {12, 105, 174, 333}},
      {"campaign_edit_missions", {194, 105, 174, 333}},
      {layoutButtonId(0), {12, 446, 174, 42}},
      {layoutButtonId(6), {194, 446, 174, 42}},
  });
  EXPECT_TRUE(shown("campaign_edit_title"));
  EXPECT_FALSE(shown(layoutFieldId(0)));

  // Row 3 is mission 2. Opening it must both replace the draft and end browsing, which the next
  // checks read from the state before any new layout.
  EXPECT_TRUE(LISTBOX_SETSELECTEDINDEX(GUI_FINDWIDGET("campaign_edit_missions"), 3));
  press(CAMPAIGNEDITOROPENBUTTON, true);
  EXPECT_EQ(CAMPAIGNSCREEN.CAMPAIGNEDITORDRAFTMISSION, 2);
  EXPECT_EQ(CAMPAIGNSCREEN.CAMPAIGNEDITORBROWSEONLY, 0);
  CAMPAIGNEDITORLAYOUT(true);
  EXPECT_EQ(caption(layoutButtonId(9)), "Browse campaigns");
  EXPECT_TRUE(shown(layoutFieldId(0)));
  EXPECT_FALSE(shown("campaign_edit_factions"));
}

TEST_F(CampaignEditorLayout, APortraitWindowStacksTheButtonsInThrees) {
  openMission(6, 10);
  canvas(560, 650);
  // Three cells fit as (536 - 16) / 3 = 173, rounded down, so the third ends at 547, one short of
  // the margin. Seven buttons fill rows at 485, 535 and 585, the last holding button 6 alone.
  CAMPAIGNEDITORLAYOUT(false);
  // Narrow without the phone design: the draft from 95 across the width,
  // the fields' rows capped at 136 and the buttons following them at 485.
  expectPlaces({
      {layoutButtonId(9), {398, 10, 150, 42}},
      {layoutFieldId(0), {12, 113, 263, 34}},
      {layoutFieldId(3), {285, 113, 263, 34}},
      {layoutFieldId(1), {12, 173, 263, 136}},
      {layoutFieldId(4), {12, 337, 263, 136}},
      {layoutButtonId(1), {12, 485, 173, 42}},
      {layoutButtonId(8), {193, 485, 173, 42}},
      {layoutButtonId(7), {374, 485, 173, 42}},
      {layoutButtonId(2), {12, 535, 173, 42}},
      {layoutButtonId(6), {12, 585, 173, 42}},
  });
  const WIDGET_STRUCT_* title = GUI_FINDWIDGET("campaign_edit_title");
  const WIDGET_STRUCT_* status = GUI_FINDWIDGET("campaign_edit_status");
  // The title runs from 12 to 390, stopping 8 before the browse button at 398.
  EXPECT_EQ(title->WIDTH, 378);
  EXPECT_EQ(static_cast<const LABELDATA*>(title->DATA)->MAXLINES, 2);
  EXPECT_EQ(status->Y, 58);
  EXPECT_FALSE(shown("campaign_edit_factions"));
}

}  // namespace
