// The lobby's desktop, phone and short landscape layouts, the pager and the
// layout cache.
#include "client/screens/lobbylayout.h"

#include "lobbyfixture.h"

namespace {

using LobbyLayout = LobbyTest;

TEST_F(LobbyLayout, DesktopCompactLandscape) {
  setCanvas(750, 422);
  int64_t first = 5, size = 0;
  ASSERT_TRUE(CLIENTLAYOUTMULTIPLAYERLOBBY(LOBBYLAYOUTDESKTOP, first, size));
  EXPECT_EQ(size, 8);
  struct Case {
    const char* id;
    LOBBYRECT at;
  };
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
  for (const Case& c : cases) EXPECT_EQ(bounds(c.id), c.at) << c.id;
  EXPECT_EQ(widget("multiplayer_status")->X, 28);
  EXPECT_EQ(widget("multiplayer_status")->Y, 378);
  EXPECT_EQ(widget("multiplayer_status")->WIDTH, 694);
  // Every row is shown, whatever first slot was passed, and the pager hides.
  for (int64_t i = 0; i < 8; ++i) EXPECT_TRUE(visibleFlag(slot(i, "_ready"))) << i;
  EXPECT_FALSE(visibleFlag("multiplayer_slots_next"));
  EXPECT_EQ(text("multiplayer_slot_summary"), "Player slots");
}

TEST_F(LobbyLayout, PhonePageOfSlotsThreeAndFour) {
  setCanvas(380, 500);
  int64_t first = 3, size = 0;
  ASSERT_TRUE(CLIENTLAYOUTMULTIPLAYERLOBBY(LOBBYLAYOUTPHONE, first, size));
  EXPECT_EQ(size, 2);
  EXPECT_EQ(first, 3);
  for (int64_t i = 0; i < 8; ++i) EXPECT_EQ(visibleFlag(slot(i, "_label")), i == 2 || i == 3) << i;
  EXPECT_EQ(text(slot(2, "_label")), "Slot 3");
  EXPECT_EQ(bounds(slot(2, "_label")), (LOBBYRECT{20, 324, 0, 0}));
  EXPECT_EQ(bounds(slot(3, "_team")).Y, 358);
  EXPECT_EQ(text("multiplayer_slot_summary"), "Slots 3-4 of 8");
  EXPECT_EQ(bounds("multiplayer_slot_summary"), (LOBBYRECT{20, 261, 0, 0}));
  EXPECT_EQ(bounds("multiplayer_slots_previous"), (LOBBYRECT{164, 246, 94, 46}));
  EXPECT_EQ(bounds("multiplayer_slots_next"), (LOBBYRECT{266, 246, 94, 46}));
  EXPECT_TRUE(enabled("multiplayer_slots_previous"));
  EXPECT_TRUE(enabled("multiplayer_slots_next"));
  EXPECT_EQ(text("multiplayer_instructions"), "Enter a host address to join, or a /24 range to scan.");
}

TEST_F(LobbyLayout, PageSizes) {
  struct Case {
    int64_t height, phone, shortlandscape;
  };
  const Case cases[] = {{400, 2, 4},  {500, 2, 6},  {539, 2, 7},  {540, 3, 7}, {547, 3, 7},
                        {548, 3, 8},  {579, 3, 8},  {580, 4, 8},  {620, 5, 8}, {647, 5, 8},
                        {648, 8, 8},  {295, 2, 1},  {296, 2, 2},  {100, 2, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(CLIENTLOBBYPHONEPAGESIZE(c.height), c.phone) << c.height;
    EXPECT_EQ(CLIENTLOBBYSHORTPAGESIZE(c.height), c.shortlandscape) << c.height;
  }
}

TEST_F(LobbyLayout, ShortLandscapeLastPage) {
  setCanvas(600, 340);
  struct Case {
    int64_t first, clamped, start;
  };
  const Case cases[] = {{7, 7, 6}, {9, 7, 6}, {4, 4, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    int64_t first = c.first, size = 0;
    CLIENTLAYOUTMULTIPLAYERLOBBY(LOBBYLAYOUTSHORT, first, size);
    EXPECT_EQ(size, 3);
    EXPECT_EQ(first, c.clamped);
    EXPECT_EQ(text("multiplayer_slot_summary"),
              "Slots " + std::to_string(c.start + 1) + "-" + std::to_string(std::min<int64_t>(c.start + 3, 8)) + " of 8");
    EXPECT_EQ(enabled("multiplayer_slots_next"), c.start + 3 < 8);
    EXPECT_FALSE(visibleFlag("multiplayer_authority_summary"));
  }
  // Tall enough for all eight: no paging, and the first row at y 99.
  setCanvas(600, 548);
  int64_t first = 0, size = 0;
  ASSERT_TRUE(CLIENTLAYOUTMULTIPLAYERLOBBY(LOBBYLAYOUTSHORT, first, size));
  EXPECT_EQ(size, 8);
  EXPECT_EQ(bounds(slot(0, "_team")).Y, 99);
}

TEST_F(LobbyLayout, OnlyAChangeOrAForcedCallPlaces) {
  setCanvas(750, 422);
  int64_t first = -1, size = 0;
  ASSERT_TRUE(CLIENTLAYOUTMULTIPLAYERLOBBY(LOBBYLAYOUTDESKTOP, first, size));
  EXPECT_EQ(first, 0);
  SETWIDGETBOUNDS("multiplayer_panel_fill", 1, 2, 3, 4);
  EXPECT_FALSE(CLIENTLAYOUTMULTIPLAYERLOBBY(LOBBYLAYOUTDESKTOP, first, size));
  EXPECT_EQ(bounds("multiplayer_panel_fill"), (LOBBYRECT{1, 2, 3, 4}));  // nothing placed
  first = -1;
  EXPECT_TRUE(CLIENTLAYOUTMULTIPLAYERLOBBY(LOBBYLAYOUTDESKTOP, first, size));
  EXPECT_EQ(bounds("multiplayer_panel_fill"), (LOBBYRECT{12, 52, 726, 365}));
  setCanvas(751, 422);
  EXPECT_TRUE(CLIENTLAYOUTMULTIPLAYERLOBBY(LOBBYLAYOUTDESKTOP, first, size));
}

TEST_F(LobbyLayout, ARowLeavingThePageKeepsItsStateAndPlace) {
  setCanvas(380, 500);
  int64_t first = 0, size = 0;
  CLIENTLAYOUTMULTIPLAYERLOBBY(LOBBYLAYOUTPHONE, first, size);
  SETWIDGETENABLED(slot(1, "_cpu").c_str(), 0);
  const LOBBYRECT before = bounds(slot(1, "_cpu"));
  first = 2;
  ASSERT_TRUE(CLIENTLAYOUTMULTIPLAYERLOBBY(LOBBYLAYOUTPHONE, first, size));
  EXPECT_FALSE(visibleFlag(slot(1, "_cpu")));
  EXPECT_FALSE(enabled(slot(1, "_cpu")));
  EXPECT_EQ(bounds(slot(1, "_cpu")), before);
  EXPECT_EQ(text("multiplayer_slot_summary"), "Slots 3-4 of 8");
  EXPECT_TRUE(enabled(slot(2, "_cpu")));
}

}  // namespace
