/*
 * Checks what the tactical map draws and where it puts its marks and tags, without a real window.
 * The fixtures set the projection by hand in the global OPERATIONSSTATE, run a map function
 * between DRAWRECORD_START and DRAWRECORD_STOP, then compare the recorded calls, with their pixel
 * arguments and colours, against worked values. Drawing also leaves plots, reserved rectangles and
 * a close-up record in that global state, which tag placing and clicks read later, so the tests
 * check these too. TacticalMap holds the common set-up, TacticalMapShips adds a three-ship match,
 * and the close-up and campaign fixtures build on that one. Because the state outlives a test,
 * modes and flags changed here have to be put back before the next one runs.
 */
#include "client/operations/tacticalmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/clientstate.h"
#include "client/operations/commandbar.h"
#include "client/operations/availability.h"
#include "client/operations/display.h"
#include "client/operations/effectqueue.h"
#include "client/operations/noticequeue.h"
#include "client/operations/operationsstate.h"
#include "client/operations/prompts.h"
#include "client/operations/mapcamera.h"
#include "client/operations/shipsymbol.h"
#include "campaign/campaignstate.h"
#include "campaign/catalogrecords.h"
#include "campaign/missionruntime.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/vocabulary.h"
#include "gui/core/button.h"
#include "platform/draw.h"
#include "platform/drawrecord.h"
#include "rules/sensors.h"
#include "ships/interfacetheme.h"
#include "rules/tractor.h"
#include "rules/transporter.h"
#include "support/match_builder.h"
#include "weapons/deflectors.h"
#include "mapprojectionsaver.h"
#include "support/drawlog.h"
#include "support/headlessdisplay.h"

namespace {

// Base fixture: a 640 x 400 view with the map on pixel rows 30 to 329. Tests using it alone mostly
// fill plots by hand and call one map function at a time, so a failure points at that function and
// not at the whole map's drawing.
class TacticalMap : public HeadlessDisplay {
 protected:
  // A bare state with no ships or objects set up; tests fill in just the slots they need, so slots
  // left alone should add nothing to the map.
  std::unique_ptr<GAMESTATE> game = std::make_unique<GAMESTATE>();
  INTERFACETHEMEPROFILE shell;
  // Built together with the fixture, so before SetUp writes its own projection. No code here calls
  // it: putting the projection back rests on its lifetime alone, as with the savers declared
  // inside the row loops further down.
  MAPPROJECTIONSAVER savedProjection;
  // Filled in SetUp and written back in TearDown, because tests change the grid and tag settings
  // of the global display record.
  OPERATIONSDISPLAYSTATE savedDisplay{};

  void SetUp() override {
    HeadlessDisplay::SetUp();
    OPENVIEW(640, 400, 640, 400);
    savedDisplay = OPERATIONSSTATE.OPERATIONSDISPLAY;
    // Top 30 and height 300 make 329 the map's last pixel row, a number the grid test relies on.
    OPERATIONSSTATE.OPERATIONSMAPTOP = 30, OPERATIONSSTATE.OPERATIONSMAPWIDTH = 640,
    OPERATIONSSTATE.OPERATIONSMAPHEIGHT = 300;
    // The origin is the screen position of world (0, 0), and a world point lies at origin +
    // coordinate * scale. With scale 1 and origin (0, 30), world (100, 50) is pixel (100, 80).
    OPERATIONSSTATE.OPERATIONSORIGINX = 0, OPERATIONSSTATE.OPERATIONSORIGINY = 30,
    OPERATIONSSTATE.OPERATIONSMAPXSCALE = 1, OPERATIONSSTATE.OPERATIONSMAPYSCALE = 1;
    // Each theme field gets a value of its own, so the colour in a recorded call tells which field
    // the map took it from. Two equal values here would let a mixed-up field pass.
    shell.MAPGRID = 0xFF070707;
    shell.SECONDARYTEXT = 0xFF040404;
    shell.BODYTEXT = 0xFF030303;
    shell.THEME.SHADOW = 0xFF020202;
    OPERATIONSMAPCLEARPLOTS();
    // Selection 1 gives the wording that tests below expect, such as "Tow field" where selection 0
    // says "Tractor beam"; InstructionLineRows checks both.
    PRESENTATION.CONTENTSELECTION = 1;
  }
  void TearDown() override {
    // Ends a recording that a test may have left running, so that the clean-up below is not
    // recorded and the next test starts afresh.
    DRAWRECORD_STOP();
    OPERATIONSSTATE.OPERATIONSDISPLAY = savedDisplay;
    OPERATIONSMAPCLEARPLOTS();
    HeadlessDisplay::TearDown();
  }
  // Records one drawing of the grid alone. The log is returned by value, so a test can keep it
  // while it makes the next recording.
  std::vector<DRAWRECORDENTRY> grid() {
    DRAWRECORD_START();
    OPERATIONSMAPDRAWGRID(shell);
    DRAWRECORD_STOP();
    return DRAWRECORD_LOG();
  }
  // Puts an object into world slot i and gives it a plot as if the map had just drawn it, so tag
  // placing can be tested with no drawing before it. The plot takes x and y as pixels directly;
  // the projection is not applied.
  void object(int64_t i, WORLDKIND kind, int64_t x, int64_t y, const char* name) {
    game->WORLD.OBJECTS[i] = WORLDOBJECT{-1, kind, static_cast<double>(x), static_cast<double>(y), 0, 0};
    EXPECT_TRUE(game->OBJECTNAME[i].SET(name));
    // Raises the count just far enough to take in slot i and never lowers it: object(2, ...) on an
    // empty world gives 3, leaving slots 0 and 1 empty.
    if (game->WORLD.COUNT <= i) game->WORLD.COUNT = i + 1;
    OPERATIONSSTATE.MAPOBJECTPLOTS[i].DRAWN = -1;
    OPERATIONSSTATE.MAPOBJECTPLOTS[i].X = x;
    OPERATIONSSTATE.MAPOBJECTPLOTS[i].Y = y;
  }
};

TEST_F(TacticalMap, GridStartsInsideTheMapWhateverTheOrigin) {
  // Grid strength 0 has to draw nothing at all; 255 below turns the lines on.
  OPERATIONSSTATE.OPERATIONSDISPLAY.GRID = 0;
  EXPECT_TRUE(grid().empty());
  OPERATIONSSTATE.OPERATIONSDISPLAY.GRID = 255;
  // One spacing serves both axes in this test, since both scales are 1.
  const int64_t sx = OPERATIONSDISPLAYGRIDSPACING(40, 1.0);
  ASSERT_GT(sx, 0);
  // Negative origins and origins beyond one spacing both need folding back into the first cell. If
  // the spacing were 40, origin -45 would give a first line at 35 and origin 95 one at 15.
  for (const int64_t origin : {-1, -45, -400, 0, 13, 95}) {
    OPERATIONSSTATE.OPERATIONSORIGINX = origin;
    const auto log = grid();
    ASSERT_FALSE(log.empty());
    const int64_t first = log[0].ARGS[0];
    EXPECT_GE(first, 0) << origin;
    EXPECT_LE(first, sx - 1) << origin;
    // In C++ the remainder keeps the sign of the dividend, so sx is added and the remainder taken
    // again to bring it into 0 to sx - 1. With a spacing of 40, a line one pixel off at 16 for
    // origin 95 gives -79, then -39, then 1, and fails.
    EXPECT_EQ(((first - origin) % sx + sx) % sx, 0) << origin;
    // A column runs over the whole height of the map with both ends included: 30 to 30 + 300 - 1.
    EXPECT_EQ(log[0].ARGS, (std::vector<int64_t>{first, 30, first, 329, 0xFF070707}));
  }
  // Rows from the map's top, lined up with the origin.
  OPERATIONSSTATE.OPERATIONSORIGINX = 0;
  // An origin 7 pixels above the map's top: the row through the origin, at 23, falls outside, so
  // the first row shown has to be the next one, at 23 + sx.
  OPERATIONSSTATE.OPERATIONSORIGINY = 30 - 7;
  const auto rows = DRAWLOGCALLS(grid(), "BACKEND_LINE");
  bool firstRow = false;
  // Rows are picked out by spanning x 0 to 639, which a column does not. The first one in the log
  // has to be the topmost, so the loop stops there.
  for (const auto& e : rows)
    if (e.ARGS[0] == 0 && e.ARGS[2] == 639) {
      EXPECT_EQ(e.ARGS[1], 30 + sx - 7);
      firstRow = true;
      break;
    }
  // Without this flag the test would pass when the loop met no row at all.
  EXPECT_TRUE(firstRow);
}

TEST_F(TacticalMap, ARowSpacingBelowOneIsOne) {
  OPERATIONSSTATE.OPERATIONSDISPLAY.GRID = 255;
  // Five pixel rows keep the expected number small: one line on each of 30 to 34.
  OPERATIONSSTATE.OPERATIONSMAPHEIGHT = 5;
  OPERATIONSSTATE.OPERATIONSMAPYSCALE = 0.001;  // rows below a pixel apart
  // The lower limit of one pixel matters just when the spacing function gives 0 or less. If it
  // gives a usable spacing there is nothing to check here, so the test skips instead of passing
  // for the wrong reason.
  const int64_t sy = OPERATIONSDISPLAYGRIDSPACING(40, OPERATIONSSTATE.OPERATIONSMAPYSCALE);
  if (sy > 0) GTEST_SKIP() << "this spacing gives " << sy;
  size_t rows = 0;
  // A horizontal line has equal start and end y. The columns run from 30 to 34 on this map, so
  // they are not counted.
  for (const auto& e : grid())
    if (e.ARGS[1] == e.ARGS[3]) ++rows;
  EXPECT_EQ(rows, 5u);  // one row a pixel over the five rows of the map
}

TEST_F(TacticalMap, DuplicateContactTextsTagOnlyTheLowerIndex) {
  // Slots 2 and 4 share a name but not a kind, while 2 and 3 share a kind but not a name. So mode
  // 2, by kind, drops slot 3 and mode 1, by name, drops slot 4.
  object(2, WORLDKIND_ASTEROIDS, 100, 100, "Rock");
  object(3, WORLDKIND_ASTEROIDS, 400, 200, "Other rock");
  object(4, WORLDKIND_PLANET, 300, 100, "Rock");
  object(5, WORLDKIND_PROJECTILE, 500, 250, "");  // a projectile: never deduplicated
  object(6, WORLDKIND_PROJECTILE, 550, 250, "");
  // A projectile's details are kept in a record at the same index as its world object. An active
  // drone record gives both the tag "SD" in mode 2, and both keep it although the texts are equal.
  game->DRONES[5].ACTIVE = -1;
  game->DRONES[6].ACTIVE = -1;
  struct Row {
    uint8_t mode;
    std::vector<int64_t> tagged;
  };
  // Mode 0 tags by number, where no two texts can be equal, so nothing is dropped; mode 3 places
  // no tags.
  for (const Row& row : {Row{2, {2, 4, 5, 6}}, Row{1, {2, 3, 5, 6}}, Row{0, {2, 3, 4, 5, 6}}, Row{3, {}}}) {
    // Each mode starts without tags or reserved rectangles. Otherwise a tag left by the mode
    // before would be counted again, or its space would push the new tags aside.
    for (OPERATIONSMAPPLOT& p : OPERATIONSSTATE.MAPOBJECTPLOTS) p.TAGPLACED = 0, p.TAGTEXT.clear();
    OPERATIONSSTATE.MAPRESERVEDRECTANGLES.COUNT = 0;
    OPERATIONSSTATE.OPERATIONSDISPLAY.TAGMODE = row.mode;
    OPERATIONSMAPPLACETAGS(*game);
    std::vector<int64_t> tagged;
    for (int64_t i = 0; i < GAMEMAXOBJECTS; ++i)
      if (OPERATIONSSTATE.MAPOBJECTPLOTS[i].TAGPLACED != 0) tagged.push_back(i);
    EXPECT_EQ(tagged, row.tagged) << "mode " << int(row.mode);
  }
  // The last row left mode 3, which tags nothing, so the texts have to be placed once more in mode
  // 2 before they can be read.
  OPERATIONSSTATE.OPERATIONSDISPLAY.TAGMODE = 2;
  for (OPERATIONSMAPPLOT& p : OPERATIONSSTATE.MAPOBJECTPLOTS) p.TAGPLACED = 0;
  OPERATIONSMAPPLACETAGS(*game);
  EXPECT_EQ(OPERATIONSSTATE.MAPOBJECTPLOTS[2].TAGTEXT, "Debris");
  EXPECT_EQ(OPERATIONSSTATE.MAPOBJECTPLOTS[5].TAGTEXT, "SD");
}

// A campaign match numbers its world as fleet ships, then sites, then
// opponents: a number tag is the world's number for a ship too, so the
// opponent after two sites is never tagged with a site's number.
TEST_F(TacticalMap, NumberTagsFollowTheWorldsOneNumbering) {
  game->SHIPCOUNT = 3;
  // The third ship stands at world object 4, after the two sites. Its tag must therefore be "5",
  // the object index plus one, and not "3", which its ship index would give.
  const int64_t shipObjects[] = {0, 1, 4};
  for (int64_t s = 0; s < 3; ++s) {
    const int64_t w = shipObjects[s];
    game->SHIPS[s].WORLDOBJECT = w;
    game->WORLD.OBJECTS[w] = WORLDOBJECT{-1, WORLDKIND_SHIP, 100.0 + 200 * s, 80.0, 0, 0};
    // Ship plots are indexed by ship number, while object plots are indexed by world object. The
    // same ship is thus at plot 2 here and at object 4 in the world.
    OPERATIONSSTATE.MAPSHIPPLOTS[s] = OPERATIONSMAPPLOT{-1, 100 + 200 * s, 80, 0, 0, 0, {}};
  }
  object(2, WORLDKIND_PLANET, 150, 250, "First Site");
  object(3, WORLDKIND_PLANET, 450, 250, "Second Site");
  // object() raised the count to 4 for the second site; 5 takes in the third ship's object as
  // well.
  game->WORLD.COUNT = 5;
  OPERATIONSSTATE.OPERATIONSDISPLAY.TAGMODE = OPERATIONSTAGNUMBER;
  OPERATIONSMAPPLACETAGS(*game);
  std::vector<std::string> tags;
  for (int64_t s = 0; s < 3; ++s) tags.push_back(OPERATIONSSTATE.MAPSHIPPLOTS[s].TAGTEXT);
  for (int64_t i = 2; i < 4; ++i) tags.push_back(OPERATIONSSTATE.MAPOBJECTPLOTS[i].TAGTEXT);
  // The ships' tags come first and the sites' after them, so "5" stands before "3" and "4".
  EXPECT_EQ(tags, (std::vector<std::string>{"1", "2", "5", "3", "4"}));
}

TEST_F(TacticalMap, ShipTagsByModeAndTheirDrawing) {
  // Two ships, but just ship 0 gets a plot. The second one checks that a ship that was not drawn
  // gets no tag, as the three calls counted below show.
  game->SHIPCOUNT = 2;
  EXPECT_TRUE(game->SHIPS[0].NAME.SET("Warden"));
  EXPECT_TRUE(game->SHIPS[0].CLASSCODE.SET("BX-2"));
  OPERATIONSSTATE.MAPSHIPPLOTS[0] = OPERATIONSMAPPLOT{-1, 200, 150, 0, 0, 0, {}};
  // Keeps the symbol's own square, 21 pixels each way round (200, 150), out of reach of the tag,
  // as drawing the ship would have done.
  OPERATIONSRESERVELAYOUTRECTANGLE(OPERATIONSSTATE.MAPRESERVEDRECTANGLES, 179, 129, 221, 171);
  // The same ship by number, by name and by class code; the number is the index plus one.
  const std::pair<uint8_t, const char*> modes[] = {{0, "1"}, {1, "Warden"}, {2, "BX-2"}};
  for (const auto& [mode, text] : modes) {
    OPERATIONSSTATE.MAPSHIPPLOTS[0].TAGPLACED = 0;
    // Keeps the symbol's square, entry 0, and drops whatever placing the tag of the mode before
    // added after it.
    OPERATIONSSTATE.MAPRESERVEDRECTANGLES.COUNT = 1;
    OPERATIONSSTATE.OPERATIONSDISPLAY.TAGMODE = mode;
    OPERATIONSMAPPLACETAGS(*game);
    EXPECT_NE(OPERATIONSSTATE.MAPSHIPPLOTS[0].TAGPLACED, 0);
    EXPECT_EQ(OPERATIONSSTATE.MAPSHIPPLOTS[0].TAGTEXT, text);
    EXPECT_GE(OPERATIONSSTATE.MAPSHIPPLOTS[0].TAGY, 30 + 4);  // inside the map area
  }
  DRAWRECORD_START();
  OPERATIONSMAPDRAWTAGS(shell);
  DRAWRECORD_STOP();
  const auto& log = DRAWRECORD_LOG();
  // One tag is three calls in a fixed order: the line to the ship, the box, then the text. The
  // text has to come last or the box would cover it. The tag drawn is that of the last mode, the
  // class code.
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].CALL, "BACKEND_LINE");
  EXPECT_EQ(log[0].ARGS[4], 0xFF040404);
  EXPECT_EQ(log[0].ARGS[2], OPERATIONSSTATE.MAPSHIPPLOTS[0].TAGX - 3);  // the tag is right of the ship
  EXPECT_EQ(log[1].CALL, "BACKEND_RECT");
  EXPECT_EQ(log[1].ARGS[4], 0xFF020202);
  EXPECT_EQ(log[2].TEXT, "BX-2");
  EXPECT_EQ(log[2].ARGS[2], 0xFF030303);
}

// While a question holds the map, "Map view" still shows at the top right:
// the heading keeps clear of it as it does while the button answers. Only
// the phone's action panel, which covers the map, takes the button away
// before it is offered. The button stands as the frame's prelude leaves it,
// hidden until the map bar shows it after the map.
TEST_F(TacticalMap, TheHeadingKeepsClearOfMapViewWhileTheBarShowsIt) {
  int64_t W = 0, H = 0;
  BACKEND_GETSIZE(&W, &H);
  // The button is 90 wide with its left edge at W - 94, so the heading is clear of it when no text
  // reaches past W - 94.
  WIDGET_STRUCT_* toggle = BUTTON_CREATE("ops_map_view", "Map view", W - 94, 2, 90, 46, nullptr);
  ASSERT_NE(toggle, nullptr);
  GUI_ADDWIDGET(toggle);
  toggle->VISIBLE = 0;
  const std::string title = OPERATIONSSTATE.MATCHTITLE;
  // Sixty wide letters make the title long enough to reach the button unless the heading shortens
  // or wraps it. A short title would pass in each row whatever the heading did.
  OPERATIONSSTATE.MATCHTITLE = std::string(60, 'W');
  struct Row {
    const char* what;
    // Flags in the state's own style, where 0 is off and -1 is on. The button's space is given up
    // in one case: the action panel is up and the button is not offered.
    int64_t offered, actions;
    bool clear;  // every line ends left of the button
  };
  const Row rows[] = {
      {"a question holds the map", 0, 0, true},
      {"the button is offered", -1, 0, true},
      {"the phone's action panel covers the map", 0, -1, false},
      {"offered under the action panel", -1, -1, true},
  };
  for (const Row& row : rows) {
    // The phone layout must not change the answer, so both layouts run against the same
    // expectation.
    for (const int64_t phone : {0, -1}) {
      SCOPED_TRACE(std::string(row.what) + (phone ? ", phone" : ""));
      OPERATIONSSTATE.FRAME.MAPVIEWTOGGLEAVAILABLE = row.offered;
      OPERATIONSSTATE.FRAME.FRAMESTARTCAMPAIGNACTIONS = row.actions;
      OPERATIONSSTATE.FRAME.OPERATIONSPHONELAYOUT = phone;
      DRAWRECORD_START();
      OPERATIONSMAPDRAWINSTRUCTION("Select an available command or Relinquish.", 0xFF010101, shell);
      DRAWRECORD_STOP();
      int64_t printed = 0, right = 0;
      for (const DRAWRECORDENTRY& e : DRAWRECORD_LOG()) {
        if (e.CALL != "BACKEND_PRINT") continue;
        ++printed;
        // Keeps the right edge of the text reaching furthest, measured from where each print
        // starts plus the width of its text.
        right = std::max(right, e.ARGS[0] + BACKEND_GETTEXTWIDTH(e.TEXT));
      }
      // The title and the instruction are separate prints; fewer than two would mean that part of
      // the heading was not tested.
      EXPECT_GE(printed, 2);
      if (row.clear)
        EXPECT_LE(right, W - 94);
      else
        EXPECT_GT(right, W - 94) << "the heading takes the whole width";
    }
  }
  // These flags and the title are global and TacticalMap::TearDown does not put them back itself,
  // so the test does.
  OPERATIONSSTATE.FRAME.MAPVIEWTOGGLEAVAILABLE = 0;
  OPERATIONSSTATE.FRAME.FRAMESTARTCAMPAIGNACTIONS = 0;
  OPERATIONSSTATE.FRAME.OPERATIONSPHONELAYOUT = 0;
  OPERATIONSSTATE.MATCHTITLE = title;
  // The GUI's widget list outlives the test too, so the button is taken out of it again.
  EXPECT_TRUE(GUI_REMOVEWIDGETPTR(toggle));
}

// The instruction line, row by row: each row sets its condition on a clean
// state, and every row above it would win if also set.
TEST_F(TacticalMap, InstructionLineRows) {
  // "own" is the text expected with content selection 1 and "earlier" the one with 0. The flags
  // and ranges after them are passed straight to OPERATIONSMAPINSTRUCTIONTEXT, and a row that
  // leaves them out passes false and 0.
  struct Row {
    std::function<void()> set;
    const char *own, *earlier;
    bool closeUp = false, compact = false, pending = false;
    int64_t impulse = 0, move = 0;
  };
  // Turns off each condition that a row may set, so a row's text comes from its own condition and
  // not from one left by the row before.
  const auto clear = [] {
    OPERATIONSTACTICALEFFECTINITIALIZE(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS);
    OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.COUNT = 0;
    OPERATIONSSTATE.FRAME.FRAMESTARTCAMPAIGNACTIONS = 0;
    OPERATIONSSTATE.CAMPAIGNACTIONMODE = CAMPAIGNACTIONNONE;
    OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE = OPERATIONSMOVEMENTTARGETINGNONE;
    OPERATIONSSTATE.OPERATIONSTRACTORMODE = OPERATIONSTRACTORNONE;
    OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMMODE = OPERATIONSTEAMNONE;
    OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE = OPERATIONSDEPLOYMENTNONE;
    OPERATIONSSTATE.SCANTARGETING = 0;
    OPERATIONSSTATE.WEAPONCONTROLMODE = WEAPONCONTROL_NONE;
    OPERATIONSSTATE.OPERATIONSHALTED = 0;
    // A known status text. The scan and movement rows expect exactly this sentence, which shows
    // that they pass the status through, while the other modes have wording of their own.
    OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "Select a destination within movement range.";
  };
  // Movement targeting comes twice: without the close-up it shows the status text, with it the
  // hint about finer aim. Near the end, "Pending." shows when compact and pending are both set;
  // pending without compact, with 5 impulse left, falls through to the Move hint. With no range
  // left the general hint shows, and a halted match shows nothing.
  const Row rows[] = {
      {[] { OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.COUNT = 1; }, "Tactical effect resolving.",
       "Tactical effect resolving."},
      {[] { OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.COUNT = 1; }, "Critical damage alert resolving.",
       "Critical damage alert resolving."},
      {[] { OPERATIONSSTATE.FRAME.FRAMESTARTCAMPAIGNACTIONS = -1; }, "Choose a mission action.",
       "Choose a mission action."},
      {[] { OPERATIONSSTATE.CAMPAIGNACTIONMODE = CAMPAIGNACTIONSCAN; }, "Select a destination within movement range.",
       "Select a destination within movement range."},
      {[] { OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE = OPERATIONSMOVEMENTTARGETINGDESTINATION; }, "Select a destination within movement range.",
       "Select a destination within movement range."},
      {[] { OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE = OPERATIONSMOVEMENTTARGETINGDESTINATION; },
       "Choose a point on the map or use the close-up for finer aim.",
       "Choose a point on the map or use the close-up for finer aim.", true},
      {[] { OPERATIONSSTATE.OPERATIONSTRACTORMODE = OPERATIONSTRACTORCHOOSECONTACT; },
       "Tow field: select a movable contact inside the displayed range.",
       "Tractor beam: select a movable contact inside the displayed range."},
      {[] { OPERATIONSSTATE.OPERATIONSTRACTORMODE = OPERATIONSTRACTORCHOOSEDESTINATION; },
       "Tractor destination: select a point inside the target-centred ring.",
       "Tractor destination: select a point inside the target-centred ring."},
      {[] { OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMMODE = OPERATIONSTEAMSABOTAGE; }, "Select a visible ship within transport range.",
       "Select a visible ship within transport range."},
      {[] { OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE = OPERATIONSDEPLOYMENTMINE; }, "Choose a deployment point inside the ring.",
       "Choose a deployment point inside the ring."},
      {[] { OPERATIONSSTATE.SCANTARGETING = -1; }, "Select a target within survey array range.",
       "Select a target within sensor range."},
      {[] { OPERATIONSSTATE.WEAPONCONTROLMODE = WEAPONCONTROL_PHOTON; },
       "Burst missile control: left-click targets to allocate, right-click to deallocate, then commit.",
       "Photon control: left-click targets to allocate, right-click to deallocate, then commit."},
      {[] { OPERATIONSSTATE.WEAPONCONTROLMODE = WEAPONCONTROL_PULSER; },
       "Pulse cannon control: left-click direct-fire targets, right-click to deallocate, then commit.",
       "Pulser control: left-click direct-fire targets, right-click to deallocate, then commit."},
      {[] { OPERATIONSSTATE.WEAPONCONTROLMODE = WEAPONCONTROL_DISRUPTOR; },
       "Arc cannon control: left-click direct-fire targets, right-click to deallocate, then commit.",
       "Disruptor control: left-click direct-fire targets, right-click to deallocate, then commit."},
      {[] { OPERATIONSSTATE.WEAPONCONTROLMODE = WEAPONCONTROL_PLASMA; },
       "Plasma launcher control: left-click targets, right-click to deallocate, then commit.",
       "Plasma control: left-click targets, right-click to deallocate, then commit."},
      {[] { OPERATIONSSTATE.WEAPONCONTROLMODE = WEAPONCONTROL_DRONE; },
       "Seeker drone control: left-click targets, right-click to deallocate, then commit.",
       "Drone control: left-click targets, right-click to deallocate, then commit."},
      {[] { OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "Pending."; }, "Pending.", "Pending.", false, true, true},
      {[] {}, "Use Move to select a destination. Relinquish when finished.",
       "Use Move to select a destination. Relinquish when finished.", false, true, false, 0, 20},
      {[] {}, "Use Move to select a destination. Relinquish when finished.",
       "Use Move to select a destination. Relinquish when finished.", false, false, true, 5, 0},
      {[] {}, "Select an available command or Relinquish.", "Select an available command or Relinquish."},
      {[] { OPERATIONSSTATE.OPERATIONSHALTED = -1; }, "", ""},
  };
  for (const Row& row : rows) {
    for (const int64_t content : {1, 0}) {
      clear();
      PRESENTATION.CONTENTSELECTION = content;
      row.set();
      // The colour goes in as the caller's choice and may be replaced. Just the row with both
      // compact and pending set should change it, to the status colour.
      uint32_t colour = 0xFF010101;
      EXPECT_EQ(OPERATIONSMAPINSTRUCTIONTEXT(row.closeUp, row.compact, row.pending, row.impulse, row.move, colour),
                content ? row.own : row.earlier);
      EXPECT_EQ(colour, row.compact && row.pending ? 0xFFB4DCB4u : 0xFF010101u) << row.own;
    }
  }
  // Leaves the global modes quiet for later tests; clear() itself sets a status text, so that is
  // emptied afterwards.
  clear();
  OPERATIONSSTATE.OPERATIONSSTATUSTEXT.clear();
  PRESENTATION.CONTENTSELECTION = 1;
}

// Photon and pulser share one colour. No weapon, and a value outside the known ones, give 0
// instead of some weapon's colour.
TEST_F(TacticalMap, AllocationColours) {
  struct Case { WEAPONCONTROL mode; uint32_t colour; };
  const Case cases[] = {{WEAPONCONTROL_NONE, 0},
                        {WEAPONCONTROL_PHOTON, 0xFF64FF64},
                        {WEAPONCONTROL_PULSER, 0xFF64FF64},
                        {WEAPONCONTROL_PLASMA, 0xFFFFAA46},
                        {WEAPONCONTROL_DISRUPTOR, 0xFFFF5050},
                        {WEAPONCONTROL_DRONE, 0xFF64E6FF},
                        {static_cast<WEAPONCONTROL>(6), 0}};  // only a cast makes it
  for (const Case& c : cases)
    EXPECT_EQ(OPERATIONSMAPALLOCATIONCOLOR(c.mode), c.colour) << static_cast<int64_t>(c.mode);
}

// Three cruisers: 0 acting at (100, 100), 1 inside its 750-unit sensor
// radius, 2 far beyond it; the map shows 1000 x 1000 world units at scale 0.5.
class TacticalMapShips : public TacticalMap {
 protected:
  // The tests of this fixture draw this match; the bare game of the base fixture stays unused in
  // them.
  std::unique_ptr<GAMESTATE> match = FIXTUREMATCH();
  void SetUp() override {
    TacticalMap::SetUp();
    // The map takes the whole 640 x 400 view here, with no band above it, so the expected pixel
    // positions carry no offset.
    OPERATIONSSTATE.OPERATIONSMAPTOP = 0, OPERATIONSSTATE.OPERATIONSMAPWIDTH = 640,
    OPERATIONSSTATE.OPERATIONSMAPHEIGHT = 400;
    // Different scales on the two axes make a swapped x and y show up. The three ships land at
    // (50, 30), (300, 30) and (600, 360).
    OPERATIONSSTATE.OPERATIONSORIGINX = 0, OPERATIONSSTATE.OPERATIONSORIGINY = 0,
    OPERATIONSSTATE.OPERATIONSMAPXSCALE = 0.5, OPERATIONSSTATE.OPERATIONSMAPYSCALE = 0.3;
    // The tests address ships as 0, 1 and 2, so the order of adding is part of the fixture and is
    // asserted here.
    ASSERT_EQ(FIXTUREADDSHIP(*match, FIXTURESHIP::CRUISER, 1, 100, 100, "Acting"), 0);
    ASSERT_EQ(FIXTUREADDSHIP(*match, FIXTURESHIP::CRUISER, 2, 600, 100, "Near"), 1);
    ASSERT_EQ(FIXTUREADDSHIP(*match, FIXTURESHIP::CRUISER, 2, 1200, 1200, "Far"), 2);
    ASSERT_TRUE(FIXTUREBEGINOPERATIONS(*match));
    for (int64_t s = 0; s < 3; ++s) {
      // The sensor bank gets its full requirement on each ship, so the sensor radius does not
      // depend on how the match hands out energy at the start.
      ENERGYBANK& sensors = match->SHIPS[s].ENERGY.BANKS[match->SHIPS[s].SENSORBANK];
      sensors.ALLOCATED = sensors.REQUIRED;
    }
    // "Near" is 500 units from the acting ship and "Far" about 1556. A radius between 500 and 1500
    // keeps one inside and the other outside, which the anonymity tests need.
    ASSERT_GT(GAMEGETACTIVESENSORRADIUS(*match), 500.0);
    ASSERT_LT(GAMEGETACTIVESENSORRADIUS(*match), 1500.0);
    OPERATIONSSTATE.WEAPONCONTROLMODE = WEAPONCONTROL_NONE;
  }
  // Undoes the modes a test may have left set, even after a failed assertion, and calls the base
  // clean-up last, the reverse of SetUp.
  void TearDown() override {
    OPERATIONSSTATE.WEAPONCONTROLMODE = WEAPONCONTROL_NONE;
    OPERATIONSSTATE.OPERATIONSTRACTORMODE = OPERATIONSTRACTORNONE;
    OPERATIONSSTATE.OPERATIONSTRACTORTARGETOBJECTINDEX = -1;
    OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE = OPERATIONSMOVEMENTTARGETINGNONE;
    OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMMODE = OPERATIONSTEAMNONE;
    OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE = OPERATIONSDEPLOYMENTNONE;
    OPERATIONSSTATE.BRIDGECAMERA = CLIENTMAPCAMERA{};
    TacticalMap::TearDown();
  }
  // Clears the plots and reserved rectangles before drawing, so counts read afterwards belong to
  // this one call. An active index of -1 means that no ship is acting.
  std::vector<DRAWRECORDENTRY> ships(int64_t active) {
    OPERATIONSMAPCLEARPLOTS();
    DRAWRECORD_START();
    OPERATIONSMAPDRAWSHIPS(*match, active);
    DRAWRECORD_STOP();
    return DRAWRECORD_LOG();
  }
  // Records a single ship symbol as a reference. Tests compare the map's calls with it instead of
  // with fixed numbers, so they hold whatever the symbol itself looks like.
  static std::vector<DRAWRECORDENTRY> symbolAt(int64_t x, int64_t y, std::string_view code, int64_t classChar,
                                               int64_t index, int64_t shield, bool selected) {
    DRAWRECORD_START();
    SHIPVISUALDRAW(x, y, 15, code, classChar, index, false, shield, CLIENTUSESORIGINALDATA(), selected);
    DRAWRECORD_STOP();
    return DRAWRECORD_LOG();
  }
};

TEST_F(TacticalMapShips, BeyondSensorRangeIsAnonymousAndConcealedIsAbsent) {
  const CLONESHIP& far = match->SHIPS[2];
  const int64_t fx = 600, fy = 360;  // (1200, 1200) at 0.5 and 0.3
  // An empty code with class, index and shield all 0 is the symbol that gives nothing away; the
  // named one is built at the same place to show that the two can be told apart.
  const std::vector<DRAWRECORDENTRY> anonymous = symbolAt(fx, fy, "", 0, 0, 0, false);
  const std::vector<DRAWRECORDENTRY> named = symbolAt(fx, fy, far.CLASSCODE.VIEW(), far.CLASSCHAR, 2, 0, false);
  const auto log = ships(0);
  ASSERT_NE(OPERATIONSSTATE.MAPSHIPPLOTS[2].DRAWN, 0);
  EXPECT_EQ(OPERATIONSSTATE.MAPSHIPPLOTS[2].X, fx);
  EXPECT_EQ(OPERATIONSSTATE.MAPSHIPPLOTS[2].Y, fy);
  // The far ship's calls come last and are the anonymous symbol's.
  ASSERT_GE(log.size(), anonymous.size());
  // Ships are drawn in index order, so the calls of ship 2 are the last in the log and as many as
  // the reference has.
  std::vector<DRAWRECORDENTRY> tail(log.end() - static_cast<ptrdiff_t>(anonymous.size()), log.end());
  for (size_t i = 0; i < anonymous.size(); ++i) EXPECT_EQ(tail[i].ARGS, anonymous[i].ARGS) << i;
  // If the ship had neither class nor code, both references could be the same and the comparison
  // would prove nothing, so the difference is demanded just when there is something to tell apart.
  if (far.CLASSCHAR != 0 || !far.CLASSCODE.EMPTY()) {
    bool differs = named.size() != anonymous.size();
    // Arguments are compared only if the sizes agree; otherwise differs is already true and the
    // loop never runs, so no index goes past the end of anonymous.
    for (size_t i = 0; !differs && i < named.size(); ++i) differs = named[i].ARGS != anonymous[i].ARGS;
    EXPECT_TRUE(differs);
  }
  // One reserved square for each of the three ships, the anonymous one included.
  EXPECT_EQ(OPERATIONSSTATE.MAPRESERVEDRECTANGLES.COUNT, 3);
  // Concealed by signal masking: neither drawn, recorded nor reserved.
  match->SHIPS[1].CONCEALED = -1;
  match->SHIPS[1].MASKING.CONFIGURED = 0;
  ships(0);
  EXPECT_EQ(OPERATIONSSTATE.MAPSHIPPLOTS[1].DRAWN, 0);
  EXPECT_EQ(OPERATIONSSTATE.MAPRESERVEDRECTANGLES.COUNT, 2);
}

TEST_F(TacticalMapShips, WithoutAnActingShipEveryShipShowsItsClass) {
  // Concealment counts against an acting ship's view. With none acting, the concealed ship has to
  // be drawn like the others.
  match->SHIPS[1].CONCEALED = -1;
  ships(-1);
  for (int64_t s = 0; s < 3; ++s) EXPECT_NE(OPERATIONSSTATE.MAPSHIPPLOTS[s].DRAWN, 0) << s;
  const CLONESHIP& far = match->SHIPS[2];
  const auto log = ships(-1);
  // The named reference also needs the real shield state, worked out from the deflector fields;
  // the anonymous symbol was given 0 there.
  const auto named = symbolAt(600, 360, far.CLASSCODE.VIEW(), far.CLASSCHAR, 2,
                              DEFLECTORGETDISPLAYSTATE(far.DEFLECTOR, far.DEFLECTORRESERVE, far.DEFLECTORRESERVESTART),
                              false);
  std::vector<DRAWRECORDENTRY> tail(log.end() - static_cast<ptrdiff_t>(named.size()), log.end());
  for (size_t i = 0; i < named.size(); ++i) EXPECT_EQ(tail[i].ARGS, named[i].ARGS) << i;
  // No counts without an acting ship, even with a weapon under control.
  OPERATIONSSTATE.WEAPONCONTROLMODE = WEAPONCONTROL_PHOTON;
  // Rounds are indexed by the target's world object and not by its ship number, because rocks and
  // other objects can be targets too.
  match->SHIPS[0].FIRECONTROL[FIRECONTROLPLAN_PHOTON].ROUNDS[match->SHIPS[1].WORLDOBJECT] = 2;
  EXPECT_TRUE(DRAWLOGPRINTS(ships(-1)).empty());
}

TEST_F(TacticalMapShips, AllocationCountsInTheWeaponsColour) {
  const int64_t nearObject = match->SHIPS[1].WORLDOBJECT;
  // World (200, 500) is pixel (100, 150), far from the ships, so its count cannot be mistaken for
  // theirs.
  const int64_t rock = FIXTUREADDOBJECT(*match, WORLDKIND_ASTEROIDS, 200, 500, "Rock");
  ASSERT_GE(rock, 0);
  struct Row {
    WEAPONCONTROL mode;
    int plan;
    uint32_t colour;
  };
  for (const Row& row : {Row{WEAPONCONTROL_PHOTON, FIRECONTROLPLAN_PHOTON, 0xFF64FF64}, Row{WEAPONCONTROL_PLASMA, FIRECONTROLPLAN_PLASMA, 0xFFFFAA46},
                         Row{WEAPONCONTROL_DISRUPTOR, FIRECONTROLPLAN_DISRUPTOR, 0xFFFF5050}, Row{WEAPONCONTROL_DRONE, FIRECONTROLPLAN_DRONE, 0xFF64E6FF}}) {
    // Empties each plan first, so that only the weapon of this row has rounds. Rounds left from
    // the row before could otherwise hide a count read from the wrong plan.
    for (FIRECONTROLRECORD& f : match->SHIPS[0].FIRECONTROL) f = FIRECONTROLRECORD{};
    match->SHIPS[0].FIRECONTROL[row.plan].ROUNDS[nearObject] = 3;
    match->SHIPS[0].FIRECONTROL[row.plan].ROUNDS[rock] = 2;
    OPERATIONSSTATE.WEAPONCONTROLMODE = row.mode;
    // Different counts, 3 on the ship and 2 on the rock, tell the two prints apart by their text
    // alone.
    const auto prints = DRAWLOGPRINTS(ships(0), "3");
    ASSERT_EQ(prints.size(), 1u) << static_cast<int64_t>(row.mode);
    // The count stands 12 left of and 22 above the target's centre, here the near ship at (300,
    // 30).
    EXPECT_EQ(prints[0].ARGS, (std::vector<int64_t>{300 - 12, 30 - 22, row.colour}));
    EXPECT_EQ(OPERATIONSSTATE.MAPRESERVEDRECTANGLES.COUNT, 6);  // a square and a count box each
    // Counts on ships come with the ship drawing and counts on other objects from this call. It
    // must print just the rock's 2, not the ship's 3 a second time.
    DRAWRECORD_START();
    OPERATIONSMAPDRAWOBJECTALLOCATIONS(*match, 0);
    DRAWRECORD_STOP();
    const auto others = DRAWLOGPRINTS(DRAWRECORD_LOG());
    ASSERT_EQ(others.size(), 1u);
    EXPECT_EQ(others[0].TEXT, "2");
    EXPECT_EQ(others[0].ARGS, (std::vector<int64_t>{100 - 12, 150 - 22, row.colour}));
  }
}

TEST_F(TacticalMapShips, ConcealedShipsAndProjectilesAreNotCollectedForTheFit) {
  OPERATIONSSTATE.BRIDGECAMERA = CLIENTMAPCAMERA{};
  // Positions are collected for the camera's fit only while a fit is pending, so the flag has to
  // be set again after each reset of the camera.
  OPERATIONSSTATE.BRIDGECAMERA.FITPENDING = -1;  // a fit asked for: the frame collects
  ships(0);
  EXPECT_EQ(OPERATIONSSTATE.BRIDGECAMERA.FITCOUNT, 3);
  OPERATIONSSTATE.BRIDGECAMERA = CLIENTMAPCAMERA{};
  OPERATIONSSTATE.BRIDGECAMERA.FITPENDING = -1;  // a fit asked for: the frame collects
  // A concealed ship has to stay out of the fit as well: a camera that made room for it would give
  // it away.
  match->SHIPS[1].CONCEALED = -1;
  ships(0);
  EXPECT_EQ(OPERATIONSSTATE.BRIDGECAMERA.FITCOUNT, 2);
  // A drone, a mine, a rock and a rock above the map.
  const int64_t drone = FIXTUREADDOBJECT(*match, WORLDKIND_PROJECTILE, 400, 400, "");
  const int64_t mine = FIXTUREADDOBJECT(*match, WORLDKIND_PROJECTILE, 500, 400, "");
  const int64_t rock = FIXTUREADDOBJECT(*match, WORLDKIND_ASTEROIDS, 600, 600, "Rock");
  const int64_t high = FIXTUREADDOBJECT(*match, WORLDKIND_ASTEROIDS, 600, -600, "High");
  ASSERT_GE(high, 0);
  // Both are projectiles to the world; the active record at the same index, in DRONES or in
  // HAZARDS, decides which one the map draws. Kind 1 among the hazards is a mine.
  match->DRONES[drone].ACTIVE = -1;
  match->HAZARDS[mine].ACTIVE = -1;
  match->HAZARDS[mine].KIND = 1;
  // Resets the count left by ships(), so the 0 expected below is what the projectiles added.
  OPERATIONSSTATE.BRIDGECAMERA = CLIENTMAPCAMERA{};
  OPERATIONSSTATE.BRIDGECAMERA.FITPENDING = -1;  // a fit asked for: the frame collects
  OPERATIONSMAPCLEARPLOTS();
  DRAWRECORD_START();
  OPERATIONSMAPDRAWPROJECTILES(*match, shell);
  DRAWRECORD_STOP();
  EXPECT_EQ(OPERATIONSSTATE.BRIDGECAMERA.FITCOUNT, 0);
  const auto dots = DRAWLOGCALLS(DRAWRECORD_LOG(), "BACKEND_CIRCLE");
  ASSERT_GE(dots.size(), 1u);
  // The drone's dot comes first: a filled circle of radius 4 at (400 * 0.5, 400 * 0.3).
  EXPECT_EQ(dots[0].ARGS, (std::vector<int64_t>{200, 120, 4, 0xFF5AE6FF, 1}));
  EXPECT_NE(OPERATIONSSTATE.MAPOBJECTPLOTS[drone].DRAWN, 0);
  EXPECT_NE(OPERATIONSSTATE.MAPOBJECTPLOTS[mine].DRAWN, 0);
  EXPECT_EQ(OPERATIONSSTATE.MAPRESERVEDRECTANGLES.COUNT, 2);
  OPERATIONSMAPDRAWPASSIVECONTACTS(*match);
  EXPECT_EQ(OPERATIONSSTATE.BRIDGECAMERA.FITCOUNT, 2);  // the rock and the high rock, not the ships' own objects
  EXPECT_NE(OPERATIONSSTATE.MAPOBJECTPLOTS[rock].DRAWN, 0);
  EXPECT_EQ(OPERATIONSSTATE.MAPOBJECTPLOTS[rock].Y, 180);
  EXPECT_EQ(OPERATIONSSTATE.MAPOBJECTPLOTS[high].DRAWN, 0);  // off the map: collected, not drawn
  // Each ship also has a world object. Passive contacts must pass over it, or a ship would be
  // plotted twice and counted twice in the fit.
  EXPECT_EQ(OPERATIONSSTATE.MAPOBJECTPLOTS[match->SHIPS[0].WORLDOBJECT].DRAWN, 0);
}

TEST_F(TacticalMapShips, RangeMarksOfTheSubModes) {
  // Draws the range marks and leaves out the clip calls around them, so an empty result means that
  // no mark was drawn.
  const auto ranges = [&](int64_t active, int64_t impulse, int64_t move) {
    DRAWRECORD_START();
    OPERATIONSMAPDRAWRANGES(*match, active, impulse, move);
    DRAWRECORD_STOP();
    std::vector<DRAWRECORDENTRY> out;
    for (const auto& e : DRAWRECORD_LOG())
      if (e.CALL != "BACKEND_SETCLIP" && e.CALL != "BACKEND_RESETCLIP") out.push_back(e);
    return out;
  };
  // Reduces a log to its colours, with neighbouring repeats joined, because one ring may be many
  // calls. The colour is argument 3 of a circle but argument 4 of a line.
  const auto colours = [](const std::vector<DRAWRECORDENTRY>& log) {
    std::vector<int64_t> out;
    for (const auto& e : log) {
      const int64_t c = e.CALL == "BACKEND_CIRCLE" ? e.ARGS[3] : e.ARGS[4];
      if (out.empty() || out.back() != c) out.push_back(c);
    }
    return out;
  };
  OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE = OPERATIONSMOVEMENTTARGETINGDESTINATION;
  // The movement ring is drawn only when it reaches further than the impulse ring, and then before
  // it. With 40 and 40 or 20 and 0 the impulse ring stands alone, and with no range nothing is
  // drawn.
  EXPECT_EQ(colours(ranges(0, 20, 40)), (std::vector<int64_t>{0xFF66DFFF, 0xFFFFCC66}));
  EXPECT_EQ(colours(ranges(0, 40, 40)), (std::vector<int64_t>{0xFFFFCC66}));
  EXPECT_EQ(colours(ranges(0, 20, 0)), (std::vector<int64_t>{0xFFFFCC66}));
  EXPECT_TRUE(ranges(0, 0, 0).empty());
  EXPECT_TRUE(ranges(-1, 20, 40).empty());  // no acting ship
  // Tow field mode wins over the movement rings: its circle or nothing.
  OPERATIONSSTATE.OPERATIONSTRACTORMODE = OPERATIONSTRACTORCHOOSECONTACT;
  int64_t tow = 0;
  // The tow range depends on the ship's tractor, so both outcomes are allowed: one circle of that
  // range or an empty log. In neither case may the movement rings show.
  const bool hasTow = GAMEGETACTIVETRACTORRANGE(*match, tow);
  const auto towLog = ranges(0, 20, 40);
  if (hasTow) {
    ASSERT_EQ(towLog.size(), 1u);
    // Centred on the acting ship at (50, 30). The radius is scaled with the horizontal scale, 0.5,
    // and rounded to a whole pixel; the final 0 means outline only.
    EXPECT_EQ(towLog[0].ARGS, (std::vector<int64_t>{50, 30, static_cast<int64_t>(std::nearbyint(tow * 0.5)), 0xFF6EDCEB, 0}));
  } else {
    EXPECT_TRUE(towLog.empty());
  }
  // The destination ring about the chosen contact, 40 units at scale 0.5.
  OPERATIONSSTATE.OPERATIONSTRACTORMODE = OPERATIONSTRACTORCHOOSEDESTINATION;
  // The ring goes round the target and not the acting ship, so its centre is (300, 30). The target
  // is named by world object index.
  OPERATIONSSTATE.OPERATIONSTRACTORTARGETOBJECTINDEX = match->SHIPS[1].WORLDOBJECT;
  EXPECT_EQ(ranges(0, 20, 40)[0].ARGS, (std::vector<int64_t>{300, 30, 20, 0xFF6EDCEB, 0}));
  OPERATIONSSTATE.OPERATIONSTRACTORMODE = OPERATIONSTRACTORNONE;
  OPERATIONSSTATE.OPERATIONSTRACTORTARGETOBJECTINDEX = -1;
  OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE = OPERATIONSMOVEMENTTARGETINGNONE;
  EXPECT_TRUE(ranges(0, 20, 40).empty());
  // The transporter's reach in the team and the deployment modes: a ring
  // about the acting ship in each mode's colour, never a filled disc that
  // would hide the contacts inside it.
  CLONESHIP& acting = match->SHIPS[0];
  // The bank index is checked before it is used as an array index just below.
  ASSERT_GE(acting.TRANSPORTERBANK, 0);
  // The transporter has a reach only when it is powered, so its bank gets the full cost. The stock
  // is there for the mine and pod rows.
  acting.ENERGY.BANKS[acting.TRANSPORTERBANK].ALLOCATED = acting.TRANSPORTERCOST;
  acting.DEPLOYSTOCK = 2;
  int64_t reach = 0;
  ASSERT_TRUE(GAMEGETACTIVETRANSPORTERRANGE(*match, reach));
  ASSERT_GT(reach, 0);
  const std::vector<int64_t> ring = {50, 30, static_cast<int64_t>(std::nearbyint(static_cast<double>(reach) * 0.5))};
  struct Case { const char* what; OPERATIONSTEAMSUBMODE team; OPERATIONSDEPLOYMENTSUBMODE deployment; int64_t colour; };
  const Case cases[] = {
      {"a boarding team", OPERATIONSTEAMSABOTAGE, OPERATIONSDEPLOYMENTNONE, 0xFF5ADCBE},
      {"a mine", OPERATIONSTEAMNONE, OPERATIONSDEPLOYMENTMINE, 0xFFFFBE46},
      {"a pod", OPERATIONSTEAMNONE, OPERATIONSDEPLOYMENTPOD, 0xFFBE78FF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both modes are written in each row, so the one set by the row before is off and a single
    // ring is left.
    OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMMODE = c.team;
    OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE = c.deployment;
    const auto log = ranges(0, 20, 40);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].CALL, "BACKEND_CIRCLE");
    EXPECT_EQ(log[0].ARGS, (std::vector<int64_t>{ring[0], ring[1], ring[2], c.colour, 0}));
  }
  OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMMODE = OPERATIONSTEAMNONE;
  OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE = OPERATIONSDEPLOYMENTNONE;
}

TEST_F(TacticalMapShips, StaticHazardRingsSkipNebulae) {
  // A nebula and a black hole are both added, but only the black hole has a ring of this kind, so
  // a second colour in the log would mean that the nebula got one too.
  FIXTUREADDOBJECT(*match, WORLDKIND_IONNEBULA, 300, 300, "Ion");
  FIXTUREADDOBJECT(*match, WORLDKIND_BLACKHOLE, 500, 500, "Hole");
  DRAWRECORD_START();
  OPERATIONSMAPDRAWHAZARDRINGS(*match);
  DRAWRECORD_STOP();
  std::vector<int64_t> colours;
  for (const auto& e : DRAWRECORD_LOG())
    if (e.CALL != "BACKEND_SETCLIP" && e.CALL != "BACKEND_RESETCLIP") colours.push_back(e.ARGS[4]);
  // Guards the loop below, which would pass on an empty list without checking anything.
  ASSERT_FALSE(colours.empty());
  for (const int64_t c : colours) EXPECT_EQ(c, 0xFFECCD8A);
}

TEST_F(TacticalMapShips, TheWholeMapTagsNothingOnceTheMatchIsDecided) {
  OPERATIONSSTATE.OPERATIONSDISPLAY.TAGMODE = 1;
  FIXTUREADDOBJECT(*match, WORLDKIND_ASTEROIDS, 800, 500, "Rock");
  // Draws the whole map once and counts the tags placed afterwards, over ships and objects
  // together.
  const auto tagged = [&] {
    OPERATIONSMAPDRAWTACTICALMAP(*match, shell, 0, 0, 0, false, false);
    int64_t n = 0;
    for (const OPERATIONSMAPPLOT& p : OPERATIONSSTATE.MAPSHIPPLOTS) n += p.TAGPLACED != 0 ? 1 : 0;
    for (const OPERATIONSMAPPLOT& p : OPERATIONSSTATE.MAPOBJECTPLOTS) n += p.TAGPLACED != 0 ? 1 : 0;
    return n;
  };
  EXPECT_EQ(tagged(), 4);  // the three ships (the far one anonymous) and the rock
  EXPECT_NE(OPERATIONSSTATE.MAPSHIPPLOTS[0].DRAWN, 0);
  OPERATIONSSTATE.MATCHRESULTSHOWN = MATCHOUTCOME_ONETEAM;
  EXPECT_EQ(tagged(), 0);
  EXPECT_NE(OPERATIONSSTATE.MAPSHIPPLOTS[0].DRAWN, 0);  // still drawn
  // The shown result is cleared before the turn is marked complete, so the second 0 can come only
  // from TURNCOMPLETE.
  OPERATIONSSTATE.MATCHRESULTSHOWN = MATCHOUTCOME_UNDECIDED;
  match->TURNCOMPLETE = -1;
  EXPECT_EQ(tagged(), 0);
  match->TURNCOMPLETE = 0;
  EXPECT_EQ(BACKEND_CLIPDEPTH, 0);  // every clip pushed was popped
}

// The movement close-up over the whole map: acting ship 0 at (100, 100) is
// drawn at (50, 30) on a 640 x 400 map at scales 0.5 and 0.3.
class TacticalMapCloseUp : public TacticalMapShips {
 protected:
  void SetUp() override {
    TacticalMapShips::SetUp();
    // More distinct theme values, for the inset's fill, border and title, so that its calls can be
    // told from those of the map.
    shell.MAPFILL = 0xFF060606;
    shell.THEME.BORDER = 0xFF070700;
    shell.HEADINGTEXT = 0xFF020200;
    OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE = OPERATIONSMOVEMENTTARGETINGDESTINATION;
    OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETSHIPINDEX = 0;
    OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "Select a destination within movement range.";
  }
  // A close-up record left behind would make a later test's map believe that an inset is showing,
  // so it is emptied along with the modes, prompts and effects that the rows set.
  void TearDown() override {
    OPERATIONSSTATE.OPERATIONSMOVEMENTCLOSEUP = OPERATIONSMOVEMENTCLOSEUPRECORD{};
    OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETSHIPINDEX = -1;
    OPERATIONSSTATE.FRAME.FRAMESTARTCAMPAIGNACTIONS = 0;
    OPERATIONSSTATE.OPERATIONSHALTED = 0;
    OPERATIONSSTATE.OPERATIONSSTATUSTEXT.clear();
    OPERATIONSTACTICALEFFECTINITIALIZE(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS);
    OPERATIONSCONFIRMATIONINITIALIZE(OPERATIONSSTATE.OPERATIONSCONFIRMATION);
    OPERATIONSFEEDBACKINITIALIZE(OPERATIONSSTATE.OPERATIONSFEEDBACK);
    TacticalMapShips::TearDown();
  }
  // Draws the whole map with the compact and pending flags off; the tests vary only the acting
  // ship and its two ranges.
  std::vector<DRAWRECORDENTRY> map(int64_t active, int64_t impulse, int64_t move) {
    DRAWRECORD_START();
    OPERATIONSMAPDRAWTACTICALMAP(*match, shell, active, impulse, move, false, false);
    DRAWRECORD_STOP();
    return DRAWRECORD_LOG();
  }
};

TEST_F(TacticalMapCloseUp, DrawnLastAtItsOwnScaleAwayFromTheShip) {
  const auto log = map(0, 20, 40);
  EXPECT_EQ(BACKEND_CLIPDEPTH, 0);
  const int64_t th = BACKEND_GETTEXTHEIGHT();
  // Worked from the layout: the ship is left of the middle, so the inset
  // stands at the right, 144 wide and 118 high below a title line; its
  // plot radius is min((118 - th - 12 - 12) / 2, 32) for the impulse range.
  const int64_t x = 640 - 150, y = 6, plotTop = y + th + 12, plotHeight = 118 - th - 12;
  // The plot leaves 6 pixels free above and below and caps the radius at 32. For text up to 30
  // pixels high the cap decides: (118 - 30 - 24) / 2 is 32.
  const int64_t radius = std::min<int64_t>((plotHeight - 12) / 2, 32);
  // Pixels per world unit inside the inset, the impulse range of 20 filling the radius. At radius
  // 32 this is 1.6, so the movement ring of 40 comes to 64 pixels and runs over the plot's top and
  // bottom, which is why the inset needs its own clip.
  const double scale = static_cast<double>(radius) / 20.0;
  const int64_t cx = x + 72, cy = plotTop + plotHeight / 2;
  const auto round = [](double v) { return static_cast<int64_t>(std::nearbyint(v)); };
  // Order matters in this list: box, border and title come before the clip, then the wider
  // movement disc before the impulse disc, or it would cover it, and the ship's dot on top of
  // both.
  const std::vector<std::pair<std::string, std::vector<int64_t>>> expected = {
      {"BACKEND_RECT", {x, y, 144, 118, 0xFF060606, 1}},
      {"BACKEND_RECT", {x, y, 144, 118, 0xFF070700, 0}},
      {"BACKEND_PRINT", {x + 6, y + 6, 0xFF020200}},
      {"BACKEND_SETCLIP", {x + 1, plotTop, 142, y + 118 - plotTop - 1}},
      {"BACKEND_CIRCLE", {cx, cy, round(40 * scale), 0xFF0E2C38, 1}},
      {"BACKEND_CIRCLE", {cx, cy, round(40 * scale), 0xFF66DFFF, 0}},
      {"BACKEND_CIRCLE", {cx, cy, radius, 0xFF382A14, 1}},
      {"BACKEND_CIRCLE", {cx, cy, radius, 0xFFFFCC66, 0}},
      {"BACKEND_CIRCLE", {cx, cy, 2, 0xFF030303, 1}},
      {"BACKEND_RESETCLIP", {}},
  };
  // One entry more than the list is needed, since the call just before the inset is checked too.
  ASSERT_GT(log.size(), expected.size() + 1);
  // Counting back from the end of the log proves that the inset is drawn after the rest of the
  // map.
  const size_t first = log.size() - expected.size();
  EXPECT_EQ(log[first - 1].CALL, "BACKEND_RESETCLIP") << "the map clip is popped before the close-up";
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(log[first + i].CALL, expected[i].first) << i;
    EXPECT_EQ(log[first + i].ARGS, expected[i].second) << i;
  }
  EXPECT_EQ(log[first + 2].TEXT, "Move close-up");
  EXPECT_EQ(log[first + 4].CLIPX, x + 1) << "the rings inside the plot";
  EXPECT_EQ(log[first + 4].CLIPY, plotTop);
  // The record the map click reads: the plot is inside, the title line too
  // (the click tells them apart), the map beside it not.
  EXPECT_TRUE(CLIENTMOVEMENTCLOSEUPCONTAINS(OPERATIONSSTATE.OPERATIONSMOVEMENTCLOSEUP, cx, cy));
  EXPECT_TRUE(CLIENTMOVEMENTCLOSEUPCONTAINS(OPERATIONSSTATE.OPERATIONSMOVEMENTCLOSEUP, x, y));
  EXPECT_FALSE(CLIENTMOVEMENTCLOSEUPCONTAINS(OPERATIONSSTATE.OPERATIONSMOVEMENTCLOSEUP, x - 1, cy));
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSMOVEMENTCLOSEUP.PLOTTOP, plotTop);
  EXPECT_DOUBLE_EQ(OPERATIONSSTATE.OPERATIONSMOVEMENTCLOSEUP.SCALE, scale);
  // The instruction line points at the close-up.
  EXPECT_EQ(DRAWLOGPRINTS(log, "Choose a point on the map or use the close-up for finer aim.").size(), 1u);
  // Only a movement ring wider than the impulse ring gets its disc.
  const auto impulseOnly = map(0, 40, 40);
  EXPECT_TRUE(DRAWLOGFILLS(impulseOnly, 0xFF0E2C38).empty());
  const auto circles = DRAWLOGCALLS(impulseOnly, "BACKEND_CIRCLE");
  ASSERT_GE(circles.size(), 3u);
  EXPECT_EQ(circles[circles.size() - 3].ARGS[3], 0xFF382A14);
  // Without impulse the movement range takes over as the one that fills the radius, so the ring
  // has the same pixel size although 40 units are shown instead of 20.
  const auto warpOnly = DRAWLOGCALLS(map(0, 0, 40), "BACKEND_CIRCLE");
  ASSERT_GE(warpOnly.size(), 3u);
  EXPECT_EQ(warpOnly[warpOnly.size() - 2].ARGS, (std::vector<int64_t>{cx, cy, radius, 0xFF66DFFF, 0}))
      << "without impulse the movement range fills the plot";
}

// A ship beside the close-up keeps its number tag in sight: no tag is
// placed where the inset is drawn over the map (here the "Near" ship stands
// just left of the inset at the map's top right, where its tag would go).
TEST_F(TacticalMapCloseUp, NoTagIsPlacedUnderTheCloseUp) {
  WORLDOBJECT& near = match->WORLD.OBJECTS[match->SHIPS[1].WORLDOBJECT];
  // World (960, 200) is pixel (480, 60), ten pixels left of the inset's edge at 490, so a tag in
  // its usual place to the right of the ship would land under the inset.
  near.X = 960, near.Y = 200;
  map(0, 20, 40);
  const OPERATIONSMOVEMENTCLOSEUPRECORD& c = OPERATIONSSTATE.OPERATIONSMOVEMENTCLOSEUP;
  // A scale of 0 marks a record with no close-up; the comparison below would mean nothing then.
  ASSERT_GT(c.SCALE, 0);
  const OPERATIONSMAPPLOT& plot = OPERATIONSSTATE.MAPSHIPPLOTS[1];
  ASSERT_NE(plot.DRAWN, 0);
  ASSERT_FALSE(CLIENTMOVEMENTCLOSEUPCONTAINS(c, plot.X, plot.Y)) << "the ship stands beside the inset";
  ASSERT_NE(plot.TAGPLACED, 0);
  const int64_t w = BACKEND_GETTEXTWIDTH(plot.TAGTEXT), h = BACKEND_GETTEXTHEIGHT();
  // Two rectangles are apart when one lies wholly left of, right of, above or below the other;
  // touching edges count as apart.
  const bool apart = plot.TAGX + w <= c.X || plot.TAGX >= c.X + c.WIDTH || plot.TAGY + h <= c.Y || plot.TAGY >= c.Y + c.HEIGHT;
  EXPECT_TRUE(apart) << "the tag at " << plot.TAGX << "," << plot.TAGY << " under the inset at " << c.X << "," << c.Y;
}

// "Fit map" stands in the map's top right corner (640 - 66, 4, 62 x 46 here)
// whenever the camera is away from its fit: an inset on the right of a map
// this wide then stands just left of it, so that its title shows and no
// click on its plot lands on the button (and it stays clear of the prompts
// over the foot of a low map). The whole inset is worked out at its place.
TEST_F(TacticalMapCloseUp, StandsBesideFitMapOnTheRight) {
  // The zoom is set only to take the camera away from its fit. The projection stays as the fixture
  // set it, so the ship is still at (50, 30).
  OPERATIONSSTATE.BRIDGECAMERA.ZOOM = 2.0;
  const auto log = map(0, 20, 40);
  const int64_t th = BACKEND_GETTEXTHEIGHT();
  // The button's 66 pixels come off before the inset's 150, which gives x 424. The inset then ends
  // at 568, and the button begins at 574.
  const int64_t x = 640 - 66 - 150, y = 6, plotTop = y + th + 12, plotHeight = 118 - th - 12;
  const int64_t radius = std::min<int64_t>((plotHeight - 12) / 2, 32);
  const int64_t cx = x + 72, cy = plotTop + plotHeight / 2;
  const std::vector<std::pair<std::string, std::vector<int64_t>>> expected = {
      {"BACKEND_RECT", {x, y, 144, 118, 0xFF060606, 1}},
      {"BACKEND_RECT", {x, y, 144, 118, 0xFF070700, 0}},
      {"BACKEND_PRINT", {x + 6, y + 6, 0xFF020200}},
      {"BACKEND_SETCLIP", {x + 1, plotTop, 142, y + 118 - plotTop - 1}},
  };
  const std::vector<DRAWRECORDENTRY> title = DRAWLOGPRINTS(log, "Move close-up");
  ASSERT_EQ(title.size(), 1u);
  // Finds the inset through its title, then steps back over the fill and the border that are drawn
  // before it.
  size_t first = 0;
  while (first < log.size() && !(log[first].CALL == "BACKEND_PRINT" && log[first].TEXT == "Move close-up")) ++first;
  ASSERT_GE(first, 2u);
  first -= 2;
  ASSERT_LE(first + expected.size(), log.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(log[first + i].CALL, expected[i].first) << i;
    EXPECT_EQ(log[first + i].ARGS, expected[i].second) << i;
  }
  const auto circles = DRAWLOGCALLS(log, "BACKEND_CIRCLE");
  ASSERT_GE(circles.size(), 1u);
  // The inset's circles are the last ones drawn, so the dot is at the very end and the impulse
  // outline just before it.
  EXPECT_EQ(circles.back().ARGS, (std::vector<int64_t>{cx, cy, 2, 0xFF030303, 1})) << "the ship's dot";
  EXPECT_EQ(circles[circles.size() - 2].ARGS, (std::vector<int64_t>{cx, cy, radius, 0xFFFFCC66, 0}));

  // Where the inset stands as the button comes and goes; the inset and the
  // button never share a pixel.
  struct Row {
    const char* what;
    std::function<void()> set;
    int64_t x, y;
    bool button;
  };
  // With the button showing the inset stands at 424, without it at 490. In the last row the origin
  // of 400 puts the ship at x 450, right of the middle, so the inset goes to the left edge at 6
  // and needs no shift.
  const Row rows[] = {
      {"zoomed", [] { OPERATIONSSTATE.BRIDGECAMERA.ZOOM = 2.0; }, 424, 6, true},
      {"panned", [] { OPERATIONSSTATE.BRIDGECAMERA.CENTERX = 0.6; }, 424, 6, true},
      {"at fit", [] {}, 490, 6, false},
      {"a fit pending takes the camera away at the frame's end", [] { OPERATIONSSTATE.BRIDGECAMERA.FITPENDING = -1; },
       424, 6, true},
      {"the phone's action panel covers the map: no button",
       [] { OPERATIONSSTATE.BRIDGECAMERA.ZOOM = 2.0, OPERATIONSSTATE.FRAME.FRAMESTARTCAMPAIGNACTIONS = -1; }, 490, 6,
       false},
      {"the ship on the right: the inset on the left, out of the corner",
       [] { OPERATIONSSTATE.BRIDGECAMERA.ZOOM = 2.0, OPERATIONSSTATE.OPERATIONSORIGINX = 400; }, 6, 6, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Declared inside the loop, so the origin that a row changes is put back before the next row
    // runs.
    MAPPROJECTIONSAVER projection;
    // The camera and the panel flag are global as well but have to be reset by hand, before set()
    // applies the row's own change.
    OPERATIONSSTATE.BRIDGECAMERA = CLIENTMAPCAMERA{};
    OPERATIONSSTATE.FRAME.FRAMESTARTCAMPAIGNACTIONS = 0;
    row.set();
    map(0, 20, 40);
    const OPERATIONSMOVEMENTCLOSEUPRECORD& c = OPERATIONSSTATE.OPERATIONSMOVEMENTCLOSEUP;
    ASSERT_GT(c.SCALE, 0.0);
    EXPECT_EQ(c.X, row.x);
    EXPECT_EQ(c.Y, row.y);
    EXPECT_EQ(c.HEIGHT, 118);
    if (row.button) {
      const int64_t bx = 640 - 66, by = MAPFITBUTTONTOP, bw = 62, bh = MAPFITBUTTONHEIGHT;
      const bool apart = c.X + c.WIDTH <= bx || bx + bw <= c.X || c.Y + c.HEIGHT <= by || by + bh <= c.Y;
      EXPECT_TRUE(apart) << "the inset under the button";
    }
  }
}

// The heading's instruction line through the whole map: in the shell's
// fourth extra colour, or the status text in the status colour when it is
// pending and the status lines are compact.
TEST_F(TacticalMapCloseUp, TheHeadingCarriesTheInstructionLine) {
  // With movement targeting on, the heading would show the movement hint instead; off, the text
  // depends only on the two flags.
  OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE = OPERATIONSMOVEMENTTARGETINGNONE;
  OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "Mine deployed. Shared stock 1.";
  struct Row {
    bool compact, pending;
    const char* text;
    uint32_t colour;
  };
  for (const Row& row : {Row{true, true, "Mine deployed. Shared stock 1.", 0xFFB4DCB4},
                         Row{true, false, "Select an available command or Relinquish.", 0xFF040404},
                         Row{false, true, "Select an available command or Relinquish.", 0xFF040404}}) {
    DRAWRECORD_START();
    OPERATIONSMAPDRAWTACTICALMAP(*match, shell, 0, 0, 0, row.compact, row.pending);
    DRAWRECORD_STOP();
    // Looks the text up in the log of the whole map and expects it once, so a heading printed
    // twice would fail as well.
    const auto prints = DRAWLOGPRINTS(DRAWRECORD_LOG(), row.text);
    ASSERT_EQ(prints.size(), 1u) << row.text;
    EXPECT_EQ(prints[0].ARGS, (std::vector<int64_t>{36, 36, row.colour})) << row.text;
  }
}

// Every row changes one thing from a close-up that is placed (impulse 20,
// movement 40, the map 640 x 400 at 0.5 and 0.3, nothing holding the map).
TEST_F(TacticalMapCloseUp, PresentOnlyWhileTheRingsAreSmallAndNothingHoldsTheMap) {
  // A row that gives only its set() keeps the ranges of the placed close-up and expects no inset,
  // so such a row shows that its one change is enough to remove it.
  struct Row {
    const char* what;
    std::function<void()> set;
    int64_t active = 0, impulse = 20, move = 40;
    bool placed = false;
  };
  // The inset goes away once the inner ring measures 18 pixels both ways. Impulse 60 gives 60 *
  // 0.5 = 30 across and 60 * 0.3 = 18 down, so none; 59 gives 17.7 down and is placed. Movement
  // counts only without impulse: 60 is too large, 50 gives 25 by 15 and is placed. The map has to
  // be at least 312 wide and 112 high.
  const Row rows[] = {
      {"as it is", [] {}, 0, 20, 40, true},
      {"a map 311 wide", [] { OPERATIONSSTATE.OPERATIONSMAPWIDTH = 311; }},
      {"a map 312 wide", [] { OPERATIONSSTATE.OPERATIONSMAPWIDTH = 312; }, 0, 20, 40, true},
      {"a map 111 high", [] { OPERATIONSSTATE.OPERATIONSMAPHEIGHT = 111; }},
      {"a map 112 high", [] { OPERATIONSSTATE.OPERATIONSMAPHEIGHT = 112; }, 0, 20, 40, true},
      {"impulse 60: 30 and 18 pixels", [] {}, 0, 60, 60},
      {"impulse 59: 17.7 pixels down", [] {}, 0, 59, 60, true},
      {"both scales 18 pixels", [] { OPERATIONSSTATE.OPERATIONSMAPYSCALE = 0.5; }, 0, 36, 40},
      {"the movement range alone, 18 pixels", [] {}, 0, 0, 60},
      {"the movement range alone, small", [] {}, 0, 0, 50, true},
      {"no range", [] {}, 0, 0, 0},
      {"no movement targeting", [] { OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE = OPERATIONSMOVEMENTTARGETINGNONE; }},
      {"no acting ship", [] {}, -1},
      {"halted", [] { OPERATIONSSTATE.OPERATIONSHALTED = -1; }},
      {"an effect queued", [] { OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.COUNT = 1; }},
      {"a confirmation", [] { ASSERT_TRUE(OPERATIONSCONFIRMATIONOPEN(OPERATIONSSTATE.OPERATIONSCONFIRMATION, OPERATIONSPROMPTRELINQUISH, 0)); }},
      {"a feedback", [] { ASSERT_TRUE(OPERATIONSFEEDBACKOPEN(OPERATIONSSTATE.OPERATIONSFEEDBACK, OPERATIONSPROMPTNOREPAIRCONTROL, 0)); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Puts back the map size and scales after each row. Without it, the width of 311 would still
    // apply in the rows that change the height.
    MAPPROJECTIONSAVER projection;
    OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE = OPERATIONSMOVEMENTTARGETINGDESTINATION;
    OPERATIONSSTATE.OPERATIONSHALTED = 0;
    OPERATIONSTACTICALEFFECTINITIALIZE(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS);
    OPERATIONSCONFIRMATIONINITIALIZE(OPERATIONSSTATE.OPERATIONSCONFIRMATION);
    OPERATIONSFEEDBACKINITIALIZE(OPERATIONSSTATE.OPERATIONSFEEDBACK);
    // A close-up left from an earlier frame never survives into this one.
    OPERATIONSSTATE.OPERATIONSMOVEMENTCLOSEUP = OPERATIONSMOVEMENTCLOSEUPRECORD{490, 6, 144, 118, 32, 562, 78, 1.0};
    row.set();
    const auto log = map(row.active, row.impulse, row.move);
    EXPECT_EQ(DRAWLOGPRINTS(log, "Move close-up").size(), row.placed ? 1u : 0u);
    EXPECT_EQ(OPERATIONSSTATE.OPERATIONSMOVEMENTCLOSEUP.SCALE > 0, row.placed);
    // Samples points 7 pixels apart over the whole view, much closer than the inset's size, so a
    // placed inset is certain to be hit and one that should not be there is found wherever it
    // stands.
    bool inside = false;
    for (int64_t y = 0; y < 400; y += 7)
      for (int64_t x = 0; x < 640; x += 7)
        inside = inside || CLIENTMOVEMENTCLOSEUPCONTAINS(OPERATIONSSTATE.OPERATIONSMOVEMENTCLOSEUP, x, y);
    EXPECT_EQ(inside, row.placed) << "containment";
    EXPECT_EQ(BACKEND_CLIPDEPTH, 0);
  }
}

// A campaign mission over the three cruisers: its first site is world
// object 3 (the fleet count), an open hazard objective marks it, and an open
// baseline order with a 120-unit circle has its work sites at its target
// (object 5) and at the second site (object 4).
class TacticalMapCampaign : public TacticalMapShips {
 protected:
  // These three are copied when the fixture is built, before SetUp overwrites the player's
  // campaign and mission in the global presentation state.
  int64_t savedActive = PRESENTATION.CAMPAIGNACTIVE;
  CAMPAIGNMISSIONRUNTIME savedRuntime = PRESENTATION.MISSIONRUNTIME;
  CAMPAIGNSTATE savedState = PRESENTATION.PLAYERCAMPAIGN;
  void SetUp() override {
    TacticalMapShips::SetUp();
    // The three ships hold world objects 0 to 2, so the sites follow at 3 and 4. The assertions
    // fix these numbers because the mission below refers to them.
    ASSERT_EQ(FIXTUREADDOBJECT(*match, WORLDKIND_ASTEROIDS, 400, 200, "First site"), 3);
    ASSERT_EQ(FIXTUREADDOBJECT(*match, WORLDKIND_ASTEROIDS, 300, 900, "Second site"), 4);
    ASSERT_EQ(FIXTUREADDOBJECT(*match, WORLDKIND_ASTEROIDS, 800, 600, "Beacon"), 5);
    CAMPAIGNMISSIONRUNTIME& m = PRESENTATION.MISSIONRUNTIME;
    CAMPAIGNMISSIONRESETRUNTIME(m);
    m.ACTIVE = -1;
    // The sites' world objects start right after the fleet, so with a count of 3, site 0 is object
    // 3 and site 1 is object 4.
    m.FLEETCOUNT = 3;
    m.SITECOUNT = 2;
    // Objective 0 names no target object (-1); its ring goes round the first site. Objective 1
    // names object 5, the beacon, and is made a baseline order below with a radius of its own.
    CAMPAIGNMISSIONSETOBJECTIVE(m, 0, "hold", "Hold in the field.", 12, 1, -1, 0);
    CAMPAIGNMISSIONSETOBJECTIVE(m, 1, "survey", "Survey the beacon.", 2, 1, 5, 0);
    m.OBJECTIVES[1].ORDERKIND = CAMPAIGNORDERBASELINE;
    m.OBJECTIVES[1].RADIUS = 120;
    m.OBJECTIVECOUNT = 2;
    PRESENTATION.PLAYERCAMPAIGN = CAMPAIGNSTATE{};
    // Whether an objective is open is kept in the campaign state and not in the mission runtime,
    // so both records have to agree for the rings to show.
    PRESENTATION.PLAYERCAMPAIGN.OBJECTIVES[0] = PRESENTATION.PLAYERCAMPAIGN.OBJECTIVES[1] = CAMPAIGNOBJECTIVEOPEN;
  }
  void TearDown() override {
    PRESENTATION.CAMPAIGNACTIVE = savedActive;
    PRESENTATION.MISSIONRUNTIME = savedRuntime;
    PRESENTATION.PLAYERCAMPAIGN = savedState;
    TacticalMapShips::TearDown();
  }
  // The first point of every ring drawn, by colour: a ring is 48 dashes, its
  // first from angle 0 at (centre x + radius, centre y).
  std::vector<std::vector<int64_t>> rings() {
    DRAWRECORD_START();
    OPERATIONSMAPDRAWTACTICALMAP(*match, shell, 0, 0, 0, false, false);
    DRAWRECORD_STOP();
    std::vector<std::vector<int64_t>> out;
    size_t dashes = 0;
    for (const DRAWRECORDENTRY& e : DRAWLOGCALLS(DRAWRECORD_LOG(), "BACKEND_LINEEX")) {
      const uint32_t colour = static_cast<uint32_t>(e.ARGS[4]);
      // Keeps just the two ring colours, hazard and work site, so other thick lines on the map are
      // not counted as dashes.
      if (colour != 0xFFFFAA62 && colour != 0xFF88E6C1) continue;
      EXPECT_EQ(e.ARGS[6], 230);
      EXPECT_EQ(e.CLIPWIDTH, 640) << "inside the map clip";
      // The counter moves on with each dash, but only dashes 0, 48, 96 and so on are kept, the
      // first of each ring.
      if (dashes++ % 48 == 0) out.push_back({e.ARGS[0], e.ARGS[1], e.ARGS[4]});
    }
    // A remainder would mean a ring cut short or an extra dash, and each ring after it would be
    // read from the wrong start.
    EXPECT_EQ(dashes % 48, 0u);
    return out;
  }
};

TEST_F(TacticalMapCampaign, SiteRingsOnlyInACampaign) {
  using Rings = std::vector<std::vector<int64_t>>;
  // The first point is the centre in pixels plus the scaled radius: (400, 200) is (200, 60), and
  // 300 * 0.5 adds 150, giving (350, 60).
  const std::vector<int64_t> hazard{200 + 150, 60, 0xFFFFAA62};  // 300 units at 0.5 round (400, 200)
  const std::vector<int64_t> work{400 + 60, 180, 0xFF88E6C1};    // 120 units round the beacon (800, 600)
  const std::vector<int64_t> second{150 + 60, 270, 0xFF88E6C1};  // and round the second site (300, 900)
  PRESENTATION.CAMPAIGNACTIVE = 0;
  EXPECT_EQ(rings(), Rings{}) << "outside a campaign the mission is not read";
  PRESENTATION.CAMPAIGNACTIVE = -1;
  EXPECT_EQ(rings(), (Rings{hazard, work, second}));
  struct Row {
    const char* what;
    std::function<void()> set;
    Rings shown;
  };
  // A fleet count of 29 puts both sites past the six world objects, so only the beacon, found
  // through its target, keeps a ring. A target of -1 drops the beacon's ring and leaves the second
  // site's. A failed mission drops the hazard ring but not the order's.
  const Row rows[] = {
      {"the second site gone", [&] { match->WORLD.OBJECTS[4].ACTIVE = 0; }, {hazard, work}},
      {"the hazard objective done", [] { PRESENTATION.PLAYERCAMPAIGN.OBJECTIVES[0] = 2; }, {work, second}},
      {"the order done", [] { PRESENTATION.PLAYERCAMPAIGN.OBJECTIVES[1] = 2; }, {hazard}},
      {"sites past the world's objects", [] { PRESENTATION.MISSIONRUNTIME.FLEETCOUNT = 29; }, {work}},
      {"a negative site", [] { PRESENTATION.MISSIONRUNTIME.OBJECTIVES[1].TARGET = -1; }, {hazard, second}},
      {"the mission over", [] { PRESENTATION.MISSIONRUNTIME.FAILED = -1; }, {work, second}},
  };
  for (const Row& row : rows) {
    // Rows change the runtime and the campaign state, so both are copied first and written back
    // after the check.
    const CAMPAIGNMISSIONRUNTIME runtime = PRESENTATION.MISSIONRUNTIME;
    const CAMPAIGNSTATE state = PRESENTATION.PLAYERCAMPAIGN;
    row.set();
    EXPECT_EQ(rings(), row.shown) << row.what;
    PRESENTATION.MISSIONRUNTIME = runtime;
    PRESENTATION.PLAYERCAMPAIGN = state;
    // The first row changes the world and not the mission, so its object is switched on again
    // separately; for the other rows this does nothing.
    match->WORLD.OBJECTS[4].ACTIVE = -1;
  }
  EXPECT_EQ(BACKEND_CLIPDEPTH, 0);
}

// The crowded fixture of the map runs, the whole world on the 640 x 300 map
// at 0.7 and 0.35: its mines and pods are drawn as their markers where their rows
// say, its black hole with its ring and marker, its ships of several
// factions.
TEST_F(TacticalMap, TheCrowdedFixtureShowsItsBlackHoleMinesAndPods) {
  const std::unique_ptr<GAMESTATE> crowded = FIXTURECROWDEDMATCH(0);
  ASSERT_NE(crowded, nullptr);
  EXPECT_EQ(crowded->WORLD.COUNT, 30);
  // The argument is the number of world slots to leave free. Six is refused with a null pointer,
  // so a caller has to check the result.
  EXPECT_EQ(nullptr, FIXTURECROWDEDMATCH(6)) << "at most five slots left free";
  std::vector<int64_t> mines, pods, holes;
  int64_t nebulae = 0;
  for (int64_t i = 0; i < crowded->WORLD.COUNT; ++i) {
    const WORLDKIND kind = crowded->WORLD.OBJECTS[i].KIND;
    // Mines and pods share the world kind of a projectile and differ in their hazard record: kind
    // 1 is a mine and another kind counts here as a pod.
    if (kind == WORLDKIND_PROJECTILE && crowded->HAZARDS[i].ACTIVE != 0) (crowded->HAZARDS[i].KIND == 1 ? mines : pods).push_back(i);
    if (kind == WORLDKIND_BLACKHOLE) holes.push_back(i);
    // The kind alone does not name a nebula in one value, so a positive nebula radius is used to
    // recognise one.
    nebulae += WORLDNEBULARADIUS(kind) > 0 ? 1 : 0;
  }
  ASSERT_EQ(mines.size(), 2u);
  ASSERT_EQ(pods.size(), 2u);
  ASSERT_EQ(holes.size(), 1u);
  EXPECT_EQ(nebulae, 3);
  std::vector<int64_t> factions;
  for (int64_t s = 0; s < crowded->SHIPCOUNT; ++s) {
    const int64_t f = INTERFACETHEMEFACTIONFORSHIP(*crowded, s);
    if (std::find(factions.begin(), factions.end(), f) == factions.end()) factions.push_back(f);
  }
  EXPECT_GE(factions.size(), 4u);

  OPERATIONSSTATE.OPERATIONSORIGINX = 0, OPERATIONSSTATE.OPERATIONSORIGINY = 30,
  OPERATIONSSTATE.OPERATIONSMAPXSCALE = 0.7, OPERATIONSSTATE.OPERATIONSMAPYSCALE = 0.35;
  DRAWRECORD_START();
  OPERATIONSMAPDRAWTACTICALMAP(*crowded, shell, 0, 0, 0, false, false);
  DRAWRECORD_STOP();
  const auto& log = DRAWRECORD_LOG();
  // Looks for a call whose first arguments match, so a test can leave out the colour or other
  // trailing values. An entry with fewer arguments than asked for does not match, because
  // std::equal then compares ranges of different length.
  const auto has = [&](const char* call, const std::vector<int64_t>& args) {
    return std::any_of(log.begin(), log.end(), [&](const DRAWRECORDENTRY& e) {
      return e.CALL == call && std::equal(args.begin(), args.end(), e.ARGS.begin(),
                                          e.ARGS.begin() + static_cast<ptrdiff_t>(std::min(args.size(), e.ARGS.size())));
    });
  };
  // Positions are read from the plots and not worked out again, so this checks that the marker is
  // drawn where the plot says. A plot left undrawn would make it meaningless, hence the assertion.
  for (const int64_t m : mines) {
    const OPERATIONSMAPPLOT& p = OPERATIONSSTATE.MAPOBJECTPLOTS[m];
    ASSERT_NE(p.DRAWN, 0) << m;
    EXPECT_TRUE(has("BACKEND_LINE", {p.X - 5, p.Y, p.X, p.Y - 5})) << "mine " << m << ": its diamond";
    EXPECT_TRUE(has("BACKEND_PSET", {p.X, p.Y})) << "mine " << m;
  }
  for (const int64_t m : pods) {
    const OPERATIONSMAPPLOT& p = OPERATIONSSTATE.MAPOBJECTPLOTS[m];
    ASSERT_NE(p.DRAWN, 0) << m;
    EXPECT_TRUE(has("BACKEND_CIRCLE", {p.X, p.Y, 6})) << "pod " << m;
    EXPECT_TRUE(has("BACKEND_CIRCLE", {p.X, p.Y, 2})) << "pod " << m;
  }
  const OPERATIONSMAPPLOT& hole = OPERATIONSSTATE.MAPOBJECTPLOTS[holes[0]];
  ASSERT_NE(hole.DRAWN, 0);
  EXPECT_TRUE(has("BACKEND_CIRCLE", {hole.X, hole.Y, 7, 0xFFECCD8A}));
  EXPECT_TRUE(has("BACKEND_CIRCLE", {hole.X, hole.Y, 3, 0xFFECCD8A}));
  const WORLDOBJECT& h = crowded->WORLD.OBJECTS[holes[0]];
  // The radius is in world units, so it is added to the position before scaling and rounding. Only
  // the start of the ring's first line is compared, since its end depends on how finely the ring
  // is divided.
  const int64_t ringX = static_cast<int64_t>(std::nearbyint((h.X + WORLDSTATICHAZARDRADIUS(WORLDKIND_BLACKHOLE)) * 0.7));
  EXPECT_TRUE(has("BACKEND_LINE", {ringX, hole.Y})) << "its ring starts at angle 0, level with its marker";
  int64_t drawnShips = 0;
  for (const OPERATIONSMAPPLOT& p : OPERATIONSSTATE.MAPSHIPPLOTS) drawnShips += p.DRAWN != 0 ? 1 : 0;
  EXPECT_EQ(drawnShips, 15) << "the whole crowd on the map";
  EXPECT_EQ(BACKEND_CLIPDEPTH, 0);
}

TEST_F(TacticalMap, MapOnlyViewRewordsTheReadyStatus) {
  OPERATIONSSTATE.FRAME.MAPONLYVIEW = -1;
  struct Row {
    const char *text, *shown;
  };
  for (const Row& row : {Row{"Mission power is ready.", "Drag to pan. Pinch to zoom."},
                         Row{"Mission power is ready", "Mission power is ready"},
                         Row{"Select an available command or Relinquish.", "Select an available command or Relinquish."}}) {
    DRAWRECORD_START();
    OPERATIONSMAPDRAWINSTRUCTION(row.text, 0xFF121212, shell);
    DRAWRECORD_STOP();
    const auto prints = DRAWLOGPRINTS(DRAWRECORD_LOG());
    // A single print shows that the match title is left out in this view.
    ASSERT_EQ(prints.size(), 1u);
    EXPECT_EQ(prints[0].TEXT, row.shown);
    EXPECT_EQ(prints[0].ARGS, (std::vector<int64_t>{6, 5, 0xFF121212}));
  }
  // In the normal view the same status must not turn into the touch hint. The last check makes
  // sure that something was printed, so the empty result is not due to an empty heading.
  OPERATIONSSTATE.FRAME.MAPONLYVIEW = 0;
  DRAWRECORD_START();
  OPERATIONSMAPDRAWINSTRUCTION("Mission power is ready.", 0xFF121212, shell);
  DRAWRECORD_STOP();
  EXPECT_TRUE(DRAWLOGPRINTS(DRAWRECORD_LOG(), "Drag to pan. Pinch to zoom.").empty());
  EXPECT_FALSE(DRAWLOGPRINTS(DRAWRECORD_LOG()).empty());
}

// The map-only heading on a phone is one line inside the window by the
// client's fitting rule: a cause whole after a shortened path, any other
// text ended with "..." where it would run out, never cut mid-letter by a
// clip.
TEST_F(TacticalMap, MapOnlyHeadingFitsThePhonesWidth) {
  // A view 360 wide, tall like a phone; the base SetUp opens the 640 x 400 one again for the next
  // test.
  OPENVIEW(360, 640, 360, 640);
  OPERATIONSSTATE.FRAME.MAPONLYVIEW = -1;
  const std::string cause = "Read-only file system.";
  // "end" is what the shown text must finish with, and "whole" says whether it must equal the
  // input. The save message shows the difference: it is shortened, yet its cause at the end
  // survives.
  struct Row {
    const char* what;
    std::string text, end;
    bool whole;
  };
  const Row rows[] = {
      {"a short text stands whole", "Drag to pan.", "Drag to pan.", true},
      {"a long instruction ends in the ellipsis",
       "Pulser control: left-click direct-fire targets, right-click to deallocate, then commit.", "...", false},
      {"a save's cause stays whole",
       "Could not save campaign: Could not save build/vardane_player_campaign_anchor_of_the_long_watch.vdc: " + cause,
       cause, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    DRAWRECORD_START();
    OPERATIONSMAPDRAWINSTRUCTION(row.text, 0xFF121212, shell);
    DRAWRECORD_STOP();
    const auto prints = DRAWLOGPRINTS(DRAWRECORD_LOG());
    ASSERT_EQ(prints.size(), 1u);
    const std::string& shown = prints[0].TEXT;
    EXPECT_EQ(shown == row.text, row.whole) << shown;
    // The text starts at x 6 and keeps the same margin on the right, so it may be at most 348
    // pixels wide here.
    EXPECT_LE(6 + BACKEND_GETTEXTWIDTH(shown), 360 - 6) << shown;
    // Checked first because the subtraction below is unsigned and would wrap round for a text
    // shorter than the expected end.
    ASSERT_GE(shown.size(), row.end.size());
    EXPECT_EQ(shown.substr(shown.size() - row.end.size()), row.end) << shown;
  }
  OPERATIONSSTATE.FRAME.MAPONLYVIEW = 0;
}

// A contact's name tag is its whole name, the role at its end kept as the
// chart keeps it, wherever the map has room; a map too narrow for it ends
// the name in "..." at its edge.
TEST_F(TacticalMap, ContactNameTagsAreWholeWhereTheMapHasRoom) {
  // The name has "..." inside it already, so the test compares the whole text to tell a full name
  // from a shortened one and does not just search for the dots.
  const std::string name = "Hold the Gate While the... Distress Beacon";
  object(2, WORLDKIND_PLANET, 60, 150, name.c_str());
  OPERATIONSSTATE.OPERATIONSDISPLAY.TAGMODE = OPERATIONSTAGNAME;
  struct Row {
    int64_t mapwidth;
    bool whole;
  };
  // The tag needs 5 free pixels on each side of its text. A map of exactly that width still shows
  // the whole name; one pixel less has to shorten it.
  const int64_t wide = BACKEND_GETTEXTWIDTH(name) + 10;
  for (const Row& row : {Row{640, true}, Row{wide, true}, Row{wide - 1, false}, Row{160, false}}) {
    SCOPED_TRACE(row.mapwidth);
    OPERATIONSSTATE.OPERATIONSMAPWIDTH = row.mapwidth;
    // The old tag and its reserved space are removed, or the tag of the wider map would stand in
    // the way of the new one.
    OPERATIONSSTATE.MAPOBJECTPLOTS[2].TAGPLACED = 0;
    OPERATIONSSTATE.MAPRESERVEDRECTANGLES.COUNT = 0;
    OPERATIONSMAPPLACETAGS(*game);
    const OPERATIONSMAPPLOT& plot = OPERATIONSSTATE.MAPOBJECTPLOTS[2];
    ASSERT_NE(plot.TAGPLACED, 0);
    EXPECT_EQ(plot.TAGTEXT == name, row.whole) << plot.TAGTEXT;
    if (!row.whole) {
      EXPECT_EQ(plot.TAGTEXT.substr(plot.TAGTEXT.size() - 3), "...");
    }
    EXPECT_LE(plot.TAGX + BACKEND_GETTEXTWIDTH(plot.TAGTEXT), row.mapwidth - 5) << plot.TAGTEXT;
  }
  OPERATIONSSTATE.OPERATIONSMAPWIDTH = 640;
}

}  // namespace
