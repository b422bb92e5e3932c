// Each check of the session reader, seen on its own: one field of a good file
// is changed, one section is read, and the reader must refuse it at that very
// field (its position stands where the refused field starts) or, one step
// inside the limit, read the whole section. Reading a whole file would only
// show that something refused it, and a later misaligned read could hide a
// check that is missing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ships/session_fixture.h"

namespace {
enum class SECTION { HEADER, OPERATIONS, OBJECT, INTERACTION, PARTICIPANTS, SHIP };
enum class FIELD { LONG, DOUBLE, LENGTHBYTE };

// Where the sections of a good file begin and end, found by reading it with
// the section readers themselves.
struct LAYOUT {
  size_t operations = 0, planet = 0, planetEnd = 0, interaction = 0, participants = 0, ship = 0, shipEnd = 0;
  size_t end = 0;
};

LAYOUT layoutOf(const std::vector<uint8_t>& bytes, int64_t planetSlot) {
  LAYOUT at;
  auto state = std::make_unique<GAMESTATE>();
  SESSIONREADER r{bytes.data(), bytes.size(), 0};
  EXPECT_TRUE(SESSIONREADHEADER(r));
  at.operations = r.POSITION;
  EXPECT_TRUE(SESSIONREADOPERATIONSSTATE(r, *state));
  int64_t count = 0;
  EXPECT_TRUE(SESSIONREADLONG(r, count));
  for (int64_t i = 0; i < count; ++i) {
    if (i == planetSlot) at.planet = r.POSITION;
    EXPECT_TRUE(SESSIONREADWORLDOBJECT(r, *state, i));
    if (i == planetSlot) at.planetEnd = r.POSITION;
  }
  at.interaction = r.POSITION;
  EXPECT_TRUE(SESSIONREADINTERACTIONSTATE(r, *state));
  at.participants = r.POSITION;
  at.ship = at.participants + 24;
  EXPECT_TRUE(SESSIONREADPARTICIPANTS(r, *state));
  at.end = r.POSITION;
  SESSIONREADER ship{bytes.data(), bytes.size(), at.ship};
  EXPECT_TRUE(SESSIONREADSHIP(ship, state->SHIPS[0]));
  at.shipEnd = ship.POSITION;
  return at;
}

// Reads one section of `bytes` from `start` into a fresh state; the reader's
// position afterwards.
bool readSection(SECTION section, const std::vector<uint8_t>& bytes, size_t start, int64_t planetSlot, size_t& position) {
  auto state = std::make_unique<GAMESTATE>();
  SESSIONREADER r{bytes.data(), bytes.size(), start};
  bool ok = false;
  switch (section) {
    case SECTION::HEADER: ok = SESSIONREADHEADER(r); break;
    case SECTION::OPERATIONS: ok = SESSIONREADOPERATIONSSTATE(r, *state); break;
    case SECTION::OBJECT: ok = SESSIONREADWORLDOBJECT(r, *state, planetSlot); break;
    case SECTION::INTERACTION: ok = SESSIONREADINTERACTIONSTATE(r, *state); break;
    case SECTION::PARTICIPANTS: ok = SESSIONREADPARTICIPANTS(r, *state); break;
    case SECTION::SHIP: ok = SESSIONREADSHIP(r, state->SHIPS[0]); break;
  }
  position = r.POSITION;
  return ok;
}
}  // namespace

TEST(SessionRead, EachFieldIsRefusedByItsOwnCheck) {
  auto game = SESSIONFIXTURERICH();
  int64_t planetSlot = -1;
  for (int64_t i = 0; i < game->WORLD.COUNT; ++i)
    if (game->WORLD.OBJECTS[i].KIND == WORLDKIND_PLANET) planetSlot = i;
  ASSERT_GE(planetSlot, 0);
  const std::vector<uint8_t> good = SESSIONFIXTUREBYTES(*game);
  const LAYOUT at = layoutOf(good, planetSlot);
  ASSERT_EQ(at.end, good.size());

  // A world object record: active, kind, four doubles, the name, then the
  // longs that follow it.
  const size_t planetName = at.planet + 40;
  const size_t afterName = planetName + 1 + game->OBJECTNAME[planetSlot].SIZE();
  // A ship record: name, class code, 8 longs, the sensor radius, 63 longs,
  // total and available energy, the bank count and its banks, the deflector
  // and movement, repair capacity and carried capacity, the roster count and
  // its entries, device conditions and history, then the photon fire control.
  const CLONESHIP& kestrel = game->SHIPS[0];
  const size_t shipLongs = at.ship + 2 + kestrel.NAME.SIZE() + kestrel.CLASSCODE.SIZE();
  const size_t radius = shipLongs + 32;
  const size_t bankCount = radius + 8 + 252 + 8;
  const size_t rosterCount = bankCount + 4 + 12 * static_cast<size_t>(kestrel.ENERGY.BANKCOUNT) + 32 + 8;
  const size_t roster = rosterCount + 4;
  const size_t photon = roster + 4 * static_cast<size_t>(kestrel.REPAIR.ROSTERCOUNT) + 272 + 48;
  ASSERT_GE(kestrel.REPAIR.ROSTERCOUNT, 1);
  const double nan = std::numeric_limits<double>::quiet_NaN();

  struct Case { const char* what; SECTION section; size_t start, at; FIELD field; double value; bool accepted; size_t end; };
  const Case cases[] = {
      {"magic", SECTION::HEADER, 0, 0, FIELD::LENGTHBYTE, 'm', false, 0},
      {"participant count 0", SECTION::OPERATIONS, at.operations, at.operations + 12, FIELD::LONG, 0, false, 0},
      {"participant count 31", SECTION::OPERATIONS, at.operations, at.operations + 12, FIELD::LONG, 31, false, 0},
      {"kind 12", SECTION::OBJECT, at.planet, at.planet + 4, FIELD::LONG, 12, false, 0},
      {"kind -1", SECTION::OBJECT, at.planet, at.planet + 4, FIELD::LONG, -1, false, 0},
      {"x of NaN", SECTION::OBJECT, at.planet, at.planet + 8, FIELD::DOUBLE, nan, false, 0},
      {"fourth coordinate of 1.0000001e12", SECTION::OBJECT, at.planet, at.planet + 32, FIELD::DOUBLE, 1.0000001e12, false, 0},
      {"fourth coordinate of -1e12", SECTION::OBJECT, at.planet, at.planet + 32, FIELD::DOUBLE, -1e12, true, at.planetEnd},
      {"name of 81 bytes", SECTION::OBJECT, at.planet, planetName, FIELD::LENGTHBYTE, 81, false, 0},
      {"team 8", SECTION::OBJECT, at.planet, afterName + 8, FIELD::LONG, 8, false, 0},
      {"team 7", SECTION::OBJECT, at.planet, afterName + 8, FIELD::LONG, 7, true, at.planetEnd},
      {"team -1", SECTION::OBJECT, at.planet, afterName + 8, FIELD::LONG, -1, false, 0},
      {"scan limit 4", SECTION::OBJECT, at.planet, afterName + 12, FIELD::LONG, 4, false, 0},
      {"scan limit 3", SECTION::OBJECT, at.planet, afterName + 12, FIELD::LONG, 3, true, at.planetEnd},
      {"tow lock 30", SECTION::OBJECT, at.planet, afterName + 16, FIELD::LONG, 30, false, 0},
      {"tow lock 29", SECTION::OBJECT, at.planet, afterName + 16, FIELD::LONG, 29, true, at.planetEnd},
      {"transfer lock -2", SECTION::OBJECT, at.planet, afterName + 20, FIELD::LONG, -2, false, 0},
      {"dock lock 30", SECTION::OBJECT, at.planet, afterName + 24, FIELD::LONG, 30, false, 0},
      {"scan stage of team 0 of 4", SECTION::OBJECT, at.planet, afterName + 28, FIELD::LONG, 4, false, 0},
      {"scan stage of team 7 of 4", SECTION::OBJECT, at.planet, afterName + 56, FIELD::LONG, 4, false, 0},
      {"scan stage of team 7 of 3", SECTION::OBJECT, at.planet, afterName + 56, FIELD::LONG, 3, true, at.planetEnd},
      {"first terrain cell 2", SECTION::OBJECT, at.planet, afterName + 72, FIELD::LONG, 2, false, 0},
      {"last terrain cell -1", SECTION::OBJECT, at.planet, afterName + 72 + 224 * 4, FIELD::LONG, -1, false, 0},
      {"reserved world slots 30", SECTION::INTERACTION, at.interaction, at.interaction, FIELD::LONG, 30, false, 0},
      {"reserved world slots 0", SECTION::INTERACTION, at.interaction, at.interaction, FIELD::LONG, 0, true, at.participants},
      {"hailed object of team 0 of 30", SECTION::INTERACTION, at.interaction, at.interaction + 4, FIELD::LONG, 30, false, 0},
      {"hailed object of team 7 of -2", SECTION::INTERACTION, at.interaction, at.interaction + 60, FIELD::LONG, -2, false, 0},
      {"choice of team 0 of 4", SECTION::INTERACTION, at.interaction, at.interaction + 8, FIELD::LONG, 4, false, 0},
      {"choice of team 7 of -2", SECTION::INTERACTION, at.interaction, at.interaction + 64, FIELD::LONG, -2, false, 0},
      {"ship count 0", SECTION::PARTICIPANTS, at.participants, at.participants, FIELD::LONG, 0, false, 0},
      {"ship count 31", SECTION::PARTICIPANTS, at.participants, at.participants, FIELD::LONG, 31, false, 0},
      {"rules mode 3", SECTION::PARTICIPANTS, at.participants, at.participants + 12, FIELD::LONG, 3, false, 0},
      {"rules mode -1", SECTION::PARTICIPANTS, at.participants, at.participants + 12, FIELD::LONG, -1, false, 0},
      {"random word 1 of 65536", SECTION::PARTICIPANTS, at.participants, at.participants + 16, FIELD::LONG, 65536, false, 0},
      {"random word 2 of -1", SECTION::PARTICIPANTS, at.participants, at.participants + 20, FIELD::LONG, -1, false, 0},
      {"random word 2 of 65535", SECTION::PARTICIPANTS, at.participants, at.participants + 20, FIELD::LONG, 65535, true, at.end},
      {"ship name of 81 bytes", SECTION::SHIP, at.ship, at.ship, FIELD::LENGTHBYTE, 81, false, 0},
      {"class code of 17 bytes", SECTION::SHIP, at.ship, at.ship + 1 + kestrel.NAME.SIZE(), FIELD::LENGTHBYTE, 17, false, 0},
      {"sensor radius of NaN", SECTION::SHIP, at.ship, radius, FIELD::DOUBLE, nan, false, 0},
      {"sensor radius of 1e12", SECTION::SHIP, at.ship, radius, FIELD::DOUBLE, 1e12, true, at.shipEnd},
      {"bank count 65", SECTION::SHIP, at.ship, bankCount, FIELD::LONG, 65, false, 0},
      {"bank count -1", SECTION::SHIP, at.ship, bankCount, FIELD::LONG, -1, false, 0},
      {"roster count 65", SECTION::SHIP, at.ship, rosterCount, FIELD::LONG, 65, false, 0},
      {"roster count -1", SECTION::SHIP, at.ship, rosterCount, FIELD::LONG, -1, false, 0},
      {"roster entry 101", SECTION::SHIP, at.ship, roster, FIELD::LONG, 101, false, 0},
      {"roster entry 100", SECTION::SHIP, at.ship, roster, FIELD::LONG, 100, true, at.shipEnd},
      {"roster entry -1", SECTION::SHIP, at.ship, roster, FIELD::LONG, -1, false, 0},
      {"photon target count 31", SECTION::SHIP, at.ship, photon + 4, FIELD::LONG, 31, false, 0},
      {"photon target count -1", SECTION::SHIP, at.ship, photon + 4, FIELD::LONG, -1, false, 0},
      // The whole record is refused by the fire-control rules, at its start.
      {"photon rounds left -1", SECTION::SHIP, at.ship, photon, FIELD::LONG, -1, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = good;
    if (c.field == FIELD::LONG) SESSIONFIXTUREPUTLONG(bytes, static_cast<int64_t>(c.at), static_cast<int64_t>(c.value));
    else if (c.field == FIELD::DOUBLE) SESSIONFIXTUREPUTDOUBLE(bytes, static_cast<int64_t>(c.at), c.value);
    else bytes[c.at] = static_cast<uint8_t>(c.value);
    size_t position = 0;
    const bool ok = readSection(c.section, bytes, c.start, planetSlot, position);
    EXPECT_EQ(ok, c.accepted);
    EXPECT_EQ(position, c.accepted ? c.end : c.at);
  }
}
