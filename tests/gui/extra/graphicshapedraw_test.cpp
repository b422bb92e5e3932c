// The graphic shape's drawing, read on the recording of back-end calls
// (alphas, gradient colours, one call a row or a pixel, segment counts,
// polygon rows, curve ends, fitted text, the caret) and on the headless
// page's pixels for one shape of each kind.
#include <array>

#include "gui/extra/graphicshapefixture.h"
#include "support/goldenpage.h"
#include "platform/draw.h"

namespace {

constexpr uint32_t RED = 0xFFFF0000u, BLUE = 0xFF0000FFu, GREEN = 0xFF00FF00u, BLACK = 0xFF000000u,
                   WHITE = 0xFFFFFFFFu;

using GraphicShapeDrawTest = GraphicShapeFixture;

// The colour of the PSETALPHA call at (x, y), 0 when there is none.
uint32_t pointColour(const std::vector<DRAWRECORDENTRY>& log, int64_t x, int64_t y) {
  for (const DRAWRECORDENTRY& e : DRAWLOGCALLS(log, "BACKEND_PSETALPHA"))
    if (e.ARGS[0] == x && e.ARGS[1] == y) return static_cast<uint32_t>(e.ARGS[2]);
  return 0;
}

TEST_F(GraphicShapeDrawTest, AlphaArithmetic) {
  struct Case { int64_t a, b, want; };
  const Case cases[] = {{255, 255, 255}, {200, 100, 78}, {128, 255, 128}, {300, -5, 0}, {0, 255, 0}};
  for (const Case& c : cases) EXPECT_EQ(GRAPHICSHAPE_COMBINEALPHA(c.a, c.b), c.want) << c.a << " " << c.b;
  EXPECT_EQ(GRAPHICSHAPE_BLENDCOLOR(RED, BLUE, 50, 100), 0xFF7F007Fu);
  EXPECT_EQ(GRAPHICSHAPE_BLENDCOLOR(0x12345678u, BLUE, 5, 0), 0x12345678u) << "no span keeps the first colour";
  EXPECT_EQ(GRAPHICSHAPE_BLENDCOLOR(0x00FF0000u, BLUE, -4, 10), 0xFFFF0000u) << "blends are opaque, t clamped";
}

TEST_F(GraphicShapeDrawTest, ObjectAlphaZeroDrawsNothingAndHalfStrokes) {
  WIDGET_STRUCT_* w = SHAPE(GRAPHICSHAPEKIND_BUTTON, 10, 10, 60, 30, "OK");
  GRAPHICSHAPE_SETINTERACTIVE(w, -1, nullptr);
  GUI_SETFOCUS(w);
  ASSERT_TRUE(w->HASFOCUS);
  EXPECT_FALSE(RENDERLOG(w).empty());
  GRAPHICSHAPE_SETOBJECTALPHA(w, 0);
  EXPECT_TRUE(RENDERLOG(w).empty()) << "not even the focus mark";

  GRAPHICSHAPEOPTIONS o = OPTIONS(GRAPHICSHAPEKIND_LINE);
  o.OBJECTALPHA = 128;
  const auto log = OPTIONSLOG(o, 0, 0, 10, 10);
  EXPECT_TRUE(HAS(log, "BACKEND_LINEEX", {0, 0, 10, 10, BLACK, 1, 128}));
}

TEST_F(GraphicShapeDrawTest, HorizontalGradientIsDrawnPixelByPixel) {
  GRAPHICSHAPEOPTIONS o = OPTIONS(GRAPHICSHAPEKIND_RECTANGLE);
  o.FILLED = -1;
  o.FILLMODE = GRAPHICSHAPEFILL_HORIZONTAL;
  o.FILLCOLOR = RED;
  o.FILLENDCOLOR = BLUE;
  o.FILLALPHA = 200;
  o.LINEWIDTH = 0;
  const auto log = OPTIONSLOG(o, 100, 50, 101, 3);
  const auto points = DRAWLOGCALLS(log, "BACKEND_PSETALPHA");
  EXPECT_EQ(points.size(), 303u) << "one call a pixel";
  EXPECT_EQ(pointColour(log, 100, 50), RED);
  EXPECT_EQ(pointColour(log, 200, 52), BLUE);
  EXPECT_EQ(pointColour(log, 150, 51), 0xFF7F007Fu);
  for (const DRAWRECORDENTRY& e : points) {
    EXPECT_EQ(static_cast<uint32_t>(e.ARGS[2]) >> 24, 255u);
    EXPECT_EQ(e.ARGS[3], 200) << "the fill alpha goes to the back end apart";
  }

  o.FILLMODE = GRAPHICSHAPEFILL_MIRRORED;
  const auto mirrored = OPTIONSLOG(o, 0, 0, 11, 1);
  EXPECT_EQ(pointColour(mirrored, 0, 0), BLUE);
  EXPECT_EQ(pointColour(mirrored, 10, 0), BLUE);
  EXPECT_EQ(pointColour(mirrored, 5, 0), RED);
}

TEST_F(GraphicShapeDrawTest, SolidAndVerticalFillsCostOneCallARowOrBox) {
  GRAPHICSHAPEOPTIONS o = OPTIONS(GRAPHICSHAPEKIND_RECTANGLE);
  o.FILLED = -1;
  o.FILLCOLOR = RED;
  o.FILLENDCOLOR = BLUE;
  o.LINEWIDTH = 0;
  const auto solid = DRAWLOGCALLS(OPTIONSLOG(o, 0, 0, 40, 30), "BACKEND_RECTEX");
  ASSERT_EQ(solid.size(), 2u) << "the fill, and the outline of width 0 that draws nothing";
  EXPECT_EQ(solid[0].ARGS, (std::vector<int64_t>{0, 0, 40, 30, RED, 1, 1, 255}));
  o.FILLMODE = GRAPHICSHAPEFILL_VERTICAL;
  const auto rows = DRAWLOGCALLS(OPTIONSLOG(o, 0, 0, 40, 30), "BACKEND_LINEEX");
  ASSERT_EQ(rows.size(), 30u);
  EXPECT_EQ(rows.front().ARGS, (std::vector<int64_t>{0, 0, 39, 0, RED, 1, 255}));
  EXPECT_EQ(rows.back().ARGS, (std::vector<int64_t>{0, 29, 39, 29, BLUE, 1, 255}));
}

TEST_F(GraphicShapeDrawTest, StopsReplaceTheEndColourFromTwoStopsOn) {
  GRAPHICSHAPEOPTIONS o = OPTIONS(GRAPHICSHAPEKIND_RECTANGLE);
  o.FILLED = -1;
  o.FILLMODE = GRAPHICSHAPEFILL_HORIZONTAL;
  o.FILLCOLOR = RED;
  o.FILLENDCOLOR = GREEN;
  o.LINEWIDTH = 0;
  o.GRADIENTSTOPPOSITION[0] = 0;
  o.GRADIENTSTOPCOLOR[0] = RED;
  o.GRADIENTSTOPPOSITION[1] = 10000;
  o.GRADIENTSTOPCOLOR[1] = BLUE;
  o.GRADIENTSTOPCOUNT = 2;
  const auto two = OPTIONSLOG(o, 0, 0, 101, 1);
  EXPECT_EQ(pointColour(two, 100, 0), BLUE);
  EXPECT_EQ(pointColour(two, 50, 0), 0xFF7F007Fu);
  o.GRADIENTSTOPCOUNT = 1;
  const auto one = OPTIONSLOG(o, 0, 0, 101, 1);
  EXPECT_EQ(pointColour(one, 100, 0), GREEN) << "one stop keeps the two-colour blend";
  // A repeated position jumps to the later colour.
  EXPECT_EQ(GRAPHICSHAPE_GRADIENTCOLOR(5, 0, 11, 1, GRAPHICSHAPEFILL_HORIZONTAL, RED, GREEN, 3,
                                       std::array<int64_t, 3>{0, 5000, 5000}.data(),
                                       std::array<uint32_t, 3>{RED, GREEN, BLUE}.data()),
            GREEN);
  // Before and at the first stop the first stop's colour holds, not the
  // fill colour; past it the stops blend. Eleven pixels: 1,000 a pixel.
  const std::array<int64_t, 2> positions{3000, 10000};
  const std::array<uint32_t, 2> colours{GREEN, BLUE};
  struct Case { int64_t dx; uint32_t colour; };
  const Case cases[] = {{0, GREEN}, {2, GREEN}, {3, GREEN}, {4, 0xFF00DA24u}, {10, BLUE}};
  for (const Case& c : cases)
    EXPECT_EQ(GRAPHICSHAPE_GRADIENTCOLOR(c.dx, 0, 11, 1, GRAPHICSHAPEFILL_HORIZONTAL, RED, RED, 2, positions.data(),
                                         colours.data()),
              c.colour)
        << "pixel " << c.dx;
}

TEST_F(GraphicShapeDrawTest, RoundedBoxes) {
  struct Case { const char* what; int64_t h, radius; bool plain; };
  const Case cases[] = {{"3 pixels high", 3, 8, true}, {"radius 0", 40, 0, true}, {"rounded", 40, 8, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GRAPHICSHAPEOPTIONS o = OPTIONS(GRAPHICSHAPEKIND_ROUNDRECT);
    o.CORNERRADIUS = c.radius;
    const auto log = OPTIONSLOG(o, 10, 10, 60, c.h);
    EXPECT_EQ(DRAWLOGCALLS(log, "BACKEND_LINEEX").empty(), c.plain);
    EXPECT_EQ(HAS(log, "BACKEND_RECTEX", {10, 10, 60, c.h, BLACK, 0, 1, 255}), c.plain);
    if (!c.plain) {
      EXPECT_TRUE(HAS(log, "BACKEND_LINEEX", {18, 10, 61, 10, BLACK, 1, 255})) << "row 0 loses the radius";
    }
  }
  EXPECT_EQ(GRAPHICSHAPE_ROUNDRECTINSET(0, 40, 8), 8);
  EXPECT_EQ(GRAPHICSHAPE_ROUNDRECTINSET(20, 40, 8), 0);
  EXPECT_EQ(GRAPHICSHAPE_ROUNDRECTINSET(39, 40, 8), 8);
}

// A 3-pixel outline of a 60 x 40 box of radius 8 at (10, 10), row by row
// through its corners: the band's rows are one span from curve to curve,
// the rows inside it two spans whose inner ends follow the inner curve of
// radius 5, down to the straight sides three pixels wide. The insets come
// from the quarter circle, rounded to the nearest pixel.
TEST_F(GraphicShapeDrawTest, ThickRoundedOutlineFollowsBothCurvesThroughItsCorners) {
  GRAPHICSHAPEOPTIONS o = OPTIONS(GRAPHICSHAPEKIND_ROUNDRECT);
  o.CORNERRADIUS = 8;
  o.LINEWIDTH = 3;
  const auto log = OPTIONSLOG(o, 10, 10, 60, 40);
  using Span = std::array<int64_t, 2>;
  struct Row { int64_t row; std::vector<Span> spans; };
  const Row rows[] = {
      {0, {{18, 61}}},  {1, {{14, 65}}},  {2, {{13, 66}}},
      {3, {{12, 17}, {62, 67}}},  {4, {{11, 14}, {65, 68}}},  {5, {{11, 13}, {66, 68}}},
      {6, {{10, 12}, {67, 69}}},  {20, {{10, 12}, {67, 69}}}, {34, {{11, 13}, {66, 68}}}, {35, {{11, 14}, {65, 68}}},
      {36, {{12, 17}, {62, 67}}}, {37, {{13, 66}}},           {39, {{18, 61}}},
  };
  size_t drawn = 0;
  for (const DRAWRECORDENTRY& e : DRAWLOGCALLS(log, "BACKEND_LINEEX")) {
    ASSERT_EQ(e.ARGS[1], e.ARGS[3]) << "every span is one row";
    EXPECT_EQ(e.ARGS[4], BLACK);
    EXPECT_EQ(e.ARGS[5], 1);
    EXPECT_EQ(e.ARGS[6], 255);
    EXPECT_GE(e.ARGS[1], 10);
    EXPECT_LE(e.ARGS[1], 49);
    ++drawn;
  }
  EXPECT_EQ(drawn, 6u + 2u * 34u) << "three band rows at each end, two spans on each other row";
  for (const Row& r : rows) {
    std::vector<Span> spans;
    for (const DRAWRECORDENTRY& e : DRAWLOGCALLS(log, "BACKEND_LINEEX"))
      if (e.ARGS[1] == 10 + r.row) spans.push_back({e.ARGS[0], e.ARGS[2]});
    EXPECT_EQ(spans, r.spans) << "row " << r.row;
  }
  // The faintest outline is still drawn, every span at its alpha; at 0 none.
  for (const int64_t alpha : {int64_t{1}, int64_t{0}}) {
    SCOPED_TRACE(testing::Message() << "stroke alpha " << alpha);
    o.STROKEALPHA = alpha;
    const auto faint = DRAWLOGCALLS(OPTIONSLOG(o, 10, 10, 60, 40), "BACKEND_LINEEX");
    EXPECT_EQ(faint.size(), alpha > 0 ? drawn : 0u);
    for (const DRAWRECORDENTRY& e : faint) EXPECT_EQ(e.ARGS[6], alpha);
  }
}

TEST_F(GraphicShapeDrawTest, PolygonFillStopsAboveItsBottomVertex) {
  GRAPHICSHAPEOPTIONS o = OPTIONS(GRAPHICSHAPEKIND_POLYGON);
  o.FILLED = -1;
  o.FILLCOLOR = RED;
  o.LINEWIDTH = 0;
  const auto log = OPTIONSLOG(o, 100, 100, 30, 30, "", {0, 20, 5}, {0, 4, 10});
  const auto spans = DRAWLOGCALLS(log, "BACKEND_LINEEX");
  ASSERT_EQ(spans.size(), 10u) << "rows 0..9 of a polygon 0..10 high";
  for (size_t i = 0; i < spans.size(); ++i) {
    EXPECT_EQ(spans[i].ARGS[1], 100 + static_cast<int64_t>(i));
    EXPECT_EQ(spans[i].ARGS[1], spans[i].ARGS[3]);
  }
  o.LINEWIDTH = 1;
  const auto outlined = OPTIONSLOG(o, 100, 100, 30, 30, "", {0, 20, 5}, {0, 4, 10});
  EXPECT_TRUE(HAS(outlined, "BACKEND_LINEEX", {105, 110, 100, 100, BLACK, 1, 255})) << "the closing edge";
}

TEST_F(GraphicShapeDrawTest, CurvesAndEllipsesUseFixedSegmentCounts) {
  GRAPHICSHAPEOPTIONS o = OPTIONS(GRAPHICSHAPEKIND_CURVE);
  const auto cubic = DRAWLOGCALLS(OPTIONSLOG(o, 50, 60, 100, 100, "", {0, 30, 70, 97}, {0, 90, 5, 41}),
                                  "BACKEND_LINEEX");
  ASSERT_EQ(cubic.size(), 32u);
  EXPECT_EQ(cubic.front().ARGS[0], 50);
  EXPECT_EQ(cubic.back().ARGS[2], 147) << "the curve ends on point 4";
  EXPECT_EQ(cubic.back().ARGS[3], 101);
  const auto quadratic = DRAWLOGCALLS(OPTIONSLOG(o, 0, 0, 100, 100, "", {0, 50, 99}, {0, 80, 3}), "BACKEND_LINEEX");
  ASSERT_EQ(quadratic.size(), 32u);
  EXPECT_EQ(quadratic.back().ARGS[2], 99);
  EXPECT_EQ(quadratic.back().ARGS[3], 3);
  const auto arch = DRAWLOGCALLS(OPTIONSLOG(o, 0, 0, 100, 40), "BACKEND_LINEEX");
  ASSERT_EQ(arch.size(), 32u);
  EXPECT_EQ(arch.front().ARGS[1], 40);
  EXPECT_EQ(arch[15].ARGS[3], 20) << "the arch peaks half way to its control point";

  const auto ellipse = DRAWLOGCALLS(OPTIONSLOG(OPTIONS(GRAPHICSHAPEKIND_ELLIPSE), 0, 0, 80, 40), "BACKEND_LINEEX");
  ASSERT_EQ(ellipse.size(), 64u);
  EXPECT_EQ(ellipse.front().ARGS[0], 80);
  EXPECT_EQ(ellipse.back().ARGS[2], 80);
  const auto half = DRAWLOGCALLS(OPTIONSLOG(OPTIONS(GRAPHICSHAPEKIND_HALFELLIPSE), 0, 0, 20, 60), "BACKEND_LINEEX");
  ASSERT_EQ(half.size(), 33u) << "32 arc segments and the flat side";
  EXPECT_EQ(half.back().ARGS, (std::vector<int64_t>{0, 0, 0, 59, BLACK, 1, 255}));
}

// A filled round shape without an outline is filled one span a row from its
// top row to its bottom row, both of which are a single pixel wide at the
// tip of the curve.
TEST_F(GraphicShapeDrawTest, RoundFillsReachTheirTopAndBottomRows) {
  struct Case { const char* what; int64_t kind, w, h; size_t spans; std::vector<int64_t> first, last; };
  const Case cases[] = {
      {"ellipse 80 x 40", GRAPHICSHAPEKIND_ELLIPSE, 80, 40, 41, {40, 0, 40, 0, RED, 1, 255},
       {40, 40, 40, 40, RED, 1, 255}},
      {"half ellipse 20 x 60", GRAPHICSHAPEKIND_HALFELLIPSE, 20, 60, 61, {0, 0, 10, 0, RED, 1, 255},
       {0, 60, 10, 60, RED, 1, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GRAPHICSHAPEOPTIONS o = OPTIONS(c.kind);
    o.FILLED = -1;
    o.FILLCOLOR = RED;
    o.LINEWIDTH = 0;
    const auto spans = DRAWLOGCALLS(OPTIONSLOG(o, 0, 0, c.w, c.h), "BACKEND_LINEEX");
    ASSERT_EQ(spans.size(), c.spans);
    EXPECT_EQ(spans.front().ARGS, c.first);
    EXPECT_EQ(spans.back().ARGS, c.last);
  }
}

// A control shows its value with a mark of its own: a checked box's tick of
// two strokes two pixels wide (none while unchecked), the chosen radio
// button's dot (the first is chosen once the group has items), an
// interactive trend's marker at its value's share of the width (from 0).
TEST_F(GraphicShapeDrawTest, ValueMarksOfTheControls) {
  using MARKS = std::vector<std::vector<int64_t>>;
  struct Case {
    const char* what; int64_t kind, w, h; bool interactive; const char* call; MARKS initial; int64_t value;
    MARKS marks;
  };
  const Case cases[] = {
      // The box is 16 square, centred in the 20 rows: its tick runs down from
      // (3, 10) to (8, 15), then up to (14, 4).
      {"a checked box", GRAPHICSHAPEKIND_CHECKBOX, 60, 20, false, "BACKEND_LINEEX", {}, 1,
       {{3, 10, 8, 15, BLACK, 2, 255}, {8, 15, 14, 4, BLACK, 2, 255}}},
      // Buttons 10 rows apart, the first centred 22 rows down.
      {"the second radio button", GRAPHICSHAPEKIND_RADIOGROUP, 80, 47, false, "BACKEND_CIRCLE",
       {{9, 22, 2, BLACK, 1}}, 1, {{9, 32, 2, BLACK, 1}}},
      {"a trend at 50 %", GRAPHICSHAPEKIND_TREND, 101, 50, true, "BACKEND_LINEEX",
       {{0, 1, 0, 48, 0xFFE6501E, 2, 255}}, 50, {{50, 1, 50, 48, 0xFFE6501E, 2, 255}}},
  };
  // The marks: the two-pixel strokes, the circles of radius 2.
  const auto marks = [](const std::vector<DRAWRECORDENTRY>& log, const char* call) {
    MARKS out;
    for (const DRAWRECORDENTRY& e : DRAWLOGCALLS(log, call))
      if (e.ARGS[std::string_view(call) == "BACKEND_CIRCLE" ? 2 : 5] == 2) out.push_back(e.ARGS);
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GUI_RESETFORTEST();
    STANDARDWIDGETS_REGISTERKINDS();
    WIDGET_STRUCT_* w = SHAPE(c.kind, 0, 0, c.w, c.h);
    if (c.kind == GRAPHICSHAPEKIND_RADIOGROUP) {
      for (const char* item : {"a", "b", "c"}) ASSERT_TRUE(GRAPHICSHAPE_ADDITEM(w, item));
    }
    if (c.interactive) GRAPHICSHAPE_SETINTERACTIVE(w, -1, nullptr);
    EXPECT_EQ(marks(RENDERLOG(w), c.call), c.initial);
    GRAPHICSHAPE_SETVALUE(w, c.value);
    EXPECT_EQ(marks(RENDERLOG(w), c.call), c.marks);
  }
}

TEST_F(GraphicShapeDrawTest, FittedText) {
  // Face 0 is the fixture's fixed font: 10 pixels an advance, lines 14 high.
  GRAPHICSHAPEOPTIONS o = OPTIONS(GRAPHICSHAPEKIND_TEXT);
  o.FONT = 0;
  o.FITTEXT = -1;
  struct Case { const char* what; const char* text; int64_t w, h; const char* call; std::vector<int64_t> args; };
  const Case cases[] = {
      {"enlarged", "ABC", 70, 30, "BACKEND_PRINTALIGNEDSCALEDALPHA", {0, 0, 70, 30, BLACK, 0, 0, 0, 2, 2, 255}},
      {"scales capped at 6", "ABC", 300, 200, "BACKEND_PRINTALIGNEDSCALEDALPHA",
       {0, 0, 300, 200, BLACK, 0, 0, 0, 6, 6, 255}},
      {"a space is drawn plainly", "A C", 100, 20, "BACKEND_PRINTALIGNEDALPHA", {0, 0, 100, 20, BLACK, 0, 0, 0, 255}},
      {"too wide to fit", "ABCDEFGHIJK", 100, 20, "BACKEND_PRINTALIGNEDALPHA", {0, 0, 100, 20, BLACK, 0, 0, 0, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto prints = DRAWLOGPRINTS(OPTIONSLOG(o, 0, 0, c.w, c.h, c.text));
    ASSERT_EQ(prints.size(), 1u);
    EXPECT_EQ(prints[0].CALL, c.call);
    EXPECT_EQ(prints[0].ARGS, c.args);
  }
  const auto spread = DRAWLOGPRINTS(OPTIONSLOG(o, 0, 0, 100, 20, "ABC"));
  ASSERT_EQ(spread.size(), 3u) << "spread byte by byte";
  EXPECT_EQ(spread[0].ARGS[0], 0);
  EXPECT_EQ(spread[1].ARGS[0], 45);
  EXPECT_EQ(spread[2].ARGS[0], 90) << "the last byte ends on the right edge";
  const auto pair = DRAWLOGPRINTS(OPTIONSLOG(o, 0, 0, 100, 20, "AB"));
  ASSERT_EQ(pair.size(), 2u) << "two bytes are spread as well";
  EXPECT_EQ(pair[1].ARGS[0], 90);
}

// A list too low for its items gives each a row of one pixel and stops at
// the bottom edge; a list without items shows its text; a calendar given no
// day marks none, and its first day fills the first cell.
TEST_F(GraphicShapeDrawTest, ListRowsStopAtTheBottomEdgeAndACalendarStartsUnmarked) {
  WIDGET_STRUCT_* list = SHAPE(GRAPHICSHAPEKIND_LISTBOX, 0, 0, 40, 10);
  for (int i = 0; i < 16; ++i) ASSERT_TRUE(GRAPHICSHAPE_ADDITEM(list, "i"));
  int64_t separators = 0;
  for (const DRAWRECORDENTRY& e : DRAWLOGCALLS(RENDERLOG(list), "BACKEND_LINEEX"))
    if (e.ARGS[1] == e.ARGS[3] && e.ARGS[6] == 255 / 3) ++separators;
  EXPECT_EQ(separators, 8) << "rows 1 to 8 of a list 10 high; the ninth would lie on its bottom edge";
  WIDGET_STRUCT_* calendar = SHAPE(GRAPHICSHAPEKIND_CALENDAR, 0, 0, 70, 60);
  EXPECT_TRUE(DRAWLOGPRINTS(RENDERLOG(calendar)).empty());
  GRAPHICSHAPE_SETVALUE(calendar, 1);
  const auto log = RENDERLOG(calendar);
  const auto day = DRAWLOGPRINTS(log);
  ASSERT_EQ(day.size(), 1u);
  EXPECT_EQ(day[0].TEXT, "1");
  // The first day's cell: under the 12-pixel head, inside the grid lines of
  // its 10 x 9.6 cell.
  std::vector<std::vector<int64_t>> cells;
  for (const DRAWRECORDENTRY& e : DRAWLOGCALLS(log, "BACKEND_RECTEX"))
    if (e.ARGS[2] == 9) cells.push_back({e.ARGS[0], e.ARGS[1], e.ARGS[2], e.ARGS[3]});
  EXPECT_EQ(cells, (std::vector<std::vector<int64_t>>{{1, 13, 9, 8}}));
  WIDGET_STRUCT_* empty = SHAPE(GRAPHICSHAPEKIND_LISTBOX, 0, 0, 60, 40, "L");
  const auto caption = DRAWLOGPRINTS(RENDERLOG(empty));
  ASSERT_EQ(caption.size(), 1u);
  EXPECT_EQ(std::vector<int64_t>(caption[0].ARGS.begin(), caption[0].ARGS.begin() + 4),
            (std::vector<int64_t>{3, 1, 54, 16})) << "a list without items shows its text on its first line";
}

// A list's item texts, from its first row just under the top edge: a row
// shows its text once it is 9 high and the text 9 wide, and each row starts
// where the one above it ends.
TEST_F(GraphicShapeDrawTest, ListRowTextsFromTheFirstRow) {
  using Box = std::array<int64_t, 4>;
  struct Case { const char* what; int64_t x, y, w, h; std::vector<const char*> items; std::vector<Box> texts; };
  const Case cases[] = {
      {"a row 9 high", 0, 0, 60, 11, {"a"}, {{3, 1, 54, 9}}},
      {"a row 8 high", 0, 0, 60, 10, {"a"}, {}},
      {"two rows 9 high", 0, 0, 60, 20, {"a", "b"}, {{3, 1, 54, 9}, {3, 10, 54, 9}}},
      {"rows of 12 from a box at (5, 7)", 5, 7, 40, 38, {"a", "b", "c"}, {{8, 8, 34, 12}, {8, 20, 34, 12}, {8, 32, 34, 12}}},
      {"a text 9 wide", 0, 0, 15, 11, {"a"}, {{3, 1, 9, 9}}},
      {"a text 8 wide", 0, 0, 14, 11, {"a"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GUI_RESETFORTEST();
    STANDARDWIDGETS_REGISTERKINDS();
    WIDGET_STRUCT_* list = SHAPE(GRAPHICSHAPEKIND_LISTBOX, c.x, c.y, c.w, c.h);
    for (const char* item : c.items) ASSERT_TRUE(GRAPHICSHAPE_ADDITEM(list, item));
    std::vector<Box> texts;
    for (const DRAWRECORDENTRY& e : DRAWLOGPRINTS(RENDERLOG(list))) texts.push_back({e.ARGS[0], e.ARGS[1], e.ARGS[2], e.ARGS[3]});
    EXPECT_EQ(texts, c.texts);
  }
}

// The patterns that repeat down a list without items (ruled lines every 18
// rows) and down an alarm list (a row box every 18): the last one drawn
// ends exactly at the room the pattern keeps above the bottom edge.
TEST_F(GraphicShapeDrawTest, RepeatedRowsEndAboveTheBottomEdge) {
  struct Case { int64_t kind, h; std::vector<int64_t> rows; };
  const Case cases[] = {
      {GRAPHICSHAPEKIND_LISTBOX, 21, {}},           {GRAPHICSHAPEKIND_LISTBOX, 22, {18}},
      {GRAPHICSHAPEKIND_LISTBOX, 39, {18}},         {GRAPHICSHAPEKIND_LISTBOX, 40, {18, 36}},
      {GRAPHICSHAPEKIND_ALARMLIST, 29, {}},         {GRAPHICSHAPEKIND_ALARMLIST, 30, {18}},
      {GRAPHICSHAPEKIND_ALARMLIST, 47, {18}},       {GRAPHICSHAPEKIND_ALARMLIST, 48, {18, 36}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", " << c.h << " high");
    const auto log = OPTIONSLOG(OPTIONS(c.kind), 0, 0, 60, c.h);
    std::vector<int64_t> rows;
    if (c.kind == GRAPHICSHAPEKIND_LISTBOX) {
      for (const DRAWRECORDENTRY& e : DRAWLOGCALLS(log, "BACKEND_LINEEX"))
        if (e.ARGS[1] == e.ARGS[3] && e.ARGS[6] == 255 / 2) rows.push_back(e.ARGS[1]);
    } else {
      for (const DRAWRECORDENTRY& e : DRAWLOGCALLS(log, "BACKEND_RECTEX"))
        if (static_cast<uint32_t>(e.ARGS[4]) == 0xFFFFD7D7u) rows.push_back(e.ARGS[1]);
    }
    EXPECT_EQ(rows, c.rows);
  }
}

TEST_F(GraphicShapeDrawTest, RectangleTextNeedsRoom) {
  struct Case { int64_t w, h; bool shown; };
  const Case cases[] = {{18, 40, false}, {19, 40, true}, {60, 12, false}, {60, 13, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    EXPECT_EQ(DRAWLOGPRINTS(OPTIONSLOG(OPTIONS(GRAPHICSHAPEKIND_RECTANGLE), 0, 0, c.w, c.h, "T")).size(),
              c.shown ? 1u : 0u);
  }
}

TEST_F(GraphicShapeDrawTest, CaretBlinksAfterTheText) {
  GRAPHICSHAPEOPTIONS o = OPTIONS(GRAPHICSHAPEKIND_LABELFIELD);
  o.FONT = 0;
  o.HALIGN = 2;
  WIDGET_STRUCT_* w = ADD(GRAPHICSHAPE_CREATEWITHOPTIONS("field", 20, 30, 120, 24, o, "abcd"));
  GRAPHICSHAPE_SETINTERACTIVE(w, -1, nullptr);
  GUI_SETFOCUS(w);
  struct Case { double now; bool caret; };
  const Case cases[] = {{1000.2, true}, {1000.49, true}, {1000.5, false}, {1000.9, false}, {1001.1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.now);
    FAKECLOCK::NOW = c.now;
    const auto carets = DRAWLOGPRINTS(RENDERLOG(w), "|");
    ASSERT_EQ(carets.size(), c.caret ? 1u : 0u);
    if (c.caret) {
      EXPECT_EQ(carets[0].ARGS, (std::vector<int64_t>{20 + 3 + 40, 30 + 5, BLACK, 0, 255}));
    }
  }
  GUI_SETFOCUS(nullptr);
  FAKECLOCK::NOW = 1000.2;
  EXPECT_TRUE(DRAWLOGPRINTS(RENDERLOG(w), "|").empty()) << "only while focused";
}

TEST_F(GraphicShapeDrawTest, ClipToBoundsWrapsTheDrawing) {
  GRAPHICSHAPEOPTIONS o = OPTIONS(GRAPHICSHAPEKIND_ELLIPSE);
  o.CLIPTOBOUNDS = -1;
  const auto log = OPTIONSLOG(o, 5, 6, 30, 20);
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log.front().CALL, "BACKEND_SETCLIP");
  EXPECT_EQ(log.front().ARGS, (std::vector<int64_t>{5, 6, 30, 20}));
  EXPECT_EQ(log.back().CALL, "BACKEND_RESETCLIP");
  EXPECT_EQ(log[1].CLIPWIDTH, 30);
}

// One shape of each kind on the headless page, 60 x 40 at (100, 100), black
// lines, a green fill, white around: a pixel each kind must paint, and one
// it must leave.
TEST_F(GraphicShapeDrawTest, GoldenPixelsOfEveryKind) {
  struct Case { int64_t kind; int64_t x, y; uint32_t colour; int64_t ox, oy; uint32_t other; };
  const Case cases[] = {
      {GRAPHICSHAPEKIND_LINE, 100, 100, BLACK, 130, 110, WHITE},
      {GRAPHICSHAPEKIND_RECTANGLE, 130, 125, GREEN, 100, 120, BLACK},
      {GRAPHICSHAPEKIND_ROUNDRECT, 130, 120, GREEN, 100, 100, WHITE},
      {GRAPHICSHAPEKIND_ELLIPSE, 130, 120, GREEN, 101, 101, WHITE},
      {GRAPHICSHAPEKIND_POLYLINE, 130, 120, BLACK, 130, 110, WHITE},
      {GRAPHICSHAPEKIND_POLYGON, 130, 125, GREEN, 159, 139, BLACK},
      {GRAPHICSHAPEKIND_CURVE, 130, 120, BLACK, 130, 130, WHITE},
      {GRAPHICSHAPEKIND_TEXTFIELD, 150, 130, GREEN, 100, 139, BLACK},
      {GRAPHICSHAPEKIND_BUTTON, 150, 130, GREEN, 159, 100, BLACK},
      {GRAPHICSHAPEKIND_PLACEHOLDER, 130, 120, BLACK, 115, 135, WHITE},
      {GRAPHICSHAPEKIND_ELLIPSEBASE, 130, 140, BLACK, 130, 120, WHITE},
      {GRAPHICSHAPEKIND_ELLIPSERADIUS, 145, 120, BLACK, 130, 130, GREEN},
      {GRAPHICSHAPEKIND_HALFELLIPSE, 130, 130, GREEN, 130, 140, BLACK},
      {GRAPHICSHAPEKIND_STRAIGHTLINE, 160, 140, BLACK, 110, 130, WHITE},
      {GRAPHICSHAPEKIND_LEVEL, 160, 100, BLACK, 150, 110, WHITE},
      {GRAPHICSHAPEKIND_CHECKBOX, 108, 120, GREEN, 100, 120, BLACK},
      {GRAPHICSHAPEKIND_COMBOBOX, 130, 120, BLACK, 110, 135, GREEN},
      {GRAPHICSHAPEKIND_LISTBOX, 130, 110, GREEN, 100, 120, BLACK},
      {GRAPHICSHAPEKIND_LABELFIELD, 150, 120, GREEN, 159, 120, BLACK},
      {GRAPHICSHAPEKIND_CALENDAR, 130, 105, 0xFFD2D2D2u, 130, 112, BLACK},
      {GRAPHICSHAPEKIND_DROPDOWN, 130, 110, BLACK, 110, 135, GREEN},
      {GRAPHICSHAPEKIND_RADIOGROUP, 150, 130, GREEN, 100, 130, BLACK},
      {GRAPHICSHAPEKIND_TRENDLEVEL, 104, 126, 0xFF0078C8u, 150, 135, GREEN},
      {GRAPHICSHAPEKIND_TREND, 156, 104, 0xFF0078C8u, 100, 110, BLACK},
      {GRAPHICSHAPEKIND_TRENDPAIR, 104, 113, 0xFFC85050u, 150, 135, GREEN},
      {GRAPHICSHAPEKIND_ALARMLIST, 130, 105, 0xFFE6E6E6u, 130, 125, 0xFFFFD7D7u},
      {GRAPHICSHAPEKIND_FRAME, 160, 100, BLACK, 115, 135, WHITE},
      {99, 100, 140, BLACK, 140, 110, WHITE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind);
    GRAPHICSHAPEOPTIONS o = OPTIONS(c.kind);
    o.FILLED = -1;
    o.FILLCOLOR = o.FILLENDCOLOR = GREEN;
    BACKEND_CLEAR(WHITE);
    GRAPHICSHAPE_RENDERWITHOPTIONS(100, 100, 60, 40, o, "", 0, nullptr, 0, nullptr, 0);
    EXPECT_EQ(PIXEL(c.x, c.y), c.colour);
    EXPECT_EQ(PIXEL(c.ox, c.oy), c.other);
  }
  // Drawn without a widget, a radio group has no button chosen: the first
  // button's centre shows the fill, not a dot.
  BACKEND_CLEAR(WHITE);
  GRAPHICSHAPEOPTIONS group = OPTIONS(GRAPHICSHAPEKIND_RADIOGROUP);
  group.FILLED = -1;
  group.FILLCOLOR = group.FILLENDCOLOR = GREEN;
  GRAPHICSHAPE_RENDERWITHOPTIONS(100, 100, 60, 40, group, "", 0, nullptr, 0, nullptr, 0);
  EXPECT_EQ(PIXEL(109, 122), GREEN);
  // Kind 8 is text only: its pixels lie inside the box, black on white.
  BACKEND_CLEAR(WHITE);
  GRAPHICSHAPEOPTIONS o = OPTIONS(GRAPHICSHAPEKIND_TEXT);
  o.FONT = 0;
  GRAPHICSHAPE_RENDERWITHOPTIONS(100, 100, 60, 40, o, "WW", 0, nullptr, 0, nullptr, 0);
  EXPECT_GT(COUNT(BLACK), 10);
  int64_t outside = 0;
  for (int64_t y = 90; y < 150; ++y)
    for (int64_t x = 90; x < 170; ++x)
      if ((x < 100 || x >= 160 || y < 100 || y >= 140) && PIXEL(x, y) != WHITE) ++outside;
  EXPECT_EQ(outside, 0);
}

}  // namespace

namespace {

// A radio group draws a button for each item that fits above its bottom
// edge: the third of three needs 47 rows.
TEST_F(GraphicShapeDrawTest, RadioButtonsThatFitAboveTheBottomEdge) {
  struct Case { int64_t height; size_t buttons; };
  for (const Case& c : {Case{46, 2}, Case{47, 3}}) {
    SCOPED_TRACE(c.height);
    GUI_RESETFORTEST();
    STANDARDWIDGETS_REGISTERKINDS();
    WIDGET_STRUCT_* group = SHAPE(GRAPHICSHAPEKIND_RADIOGROUP, 0, 0, 80, c.height);
    for (const char* item : {"a", "b", "c"}) ASSERT_TRUE(GRAPHICSHAPE_ADDITEM(group, item));
    size_t outlines = 0;
    for (const DRAWRECORDENTRY& e : DRAWLOGCALLS(RENDERLOG(group), "BACKEND_CIRCLE")) outlines += e.ARGS[2] == 4;
    EXPECT_EQ(outlines, c.buttons);
  }
  // The group's caption sits 3 pixels in and 1 down, 6 narrower than the
  // group and one text line high.
  WIDGET_STRUCT_* group = SHAPE(GRAPHICSHAPEKIND_RADIOGROUP, 0, 0, 80, 47);
  GRAPHICSHAPE_SETTEXT(group, "Choices");
  const auto captions = DRAWLOGCALLS(RENDERLOG(group), "BACKEND_PRINTALIGNEDALPHA");
  ASSERT_EQ(captions.size(), 1u);
  EXPECT_EQ(std::vector<int64_t>(captions[0].ARGS.begin(), captions[0].ARGS.begin() + 4),
            (std::vector<int64_t>{3, 1, 74, 14}));
}

// A polyline joins each of its points to the next, and no more: three
// points are two strokes, from the shape's own corner.
TEST_F(GraphicShapeDrawTest, APolylineJoinsEachPointToTheNext) {
  WIDGET_STRUCT_* path = SHAPE(GRAPHICSHAPEKIND_POLYLINE, 10, 20, 60, 40);
  GRAPHICSHAPE_SETPATHPOINT(path, 1, 0, 0);
  GRAPHICSHAPE_SETPATHPOINT(path, 2, 30, 10);
  GRAPHICSHAPE_SETPATHPOINT(path, 3, 50, 35);
  std::vector<std::vector<int64_t>> strokes;
  for (const DRAWRECORDENTRY& e : DRAWLOGCALLS(RENDERLOG(path), "BACKEND_LINEEX"))
    strokes.push_back({e.ARGS[0], e.ARGS[1], e.ARGS[2], e.ARGS[3]});
  EXPECT_EQ(strokes, (std::vector<std::vector<int64_t>>{{10, 20, 40, 30}, {40, 30, 60, 55}}));
}

// An alarm list's head row names the list, or the item chosen in it: its
// text sits 4 pixels in and 1 down, 8 narrower than the list and 15 high,
// and nothing else of the list is text.
TEST_F(GraphicShapeDrawTest, AnAlarmListsHeadRowShowsItsText) {
  struct Case { const char* what; int64_t selected; const char* text; };
  const Case cases[] = {
      {"nothing chosen: the list's text", -1, "Alarms"},
      {"the first item chosen", 0, "a"},
      {"the last item chosen", 2, "c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GUI_RESETFORTEST();
    STANDARDWIDGETS_REGISTERKINDS();
    WIDGET_STRUCT_* alarms = SHAPE(GRAPHICSHAPEKIND_ALARMLIST, 5, 7, 80, 60, "Alarms");
    for (const char* item : {"a", "b", "c"}) ASSERT_TRUE(GRAPHICSHAPE_ADDITEM(alarms, item));
    GRAPHICSHAPE_DATA(alarms)->SELECTEDINDEX = c.selected;
    const auto prints = DRAWLOGPRINTS(RENDERLOG(alarms));
    ASSERT_EQ(prints.size(), 1u);
    EXPECT_EQ(prints[0].TEXT, c.text);
    EXPECT_EQ(std::vector<int64_t>(prints[0].ARGS.begin(), prints[0].ARGS.begin() + 4),
              (std::vector<int64_t>{9, 8, 72, 15}));
  }
}

// Every kind as a widget on the headless page, each in its own 42 x 30 cell
// with its label, its items and its value, a few of them with a gradient fill,
// compared with the stored page "graphic_shape_kinds" pixel for pixel: where
// a frame's inset, a list row's height, a button's arrow or a gradient's end
// lies is the drawing itself.
TEST_F(GraphicShapeDrawTest, EveryKindIsTheStoredPage) {
  constexpr int64_t CELLW = 42, CELLH = 30, COLUMNS = 8, ROWS = 4;
  std::vector<int64_t> kinds;
  for (int64_t k = GRAPHICSHAPEKIND_LINE; k <= GRAPHICSHAPEKIND_FRAME; ++k) kinds.push_back(k);
  kinds.push_back(99);
  BACKEND_CLEAR(WHITE);
  for (size_t i = 0; i < kinds.size(); ++i) {
    const int64_t kind = kinds[i];
    GRAPHICSHAPEOPTIONS o = OPTIONS(kind);
    o.FONT = 0;
    o.FILLED = -1;
    o.FILLCOLOR = GREEN;
    o.FILLENDCOLOR = BLUE;
    // A horizontal and a vertical gradient on a few of the plain shapes.
    o.FILLMODE = i >= 12 ? GRAPHICSHAPEFILL_SOLID
                 : i % 4 == 1 ? GRAPHICSHAPEFILL_HORIZONTAL
                 : i % 4 == 2 ? GRAPHICSHAPEFILL_VERTICAL
                              : GRAPHICSHAPEFILL_SOLID;
    const int64_t x = 1 + static_cast<int64_t>(i % COLUMNS) * CELLW, y = 1 + static_cast<int64_t>(i / COLUMNS) * CELLH;
    WIDGET_STRUCT_* w = ADD(GRAPHICSHAPE_CREATEWITHOPTIONS("kind", x, y, CELLW - 2, CELLH - 2, o, "Ab"));
    ASSERT_NE(w, nullptr) << kind;
    for (const char* item : {"a", "b", "c"}) (void)GRAPHICSHAPE_ADDITEM(w, item);
    // 40: a level of 40 %, the last of the three items, the calendar's 31st.
    GRAPHICSHAPE_SETVALUE(w, 40);
    GRAPHICSHAPE_RENDER(w);
  }
  std::vector<uint32_t> page;
  for (int64_t y = 0; y < ROWS * CELLH + 2; ++y)
    for (int64_t x = 0; x < COLUMNS * CELLW + 2; ++x) page.push_back(PIXEL(x, y));
  EXPECT_TRUE(goldenpage::matchesStored("graphic_shape_kinds", COLUMNS * CELLW + 2, ROWS * CELLH + 2, page));
}

}  // namespace
