// The faction and mission lookups that read the catalog access.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "campaign/catalog.h"
#include "campaign/factions.h"
#include "campaign/playeredition.h"
#include "campaignfixture.h"
#include "rules/gamestate.h"
#include "ships/setup.h"

namespace {

// Options for a version 3 catalog, which comes without mission designs. Tests use it where the
// fixed contact roles must show, as no design can put its own site names in their place.
TESTCATALOGOPTIONS version3() {
  TESTCATALOGOPTIONS options;
  options.VERSION = 3;
  return options;
}

// Finds the first line that begins with the prefix. Callers end it with "|", or "M|0|1" would also
// match mission 10. If nothing matches, the test is marked as failed but runs on with index 0.
size_t lineIndex(const std::vector<std::string>& lines, const std::string& prefix) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].compare(0, prefix.size(), prefix) == 0) return i;
  ADD_FAILURE() << prefix;
  return 0;
}

}  // namespace

class Lookups : public CampaignTest {};

TEST_F(Lookups, ProfileFieldsAndNeutralAnswers) {
  installCatalog();
  EXPECT_EQ(CAMPAIGNGETFACTIONNAME(2), "Campaign 2");
  EXPECT_EQ(CAMPAIGNGETFACTIONKEY(2), "faction-2");
  EXPECT_EQ(CAMPAIGNGETFACTIONDIFFICULTYTIER(2), 3);
  EXPECT_EQ(CAMPAIGNGETFACTIONCOMPLEXITYNAME(2), "Tier 3");
  for (const int64_t faction : {int64_t{-1}, int64_t{9}}) {
    SCOPED_TRACE(faction);
    CAMPAIGNFACTIONPROFILE profile;
    EXPECT_EQ(CAMPAIGNGETFACTIONPROFILE(faction, profile), 0);
    EXPECT_EQ(CAMPAIGNGETFACTIONNAME(faction), "Unknown");
    EXPECT_EQ(CAMPAIGNGETFACTIONKEY(faction), "");
    EXPECT_EQ(CAMPAIGNGETFACTIONDIFFICULTYTIER(faction), 0);
    EXPECT_EQ(CAMPAIGNGETFACTIONCOMPLEXITYNAME(faction), "");
    EXPECT_EQ(CAMPAIGNGETSAVEPATH(faction), "");
  }
}

TEST_F(Lookups, SavePaths) {
  EXPECT_EQ(CAMPAIGNGETSAVEPATH(0), "") << "no catalog, no key, no save";
  // The lookup above already ran without a catalog, so the catalog state is reset before one is
  // installed.
  CAMPAIGNCATALOGRESETFORTESTS();
  installCatalog();
  // Faction 0 has a path without its key, while faction 3 has its key in the name. In the player
  // edition below, faction 0 carries its key as well.
  EXPECT_EQ(CAMPAIGNGETSAVEPATH(0), "build/vardane_campaign.vdc");
  EXPECT_EQ(CAMPAIGNGETSAVEPATH(3), "build/vardane_campaign_faction-3.vdc");
  CAMPAIGNCATALOGUSEPLAYEREDITION(-1);
  EXPECT_EQ(CAMPAIGNGETSAVEPATH(0), "build/vardane_player_campaign_faction-0.vdc");
  // Once a mission of faction 3 is edited, its save path gains a further suffix, so the edited
  // campaign does not share a save file with the unedited one.
  ASSERT_EQ(CAMPAIGNCATALOGEDITSAVE(3, 0, TESTCATALOGMISSIONLINE(3, 0), "abc"), -1);
  EXPECT_EQ(CAMPAIGNGETSAVEPATH(3), "build/vardane_player_campaign_faction-3_CE2401AE.vdc");
}

TEST_F(Lookups, MissionsCarryTheDoctrineFleet) {
  std::vector<std::string> lines = TESTCATALOGLINES();
  // Faction 1 flies mission 16 with two ships, faction 3 mission 18 with five:
  // a design that sends ship 3 alone cannot be flown by the first.
  lines[lineIndex(lines, "D|1|16|")] =
      "D|1|16|0|A~1~1~marker|B~2~2~marker|||station~1~1~1~0~40~0|call~1~2~0~0~0~0|reply~1~2~0~0~0~0|3~0~0~0~";
  // This mission has no design line to overwrite, so a new one goes in directly behind its mission
  // line. The + 1 turns "before" into "behind".
  lines.insert(lines.begin() + static_cast<long>(lineIndex(lines, "M|3|18|")) + 1,
               "D|3|18|0|A~1~1~marker|B~2~2~marker|||station~1~1~1~0~40~0|call~1~2~0~0~0~0|reply~1~2~0~0~0~0|3~0~0~0~");
  installCatalog(TESTCATALOGJOIN(lines));
  // Makes sure that the edited lines were accepted for all nine factions, or the cases below would
  // fail for a reason that has nothing to do with fleets.
  ASSERT_EQ(CAMPAIGNCATALOGINSTALLEDFACTIONCOUNT(), 9);

  struct Case { const char* what; int64_t faction, mission, available, fleet; };
  // The doctrine's count replaces the one in the catalog line. A solo design brings the fleet down
  // to 1, provided the doctrine flies that ship: faction 1 has two ships in mission 16, so ship 3
  // makes the mission unavailable, while faction 3 has five in mission 18.
  const Case cases[] = {
      {"doctrine 3 mission 0", 3, 0, -1, 1},
      {"doctrine 3 mission 1 flies two, the catalog line says one", 3, 1, -1, 2},
      {"doctrine 8 mission 15", 8, 15, -1, 4},
      {"solo ship 3 of a two-ship fleet", 1, 16, 0, 0},
      {"solo ship 3 of a five-ship fleet", 3, 18, -1, 1},
      {"solo ship 2 of a two-ship fleet", 1, 20, -1, 1},
      {"mission 24", 0, 24, 0, 0},
      {"faction 9", 9, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CAMPAIGNMISSIONDEFINITION definition;
    EXPECT_EQ(CAMPAIGNGETMISSIONFORFACTION(c.faction, c.mission, definition), c.available);
    EXPECT_EQ(CAMPAIGNGETFLEETCOUNTFORFACTION(c.faction, c.mission), c.fleet);
    // The definition is looked at only when the call succeeded; on refusal the test expects
    // nothing of its contents.
    if (c.available) {
      EXPECT_EQ(definition.FLEETCOUNT, c.fleet);
    }
  }
  CAMPAIGNMISSIONDEFINITION definition;
  // This call takes no faction, and the key shows that it answers for faction 0.
  ASSERT_EQ(CAMPAIGNGETMISSION(4, definition), -1);
  EXPECT_EQ(definition.KEY, "f0-m4");
}

TEST_F(Lookups, SitesRolesAndNamesWithoutDesigns) {
  std::vector<std::string> lines = TESTCATALOGLINES(version3());
  // The references into the vector stay valid because the lines are edited in place. Inserting a
  // line between these edits could move the strings away.
  std::string& m10 = lines[lineIndex(lines, "M|0|10|")];
  // A title of 34 bytes: with " Signal Origin" the name has 48 bytes.
  m10.replace(m10.find("Mission 0-10"), 12, std::string(34, 'T'));
  std::string& m11 = lines[lineIndex(lines, "M|0|11|")];
  m11.replace(m11.find("Mission 0-11"), 12, std::string(35, 'T'));  // 49 with " Drone Control"
  // The longest title the editor takes, in words: 64 bytes before the role.
  const std::string words = "Alpha Bravo Charlie Delta Echo Foxtrot Golf Hotel India Juliet K";
  ASSERT_EQ(words.size(), 64u);
  std::string& m13 = lines[lineIndex(lines, "M|0|13|")];
  m13.replace(m13.find("Mission 0-13"), 12, words);
  installCatalog(TESTCATALOGJOIN(lines));

  // Without designs the fixed table decides, and it has a second site from mission 9 on. A mission
  // out of range still counts one site.
  EXPECT_EQ(CAMPAIGNGETMISSIONSITECOUNT(0, 9), 2);
  EXPECT_EQ(CAMPAIGNGETMISSIONSITECOUNT(0, 8), 1);
  EXPECT_EQ(CAMPAIGNGETMISSIONSITECOUNT(0, -1), 1);

  struct Role { int64_t mission, contact; const char* role; };
  const Role roles[] = {
      {0, 0, "Docking Frame"}, {4, 1, ""},   {10, 1, "Signal Origin"}, {8, 0, "Silent Relay"},
      {9, 1, "Second Community"}, {23, 1, "Cooperation Link"}, {23, 0, "Control Nexus"},
      {0, 2, ""}, {0, -1, ""}, {24, 0, ""}, {-1, 0, ""},
  };
  for (const Role& r : roles)
    EXPECT_EQ(CAMPAIGNGETMISSIONCONTACTROLE(r.mission, r.contact, 0), r.role) << r.mission << "/" << r.contact;

  // Without a design, a contact's name is the mission title, a space and the role.
  EXPECT_EQ(CAMPAIGNGETMISSIONCONTACTNAME(0, 4, 0), "Mission 0-4 Disabled Craft");
  EXPECT_EQ(CAMPAIGNGETMISSIONCONTACTNAME(0, 4, 1), "") << "no second role before mission 9";
  EXPECT_EQ(CAMPAIGNGETMISSIONCONTACTNAME(0, 10, 1), std::string(34, 'T') + " Signal Origin");
  // A name that would pass 48 bytes keeps its role whole and cuts the title
  // to its words that fit, with "..."; one long word is cut inside.
  EXPECT_EQ(CAMPAIGNGETMISSIONCONTACTNAME(0, 11, 1), std::string(31, 'T') + "... Drone Control");
  EXPECT_EQ(CAMPAIGNGETMISSIONCONTACTNAME(0, 11, 0), std::string(29, 'T') + "... Civilian Convoy");
  // 29 bytes are left here. "Alpha Bravo Charlie Delta" has 25, and " Echo" would make it 30, so
  // the cut falls before that word.
  EXPECT_EQ(CAMPAIGNGETMISSIONCONTACTNAME(0, 13, 0), "Alpha Bravo Charlie Delta... Research Vessel");
  // " Orbital Sensor" is one byte shorter, which leaves 30, and now "Echo" just fits: 30 + 3 + 15
  // = 48.
  EXPECT_EQ(CAMPAIGNGETMISSIONCONTACTNAME(0, 13, 1), "Alpha Bravo Charlie Delta Echo... Orbital Sensor");
  EXPECT_EQ(CAMPAIGNGETMISSIONCONTACTNAME(0, 4, 2), "");
  EXPECT_EQ(CAMPAIGNGETMISSIONCONTACTNAME(9, 4, 0), "");

  int64_t count = 7;
  std::string name = "stale";
  // Here -1 means that there is no combat order, not success: orders count from 0, so 0 is a real
  // answer. The outputs must be cleared too, which is why they start with other values.
  EXPECT_EQ(CAMPAIGNGETCOMBATORDER(7, count, name, 0), -1);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(name, "");
  EXPECT_EQ(CAMPAIGNGETCOMBATTARGET(7, 1, 0), -1);
}

TEST_F(Lookups, DesignsNameSitesAndCombat) {
  installCatalog();
  // The fixed table gives mission 8 one site, so the 2 can only come from the design.
  EXPECT_EQ(CAMPAIGNGETMISSIONSITECOUNT(0, 8), 2) << "the design names a second site";
  EXPECT_EQ(CAMPAIGNGETMISSIONSITECOUNT(0, 3), 1);
  EXPECT_EQ(CAMPAIGNGETMISSIONCONTACTROLE(4, 1, 0), "Wreck");
  // A site named by the design stands alone, without the mission title in front.
  EXPECT_EQ(CAMPAIGNGETMISSIONCONTACTNAME(0, 3, 0), "Beacon");
  EXPECT_EQ(CAMPAIGNGETMISSIONCONTACTNAME(0, 3, 1), "") << "one site, no second role before mission 9";

  // The order is an index from 0, and -1 stands for no combat in both order and target. With the
  // same second argument of 1, the target is 2 in a mission with one site and 3 in one with two.
  struct Combat { int64_t mission; int64_t order, count; const char* name; int64_t target; };
  const Combat cases[] = {
      {7, 1, 1, "Raider", 2},    // repel is order 2; one site
      {2, 1, 1, "Chaser", 2},
      {20, 1, 1, "Warden", 3},   // two sites
      {16, -1, 0, "", -1},       // bound to a recover order
      {3, -1, 0, "", -1},        // no opponents
      {0, -1, 0, "", -1},        // no design
  };
  for (const Combat& c : cases) {
    SCOPED_TRACE(c.mission);
    int64_t count = 9;
    std::string name = "stale";
    EXPECT_EQ(CAMPAIGNGETCOMBATORDER(c.mission, count, name, 0), c.order);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(CAMPAIGNGETCOMBATTARGET(c.mission, 1, 0), c.target);
  }
}

// The first opponent is bound to the order that names it, the first and
// the third included: mission 20's design with its orders rearranged.
TEST_F(Lookups, TheCombatOrderMayBeTheFirstOrTheThird) {
  struct Case {
    const char* what;
    const char* orders;
    const char* scene;
    int64_t order, count;
  };
  // Gate and Lane are contacts 1 and 2, so Warden is 3 and Keeper 4. In the first row "repel~2~3"
  // stands at index 2 and asks for two of contact 3, giving order 2 and count 2. The repel order
  // for contact 4 comes earlier but must be passed over. In the second row "repel~3~3" stands at
  // index 0.
  const Case cases[] = {
      {"bound to the third order", "station~1~1~1~0~40~0|repel~1~4~0~0~0~0|repel~2~3~0~0~0~0",
       "2~1~0~1~Hostiles drop out of warp", 2, 2},
      {"bound to the first order", "repel~3~3~0~0~0~0|repel~1~4~0~0~0~0|station~1~1~1~0~40~0", "0~0~0~0~", 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> lines = TESTCATALOGLINES();
    // Notes that the line was found. Without this check a catalog lacking it would go in unedited,
    // and the lookups would be tested on the wrong design.
    bool edited = false;
    for (std::string& line : lines) {
      if (line.rfind("D|0|20|", 0) != 0) continue;
      line = std::string("D|0|20|2|Gate~500~100~marker|Lane~500~400~marker|Warden~300~300~10~guard|"
                         "Keeper~700~300~12~guard~0|") +
             c.orders + "|" + c.scene;
      edited = true;
    }
    ASSERT_TRUE(edited);
    // The catalog of the row before is still in place, so it is dropped before the next edited one
    // goes in.
    CAMPAIGNCATALOGRESETFORTESTS();
    installCatalog(TESTCATALOGJOIN(lines));
    CAMPAIGNMISSIONDESIGN design;
    ASSERT_TRUE(CAMPAIGNCATALOGMISSIONDESIGN(0, 20, design)) << "the edited design is accepted";
    int64_t count = 9;
    std::string name = "stale";
    EXPECT_EQ(CAMPAIGNGETCOMBATORDER(20, count, name, 0), c.order);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(name, "Warden");
  }
}

TEST_F(Lookups, TheAcademySetupTakesTheRealContactName) {
  // The typed pointer makes the compiler check that the real lookup has the signature the setup
  // expects.
  const GAMECAMPAIGNCONTACTNAMEPROC lookup = CAMPAIGNGETMISSIONCONTACTNAME;
  auto state = std::make_unique<GAMESTATE>();
  EXPECT_FALSE(GAMEINITIALIZEACADEMYSHUTTLE(*state, lookup)) << "no catalog, no contact";
  CAMPAIGNCATALOGRESETFORTESTS();
  installCatalog(version3());
  EXPECT_EQ(lookup(0, 0, 0), "Mission 0-0 Docking Frame");
  // The same state object is used again after the refused setup above, so a failed attempt must
  // not stand in the way of a later one.
  EXPECT_TRUE(GAMEINITIALIZEACADEMYSHUTTLE(*state, lookup));
}

// Every fixed role, typed again from the contact table, with a catalog that
// has no designs so no site name stands in.
TEST_F(Lookups, EveryFixedContactRole) {
  installCatalog(version3());
  const char* const first[24] = {
      "Docking Frame",    "Power Buoy",     "Survey Object",   "Distress Beacon", "Disabled Craft", "Telemetry Source",
      "Patrol Marker",    "Accident Site",  "Silent Relay",    "First Community", "Baseline Beacon", "Civilian Convoy",
      "Command Marker",   "Research Vessel", "Station Module", "Rescue Hub",      "Network Node",   "Relay Hub",
      "Survey Zone",      "Rescue Zone",    "First Settlement", "Forecast Array", "Evacuation Hub", "Control Nexus"};
  // Second roles begin at mission 9, so mission m reads entry m - 9: mission 23 reads entry 14,
  // "Cooperation Link".
  const char* const second[15] = {"Second Community", "Signal Origin",     "Drone Control",   "Formation Marker",
                                  "Orbital Sensor",   "Crew Shelter",      "Partner Delegation", "Control Source",
                                  "Evidence Vault",   "Escort Lane",       "Repair Zone",     "Second Settlement",
                                  "Verification Beacon", "Relay Chain",    "Cooperation Link"};
  for (int64_t m = 0; m < 24; ++m) {
    SCOPED_TRACE(m);
    // Asks for faction 5 where the tests above ask for faction 0, so the fixed roles are seen to
    // hold for another faction too.
    EXPECT_EQ(CAMPAIGNGETMISSIONCONTACTROLE(m, 0, 5), first[m]);
    EXPECT_EQ(CAMPAIGNGETMISSIONCONTACTROLE(m, 1, 5), m < 9 ? "" : second[m - 9]);
  }
}
