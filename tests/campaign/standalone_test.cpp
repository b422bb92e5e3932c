// Standalone mission records: opened against the installed catalog, answered
// from while open, and closed.
#include "campaign/standalone.h"

#include <gtest/gtest.h>

#include <string>

#include "campaign/catalog.h"
#include "campaign/playeredition.h"
#include "campaignfixture.h"

namespace {

// Builds the bytes of standalone mission records, opens them against a catalog installed for each
// test, and checks what the catalog's lookups then answer. A record is two slot bytes, a profile
// line, a mission line and a rest that holds an optional design line and the script. Opening fills
// a shared set of STANDALONE values that stay in force until a close or a later successful open,
// so the order of opens and closes matters within a test. Success is -1 and refusal is 0
// throughout.
std::string swappedStandalone(std::string s, const std::string& from, const std::string& to) {
  // Only the first match is replaced. When the text is absent, find gives npos and replace throws
  // std::out_of_range, so a swap that no longer fits the catalog line stops the test instead of
  // passing the line through unchanged.
  return s.replace(s.find(from), from.size(), to);
}

std::string record(int f, int m, const std::string& profile, const std::string& mission, const std::string& rest) {
  std::string r;
  // The slot goes in as raw byte values, not digits: slot 2-5 starts with the bytes 02 05, and
  // mission 255 becomes the single byte FF.
  r += static_cast<char>(f);
  r += static_cast<char>(m);
  return r + profile + "\n" + mission + "\n" + rest;
}

// Faction f's mission m as an export carries it, with a renamed campaign and
// mission so that a test sees where an answer came from.
std::string exported(int f, int m, const std::string& rest) {
  const std::string id = std::to_string(f) + "-" + std::to_string(m);
  // Only the visible names change, "Campaign 2" and "Mission 2-5" for slot 2-5. The keys in both
  // lines stay as they were, since a record whose keys do not fit its slot bytes is refused.
  return record(f, m, swappedStandalone(TESTCATALOGPROFILELINE(f), "Campaign " + std::to_string(f), "Carried campaign"),
                swappedStandalone(TESTCATALOGMISSIONLINE(f, m), "Mission " + id, "Carried mission"), rest);
}

}  // namespace

// Every test starts with the catalog installed, because a record opens only against one.
class Standalone : public CampaignTest {
 protected:
  void SetUp() override {
    CampaignTest::SetUp();
    installCatalog();
  }
  // Both outputs start at -5, which is neither a slot number nor the closed value -1, so a refused
  // open that wrote to either of them is caught in every test that uses this helper.
  static int64_t open(const std::string& bytes) {
    int64_t faction = -5, mission = -5;
    const int64_t ok = CAMPAIGNCATALOGOPENSTANDALONE(bytes, faction, mission);
    if (!ok) {
      EXPECT_EQ(faction, -5);
      EXPECT_EQ(mission, -5);
    }
    return ok;
  }
};

TEST_F(Standalone, AnOpenRecordAnswersForItsSlot) {
  const std::string design = TESTCATALOGDESIGNLINE(2, 5);
  int64_t faction = -1, mission = -1;
  // Calls the catalog directly because the helper keeps the faction and mission outputs to itself.
  ASSERT_EQ(CAMPAIGNCATALOGOPENSTANDALONE(exported(2, 5, design + "\nthe rules"), faction, mission), -1);
  EXPECT_EQ(faction, 2);
  EXPECT_EQ(mission, 5);
  EXPECT_EQ(STANDALONEFACTION, 2);
  EXPECT_EQ(STANDALONEMISSION, 5);

  CAMPAIGNFACTIONPROFILE profile;
  ASSERT_EQ(CAMPAIGNCATALOGGETPRODUCTIONPROFILE(2, profile), -1);
  EXPECT_EQ(profile.CAMPAIGNNAME, "Carried campaign");
  // The open record covers one slot only, so faction 3 and, below, mission 2-6 still answer with
  // the catalog's own names.
  ASSERT_EQ(CAMPAIGNCATALOGGETPRODUCTIONPROFILE(3, profile), -1);
  EXPECT_EQ(profile.CAMPAIGNNAME, "Campaign 3");
  CAMPAIGNMISSIONDEFINITION definition;
  ASSERT_EQ(CAMPAIGNCATALOGGETPRODUCTIONMISSION(2, 5, definition), -1);
  EXPECT_EQ(definition.TITLE, "Carried mission");
  ASSERT_EQ(CAMPAIGNCATALOGGETPRODUCTIONMISSION(2, 6, definition), -1);
  EXPECT_EQ(definition.TITLE, "Mission 2-6");
  CAMPAIGNMISSIONDESIGN found;
  ASSERT_EQ(CAMPAIGNCATALOGMISSIONDESIGN(2, 5, found), -1);
  EXPECT_EQ(found.LINE, design);
  // The same lookup succeeds at the end of this test once the record is closed, so the 0 comes
  // from the open record and not from a missing design.
  EXPECT_EQ(CAMPAIGNCATALOGMISSIONDESIGN(2, 6, found), 0) << "withheld while a record is open";
  EXPECT_EQ(CAMPAIGNCATALOGMISSIONDESIGN(2, 8, found), 0);
  EXPECT_EQ(CAMPAIGNCATALOGMISSIONDESIGN(0, 3, found), 0);
  std::string script;
  ASSERT_EQ(CAMPAIGNCATALOGPLAYERSCRIPT(2, 5, script), -1);
  // The script starts after the design line's line feed, so no part of the design shows up in it.
  EXPECT_EQ(script, "the rules");
  EXPECT_EQ(CAMPAIGNCATALOGPLAYERSCRIPT(2, 6, script), 0);

  CAMPAIGNCATALOGCLOSESTANDALONE();
  EXPECT_EQ(STANDALONEFACTION, -1);
  EXPECT_EQ(CAMPAIGNCATALOGPLAYERSCRIPT(2, 5, script), 0) << "the player edition is off";
  ASSERT_EQ(CAMPAIGNCATALOGGETPRODUCTIONPROFILE(2, profile), -1);
  EXPECT_EQ(profile.CAMPAIGNNAME, "Campaign 2");
  EXPECT_EQ(CAMPAIGNCATALOGMISSIONDESIGN(2, 6, found), -1);
}

// A record answers for its own slot in every lookup whatever its faction,
// the first (0) included: no lookup hands out the shipped profile, mission,
// design or script in its place, and the slot beside it keeps the catalog's.
TEST_F(Standalone, ARecordAnswersForItsSlotInEveryFaction) {
  struct Case { int f, m; };
  // Each case also asks for the mission after its own, so these three look at 0-3, 0-4 and 7-6 as
  // the neighbours that keep the catalog's title.
  for (const Case c : {Case{0, 2}, Case{0, 3}, Case{7, 5}}) {
    SCOPED_TRACE(std::to_string(c.f) + "-" + std::to_string(c.m));
    const std::string design = TESTCATALOGDESIGNLINE(c.f, c.m);
    ASSERT_EQ(open(exported(c.f, c.m, design + "\nthe rules")), -1);
    CAMPAIGNFACTIONPROFILE profile;
    ASSERT_EQ(CAMPAIGNCATALOGGETPRODUCTIONPROFILE(c.f, profile), -1);
    EXPECT_EQ(profile.CAMPAIGNNAME, "Carried campaign");
    CAMPAIGNMISSIONDEFINITION definition;
    ASSERT_EQ(CAMPAIGNCATALOGGETPRODUCTIONMISSION(c.f, c.m, definition), -1);
    EXPECT_EQ(definition.TITLE, "Carried mission");
    ASSERT_EQ(CAMPAIGNCATALOGGETPRODUCTIONMISSION(c.f, c.m + 1, definition), -1);
    EXPECT_EQ(definition.TITLE, "Mission " + std::to_string(c.f) + "-" + std::to_string(c.m + 1));
    CAMPAIGNMISSIONDESIGN found;
    ASSERT_EQ(CAMPAIGNCATALOGMISSIONDESIGN(c.f, c.m, found), -1);
    EXPECT_EQ(found.LINE, design);
    EXPECT_EQ(CAMPAIGNCATALOGMISSIONDESIGN(c.f, c.m + 1, found), 0) << "withheld while a record is open";
    std::string script;
    ASSERT_EQ(CAMPAIGNCATALOGPLAYERSCRIPT(c.f, c.m, script), -1);
    EXPECT_EQ(script, "the rules");
    // Closes before the next case, so that no answer there can come from the record of the case
    // before.
    CAMPAIGNCATALOGCLOSESTANDALONE();
  }
}

TEST_F(Standalone, ARecordWithoutADesignHasNone) {
  ASSERT_EQ(open(exported(2, 5, "rules")), -1);
  CAMPAIGNMISSIONDESIGN found;
  // The catalog has a design line for 2-5, yet the lookup gives none: a record without a design
  // hides the shipped one instead of falling back to it.
  EXPECT_EQ(CAMPAIGNCATALOGMISSIONDESIGN(2, 5, found), 0);
  // A record of faction 0, mission 0 starts with two zero bytes.
  ASSERT_EQ(open(exported(0, 0, "rules")), -1);
  // Faction 0 is a real open slot, so code that tests for an open record must compare with -1 and
  // not with zero.
  EXPECT_EQ(STANDALONEFACTION, 0);
  EXPECT_EQ(STANDALONEMISSION, 0);
}

TEST_F(Standalone, RecordShapes) {
  const std::string p = TESTCATALOGPROFILELINE(2);
  const std::string m = TESTCATALOGMISSIONLINE(2, 5);
  const std::string d = TESTCATALOGDESIGNLINE(2, 5);
  struct Case { const char* what; std::string bytes; int64_t ok; std::string script; };
  // The limits are inclusive: 2,048 bytes for a line and 32,768 for the script. "D|" followed by a
  // letter or by nothing counts as script, but "D|2|5|9|" is taken as a broken design and refuses
  // the whole record. The swapped keys keep their length, so only the key itself can cause those
  // refusals.
  const Case cases[] = {
      {"profile, mission, script", record(2, 5, p, m, "x"), -1, "x"},
      {"with a design", record(2, 5, p, m, d + "\nx"), -1, "x"},
      {"a script of 32,768 bytes", record(2, 5, p, m, std::string(32768, 's')), -1, std::string(32768, 's')},
      {"a script of 32,769 bytes", record(2, 5, p, m, std::string(32769, 's')), 0, ""},
      {"an empty script", record(2, 5, p, m, ""), 0, ""},
      {"an empty script after a design", record(2, 5, p, m, d + "\n"), 0, ""},
      {"D| and a letter is script", record(2, 5, p, m, "D|x rules"), -1, "D|x rules"},
      {"D| alone is script", record(2, 5, p, m, "D|"), -1, "D|"},
      {"a design line without its line feed", record(2, 5, p, m, d), 0, ""},
      {"a design line for another mission", record(2, 5, p, m, TESTCATALOGDESIGNLINE(2, 6) + "\nx"), 0, ""},
      {"an invalid design line", record(2, 5, p, m, "D|2|5|9|\nx"), 0, ""},
      {"a mission line of 2,048 bytes", record(2, 5, p, TESTCATALOGMISSIONLINEOFSIZE(2, 5, 2048), "x"), -1, "x"},
      {"a mission line of 2,049 bytes", record(2, 5, p, TESTCATALOGMISSIONLINEOFSIZE(2, 5, 2049), "x"), 0, ""},
      {"a profile line of 2,049 bytes", record(2, 5, p + std::string(2049 - p.size(), 'x'), m, "x"), 0, ""},
      {"an empty profile line", record(2, 5, "", m, "x"), 0, ""},
      {"an empty mission line", record(2, 5, p, "", "x"), 0, ""},
      {"one line feed only", std::string("\x02\x05", 2) + p + "\n" + m, 0, ""},
      {"two bytes", std::string("\x02\x05", 2), 0, ""},
      {"nothing", "", 0, ""},
      {"a profile with another key", record(2, 5, swappedStandalone(p, "faction-2", "faction-X"), m, "x"), 0, ""},
      {"a mission with another key", record(2, 5, p, swappedStandalone(m, "f2-m5", "f2-mX"), "x"), 0, ""},
      {"lines of another slot", record(2, 5, TESTCATALOGPROFILELINE(3), TESTCATALOGMISSIONLINE(3, 5), "x"), 0,
       ""},
      {"faction byte 9", record(9, 5, p, m, "x"), 0, ""},
      {"mission byte 24", record(2, 24, p, m, "x"), 0, ""},
      {"mission byte 255", record(2, 255, p, m, "x"), 0, ""},
      {"a mission line with empty tails",
       record(2, 5, p, swappedStandalone(swappedStandalone(m, "Debrief 2-5", ""), "Radio 2-5", ""), "x"), -1, "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A refused open leaves the previous record in place, so without this close a refused case
    // would still show faction 2 and the last accepted script.
    CAMPAIGNCATALOGCLOSESTANDALONE();
    EXPECT_EQ(open(c.bytes), c.ok);
    // Every accepted case is for slot 2-5, hence the fixed 2.
    EXPECT_EQ(STANDALONEFACTION, c.ok ? 2 : -1);
    EXPECT_EQ(STANDALONESCRIPT, c.script);
  }
}

TEST_F(Standalone, ASecondOpenReplacesTheFirstAndABadOneChangesNothing) {
  ASSERT_EQ(open(exported(2, 5, "first")), -1);
  // Opened with no close in between: the second record takes over the slot, design and script
  // together.
  ASSERT_EQ(open(exported(4, 7, TESTCATALOGDESIGNLINE(4, 7) + "\nsecond")), -1);
  EXPECT_EQ(STANDALONEFACTION, 4);
  EXPECT_EQ(STANDALONEMISSION, 7);
  EXPECT_EQ(STANDALONESCRIPT, "second");
  // A copy, not a reference, so that it still holds the old design line if the refused open
  // overwrites the shared one.
  const CAMPAIGNMISSIONDESIGN before = STANDALONEDESIGN;
  // Everything but the empty script is valid here, so an open that stored values before checking
  // the whole record would leave 2-5 behind instead of 4-7.
  EXPECT_EQ(open(exported(2, 5, "")), 0);
  EXPECT_EQ(STANDALONEFACTION, 4);
  EXPECT_EQ(STANDALONEMISSION, 7);
  EXPECT_EQ(STANDALONESCRIPT, "second");
  EXPECT_EQ(STANDALONEDESIGN.LINE, before.LINE);
  EXPECT_EQ(STANDALONEDEFINITION.TITLE, "Carried mission");
}

TEST_F(Standalone, FactionOneNeedsTwoInstalledFactions) {
  // The same bytes are opened under both catalogs, so only the number of installed factions can
  // change the result.
  const std::string bytes = exported(1, 3, "rules");
  EXPECT_EQ(open(bytes), -1);
  CAMPAIGNCATALOGRESETFORTESTS();
  TESTCATALOGOPTIONS options;
  options.FACTIONS = 1;
  installCatalog(options);
  EXPECT_EQ(open(bytes), 0);
  // Faction 0 still opens with one faction installed, which shows that the refusal above was for
  // the slot and not for the smaller catalog as a whole.
  EXPECT_EQ(open(exported(0, 3, "rules")), -1);
}

TEST_F(Standalone, NoCatalogNoRecord) {
  // Undoes the install done by SetUp, both in memory and on disk, so the open finds no catalog to
  // check the record against.
  CAMPAIGNCATALOGRESETFORTESTS();
  std::filesystem::remove(CONTENTLIBRARYCAMPAIGNCATALOGPATH());
  EXPECT_EQ(open(exported(2, 5, "rules")), 0);
}

TEST_F(Standalone, TheRecordWinsOverThePlayerEdition) {
  CAMPAIGNCATALOGUSEPLAYEREDITION(-1);
  ASSERT_EQ(CAMPAIGNCATALOGEDITSAVE(2, 5, swappedStandalone(TESTCATALOGMISSIONLINE(2, 5), "Mission 2-5", "Edited"), "edited"),
            -1);
  std::string script;
  // Confirms that the edition answers for 2-5 before the record opens, so the change to "carried"
  // below can only come from the record.
  ASSERT_EQ(CAMPAIGNCATALOGPLAYERSCRIPT(2, 5, script), -1);
  EXPECT_EQ(script, "edited");
  ASSERT_EQ(open(exported(2, 5, "carried")), -1);
  ASSERT_EQ(CAMPAIGNCATALOGPLAYERSCRIPT(2, 5, script), -1);
  EXPECT_EQ(script, "carried");
  CAMPAIGNMISSIONDEFINITION definition;
  ASSERT_EQ(CAMPAIGNCATALOGGETPRODUCTIONMISSION(2, 5, definition), -1);
  EXPECT_EQ(definition.TITLE, "Carried mission");
  // The record covers the saved edit without changing it: after the close the edition's script
  // answers again.
  CAMPAIGNCATALOGCLOSESTANDALONE();
  ASSERT_EQ(CAMPAIGNCATALOGPLAYERSCRIPT(2, 5, script), -1);
  EXPECT_EQ(script, "edited");
}
