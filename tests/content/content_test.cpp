// The content check: the game's own campaign catalog and mission scripts, as
// committed in OpenData, are exactly what the content writer gives, keep
// every rule the game relies on beyond what their parsers check, and every
// faction's every mission builds on its match and plays to its debrief on
// batches of the events its objectives count, through the campaign
// transaction, with saves and loads on the way (commandplay_test.cpp flies
// them by commands). A failure names the file and line, or the faction and
// mission, and the rule it broke.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "campaign/campaignfleet.h"
#include "campaign/campaignsave.h"
#include "campaign/catalogparser.h"
#include "campaign/factions.h"
#include "campaign/missionbridge.h"
#include "campaign/missionconduct.h"
#include "campaign/missiondesign.h"
#include "campaign/missionevents.h"
#include "campaign/missionperformance.h"
#include "campaign/missionscript.h"
#include "contentplay.h"
#include "ships/session.h"
#include "ships/setup.h"
#include "support/match_builder.h"
#include "tools/campaigncontent/campaigncontent.h"

namespace {

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

std::vector<std::string> splitFields(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t bar = line.find('|', start);
    fields.push_back(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) return fields;
    start = bar + 1;
  }
}

std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The label rows a text takes when the screens cut it at `width` characters:
// each row breaks at the last space within the width, as the report labels
// do. True when the text fits in `rows` rows whole.
bool fitsInRows(const std::string& text, size_t width, int rows) {
  std::string rest = trimmed(text);
  for (int row = 0; row < rows && !rest.empty(); ++row) {
    if (rest.size() <= width) return true;
    size_t cut = width;
    for (size_t p = width; p >= 2; --p) {
      if (rest[p - 1] == ' ') {
        cut = p;
        break;
      }
    }
    rest = trimmed(rest.substr(cut));
  }
  return rest.empty();
}

// The first sentence of a text, its essentials: up to the first full stop
// that ends a word.
std::string firstSentence(const std::string& text) {
  const size_t stop = text.find(". ");
  return stop == std::string::npos ? text : text.substr(0, stop + 1);
}


// The batch of events that meets objective i once: the acting ship placed at
// the objective's site (and a kept ship at its support site), then the
// event the objective counts and the command's closing event.
GAMEEVENTBATCH batchForObjective(Playing& p, int64_t i, int64_t round) {
  const CAMPAIGNMISSIONOBJECTIVEDEFINITION o = p.runtime.OBJECTIVES[i];
  GAMESTATE& game = *p.match;
  auto place = [&](int64_t ship, int64_t object) {
    if (ship < 0 || object < 0) return;
    WORLDOBJECT& own = game.WORLD.OBJECTS[game.SHIPS[ship].WORLDOBJECT];
    own.X = game.WORLD.OBJECTS[object].X;
    own.Y = game.WORLD.OBJECTS[object].Y;
  };
  int64_t target = o.TARGET;
  if (o.ORDERKIND == CAMPAIGNORDERFIRSTBERTH) target = p.runtime.FLEETCOUNT;
  const int64_t ship = o.ACTINGSHIP >= 0 ? o.ACTINGSHIP : round % p.runtime.FLEETCOUNT;
  place(ship, target);
  if (o.KEPTSHIP >= 0) place(o.KEPTSHIP, CAMPAIGNMISSIONSUPPORTSITE(p.runtime, o));
  if (o.ORDERKIND == CAMPAIGNORDERDELIVERTOW) {
    game.WORLD.OBJECTS[o.TARGET].X = game.WORLD.OBJECTS[p.runtime.FLEETCOUNT].X;
    game.WORLD.OBJECTS[o.TARGET].Y = game.WORLD.OBJECTS[p.runtime.FLEETCOUNT].Y;
  }
  GAMEEVENT e = TESTEVENT(o.EVENTKIND, ship, target, 1, 10);
  if (o.EVENTKIND == 18 || o.EVENTKIND == 30) e.VALUE1 = o.REQUIRED;
  if (o.EVENTKIND == 21) e.VALUE1 = 2;
  if (o.EVENTKIND == 12) e = TESTEVENT(CAMPAIGNEVENTLOCALHAZARDHIT, ship, target, 1);
  if (o.ORDERKIND == CAMPAIGNORDERRECOVER || o.ORDERKIND == CAMPAIGNORDERBASELINE) e = TESTEVENT(5, -1, -1);
  return TESTBATCH({e, TESTEVENT(1, ship, -1)});
}


// Plays the open objectives in turn until the mission succeeds; every batch
// must be taken by the campaign transaction, the mission must never fail,
// and it must never succeed while an objective is still open.
void playToDebrief(Playing& p, bool saves) {
  for (int64_t command = 0; command < COMMANDLIMIT && p.runtime.SUCCEEDED == 0; ++command) {
    const int64_t i = openObjective(p);
    ASSERT_GE(i, 0) << "no objective is open, yet the mission has not succeeded";
    GAMEEVENTBATCH batch = batchForObjective(p, i, command);
    ASSERT_EQ(CAMPAIGNMISSIONAPPLYEVENTSTOGAME(p.runtime, p.state, *p.match, batch), -1)
        << "the transaction refused a batch for objective " << i << " (" << p.runtime.OBJECTIVES[i].TEXT << ")";
    ASSERT_EQ(p.runtime.FAILED, 0) << "the mission failed: " << CAMPAIGNMISSIONGETPERFORMANCEMESSAGE(p.runtime);
    // The script's complete stops the watch, so it must wait for the last
    // objective as much as the mission's success does.
    if (p.runtime.SUCCEEDED != 0 || p.runtime.SCRIPTSTATE.COMPLETE != 0) {
      ASSERT_TRUE(everyObjectiveDone(p)) << "success or the script's complete while an objective is open";
    }
    if (saves && command % SAVEEVERY == SAVEEVERY - 1) {
      saveAndReload(p);
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
  ASSERT_EQ(p.runtime.SUCCEEDED, -1) << "the mission did not complete within " << COMMANDLIMIT << " commands";
  EXPECT_EQ(CAMPAIGNMISSIONISCOMPLETE(p.runtime, p.state), -1);
  EXPECT_FALSE(p.runtime.SCRIPTSTATE.DIALOGUE.empty()) << "no radio call or debrief was spoken";
}

}  // namespace

TEST_F(ContentTest, WriterReproducesTheCommittedFiles) {
  std::string text;
  std::string error;
  ASSERT_TRUE(CONTENTCATALOG(0, text, error)) << error;
  EXPECT_TRUE(text == catalogText) << "OpenData/campaign_catalog.vdc is not what tools/campaigncontent writes; "
                                      "run the regenerate_campaign_content target";
  EXPECT_TRUE(CONTENTSCRIPTBUNDLE() == bundleText)
      << "OpenData/campaign_scripts.vds is not what tools/campaigncontent writes; run regenerate_campaign_content";
}

TEST_F(ContentTest, CatalogFileRules) {
  const std::string file = "OpenData/campaign_catalog.vdc";
  ASSERT_LE(catalogText.size(), 131072u) << file << ": larger than 131,072 bytes";
  for (size_t i = 0; i < catalogText.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(catalogText[i]);
    ASSERT_TRUE(c == '\n' || (c >= 32 && c <= 126)) << file << ": byte " << i << " is " << int(c);
  }
  ASSERT_EQ(catalogText.back(), '\n') << file << ": the last line has no line feed";
  const std::vector<std::string> lines = splitLines(catalogText);
  ASSERT_EQ(lines[0], "VDCC|4|9|24") << file << ": line 1";
  int profiles = 0;
  int missions = 0;
  std::set<std::string> keys;
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    SCOPED_TRACE(file + " line " + std::to_string(n + 1));
    ASSERT_FALSE(line.empty()) << "an empty line";
    ASSERT_LE(line.size(), 2048u) << "a line above 2,048 bytes";
    const std::vector<std::string> fields = splitFields(line);
    if (fields[0] == "P") {
      ++profiles;
      ASSERT_EQ(fields.size(), 11u);
      for (const char c : fields[2])
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')
            << "the faction key names a save file and holds " << c;
    } else if (fields[0] == "M") {
      ++missions;
      ASSERT_EQ(fields.size(), 13u);
      const int64_t m = std::stoll(fields[2]);
      EXPECT_EQ(std::stoll(fields[9]) % 2, 1) << "the mechanics mask is even";
      EXPECT_EQ(fields[10], m <= 5 ? "-1" : "0") << "the training flag";
      EXPECT_TRUE(keys.insert(fields[3]).second) << "mission key " << fields[3] << " is taken";
      // The essentials go first: the label layouts show the start of each
      // text, the story context and briefing in two rows of 72, the radio
      // call in two rows of 39 and the debrief in three.
      EXPECT_TRUE(fitsInRows(firstSentence(fields[5]), 72, 2)) << "the story context's first sentence is cut";
      EXPECT_TRUE(fitsInRows(firstSentence(fields[6]), 72, 2)) << "the briefing's first sentence is cut";
      EXPECT_TRUE(fitsInRows(fields[12], 39, 2)) << "the radio call is cut: " << fields[12];
      EXPECT_TRUE(fitsInRows(firstSentence(fields[11]), 39, 3)) << "the debrief's first sentence is cut";
    } else if (fields[0] == "D") {
      ASSERT_TRUE(fields.size() == 11 || fields.size() == 12);
      // A solo ship would take the fleet objective away from one faction.
      if (fields.size() == 12 && !fields[11].empty()) {
        EXPECT_EQ(fields[11].substr(0, 2), "0~") << "a solo ship";
      }
    } else {
      ASSERT_TRUE(n == 0) << "a line of no known kind";
    }
  }
  EXPECT_EQ(profiles, 9);
  EXPECT_EQ(missions, 216);

  static CAMPAIGNCONTENTCATALOG catalog;
  ASSERT_EQ(CAMPAIGNCATALOGLOADBYTES(catalog, reinterpret_cast<const uint8_t*>(catalogText.data()),
                                     catalogText.size()),
            -1)
      << file << ": the catalog loader refuses it";
  for (int64_t f = 0; f < 9; ++f) {
    EXPECT_EQ(catalog.PROFILES[f].COMPLEXITYLABEL, CAMPAIGNGETFACTIONDOCTRINENAME(f)) << "faction " << f;
    for (int64_t m = 0; m < 24; ++m) {
      SCOPED_TRACE(where(f, m));
      const CAMPAIGNMISSIONDEFINITION& d = catalog.MISSIONS[f * 24 + m];
      // A contact is the title and its role, or a design's own site name,
      // and the setup refuses one above 48 bytes.
      for (int64_t c = 0; c < CAMPAIGNGETMISSIONSITECOUNT(f, m); ++c) {
        const std::string contact = CAMPAIGNGETMISSIONCONTACTNAME(f, m, c);
        ASSERT_FALSE(contact.empty()) << "contact " << c << " has no usable name (title " << d.TITLE << ")";
        if (c == 0) {
          EXPECT_NE(d.BRIEFING.find(contact), std::string::npos) << "the briefing never names " << contact;
        }
      }
      CAMPAIGNMISSIONDESIGN design;
      if (CAMPAIGNCATALOGMISSIONDESIGN(f, m, design)) {
        for (int64_t o = 0; o < design.OPPONENTCOUNT; ++o) {
          EXPECT_NE(d.BRIEFING.find(design.OPPONENTS[o].NAME), std::string::npos)
              << "the briefing never names " << design.OPPONENTS[o].NAME;
        }
      }
    }
  }
}

TEST_F(ContentTest, BundleRules) {
  const std::string file = "OpenData/campaign_scripts.vds";
  ASSERT_LE(bundleText.size(), 65536u) << file << ": larger than 65,536 bytes";
  ASSERT_EQ(bundleText.find('\r'), std::string::npos) << file << ": a carriage return";
  for (int64_t m = 0; m < 24; ++m) {
    SCOPED_TRACE(file + " mission " + std::to_string(m));
    std::string section;
    ASSERT_EQ(CAMPAIGNMISSIONREADBUNDLEDSCRIPT(m, section), -1) << "no section";
    MISSIONSCRIPT script;
    ASSERT_EQ(MISSIONSCRIPTPARSE(script, section), -1) << "the section does not parse";
    ASSERT_GE(script.RULECOUNT, 1);
    ASSERT_LE(script.RULECOUNT, 63) << "no room for the scene's reveal rule";
    bool radio = false;
    bool completes = false;
    for (int64_t r = 0; r < script.RULECOUNT; ++r) {
      const MISSIONSCRIPTRULE& rule = script.RULES[r];
      EXPECT_NE(rule.ID, "campaign.reveal") << "rule " << r << " takes the reveal rule's id";
      EXPECT_NE(rule.ACTIONS[0].KIND, 0) << "rule " << rule.ID << " has an unknown action keyword";
      // Doctrines change objective kinds and counts, so a section works on
      // objective states alone, and counters outlive the mission.
      if (rule.CONDITIONCOUNT == 1) {
        EXPECT_NE(rule.CONDITIONS[0].KIND, 2) << "rule " << rule.ID << " rests on a counter";
        EXPECT_NE(rule.CONDITIONS[0].KIND, 4) << "rule " << rule.ID << " rests on event values";
      }
      if (rule.ACTIONS[0].KIND == 1 && rule.ACTIONS[0].TEXT == "@radio" && rule.TRIGGER == 1) radio = true;
      if (rule.ACTIONS[0].KIND == 9) completes = true;
    }
    EXPECT_TRUE(radio) << "no radio call at the start";
    EXPECT_TRUE(completes) << "nothing completes the mission";
  }
}


TEST_F(ContentTest, EveryMissionBuildsOnItsMatch) {
  forEveryMission([](Playing& p, int64_t f, int64_t m) {
    EXPECT_EQ(p.runtime.OBJECTIVECOUNT, CONTENTOBJECTIVECOUNT(m)) << "the objective count of its index";
    for (int64_t i = 0; i < p.runtime.OBJECTIVECOUNT; ++i) {
      const int64_t target = p.runtime.OBJECTIVES[i].TARGET;
      EXPECT_TRUE(target == -1 || (target >= 0 && target < p.match->WORLD.COUNT))
          << "objective " << i << " aims at world object " << target << " of " << p.match->WORLD.COUNT;
    }
    EXPECT_TRUE(SESSIONGAMEISVALID(*p.match)) << "the match is no valid session";
    CAMPAIGNMISSIONDEFINITION definition;
    ASSERT_EQ(CAMPAIGNGETMISSIONFORFACTION(f, m, definition), -1);
    EXPECT_EQ(definition.MECHANICSMASK, CONTENTMECHANICSMASK(p.runtime)) << "the mask names other mechanics";
  });
}

TEST_F(ContentTest, EveryMissionPlaysToItsDebrief) {
  forEveryMission([](Playing& p, int64_t, int64_t) { playToDebrief(p, true); });
}
