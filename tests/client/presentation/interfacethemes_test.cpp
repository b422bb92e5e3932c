/*
 * Tests how the client picks an interface faction for a screen and puts the matching colours on
 * the shell, the acting ship and named widgets. The fixture holds a match, a scenario world and
 * the two profiles that a refresh fills in. A test arranges these and the global PRESENTATION,
 * calls refresh, then reads the profiles, CURRENT_THEME, the rebuild counter or widget colours.
 * Under campaign pacing the order of refresh calls matters, because a frame like the one before it
 * is skipped.
 */
#include "client/presentation/interfacethemes.h"

#include <gtest/gtest.h>

#include <memory>

#include "client/clientstate.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/shiptheme.h"
#include "gui/core/button.h"
#include "gui/core/widget.h"
#include "gui/widgets/label.h"
#include "gui/widgets/themeframe.h"
#include "platform/theme.h"
#include "rules/world.h"
#include "ships/setup.h"
#include "support/guitest.h"

namespace {

// PRESENTATION is global and outlives a test, so it is reset on both sides of one; the match,
// world and profiles are new with each fixture object.
class InterfaceThemes : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    CLIENTSTATESETSTARTVALUES();
    // With 0 here, screens such as the main menu would wear the compatibility profile and the
    // faction checks would fail.
    PRESENTATION.CONTENTSELECTION = 1;
    CLIENTINTERFACETHEMESFORGET();
    match = std::make_unique<GAMESTATE>();
    world = std::make_unique<SCENARIOWORLDSTATE>();
    SCENARIOWORLDINITIALIZE(*world);
  }
  void TearDown() override {
    CLIENTSTATESETSTARTVALUES();
    CLIENTINTERFACETHEMESFORGET();
    GuiTest::TearDown();
  }
  // The kind goes into the object and the class letter into a parallel array, so both must use the
  // index that WORLDADDOBJECT returns. ACTIVE holds -1 for true.
  void addObject(WORLDKIND kind, char classChar, bool active = true) {
    WORLDOBJECT o;
    o.KIND = kind;
    const int64_t i = WORLDADDOBJECT(world->WORLD, o);
    world->WORLD.OBJECTS[i].ACTIVE = active ? -1 : 0;
    world->CLASSCHARS[i] = static_cast<uint8_t>(classChar);
    // The count is the newest index plus one: an object placed at index 2 makes it 3.
    world->OBJECTCOUNT = i + 1;
  }
  // A failed build is recorded without stopping the test, so the caller still gets a profile back.
  static INTERFACETHEMEPROFILE profileOf(int64_t faction) {
    INTERFACETHEMEPROFILE p;
    EXPECT_TRUE(INTERFACETHEMEBUILDPROFILE(faction, p));
    return p;
  }
  // The label must already be added: an unknown id finds null, which is dereferenced here. The
  // cast is unchecked, so the id must name a label and no other widget.
  static uint32_t labelColour(std::string_view id) {
    return static_cast<LABELDATA*>(GUI_FINDWIDGET(id)->DATA)->TEXTCOLOR;
  }
  void refresh(CLIENTSCREEN screen, int64_t menufaction = 0) {
    CLIENTREFRESHINTERFACETHEMES(screen, *match, *world, menufaction, shell, ship);
  }
  std::unique_ptr<GAMESTATE> match;
  std::unique_ptr<SCENARIOWORLDSTATE> world;
  // Both are handed to each refresh again, so a test sees what its whole sequence of frames left
  // behind.
  INTERFACETHEMEPROFILE shell, ship;
};

TEST_F(InterfaceThemes, CampaignFactionsGiveTheirInterfaceFactions) {
  // Campaign factions 0, 1 and 2 give 3, 1 and 2; from 3 on the result is one higher, so 3 gives 4
  // and 8 gives 9. Numbers outside 0 to 8 fall back to 3.
  const int64_t expected[9] = {3, 1, 2, 4, 5, 6, 7, 8, 9};
  for (int64_t f = 0; f < 9; ++f) EXPECT_EQ(CLIENTCAMPAIGNINTERFACEFACTION(f), expected[f]) << f;
  EXPECT_EQ(CLIENTCAMPAIGNINTERFACEFACTION(9), 3);
  EXPECT_EQ(CLIENTCAMPAIGNINTERFACEFACTION(-1), 3);
}

TEST_F(InterfaceThemes, TheShellFactionOfEveryScreen) {
  // K leads with two objects, a ship and a starbase, against one B, which makes the custom game
  // expect 5. If the two O objects below counted, O would tie with K.
  addObject(WORLDKIND_SHIP, 'K');
  addObject(WORLDKIND_STARBASE, 'K');
  addObject(WORLDKIND_SHIP, 'B');
  addObject(WORLDKIND_ASTEROIDS, 'O');         // an asteroid does not count
  addObject(WORLDKIND_SHIP, 'O', false);  // nor an inactive ship
  // Campaign faction 4 maps to interface faction 5, the value the three campaign screens expect.
  PRESENTATION.PLAYERCAMPAIGN.FACTION = 4;
  ASSERT_TRUE(GAMEINITIALIZETRAINING(*match));
  const int64_t training = INTERFACETHEMEFACTIONFORTEAM(*match, CLIENTSINGLEPLAYERTEAM(*match));
  struct Case {
    CLIENTSCREEN screen; int64_t menufaction, expected;
  };
  // The menu faction steers the main menu, where 0 means the default 3 and 2 stays 2. The last
  // five rows pass 1 and still expect 3, so a screen that took it up would show.
  const Case cases[] = {
      {SCREENMAINMENU, 0, 3},         {SCREENMAINMENU, 2, 2},          {SCREENCUSTOMGAME, 0, 5},
      {SCREENMAPINSPECTION, 0, 5},    {SCREENOPERATIONS, 0, training}, {SCREENENERGYALLOCATION, 0, training},
      {SCREENCAMPAIGNBRIEFING, 0, 5}, {SCREENCAMPAIGNDEBRIEF, 0, 5},   {SCREENCAMPAIGNCHART, 0, 5},
      {SCREENEDITOR, 1, 3},           {SCREENMULTIPLAYERLOBBY, 1, 3},  {SCREENOPTIONS, 1, 3},
      {SCREENCAMPAIGNEDITOR, 1, 3},   {SCREENNONE, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "screen " << CLIENTSCREENNUMBER(c.screen));
    EXPECT_EQ(CLIENTSHELLINTERFACEFACTION(c.screen, *match, *world, c.menufaction), c.expected);
  }
  // Only ships of letters without a faction: the default.
  SCENARIOWORLDINITIALIZE(*world);
  addObject(WORLDKIND_SHIP, 'Q');
  addObject(WORLDKIND_STARBASE, 'A');
  EXPECT_EQ(CLIENTSHELLINTERFACEFACTION(SCREENCUSTOMGAME, *match, *world, 0), 3);
  // An emptied world has no letters to count and gives the default too.
  SCENARIOWORLDINITIALIZE(*world);
  EXPECT_EQ(CLIENTSHELLINTERFACEFACTION(SCREENCUSTOMGAME, *match, *world, 0), 3);
}

TEST_F(InterfaceThemes, TheEarlierDataWearsTheCompatibilityLookButOnTheOptionsScreen) {
  PRESENTATION.CONTENTSELECTION = 0;
  INTERFACETHEMEPROFILE compat;
  INTERFACETHEMEBUILDCOMPATIBILITYPROFILE(compat);
  const INTERFACETHEMEPROFILE three = profileOf(3);
  // The options frame comes first, so the frames in the loop must also replace the faction look it
  // left.
  refresh(SCREENOPTIONS);
  EXPECT_EQ(shell.DESIGNNAME, three.DESIGNNAME);
  EXPECT_EQ(shell.HEADINGTEXT, three.HEADINGTEXT);
  for (CLIENTSCREEN screen : {SCREENMAINMENU, SCREENCUSTOMGAME, SCREENOPERATIONS, SCREENENERGYALLOCATION}) {
    SCOPED_TRACE(CLIENTSCREENNUMBER(screen));
    refresh(screen);
    EXPECT_EQ(shell.DESIGNNAME, compat.DESIGNNAME);
    EXPECT_EQ(ship.DESIGNNAME, compat.DESIGNNAME);
    EXPECT_EQ(ship.HEADINGTEXT, compat.HEADINGTEXT);
    EXPECT_EQ(CURRENT_THEME.EMPHASIS, compat.THEME.EMPHASIS);
  }
}

TEST_F(InterfaceThemes, OperationsFollowTheHumanTeamAndTheActingRobot) {
  ASSERT_TRUE(GAMEINITIALIZETRAINING(*match));
  match->SHIPS[1].CLASSCHAR = 'K';
  int64_t robot = -1;
  // Without a break the last robot wins; -1 means none was found, and the assertion below stops
  // the test before it could serve as an index.
  for (int64_t i = 0; i < match->SHIPCOUNT; ++i)
    if (match->SHIPS[i].ROBOT) robot = i;
  ASSERT_GE(robot, 0);
  match->SHIPS[robot].CLASSCHAR = 'K';
  match->PHASE = PHASE_OPERATIONS;
  match->OPERATIONS.PARTICIPANTCOUNT = match->SHIPCOUNT;
  for (int64_t i = 0; i < match->SHIPCOUNT; ++i) match->OPERATIONS.AVAILABLE[i] = -1;
  // Picks a participant other than the robot: index 0, or 1 when the robot is at 0.
  const int64_t human = robot == 0 ? 1 : 0;
  match->OPERATIONS.ACTIVEPARTICIPANT = human;
  refresh(SCREENOPERATIONS);
  const int64_t shellFaction = shell.FACTION;
  EXPECT_EQ(shellFaction, INTERFACETHEMEFACTIONFORTEAM(*match, CLIENTSINGLEPLAYERTEAM(*match)));
  EXPECT_EQ(ship.FACTION, INTERFACETHEMEFACTIONFORSHIP(*match, human));
  // Only the acting participant changes between the two frames, so a different ship theme can come
  // from nothing else.
  match->OPERATIONS.ACTIVEPARTICIPANT = robot;
  refresh(SCREENOPERATIONS);
  EXPECT_EQ(shell.FACTION, shellFaction) << "the shell stays";
  EXPECT_EQ(ship.FACTION, 5) << "the ship theme wears the acting robot's faction";
}

TEST_F(InterfaceThemes, CampaignPacingSkipsUnchangedFrames) {
  PRESENTATION.CAMPAIGNACTIVE = -1;
  PRESENTATION.STANDALONEACTIVE = 0;
  PRESENTATION.MULTIPLAYERMATCHACTIVE = 0;
  // Checks use the difference from this value, so the counter need not start at zero.
  const int64_t start = PRESENTATION.CLIENTINTERFACETHEMEAPPLICATIONS;
  refresh(SCREENCAMPAIGNCHART);
  refresh(SCREENCAMPAIGNCHART);
  refresh(SCREENCAMPAIGNCHART);
  EXPECT_EQ(PRESENTATION.CLIENTINTERFACETHEMEAPPLICATIONS - start, 1);
  refresh(SCREENCAMPAIGNDEBRIEF);
  EXPECT_EQ(PRESENTATION.CLIENTINTERFACETHEMEAPPLICATIONS - start, 2) << "a new screen rebuilds";
  ASSERT_TRUE(GAMEINITIALIZETRAINING(*match));
  match->SHIPS[1].CLASSCHAR = 'K';
  match->PHASE = PHASE_OPERATIONS;
  match->OPERATIONS.PARTICIPANTCOUNT = 2;
  match->OPERATIONS.AVAILABLE[0] = match->OPERATIONS.AVAILABLE[1] = -1;
  match->OPERATIONS.ACTIVEPARTICIPANT = 0;
  refresh(SCREENOPERATIONS);
  refresh(SCREENOPERATIONS);
  // The third rebuild is the first operations frame, after the chart and the debrief; the second
  // operations frame has the same screen and acting ship and adds none.
  EXPECT_EQ(PRESENTATION.CLIENTINTERFACETHEMEAPPLICATIONS - start, 3);
  match->OPERATIONS.ACTIVEPARTICIPANT = 1;
  refresh(SCREENOPERATIONS);
  EXPECT_EQ(PRESENTATION.CLIENTINTERFACETHEMEAPPLICATIONS - start, 4) << "a new acting ship rebuilds";
  // Outside campaign pacing every frame rebuilds.
  PRESENTATION.CAMPAIGNACTIVE = 0;
  // Two identical frames now add one each, taking the difference from 4 to 6.
  refresh(SCREENOPERATIONS);
  refresh(SCREENOPERATIONS);
  EXPECT_EQ(PRESENTATION.CLIENTINTERFACETHEMEAPPLICATIONS - start, 6);
}

// Campaign pacing forgets its last frame when it ends: back in it, the first
// frame rebuilds, even for the screen and factions it last paced, since
// frames outside it may have worn another look meanwhile.
TEST_F(InterfaceThemes, BackInCampaignPacingTheFirstFrameRebuilds) {
  PRESENTATION.STANDALONEACTIVE = 0;
  PRESENTATION.MULTIPLAYERMATCHACTIVE = 0;
  PRESENTATION.CAMPAIGNACTIVE = -1;
  // The paced frames before and after the break are identical, screen and menu faction 2, so a
  // remembered frame would make the later one be skipped.
  refresh(SCREENMAINMENU, 2);
  ASSERT_EQ(shell.FACTION, 2);
  PRESENTATION.CAMPAIGNACTIVE = 0;
  refresh(SCREENMAINMENU, 1);
  ASSERT_EQ(shell.FACTION, 1);
  PRESENTATION.CAMPAIGNACTIVE = -1;
  const int64_t start = PRESENTATION.CLIENTINTERFACETHEMEAPPLICATIONS;
  refresh(SCREENMAINMENU, 2);
  EXPECT_EQ(PRESENTATION.CLIENTINTERFACETHEMEAPPLICATIONS - start, 1);
  EXPECT_EQ(shell.FACTION, 2);
  // If the two factions shared a FACE colour, the last check would pass even with faction 1's
  // theme still current.
  ASSERT_NE(profileOf(1).THEME.FACE, profileOf(2).THEME.FACE);
  THEMECOLORS current{};
  THEME_GETCURRENT(current);
  EXPECT_EQ(current.FACE, profileOf(2).THEME.FACE);
}

TEST_F(InterfaceThemes, TheShellLabelsRosterAndInspectionFooter) {
  WIDGET_STRUCT_* panel = THEMEFRAME_CREATE("main_campaign_panel_fill", 0, 0, 10, 10, 0xFF000000, 1);
  GUI_ADDWIDGET(panel);
  // The starting colour is a marker that refresh has to replace. Labels of other screens are
  // included, since a main menu refresh recolours them as well.
  for (const char* id : {"vdc_title", "main_campaign_intro", "main_original_library", "simcon_title",
                         "simcon_action_detail", "map_inspection_prompt", "ops_roster_heading", "ops_roster_footer"})
    GUI_ADDWIDGET(LABEL_CREATE(id, "x", 0, 0, 0xFF000001, 0));
  // Eleven buttons, 0 to 10, cover the roster names; number 11 is not created, and refresh must
  // not add it.
  for (int n = 0; n <= 10; ++n)
    GUI_ADDWIDGET(BUTTON_CREATE("ops_roster_name_" + std::to_string(n), "r", 0, 0, 10, 10, nullptr));
  WIDGET_STRUCT_* footer = BUTTON_CREATE("map_inspection_return", "Return", 0, 0, 10, 10, nullptr);
  GUI_ADDWIDGET(footer);
  refresh(SCREENMAINMENU, 0);
  const INTERFACETHEMEPROFILE three = profileOf(3);
  EXPECT_EQ(shell.FACTION, 3);
  EXPECT_EQ(labelColour("vdc_title"), three.HEADINGTEXT);
  EXPECT_EQ(static_cast<THEMEFRAMEDATA*>(panel->DATA)->COLOR, three.THEME.PANEL);
  EXPECT_EQ(labelColour("main_campaign_intro"), three.THEME.EMPHASIS);
  EXPECT_EQ(labelColour("main_original_library"), three.BODYTEXT);
  EXPECT_EQ(labelColour("simcon_action_detail"), three.SECONDARYTEXT);
  EXPECT_EQ(labelColour("ops_roster_heading"), three.HEADINGTEXT);
  EXPECT_EQ(labelColour("ops_roster_footer"), three.SECONDARYTEXT);
  for (int n = 0; n <= 10; ++n) EXPECT_NE(GUI_FINDWIDGET("ops_roster_name_" + std::to_string(n))->HASOWNTHEME, 0);
  EXPECT_EQ(GUI_FINDWIDGET("ops_roster_name_11"), nullptr);
  EXPECT_NE(footer->HASOWNTHEME, 0);
  EXPECT_EQ(footer->OWNTHEME.EMPHASIS, CURRENT_THEME.EMPHASIS) << "the footer wears the shell";
}

}  // namespace
