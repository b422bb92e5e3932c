// Campaign fleet matches built with the campaign's real lookups over the test
// catalog (and the authored catalog once the game carries one): every
// faction and mission sets up a match that the session file accepts and
// carries unchanged, numbered as every mission procedure expects.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "campaign/campaignfleet.h"
#include "campaign/catalog.h"
#include "campaign/factions.h"
#include "campaignfixture.h"
#include "ships/session.h"
#include "ships/session_fixture.h"

namespace {

// Builds and checks every faction and mission of the installed catalog;
// returns the number of matches built.
int checkEveryMission() {
  int built = 0;
  for (int64_t f = 0; f < CAMPAIGNFACTIONCOUNT; ++f) {
    for (int64_t m = 0; m < CAMPAIGNMISSIONCOUNT; ++m) {
      SCOPED_TRACE("faction " + std::to_string(f) + " mission " + std::to_string(m));
      const int64_t fleet = CAMPAIGNGETFLEETCOUNTFORFACTION(f, m);
      if (fleet < 1) continue;  // a solo ship the fleet does not have: not flown
      auto game = std::make_unique<GAMESTATE>();
      EXPECT_TRUE(GAMEINITIALIZECAMPAIGNFLEET(*game, fleet, m, f, true));
      // An EXPECT does not leave the function, so this return keeps a refused setup from being
      // counted and from being read by the checks below.
      if (::testing::Test::HasFailure()) return built;
      ++built;
      EXPECT_TRUE(SESSIONGAMEISVALID(*game));
      std::vector<uint8_t> bytes;
      EXPECT_TRUE(SESSIONENCODE(*game, bytes));
      auto loaded = std::make_unique<GAMESTATE>();
      EXPECT_TRUE(SESSIONDECODE(*loaded, bytes.data(), bytes.size()));
      EXPECT_TRUE(GAMESTATEEQUAL(*loaded, *SESSIONFIXTURESTOREDPART(*game)));

      // The numbering: fleet ships, sites, opponents, static hazards.
      CAMPAIGNMISSIONDESIGN design;
      // A zero result from the lookup counts as no opponents, so the loop over design.OPPONENTS
      // further down then does not run.
      const int64_t opponents = CAMPAIGNCATALOGMISSIONDESIGN(f, m, design) ? design.OPPONENTCOUNT : 0;
      const int64_t sites = CAMPAIGNGETMISSIONSITECOUNT(f, m);
      EXPECT_EQ(game->SHIPCOUNT, fleet + opponents);
      for (int64_t i = 0; i < fleet; ++i) {
        EXPECT_EQ(game->SHIPS[i].WORLDOBJECT, i);
        EXPECT_EQ(game->SHIPS[i].ROBOT, 0);
        EXPECT_EQ(game->TEAM[i], 0);
      }
      for (int64_t k = 0; k < sites; ++k) {
        EXPECT_EQ(game->OBJECTNAME[fleet + k].VIEW(), CAMPAIGNGETMISSIONCONTACTNAME(f, m, k)) << k;
        // Bit k of the mask hides site k: a mask of 2 hides the second site and leaves the first
        // in play. A design with DESIGNID 0 hides nothing, whatever its mask says.
        const bool hidden = design.DESIGNID != 0 && ((design.HIDDENSITEMASK >> k) & 1) != 0;
        EXPECT_EQ(game->WORLD.OBJECTS[fleet + k].ACTIVE, hidden ? 0 : -1) << k;
      }
      for (int64_t j = 0; j < opponents; ++j) {
        const CLONESHIP& ship = game->SHIPS[fleet + j];
        // Sites take world objects but no ship slots, so the two numberings part after the fleet.
        // With 2 fleet ships, 1 site and 2 opponents, ships 2 and 3 stand on objects 3 and 4.
        EXPECT_EQ(ship.WORLDOBJECT, fleet + sites + j) << j;
        EXPECT_EQ(ship.NAME.VIEW(), design.OPPONENTS[j].NAME);
        EXPECT_EQ(ship.ROBOT, -1);
      }
      // Whatever follows the last opponent must be a static hazard with no ship class; a stray
      // ship or site left at the end would fail here.
      for (int64_t o = fleet + sites + opponents; o < game->WORLD.COUNT; ++o) {
        EXPECT_GE(game->WORLD.OBJECTS[o].KIND, WORLDKIND_CORROSIVENEBULA) << o;
        EXPECT_EQ(game->CLASSCHAR[o], -1) << o;
      }
      // The first broken mission ends the sweep, which also leaves the returned count short.
      if (::testing::Test::HasFailure()) return built;
    }
  }
  return built;
}

}  // namespace

TEST_F(CampaignTest, EveryMissionOfTheTestCatalogSetsUpAValidMatch) {
  installCatalog();
  // The exact number matters: a mission whose fleet count wrongly fell below 1 would be skipped
  // without a failure of its own, and only this total would show it.
  EXPECT_EQ(checkEveryMission(), 216);
}

TEST_F(CampaignTest, EveryMissionOfTheAuthoredCatalogSetsUpAValidMatch) {
  const std::filesystem::path authored =
      std::filesystem::path(VARDANE_GOLDEN_DATA_DIR) / ".." / ".." / "OpenData" / "campaign_catalog.vdc";
  if (!std::filesystem::is_regular_file(authored)) GTEST_SKIP() << "the game carries no authored catalog yet";
  installCatalog(readFile(authored.string()));
  // Unlike the test catalog, this one has no fixed total here; the check only rules out a sweep
  // that skipped every mission.
  EXPECT_GT(checkEveryMission(), 0);
}

TEST_F(CampaignTest, FleetSetupWithTheRealLookups) {
  installCatalog();
  auto game = std::make_unique<GAMESTATE>();
  // Faction 0, mission 3 has no design in the test catalog.
  CAMPAIGNMISSIONDESIGN design;
  ASSERT_EQ(CAMPAIGNCATALOGMISSIONDESIGN(0, 3, design), -1);
  ASSERT_TRUE(GAMEINITIALIZECAMPAIGNFLEET(*game, 2, 3, 0, true));
  EXPECT_EQ(game->SHIPS[0].NAME.VIEW(), "Academy Shuttle");
  EXPECT_EQ(game->SHIPS[1].NAME.VIEW(), "Survey Vessel") << "the second ship is not a second Academy Shuttle";
  EXPECT_EQ(game->SHIPS[1].CLASSCODE.VIEW(), "SVC-SHUTTLE");
  // The two fleet ships hold objects 0 and 1, so object 2 is the mission's first site.
  EXPECT_EQ(game->OBJECTNAME[2].VIEW(), CAMPAIGNGETMISSIONCONTACTNAME(0, 3, 0));
  // The comparison above would also pass if both names were empty, so the name must hold text as
  // well.
  EXPECT_FALSE(game->OBJECTNAME[2].VIEW().empty());

  ASSERT_TRUE(GAMEINITIALIZECAMPAIGNFLEET(*game, 1, 17, 6, true));
  int caustic = 0;
  for (int64_t o = 0; o < game->WORLD.COUNT; ++o) caustic += game->OBJECTNAME[o].VIEW() == "Caustic Nebula";
  EXPECT_EQ(caustic, 3);
  // The same match is set up again right after one with three nebulas, so a hazard left within the
  // new world count would fail the kind check below.
  ASSERT_TRUE(GAMEINITIALIZECAMPAIGNFLEET(*game, 1, 6, 0, true));
  for (int64_t o = 0; o < game->WORLD.COUNT; ++o) EXPECT_LT(game->WORLD.OBJECTS[o].KIND, WORLDKIND_CORROSIVENEBULA);

  // A design with opponents, and the same match without them.
  for (int64_t f = 0; f < CAMPAIGNFACTIONCOUNT; ++f) {
    for (int64_t m = 0; m < CAMPAIGNMISSIONCOUNT; ++m) {
      // Missions without opponents are passed over because both setups below would give the same
      // ship count and show nothing.
      if (!CAMPAIGNCATALOGMISSIONDESIGN(f, m, design) || design.OPPONENTCOUNT == 0) continue;
      const int64_t fleet = CAMPAIGNGETFLEETCOUNTFORFACTION(f, m);
      if (fleet < 1) continue;
      SCOPED_TRACE("faction " + std::to_string(f) + " mission " + std::to_string(m));
      ASSERT_TRUE(GAMEINITIALIZECAMPAIGNFLEET(*game, fleet, m, f, false));
      EXPECT_EQ(game->SHIPCOUNT, fleet);
      ASSERT_TRUE(GAMEINITIALIZECAMPAIGNFLEET(*game, fleet, m, f, true));
      EXPECT_EQ(game->SHIPCOUNT, fleet + design.OPPONENTCOUNT);
    }
  }
}

TEST_F(CampaignTest, FleetSetupWithoutACatalogIsRefusedAndChangesNothing) {
  auto game = std::make_unique<GAMESTATE>();
  ASSERT_TRUE(GAMEINITIALIZETRAINING(*game));
  // The copy is taken from a training match already set up, so a refused setup that cleared or
  // half filled the match would differ from it.
  const auto before = std::make_unique<GAMESTATE>(*game);
  // No catalog: the mission's contact has no name.
  EXPECT_FALSE(GAMEINITIALIZECAMPAIGNFLEET(*game, 1, 3, 0, true));
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
}

TEST_F(CampaignTest, TheSetupDesignCopiesEveryFieldOfTheCatalogDesign) {
  installCatalog();
  int designs = 0;
  for (int64_t f = 0; f < CAMPAIGNFACTIONCOUNT; ++f) {
    for (int64_t m = 0; m < CAMPAIGNMISSIONCOUNT; ++m) {
      CAMPAIGNMISSIONDESIGN design;
      if (!CAMPAIGNCATALOGMISSIONDESIGN(f, m, design)) continue;
      SCOPED_TRACE("faction " + std::to_string(f) + " mission " + std::to_string(m));
      designs += 1;
      GAMECAMPAIGNDESIGN setup;
      ASSERT_EQ(CAMPAIGNFLEETLOOKUPS().MISSIONDESIGN(f, m, setup), -1);
      EXPECT_EQ(setup.OPPONENTCOUNT, design.OPPONENTCOUNT);
      EXPECT_EQ(setup.SOLOSHIP, design.SOLOSHIP);
      EXPECT_EQ(setup.HIDDENSITEMASK, design.HIDDENSITEMASK);
      EXPECT_EQ(setup.OPPONENTSWITHSCENE, design.OPPONENTSWITHSCENE);
      // Both slots are compared whatever OPPONENTCOUNT says, so the copy must carry the unused
      // ones as well.
      for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(setup.SITES[k].NAME, design.SITES[k].NAME) << "site " << k;
        EXPECT_EQ(setup.SITES[k].X, design.SITES[k].X) << "site " << k;
        EXPECT_EQ(setup.SITES[k].Y, design.SITES[k].Y) << "site " << k;
        EXPECT_EQ(setup.SITES[k].KIND, design.SITES[k].KIND) << "site " << k;
        const GAMECAMPAIGNDESIGNOPPONENT& o = setup.OPPONENTS[k];
        EXPECT_EQ(o.NAME, design.OPPONENTS[k].NAME) << "opponent " << k;
        EXPECT_EQ(o.X, design.OPPONENTS[k].X) << "opponent " << k;
        EXPECT_EQ(o.Y, design.OPPONENTS[k].Y) << "opponent " << k;
        // Two fields change their names on the way: PHOTONSTRENGTH becomes PHOTONDAMAGE here, and
        // DEPLOYABLES becomes TRANSPORTERCAPACITY on the next line. A new design field needs its
        // own line in this test, or its copy goes unchecked.
        EXPECT_EQ(o.PHOTONDAMAGE, design.OPPONENTS[k].PHOTONSTRENGTH) << "opponent " << k;
        EXPECT_EQ(o.TRANSPORTERCAPACITY, design.OPPONENTS[k].DEPLOYABLES) << "opponent " << k;
        EXPECT_EQ(o.KIND, design.OPPONENTS[k].KIND) << "opponent " << k;
        EXPECT_EQ(o.BOUNDORDER, design.OPPONENTS[k].BOUNDORDER) << "opponent " << k;
      }
      // The setup design holds the order kinds as a plain array, taken from the KIND of each of
      // the three catalog orders.
      for (int i = 0; i < 3; ++i) EXPECT_EQ(setup.ORDERKINDS[i], design.ORDERS[i].KIND) << "order " << i;
    }
  }
  EXPECT_GT(designs, 0) << "the test catalog carries designs";
  GAMECAMPAIGNDESIGN untouched;
  // A value other than zero is set first, so that a failed lookup that cleared the record would be
  // noticed. Missions count from 0, which makes CAMPAIGNMISSIONCOUNT the first number past the
  // end.
  untouched.OPPONENTCOUNT = 2;
  EXPECT_EQ(CAMPAIGNFLEETLOOKUPS().MISSIONDESIGN(0, CAMPAIGNMISSIONCOUNT, untouched), 0) << "no such mission";
  EXPECT_EQ(untouched.OPPONENTCOUNT, 2);
}
