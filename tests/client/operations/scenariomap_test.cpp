/*
 * Checks the scenario map by recording the drawing calls it makes and comparing their order,
 * coordinates, colours and texts. The fixture fills world slots, draws once with the recorder
 * running and hands back the log, from which each test picks the circles, lines or prints it
 * needs. Given a rectangle, the map is a chart fitted into it with a margin of 40 pixels and a
 * scale bar where one fits; given none, it is the inspection without a bar. Expected positions
 * follow from that fit, so a change of margin or rounding shows up in many tests at once.
 */
#include "client/operations/scenariomap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "scenarioworld/scenarioworld.h"
#include "platform/drawrecord.h"
#include "ships/interfacetheme.h"
#include "support/drawlog.h"
#include "support/headlessdisplay.h"

namespace {

class ScenarioMap : public HeadlessDisplay {
 protected:
  std::unique_ptr<SCENARIOWORLDSTATE> world = std::make_unique<SCENARIOWORLDSTATE>();
  INTERFACETHEMEPROFILE profile;
  // Less the margin of 40 on each side this leaves 520 by 280 pixels, so a world of 520 by 280
  // units is drawn at exactly one pixel per unit.
  CLIENTRECT chart{10, 20, 600, 360};

  void SetUp() override {
    HeadlessDisplay::SetUp();
    OPENVIEW(640, 400, 640, 400);
    // Three different colours, so that an expected value tells which theme field a call took it
    // from.
    profile.THEME.EMPHASIS = 0xFF0A0A0A;
    profile.BODYTEXT = 0xFF0B0B0B;
    profile.SECONDARYTEXT = 0xFF0C0C0C;
  }
  void TearDown() override {
    DRAWRECORD_STOP();
    HeadlessDisplay::TearDown();
  }
  // A new world instead of emptied slots: nothing from the previous row of a table, such as
  // terrain cells, can carry over.
  void clear() { world = std::make_unique<SCENARIOWORLDSTATE>(); }
  // Neutron stars at (0, 0) and at the far corner that the fit maps onto the
  // chart's inner rectangle (its size less the margin of 40 all round) at
  // `scale` pixels per unit, so that the world's origin lies 40 pixels into
  // the rectangle.
  void corners(int64_t first, double scale, const CLIENTRECT& into) {
    // The 80 below is the margin on both sides. For the chart at scale 2 the far star goes to (520
    // / 2, 280 / 2) = (260, 140), and fitting that extent gives the scale back.
    put(first, WORLDKIND_NEUTRONSTAR, 0, 0, "Origin", "");
    put(first + 1, WORLDKIND_NEUTRONSTAR, static_cast<double>(into.WIDTH - 80) / scale, static_cast<double>(into.HEIGHT - 80) / scale,
        "Corner", "");
  }
  // Writes one slot directly, replacing what was there. Objects start active; a test that wants an
  // inactive one clears ACTIVE afterwards.
  void put(int64_t i, WORLDKIND kind, double x, double y, const char* name, const char* code, int64_t team = 0) {
    world->WORLD.OBJECTS[i] = WORLDOBJECT{-1, kind, x, y, 0, 0};
    world->NAMES[i] = name;
    world->TEMPLATECODES[i] = code;
    world->TEAMS[i] = team;
    // The count grows to the highest slot used plus one and does not shrink. The world's own count
    // must follow it, so both are set together.
    if (world->OBJECTCOUNT <= i) world->OBJECTCOUNT = i + 1;
    world->WORLD.COUNT = world->OBJECTCOUNT;
  }
  // A null `rect` draws the inspection instead of the chart. The log is returned by value, so a
  // test can hold several drawings side by side.
  std::vector<DRAWRECORDENTRY> draw(const CLIENTRECT* rect, bool earlier = false, const CLIENTMAPCAMERA* camera = nullptr,
                                    CLIENTMAPRECTANGLE* view = nullptr) {
    DRAWRECORD_START();
    // No hazard site, no work site and no ring radius: the sixth to eighth arguments. The ring
    // test makes this call itself to set them.
    CLIENTDRAWSCENARIOMAPINSPECTION(*world, earlier, profile, rect, -1, -1, -1, 0, camera, view, -1);
    DRAWRECORD_STOP();
    return DRAWRECORD_LOG();
  }
  static std::vector<std::string> printed(const std::vector<DRAWRECORDENTRY>& log) {
    std::vector<std::string> out;
    for (const DRAWRECORDENTRY& e : DRAWLOGPRINTS(log)) out.push_back(e.TEXT);
    return out;
  }
};

// A world with nothing on it has no extent to fit.
TEST_F(ScenarioMap, AFailedProjectionShowsOnlyTheMessage) {
  // An inactive object adds nothing to the extent, so a world holding just that one fails like an
  // empty world.
  for (const bool inactive : {false, true}) {
    SCOPED_TRACE(inactive ? "only an inactive object" : "no object");
    clear();
    if (inactive) {
      put(0, WORLDKIND_NEUTRONSTAR, 10, 10, "Star", "");
      world->WORLD.OBJECTS[0].ACTIVE = 0;
    }
    const auto log = draw(&chart);
    // Exactly background, clip, message and clip reset: no symbol, tag or scale bar may follow a
    // failed fit.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].CALL, "BACKEND_RECT");
    EXPECT_EQ(log[0].ARGS, (std::vector<int64_t>{10, 20, 600, 360, 0xFF000000, 1}));
    EXPECT_EQ(log[1].CALL, "BACKEND_SETCLIP");
    EXPECT_EQ(log[2].TEXT, "The selected map could not be projected safely.");
    // The message starts 26 pixels right of and 16 below the chart's corner: 10 + 26 and 20 + 16.
    EXPECT_EQ(log[2].ARGS[0], 36);
    EXPECT_EQ(log[2].ARGS[1], 36);
    EXPECT_EQ(log[2].ARGS[2], 0xFFFF7878);
    EXPECT_EQ(log[2].CLIPX, 10);
    EXPECT_EQ(log[2].CLIPWIDTH, 600);
    EXPECT_EQ(log[3].CALL, "BACKEND_RESETCLIP");
  }
}

TEST_F(ScenarioMap, SymbolSizesFollowTheScale) {
  struct Row {
    double scale;
    int64_t size;
  };
  // The rows fit a radius of 7 pixels per unit of scale, rounded and held between 10 and 18: scale
  // 2 gives 14, 2.5 gives 17.5 and so 18, while 1 would give 7 and is raised to 10.
  for (const Row& row : {Row{1, 10}, Row{2, 14}, Row{2.5, 18}, Row{4, 18}, Row{0.5, 10}}) {
    SCOPED_TRACE(row.scale);
    clear();
    corners(0, row.scale, chart);
    const auto circles = DRAWLOGCALLS(draw(&chart), "BACKEND_CIRCLE");
    ASSERT_EQ(circles.size(), 2u);
    for (const auto& circle : circles) {
      EXPECT_EQ(circle.ARGS[2], row.size);
      EXPECT_EQ(circle.ARGS[3], 0xFFFF9B5F);
    }
    EXPECT_EQ(circles[0].ARGS[0], chart.X + 40) << "the origin 40 pixels in";
  }
  // A terrain cell is drawn at the scale rounded, at least one pixel (a
  // point) and at most three.
  CLIENTRECT big{0, 0, 640, 400};
  struct Cell {
    double scale;
    int64_t side;  // 1 is a point
  };
  // Scale 0.2 rounds to 0 and is raised to 1, 1.4 and 1.6 lie on either side of a rounding step,
  // and 5 is cut to 3.
  for (const Cell& c : {Cell{0.2, 1}, Cell{1.4, 1}, Cell{1.6, 2}, Cell{3.4, 3}, Cell{5, 3}}) {
    SCOPED_TRACE(c.scale);
    clear();
    corners(0, c.scale, big);
    put(2, WORLDKIND_ASTEROIDS, 30, 30, "Rock", "");
    world->HASTERRAINCELLS[2] = -1;
    // Rows are 15 cells wide, so this is column 7 of row 7, the middle cell. It lies on the rock's
    // own position, which keeps cell offsets out of the expected point.
    world->TERRAINCELLS[2][7 * 15 + 7] = 1;
    // The same for x and y, because this rectangle starts at (0, 0) and the rock at (30, 30). At
    // scale 1.6 it is 40 + 48 = 88.
    const int64_t at = 40 + static_cast<int64_t>(std::nearbyint(30 * c.scale));
    const auto log = draw(&big);
    // Stays 0 if nothing is drawn there, which matches no row. A point counts as side 1 and a
    // square gives its width.
    int64_t found = 0;
    for (const auto& e : DRAWLOGCALLS(log, "BACKEND_PSET"))
      if (e.ARGS[0] == at && e.ARGS[1] == at) found = 1;
    for (const auto& e : DRAWLOGCALLS(log, "BACKEND_RECT"))
      if (e.ARGS[0] == at && e.ARGS[1] == at && e.ARGS[2] == e.ARGS[3]) found = e.ARGS[2];
    EXPECT_EQ(found, c.side);
  }
}

// The fit holds every object; a camera zoomed in on the top left corner
// pushes the far one out, and it is then neither drawn nor tagged.
TEST_F(ScenarioMap, OutsideTheRectangleMeansNothingAtAll) {
  put(0, WORLDKIND_NEUTRONSTAR, 0, 0, "Near", "");
  // The size of the chart's inner rectangle, so the fit is one pixel per unit.
  put(1, WORLDKIND_NEUTRONSTAR, 520, 280, "Far", "");
  const auto fitted = draw(&chart);
  EXPECT_EQ(printed(fitted), (std::vector<std::string>{"NEAR", "FAR", "100 units"})) << "the tags, then the scale bar";
  EXPECT_EQ(DRAWLOGCALLS(fitted, "BACKEND_CIRCLE").size(), 2u);
  CLIENTMAPCAMERA camera;
  camera.ZOOM = 2;
  // Zoom 2 about a quarter of the width and height shows the top left quarter of the chart. The
  // far star sits at 560 of 600 pixels, about 0.93 across, well beyond the visible 0.5.
  camera.CENTERX = camera.CENTERY = 0.25;
  CLIENTMAPRECTANGLE view;
  const auto zoomed = draw(&chart, false, &camera, &view);
  EXPECT_EQ(view.LEFT, 10);
  EXPECT_EQ(view.WIDTH, 600);
  // The bar keeps its length of 100 pixels, which at twice the scale stands for 50 units instead
  // of 100.
  EXPECT_EQ(printed(zoomed), (std::vector<std::string>{"NEAR", "50 units"}));
  EXPECT_EQ(DRAWLOGCALLS(zoomed, "BACKEND_CIRCLE").size(), 1u);
}

TEST_F(ScenarioMap, TagsNamesCodesAndHostiles) {
  // A tag takes the trimmed name, then the code, then a question mark, in capitals. A name of
  // blanks counts as missing, hence KX-1.
  put(0, WORLDKIND_NEUTRONSTAR, 10, 10, "  ", "kx-1");
  put(1, WORLDKIND_NEUTRONSTAR, 200, 10, "", "");
  put(2, WORLDKIND_NEUTRONSTAR, 10, 200, " Vessel ", "code", 2);
  put(3, WORLDKIND_NEUTRONSTAR, 200, 200, "friend", "code", 0);
  auto names = printed(draw(&chart));
  EXPECT_EQ(names, (std::vector<std::string>{"KX-1", "?", "HOSTILE VESSEL", "FRIEND", "50 units"}));
  // The inspection leaves out the hostile mark for team 2 and the scale bar.
  names = printed(draw(nullptr));
  EXPECT_EQ(names, (std::vector<std::string>{"KX-1", "?", "VESSEL", "FRIEND"}));
}

// The chart rings a mission's hazard and work sites only where the site is
// an active object of the world: not an inactive one, not one past the last.
TEST_F(ScenarioMap, SiteRingsOnlyOnActiveObjects) {
  put(0, WORLDKIND_NEUTRONSTAR, 10, 10, "Site", "");
  put(1, WORLDKIND_NEUTRONSTAR, 200, 200, "Gone", "");
  world->WORLD.OBJECTS[1].ACTIVE = 0;
  // Draws with one site set and counts the thick lines in that site's colour, so neither the other
  // ring nor the map's own lines are counted.
  auto rings = [this](int64_t hazard, int64_t work, uint32_t colour) {
    DRAWRECORD_START();
    CLIENTDRAWSCENARIOMAPINSPECTION(*world, false, profile, &chart, -1, hazard, work, 100, nullptr, nullptr, -1);
    DRAWRECORD_STOP();
    int64_t n = 0;
    for (const DRAWRECORDENTRY& e : DRAWLOGCALLS(DRAWRECORD_LOG(), "BACKEND_LINEEX"))
      if (static_cast<uint32_t>(e.ARGS[4]) == colour) ++n;
    return n;
  };
  constexpr uint32_t HAZARD = 0xFFFFAA62, WORK = 0xFF88E6C1;
  struct Case {
    const char* what;
    int64_t site, segments;
  };
  // A ring is made of 48 segments. Two slots are in use, so index 2 is the first one past the end
  // and must be refused by the count.
  const Case cases[] = {{"the active first object", 0, 48}, {"an inactive object", 1, 0}, {"one past the last", 2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(rings(c.site, -1, HAZARD), c.segments);
    EXPECT_EQ(rings(-1, c.site, WORK), c.segments);
  }
}

TEST_F(ScenarioMap, LeadersBeforeBoxesInTheThemeColours) {
  put(0, WORLDKIND_NEUTRONSTAR, 100, 100, "Star", "");
  const auto log = draw(&chart);
  const auto lines = DRAWLOGCALLS(log, "BACKEND_LINE");
  ASSERT_EQ(lines.size(), 3u);  // the star's cross and the leader
  EXPECT_EQ(lines[2].ARGS[4], 0xFF0C0C0C);
  const auto prints = DRAWLOGPRINTS(log);
  // A lone star gets no scale bar, so its tag is the only text.
  ASSERT_EQ(prints.size(), 1u);
  EXPECT_EQ(prints[0].ARGS[2], 0xFF0B0B0B);
  // The tag lies right of the star: its leader ends 3 pixels left of the text.
  EXPECT_EQ(lines[2].ARGS[2], prints[0].ARGS[0] - 3);
}

TEST_F(ScenarioMap, TheEarlierGameFormShowsOnlyTags) {
  put(0, WORLDKIND_PLANET, 10, 10, "", "alpha");
  put(1, WORLDKIND_SHIP, 100, 10, "", "beta");
  // Far to the right of the fixed 640-wide frame, so this one gets no tag.
  put(2, WORLDKIND_CORROSIVENEBULA, 5000, 10, "", "gone");
  const auto log = draw(&chart, true);
  std::vector<std::string> calls;
  for (const auto& e : log) calls.push_back(e.CALL);
  EXPECT_EQ(calls, (std::vector<std::string>{"BACKEND_RECT", "BACKEND_SETCLIP", "BACKEND_PRINT", "BACKEND_PRINT",
                                             "BACKEND_RESETCLIP"}));
  // The earlier game's fixed 640 x 305 frame at 600 / 640 in the chart, its
  // height centred: (10, 10) at 10 + 9.375 and 20 + 37.03 + 9.375.
  EXPECT_EQ(log[2].TEXT, "ALPHA");
  // The frame's height becomes 305 x 0.9375 = 285.94, which leaves (360 - 285.94) / 2 = 37.03
  // above it. The sums 19.375 and 66.4 are drawn at 19 and 66.
  EXPECT_EQ(log[2].ARGS, (std::vector<int64_t>{19, 66, 0xFFFFFF00}));
  EXPECT_EQ(log[3].TEXT, "BETA");
  EXPECT_EQ(log[3].ARGS[2], 0xFF00FFFF);
}

// Zoom needs both the camera and the view. With either one missing the plain fit is drawn, where
// the radius is 10; with both, the scale doubles and the radius becomes 14.
TEST_F(ScenarioMap, WithoutACameraOrViewTheTransformIsUnzoomed) {
  corners(0, 1, chart);
  CLIENTMAPCAMERA camera;
  camera.ZOOM = 2;
  camera.CENTERX = camera.CENTERY = 0.25;
  const auto plain = DRAWLOGCALLS(draw(&chart, false, &camera, nullptr), "BACKEND_CIRCLE");
  ASSERT_EQ(plain.size(), 2u);
  EXPECT_EQ(plain[0].ARGS[2], 10);
  // Filled with -1 so that a write would show: without a camera the view must not be touched.
  CLIENTMAPRECTANGLE view{-1, -1, -1, -1};
  const auto noCamera = DRAWLOGCALLS(draw(&chart, false, nullptr, &view), "BACKEND_CIRCLE");
  ASSERT_EQ(noCamera.size(), 2u);
  EXPECT_EQ(noCamera[0].ARGS[2], 10);
  EXPECT_EQ(view.LEFT, -1);  // untouched
  const auto zoomed = DRAWLOGCALLS(draw(&chart, false, &camera, &view), "BACKEND_CIRCLE");
  ASSERT_EQ(zoomed.size(), 1u) << "the far corner zoomed out of the chart";
  EXPECT_EQ(zoomed[0].ARGS[2], 14);
  EXPECT_EQ(zoomed[0].ARGS[0], 10 + 80);  // offset 2 * 40 + 600 * (0.5 - 0.25 * 2)
  EXPECT_EQ(view.WIDTH, 600);
}

// The chart's scale bar by the scale; a chart ends with it, the inspection
// has none.
TEST_F(ScenarioMap, TheChartScaleBar) {
  corners(0, 0.5, chart);
  EXPECT_EQ(DRAWLOGPRINTS(draw(&chart), "200 units").size(), 1u);
  EXPECT_TRUE(DRAWLOGPRINTS(draw(nullptr), "200 units").empty());
  struct Case {
    double scale;
    int64_t pixels;  // 0: nothing drawn
    std::string text;
  };
  // The length is units times scale: 200 x 0.3 = 60 and 20000 x 0.005 = 100. Scale 133 finds no
  // candidate short enough, and zero or negative scales draw nothing.
  const Case cases[] = {
      {0.5, 100, "200 units"}, {0.3, 60, "200 units"}, {133, 0, ""},
      {0.005, 100, "20000 units"},  // even the longest candidate fits: drawn
      {0.0, 0, ""}, {-1.0, 0, ""},
  };
  const CLIENTRECT map{10, 20, 400, 300};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    DRAWRECORD_START();
    CLIENTDRAWCAMPAIGNCHARTSCALE(map, c.scale, 0xFF00FF00);
    DRAWRECORD_STOP();
    const auto lines = DRAWLOGCALLS(DRAWRECORD_LOG(), "BACKEND_LINE");
    if (c.pixels == 0) {
      EXPECT_TRUE(lines.empty());
      EXPECT_TRUE(DRAWLOGPRINTS(DRAWRECORD_LOG()).empty());
      continue;
    }
    ASSERT_EQ(lines.size(), 3u);
    // The base line starts 14 pixels in from the map's left edge, 10 + 14, and 14 above its bottom
    // edge, 20 + 300 - 14.
    EXPECT_EQ(lines[0].ARGS, (std::vector<int64_t>{24, 306, 24 + c.pixels, 306, 0xFF00FF00}));
    ASSERT_EQ(DRAWLOGPRINTS(DRAWRECORD_LOG(), c.text).size(), 1u);
  }
}

}  // namespace
