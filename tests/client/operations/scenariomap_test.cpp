#include "client/operations/scenariomap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "maps/scenarioworld.h"
#include "platform/drawrecord.h"
#include "ships/interfacetheme.h"
#include "support/drawlog.h"
#include "support/headlessdisplay.h"

namespace {

// The fake inspection transform: the world's point (0, 0) at the rectangle's
// corner plus 40, at the scale the test sets; building fails on request.
double fakeScale = 1.0;
bool fakeFails = false;
std::vector<std::string> tagTextsAsked;

bool fakeBuild(const SCENARIOWORLDSTATE&, bool, int64_t left, int64_t top, int64_t width, int64_t height, int64_t margin,
               SCENARIOMAPINSPECTIONTRANSFORM& t) {
  t = SCENARIOMAPINSPECTIONTRANSFORM{};
  if (fakeFails) return false;
  t = SCENARIOMAPINSPECTIONTRANSFORM{left, top, width, height, 0, 0, static_cast<double>(margin),
                                     static_cast<double>(margin), fakeScale};
  return true;
}
bool fakeProject(const SCENARIOMAPINSPECTIONTRANSFORM& t, double x, double y, int64_t& sx, int64_t& sy) {
  sx = static_cast<int64_t>(std::nearbyint(t.SCALE * (x - t.WORLDMINX) + static_cast<double>(t.LEFT) + t.OFFSETX));
  sy = static_cast<int64_t>(std::nearbyint(t.SCALE * (y - t.WORLDMINY) + static_cast<double>(t.TOP) + t.OFFSETY));
  if (sx >= t.LEFT && sx < t.LEFT + t.WIDTH && sy >= t.TOP && sy < t.TOP + t.HEIGHT) return true;
  sx = sy = 0;
  return false;
}
std::string fakeTagText(std::string_view text) {
  tagTextsAsked.emplace_back(text);
  return text.empty() ? "?" : std::string(text) + "*";
}

class ScenarioMap : public HeadlessDisplay {
 protected:
  std::unique_ptr<SCENARIOWORLDSTATE> world = std::make_unique<SCENARIOWORLDSTATE>();
  INTERFACETHEMEPROFILE profile;
  CLIENTRECT chart{10, 20, 600, 360};

  void SetUp() override {
    HeadlessDisplay::SetUp();
    OPENVIEW(640, 400, 640, 400);
    fakeScale = 1.0;
    fakeFails = false;
    tagTextsAsked.clear();
    CLIENTSCENARIOMAPSERVICE = CLIENTSCENARIOMAPSERVICES{fakeBuild, fakeProject, fakeTagText, nullptr};
    profile.THEME.EMPHASIS = 0xFF0A0A0A;
    profile.BODYTEXT = 0xFF0B0B0B;
    profile.SECONDARYTEXT = 0xFF0C0C0C;
  }
  void TearDown() override {
    DRAWRECORD_STOP();
    CLIENTSCENARIOMAPSERVICE = CLIENTSCENARIOMAPSERVICES{};
    HeadlessDisplay::TearDown();
  }
  void put(int64_t i, int64_t kind, double x, double y, const char* name, const char* code, int64_t team = 0) {
    world->WORLD.OBJECTS[i] = WORLDOBJECT{-1, kind, x, y, 0, 0};
    world->NAMES[i] = name;
    world->TEMPLATECODES[i] = code;
    world->TEAMS[i] = team;
    if (world->OBJECTCOUNT <= i) world->OBJECTCOUNT = i + 1;
    world->WORLD.COUNT = world->OBJECTCOUNT;
  }
  std::vector<DRAWRECORDENTRY> draw(const CLIENTRECT* rect, bool earlier = false, const CLIENTMAPCAMERA* camera = nullptr,
                                    CLIENTMAPRECTANGLE* view = nullptr) {
    DRAWRECORD_START();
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

TEST_F(ScenarioMap, AFailedProjectionShowsOnlyTheMessage) {
  put(0, 5, 10, 10, "Star", "");
  for (const bool unset : {false, true}) {
    fakeFails = !unset;
    if (unset) CLIENTSCENARIOMAPSERVICE = CLIENTSCENARIOMAPSERVICES{};
    const auto log = draw(&chart);
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].CALL, "BACKEND_RECT");
    EXPECT_EQ(log[0].ARGS, (std::vector<int64_t>{10, 20, 600, 360, 0xFF000000, 1}));
    EXPECT_EQ(log[1].CALL, "BACKEND_SETCLIP");
    EXPECT_EQ(log[2].TEXT, "The selected map could not be projected safely.");
    EXPECT_EQ(log[2].ARGS[0], 36);
    EXPECT_EQ(log[2].ARGS[1], 36);
    EXPECT_EQ(log[2].ARGS[2], 0xFFFF7878);
    EXPECT_EQ(log[2].CLIPX, 10);
    EXPECT_EQ(log[2].CLIPWIDTH, 600);
    EXPECT_EQ(log[3].CALL, "BACKEND_RESETCLIP");
  }
}

TEST_F(ScenarioMap, SymbolSizesFollowTheScale) {
  put(0, 5, 10, 10, "Star", "");
  struct Row {
    double scale;
    int64_t size;
  };
  for (const Row& row : {Row{1, 10}, Row{2, 14}, Row{2.5, 18}, Row{4, 18}, Row{0.5, 10}}) {
    fakeScale = row.scale;
    const auto circles = DRAWLOGCALLS(draw(&chart), "BACKEND_CIRCLE");
    ASSERT_EQ(circles.size(), 1u) << row.scale;
    EXPECT_EQ(circles[0].ARGS[2], row.size) << row.scale;
    EXPECT_EQ(circles[0].ARGS[3], 0xFFFF9B5F);
  }
  // A terrain cell is drawn at the scale rounded, at least one pixel (a
  // point) and at most three.
  put(1, 1, 30, 30, "Rock", "");
  world->HASTERRAINCELLS[1] = -1;
  world->TERRAINCELLS[1][7 * 15 + 7] = 1;
  CLIENTRECT big{0, 0, 640, 400};
  struct Cell {
    double scale;
    int64_t side;  // 1 is a point
  };
  for (const Cell& c : {Cell{0.2, 1}, Cell{1.4, 1}, Cell{1.6, 2}, Cell{3.4, 3}, Cell{5, 3}}) {
    SCOPED_TRACE(c.scale);
    fakeScale = c.scale;
    const int64_t at = 40 + static_cast<int64_t>(std::nearbyint(30 * c.scale));
    const auto log = draw(&big);
    int64_t found = 0;
    for (const auto& e : DRAWLOGCALLS(log, "BACKEND_PSET"))
      if (e.ARGS[0] == at && e.ARGS[1] == at) found = 1;
    for (const auto& e : DRAWLOGCALLS(log, "BACKEND_RECT"))
      if (e.ARGS[0] == at && e.ARGS[1] == at && e.ARGS[2] == e.ARGS[3]) found = e.ARGS[2];
    EXPECT_EQ(found, c.side);
  }
}

TEST_F(ScenarioMap, OutsideTheRectangleMeansNothingAtAll) {
  put(0, 5, 10, 10, "Near", "");
  put(1, 5, 2000, 10, "Far", "");
  const auto log = draw(&chart);
  EXPECT_EQ(printed(log), (std::vector<std::string>{"NEAR"}));
  EXPECT_EQ(DRAWLOGCALLS(log, "BACKEND_CIRCLE").size(), 1u);
  // The far object reserved nothing: a third object's tag may take the place
  // it would have covered. Zooming the camera out brings it in.
  CLIENTMAPCAMERA camera;
  camera.ZOOM = 0.1;
  CLIENTMAPRECTANGLE view;
  const auto zoomed = draw(&chart, false, &camera, &view);
  EXPECT_EQ(view.LEFT, 10);
  EXPECT_EQ(view.WIDTH, 600);
  EXPECT_EQ(DRAWLOGCALLS(zoomed, "BACKEND_CIRCLE").size(), 2u);
}

TEST_F(ScenarioMap, TagsNamesCodesAndHostiles) {
  put(0, 5, 10, 10, "  ", "kx-1");
  put(1, 5, 200, 10, "", "");
  put(2, 5, 10, 200, " Vessel ", "code", 2);
  put(3, 5, 200, 200, "friend", "code", 0);
  auto names = printed(draw(&chart));
  EXPECT_EQ(names, (std::vector<std::string>{"KX-1", "?", "HOSTILE VESSEL", "FRIEND"}));
  names = printed(draw(nullptr));
  EXPECT_EQ(names, (std::vector<std::string>{"KX-1", "?", "VESSEL", "FRIEND"}));
}

TEST_F(ScenarioMap, LeadersBeforeBoxesInTheThemeColours) {
  put(0, 5, 100, 100, "Star", "");
  const auto log = draw(&chart);
  const auto lines = DRAWLOGCALLS(log, "BACKEND_LINE");
  ASSERT_EQ(lines.size(), 3u);  // the star's cross and the leader
  EXPECT_EQ(lines[2].ARGS[4], 0xFF0C0C0C);
  const auto prints = DRAWLOGPRINTS(log);
  ASSERT_EQ(prints.size(), 1u);
  EXPECT_EQ(prints[0].ARGS[2], 0xFF0B0B0B);
  // The tag lies right of the star: its leader ends 3 pixels left of the text.
  EXPECT_EQ(lines[2].ARGS[2], prints[0].ARGS[0] - 3);
}

TEST_F(ScenarioMap, TheEarlierGameFormShowsOnlyTags) {
  put(0, 3, 10, 10, "", "alpha");
  put(1, 0, 100, 10, "", "beta");
  put(2, 6, 5000, 10, "", "gone");
  const auto log = draw(&chart, true);
  std::vector<std::string> calls;
  for (const auto& e : log) calls.push_back(e.CALL);
  EXPECT_EQ(calls, (std::vector<std::string>{"BACKEND_RECT", "BACKEND_SETCLIP", "BACKEND_PRINT", "BACKEND_PRINT",
                                             "BACKEND_RESETCLIP"}));
  EXPECT_EQ(log[2].TEXT, "alpha*");
  EXPECT_EQ(log[2].ARGS, (std::vector<int64_t>{60, 70, 0xFFFFFF00}));
  EXPECT_EQ(log[3].TEXT, "beta*");
  EXPECT_EQ(log[3].ARGS[2], 0xFF00FFFF);
}

TEST_F(ScenarioMap, WithoutACameraOrViewTheTransformIsUnzoomed) {
  put(0, 5, 100, 10, "Star", "");
  CLIENTMAPCAMERA camera;
  camera.ZOOM = 2;
  camera.CENTERX = camera.CENTERY = 0.25;
  const auto plain = DRAWLOGCALLS(draw(&chart, false, &camera, nullptr), "BACKEND_CIRCLE");
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_EQ(plain[0].ARGS[2], 10);
  CLIENTMAPRECTANGLE view{-1, -1, -1, -1};
  const auto noCamera = DRAWLOGCALLS(draw(&chart, false, nullptr, &view), "BACKEND_CIRCLE");
  ASSERT_EQ(noCamera.size(), 1u);
  EXPECT_EQ(noCamera[0].ARGS[2], 10);
  EXPECT_EQ(view.LEFT, -1);  // untouched
  const auto zoomed = DRAWLOGCALLS(draw(&chart, false, &camera, &view), "BACKEND_CIRCLE");
  ASSERT_EQ(zoomed.size(), 1u);
  EXPECT_EQ(zoomed[0].ARGS[2], 14);
  EXPECT_EQ(zoomed[0].ARGS[0], 10 + 80 + 200);  // offset 2 * 40 + 600 * (0.5 - 0.25 * 2)
  EXPECT_EQ(view.WIDTH, 600);
}

}  // namespace
