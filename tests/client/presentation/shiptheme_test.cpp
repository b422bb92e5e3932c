/*
 * Checks how a faction's interface profile reaches the widgets of the energy and operations
 * screens. Two id lists say which widgets get a theme of their own; the two apply procedures look
 * those ids up in the widget registry, skip the absent ones and also colour certain labels. The
 * tests register a few widgets under known ids, apply a profile and then read the widget records
 * back. The registry, CURRENT_THEME and PRESENTATION.CONTENTSELECTION are shared state, so widgets
 * have to be registered before a profile is applied, and a widget pointer is good only until its
 * id is removed.
 */
#include "client/presentation/shiptheme.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "client/clientstate.h"
#include "client/presentation/presentationstate.h"
#include "gui/core/button.h"
#include "gui/core/widget.h"
#include "gui/widgets/label.h"
#include "platform/theme.h"
#include "support/guitest.h"

namespace {

// Builds widgets under the ids the lists name and compares their records with a profile. The
// content selection is set to 1 before each test and again afterwards, because one test switches
// it to 0 for the earlier data.
class ShipTheme : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    PRESENTATION.CONTENTSELECTION = 1;
  }
  void TearDown() override {
    PRESENTATION.CONTENTSELECTION = 1;
    GuiTest::TearDown();
  }
  // The default colour is an odd near-black that serves as a marker: a label still showing it was
  // not coloured by either procedure. The registry holds the widget from here on, and the returned
  // pointer is only for looking at it.
  static WIDGET_STRUCT_* label(std::string_view id, uint32_t colour = 0xFF000001u) {
    WIDGET_STRUCT_* w = LABEL_CREATE(id, "x", 0, 0, colour, 0);
    GUI_ADDWIDGET(w);
    return w;
  }
  static WIDGET_STRUCT_* button(std::string_view id) {
    WIDGET_STRUCT_* w = BUTTON_CREATE(id, "b", 0, 0, 80, 30, nullptr);
    GUI_ADDWIDGET(w);
    return w;
  }
  // The widget's own theme is the profile's record as installing it makes it.
  static bool wears(const WIDGET_STRUCT_* w, const INTERFACETHEMEPROFILE& p) {
    // A profile's theme can change when it is installed, so the raw record is no fair comparison.
    // It is installed for a moment, copied and the previous theme put back, which leaves the
    // global theme as the code under test left it. CLASSIC is an array and needs memcmp, since ==
    // would compare addresses.
    const THEMECOLORS saved = CURRENT_THEME;
    THEME_SETCURRENT(p.THEME);
    const THEMECOLORS installed = CURRENT_THEME;
    CURRENT_THEME = saved;
    const THEMECOLORS& t = w->OWNTHEME;
    return w->HASOWNTHEME != 0 && t.FACE == installed.FACE && t.WINDOW == installed.WINDOW &&
           t.TEXT == installed.TEXT && t.BORDER == installed.BORDER && t.PANEL == installed.PANEL &&
           t.EMPHASIS == installed.EMPHASIS && t.TAG == installed.TAG && t.STYLE == installed.STYLE &&
           t.MENUFACE == installed.MENUFACE && t.TITLEFACE == installed.TITLEFACE &&
           std::memcmp(t.CLASSIC, installed.CLASSIC, sizeof t.CLASSIC) == 0 && t.MODE == installed.MODE;
  }
  // The id must be registered and belong to a label: the lookup is dereferenced unchecked and DATA
  // is cast to LABELDATA.
  static uint32_t colour(std::string_view id) { return static_cast<LABELDATA*>(GUI_FINDWIDGET(id)->DATA)->TEXTCOLOR; }
  static INTERFACETHEMEPROFILE faction(int64_t f) {
    INTERFACETHEMEPROFILE p;
    EXPECT_TRUE(INTERFACETHEMEBUILDPROFILE(f, p));
    return p;
  }
};

TEST_F(ShipTheme, TheListsHoldEveryWidgetOnceInTheirOrder) {
  // The indexes below follow from the section sizes. The energy rows start at 6 + 10 = 16 and take
  // five places each, so row 1 is at 21 and row 11 ends at 16 + 60 - 1 = 75. After the 11 summary
  // entries the plus and minus pairs run from 87 to 110. In the operations list the first eight
  // sections add up to 68, and sixteen rows of five end at 147.
  const auto& energy = CLIENTENERGYSHIPTHEMEIDS();
  const auto& ops = CLIENTOPERATIONSSHIPTHEMEIDS();
  // panels 6, titles 10, twelve rows of 5, summary 11, 12 banks x 2, buttons 4, confirmation 6
  EXPECT_EQ(energy.size(), 6u + 10 + 60 + 11 + 24 + 4 + 6);
  // 13 + 7 + 4 + 5 + 4 + 11 + 11 + 13 + sixteen rows of 5 + 4 + 5 + 9
  EXPECT_EQ(ops.size(), 13u + 7 + 4 + 5 + 4 + 11 + 11 + 13 + 80 + 4 + 5 + 9);
  EXPECT_EQ(energy.front(), "energy_allocation_panel_fill");
  EXPECT_EQ(energy[16], "energy_system_0");
  EXPECT_EQ(energy[21], "energy_system_1");
  EXPECT_EQ(energy[75], "energy_required_11");
  EXPECT_EQ(energy[87], "energy_impulse_plus");
  EXPECT_EQ(energy[88], "energy_impulse_minus");
  EXPECT_EQ(energy[110], "energy_damcon_minus");
  EXPECT_EQ(energy.back(), "energy_destruct_no");
  EXPECT_EQ(ops.front(), "ops_control_panel_fill");
  EXPECT_EQ(ops[68], "damage_control_name_0");
  EXPECT_EQ(ops[147], "damage_control_plus_15");
  EXPECT_EQ(ops.back(), "campaign_phone_actions_border");
  for (const auto* list : {&energy, &ops}) {
    // Sorting a copy brings equal ids next to each other for adjacent_find and leaves the list's
    // real order alone.
    std::vector<std::string> sorted = *list;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
  }
  // The second column's headings take only the colour.
  EXPECT_EQ(std::count(ops.begin(), ops.end(), "damage_control_second_system_heading"), 0);
}

TEST_F(ShipTheme, EveryPresentWidgetTakesTheThemeAndMissingOnesAreSkipped) {
  // The chosen widgets include the first energy id and the last operations id, with long runs of
  // absent ids between them, so a lookup that stopped at the first gap would leave some unthemed.
  const INTERFACETHEMEPROFILE p = faction(5);
  // Only a few of the widgets exist; the rest of each list is skipped.
  WIDGET_STRUCT_* first = label("energy_allocation_panel_fill");
  WIDGET_STRUCT_* destruct = button("energy_destruct");
  WIDGET_STRUCT_* yes = button("energy_destruct_yes");
  WIDGET_STRUCT_* last = button("campaign_phone_actions_border");
  WIDGET_STRUCT_* row = label("damage_control_points_15");
  WIDGET_STRUCT_* second = label("damage_control_second_system_heading");
  WIDGET_STRUCT_* outsider = label("simcon_title");
  CLIENTAPPLYENERGYSHIPTHEME(p);
  CLIENTAPPLYOPERATIONSSHIPTHEME(p);
  EXPECT_TRUE(wears(first, p));
  EXPECT_TRUE(wears(destruct, p));
  EXPECT_TRUE(wears(yes, p));
  EXPECT_TRUE(wears(last, p));
  EXPECT_TRUE(wears(row, p));
  // A label can be coloured without being on a list: this heading gets the profile's heading
  // colour but no theme of its own. The outsider below gets neither.
  EXPECT_EQ(second->HASOWNTHEME, 0);
  EXPECT_EQ(colour("damage_control_second_system_heading"), p.HEADINGTEXT);
  EXPECT_EQ(outsider->HASOWNTHEME, 0);
  EXPECT_EQ(colour("simcon_title"), 0xFF000001u);
}

// The lists' widgets are remembered from one application to the next; a
// widget that joins, leaves or is replaced in between is found again.
TEST_F(ShipTheme, LaterApplicationsFollowTheRegistry) {
  const INTERFACETHEMEPROFILE p = faction(5), q = faction(7);
  WIDGET_STRUCT_* fill = label("ops_control_panel_fill");
  CLIENTAPPLYOPERATIONSSHIPTHEME(p);
  ASSERT_TRUE(wears(fill, p));
  // Nothing changed: the same widget takes the next profile.
  CLIENTAPPLYOPERATIONSSHIPTHEME(q);
  EXPECT_TRUE(wears(fill, q));
  // A widget that joins is found.
  WIDGET_STRUCT_* border = label("campaign_phone_actions_border");
  CLIENTAPPLYOPERATIONSSHIPTHEME(p);
  EXPECT_TRUE(wears(border, p));
  EXPECT_TRUE(wears(fill, p));
  // One removed and another under its id: the new one takes the theme, and
  // the old record, freed, is never touched.
  GUI_REMOVEWIDGET("ops_control_panel_fill");
  // From here fill points to a removed widget and must not be read; the checks go through again
  // and border.
  WIDGET_STRUCT_* again = label("ops_control_panel_fill");
  CLIENTAPPLYOPERATIONSSHIPTHEME(q);
  EXPECT_TRUE(wears(again, q));
  EXPECT_TRUE(wears(border, q));
  // Removed for good: the rest of the list is still themed.
  GUI_REMOVEWIDGET("ops_control_panel_fill");
  // The missing id is the first in the list, so this shows that a remembered entry which has gone
  // does not end the walk.
  CLIENTAPPLYOPERATIONSSHIPTHEME(p);
  EXPECT_TRUE(wears(border, p));
  EXPECT_EQ(GUI_FINDWIDGET("ops_control_panel_fill"), nullptr);
}

TEST_F(ShipTheme, LabelColoursComeFromTheProfile) {
  const INTERFACETHEMEPROFILE p = faction(7);
  struct Case {
    const char* id;
    uint32_t expected;
  };
  // Four different colours, so that a label given the wrong one shows.
  const uint32_t four[] = {p.HEADINGTEXT, p.BODYTEXT, p.SECONDARYTEXT, p.THEME.EMPHASIS};
  for (size_t i = 0; i < 4; ++i)
    for (size_t j = i + 1; j < 4; ++j) ASSERT_NE(four[i], four[j]) << i << " " << j;
  // Every label the two procedures colour.
  const Case cases[] = {
      {"energy_title", p.HEADINGTEXT},
      {"energy_subtitle", p.SECONDARYTEXT},
      {"energy_ship", p.THEME.EMPHASIS},
      {"energy_system_heading", p.HEADINGTEXT},
      {"energy_operational_heading", p.HEADINGTEXT},
      {"energy_quantity_heading", p.HEADINGTEXT},
      {"energy_allocated_heading", p.HEADINGTEXT},
      {"energy_required_heading", p.HEADINGTEXT},
      {"energy_summary_heading", p.HEADINGTEXT},
      {"energy_help_heading", p.HEADINGTEXT},
      {"ops_view_heading", p.HEADINGTEXT},
      {"ops_ship_heading", p.HEADINGTEXT},
      {"ops_action_heading", p.HEADINGTEXT},
      {"ops_active_name", p.BODYTEXT},
      {"ops_turn_speed", p.BODYTEXT},
      {"ops_halt_title", p.HEADINGTEXT},
      {"ops_halt_detail", p.BODYTEXT},
      {"damage_control_title", p.HEADINGTEXT},
      {"damage_control_ship", p.THEME.EMPHASIS},
      {"damage_control_budget", p.BODYTEXT},
      {"damage_control_assigned", p.BODYTEXT},
      {"damage_control_remaining", p.BODYTEXT},
      {"damage_control_system_heading", p.HEADINGTEXT},
      {"transporter_team_title", p.HEADINGTEXT},
      {"transporter_team_ship", p.THEME.EMPHASIS},
      {"transporter_team_range", p.BODYTEXT},
      {"transporter_team_guidance", p.SECONDARYTEXT},
      {"transporter_team_points_label", p.HEADINGTEXT},
      {"damage_control_condition_heading", p.HEADINGTEXT},
      {"damage_control_assignment_heading", p.HEADINGTEXT},
      {"damage_control_second_system_heading", p.HEADINGTEXT},
      {"damage_control_second_condition_heading", p.HEADINGTEXT},
      {"damage_control_second_assignment_heading", p.HEADINGTEXT},
      {"damage_control_footer", p.SECONDARYTEXT},
  };
  // The labels are registered before either procedure runs and both get the same profile, so the
  // result does not depend on which of the two colours a given label.
  for (const Case& c : cases) label(c.id);
  CLIENTAPPLYENERGYSHIPTHEME(p);
  CLIENTAPPLYOPERATIONSSHIPTHEME(p);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(colour(c.id), c.expected);
  }
}

TEST_F(ShipTheme, TheShipHeadingNamesTheFactionOrNothingWithTheEarlierData) {
  label("ops_ship_heading");
  // Applying a profile also rewrites the heading's text, replacing the previous faction's name
  // rather than adding to it.
  CLIENTAPPLYOPERATIONSSHIPTHEME(faction(5));
  EXPECT_EQ(LABEL_GETTEXT(GUI_FINDWIDGET("ops_ship_heading")), "ACTIVE SHIP // KESTREL");
  CLIENTAPPLYOPERATIONSSHIPTHEME(faction(3));
  EXPECT_EQ(LABEL_GETTEXT(GUI_FINDWIDGET("ops_ship_heading")), "ACTIVE SHIP // VARDANE SERVICE");
  // With the earlier data the heading loses its faction suffix, yet the label still takes the
  // compatibility profile as its own theme.
  PRESENTATION.CONTENTSELECTION = 0;
  INTERFACETHEMEPROFILE compat;
  INTERFACETHEMEBUILDCOMPATIBILITYPROFILE(compat);
  CLIENTAPPLYOPERATIONSSHIPTHEME(compat);
  EXPECT_EQ(LABEL_GETTEXT(GUI_FINDWIDGET("ops_ship_heading")), "ACTIVE SHIP");
  EXPECT_TRUE(wears(GUI_FINDWIDGET("ops_ship_heading"), compat));
}

TEST_F(ShipTheme, ALabelThatFollowsItsThemeKeepsFollowingIt) {
  // Created with 0xFFFFFFFF instead of the marker colour, the label must keep USETHEMECOLOR at -1,
  // although energy_title is one of the labels the energy procedure colours. A fixed colour
  // written here would cut it off from its theme.
  WIDGET_STRUCT_* w = label("energy_title", 0xFFFFFFFFu);
  const INTERFACETHEMEPROFILE p = faction(2);
  CLIENTAPPLYENERGYSHIPTHEME(p);
  EXPECT_EQ(static_cast<LABELDATA*>(w->DATA)->USETHEMECOLOR, -1);
  EXPECT_TRUE(wears(w, p));
}

}  // namespace
