// The briefing and debrief of every faction's every mission of the game's
// own campaign content (OpenData's catalog and scripts), filled by the
// report screens' own procedures: each has its title, its objective rows
// and what comes next; where the label layouts cut a text, the rows still
// carry its first sentence whole, and the reading layout shows every text
// whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>

#include "campaign/catalogstore.h"
#include "campaign/factions.h"
#include "campaign/missionevents.h"
#include "campaign/missionsetup.h"
#include "campaign/playeredition.h"
#include "client/campaign/briefing.h"
#include "client/campaign/campaigneditor.h"
#include "client/campaign/debrief.h"
#include "client/campaign/missionprep.h"
#include "client/campaign/reportlayout.h"
#include "client/clientstate.h"
#include "gui/textbox/textbox.h"
#include "gui/widgets/label.h"
#include "rules/commands.h"
#include "reportfixture.h"

namespace {

std::string committed(const char* name) {
  std::ifstream in(std::string(VARDANE_OPENDATA) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The text up to its first full stop that ends a word: what the label rows
// must carry whole.
std::string firstSentence(const std::string& text) {
  const size_t stop = text.find(". ");
  return stop == std::string::npos ? text : text.substr(0, stop + 1);
}

std::string joined(std::initializer_list<std::string> rows) {
  std::string text;
  for (const std::string& row : rows) {
    if (row.empty()) continue;
    if (!text.empty()) text += " ";
    text += row;
  }
  return text;
}

bool startsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

class ContentReports : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    const std::string catalog = committed("campaign_catalog.vdc");
    const std::string bundle = committed("campaign_scripts.vds");
    ASSERT_FALSE(catalog.empty()) << "OpenData/campaign_catalog.vdc cannot be read";
    ASSERT_FALSE(bundle.empty()) << "OpenData/campaign_scripts.vds cannot be read";
    const std::filesystem::path path(CONTENTLIBRARYCAMPAIGNCATALOGPATH());
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << catalog;
    std::ofstream(CONTENTLIBRARYCAMPAIGNSCRIPTPATH(), std::ios::binary | std::ios::trunc) << bundle;
    CAMPAIGNCATALOGRESETFORTESTS();
  }

  // Faction f's mission m set up and started as the campaign launches it,
  // so that its radio call has been spoken.
  ::testing::AssertionResult prepare(int64_t f, int64_t m) {
    state = CAMPAIGNSTATE{};
    runtime = CAMPAIGNMISSIONRUNTIME{};
    if (!CAMPAIGNINITIALIZE(state, "Checker", f)) return ::testing::AssertionFailure() << "the campaign does not start";
    state.CURRENTMISSION = m;
    state.CHECKPOINTMISSION = m;
    state.RANKTIER = CAMPAIGNGETMISSIONRANK(m);
    if (!CAMPAIGNMISSIONINITIALIZE(runtime, state, m)) return ::testing::AssertionFailure() << "the build refuses it";
    GAMEEVENTBATCH start;
    GAMEEVENTBATCHINITIALIZE(start);
    if (!CAMPAIGNMISSIONSTART(runtime, state, start)) return ::testing::AssertionFailure() << "it cannot start";
    if (!CAMPAIGNGETMISSIONFORFACTION(f, m, definition)) return ::testing::AssertionFailure() << "no definition";
    return ::testing::AssertionSuccess();
  }

  void show(CLIENTSCREEN screen, int64_t w, int64_t h) {
    canvas(w, h);
    const bool briefing = screen == SCREENCAMPAIGNBRIEFING;
    SETCAMPAIGNREPORTWIDGETSACTIVE(briefing, !briefing);
    CLIENTLAYOUTCAMPAIGNREPORT(screen);
    if (briefing)
      UPDATECAMPAIGNBRIEFINGWIDGETS(runtime, state);
    else
      UPDATECAMPAIGNDEBRIEFWIDGETS(runtime, state);
  }

  static std::string briefingRow(const std::string& suffix) { return caption("campaign_briefing_" + suffix); }
  static std::string debriefRow(const std::string& suffix) { return caption("campaign_debrief_" + suffix); }
  static std::string reportText() {
    const WIDGET_STRUCT_* box = GUI_FINDWIDGET("campaign_report_text");
    return box ? TEXTBOX_GETTEXT(box) : "";
  }

  CAMPAIGNSTATE state;
  CAMPAIGNMISSIONRUNTIME runtime;
  CAMPAIGNMISSIONDEFINITION definition;
};

// Where the briefing's detail panel goes by the screen's shape, for every
// mission's own story: below the story on a portrait or square screen
// smaller than the desktop one, beside it on a landscape screen and on a
// tall screen of the desktop width; never over a line of the story or the
// orders.
TEST_F(ContentReports, TheDetailPanelGoesBelowTheStoryOnlyOnSmallPortraitScreens) {
  struct Case { int64_t w, h; bool below; };
  const Case cases[] = {
      {600, 900, true},    {720, 720, true},   {1000, 1000, true}, {1279, 1440, true},
      {1280, 1440, false}, {1000, 600, false}, {1280, 720, false}, {2560, 1440, false},
  };
  for (int64_t m = 0; m < 24; ++m) {
    ASSERT_TRUE(prepare(0, m));
    for (const Case& c : cases) {
      SCOPED_TRACE("mission " + std::to_string(m) + " at " + std::to_string(c.w) + " x " + std::to_string(c.h));
      show(SCREENCAMPAIGNBRIEFING, c.w, c.h);
      ASSERT_TRUE(shown("campaign_report_detail_fill"));
      const REPORTRECT detail = bounds("campaign_report_detail_fill");
      EXPECT_EQ(detail.X == 24 && detail.WIDTH == c.w - 48, c.below) << detail;
      for (const char* line : {"context_1", "context_2", "orders_1", "orders_2"}) {
        const std::string id = std::string("campaign_briefing_") + line;
        if (!shown(id)) continue;
        const REPORTRECT r = bounds(id);
        const bool apart = r.Y + r.HEIGHT <= detail.Y || detail.Y + detail.HEIGHT <= r.Y ||
                           r.X + r.WIDTH <= detail.X || detail.X + detail.WIDTH <= r.X;
        EXPECT_TRUE(apart) << line << " " << r << " under the detail " << detail;
      }
    }
  }
}

// The briefing in the desktop label layout and in the phone's reading
// layout.
TEST_F(ContentReports, EveryBriefing) {
  for (int64_t f = 0; f < 9; ++f) {
    for (int64_t m = 0; m < 24; ++m) {
      SCOPED_TRACE("faction " + std::to_string(f) + " mission " + std::to_string(m));
      ASSERT_TRUE(prepare(f, m));
      show(SCREENCAMPAIGNBRIEFING, 1280, 720);
      EXPECT_EQ(briefingRow("title"), "MISSION BRIEFING");
      EXPECT_FALSE(definition.TITLE.empty());
      EXPECT_EQ(briefingRow("mission"), definition.TITLE);
      int64_t listed = 0;
      for (int64_t n = 0; n < runtime.OBJECTIVECOUNT && n < 4; ++n) {
        const std::string row = briefingRow("objective_" + std::to_string(n));
        if (state.OBJECTIVES[n] == CAMPAIGNOBJECTIVEOPEN) {
          EXPECT_NE(row.find(runtime.OBJECTIVES[n].TEXT), std::string::npos) << "objective " << n << ": " << row;
          ++listed;
        }
      }
      EXPECT_GE(listed, 1) << "no objective row is filled at the start";
      const std::string context = joined({briefingRow("context_1"), briefingRow("context_2")});
      EXPECT_TRUE(startsWith(context, firstSentence(definition.STORYCONTEXT)))
          << "the story context's rows cut its first sentence: " << context;
      const std::string orders = joined({briefingRow("orders_1"), briefingRow("orders_2")});
      EXPECT_TRUE(startsWith(orders, firstSentence(definition.BRIEFING)))
          << "the briefing's rows cut its first sentence: " << orders;
      EXPECT_EQ(briefingRow("note_heading"), "ON THE RADIO") << "the radio call is not shown";
      EXPECT_EQ(joined({briefingRow("note_1"), briefingRow("note_2")}), runtime.SCRIPTSTATE.DIALOGUE)
          << "the radio call is cut in its rows";

      show(SCREENCAMPAIGNBRIEFING, 390, 844);
      const std::string text = reportText();
      EXPECT_NE(text.find(definition.STORYCONTEXT), std::string::npos) << "the reading text lacks the story context";
      EXPECT_NE(text.find(definition.BRIEFING), std::string::npos) << "the reading text lacks the briefing";
      EXPECT_NE(text.find(runtime.SCRIPTSTATE.DIALOGUE), std::string::npos) << "the reading text lacks the radio";
      for (int64_t n = 0; n < runtime.OBJECTIVECOUNT; ++n)
        if (state.OBJECTIVES[n] == CAMPAIGNOBJECTIVEOPEN) {
          EXPECT_NE(text.find(runtime.OBJECTIVES[n].TEXT), std::string::npos) << "the reading text lacks " << n;
        }
      if (HasFatalFailure()) return;
    }
  }
}

// Whether the label shows its whole text: as many rows as the text needs at
// its wrap width, none given up to a "..." row, and none running past the
// window's foot.
::testing::AssertionResult shownWhole(const std::string& id, const std::string& text, int64_t height) {
  WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
  if (!w || !LABEL_ISLABEL(w)) return ::testing::AssertionFailure() << id << " is no label";
  if (LABEL_GETTEXT(w) != text) return ::testing::AssertionFailure() << id << " reads \"" << LABEL_GETTEXT(w) << "\"";
  const auto* d = static_cast<const LABELDATA*>(w->DATA);
  if (d->WORDWRAP == 0) return ::testing::AssertionFailure() << id << " is not wrapped to its column";
  const int64_t wrap = w->WIDTH, lines = d->MAXLINES, shown = LABEL_GETRENDEREDLINECOUNT(w);
  LABEL_SETWORDWRAP(w, wrap, LABEL_MAXLINES);
  const int64_t needed = LABEL_GETRENDEREDLINECOUNT(w);
  LABEL_SETWORDWRAP(w, wrap, lines);
  if (shown < needed) return ::testing::AssertionFailure() << id << " shows " << shown << " of " << needed << " rows";
  int64_t tw = 0, th = 0;
  (void)LABEL_GETTEXTSIZE(w, &tw, &th);
  if (w->Y + th > height) return ::testing::AssertionFailure() << id << " runs below the window";
  return ::testing::AssertionSuccess();
}

// SITUATION and MISSION ORDERS whole, in every label layout of a desktop
// window: the full canvas, a larger one, the compact layout beside the
// detail panel at the narrowest and widest landscape windows it serves, and
// the compact layout above the panel in portrait windows, where the panel
// moves down below the column with its rows whole.
TEST_F(ContentReports, EveryBriefingShowsItsSituationAndOrdersWhole) {
  const int64_t canvases[][2] = {{1280, 720}, {1920, 1080}, {1279, 720}, {1024, 768},
                                 {860, 540},  {1280, 600},  {768, 1024}, {600, 900}};
  for (int64_t f = 0; f < 9; ++f) {
    for (int64_t m = 0; m < 24; ++m) {
      ASSERT_TRUE(prepare(f, m));
      for (const auto& c : canvases) {
        SCOPED_TRACE("faction " + std::to_string(f) + " mission " + std::to_string(m) + " at " +
                     std::to_string(c[0]) + "x" + std::to_string(c[1]));
        show(SCREENCAMPAIGNBRIEFING, c[0], c[1]);
        ASSERT_FALSE(CLIENTCAMPAIGNREPORTTEXTVISIBLE()) << "a label layout";
        EXPECT_TRUE(shownWhole("campaign_briefing_context_1", definition.STORYCONTEXT, c[1]));
        EXPECT_TRUE(shownWhole("campaign_briefing_orders_1", definition.BRIEFING, c[1]));
        EXPECT_EQ(briefingRow("context_2"), "");
        EXPECT_EQ(briefingRow("orders_2"), "");
        // The objective rows below the orders, above the buttons.
        const WIDGET_STRUCT_* orders = GUI_FINDWIDGET("campaign_briefing_orders_1");
        const WIDGET_STRUCT_* last = GUI_FINDWIDGET("campaign_briefing_objective_3");
        const WIDGET_STRUCT_* begin = GUI_FINDWIDGET("campaign_briefing_begin");
        int64_t tw = 0, th = 0;
        (void)LABEL_GETTEXTSIZE(orders, &tw, &th);
        EXPECT_GE(GUI_FINDWIDGET("campaign_briefing_objectives_heading")->Y, orders->Y + th);
        // The compact layout's status line runs under the column; the full
        // canvas's sits in the detail panel.
        const bool full = c[0] >= 1280 && c[1] >= 720;
        EXPECT_LE(last->Y + 14, full ? begin->Y : GUI_FINDWIDGET("campaign_briefing_status")->Y);
        if (c[1] > c[0]) {
          const WIDGET_STRUCT_* panel = GUI_FINDWIDGET("campaign_report_detail_fill");
          const WIDGET_STRUCT_* note = GUI_FINDWIDGET("campaign_briefing_note_2");
          EXPECT_GE(panel->Y, last->Y + 14) << "the detail panel under the column";
          EXPECT_EQ(GUI_FINDWIDGET("campaign_briefing_assignment_heading")->Y, panel->Y + 12);
          EXPECT_LE(note->Y + 14, panel->Y + panel->HEIGHT) << "the panel holds its rows";
          EXPECT_LE(panel->Y + panel->HEIGHT, GUI_FINDWIDGET("campaign_briefing_status")->Y);
        }
        if (HasFailure()) return;
      }
    }
  }
}

// The debrief after success in the desktop label layout and in the phone's
// reading layout: the mission's own words after it, and the next mission.
TEST_F(ContentReports, EveryDebriefAfterSuccess) {
  for (int64_t f = 0; f < 9; ++f) {
    for (int64_t m = 0; m < 24; ++m) {
      SCOPED_TRACE("faction " + std::to_string(f) + " mission " + std::to_string(m));
      ASSERT_TRUE(prepare(f, m));
      for (int64_t n = 0; n < runtime.OBJECTIVECOUNT; ++n) state.OBJECTIVES[n] = CAMPAIGNOBJECTIVEDONE;
      runtime.SUCCEEDED = -1;
      show(SCREENCAMPAIGNDEBRIEF, 1280, 720);
      EXPECT_EQ(debriefRow("title"), "MISSION DEBRIEF");
      EXPECT_EQ(debriefRow("mission"), definition.TITLE);
      const std::string count = std::to_string(runtime.OBJECTIVECOUNT);
      EXPECT_EQ(debriefRow("objectives"), "Objectives completed: " + count + " / " + count);
      EXPECT_EQ(debriefRow("next_heading"), "AFTER THE MISSION");
      const std::string after = joined({debriefRow("next_1"), debriefRow("next_2"), debriefRow("next_3")});
      EXPECT_TRUE(startsWith(after, firstSentence(definition.DEBRIEF)))
          << "the debrief's rows cut its first sentence: " << after;
      CAMPAIGNMISSIONDEFINITION following;
      if (m < 23) {
        ASSERT_TRUE(CAMPAIGNGETMISSIONFORFACTION(f, m + 1, following));
        EXPECT_EQ(debriefRow("progress_2"), "Next: " + following.TITLE);
        EXPECT_EQ(debriefRow("continue"), "Continue Campaign");
      } else {
        EXPECT_EQ(debriefRow("continue"), "Complete Campaign");
      }

      show(SCREENCAMPAIGNDEBRIEF, 390, 844);
      const std::string text = reportText();
      EXPECT_NE(text.find(definition.DEBRIEF), std::string::npos) << "the reading text lacks the debrief";
      if (m < 23) {
        EXPECT_NE(text.find("Next: " + following.TITLE), std::string::npos) << "the reading text lacks the next";
      }
      if (HasFatalFailure()) return;
    }
  }
}

// A text of exactly `limit` bytes of the widest letter, as one word or as
// words of four letters with a space between.
std::string widest(int64_t limit, bool words) {
  std::string text(static_cast<size_t>(limit), 'W');
  if (words)
    for (size_t i = 4; i + 1 < text.size(); i += 5) text[i] = ' ';
  return text;
}

// Field `field` of the slot's catalog record replaced by `text`, checked by
// the rule the editor's save checks it with and written as the player's
// record file.
::testing::AssertionResult editField(int64_t f, int64_t m, int64_t field, const std::string& text) {
  std::string fields[13];
  const std::string base = CAMPAIGNEDITBASERECORD(f, m);
  CAMPAIGNEDITORSPLIT(base, fields, 13);
  fields[field] = text;
  std::string line = fields[0];
  for (int64_t i = 1; i < (m < 0 ? 11 : 13); ++i) line += "|" + fields[i];
  if (!CAMPAIGNEDITFIELDISVALID(m, field, text)) return ::testing::AssertionFailure() << "the field refuses it";
  auto scratch = std::make_unique<CAMPAIGNCONTENTCATALOG>();
  CAMPAIGNCATALOGINITIALIZE(*scratch);
  if (!CAMPAIGNEDITPARSE(*scratch, f, m, line)) return ::testing::AssertionFailure() << "the save refuses " << line;
  std::filesystem::create_directories("build");
  std::ofstream(CAMPAIGNEDITPATH(f, m), std::ios::binary | std::ios::trunc) << line << '\n';
  return ::testing::AssertionSuccess();
}

// Every text field of the player edition at its limit, in the widest letters,
// as one word and as several: every mission of every campaign still starts,
// and its contacts carry their roles within the name's 48 bytes.
TEST_F(ContentReports, EveryMissionStartsWithEveryEditedFieldAtItsLimit) {
  struct Field {
    int64_t mission;  // -1: the profile's field, on every faction
    int64_t field;
  };
  const Field fields[] = {
      {-1, 3}, {-1, 4}, {-1, 5}, {-1, 6}, {-1, 8}, {-1, 9}, {-1, 10},  // the profile's texts
      {0, 4},  {0, 5},  {0, 6},  {0, 11}, {0, 12},                      // a mission's texts
  };
  for (const Field& edit : fields) {
    const int64_t limit =
        edit.mission < 0 ? CAMPAIGNPROFILETEXTLIMIT[edit.field] : CAMPAIGNMISSIONTEXTLIMIT[edit.field];
    for (const bool words : {false, true}) {
      SCOPED_TRACE(testing::Message() << (edit.mission < 0 ? "profile" : "mission") << " field " << edit.field
                                      << (words ? " in words" : " as one word"));
      std::filesystem::remove_all("build");
      CAMPAIGNCATALOGUSEPLAYEREDITION(0);
      const std::string text = widest(limit, words);
      for (int64_t f = 0; f < CAMPAIGNFACTIONCOUNT; ++f) {
        if (edit.mission < 0) {
          ASSERT_TRUE(editField(f, -1, edit.field, text)) << "faction " << f;
          continue;
        }
        for (int64_t m = 0; m < CAMPAIGNMISSIONCOUNT; ++m)
          ASSERT_TRUE(editField(f, m, edit.field, text)) << "faction " << f << " mission " << m;
      }
      CAMPAIGNCATALOGUSEPLAYEREDITION(1);
      for (int64_t f = 0; f < CAMPAIGNFACTIONCOUNT; ++f) {
        for (int64_t m = 0; m < CAMPAIGNMISSIONCOUNT; ++m) {
          SCOPED_TRACE(testing::Message() << "faction " << f << " mission " << m);
          ASSERT_TRUE(CAMPAIGNINITIALIZE(state, "Checker", f));
          state.CURRENTMISSION = state.CHECKPOINTMISSION = m;
          auto match = std::make_unique<GAMESTATE>();
          CAMPAIGNMISSIONRUNTIME built;
          auto events = std::make_unique<GAMEEVENTBATCH>();
          GAMEEVENTBATCHINITIALIZE(*events);
          ASSERT_TRUE(CLIENTPREPARECAMPAIGNMISSION(*match, state, built, *events));
          ASSERT_TRUE(CAMPAIGNGETMISSIONFORFACTION(f, m, definition));
          EXPECT_EQ(definition.TITLE.size() == static_cast<size_t>(limit), edit.mission >= 0 && edit.field == 4)
              << "the edit is what the mission plays";
          for (int64_t site = 0; site < built.SITECOUNT; ++site) {
            const std::string role = CAMPAIGNGETMISSIONCONTACTROLE(m, site, f);
            const std::string name = match->OBJECTNAME[built.FLEETCOUNT + site].STR();
            EXPECT_LE(name.size(), 48u) << name;
            EXPECT_TRUE(name.size() >= role.size() && name.compare(name.size() - role.size(), role.size(), role) == 0)
                << name << " has lost its role " << role;
          }
        }
      }
    }
  }
  std::filesystem::remove_all("build");
}

}  // namespace
