#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "rules/rules.h"
#include "ships/session.h"
#include "ships/sessiondigest.h"
#include "ships/setup.h"

namespace {


// The local duel with a planet beside it, so that terrain is in the match.
std::unique_ptr<GAMESTATE> duelWithPlanet() {
  auto game = std::make_unique<GAMESTATE>();
  if (!GAMEINITIALIZELOCALDUEL(*game)) return nullptr;
  if (!GAMEADDCAMPAIGNCONTACT(*game, "Morrow", WORLDKIND_PLANET, 400, 300, -1)) return nullptr;
  game->OBJECTCOUNT = game->WORLD.COUNT;
  return game;
}

uint64_t fnv(std::string_view text) {
  return SESSIONDIGESTBYTES(SESSIONDIGESTBASIS, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

}  // namespace

// The published FNV-1a 64 test vectors.
TEST(SessionDigest, IsFnv1a64) {
  struct Case { const char* text; uint64_t digest; };
  const Case cases[] = {
      {"", 0xcbf29ce484222325u},
      {"a", 0xaf63dc4c8601ec8cu},
      {"foobar", 0x85944171f73967e8u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(fnv(c.text), c.digest);
  }
  // Continuing a digest is digesting the joined bytes.
  EXPECT_EQ(SESSIONDIGESTBYTES(fnv("foo"), reinterpret_cast<const uint8_t*>("bar"), 3), fnv("foobar"));
}

// The digest is the one of the session bytes, the parts those of the ship
// records and of what comes before them.
TEST(SessionDigest, DigestsTheSessionBytes) {
  auto game = duelWithPlanet();
  ASSERT_NE(game, nullptr);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(SESSIONENCODE(*game, bytes));
  uint64_t digest = 0;
  ASSERT_TRUE(SESSIONDIGEST(*game, digest));
  EXPECT_EQ(digest, SESSIONDIGESTBYTES(SESSIONDIGESTBASIS, bytes.data(), bytes.size()));

  SESSIONDIGESTRECORD parts;
  ASSERT_TRUE(SESSIONDIGESTPARTS(*game, parts));
  EXPECT_EQ(parts.WHOLE, digest);
  ASSERT_EQ(parts.SHIPCOUNT, 2);
  size_t shipBytes = 0;
  for (int64_t i = 0; i < 2; ++i) {
    std::vector<uint8_t> ship;
    SESSIONWRITER writer{&ship, false};
    SESSIONWRITESHIP(writer, game->SHIPS[i]);
    EXPECT_EQ(parts.SHIPS[i], SESSIONDIGESTBYTES(SESSIONDIGESTBASIS, ship.data(), ship.size())) << "ship " << i;
    shipBytes += ship.size();
  }
  ASSERT_LT(shipBytes, bytes.size());
  EXPECT_EQ(parts.MATCH, SESSIONDIGESTBYTES(SESSIONDIGESTBASIS, bytes.data(), bytes.size() - shipBytes));
  for (int64_t i = 2; i < GAMEMAXSHIPS; ++i) EXPECT_EQ(parts.SHIPS[i], 0u);
}

// Every field of the match is digested, including those a hand-kept list
// left out (scan stages, hails, choices, terrain cells, names), and the part
// that holds it is the one that changes. The per-command presentation
// records are not the match and change nothing.
TEST(SessionDigest, SeesEveryPartOfTheMatch) {
  auto base = duelWithPlanet();
  ASSERT_NE(base, nullptr);
  SESSIONDIGESTRECORD before;
  ASSERT_TRUE(SESSIONDIGESTPARTS(*base, before));
  const int64_t planet = base->WORLD.COUNT - 1;

  constexpr int64_t NONE = -2, MATCH = -1;  // which part differs; 0 and up: that ship
  struct Case { const char* what; void (*change)(GAMESTATE&, int64_t planet); int64_t part; };
  const Case cases[] = {
      {"a generator word", [](GAMESTATE& g, int64_t) { g.RANDOMWORDS.HIGH ^= 1; }, MATCH},
      {"a position by its last bit",
       [](GAMESTATE& g, int64_t) { g.WORLD.OBJECTS[1].X = std::nextafter(g.WORLD.OBJECTS[1].X, 1e9); }, MATCH},
      {"a team", [](GAMESTATE& g, int64_t) { g.TEAM[1] = 3; }, MATCH},
      {"a combat score", [](GAMESTATE& g, int64_t) { g.COMBATSCORE[1] = 25; }, MATCH},
      {"a scan stage", [](GAMESTATE& g, int64_t) { g.SCANSTAGE[1 * GAMEMAXOBJECTS + 0] = 2; }, MATCH},
      {"a team's hail", [](GAMESTATE& g, int64_t p) { g.HAIL[0] = p; }, MATCH},
      {"a team's choice", [](GAMESTATE& g, int64_t) { g.CHOICE[1] = 2; }, MATCH},
      {"a terrain cell", [](GAMESTATE& g, int64_t p) { g.TERRAIN[p].CELLS[0] ^= 1; }, MATCH},
      {"an object's name", [](GAMESTATE& g, int64_t p) { EXPECT_TRUE(g.OBJECTNAME[p].SET("Morrox")); }, MATCH},
      {"the allocating ship", [](GAMESTATE& g, int64_t) { g.ALLOCATINGSHIP = 1; }, MATCH},
      {"a ship's name", [](GAMESTATE& g, int64_t) { EXPECT_TRUE(g.SHIPS[0].NAME.SET("Player Uno")); }, 0},
      {"a device's damage",
       [](GAMESTATE& g, int64_t) {
         CLONESHIP& s = g.SHIPS[1];
         s.CONDITION[HULLSTRUCTURE].DAMAGE += 1;
         EXPECT_TRUE(DEVICECONDITIONSYNCHRONIZEREPAIRROSTER(s.CONDITION, s.REPAIR));
       },
       1},
      {"a per-command effect", [](GAMESTATE& g, int64_t) { g.TACTICALEFFECTS.COUNT = 1; }, NONE},
      {"a per-command mask", [](GAMESTATE& g, int64_t) { g.PLAYERKILLMASK = 1; }, NONE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = std::make_unique<GAMESTATE>(*base);
    c.change(*game, planet);
    ASSERT_TRUE(SESSIONGAMEISVALID(*game)) << "the change must leave a match the session can hold";
    SESSIONDIGESTRECORD after;
    ASSERT_TRUE(SESSIONDIGESTPARTS(*game, after));
    EXPECT_EQ(after.WHOLE != before.WHOLE, c.part != NONE);
    EXPECT_EQ(after.MATCH != before.MATCH, c.part == MATCH);
    for (int64_t i = 0; i < 2; ++i) EXPECT_EQ(after.SHIPS[i] != before.SHIPS[i], c.part == i) << "ship " << i;
  }
}

// A match the session writer refuses has no digest: false, and the caller's
// value stays as it was.
TEST(SessionDigest, RefusedMatchHasNoDigest) {
  auto base = duelWithPlanet();
  ASSERT_NE(base, nullptr);
  struct Case { const char* what; void (*change)(GAMESTATE&); };
  const Case cases[] = {
      {"a phase the turn cycle has not", [](GAMESTATE& g) { g.PHASE = static_cast<GAMEPHASE>(7); }},
      {"a world count beside the object count", [](GAMESTATE& g) { g.OBJECTCOUNT += 1; }},
      {"a ship's slot outside the world", [](GAMESTATE& g) { g.SHIPS[1].WORLDOBJECT = GAMEMAXOBJECTS; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = std::make_unique<GAMESTATE>(*base);
    c.change(*game);
    uint64_t digest = 0x5EED;
    EXPECT_FALSE(SESSIONDIGEST(*game, digest));
    EXPECT_EQ(digest, 0x5EEDu);
    SESSIONDIGESTRECORD parts;
    parts.WHOLE = 1;
    parts.MATCH = 2;
    parts.SHIPCOUNT = 3;
    parts.SHIPS[0] = 4;
    const SESSIONDIGESTRECORD kept = parts;
    EXPECT_FALSE(SESSIONDIGESTPARTS(*game, parts));
    EXPECT_EQ(std::memcmp(&parts, &kept, sizeof parts), 0);
  }
}
