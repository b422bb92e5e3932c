/*
 * Checks how a mission is built from its catalog design and its script, from single parsing steps
 * up to the finished runtime. A case installs a catalog, a bundle or a standalone record first,
 * then builds or calls one step directly, and last reads the runtime's objectives or the shared
 * script behind its SCRIPT handle. The calls under test answer -1 for success and 0 for refusal,
 * so a bare truth test would not do for a comparison. Expected targets rest on one numbering of
 * the world's objects: the fleet's ships from 0, then the sites, then the opponents.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "campaign/factions.h"
#include "campaign/missiondesign.h"
#include "campaign/standalone.h"
#include "missionbuild.h"

namespace {

// Looks the name up instead of spelling it out, so an expected text keeps matching when the
// fleet's names change. The position counts from 0.
std::string ship(int64_t m, int64_t position) { return CAMPAIGNGETFLEETSHIPNAME(m, position, 0); }

// The values one runtime objective must hold after the design is applied. The defaults stand for
// an order without ship suffixes or a circle: -1 for no acting or kept ship, 0 for no radius.
struct ExpectedObjective {
  int64_t order;
  int64_t kind;
  int64_t required;
  int64_t target;
  std::string text;
  int64_t acting = -1;
  int64_t kept = -1;
  int64_t radius = 0;
};

// One mission and the objectives its design writes, in order from index 0. A mission may have more
// objectives than are listed here; those past the list are not compared.
struct DesignCase {
  int64_t mission;
  std::vector<ExpectedObjective> objectives;
};

}  // namespace

// Every design of the test catalog (faction 0), which together use all
// seventeen order keywords: event kinds, counts, targets, texts and ships.
TEST_F(MissionBuildTest, DesignOrdersRewriteTheObjectives) {
  installCatalog();
  // Targets follow from the fleet's size. Mission 12 flies two ships, objects 0 and 1, so Buoy is
  // 2 and Hulk is 3; mission 2 flies one, so Probe is 1 and Chaser, after that single site, is 2.
  // A target of -1 means the order names no single object, as with a choice between two docks.
  const DesignCase cases[] = {
      {2, {{2, 6, 1, 1, "Take a reading at Probe."}, {11, 30, 1, 2, "Land a hit on Chaser."}}},
      {3,
       {{1, 2, 1, 1, "Move inside the Beacon circle.", -1, -1, 50},
        {2, 6, 2, 1, "Take 2 readings at Beacon."},
        {3, 8, 1, 1, "Hail Beacon."}}},
      {4, {{4, 9, 1, 1, "Answer Harbor."}, {5, 10, 1, 2, "Take Wreck in tow."}, {8, 19, 1, 1, "Dock at Harbor."}}},
      {5,
       {{6, 11, 1, 1, "Send a shuttle to Convoy."},
        {7, 18, 5, -1, "Restore 5 points of damaged equipment."},
        {9, 21, 2, 1, "Deploy 2 CM pods inside the Convoy circle.", -1, -1, 80}}},
      {6, {{1, 2, 2, 1, "Move inside the Patrol Point circle.", -1, -1, 20}, {2, 6, 3, 1, "Take 3 readings at Patrol Point."}}},
      {7, {{10, 12, 3, 1, "Hold in the Outpost circle through 3 impacts."}, {11, 30, 1, 2, "Land a hit on Raider."}}},
      {8,
       {{3, 8, 1, 2, "Hail Relay Mast."},
        {4, 9, 1, 2, "Answer Relay Mast."},
        {1, 2, 1, 1, "Move inside the Relay Point circle.", -1, -1, 25}}},
      {12,
       {{13, 5, 1, 2, "Take simultaneous readings at Buoy with " + ship(12, 0) + ". Keep " + ship(12, 1) +
                         " at Hulk for 1 turn changes.", 0, 1, 40},
        {16, 28, 1, 3, "Tow Hulk inside the Buoy circle with " + ship(12, 0) + ".", 0, -1, 50},
        {1, 2, 1, 3, "Move inside the Hulk circle.", -1, -1, 30}}},
      {13,
       {{14, 19, 1, -1, "Dock at either Dock A or Dock B with " + ship(13, 0) + ".", 0, -1, 40},
        {15, 19, 1, -1, "Dock at the other quay with " + ship(13, 1) + ".", 1, -1, 40},
        {3, 8, 1, 3, "Hail Dock B."}}},
      {14,
       {{14, 19, 1, -1, "Choose Quay for a reading or Pier for a shuttle. Dock with " + ship(14, 0) + ".", 0, -1, 60},
        {17, 6, 1, -1, "Carry out the work at the chosen landing with " + ship(14, 0) + ".", 0},
        {6, 11, 1, 3, "Send a shuttle to Pier."}}},
      // Three ships, two sites: the guard is object 5.
      {16,
       {{1, 2, 1, 3, "Move inside the Relay circle.", -1, -1, 40},
        {6, 11, 1, 5, "Send a shuttle to Sentinel."},
        {12, 5, 2, 5, "Stay alongside Sentinel for 2 turn changes with " + ship(16, 0) + ".", 0, -1, 100}}},
      // The solo ship (position 2) flies alone and is named for the acting
      // ship; opponent 2 (target 4) is object 1 + 2 + 1.
      {20,
       {{1, 2, 1, 1, "Move inside the Gate circle with " + ship(20, 1) + ".", 0, -1, 40},
        {11, 30, 1, 3, "Land a hit on Warden."},
        {11, 30, 1, 4, "Land a hit on Keeper."}}},
  };
  for (const DesignCase& c : cases) {
    SCOPED_TRACE("mission " + std::to_string(c.mission));
    CAMPAIGNMISSIONRUNTIME runtime;
    CAMPAIGNSTATE state;
    // The build must succeed before anything is read; an assertion here ends the whole test, so a
    // broken mission is not followed by misleading mismatches.
    ASSERT_EQ(build(runtime, state, 0, c.mission), -1);
    CAMPAIGNMISSIONDESIGN design;
    // The design is read from the catalog a second time, apart from the build, to show that the
    // runtime carries the id of the very design it was built from.
    ASSERT_EQ(CAMPAIGNCATALOGMISSIONDESIGN(0, c.mission, design), -1);
    EXPECT_EQ(runtime.DESIGNID, design.DESIGNID);
    for (size_t j = 0; j < c.objectives.size(); ++j) {
      SCOPED_TRACE("objective " + std::to_string(j));
      const ExpectedObjective& e = c.objectives[j];
      const CAMPAIGNMISSIONOBJECTIVEDEFINITION& o = runtime.OBJECTIVES[j];
      EXPECT_EQ(o.ORDERKIND, e.order);
      EXPECT_EQ(o.EVENTKIND, e.kind);
      EXPECT_EQ(o.REQUIRED, e.required);
      EXPECT_EQ(o.TARGET, e.target);
      EXPECT_EQ(o.TEXT, e.text);
      EXPECT_EQ(o.ACTINGSHIP, e.acting);
      EXPECT_EQ(o.KEPTSHIP, e.kept);
      EXPECT_EQ(o.RADIUS, e.radius);
    }
  }
}

// Follows the design values that are not part of an objective's own row: the scene, the protected
// object, the opponents' orders and the pickup window.
TEST_F(MissionBuildTest, DesignValuesReachTheRuntime) {
  installCatalog();
  CAMPAIGNMISSIONRUNTIME runtime;
  CAMPAIGNSTATE state;
  ASSERT_EQ(build(runtime, state, 0, 16), -1);
  EXPECT_EQ(runtime.SCENEORDER, 1);
  // A bit mask over the sites: 2 is bit 1, the second site. With three ships that site is object 3
  // + 1 = 4, the one the reveal rule activates.
  EXPECT_EQ(runtime.HIDDENSITEMASK, 2);
  EXPECT_EQ(runtime.SCENETEXT, "A second contact appears");
  EXPECT_EQ(runtime.PROTECTEDOBJECT, 5) << "the recover order protects its target";
  EXPECT_EQ(runtime.OPPONENTCOUNT, 1);
  // The entry is an objective's index counted from 0. Here 2 is the third order, the one to stay
  // alongside Sentinel; in mission 2 below, 1 is the second order, the hit on Chaser.
  EXPECT_EQ(runtime.OPPONENTORDER[0], 2);
  EXPECT_EQ(runtime.OBJECTIVES[0].ID, "wayline.scan.stage") << "the objective keeps its id";
  EXPECT_EQ(runtime.OBJECTIVES[3].ID, "fleet.maneuver") << "objectives past the orders stay";

  // The same runtime is built again on purpose. PROTECTEDOBJECT was 5 for mission 16 and must read
  // -1 now, so nothing of the earlier mission may survive a build.
  ASSERT_EQ(build(runtime, state, 0, 14), -1);
  EXPECT_EQ(runtime.PICKUPWATCHES, 4);
  EXPECT_EQ(runtime.PICKUPEXPIRYTEXT, "The pickup window closed");
  EXPECT_EQ(runtime.PROTECTEDOBJECT, -1);

  ASSERT_EQ(build(runtime, state, 0, 2), -1);
  EXPECT_EQ(runtime.OPPONENTORDER[0], 1) << "the pursuit ship is bound to the repel order";
}

// Ship suffixes on designs of our own: distinct ships, a kept ship on a
// station order, and the refusals.
TEST_F(MissionBuildTest, DesignShipSuffixesAndRefusals) {
  struct Case {
    const char* what;
    int64_t mission;
    std::string line;
    int64_t built;
    std::string text0;
  };
  // The start of a design line with one site, Rally, up to where the orders begin; each case below
  // appends its own order.
  const std::string m18 = "D|0|18|0|Rally~200~200~marker||||";
  // An order reads keyword, count, site, acting ship, kept ship, radius, distinct ships. Ship
  // numbers count from 1 and 0 means none: in scan~2~1~1~2~40~0 the acting ship 1 is fleet
  // position 0 and the kept ship 2 is position 1. Mission 12 has two ships, so ship 3 or a demand
  // for 3 different ships cannot be met and the build answers 0.
  const Case cases[] = {
      {"distinct ships", 18, m18 + "station~3~1~0~0~40~3||", -1,
       "Move inside the Rally circle. Use 3 different ships."},
      {"a kept ship", 18, m18 + "scan~2~1~1~2~40~0||", -1,
       "Take 2 readings at Rally with " + CAMPAIGNGETFLEETSHIPNAME(18, 0, 0) + ". Keep " +
           CAMPAIGNGETFLEETSHIPNAME(18, 1, 0) + " inside the circle."},
      {"the acting ship past the fleet", 12, "D|0|12|0|Rally~200~200~marker||||station~1~1~3~0~40~0||", 0, ""},
      {"a kept ship past the fleet", 12, "D|0|12|0|Rally~200~200~marker||||scan~1~1~1~3~40~0||", 0, ""},
      {"distinct ships past the fleet", 12, "D|0|12|0|Rally~200~200~marker||||station~3~1~0~0~40~3||", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case brings its own design line, so the catalog is reset before the next one is
    // installed.
    CAMPAIGNCATALOGRESETFORTESTS();
    installCatalogWithDesign(0, c.mission, c.line);
    // The catalog accepts even the lines that fail later. It does not weigh ship numbers against
    // the fleet; that happens in the build, and this assertion makes sure a 0 below comes from
    // there.
    ASSERT_EQ(CAMPAIGNCATALOGENSUREPRODUCTION(), -1) << "the catalog takes the design";
    CAMPAIGNMISSIONRUNTIME runtime;
    CAMPAIGNSTATE state;
    EXPECT_EQ(build(runtime, state, 0, c.mission), c.built);
    // A refused build promises nothing about the texts, so they are compared for the accepted
    // cases alone.
    if (c.built != 0) {
      EXPECT_EQ(runtime.OBJECTIVES[0].TEXT, c.text0);
    }
  }
}

// Applies designs to a runtime filled by hand, so that a marker objective can show whether a
// refusal left half-written values behind.
TEST_F(MissionBuildTest, RefusedDesignChangesNothing) {
  installCatalogWithDesign(0, 12, "D|0|12|0|Rally~200~200~marker||||station~1~1~3~0~40~0||");
  CAMPAIGNMISSIONRUNTIME runtime;
  CAMPAIGNMISSIONRESETRUNTIME(runtime);
  runtime.FACTION = 0;
  runtime.MISSION = 12;
  // Two ships and two sites give the design's ship number 3 nothing to refer to, while the site
  // and the objective count would fit.
  runtime.FLEETCOUNT = 2;
  runtime.SITECOUNT = 2;
  runtime.OBJECTIVECOUNT = 3;
  // The text "Before." is the marker: any order written into slot 0 would replace it.
  CAMPAIGNMISSIONSETOBJECTIVE(runtime, 0, "a", "Before.", 2, 1, -1, 0);
  EXPECT_EQ(CAMPAIGNMISSIONAPPLYDESIGN(runtime), 0);
  EXPECT_EQ(runtime.OBJECTIVES[0].TEXT, "Before.");
  // The id also stays 0, so a runtime never claims a design that was not applied.
  EXPECT_EQ(runtime.DESIGNID, 0);
  runtime.MISSION = 3;  // three orders, two objectives
  runtime.FLEETCOUNT = 1;
  runtime.OBJECTIVECOUNT = 2;
  // The first two orders would fit the two slots. The unchanged marker shows that the count is
  // settled before the first slot is written, not when the third order finds no room.
  EXPECT_EQ(CAMPAIGNMISSIONAPPLYDESIGN(runtime), 0);
  EXPECT_EQ(runtime.OBJECTIVES[0].TEXT, "Before.");
  runtime.MISSION = 0;  // no design: passes unchanged
  // Having no design is a success, unlike having one that does not fit; a build of such a mission
  // must be able to go on with its default objectives.
  EXPECT_EQ(CAMPAIGNMISSIONAPPLYDESIGN(runtime), -1);
  EXPECT_EQ(runtime.OBJECTIVES[0].TEXT, "Before.");
}

// The bundle reader over files laid out for one edge case each.
TEST_F(MissionBuildTest, BundleSections) {
  struct Case {
    const char* what;
    std::string bundle;
    int64_t mission;
    int64_t found;
    std::string section;
  };
  // Finding a section and ending one follow different rules: spaces around a marker are tolerated
  // when looking for the mission, yet an indented marker inside a section is plain text. A result
  // of -1 with an empty text is possible, for adjacent markers, so callers must look at the result
  // and not at the text. For the size limit, "# mission=0\nA\n" is 14 bytes, and 65536 - 14 filler
  // bytes bring the file to exactly 65,536, which is still accepted.
  const Case cases[] = {
      {"a section to the next marker", "intro\n# mission=0\nA\nB\n# mission=1\nC\n", 0, -1, "A\nB\n"},
      {"the last section to the end", "# mission=0\nA\n# mission=1\nC", 1, -1, "C"},
      {"spaces around the marker", "  # mission=3  \nX\n", 3, -1, "X\n"},
      {"carriage returns: no marker", "# mission=0\r\nA\r\n", 0, 0, ""},
      {"a marker whose line feed ends the file", "# mission=0\nA\n# mission=1\n", 1, 0, ""},
      {"a marker without a line feed", "# mission=0\nA\n# mission=1", 1, 0, ""},
      {"adjacent markers: an empty section", "# mission=0\n# mission=1\nB\n", 0, -1, ""},
      {"the first of two markers counts", "# mission=2\nfirst\n# mission=2\nsecond\n", 2, -1, "first\n"},
      {"an indented marker does not end a section", "# mission=0\nA\n # mission=1\nB\n", 0, -1, "A\n # mission=1\nB\n"},
      {"leading zeros do not match", "# mission=05\nA\n", 5, 0, ""},
      {"a sign does not match", "# mission=+5\nA\n", 5, 0, ""},
      {"no marker for the mission", "# mission=0\nA\n", 4, 0, ""},
      {"mission 24", "# mission=24\nA\n", 24, 0, ""},
      {"mission -1", "# mission=-1\nA\n", -1, 0, ""},
      {"an empty file", "", 0, 0, ""},
      {"65,536 bytes", "# mission=0\nA\n" + std::string(65536 - 14, '#'), 0, -1, "A\n" + std::string(65536 - 14, '#')},
      {"65,537 bytes refused for every mission", "# mission=0\nA\n" + std::string(65537 - 14, '#'), 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    installBundle(c.bundle);
    // Starting from a non-empty text proves that the reader clears its output when it finds
    // nothing, instead of leaving the caller with old content.
    std::string text = "stale";
    EXPECT_EQ(CAMPAIGNMISSIONREADBUNDLEDSCRIPT(c.mission, text), c.found);
    EXPECT_EQ(text, c.section);
    // The same over the bytes in memory, which have no size check.
    if (c.bundle.size() > 65536) continue;
    text = "stale";
    EXPECT_EQ(CAMPAIGNMISSIONBUNDLESECTION(c.bundle, c.mission, text), c.found);
    EXPECT_EQ(text, c.section);
  }
  // With the file itself gone the reader must behave as for a mission without a section: 0 and a
  // cleared text.
  std::filesystem::remove(CONTENTLIBRARYCAMPAIGNSCRIPTPATH());
  std::string text = "stale";
  EXPECT_EQ(CAMPAIGNMISSIONREADBUNDLEDSCRIPT(0, text), 0) << "no bundle";
  EXPECT_EQ(text, "");
}

// Each bundle here is unusable for mission 3 in its own way, and the build must answer 0 instead
// of going on without a script.
TEST_F(MissionBuildTest, BundleProblemsFailTheBuild) {
  installCatalog();
  struct Case {
    const char* what;
    std::string bundle;
  };
  std::string crlf = TESTBUNDLETEXT();
  // The search resumes at + 2 because the insert moves the line feed to at + 1. Resuming any
  // earlier would find the same line feed again and never end.
  for (size_t at = crlf.find('\n'); at != std::string::npos; at = crlf.find('\n', at + 2)) crlf.insert(at, "\r");
  // Where mission 4 has a sound section, it must not be borrowed for mission 3. The oversized
  // bundle still begins with the whole valid text, so its length alone is what fails it.
  const Case cases[] = {
      {"carriage returns", crlf},
      {"an empty section", "# mission=3\n# mission=4\n" + TESTBUNDLESECTION(4)},
      {"a section with no rule", "# mission=3\n# nothing here\n\n"},
      {"a section that does not parse", "# mission=3\nbroken|line\n"},
      {"no section", "# mission=4\n" + TESTBUNDLESECTION(4)},
      {"too large", TESTBUNDLETEXT() + std::string(65537, '#')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    installBundle(c.bundle);
    CAMPAIGNMISSIONRUNTIME runtime;
    CAMPAIGNSTATE state;
    EXPECT_EQ(build(runtime, state, 0, 3), 0);
  }
}

TEST_F(MissionBuildTest, ScriptPlaceholdersAndForcedFilling) {
  installCatalog();
  // Faction 0 (no forced filling): only the placeholders are filled.
  installBundle("# mission=3\n"
                "a|mission_start|0|dialogue|0|0|@radio\n"
                "b|mission_start|0|dialogue|0|0|Plain words\n"
                "c|mission_start|0|set_objective|1|1|@objective\n"
                "d|mission_start|0|set_objective|7|1|@objective\n"
                "e|objective_changed|0|complete|0|0|@outcome\n"
                "f|objective_changed|0|complete|0|0|Done\n");
  CAMPAIGNMISSIONRUNTIME runtime;
  CAMPAIGNSTATE state;
  ASSERT_EQ(build(runtime, state, 0, 3), -1);
  const MISSIONSCRIPT& s = MISSIONSCRIPTSHAREDGET(runtime.SCRIPT);
  // All six lines must have become rules before the fixed indices below are used.
  ASSERT_EQ(s.RULECOUNT, 6);
  EXPECT_EQ(s.RULES[0].ACTIONS[0].TEXT, "Radio 0-3");
  EXPECT_EQ(s.RULES[1].ACTIONS[0].TEXT, "Plain words");
  EXPECT_EQ(s.RULES[2].ACTIONS[0].TEXT, runtime.OBJECTIVES[1].TEXT);
  EXPECT_EQ(s.RULES[3].ACTIONS[0].TEXT, "@objective") << "no objective 7: the text stays";
  EXPECT_EQ(s.RULES[4].ACTIONS[0].TEXT, "Debrief 0-3");
  EXPECT_EQ(s.RULES[5].ACTIONS[0].TEXT, "Done");

  // Faction 2 without an opening radio call (a standalone record whose
  // script has no rule, so the bundle's section): every dialogue, objective and
  // completion text is filled, the dialogue with the start of the briefing.
  std::string record;
  // A standalone record opens with two raw bytes, faction and mission, followed by the profile
  // line, the mission line and the script.
  record += char(2);
  record += char(3);
  const std::string m = TESTCATALOGMISSIONLINE(2, 3);
  // Cutting just after the last bar keeps the radio call's field but leaves it empty, so the line
  // still has its full number of fields.
  record += TESTCATALOGPROFILELINE(2) + "\n" + m.substr(0, m.rfind('|') + 1) + "\n# no rule\n";
  int64_t openedFaction = -1, openedMission = -1;
  ASSERT_EQ(CAMPAIGNCATALOGOPENSTANDALONE(record, openedFaction, openedMission), -1);
  ASSERT_EQ(build(runtime, state, 2, 3), -1);
  // The record can be closed before the script is read, because the build has already put the
  // finished texts into the runtime's shared script.
  CAMPAIGNCATALOGCLOSESTANDALONE();
  const MISSIONSCRIPT& forced = MISSIONSCRIPTSHAREDGET(runtime.SCRIPT);
  EXPECT_EQ(forced.RULES[0].ACTIONS[0].TEXT, "Briefing 2-3");
  // This line was "Plain words" in the bundle and was left alone for faction 0; forced filling
  // replaces written text as well as placeholders.
  EXPECT_EQ(forced.RULES[1].ACTIONS[0].TEXT, "Briefing 2-3");
  EXPECT_EQ(forced.RULES[2].ACTIONS[0].TEXT, runtime.OBJECTIVES[1].TEXT);
  EXPECT_EQ(forced.RULES[3].ACTIONS[0].TEXT, "@objective") << "no objective 7: the text stays";
  EXPECT_EQ(forced.RULES[4].ACTIONS[0].TEXT, "Debrief 2-3");
  EXPECT_EQ(forced.RULES[5].ACTIONS[0].TEXT, "Debrief 2-3");
}

// Text put in for a placeholder is held to 192 bytes per action, however long the catalog's own
// text is.
TEST_F(MissionBuildTest, LongTextsAreCutAt192Bytes) {
  std::vector<std::string> lines = TESTCATALOGLINES();
  for (std::string& line : lines)
    if (line.rfind("M|0|3|", 0) == 0) line = TESTCATALOGMISSIONLINEOFSIZE(0, 3, 2000);
  installCatalog(TESTCATALOGJOIN(lines));
  installBundle("# mission=3\na|mission_start|0|dialogue|0|0|@radio\nb|mission_start|0|complete|0|0|@outcome\n");
  CAMPAIGNMISSIONRUNTIME runtime;
  CAMPAIGNSTATE state;
  ASSERT_EQ(build(runtime, state, 0, 3), -1);
  CAMPAIGNMISSIONDEFINITION definition;
  // The definition comes from the catalog uncut, so its first 192 bytes are the exact expected
  // result.
  ASSERT_EQ(CAMPAIGNGETMISSIONFORFACTION(0, 3, definition), -1);
  const MISSIONSCRIPT& s = MISSIONSCRIPTSHAREDGET(runtime.SCRIPT);
  EXPECT_EQ(s.RULES[0].ACTIONS[0].TEXT, definition.RADIOCALL.substr(0, 192));
  EXPECT_EQ(s.RULES[1].ACTIONS[0].TEXT, definition.DEBRIEF.substr(0, 192));
}

TEST_F(MissionBuildTest, PlayerScriptWinsWhenItHasRules) {
  installCatalog();
  const std::string p = TESTCATALOGPROFILELINE(0);
  const std::string m = TESTCATALOGMISSIONLINE(0, 3);
  // Builds and opens a record for faction 0, mission 3. The bytes are appended one by one because
  // a faction of 0 is a zero byte, which would end a string literal.
  auto open = [&](const std::string& script) {
    std::string record;
    record += char(0);
    record += char(3);
    record += p + "\n" + m + "\n" + script;
    int64_t f = -1, mission = -1;
    return CAMPAIGNCATALOGOPENSTANDALONE(record, f, mission);
  };
  ASSERT_EQ(open("mine|mission_start|0|dialogue|0|0|From the player\n"), -1);
  CAMPAIGNMISSIONRUNTIME runtime;
  CAMPAIGNSTATE state;
  ASSERT_EQ(build(runtime, state, 0, 3), -1);
  EXPECT_EQ(MISSIONSCRIPTSHAREDGET(runtime.SCRIPT).RULES[0].ID, "mine");

  // Opened over the first record without closing it. The rule "mine" must be gone, and a script of
  // comments counts as no script at all.
  ASSERT_EQ(open("# only a comment\n"), -1);
  ASSERT_EQ(build(runtime, state, 0, 3), -1);
  EXPECT_EQ(MISSIONSCRIPTSHAREDGET(runtime.SCRIPT).RULES[0].ID, "m3.start") << "no rule: the bundle's section";
  CAMPAIGNCATALOGCLOSESTANDALONE();
}

TEST_F(MissionBuildTest, RevealRuleOnlyWithAScene) {
  installCatalog();
  CAMPAIGNMISSIONRUNTIME runtime;
  CAMPAIGNSTATE state;
  ASSERT_EQ(build(runtime, state, 0, 3), -1);
  const MISSIONSCRIPT& plain = MISSIONSCRIPTSHAREDGET(runtime.SCRIPT);
  for (int64_t r = 0; r < plain.RULECOUNT; ++r) EXPECT_NE(plain.RULES[r].ID, "campaign.reveal");

  ASSERT_EQ(build(runtime, state, 0, 16), -1);
  const MISSIONSCRIPT& hidden = MISSIONSCRIPTSHAREDGET(runtime.SCRIPT);
  // The reveal is appended after the bundle's own rules, so it is looked for in the last place.
  const MISSIONSCRIPTRULE& reveal = hidden.RULES[hidden.RULECOUNT - 1];
  EXPECT_EQ(reveal.ID, "campaign.reveal");
  EXPECT_EQ(reveal.TRIGGER, MISSIONTRIGGEROBJECTIVECHANGED);
  EXPECT_EQ(reveal.REPEAT, MISSIONRULEONCE);
  ASSERT_EQ(reveal.CONDITIONCOUNT, 1);
  EXPECT_EQ(reveal.CONDITIONS[0].KIND, MISSIONCONDITIONOBJECTIVESTATE);
  EXPECT_EQ(reveal.CONDITIONS[0].A, 0);
  // State 2 is a finished objective: the scene plays once objective 0 is done.
  EXPECT_EQ(reveal.CONDITIONS[0].B, 2);
  ASSERT_EQ(reveal.ACTIONCOUNT, 2);
  EXPECT_EQ(reveal.ACTIONS[0].KIND, MISSIONACTIONDIALOGUE);
  EXPECT_EQ(reveal.ACTIONS[0].TEXT, "A second contact appears");
  EXPECT_EQ(reveal.ACTIONS[1].KIND, MISSIONACTIONACTIVATEOBJECT);
  EXPECT_EQ(reveal.ACTIONS[1].A, 3 + 1) << "the hidden second site";

  ASSERT_EQ(build(runtime, state, 0, 20), -1);
  const MISSIONSCRIPT& guards = MISSIONSCRIPTSHAREDGET(runtime.SCRIPT);
  const MISSIONSCRIPTRULE& withGuards = guards.RULES[guards.RULECOUNT - 1];
  // One dialogue and one relationship change for each opponent make three. With one ship and two
  // sites, objects 0 to 2, the opponents are 3 and 4.
  ASSERT_EQ(withGuards.ACTIONCOUNT, 3);
  EXPECT_EQ(withGuards.ACTIONS[1].KIND, MISSIONACTIONCHANGERELATIONSHIP);
  EXPECT_EQ(withGuards.ACTIONS[1].A, 3);
  EXPECT_EQ(withGuards.ACTIONS[1].B, 1);
  EXPECT_EQ(withGuards.ACTIONS[2].A, 4);

  // 64 rules leave no room for the reveal; without a scene they build.
  std::string full = "# mission=16\n";
  for (int i = 0; i < 64; ++i) full += "r" + std::to_string(i) + "|mission_start|0|dialogue|0|0|x\n";
  // The heading "# mission=16\n" is 13 bytes, so the copy takes just the 64 rules. It is made
  // before the append, and mission 15 gets the same rules once.
  full += "# mission=15\n" + full.substr(13);
  installBundle(full);
  EXPECT_EQ(build(runtime, state, 0, 16), 0);
  // The identical rules build for mission 15, so the refusal above is due to the 65th rule and not
  // to the rules themselves.
  EXPECT_EQ(build(runtime, state, 0, 15), -1);
}

// Over the test catalog and bundle, every faction's every mission builds.
TEST_F(MissionBuildTest, EveryTestCatalogMissionBuilds) {
  installCatalog();
  for (int64_t f = 0; f < 9; ++f) {
    for (int64_t m = 0; m < 24; ++m) {
      SCOPED_TRACE("faction " + std::to_string(f) + " mission " + std::to_string(m));
      CAMPAIGNMISSIONRUNTIME runtime;
      CAMPAIGNSTATE state;
      ASSERT_EQ(build(runtime, state, f, m), -1);
      EXPECT_EQ(runtime.OBJECTIVECOUNT, TESTBUNDLEOBJECTIVECOUNT(m));
      // Validates the script as it stands after the build, with placeholders filled and any reveal
      // rule added, not as the bundle had it.
      EXPECT_EQ(MISSIONSCRIPTVALIDATE(MISSIONSCRIPTSHAREDGET(runtime.SCRIPT)), -1);
    }
  }
}
