#include "client/operations/tacticalmap.h"

#include <gtest/gtest.h>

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
#include "client/operations/mapcamera.h"
#include "client/operations/shipsymbol.h"
#include "client/presentation/vocabulary.h"
#include "platform/draw.h"
#include "platform/drawrecord.h"
#include "rules/sensors.h"
#include "rules/tractor.h"
#include "support/match_builder.h"
#include "weapons/deflectors.h"
#include "mapprojectionsaver.h"
#include "support/drawlog.h"
#include "support/headlessdisplay.h"

namespace {

class TacticalMap : public HeadlessDisplay {
 protected:
  std::unique_ptr<GAMESTATE> game = std::make_unique<GAMESTATE>();
  INTERFACETHEMEPROFILE shell;
  MAPPROJECTIONSAVER savedProjection;
  OPERATIONSDISPLAYSTATE savedDisplay{};

  void SetUp() override {
    HeadlessDisplay::SetUp();
    OPENVIEW(640, 400, 640, 400);
    savedDisplay = OPERATIONSDISPLAY;
    OPERATIONSMAPTOP = 30, OPERATIONSMAPWIDTH = 640, OPERATIONSMAPHEIGHT = 300;
    OPERATIONSORIGINX = 0, OPERATIONSORIGINY = 30, OPERATIONSMAPXSCALE = 1, OPERATIONSMAPYSCALE = 1;
    shell.MAPGRID = 0xFF070707;
    shell.SECONDARYTEXT = 0xFF040404;
    shell.BODYTEXT = 0xFF030303;
    shell.THEME.SHADOW = 0xFF020202;
    OPERATIONSMAPCLEARPLOTS();
    CONTENTSELECTION = 1;
  }
  void TearDown() override {
    DRAWRECORD_STOP();
    OPERATIONSDISPLAY = savedDisplay;
    OPERATIONSMAPCLEARPLOTS();
    HeadlessDisplay::TearDown();
  }
  std::vector<DRAWRECORDENTRY> grid() {
    DRAWRECORD_START();
    OPERATIONSMAPDRAWGRID(shell);
    DRAWRECORD_STOP();
    return DRAWRECORD_LOG();
  }
  void object(int64_t i, int64_t kind, int64_t x, int64_t y, const char* name) {
    game->WORLD.OBJECTS[i] = WORLDOBJECT{-1, kind, static_cast<double>(x), static_cast<double>(y), 0, 0};
    game->OBJECTNAME[i].SET(name);
    if (game->WORLD.COUNT <= i) game->WORLD.COUNT = i + 1;
    MAPOBJECTPLOTS[i].DRAWN = -1;
    MAPOBJECTPLOTS[i].X = x;
    MAPOBJECTPLOTS[i].Y = y;
  }
};

TEST_F(TacticalMap, GridStartsInsideTheMapWhateverTheOrigin) {
  OPERATIONSDISPLAY.GRID = 0;
  EXPECT_TRUE(grid().empty());
  OPERATIONSDISPLAY.GRID = 255;
  const int64_t sx = OPERATIONSDISPLAYGRIDSPACING(40, 1.0);
  ASSERT_GT(sx, 0);
  for (const int64_t origin : {-1, -45, -400, 0, 13, 95}) {
    OPERATIONSORIGINX = origin;
    const auto log = grid();
    ASSERT_FALSE(log.empty());
    const int64_t first = log[0].ARGS[0];
    EXPECT_GE(first, 0) << origin;
    EXPECT_LE(first, sx - 1) << origin;
    EXPECT_EQ(((first - origin) % sx + sx) % sx, 0) << origin;
    EXPECT_EQ(log[0].ARGS, (std::vector<int64_t>{first, 30, first, 329, 0xFF070707}));
  }
  // Rows from the map's top, lined up with the origin.
  OPERATIONSORIGINX = 0;
  OPERATIONSORIGINY = 30 - 7;
  const auto rows = DRAWLOGCALLS(grid(), "BACKEND_LINE");
  bool firstRow = false;
  for (const auto& e : rows)
    if (e.ARGS[0] == 0 && e.ARGS[2] == 639) {
      EXPECT_EQ(e.ARGS[1], 30 + sx - 7);
      firstRow = true;
      break;
    }
  EXPECT_TRUE(firstRow);
}

TEST_F(TacticalMap, ARowSpacingBelowOneIsOne) {
  OPERATIONSDISPLAY.GRID = 255;
  OPERATIONSMAPHEIGHT = 5;
  OPERATIONSMAPYSCALE = 0.001;  // rows below a pixel apart
  const int64_t sy = OPERATIONSDISPLAYGRIDSPACING(40, OPERATIONSMAPYSCALE);
  if (sy > 0) GTEST_SKIP() << "this spacing gives " << sy;
  size_t rows = 0;
  for (const auto& e : grid())
    if (e.ARGS[1] == e.ARGS[3]) ++rows;
  EXPECT_EQ(rows, 5u);  // one row a pixel over the five rows of the map
}

TEST_F(TacticalMap, DuplicateContactTextsTagOnlyTheLowerIndex) {
  object(2, 1, 100, 100, "Rock");
  object(3, 1, 400, 200, "Other rock");
  object(4, 3, 300, 100, "Rock");
  object(5, 2, 500, 250, "");  // a projectile: never deduplicated
  object(6, 2, 550, 250, "");
  game->DRONES[5].ACTIVE = -1;
  game->DRONES[6].ACTIVE = -1;
  struct Row {
    uint8_t mode;
    std::vector<int64_t> tagged;
  };
  for (const Row& row : {Row{2, {2, 4, 5, 6}}, Row{1, {2, 3, 5, 6}}, Row{0, {2, 3, 4, 5, 6}}, Row{3, {}}}) {
    for (OPERATIONSMAPPLOT& p : MAPOBJECTPLOTS) p.TAGPLACED = 0, p.TAGTEXT.clear();
    MAPRESERVEDRECTANGLES.COUNT = 0;
    OPERATIONSDISPLAY.TAGMODE = row.mode;
    OPERATIONSMAPPLACETAGS(*game);
    std::vector<int64_t> tagged;
    for (int64_t i = 0; i < GAMEMAXOBJECTS; ++i)
      if (MAPOBJECTPLOTS[i].TAGPLACED != 0) tagged.push_back(i);
    EXPECT_EQ(tagged, row.tagged) << "mode " << int(row.mode);
  }
  OPERATIONSDISPLAY.TAGMODE = 2;
  for (OPERATIONSMAPPLOT& p : MAPOBJECTPLOTS) p.TAGPLACED = 0;
  OPERATIONSMAPPLACETAGS(*game);
  EXPECT_EQ(MAPOBJECTPLOTS[2].TAGTEXT, "Debris");
  EXPECT_EQ(MAPOBJECTPLOTS[5].TAGTEXT, "SD");
}

TEST_F(TacticalMap, ShipTagsByModeAndTheirDrawing) {
  game->SHIPCOUNT = 2;
  game->SHIPS[0].NAME.SET("Warden");
  game->SHIPS[0].CLASSCODE.SET("BX-2");
  MAPSHIPPLOTS[0] = OPERATIONSMAPPLOT{-1, 200, 150, 0, 0, 0, {}};
  OPERATIONSRESERVELAYOUTRECTANGLE(MAPRESERVEDRECTANGLES, 179, 129, 221, 171);
  const std::pair<uint8_t, const char*> modes[] = {{0, "1"}, {1, "Warden"}, {2, "BX-2"}};
  for (const auto& [mode, text] : modes) {
    MAPSHIPPLOTS[0].TAGPLACED = 0;
    MAPRESERVEDRECTANGLES.COUNT = 1;
    OPERATIONSDISPLAY.TAGMODE = mode;
    OPERATIONSMAPPLACETAGS(*game);
    EXPECT_NE(MAPSHIPPLOTS[0].TAGPLACED, 0);
    EXPECT_EQ(MAPSHIPPLOTS[0].TAGTEXT, text);
    EXPECT_GE(MAPSHIPPLOTS[0].TAGY, 30 + 4);  // inside the map area
  }
  DRAWRECORD_START();
  OPERATIONSMAPDRAWTAGS(shell);
  DRAWRECORD_STOP();
  const auto& log = DRAWRECORD_LOG();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].CALL, "BACKEND_LINE");
  EXPECT_EQ(log[0].ARGS[4], 0xFF040404);
  EXPECT_EQ(log[0].ARGS[2], MAPSHIPPLOTS[0].TAGX - 3);  // the tag is right of the ship
  EXPECT_EQ(log[1].CALL, "BACKEND_RECT");
  EXPECT_EQ(log[1].ARGS[4], 0xFF020202);
  EXPECT_EQ(log[2].TEXT, "BX-2");
  EXPECT_EQ(log[2].ARGS[2], 0xFF030303);
}

// The instruction line, row by row: each row sets its condition on a clean
// state, and every row above it would win if also set.
TEST_F(TacticalMap, InstructionLineRows) {
  struct Row {
    std::function<void()> set;
    const char *own, *earlier;
    bool closeUp = false, compact = false, pending = false;
    int64_t impulse = 0, move = 0;
  };
  const auto clear = [] {
    OPERATIONSTACTICALEFFECTINITIALIZE(OPERATIONSTACTICALEFFECTS);
    OPERATIONSCRITICALNOTICES.COUNT = 0;
    CLIENT.FRAME.FRAMESTARTCAMPAIGNACTIONS = 0;
    CAMPAIGNACTIONMODE = 0;
    OPERATIONSMOVEMENTTARGETINGMODE = 0;
    OPERATIONSTRACTORMODE = 0;
    OPERATIONSTRANSPORTERTEAMMODE = 0;
    OPERATIONSDEPLOYMENTMODE = 0;
    CLIENT.SCANTARGETING = 0;
    CLIENT.WEAPONCONTROLMODE = 0;
    CLIENT.OPERATIONSHALTED = 0;
    CLIENT.OPERATIONSSTATUSTEXT = "Select a destination within movement range.";
  };
  const Row rows[] = {
      {[] { OPERATIONSTACTICALEFFECTS.COUNT = 1; }, "Tactical effect resolving.", "Tactical effect resolving."},
      {[] { OPERATIONSCRITICALNOTICES.COUNT = 1; }, "Critical damage alert resolving.", "Critical damage alert resolving."},
      {[] { CLIENT.FRAME.FRAMESTARTCAMPAIGNACTIONS = -1; }, "Choose a mission action.", "Choose a mission action."},
      {[] { CAMPAIGNACTIONMODE = 1; }, "Select a destination within movement range.",
       "Select a destination within movement range."},
      {[] { OPERATIONSMOVEMENTTARGETINGMODE = 1; }, "Select a destination within movement range.",
       "Select a destination within movement range."},
      {[] { OPERATIONSMOVEMENTTARGETINGMODE = 1; }, "Choose a point on the map or use the close-up for finer aim.",
       "Choose a point on the map or use the close-up for finer aim.", true},
      {[] { OPERATIONSTRACTORMODE = 1; }, "Tow field: select a movable contact inside the displayed range.",
       "Tractor beam: select a movable contact inside the displayed range."},
      {[] { OPERATIONSTRACTORMODE = 2; }, "Tractor destination: select a point inside the target-centred ring.",
       "Tractor destination: select a point inside the target-centred ring."},
      {[] { OPERATIONSTRANSPORTERTEAMMODE = 2; }, "Select a visible ship within transport range.",
       "Select a visible ship within transport range."},
      {[] { OPERATIONSDEPLOYMENTMODE = 1; }, "Choose a deployment point inside the ring.",
       "Choose a deployment point inside the ring."},
      {[] { CLIENT.SCANTARGETING = -1; }, "Select a target within survey array range.",
       "Select a target within sensor range."},
      {[] { CLIENT.WEAPONCONTROLMODE = 1; },
       "Burst missile control: left-click targets to allocate, right-click to deallocate, then commit.",
       "Photon control: left-click targets to allocate, right-click to deallocate, then commit."},
      {[] { CLIENT.WEAPONCONTROLMODE = 2; },
       "Pulse cannon control: left-click direct-fire targets, right-click to deallocate, then commit.",
       "Pulser control: left-click direct-fire targets, right-click to deallocate, then commit."},
      {[] { CLIENT.WEAPONCONTROLMODE = 4; },
       "Arc cannon control: left-click direct-fire targets, right-click to deallocate, then commit.",
       "Disruptor control: left-click direct-fire targets, right-click to deallocate, then commit."},
      {[] { CLIENT.WEAPONCONTROLMODE = 3; },
       "Plasma launcher control: left-click targets, right-click to deallocate, then commit.",
       "Plasma control: left-click targets, right-click to deallocate, then commit."},
      {[] { CLIENT.WEAPONCONTROLMODE = 5; },
       "Seeker drone control: left-click targets, right-click to deallocate, then commit.",
       "Drone control: left-click targets, right-click to deallocate, then commit."},
      {[] { CLIENT.OPERATIONSSTATUSTEXT = "Pending."; }, "Pending.", "Pending.", false, true, true},
      {[] {}, "Use Move to select a destination. Relinquish when finished.",
       "Use Move to select a destination. Relinquish when finished.", false, true, false, 0, 20},
      {[] {}, "Use Move to select a destination. Relinquish when finished.",
       "Use Move to select a destination. Relinquish when finished.", false, false, true, 5, 0},
      {[] {}, "Select an available command or Relinquish.", "Select an available command or Relinquish."},
      {[] { CLIENT.OPERATIONSHALTED = -1; }, "", ""},
  };
  for (const Row& row : rows) {
    for (const int64_t content : {1, 0}) {
      clear();
      CONTENTSELECTION = content;
      row.set();
      uint32_t colour = 0xFF010101;
      EXPECT_EQ(OPERATIONSMAPINSTRUCTIONTEXT(row.closeUp, row.compact, row.pending, row.impulse, row.move, colour),
                content ? row.own : row.earlier);
      EXPECT_EQ(colour, row.compact && row.pending ? 0xFFB4DCB4u : 0xFF010101u) << row.own;
    }
  }
  clear();
  CLIENT.OPERATIONSSTATUSTEXT.clear();
  CONTENTSELECTION = 1;
}

TEST_F(TacticalMap, AllocationColours) {
  const uint32_t colours[] = {0, 0xFF64FF64, 0xFF64FF64, 0xFFFFAA46, 0xFFFF5050, 0xFF64E6FF, 0};
  for (int64_t mode = 0; mode <= 6; ++mode) EXPECT_EQ(OPERATIONSMAPALLOCATIONCOLOR(mode), colours[mode]) << mode;
}

// Three cruisers: 0 acting at (100, 100), 1 inside its 750-unit sensor
// radius, 2 far beyond it; the map shows 1000 x 1000 world units at scale 0.5.
class TacticalMapShips : public TacticalMap {
 protected:
  std::unique_ptr<GAMESTATE> match = FIXTUREMATCH();
  void SetUp() override {
    TacticalMap::SetUp();
    OPERATIONSMAPTOP = 0, OPERATIONSMAPWIDTH = 640, OPERATIONSMAPHEIGHT = 400;
    OPERATIONSORIGINX = 0, OPERATIONSORIGINY = 0, OPERATIONSMAPXSCALE = 0.5, OPERATIONSMAPYSCALE = 0.3;
    ASSERT_EQ(FIXTUREADDSHIP(*match, FIXTURESHIP::CRUISER, 1, 100, 100, "Acting"), 0);
    ASSERT_EQ(FIXTUREADDSHIP(*match, FIXTURESHIP::CRUISER, 2, 600, 100, "Near"), 1);
    ASSERT_EQ(FIXTUREADDSHIP(*match, FIXTURESHIP::CRUISER, 2, 1200, 1200, "Far"), 2);
    ASSERT_TRUE(FIXTUREBEGINOPERATIONS(*match));
    for (int64_t s = 0; s < 3; ++s) {
      ENERGYBANK& sensors = match->SHIPS[s].ENERGY.BANKS[match->SHIPS[s].SENSORBANK];
      sensors.ALLOCATED = sensors.REQUIRED;
    }
    ASSERT_GT(GAMEGETACTIVESENSORRADIUS(*match), 500.0);
    ASSERT_LT(GAMEGETACTIVESENSORRADIUS(*match), 1500.0);
    CLIENT.WEAPONCONTROLMODE = 0;
  }
  void TearDown() override {
    CLIENT.WEAPONCONTROLMODE = 0;
    OPERATIONSTRACTORMODE = 0;
    OPERATIONSTRACTORTARGETOBJECTINDEX = -1;
    OPERATIONSMOVEMENTTARGETINGMODE = 0;
    BRIDGECAMERA = CLIENTMAPCAMERA{};
    TacticalMap::TearDown();
  }
  std::vector<DRAWRECORDENTRY> ships(int64_t active) {
    OPERATIONSMAPCLEARPLOTS();
    DRAWRECORD_START();
    OPERATIONSMAPDRAWSHIPS(*match, active);
    DRAWRECORD_STOP();
    return DRAWRECORD_LOG();
  }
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
  const std::vector<DRAWRECORDENTRY> anonymous = symbolAt(fx, fy, "", 0, 0, 0, false);
  const std::vector<DRAWRECORDENTRY> named = symbolAt(fx, fy, far.CLASSCODE.VIEW(), far.CLASSCHAR, 2, 0, false);
  const auto log = ships(0);
  ASSERT_NE(MAPSHIPPLOTS[2].DRAWN, 0);
  EXPECT_EQ(MAPSHIPPLOTS[2].X, fx);
  EXPECT_EQ(MAPSHIPPLOTS[2].Y, fy);
  // The far ship's calls come last and are the anonymous symbol's.
  ASSERT_GE(log.size(), anonymous.size());
  std::vector<DRAWRECORDENTRY> tail(log.end() - static_cast<ptrdiff_t>(anonymous.size()), log.end());
  for (size_t i = 0; i < anonymous.size(); ++i) EXPECT_EQ(tail[i].ARGS, anonymous[i].ARGS) << i;
  if (far.CLASSCHAR != 0 || !far.CLASSCODE.EMPTY()) {
    bool differs = named.size() != anonymous.size();
    for (size_t i = 0; !differs && i < named.size(); ++i) differs = named[i].ARGS != anonymous[i].ARGS;
    EXPECT_TRUE(differs);
  }
  EXPECT_EQ(MAPRESERVEDRECTANGLES.COUNT, 3);
  // Concealed by signal masking: neither drawn, recorded nor reserved.
  match->SHIPS[1].CONCEALED = -1;
  match->SHIPS[1].MASKING.CONFIGURED = 0;
  ships(0);
  EXPECT_EQ(MAPSHIPPLOTS[1].DRAWN, 0);
  EXPECT_EQ(MAPRESERVEDRECTANGLES.COUNT, 2);
}

TEST_F(TacticalMapShips, WithoutAnActingShipEveryShipShowsItsClass) {
  match->SHIPS[1].CONCEALED = -1;
  ships(-1);
  for (int64_t s = 0; s < 3; ++s) EXPECT_NE(MAPSHIPPLOTS[s].DRAWN, 0) << s;
  const CLONESHIP& far = match->SHIPS[2];
  const auto log = ships(-1);
  const auto named = symbolAt(600, 360, far.CLASSCODE.VIEW(), far.CLASSCHAR, 2,
                              DEFLECTORGETDISPLAYSTATE(far.DEFLECTOR, far.DEFLECTORRESERVE, far.DEFLECTORRESERVESTART),
                              false);
  std::vector<DRAWRECORDENTRY> tail(log.end() - static_cast<ptrdiff_t>(named.size()), log.end());
  for (size_t i = 0; i < named.size(); ++i) EXPECT_EQ(tail[i].ARGS, named[i].ARGS) << i;
  // No counts without an acting ship, even with a weapon under control.
  CLIENT.WEAPONCONTROLMODE = 1;
  match->SHIPS[0].FIRECONTROL[FIRECONTROLPLAN_PHOTON].ROUNDS[match->SHIPS[1].WORLDOBJECT] = 2;
  EXPECT_TRUE(DRAWLOGPRINTS(ships(-1)).empty());
}

TEST_F(TacticalMapShips, AllocationCountsInTheWeaponsColour) {
  const int64_t nearObject = match->SHIPS[1].WORLDOBJECT;
  const int64_t rock = FIXTUREADDOBJECT(*match, 1, 200, 500, "Rock");
  ASSERT_GE(rock, 0);
  struct Row {
    int64_t mode;
    int plan;
    uint32_t colour;
  };
  for (const Row& row : {Row{1, FIRECONTROLPLAN_PHOTON, 0xFF64FF64}, Row{3, FIRECONTROLPLAN_PLASMA, 0xFFFFAA46},
                         Row{4, FIRECONTROLPLAN_DISRUPTOR, 0xFFFF5050}, Row{5, FIRECONTROLPLAN_DRONE, 0xFF64E6FF}}) {
    for (FIRECONTROLRECORD& f : match->SHIPS[0].FIRECONTROL) f = FIRECONTROLRECORD{};
    match->SHIPS[0].FIRECONTROL[row.plan].ROUNDS[nearObject] = 3;
    match->SHIPS[0].FIRECONTROL[row.plan].ROUNDS[rock] = 2;
    CLIENT.WEAPONCONTROLMODE = row.mode;
    const auto prints = DRAWLOGPRINTS(ships(0), "3");
    ASSERT_EQ(prints.size(), 1u) << row.mode;
    EXPECT_EQ(prints[0].ARGS, (std::vector<int64_t>{300 - 12, 30 - 22, row.colour}));
    EXPECT_EQ(MAPRESERVEDRECTANGLES.COUNT, 6);  // a square and a count box each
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
  BRIDGECAMERA = CLIENTMAPCAMERA{};
  BRIDGECAMERA.FITPENDING = -1;  // a fit asked for: the frame collects
  ships(0);
  EXPECT_EQ(BRIDGECAMERA.FITCOUNT, 3);
  BRIDGECAMERA = CLIENTMAPCAMERA{};
  BRIDGECAMERA.FITPENDING = -1;  // a fit asked for: the frame collects
  match->SHIPS[1].CONCEALED = -1;
  ships(0);
  EXPECT_EQ(BRIDGECAMERA.FITCOUNT, 2);
  // A drone, a mine, a rock and a rock above the map.
  const int64_t drone = FIXTUREADDOBJECT(*match, 2, 400, 400, "");
  const int64_t mine = FIXTUREADDOBJECT(*match, 2, 500, 400, "");
  const int64_t rock = FIXTUREADDOBJECT(*match, 1, 600, 600, "Rock");
  const int64_t high = FIXTUREADDOBJECT(*match, 1, 600, -600, "High");
  ASSERT_GE(high, 0);
  match->DRONES[drone].ACTIVE = -1;
  match->HAZARDS[mine].ACTIVE = -1;
  match->HAZARDS[mine].KIND = 1;
  BRIDGECAMERA = CLIENTMAPCAMERA{};
  BRIDGECAMERA.FITPENDING = -1;  // a fit asked for: the frame collects
  OPERATIONSMAPCLEARPLOTS();
  DRAWRECORD_START();
  OPERATIONSMAPDRAWPROJECTILES(*match, shell);
  DRAWRECORD_STOP();
  EXPECT_EQ(BRIDGECAMERA.FITCOUNT, 0);
  const auto dots = DRAWLOGCALLS(DRAWRECORD_LOG(), "BACKEND_CIRCLE");
  ASSERT_GE(dots.size(), 1u);
  EXPECT_EQ(dots[0].ARGS, (std::vector<int64_t>{200, 120, 4, 0xFF5AE6FF, 1}));
  EXPECT_NE(MAPOBJECTPLOTS[drone].DRAWN, 0);
  EXPECT_NE(MAPOBJECTPLOTS[mine].DRAWN, 0);
  EXPECT_EQ(MAPRESERVEDRECTANGLES.COUNT, 2);
  OPERATIONSMAPDRAWPASSIVECONTACTS(*match);
  EXPECT_EQ(BRIDGECAMERA.FITCOUNT, 2);  // the rock and the high rock, not the ships' own objects
  EXPECT_NE(MAPOBJECTPLOTS[rock].DRAWN, 0);
  EXPECT_EQ(MAPOBJECTPLOTS[rock].Y, 180);
  EXPECT_EQ(MAPOBJECTPLOTS[high].DRAWN, 0);  // off the map: collected, not drawn
  EXPECT_EQ(MAPOBJECTPLOTS[match->SHIPS[0].WORLDOBJECT].DRAWN, 0);
}

TEST_F(TacticalMapShips, RangeMarksOfTheSubModes) {
  const auto ranges = [&](int64_t active, int64_t impulse, int64_t move) {
    DRAWRECORD_START();
    OPERATIONSMAPDRAWRANGES(*match, active, impulse, move);
    DRAWRECORD_STOP();
    std::vector<DRAWRECORDENTRY> out;
    for (const auto& e : DRAWRECORD_LOG())
      if (e.CALL != "BACKEND_SETCLIP" && e.CALL != "BACKEND_RESETCLIP") out.push_back(e);
    return out;
  };
  const auto colours = [](const std::vector<DRAWRECORDENTRY>& log) {
    std::vector<int64_t> out;
    for (const auto& e : log) {
      const int64_t c = e.CALL == "BACKEND_CIRCLE" ? e.ARGS[3] : e.ARGS[4];
      if (out.empty() || out.back() != c) out.push_back(c);
    }
    return out;
  };
  OPERATIONSMOVEMENTTARGETINGMODE = 1;
  EXPECT_EQ(colours(ranges(0, 20, 40)), (std::vector<int64_t>{0xFF66DFFF, 0xFFFFCC66}));
  EXPECT_EQ(colours(ranges(0, 40, 40)), (std::vector<int64_t>{0xFFFFCC66}));
  EXPECT_EQ(colours(ranges(0, 20, 0)), (std::vector<int64_t>{0xFFFFCC66}));
  EXPECT_TRUE(ranges(0, 0, 0).empty());
  EXPECT_TRUE(ranges(-1, 20, 40).empty());  // no acting ship
  // Tow field mode wins over the movement rings: its circle or nothing.
  OPERATIONSTRACTORMODE = 1;
  int64_t tow = 0;
  const bool hasTow = GAMEGETACTIVETRACTORRANGE(*match, tow);
  const auto towLog = ranges(0, 20, 40);
  if (hasTow) {
    ASSERT_EQ(towLog.size(), 1u);
    EXPECT_EQ(towLog[0].ARGS, (std::vector<int64_t>{50, 30, static_cast<int64_t>(std::nearbyint(tow * 0.5)), 0xFF6EDCEB, 0}));
  } else {
    EXPECT_TRUE(towLog.empty());
  }
  // The destination ring about the chosen contact, 40 units at scale 0.5.
  OPERATIONSTRACTORMODE = 2;
  OPERATIONSTRACTORTARGETOBJECTINDEX = match->SHIPS[1].WORLDOBJECT;
  EXPECT_EQ(ranges(0, 20, 40)[0].ARGS, (std::vector<int64_t>{300, 30, 20, 0xFF6EDCEB, 0}));
  OPERATIONSTRACTORMODE = 0;
  OPERATIONSTRACTORTARGETOBJECTINDEX = -1;
  OPERATIONSMOVEMENTTARGETINGMODE = 0;
  EXPECT_TRUE(ranges(0, 20, 40).empty());
}

TEST_F(TacticalMapShips, StaticHazardRingsSkipNebulae) {
  FIXTUREADDOBJECT(*match, 8, 300, 300, "Ion");
  FIXTUREADDOBJECT(*match, 9, 500, 500, "Hole");
  DRAWRECORD_START();
  OPERATIONSMAPDRAWHAZARDRINGS(*match);
  DRAWRECORD_STOP();
  std::vector<int64_t> colours;
  for (const auto& e : DRAWRECORD_LOG())
    if (e.CALL != "BACKEND_SETCLIP" && e.CALL != "BACKEND_RESETCLIP") colours.push_back(e.ARGS[4]);
  ASSERT_FALSE(colours.empty());
  for (const int64_t c : colours) EXPECT_EQ(c, 0xFFECCD8A);
}

TEST_F(TacticalMapShips, TheWholeMapTagsNothingOnceTheMatchIsDecided) {
  OPERATIONSDISPLAY.TAGMODE = 1;
  FIXTUREADDOBJECT(*match, 1, 800, 500, "Rock");
  const auto tagged = [&] {
    OPERATIONSMAPDRAWTACTICALMAP(*match, shell, 0, 0, 0);
    int64_t n = 0;
    for (const OPERATIONSMAPPLOT& p : MAPSHIPPLOTS) n += p.TAGPLACED != 0 ? 1 : 0;
    for (const OPERATIONSMAPPLOT& p : MAPOBJECTPLOTS) n += p.TAGPLACED != 0 ? 1 : 0;
    return n;
  };
  EXPECT_EQ(tagged(), 4);  // the three ships (the far one anonymous) and the rock
  EXPECT_NE(MAPSHIPPLOTS[0].DRAWN, 0);
  CLIENT.MATCHRESULTSHOWN = 1;
  EXPECT_EQ(tagged(), 0);
  EXPECT_NE(MAPSHIPPLOTS[0].DRAWN, 0);  // still drawn
  CLIENT.MATCHRESULTSHOWN = 0;
  match->TURNCOMPLETE = -1;
  EXPECT_EQ(tagged(), 0);
  match->TURNCOMPLETE = 0;
  EXPECT_EQ(BACKEND_CLIPDEPTH, 0);  // every clip pushed was popped
}

TEST_F(TacticalMap, MapOnlyViewRewordsTheReadyStatus) {
  CLIENT.FRAME.MAPONLYVIEW = -1;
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
    ASSERT_EQ(prints.size(), 1u);
    EXPECT_EQ(prints[0].TEXT, row.shown);
    EXPECT_EQ(prints[0].ARGS, (std::vector<int64_t>{6, 5, 0xFF121212}));
    EXPECT_EQ(prints[0].CLIPX, 4);
    EXPECT_EQ(prints[0].CLIPWIDTH, 640 - 8);
  }
  CLIENT.FRAME.MAPONLYVIEW = 0;
  DRAWRECORD_START();
  OPERATIONSMAPDRAWINSTRUCTION("Mission power is ready.", 0xFF121212, shell);
  DRAWRECORD_STOP();
  EXPECT_TRUE(DRAWLOGPRINTS(DRAWRECORD_LOG(), "Drag to pan. Pinch to zoom.").empty());
  EXPECT_FALSE(DRAWLOGPRINTS(DRAWRECORD_LOG()).empty());
}

}  // namespace
