/*
 * Pins the exact texts that the weapon, scan and deployment functions return for buttons and
 * status lines, in two wordings. PRESENTATION.CONTENTSELECTION picks the wording: 1 gives the
 * texts called own here, 0 the earlier ones. It is global and is read when a text is asked for, so
 * each check sets it just before its call. The expected texts are literals in tables, so a change
 * of wording in the client needs the same change in the matching row.
 */
#include "client/operations/captions.h"

#include <gtest/gtest.h>

#include <string>

#include "client/clientstate.h"
#include "client/presentation/presentationstate.h"

namespace {

class Captions : public ::testing::Test {
 protected:
  // The framework runs this after a failed assertion too, so a test that stops while 0 is selected
  // does not pass that on to the next one.
  void TearDown() override { PRESENTATION.CONTENTSELECTION = 1; }
};

// The tables fill this by position, own wording first. The two may be equal, as with "Cancel
// Drones", where the selection makes no difference.
struct WORDING {
  const char* own;
  const char* earlier;
};

TEST_F(Captions, WeaponTextsOfEveryKindInBothWordings) {
  using PROC = std::string (*)(WEAPONKIND);
  // The five pairs of a row follow the order of WEAPONKINDLIST: pulser, disruptor, photon, drone,
  // plasma. Reordering that list means reordering each row.
  struct Row { const char* what; PROC proc; WORDING kinds[5]; };
  const Row rows[] = {
      {"caption", CLIENTWEAPONCAPTION,
       {{"Pulse Cannons", "Pulsers"}, {"Arc Cannons", "Disruptors"}, {"Burst Missiles", "Photon Torpedoes"},
        {"Seeker Drones", "Drones"}, {"Plasma Launcher", "Plasma Torpedoes"}}},
      {"cancel caption", CLIENTWEAPONCANCELCAPTION,
       {{"Cancel Pulse", "Cancel Pulser"}, {"Cancel Arc", "Cancel Disruptor"}, {"Cancel Missiles", "Cancel Photon"},
        {"Cancel Drones", "Cancel Drones"}, {"Cancel Plasma", "Cancel Plasma"}}},
      {"active", CLIENTWEAPONACTIVESTATUS,
       {{"Pulse cannon control active: select direct-fire targets on the map.",
         "Pulser control active: select direct-fire targets on the map."},
        {"Arc cannon control active: select direct-fire targets on the map.",
         "Disruptor control active: select direct-fire targets on the map."},
        {"Burst missile control active: select targets on the map.",
         "Photon torpedo control active: select targets on the map."},
        {"Seeker drone control active: select targets on the map.", "Drone control active: select targets on the map."},
        {"Plasma launcher control active: select targets on the map.",
         "Plasma torpedo control active: select targets on the map."}}},
      {"unavailable", CLIENTWEAPONUNAVAILABLESTATUS,
       {{"No armed pulse cannon rounds are available.", "No armed pulser shots are available."},
        {"No armed arc cannon shots are available.", "No armed disruptor shots are available."},
        {"No armed burst missiles are available.", "No armed photon torpedoes are available."},
        {"No ready seeker drones are available.", "No ready drones are available."},
        {"No armed plasma launcher rounds are available.", "No armed plasma torpedoes are available."}}},
      {"cancelled", CLIENTWEAPONCANCELLEDSTATUS,
       {{"Pulse cannon control cancelled.", "Pulser control cancelled."},
        {"Arc cannon control cancelled.", "Disruptor control cancelled."},
        {"Burst missile control cancelled.", "Photon torpedo control cancelled."},
        {"Seeker drone control cancelled.", "Drone control cancelled."},
        {"Plasma launcher control cancelled.", "Plasma torpedo control cancelled."}}},
  };
  for (const Row& row : rows) {
    for (int64_t k = 0; k < 5; ++k) {
      SCOPED_TRACE(std::string(row.what) + " kind " + std::to_string(k));
      // Both wordings are asked of the same function and kind in turn, so a text kept from the
      // first call would fail the second check. For the caption row and k = 2 the answers are
      // "Burst Missiles", then "Photon Torpedoes".
      PRESENTATION.CONTENTSELECTION = 1;
      EXPECT_EQ(row.proc(WEAPONKINDLIST[k]), row.kinds[k].own);
      PRESENTATION.CONTENTSELECTION = 0;
      EXPECT_EQ(row.proc(WEAPONKINDLIST[k]), row.kinds[k].earlier);
    }
  }
}

// The noun can change with the wording, from pulser shots to pulse cannon rounds, and drones and
// plasma are launched where the other kinds are resolved. The count is printed as given: 1 keeps
// the "(s)" and -5 is neither clamped nor refused.
TEST_F(Captions, ResolvedCounts) {
  struct Case { int64_t content; WEAPONKIND kind; int64_t count; const char* text; };
  const Case cases[] = {
      {0, WEAPON_PULSER, 3, "3 pulser shot(s) resolved."},
      {1, WEAPON_PULSER, 3, "3 pulse cannon round(s) resolved."},
      {0, WEAPON_DISRUPTOR, 2, "2 disruptor shot(s) resolved."},
      {1, WEAPON_DISRUPTOR, 2, "2 arc cannon shot(s) resolved."},
      {0, WEAPON_PHOTON, 10, "10 photon torpedo round(s) resolved."},
      {1, WEAPON_PHOTON, 10, "10 burst missile round(s) resolved."},
      {0, WEAPON_DRONE, 1, "1 drone(s) launched."},
      {1, WEAPON_DRONE, 1, "1 seeker drone(s) launched."},
      {0, WEAPON_PLASMA, 4, "4 plasma torpedo(s) launched."},
      {1, WEAPON_PLASMA, 4, "4 plasma launcher round(s) launched."},
      {1, WEAPON_PULSER, -5, "-5 pulse cannon round(s) resolved."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    PRESENTATION.CONTENTSELECTION = c.content;
    EXPECT_EQ(CLIENTWEAPONRESOLVEDSTATUS(c.kind, c.count), c.text);
  }
}

// Selects the own wording and leaves it selected, so a caller that wants the earlier text
// afterwards has to set 0 itself.
std::string ownOf(std::string (*proc)()) {
  PRESENTATION.CONTENTSELECTION = 1;
  return proc();
}

TEST_F(Captions, ScanAndDeploymentTexts) {
  // These functions take no weapon kind, so a plain pointer to each is enough for one loop to
  // cover them all.
  struct Case { const char* what; std::string (*proc)(); WORDING w; };
  const Case cases[] = {
      {"scan caption", CLIENTSCANCAPTION, {"Survey Scan", "Sensor Scan"}},
      {"scan cancel caption", CLIENTSCANCANCELCAPTION, {"Cancel Survey", "Cancel Sensor"}},
      {"scan active", CLIENTSCANACTIVESTATUS,
       {"Survey scan active: select a target within effective array range.",
        "Sensor scan active: select a target within effective sensor range."}},
      {"scan cancelled", CLIENTSCANCANCELLEDSTATUS, {"Survey scan cancelled.", "Sensor scan cancelled."}},
      {"mine", CLIENTMINEDEPLOYMENTCAPTION, {"Deploy Mine", "Drop Mine"}},
      {"pod", CLIENTCOUNTERMEASUREDEPLOYMENTCAPTION, {"Deploy CM Pod", "Drop EW Pod"}},
      {"deployment cancel", CLIENTDEPLOYMENTCANCELCAPTION, {"Cancel Deploy", "Cancel Deploy"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // ownOf has to finish before the selection goes to 0 for the second check, which is why the
    // two stay separate statements.
    EXPECT_EQ(ownOf(c.proc), c.w.own);
    PRESENTATION.CONTENTSELECTION = 0;
    EXPECT_EQ(c.proc(), c.w.earlier);
  }
}

}  // namespace
