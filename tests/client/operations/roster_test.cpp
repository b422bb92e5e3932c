// The tactical roster's texts and window.
#include "client/operations/roster.h"

#include <gtest/gtest.h>

#include <memory>

#include "opsfixture.h"
#include "rules/records.h"
#include "ships/interfacetheme.h"
#include "ships/setup.h"

namespace {

class Roster : public OperationsWidgetTest {
 protected:
  // Builds the widget name from a stem and a row index counted from 0, so row 0 shows the ship
  // labelled #1.
  static std::string row(const char* stem, int64_t i) { return caption(stem + std::to_string(i)); }
};

// A text of 45 characters passes unchanged. One of 46 keeps its first 42 and gets three dots,
// which makes 45 again.
TEST(RosterText, BoundAndWindow) {
  EXPECT_EQ(CLIENTBOUNDROSTERTEXT(std::string(45, 'a')), std::string(45, 'a'));
  EXPECT_EQ(CLIENTBOUNDROSTERTEXT(std::string(46, 'a')), std::string(42, 'a') + "...");
  const struct {
    // Ship count, acting ship and first ship of the 11-row window. The window moves just far
    // enough to hold the acting ship in its last row: 15 - 10 = 5 and 19 - 10 = 9. Up to 10, and
    // for -1, it stays at 0.
    int64_t n, p, first;
  } rows[] = {{11, 10, 0}, {20, 15, 5}, {20, 19, 9}, {20, 10, 0}, {20, -1, 0}, {12, 11, 1}};
  for (const auto& r : rows) EXPECT_EQ(CLIENTROSTERFIRSTSHIP(r.n, r.p), r.first) << r.n << " " << r.p;
}

TEST_F(Roster, ATrainingMatchFillsItsRows) {
  auto game = std::make_unique<GAMESTATE>();
  ASSERT_TRUE(GAMEINITIALIZETRAINING(*game));
  // A long name and a ship without a world object.
  EXPECT_TRUE(game->SHIPS[0].NAME.SET(std::string(40, 'N')));
  game->SHIPS[1].WORLDOBJECT = -1;
  // Team bytes count from 0; the roster counts teams from 1.
  game->TEAM[game->SHIPS[0].WORLDOBJECT] = 3;
  UPDATEOPERATIONSROSTERWIDGETS(*game, INTERFACETHEMEPROFILE{});
  const int64_t n = game->SHIPCOUNT;
  // With at most 11 ships the window cannot move, so row i is ship i in the checks below.
  ASSERT_LE(n, 11);
  EXPECT_EQ(caption("ops_roster_footer"), "Stable ship IDs remain fixed through the match.");
  EXPECT_EQ(caption("ops_roster_summary").find(" ACTIVE / " + std::to_string(n) + " TOTAL   > CURRENT COMMAND") !=
                std::string::npos,
            true);
  const std::string first = row("ops_roster_name_", 0);
  // One marker character, the five of " #1  " and the 40 of the name make at least 46, one too
  // many, so the row is cut.
  EXPECT_EQ(first.size(), 45u);
  EXPECT_EQ(first.substr(42), "...");
  EXPECT_EQ(first.substr(1, 5), " #1  ");
  // Teams are looked up through the ship's world object. Ship 1 has none, so a question mark takes
  // the team's place.
  EXPECT_EQ(row("ops_roster_detail_", 1).substr(0, 9), "TEAM ? | ");
  EXPECT_EQ(row("ops_roster_detail_", 0).substr(0, 9), "TEAM 4 | ");
  // Rows beyond the fleet are blanked, so they cannot keep a ship from an earlier fill.
  for (int64_t i = n; i < 11; ++i) EXPECT_EQ(row("ops_roster_name_", i), "") << i;
  SETOPERATIONSPRESENTATIONWIDGETSACTIVE(true);
  EXPECT_FALSE(shown("ops_roster_name_0")) << "filled, never shown";
}

TEST_F(Roster, TwentyShipsKeepTheActingShipInView) {
  auto game = std::make_unique<GAMESTATE>();
  ASSERT_TRUE(MATCHSETUPROBOTFLEET(*game, 20, 2, 3));
  ASSERT_EQ(game->SHIPCOUNT, 20);
  UPDATEOPERATIONSROSTERWIDGETS(*game, INTERFACETHEMEPROFILE{});
  // Nobody acts before the continue: the window starts at ship 1.
  EXPECT_EQ(caption("ops_roster_footer"), "Showing ships 1-11 of 20. Active ship stays in view.");
  // The last row of the window, index 10, holds the eleventh ship.
  EXPECT_EQ(row("ops_roster_name_", 10).substr(1, 5), " #11 ");
  EXPECT_EQ(row("ops_roster_detail_", 10).find("CPU") != std::string::npos, true);
}

}  // namespace
