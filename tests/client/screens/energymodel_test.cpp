// The energy rows: captions, value texts, the fitted rows, and the buttons
// enabled by trying the rules' own step on a copy of the pool.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <random>

#include "client/screens/energymodel.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/presentationstate.h"
#include "energyfixture.h"
#include "support/match_builder.h"

namespace {

// Checks what the energy rows say and which of their buttons can be pressed. The first tests call
// the text and mask functions on ships and pools built by hand and need no client. The later ones
// start the client, because the enabled state is read from real buttons, and compare it with the
// rules' own step run on a copy of the pool. Throughout, a row number from 0 to 11 ties things
// together: it picks the caption, the widget stem, the ship's bank and device, and the bit in the
// row mask. The last test follows one ship through a whole frame to its labels.
struct CaptionCase {
  int64_t row;
  const char* own;
  const char* earlier;
};

const CaptionCase CAPTIONS[] = {
    {0, "Maneuver drive", "Impulse Engines"}, {1, "Survey array", "Sensors"},
    {2, "Signal masking", "Cloak"},           {3, "Shields", "Deflectors"},
    {4, "Repair crews", "Damage Control"},    {5, "Transfer shuttles", "Transporters"},
    {6, "Tow field", "Tractor Beam"},         {7, "Pulse cannons", "Pulsers"},
    {8, "Burst missiles", "Photon Torpedoes"}, {9, "Transit drive", "Warp Drive"},
    {10, "Plasma launcher", "Plasma Torpedoes"}, {11, "Arc cannons", "Disruptors"},
};

class EnergyModel : public ::testing::Test {
 protected:
  // The vocabulary choice is global, so it is put back even when an assertion ends a test early.
  void TearDown() override { PRESENTATION.CONTENTSELECTION = 0; }
};

TEST_F(EnergyModel, TwelveCaptionsInBothVocabularies) {
  for (const CaptionCase& c : CAPTIONS) {
    // Row 9, the transit or warp drive, is the one row whose missing text differs.
    const std::string missing = c.row == 9 ? " (not required)" : " (not fitted)";
    PRESENTATION.CONTENTSELECTION = 1;
    EXPECT_EQ(CLIENTENERGYROWCAPTION(c.row), c.own) << c.row;
    EXPECT_EQ(CLIENTENERGYROWNOTFITTEDCAPTION(c.row), std::string(c.own) + missing) << c.row;
    PRESENTATION.CONTENTSELECTION = 0;
    EXPECT_EQ(CLIENTENERGYROWCAPTION(c.row), c.earlier) << c.row;
    EXPECT_EQ(CLIENTENERGYROWNOTFITTEDCAPTION(c.row), std::string(c.earlier) + missing) << c.row;
  }
}

TEST_F(EnergyModel, StemsAndRowCounts) {
  const char* const stems[12] = {"energy_impulse", "energy_sensor",      "energy_masking", "energy_deflector",
                                 "energy_damcon",  "energy_transporter", "energy_tractor", "energy_pulser",
                                 "energy_photon",  "energy_warp",        "energy_plasma",  "energy_disruptor"};
  // The order matters: the buttons are found by adding "_plus" or "_minus" to the stem, so a stem
  // in the wrong place would attach a row to another row's buttons.
  for (int64_t row = 0; row < 12; ++row) EXPECT_EQ(CLIENTENERGYWIDGETSTEM(row), stems[row]);
  EXPECT_EQ(CLIENTENERGYROWCOUNT(0), 0);
  EXPECT_EQ(CLIENTENERGYROWCOUNT(4095), 12);
  EXPECT_EQ(CLIENTENERGYROWCOUNT(4096 | 1 | 4), 2);  // bits above 11 are not rows
}

// Banks are appended in the order given, so the first has index 0. The count starts at zero
// because make_unique value-initialises the ship.
std::unique_ptr<CLONESHIP> shipWith(std::initializer_list<ENERGYBANK> banks) {
  auto ship = std::make_unique<CLONESHIP>();
  ship->ENERGY.TOTAL = 30;
  ship->ENERGY.AVAILABLE = 30;
  for (const ENERGYBANK& b : banks) ship->ENERGY.BANKS[ship->ENERGY.BANKCOUNT++] = b;
  return ship;
}

struct QuantityCase {
  const char* what;
  int64_t bank;
  int64_t quantity;
  // The ship's single bank, as required, allocated and mode. In the mode, -2 means whole steps, -1
  // a deflector, 0 a plain bank, and a positive number is a limit.
  ENERGYBANK pool;
  const char* text;
};

// A given count wins. Without one the bank's mode decides: whole steps count as 1, and a limit
// counts as limit / required if that divides evenly, so 12 for 4 gives 3 while 10 for 4 gives
// "--". A requirement of zero gives "--" too, so nothing is divided by it. A bank index outside
// the pool has no number to show.
TEST_F(EnergyModel, QuantityText) {
  const QuantityCase cases[] = {
      {"explicit count", 0, 3, {4, 0, 0}, "3"},
      {"whole-step bank", 0, 0, {4, 0, -2}, "1"},
      {"limit 12 for 4", 0, 0, {4, 0, 12}, "3"},
      {"limit 10 for 4", 0, 0, {4, 0, 10}, "--"},
      {"plain bank", 0, 0, {4, 0, 0}, "--"},
      {"deflector bank", 0, 0, {4, 0, -1}, "--"},
      {"nothing required", 0, 0, {0, 0, -2}, "--"},
      {"no such bank", -1, 0, {4, 0, -2}, "--"},
      {"index equal to the count", 1, 0, {4, 0, -2}, "--"},
  };
  for (const QuantityCase& c : cases) {
    const auto ship = shipWith({c.pool});
    EXPECT_EQ(CLIENTENERGYBANKQUANTITYTEXT(*ship, c.bank, c.quantity), c.text) << c.what;
  }
}

// Halves go to the even neighbour, so 1.5 and 2.5 both give 2 and 0.5 gives 0. A negative radius,
// or one too large for the integer such as 1e300, gives 0 as well, which reads as no count.
TEST_F(EnergyModel, SensorRadiusRoundsHalvesToEven) {
  const struct {
    double radius;
    int64_t quantity;
  } cases[] = {{1000.0, 1000}, {0.49, 0}, {0.5, 0}, {1.5, 2}, {2.5, 2}, {-3.0, 0}, {1e300, 0}};
  for (const auto& c : cases) EXPECT_EQ(CLIENTENERGYSENSORQUANTITY(c.radius), c.quantity) << c.radius;
  // Below 0.5 the sensor bank's mode decides NUM.
  const auto ship = shipWith({{4, 0, -2}});
  ship->SENSORRADIUS = 0.3;
  ship->SENSORBANK = 0;
  // The radius 0.3 rounds to 0, so the text falls back on the bank, whose whole-step mode gives
  // "1". With 1000 the count is there and the mode is not asked.
  EXPECT_EQ(CLIENTENERGYBANKQUANTITYTEXT(*ship, 0, CLIENTENERGYROWFIELDSOF(*ship, 1).QUANTITY), "1");
  ship->SENSORRADIUS = 1000.0;
  EXPECT_EQ(CLIENTENERGYBANKQUANTITYTEXT(*ship, 0, CLIENTENERGYROWFIELDSOF(*ship, 1).QUANTITY), "1000");
}

TEST_F(EnergyModel, CostText) {
  // The requirement is shown as a loss, with a minus sign in front. Zero and below have no cost to
  // show.
  EXPECT_EQ(CLIENTENERGYCOSTTEXT(4), "-4");
  EXPECT_EQ(CLIENTENERGYCOSTTEXT(0), "--");
  EXPECT_EQ(CLIENTENERGYCOSTTEXT(-2), "--");
}

TEST_F(EnergyModel, OperationalText) {
  auto game = FIXTUREMATCH();
  const int64_t s = FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 0, 100, 100, "Tester");
  ASSERT_GE(s, 0);
  CLONESHIP& ship = game->SHIPS[s];
  EXPECT_EQ(CLIENTENERGYOPERATIONALTEXT(ship, 1), "100%");
  ship.CONDITION[1].INSTALLED = 0;
  EXPECT_EQ(CLIENTENERGYOPERATIONALTEXT(ship, 1), "--");
  // A kind the ship has no record for reads the same as a device that is not installed.
  EXPECT_EQ(CLIENTENERGYOPERATIONALTEXT(ship, 99), "--");
}

TEST_F(EnergyModel, EveryRowReadsItsOwnBankAndDevice) {
  auto game = FIXTUREMATCH();
  const int64_t s = FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 0, 100, 100, "Tester");
  ASSERT_GE(s, 0);
  CLONESHIP& ship = game->SHIPS[s];
  // Listed in row order, so that position and row number agree. The ship's fields have no such
  // order themselves, which makes a swapped pair an easy mistake.
  int64_t* banks[ENERGYROWCOUNT] = {&ship.IMPULSEBANK,  &ship.SENSORBANK,      &ship.MASKING.BANK, &ship.DEFLECTORBANK,
                                    &ship.DAMCONBANK,   &ship.TRANSPORTERBANK, &ship.TRACTORBANK,  &ship.PULSERBANK,
                                    &ship.PHOTONBANK,   &ship.WARPBANK,        &ship.PLASMABANK,   &ship.DISRUPTORBANK};
  // These need not be real bank indexes: the row's fields hand back the stored index without
  // checking it against the pool.
  for (int64_t row = 0; row < ENERGYROWCOUNT; ++row) *banks[row] = 20 + row;  // no two rows alike
  const int64_t kinds[ENERGYROWCOUNT] = {IMPULSEENGINES, SENSORS,       SIGNALMASKING, DEFLECTORS,
                                         DAMAGECONTROL,  TRANSPORTERS,  TRACTORBEAM,   PULSERS,
                                         PHOTONTORPEDOES, WARPDRIVE,    PLASMATORPEDOES, DISRUPTORS};
  for (int64_t row = 0; row < ENERGYROWCOUNT; ++row) {
    SCOPED_TRACE(CLIENTENERGYROWWORD(row));
    EXPECT_EQ(CLIENTENERGYROWFIELDSOF(ship, row).BANK, 20 + row);
    EXPECT_EQ(CLIENTENERGYROWDEVICEKIND(row), kinds[row]);
    // Only this row's device removed: only this row's text changes.
    for (int64_t kind : kinds) ship.CONDITION[kind].INSTALLED = -1;
    // Row by row, one device is taken out while the others are put back, so two rows reading the
    // same device would show up as a second "--".
    ship.CONDITION[kinds[row]].INSTALLED = 0;
    for (int64_t other = 0; other < ENERGYROWCOUNT; ++other) {
      const std::string text = CLIENTENERGYOPERATIONALTEXT(ship, CLIENTENERGYROWDEVICEKIND(other));
      if (other == row)
        EXPECT_EQ(text, "--");
      else
        EXPECT_NE(text, "--") << "row " << other;
    }
  }
}

// Valid indexes run from 0 to BANKCOUNT - 1. Bank 0 is a real bank, so an index must not be tested
// for being nonzero; -1 marks a missing one.
TEST_F(EnergyModel, ABankIndexEqualToTheCountIsNotFittedAndZeroIs) {
  ENERGYPOOL pool;
  pool.BANKCOUNT = 3;
  EXPECT_TRUE(CLIENTENERGYBANKFITTED(pool, 0));
  EXPECT_TRUE(CLIENTENERGYBANKFITTED(pool, 2));
  EXPECT_FALSE(CLIENTENERGYBANKFITTED(pool, 3));
  EXPECT_FALSE(CLIENTENERGYBANKFITTED(pool, -1));
}

TEST_F(EnergyModel, TheFittedRowsOfTheAllocatingShip) {
  auto training = std::make_unique<GAMESTATE>();
  ASSERT_TRUE(GAMEINITIALIZETRAINING(*training));
  const int64_t mask = CLIENTENERGYALLOCATIONROWS(*training);
  // No pulser (7), masking (2), warp (9), plasma (10) or disruptor (11) bank.
  for (const int64_t row : {2, 7, 9, 10, 11}) EXPECT_FALSE(mask & (int64_t{1} << row)) << row;
  EXPECT_TRUE(mask & 1);
  // A bank index past the count or -1 is not fitted, whatever the other rows
  // hold: the sensor row loses its bank while the masking row gains one.
  const int64_t s = GAMEGETENERGYALLOCATIONSHIPINDEX(*training);
  ASSERT_GE(s, 0);
  CLONESHIP& ship = training->SHIPS[s];
  // The sensor row has to be fitted beforehand, or its loss below would not show.
  ASSERT_TRUE(mask & (int64_t{1} << 1));
  ship.SENSORBANK = ship.ENERGY.BANKCOUNT;
  ship.MASKING.BANK = 0;
  ship.IMPULSEBANK = -1;
  const int64_t changed = CLIENTENERGYALLOCATIONROWS(*training);
  // Bits 0 and 1 go and bit 2 comes. With training's rows 0, 1, 3, 4, 5, 6 and 8 the mask is 379,
  // and it becomes 376 | 4 = 380.
  EXPECT_EQ(changed, (mask & ~int64_t{3}) | (int64_t{1} << 2));
  // Outside the allocation phase no ship is allocating, so no row is fitted, whatever banks the
  // ships hold.
  training->PHASE = PHASE_OPERATIONS;
  EXPECT_EQ(CLIENTENERGYALLOCATIONROWS(*training), 0);
}

// The trial: one table per bank mode; the button is enabled exactly when
// the rules accept the step on a copy, and the expected answers spell out
// the rules' step sizes.
struct TrialCase {
  const char* what;
  // Given as required, allocated and mode, like the pools above.
  ENERGYBANK bank;
  int64_t available;
  bool plus, minus;
};

// Whole-step and limited banks move by their requirement: from 8 towards a limit of 12 takes 4, so
// 4 available is enough and 3 is not. An empty deflector needs its whole requirement at once, 5
// here, but goes on in smaller steps, so 1 is enough once it holds 5. A plain bank takes single
// units. Minus needs something allocated and does not depend on what is available.
const TrialCase TRIALS[] = {
    {"whole-step empty", {4, 0, -2}, 10, true, false},
    {"whole-step short of a step", {4, 4, -2}, 3, false, true},
    {"limited at its limit", {4, 12, 12}, 10, false, true},
    {"limited below its limit", {4, 8, 12}, 4, true, true},
    {"limited short of a step", {4, 8, 12}, 3, false, true},
    {"deflector empty short of its requirement", {5, 0, -1}, 4, false, false},
    {"deflector empty", {5, 0, -1}, 5, true, false},
    {"deflector at its requirement", {5, 5, -1}, 1, true, true},
    {"deflector above it, nothing left", {5, 7, -1}, 0, false, true},
    {"plain empty", {3, 0, 0}, 1, true, false},
    {"plain, nothing left", {3, 2, 0}, 0, false, true},
};

class EnergyTrial : public EnergyScreenTest, public ::testing::WithParamInterface<TrialCase> {};

TEST_P(EnergyTrial, EnablesExactlyWhatTheRulesAccept) {
  startEnergy();
  const TrialCase& c = GetParam();
  ENERGYPOOL pool;
  pool.BANKCOUNT = 1;
  pool.BANKS[0] = c.bank;
  pool.AVAILABLE = c.available;
  // The total is what is free plus what the bank holds, so the pool adds up before the trial
  // begins.
  pool.TOTAL = c.available + c.bank.ALLOCATED;
  const ENERGYPOOL before = pool;
  // The stem chooses which pair of buttons is set and the last argument which bank is tried; the
  // two are independent, so the impulse buttons can stand for a bank of any mode.
  CLIENTENABLEENERGYADJUSTMENT("energy_impulse", pool, 0);
  EXPECT_EQ(enabled("energy_impulse_plus"), c.plus);
  EXPECT_EQ(enabled("energy_impulse_minus"), c.minus);
  // The step changes the pool it is given when it succeeds, so each direction starts from a fresh
  // copy.
  ENERGYPOOL copy = pool;
  EXPECT_EQ(ENERGYADJUSTCONFIGUREDBANK(copy, 0, 1), c.plus);
  copy = pool;
  EXPECT_EQ(ENERGYADJUSTCONFIGUREDBANK(copy, 0, -1), c.minus);
  EXPECT_EQ(std::memcmp(&pool, &before, sizeof pool), 0);
}

// GoogleTest takes only letters, digits and underscores in these names, so the rest is dropped:
// "plain, nothing left" becomes "plainnothingleft". The names must stay different from one another
// after that.
INSTANTIATE_TEST_SUITE_P(Modes, EnergyTrial, ::testing::ValuesIn(TRIALS), [](const auto& c) {
  std::string name;
  for (const char* p = c.param.what; *p; ++p)
    if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
  return name;
});

// Random pools over every mode: after any number of frames of trials the
// real pool is unchanged, the buttons match the rules, and an empty bank
// never offers minus.
TEST_F(EnergyScreenTest, TrialsNeverChangeThePool) {
  startEnergy();
  // The fixed seed makes each run try the same pools, so a round number in a failure can be found
  // again.
  std::mt19937_64 random(35);
  for (int round = 0; round < 300; ++round) {
    ENERGYPOOL pool;
    pool.BANKCOUNT = 1 + static_cast<int64_t>(random() % 12);
    for (int64_t b = 0; b < pool.BANKCOUNT; ++b) {
      ENERGYBANK& bank = pool.BANKS[b];
      bank.REQUIRED = static_cast<int64_t>(random() % 7);
      const int64_t mode = static_cast<int64_t>(random() % 4);
      // The fourth choice is a limit of zero to three times the requirement; zero makes it a plain
      // bank again.
      bank.MODE = mode == 0 ? 0 : mode == 1 ? -1 : mode == 2 ? -2 : bank.REQUIRED * static_cast<int64_t>(random() % 4);
      // Zero to two whole steps, and for a plain bank up to two units more. The amount may lie
      // above a limit, such as 8 with a limit of 4; the test then still asks that buttons and
      // rules agree.
      bank.ALLOCATED = static_cast<int64_t>(random() % 3) * bank.REQUIRED + (mode == 0 ? random() % 3 : 0);
    }
    pool.AVAILABLE = static_cast<int64_t>(random() % 20);
    pool.TOTAL = pool.AVAILABLE;
    for (int64_t b = 0; b < pool.BANKCOUNT; ++b) pool.TOTAL += pool.BANKS[b].ALLOCATED;
    const ENERGYPOOL before = pool;
    const int64_t frames = 1 + static_cast<int64_t>(random() % 5);
    for (int64_t f = 0; f < frames; ++f)
      for (int64_t b = 0; b < pool.BANKCOUNT; ++b) {
        // All banks share the one pair of buttons, so the result has to be read before the next
        // bank is tried.
        CLIENTENABLEENERGYADJUSTMENT("energy_impulse", pool, b);
        ENERGYPOOL copy = pool;
        ASSERT_EQ(enabled("energy_impulse_plus"), ENERGYADJUSTCONFIGUREDBANK(copy, b, 1)) << round;
        copy = pool;
        ASSERT_EQ(enabled("energy_impulse_minus"), ENERGYADJUSTCONFIGUREDBANK(copy, b, -1)) << round;
        // Checked apart from the rules' answer, so that buttons and rules agreeing on a wrong step
        // below zero would still fail.
        if (pool.BANKS[b].ALLOCATED == 0) {
          ASSERT_FALSE(enabled("energy_impulse_minus")) << round;
        }
      }
    ASSERT_EQ(std::memcmp(&pool, &before, sizeof pool), 0) << round;
  }
}

// The fixture cruiser has all twelve banks: every row fitted.
TEST_F(EnergyScreenTest, TheCruiserFitsEveryRowAndAStarbaseIsNamedAlone) {
  startEnergy();
  enterCruiserMatch(true);
  const int64_t cruiser = 0, base = 1;
  ASSERT_EQ(GAMEGETENERGYALLOCATIONSHIPINDEX(OPERATIONSSTATE.CLIENTGAMESTATE), cruiser);
  EXPECT_EQ(CLIENTENERGYALLOCATIONROWS(OPERATIONSSTATE.CLIENTGAMESTATE), 4095);
  // Set before the frame, which is what writes the captions into the labels.
  PRESENTATION.CONTENTSELECTION = 1;
  frame();
  EXPECT_EQ(text("energy_ship"), "Ship Kestrel");
  EXPECT_EQ(text("energy_system_10"), "Plasma launcher");
  // The count comes from the ship's own PLASMACOUNT of 2 and the cost from the bank's requirement
  // of 3. For masking below, the 5 is its FACTOR and the cost its bank's 2.
  EXPECT_EQ(text("energy_quantity_10"), "2");
  EXPECT_EQ(text("energy_required_10"), "-3");
  EXPECT_EQ(text("energy_quantity_7"), "4");  // four pulsers
  EXPECT_EQ(text("energy_system_9"), "Transit drive");
  EXPECT_EQ(text("energy_quantity_2"), "5");
  EXPECT_EQ(text("energy_required_2"), "-2");
  for (const char* stem : {"energy_pulser", "energy_disruptor", "energy_plasma", "energy_masking", "energy_warp"})
    EXPECT_TRUE(shown(std::string(stem) + "_plus")) << stem;
  OPERATIONSSTATE.CLIENTGAMESTATE.ALLOCATINGSHIP = base;
  if (GAMEGETENERGYALLOCATIONSHIPINDEX(OPERATIONSSTATE.CLIENTGAMESTATE) == base) {
    frame();
    // A starbase is shown by its name alone, without the word "Ship" in front.
    EXPECT_EQ(text("energy_ship"), "Anchorage");
  } else {
    // The rules let no starbase allocate here: the line is checked on the
    // record the screen reads.
    OPERATIONSSTATE.CLIENTGAMESTATE.SHIPS[cruiser].STARBASE = -1;
    // Points back to ship 0, since the attempt above had moved the allocation to the base.
    OPERATIONSSTATE.CLIENTGAMESTATE.ALLOCATINGSHIP = cruiser;
    frame();
    EXPECT_EQ(text("energy_ship"), "Kestrel");
  }
}

}  // namespace
