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
#include "campaign/campaignstate.h"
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


// True when two words side by side are the same, as in a title that ends
// with the first word of its contact's role.
bool repeatsAWord(const std::string& text) {
  std::string previous;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    if (!word.empty() && word == previous) return true;
    previous = word;
    start = end + 1;
  }
  return false;
}

// True when the name opens with a rank, which the screens already put
// before it ("Cadet Cadet ...").
bool opensWithARank(const std::string& name) {
  for (int64_t tier = 0; tier <= CAMPAIGNGETMISSIONRANK(CAMPAIGNMISSIONCOUNT - 1); ++tier)
    if (name.rfind(CAMPAIGNGETRANKCAPTION(tier) + " ", 0) == 0) return true;
  return false;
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

namespace {

// What breaks the catalog rules the game relies on beyond the loader's, one
// sentence each naming the line or the faction and mission; empty when the
// text keeps them all. The contact names are looked up in the installed
// catalog, so the text must be the installed one.
std::vector<std::string> catalogProblems(const std::string& text) {
  std::vector<std::string> problems;
  auto fault = [&problems](const std::string& where, const std::string& what) {
    problems.push_back("OpenData/campaign_catalog.vdc " + where + ": " + what);
  };
  if (text.size() > 131072) fault("as a whole", "larger than 131,072 bytes");
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c != '\n' && (c < 32 || c > 126)) {
      fault("byte " + std::to_string(i), "a byte outside 32..126 (" + std::to_string(c) + ")");
      return problems;
    }
  }
  if (text.empty() || text.back() != '\n') fault("the last line", "no line feed");
  const std::vector<std::string> lines = splitLines(text);
  if (lines.empty() || lines[0] != "VDCC|4|9|24") fault("line 1", "not the header VDCC|4|9|24");
  int profiles = 0;
  int missions = 0;
  std::set<std::string> keys;
  for (size_t n = 1; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    const std::string at = "line " + std::to_string(n + 1);
    if (line.empty() || line.size() > 2048) {
      fault(at, "an empty line or one above 2,048 bytes");
      continue;
    }
    const std::vector<std::string> fields = splitFields(line);
    if (fields[0] == "P" && fields.size() == 11) {
      ++profiles;
      for (const char c : fields[2])
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-')
          fault(at, "the faction key names a save file and may not hold '" + std::string(1, c) + "'");
      if (opensWithARank(fields[4])) fault(at, "the protagonist's name opens with a rank the screens add: " + fields[4]);
    } else if (fields[0] == "M" && fields.size() == 13) {
      ++missions;
      const int64_t m = std::stoll(fields[2]);
      if (std::stoll(fields[9]) % 2 != 1) fault(at, "the mechanics mask is even");
      if (fields[10] != (m <= 5 ? "-1" : "0")) fault(at, "the training flag does not fit the mission");
      if (!keys.insert(fields[3]).second) fault(at, "mission key " + fields[3] + " is taken");
      // The essentials go first: the label layouts show the start of each
      // text, the story context and briefing in two rows of 72, the radio
      // call in two rows of 39 and the debrief in three.
      if (!fitsInRows(firstSentence(fields[5]), 72, 2)) fault(at, "the story context's first sentence is cut");
      if (!fitsInRows(firstSentence(fields[6]), 72, 2)) fault(at, "the briefing's first sentence is cut");
      if (!fitsInRows(fields[12], 39, 2)) fault(at, "the radio call is cut: " + fields[12]);
      if (!fitsInRows(firstSentence(fields[11]), 39, 3)) fault(at, "the debrief's first sentence is cut");
    } else if (fields[0] == "D" && (fields.size() == 11 || fields.size() == 12)) {
      // A solo ship would take the fleet objective away from one faction.
      if (fields.size() == 12 && !fields[11].empty() && fields[11].rfind("0~", 0) != 0)
        fault(at, "a design with a solo ship");
    } else {
      fault(at, "a line of no known kind or field count");
    }
  }
  if (profiles != 9 || missions != 216) fault("as a whole", "not nine profiles and 216 missions");

  static CAMPAIGNCONTENTCATALOG catalog;
  if (!CAMPAIGNCATALOGLOADBYTES(catalog, reinterpret_cast<const uint8_t*>(text.data()), text.size())) {
    fault("as a whole", "the catalog loader refuses it");
    return problems;
  }
  for (int64_t f = 0; f < 9; ++f) {
    // The menu's arc line puts the doctrine's name right after the label.
    if (catalog.PROFILES[f].COMPLEXITYLABEL == CAMPAIGNGETFACTIONDOCTRINENAME(f))
      fault(where(f, -1), "the complexity label repeats the doctrine's name beside it");
    for (int64_t m = 0; m < 24; ++m) {
      const CAMPAIGNMISSIONDEFINITION& d = catalog.MISSIONS[f * 24 + m];
      // A contact is the title and its role, or a design's own site name;
      // a title too long for the 48 bytes is cut, and the briefing then no
      // longer names the contact.
      for (int64_t c = 0; c < CAMPAIGNGETMISSIONSITECOUNT(f, m); ++c) {
        const std::string contact = CAMPAIGNGETMISSIONCONTACTNAME(f, m, c);
        if (contact.empty())
          fault(where(f, m), "contact " + std::to_string(c) + " has no usable name beside the title " + d.TITLE);
        else if (contact.find("...") != std::string::npos)
          fault(where(f, m), "contact " + std::to_string(c) + " is cut to " + contact + " beside the title " + d.TITLE);
        else if (repeatsAWord(contact))
          fault(where(f, m), "the contact name repeats a word: " + contact);
        else if (c == 0 && d.BRIEFING.find(contact) == std::string::npos)
          fault(where(f, m), "the briefing never names " + contact);
      }
      CAMPAIGNMISSIONDESIGN design;
      if (CAMPAIGNCATALOGMISSIONDESIGN(f, m, design)) {
        for (int64_t o = 0; o < design.OPPONENTCOUNT; ++o)
          if (d.BRIEFING.find(design.OPPONENTS[o].NAME) == std::string::npos)
            fault(where(f, m), "the briefing never names " + design.OPPONENTS[o].NAME);
      }
    }
  }
  return problems;
}

// The same for the installed script bundle.
std::vector<std::string> bundleProblems(const std::string& text) {
  std::vector<std::string> problems;
  auto fault = [&problems](const std::string& where, const std::string& what) {
    problems.push_back("OpenData/campaign_scripts.vds " + where + ": " + what);
  };
  if (text.size() > 65536) fault("as a whole", "larger than 65,536 bytes");
  if (text.find('\r') != std::string::npos) fault("as a whole", "a carriage return");
  for (int64_t m = 0; m < 24; ++m) {
    const std::string at = "mission " + std::to_string(m);
    std::string section;
    MISSIONSCRIPT script;
    if (!CAMPAIGNMISSIONREADBUNDLEDSCRIPT(m, section) || !MISSIONSCRIPTPARSE(script, section)) {
      fault(at, "no section, or one that does not parse");
      continue;
    }
    if (script.RULECOUNT < 1 || script.RULECOUNT > 63) fault(at, "not 1..63 rules (the scene's reveal rule needs room)");
    bool radio = false;
    bool completes = false;
    for (int64_t r = 0; r < script.RULECOUNT; ++r) {
      const MISSIONSCRIPTRULE& rule = script.RULES[r];
      if (rule.ID == "campaign.reveal") fault(at, "a rule takes the reveal rule's id");
      if (rule.ACTIONS[0].KIND == 0) fault(at, "rule " + rule.ID + " has an unknown action keyword");
      // Doctrines change objective kinds and counts, so a section works on
      // objective states alone; counters outlive the mission.
      if (rule.CONDITIONCOUNT == 1 && (rule.CONDITIONS[0].KIND == 2 || rule.CONDITIONS[0].KIND == 4))
        fault(at, "rule " + rule.ID + " rests on a counter or on event values");
      if (rule.ACTIONS[0].KIND == 1 && rule.ACTIONS[0].TEXT == "@radio" && rule.TRIGGER == 1) radio = true;
      if (rule.ACTIONS[0].KIND == 9) completes = true;
    }
    if (!radio) fault(at, "no radio call at the start");
    if (!completes) fault(at, "nothing completes the mission");
  }
  return problems;
}

// The committed text with the first `from` replaced by `to`.
std::string changed(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << "the fixture's text " << from << " is not in the content";
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

::testing::AssertionResult someProblemMentions(const std::vector<std::string>& problems, const std::string& phrase) {
  if (problems.empty()) return ::testing::AssertionFailure() << "no problem found";
  for (const std::string& problem : problems)
    if (problem.find(phrase) != std::string::npos) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "no problem mentions \"" << phrase << "\"; first: " << problems[0];
}

// A fault put into the committed content, and a phrase of the problem the
// check must then report.
struct BrokenContent {
  const char* what;
  const char* from;
  const char* to;
  const char* found;
};

// Each case's broken text is installed and checked by `check`.
template <size_t N>
void expectEachFound(const BrokenContent (&cases)[N], const std::string& text,
                     const std::function<std::vector<std::string>(const std::string&)>& check) {
  for (const BrokenContent& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(someProblemMentions(check(changed(text, c.from, c.to)), c.found));
  }
}

}  // namespace

TEST_F(ContentTest, CatalogFileRules) {
  for (const std::string& problem : catalogProblems(catalogText)) ADD_FAILURE() << problem;
}

TEST_F(ContentTest, BundleRules) {
  for (const std::string& problem : bundleProblems(bundleText)) ADD_FAILURE() << problem;
}

// The checks find each fault when it is put into the committed content.
TEST_F(ContentTest, CatalogRulesFindBrokenContent) {
  const BrokenContent cases[] = {
      {"a carriage return", "VDCC|4|9|24\n", "VDCC|4|9|24\r\n", "outside 32..126"},
      {"a faction key no save file can carry", "P|0|service|", "P|0|ser/vice|", "save file"},
      {"an even mechanics mask", "|1|0|1|-1|A clean launch", "|1|0|2|-1|A clean launch", "mask is even"},
      {"a title too long for its contact", "|First Launch|", "|First Launch of the Academy Term Trials|",
       "is cut to First Launch of the Academy... Docking Frame"},
      {"a radio call cut in its label", "|Warden Ilse here. Take the Academy Shuttle out and bring her home.",
       "|Warden Ilse here. Take the Academy Shuttle out past the outer markers and bring her home again.",
       "radio call is cut"},
      {"a protagonist's name that opens with a rank", "|Ren Ashby|", "|Cadet Ren Ashby|", "opens with a rank"},
      {"a title that ends with its role's first word", "|Outer Lane|", "|Outer Patrol|", "repeats a word"},
      {"a complexity label that repeats the doctrine", "|1|Academy Standard|", "|1|Service Fundamentals|",
       "repeats the doctrine"},
      {"a design with a solo ship", "|0~1~2~0~A hidden vault", "|2~1~2~0~A hidden vault", "solo ship"},
      {"a briefing that never names its contact",
       "out to the First Launch Docking Frame and show Warden Ilse you can fly her. Orders: fly the set moves, hand "
       "over the watch, then dock at the First Launch Docking Frame.",
       "out and show Warden Ilse you can fly her.", "never names"},
  };
  expectEachFound(cases, catalogText, [](const std::string& broken) {
    installCatalog(broken);
    CAMPAIGNCATALOGRESETFORTESTS();
    return catalogProblems(broken);
  });
}

TEST_F(ContentTest, BundleRulesFindBrokenContent) {
  const BrokenContent cases[] = {
      {"an unknown action keyword", "m0.radio|mission_start|0|dialogue|", "m0.radio|mission_start|0|dialog|",
       "unknown action"},
      {"a rule on a counter", "m1.done|objective_changed|0|complete|0|0|@outcome|flag_set|63|0",
       "m1.done|objective_changed|0|complete|0|0|@outcome|counter_at_least|3|1", "counter"},
      {"the reveal rule's id", "m2.radio|", "campaign.reveal|", "reveal rule"},
      {"no radio call", "m3.radio|mission_start|0|dialogue|0|0|@radio", "m3.radio|mission_start|0|dialogue|0|0|Hi",
       "no radio call"},
      {"nothing completes", "m4.done|objective_changed|0|complete|", "m4.done|objective_changed|0|fail|",
       "nothing completes"},
      {"carriage returns", "\n# mission=5\n", "\r\n# mission=5\r\n", "carriage return"},
  };
  expectEachFound(cases, bundleText, [](const std::string& broken) {
    installBundle(broken);
    return bundleProblems(broken);
  });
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
    // The briefing's objective rows and the side panel show each objective's
    // text; the panel gives it two rows of 44, where the first sentence must
    // stand whole.
    for (int64_t i = 0; i < p.runtime.OBJECTIVECOUNT; ++i) {
      EXPECT_FALSE(p.runtime.OBJECTIVES[i].TEXT.empty()) << "objective " << i << " has no text";
      EXPECT_TRUE(fitsInRows(firstSentence(p.runtime.OBJECTIVES[i].TEXT), 44, 2))
          << "objective " << i << " is cut in the side panel: " << p.runtime.OBJECTIVES[i].TEXT;
    }
    CAMPAIGNMISSIONDEFINITION definition;
    ASSERT_EQ(CAMPAIGNGETMISSIONFORFACTION(f, m, definition), -1);
    EXPECT_EQ(definition.MECHANICSMASK, CONTENTMECHANICSMASK(p.runtime)) << "the mask names other mechanics";
  });
}

TEST_F(ContentTest, EveryMissionPlaysToItsDebrief) {
  forEveryMission([](Playing& p, int64_t, int64_t) { playToDebrief(p, true); });
}

// The mechanics a built mission's objectives name, by the bits of the
// briefing's "MISSION SYSTEMS" line.
TEST(ContentMechanics, MaskOfTheObjectives) {
  struct Objective {
    int64_t eventKind;
    int64_t orderKind = 0;
    int64_t distinct = 0;
    int64_t kept = -1;
  };
  struct Case {
    const char* what;
    std::vector<Objective> objectives;
    int64_t mask;
  };
  const Case cases[] = {
      {"moves, a relinquish and a dock are flight control", {{2}, {3}, {19}}, 1},
      {"power adjustments", {{17}}, 1 | 2},
      {"scan stages and a finished scan", {{6}, {7}}, 1 | 4},
      {"a hail and a reply", {{8}, {9}}, 1 | 8},
      {"a transfer", {{11}}, 1 | 16},
      {"a tow and a tractor delivery", {{10}, {28, 16}}, 1 | 32},
      {"repairs and hazard hits are damage control", {{18}, {12}}, 1 | 64},
      {"countermeasure pods and hits on an opponent", {{21}, {30, 11}}, 1 | 128},
      {"moves by different ships", {{2, 0, 3}}, 1 | 256},
      {"a baseline reads with a kept ship", {{5, 13, 0, 1}}, 1 | 4 | 256},
      {"a recover is flown on station", {{5, 12}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CAMPAIGNMISSIONRUNTIME runtime;
    CAMPAIGNMISSIONRESETRUNTIME(runtime);
    int64_t i = 0;
    for (const Objective& o : c.objectives) {
      CAMPAIGNMISSIONSETOBJECTIVE(runtime, i, "o", "Objective.", o.eventKind, 1, -1, o.distinct);
      runtime.OBJECTIVES[i].ORDERKIND = o.orderKind;
      runtime.OBJECTIVES[i].KEPTSHIP = o.kept;
      ++i;
    }
    runtime.OBJECTIVECOUNT = i;
    EXPECT_EQ(CONTENTMECHANICSMASK(runtime), c.mask);
  }
}
