// The lobby's desktop, phone and short landscape layouts, the pager and the
// layout cache.
#include "client/screens/lobbylayout.h"

#include "lobbyfixture.h"

namespace {

using LobbyLayout = LobbyTest;

// Pins the desktop layout on a small 750 x 422 canvas, where all eight slots fit at once. Columns
// are 66 apart with cells 58 wide, and rows start at y 96 and are 28 apart, so the last row's
// label is at 96 + 7 * 28 + 6 = 298.
TEST_F(LobbyLayout, DesktopCompactLandscape) {
  setCanvas(750, 422);
  // The call places although first is not -1, because the fixture's last layout was made on a 999
  // x 999 canvas and a changed canvas is enough.
  int64_t first = 5, size = 0;
  ASSERT_TRUE(CLIENTLAYOUTMULTIPLAYERLOBBY(CLIENTLAYOUTDESKTOP, first, size));
  EXPECT_EQ(size, 8);
  struct Case {
    const char* id;
    LOBBYRECT at;
  };
  // Entries with zero width and height are labels, which are placed by position alone. The three
  // footer buttons share the 694 pixels between the margins: 3 * 226 + 2 * 8.
  const Case cases[] = {
      {"multiplayer_panel_fill", {12, 52, 726, 365}},
      {"multiplayer_panel_border", {12, 52, 726, 365}},
      {"multiplayer_title", {28, 10, 0, 0}},
      {"multiplayer_slot_summary", {321, 58, 0, 0}},
      {"multiplayer_slot_header", {321, 78, 0, 0}},
      {"multiplayer_slot_header_ready", {321 + 5 * 66, 78, 0, 0}},
      {"multiplayer_slot_0_label", {321, 102, 0, 0}},
      {"multiplayer_slot_0_closed", {321 + 66, 102, 58, 25}},
      {"multiplayer_slot_0_team", {321 + 4 * 66, 96, 58, 25}},
      {"multiplayer_slot_7_label", {321, 96 + 7 * 28 + 6, 0, 0}},
      {"multiplayer_host_button", {28, 206, 134, 42}},
      {"multiplayer_join_button", {170, 206, 134, 42}},
      {"multiplayer_scan_button", {28, 256, 134, 42}},
      {"multiplayer_poll_button", {170, 256, 134, 42}},
      {"multiplayer_role", {28, 306, 0, 0}},
      {"multiplayer_connection", {134, 306, 0, 0}},
      {"multiplayer_map", {88, 82, 217, 34}},
      {"multiplayer_port", {88, 164, 217, 34}},
      {"multiplayer_start_button", {28, 328, 226, 42}},
      {"multiplayer_ready_button", {262, 328, 226, 42}},
      {"multiplayer_back_button", {496, 328, 226, 42}},
  };
  // An unknown id gives -1 for all four numbers, so a renamed widget fails here under its own id
  // instead of crashing.
  for (const Case& c : cases) EXPECT_EQ(bounds(c.id), c.at) << c.id;
  // The status line wraps, so unlike the other labels it has a width. It is read field by field
  // because its height is not part of what is pinned.
  EXPECT_EQ(widget("multiplayer_status")->X, 28);
  EXPECT_EQ(widget("multiplayer_status")->Y, 378);
  EXPECT_EQ(widget("multiplayer_status")->WIDTH, 694);
  // Every row is shown, whatever first slot was passed, and the pager hides.
  for (int64_t i = 0; i < 8; ++i) EXPECT_TRUE(visibleFlag(slot(i, "_ready"))) << i;
  EXPECT_FALSE(visibleFlag("multiplayer_slots_next"));
  EXPECT_EQ(text("multiplayer_slot_summary"), "Player slots");
}

// The first slot counts from 0 and need not start a page: with two slots a page, 3 falls on the
// page of indexes 2 and 3, shown to the player as slots 3 and 4.
TEST_F(LobbyLayout, PhonePageOfSlotsThreeAndFour) {
  setCanvas(380, 500);
  int64_t first = 3, size = 0;
  ASSERT_TRUE(CLIENTLAYOUTMULTIPLAYERLOBBY(CLIENTLAYOUTPHONE, first, size));
  EXPECT_EQ(size, 2);
  // The caller's first slot is left as passed, not moved back to the page's start at 2.
  EXPECT_EQ(first, 3);
  for (int64_t i = 0; i < 8; ++i) EXPECT_EQ(visibleFlag(slot(i, "_label")), i == 2 || i == 3) << i;
  EXPECT_EQ(text(slot(2, "_label")), "Slot 3");
  // The page's first row is at y 318 and its label sits 6 lower, at 324. The second row's team
  // cell is at 318 + 40 = 358.
  EXPECT_EQ(bounds(slot(2, "_label")), (LOBBYRECT{20, 324, 0, 0}));
  EXPECT_EQ(bounds(slot(3, "_team")).Y, 358);
  EXPECT_EQ(text("multiplayer_slot_summary"), "Slots 3-4 of 8");
  EXPECT_EQ(bounds("multiplayer_slot_summary"), (LOBBYRECT{20, 261, 0, 0}));
  EXPECT_EQ(bounds("multiplayer_slots_previous"), (LOBBYRECT{164, 246, 94, 46}));
  EXPECT_EQ(bounds("multiplayer_slots_next"), (LOBBYRECT{266, 246, 94, 46}));
  // Both pager buttons work because this page has slots before it and after it.
  EXPECT_TRUE(enabled("multiplayer_slots_previous"));
  EXPECT_TRUE(enabled("multiplayer_slots_next"));
  EXPECT_EQ(text("multiplayer_instructions"), "Enter a host address to join, or a /24 range to scan.");
}

// Tries each side of the heights where the number of slots on a page changes, for the two layouts
// that use a pager.
TEST_F(LobbyLayout, PageSizes) {
  struct Case {
    int64_t height, phone, shortlandscape;
  };
  // The phone never goes below two slots here, nor the short layout below one, even at 100 high.
  // The short layout gains a slot for each 42 pixels: 296 gives 2, and 296 + 6 * 42 = 548 gives 8.
  // The phone gains one for each 40 from 500 to 620, then goes straight from 5 to 8 at 648.
  const Case cases[] = {{400, 2, 4},  {500, 2, 6},  {539, 2, 7},  {540, 3, 7}, {547, 3, 7},
                        {548, 3, 8},  {579, 3, 8},  {580, 4, 8},  {620, 5, 8}, {647, 5, 8},
                        {648, 8, 8},  {295, 2, 1},  {296, 2, 2},  {100, 2, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(CLIENTLOBBYPHONEPAGESIZE(c.height), c.phone) << c.height;
    EXPECT_EQ(CLIENTLOBBYSHORTPAGESIZE(c.height), c.shortlandscape) << c.height;
  }
}

// At 340 high a page holds three slots, so eight slots leave a last page of two.
TEST_F(LobbyLayout, ShortLandscapeLastPage) {
  setCanvas(600, 340);
  struct Case {
    int64_t first, clamped, start;
  };
  // A first slot past the end is clamped to 7, the last index, and not to the start of the last
  // page. The page shown starts at the multiple of three at or below it: 7 gives 6, and 4 gives 3.
  const Case cases[] = {{7, 7, 6}, {9, 7, 6}, {4, 4, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    int64_t first = c.first, size = 0;
    CLIENTLAYOUTMULTIPLAYERLOBBY(CLIENTLAYOUTSHORT, first, size);
    EXPECT_EQ(size, 3);
    EXPECT_EQ(first, c.clamped);
    // The upper number is capped at 8: a start of 6 reads "Slots 7-8 of 8", not 7-9.
    EXPECT_EQ(text("multiplayer_slot_summary"),
              "Slots " + std::to_string(c.start + 1) + "-" + std::to_string(std::min<int64_t>(c.start + 3, 8)) + " of 8");
    // Next is enabled only while slots remain after this page: from 3 the page ends at 6 and there
    // are more, from 6 there are none.
    EXPECT_EQ(enabled("multiplayer_slots_next"), c.start + 3 < 8);
    EXPECT_FALSE(visibleFlag("multiplayer_authority_summary"));
  }
  // Tall enough for all eight: no paging, and the first row at y 99.
  setCanvas(600, 548);
  int64_t first = 0, size = 0;
  ASSERT_TRUE(CLIENTLAYOUTMULTIPLAYERLOBBY(CLIENTLAYOUTSHORT, first, size));
  EXPECT_EQ(size, 8);
  EXPECT_EQ(bounds(slot(0, "_team")).Y, 99);
}

// A lobby laid out afresh opens on the page that holds the player's own row:
// a joined player given slot 5 sees it on the first page shown, not only on
// the next; with no row of their own the first page is the first.
TEST_F(LobbyLayout, AFreshLayoutOpensOnThePlayersOwnPage) {
  setCanvas(600, 340);
  struct Case {
    const char* what;
    int64_t own, first, start;
  };
  // Own slots count from 0, so slot 5 is 4. The layout hands that index back as the first slot and
  // shows the page around it, here slots 4 to 6. An own slot of -1 means none.
  const Case cases[] = {
      {"the host's own row is slot 1", 0, 0, 0},
      {"a joined player's slot 5 is on the second page", 4, 4, 3},
      {"slot 8 is on the last page", 7, 7, 6},
      {"offline there is no own row", -1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A first slot of -1 is what asks for a fresh layout. With any other value the own slot would
    // not choose the page.
    int64_t first = -1, size = 0;
    ASSERT_TRUE(CLIENTLAYOUTMULTIPLAYERLOBBY(CLIENTLAYOUTSHORT, first, size, c.own));
    ASSERT_EQ(size, 3);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(text("multiplayer_slot_summary"), "Slots " + std::to_string(c.start + 1) + "-" +
                                                    std::to_string(std::min<int64_t>(c.start + 3, 8)) + " of 8");
  }
  // A layout that is not fresh keeps the page the player turned to.
  int64_t first = 0, size = 0;
  (void)CLIENTLAYOUTMULTIPLAYERLOBBY(CLIENTLAYOUTSHORT, first, size, 4);
  // The own slot passed was 4, on the second page, yet the first page stays. Following it on each
  // call would pull the player back from any page they turned to.
  EXPECT_EQ(first, 0);
  EXPECT_EQ(text("multiplayer_slot_summary"), "Slots 1-3 of 8");
}

// The instructions and the status line wrap at the width each layout gives
// them, over their own number of lines: one for the instructions, two for
// the status.
TEST_F(LobbyLayout, TheWrappedLabelsTakeTheirLayoutsWidthAndLines) {
  struct Case {
    const char* what;
    int64_t mode, width, height;
    const char* id;
    int64_t x, y, wrap, lines;
  };
  // The wrap width is the canvas less both side margins: 750 - 2 * 28 = 694 on the desktop, 380 -
  // 2 * 20 = 340 on the phone and 844 - 2 * 20 = 804 in the short layout.
  const Case cases[] = {
      {"desktop instructions", CLIENTLAYOUTDESKTOP, 750, 422, "multiplayer_instructions", 28, 30, 694, 1},
      {"desktop status", CLIENTLAYOUTDESKTOP, 750, 422, "multiplayer_status", 28, 378, 694, 2},
      {"phone instructions", CLIENTLAYOUTPHONE, 380, 500, "multiplayer_instructions", 20, 30, 340, 1},
      {"phone status", CLIENTLAYOUTPHONE, 380, 500, "multiplayer_status", 20, 456, 340, 2},
      {"short instructions", CLIENTLAYOUTSHORT, 844, 390, "multiplayer_instructions", 20, 27, 804, 1},
      {"short status", CLIENTLAYOUTSHORT, 844, 390, "multiplayer_status", 20, 360, 804, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setCanvas(c.width, c.height);
    int64_t first = -1, size = 0;  // placed afresh for each row
    ASSERT_TRUE(CLIENTLAYOUTMULTIPLAYERLOBBY(c.mode, first, size));
    const WIDGET_STRUCT_* w = widget(c.id);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->X, c.x);
    EXPECT_EQ(w->Y, c.y);
    EXPECT_EQ(w->WIDTH, c.wrap);
    // The cast holds only for label widgets, so an id added to the table must name a label.
    const LABELDATA* d = static_cast<const LABELDATA*>(w->DATA);
    // The flag is -1 when set, so a comparison with 1 or true would fail.
    EXPECT_EQ(d->WORDWRAP, -1);
    EXPECT_EQ(d->MAXLINES, c.lines);
  }
}

// Every widget of the short landscape lobby at 844 x 390, four slots a page:
// the fields and the two-by-two action buttons left, the pager and the slot
// table right, the footer across. At 548 high all eight slots fit and the
// table moves up; at 547 the pager comes back.
TEST_F(LobbyLayout, ShortLandscapeEveryWidget) {
  setCanvas(844, 390);
  int64_t first = 0, size = 0;
  ASSERT_TRUE(CLIENTLAYOUTMULTIPLAYERLOBBY(CLIENTLAYOUTSHORT, first, size));
  ASSERT_EQ(size, 4);
  struct Case {
    std::string id;
    LOBBYRECT at;
  };
  // The footer's three buttons share 844 - 2 * 20 = 804 pixels less two gaps of 8. 788 / 3 rounds
  // down to 262, so the last one ends at 822, two pixels short of the margin. The ids are strings
  // because the slot table's are built and added below.
  std::vector<Case> cases = {
      {"multiplayer_panel_fill", {12, 43, 820, 342}},
      {"multiplayer_panel_border", {12, 43, 820, 342}},
      {"multiplayer_title", {20, 10, 0, 0}},
      {"multiplayer_role", {353, 10, 0, 0}},
      {"multiplayer_connection", {444, 10, 0, 0}},
      {"multiplayer_map_label", {20, 50, 0, 0}},
      {"multiplayer_port_label", {273, 50, 0, 0}},
      {"multiplayer_map", {20, 66, 245, 38}},
      {"multiplayer_port", {273, 66, 68, 38}},
      {"multiplayer_host_label", {20, 120, 0, 0}},
      {"multiplayer_host", {72, 107, 269, 38}},
      {"multiplayer_host_button", {20, 150, 156, 46}},
      {"multiplayer_join_button", {184, 150, 156, 46}},
      {"multiplayer_scan_button", {20, 201, 156, 46}},
      {"multiplayer_poll_button", {184, 201, 156, 46}},
      {"multiplayer_slot_summary", {353, 66, 0, 0}},
      {"multiplayer_slots_previous", {648, 51, 84, 46}},
      {"multiplayer_slots_next", {740, 51, 84, 46}},
      {"multiplayer_start_button", {20, 306, 262, 46}},
      {"multiplayer_ready_button", {290, 306, 262, 46}},
      {"multiplayer_back_button", {560, 306, 262, 46}},
  };
  // The empty first entry gives the header its plain id. The rows use "_label" for that column, so
  // their loop starts at 1.
  const char* const columns[] = {"", "_closed", "_human", "_cpu", "_team", "_ready"};
  for (int64_t c = 0; c < 6; ++c)
    cases.push_back({std::string("multiplayer_slot_header") + columns[c], {353 + c * 78, 101, 0, 0}});
  for (int64_t j = 0; j < 4; ++j) {
    const int64_t rowy = 120 + j * 42;
    cases.push_back({slot(j, "_label"), {353, rowy + 6, 0, 0}});
    // Column 4 is the team cell, which sits at the row's top while the others are 6 lower. Cells
    // are 39 high in rows 42 apart, so 3 pixels part one row from the next.
    for (int64_t c = 1; c < 6; ++c) cases.push_back({slot(j, columns[c]), {353 + c * 78, c == 4 ? rowy : rowy + 6, 70, 39}});
  }
  for (const Case& c : cases) EXPECT_EQ(bounds(c.id), c.at) << c.id;
  EXPECT_EQ(widget("multiplayer_status")->X, 20);
  EXPECT_EQ(widget("multiplayer_status")->Y, 360);
  EXPECT_EQ(widget("multiplayer_instructions")->X, 20);
  EXPECT_EQ(widget("multiplayer_instructions")->Y, 27);
  for (int64_t j = 0; j < 8; ++j) EXPECT_EQ(visibleFlag(slot(j, "_ready")), j < 4) << j;
  EXPECT_TRUE(visibleFlag("multiplayer_slots_next"));
  // The page size's edge: the table's first row and the pager.
  struct Edge {
    int64_t height, size, firstrow;
    bool pager;
  };
  // One pixel of height decides it: at 548 the eighth slot fits, the pager goes and the table
  // moves up by 21 into its place.
  for (const Edge& e : {Edge{547, 7, 120, true}, Edge{548, 8, 99, false}}) {
    SCOPED_TRACE(e.height);
    setCanvas(844, e.height);
    first = -1;
    ASSERT_TRUE(CLIENTLAYOUTMULTIPLAYERLOBBY(CLIENTLAYOUTSHORT, first, size));
    EXPECT_EQ(size, e.size);
    EXPECT_EQ(bounds(slot(0, "_team")).Y, e.firstrow);
    // The header keeps 19 above the first row, so it moves with the table: 101 with the pager, 80
    // without.
    EXPECT_EQ(bounds("multiplayer_slot_header_team").Y, e.firstrow - 19);
    EXPECT_EQ(visibleFlag("multiplayer_slots_next"), e.pager);
    EXPECT_EQ(bounds("multiplayer_poll_button"), (LOBBYRECT{184, 201, 156, 46})) << "two columns whatever the height";
    // The footer is measured from the bottom of the canvas, so it follows the height, while the
    // action buttons above keep their place.
    EXPECT_EQ(bounds("multiplayer_back_button"), (LOBBYRECT{560, e.height - 84, 262, 46}));
  }
}

// The phone layout at its 380 x 500 design: every widget of the first page.
TEST_F(LobbyLayout, PhoneEveryWidget) {
  setCanvas(380, 500);
  int64_t first = 0, size = 0;
  ASSERT_TRUE(CLIENTLAYOUTMULTIPLAYERLOBBY(CLIENTLAYOUTPHONE, first, size));
  ASSERT_EQ(size, 2);
  struct Case {
    std::string id;
    LOBBYRECT at;
  };
  // Four action buttons share one line here: (340 - 3 * 8) / 4 = 79 each. The footer's three get
  // (340 - 2 * 8) / 3 = 108.
  std::vector<Case> cases = {
      {"multiplayer_panel_fill", {12, 50, 356, 438}},
      {"multiplayer_panel_border", {12, 50, 356, 438}},
      {"multiplayer_title", {20, 10, 0, 0}},
      {"multiplayer_authority_summary", {20, 57, 0, 0}},
      {"multiplayer_map_label", {20, 87, 0, 0}},
      {"multiplayer_port_label", {230, 87, 0, 0}},
      {"multiplayer_host_label", {20, 136, 0, 0}},
      {"multiplayer_map", {62, 73, 160, 44}},
      {"multiplayer_port", {286, 73, 74, 44}},
      {"multiplayer_host", {84, 122, 276, 44}},
      {"multiplayer_host_button", {20, 172, 79, 46}},
      {"multiplayer_join_button", {107, 172, 79, 46}},
      {"multiplayer_scan_button", {194, 172, 79, 46}},
      {"multiplayer_poll_button", {281, 172, 79, 46}},
      {"multiplayer_role", {20, 226, 0, 0}},
      {"multiplayer_connection", {126, 226, 0, 0}},
      {"multiplayer_slots_previous", {164, 246, 94, 46}},
      {"multiplayer_slots_next", {266, 246, 94, 46}},
      {"multiplayer_start_button", {20, 402, 108, 46}},
      {"multiplayer_ready_button", {136, 402, 108, 46}},
      {"multiplayer_back_button", {252, 402, 108, 46}},
  };
  const char* const columns[] = {"", "_closed", "_human", "_cpu", "_team", "_ready"};
  for (int64_t c = 0; c < 6; ++c)
    cases.push_back({std::string("multiplayer_slot_header") + columns[c], {20 + c * 56, 296, 0, 0}});
  for (int64_t j = 0; j < 2; ++j) {
    const int64_t rowy = 318 + j * 40;
    cases.push_back({slot(j, "_label"), {20, rowy + 6, 0, 0}});
    // The second row's lower cells end at 358 + 6 + 37 = 401, one pixel above the footer at 402,
    // so a taller row or cell would overlap the buttons.
    for (int64_t c = 1; c < 6; ++c) cases.push_back({slot(j, columns[c]), {20 + c * 56, c == 4 ? rowy : rowy + 6, 48, 37}});
  }
  for (const Case& c : cases) EXPECT_EQ(bounds(c.id), c.at) << c.id;
  EXPECT_EQ(widget("multiplayer_status")->X, 20);
  EXPECT_EQ(widget("multiplayer_status")->Y, 456);
  EXPECT_EQ(widget("multiplayer_status")->WIDTH, 340);
  EXPECT_EQ(widget("multiplayer_instructions")->X, 20);
  EXPECT_EQ(widget("multiplayer_instructions")->Y, 30);
  EXPECT_EQ(widget("multiplayer_instructions")->WIDTH, 340);
}

// The layout remembers its last canvas and page and returns whether it placed anything. A call
// that changes nothing must leave the widgets alone.
TEST_F(LobbyLayout, OnlyAChangeOrAForcedCallPlaces) {
  setCanvas(750, 422);
  int64_t first = -1, size = 0;
  ASSERT_TRUE(CLIENTLAYOUTMULTIPLAYERLOBBY(CLIENTLAYOUTDESKTOP, first, size));
  EXPECT_EQ(first, 0);
  // Bounds no layout would give serve as a marker: they survive a skipped call and are overwritten
  // by one that places.
  SETWIDGETBOUNDS("multiplayer_panel_fill", 1, 2, 3, 4);
  EXPECT_FALSE(CLIENTLAYOUTMULTIPLAYERLOBBY(CLIENTLAYOUTDESKTOP, first, size));
  EXPECT_EQ(bounds("multiplayer_panel_fill"), (LOBBYRECT{1, 2, 3, 4}));  // nothing placed
  // Setting -1 again forces a placement though mode and canvas are the same.
  first = -1;
  EXPECT_TRUE(CLIENTLAYOUTMULTIPLAYERLOBBY(CLIENTLAYOUTDESKTOP, first, size));
  EXPECT_EQ(bounds("multiplayer_panel_fill"), (LOBBYRECT{12, 52, 726, 365}));
  // A single pixel of width counts as a change, even with a first slot that is not -1.
  setCanvas(751, 422);
  EXPECT_TRUE(CLIENTLAYOUTMULTIPLAYERLOBBY(CLIENTLAYOUTDESKTOP, first, size));
}

// Each slot has widgets of its own, and turning the page only hides or shows them. A state set on
// a row must therefore still be there when the player turns back.
TEST_F(LobbyLayout, ARowLeavingThePageKeepsItsStateAndPlace) {
  setCanvas(380, 500);
  int64_t first = 0, size = 0;
  CLIENTLAYOUTMULTIPLAYERLOBBY(CLIENTLAYOUTPHONE, first, size);
  SETWIDGETENABLED(slot(1, "_cpu").c_str(), 0);
  const LOBBYRECT before = bounds(slot(1, "_cpu"));
  // The canvas stays the same, so the new page alone must make the next call place.
  first = 2;
  ASSERT_TRUE(CLIENTLAYOUTMULTIPLAYERLOBBY(CLIENTLAYOUTPHONE, first, size));
  EXPECT_FALSE(visibleFlag(slot(1, "_cpu")));
  EXPECT_FALSE(enabled(slot(1, "_cpu")));
  // A hidden row keeps its old bounds, so a position means something only together with the
  // visible flag.
  EXPECT_EQ(bounds(slot(1, "_cpu")), before);
  EXPECT_EQ(text("multiplayer_slot_summary"), "Slots 3-4 of 8");
  // Slot 3 now stands where slot 2 stood, but does not take over its disabled state.
  EXPECT_TRUE(enabled(slot(2, "_cpu")));
}

// The captions at the panel's top keep clear of its inner frame line, three
// pixels inside its edge, in the phone's and the short window's layouts.
TEST_F(LobbyLayout, TopCaptionsKeepClearOfTheFrame) {
  struct Case { int64_t mode, width, height; };
  const Case cases[] = {{CLIENTLAYOUTPHONE, 390, 844}, {CLIENTLAYOUTPHONE, 360, 640},
                        {CLIENTLAYOUTSHORT, 844, 390}, {CLIENTLAYOUTSHORT, 640, 360}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    setCanvas(c.width, c.height);
    int64_t first = -1, size = 0;
    CLIENTLAYOUTMULTIPLAYERLOBBY(c.mode, first, size);
    // The panel's top moves with the layout, so the limit is taken from the placed panel. At 844 x
    // 390 the panel starts at 43, the frame line is at 46 and captions may start at 49; the map
    // label is at 50.
    const int64_t inner = bounds("multiplayer_panel_fill").Y + 3;
    for (const char* id : {"multiplayer_authority_summary", "multiplayer_map_label", "multiplayer_port_label"}) {
      // The short layout hides the authority summary, and a hidden widget may still hold bounds
      // from another layout, so only visible captions are measured.
      if (visibleFlag(id)) {
        EXPECT_GE(bounds(id).Y, inner + 3) << id;
      }
    }
  }
}

}  // namespace
