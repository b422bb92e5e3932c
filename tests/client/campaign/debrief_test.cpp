// The debrief's contents on the test catalog (faction 0: "Captain 0" of
// "Story 0", "Mission 0-m" with "Debrief 0-m" unless a test removes it) and
// the real report widgets, by case: a failed campaign mission, a standalone
// one, the last mission, the campaign going on; then the reading text.
#include "client/campaign/debrief.h"

#include <gtest/gtest.h>

#include <utility>

#include "campaign/missionperformance.h"
#include "client/campaign/briefing.h"
#include "client/campaign/reportlayout.h"
#include "client/clientstate.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/widgetaccess.h"
#include "gui/textbox/textbox.h"
#include "gui/widgets/label.h"
#include "platform/text.h"
#include "reportfixture.h"

namespace {

// Fills a mission runtime and a campaign state by hand, runs them through the debrief's layout and
// update, then reads captions, colours and visibility back by widget id. Tests install the catalog
// and set the mission and its outcome before calling show(), since the rows are written during
// that call. Flags are -1 for yes and 0 for no, and missions count from 0. Runtime and state live
// as long as one test, so a loop over cases must reset whatever the previous case changed.
class Debrief : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    state.FACTION = 0;
    state.CALLSIGN = "Kite";
    runtime.PROTECTEDOBJECT = -1;
    runtime.OBJECTIVECOUNT = 3;
    // Two of the three objectives done: the "2 / 3" that the table of cases expects.
    state.OBJECTIVES[0] = state.OBJECTIVES[1] = CAMPAIGNOBJECTIVEDONE;
    state.OBJECTIVES[2] = CAMPAIGNOBJECTIVEOPEN;
  }
  // The update goes last because it fits captions to the bounds the layout has just set: the
  // review rows are cut to the panel's width and narrow buttons get shorter words.
  void show(int64_t w, int64_t h) {
    canvas(w, h);
    SETCAMPAIGNREPORTWIDGETSACTIVE(false, true);
    CLIENTLAYOUTCAMPAIGNREPORT(SCREENCAMPAIGNDEBRIEF);
    UPDATECAMPAIGNDEBRIEFWIDGETS(runtime, state);
  }
  static std::string row(const char* suffix) { return caption(std::string("campaign_debrief_") + suffix); }
  CAMPAIGNMISSIONRUNTIME runtime;
  CAMPAIGNSTATE state;
};

TEST_F(Debrief, EachCaseSaysWhatComesNext) {
  struct Case {
    const char* what;
    int64_t version;  // 2: no mission has a debrief
    // Rank tier is the rank held before this debrief: tier 0 after mission 5 reads as a promotion
    // to Ensign, tier 1 after mission 6 as Ensign retained.
    int64_t mission, ranktier, standalone, failed;
    std::string title, progressheading, progress1, progress2, nextheading, next1, continuecaption;
    // Retry and exit share one expectation, as both are hidden for a standalone mission and shown
    // in a campaign.
    bool continueenabled, retryshown;
  };
  // The next_1 row has an order of choice: a failure's own line, then the campaign's end, then the
  // mission's debrief words, then the next mission's title. When the title lands there, as for
  // mission 10 with "Mission 0-11", progress_2 stays empty instead of naming it twice.
  const Case cases[] = {
      {"a failed campaign mission", 4, 4, 0, 0, -1, "MISSION REVIEW", "CAREER PROGRESSION",
       "The crew can retry this assignment.", "", "RETRY", "Retry Mission returns you to the checkpoint.", "Mission Incomplete",
       false, true},
      {"a failed standalone mission", 4, 4, 0, -1, -1, "MISSION REVIEW", "ASSIGNMENT", "Standalone mission", "",
       "MISSION REPORT", "The crew lost this assignment.", "Return to Custom Game", true, false},
      {"a standalone mission done, with words of its own", 4, 7, 0, -1, 0, "MISSION DEBRIEF", "ASSIGNMENT",
       "Standalone mission", "", "AFTER THE MISSION", "Debrief 0-7", "Return to Custom Game", true, false},
      {"the last mission done", 2, 23, 5, 0, 0, "MISSION DEBRIEF", "CAREER PROGRESSION", "Promotion to Commodore.", "",
       "CAMPAIGN COMPLETE", "Captain 0 has finished Story 0.", "Complete Campaign", true, true},
      {"mission 5 done at tier 0: a promotion", 4, 5, 0, 0, 0, "MISSION DEBRIEF", "CAREER PROGRESSION",
       "Promotion recommended: Ensign.", "Next: Mission 0-6", "AFTER THE MISSION", "Debrief 0-5",
       "Continue Campaign", true, true},
      {"mission 6 done at tier 1: the rank stays", 4, 6, 1, 0, 0, "MISSION DEBRIEF", "CAREER PROGRESSION",
       "Rank retained: Ensign.", "Next: Mission 0-7", "AFTER THE MISSION", "Debrief 0-6", "Continue Campaign", true,
       true},
      {"a mission without words of its own names the next", 2, 10, 1, 0, 0, "MISSION DEBRIEF", "CAREER PROGRESSION",
       "Rank retained: Ensign.", "", "NEXT ASSIGNMENT", "Mission 0-11", "Continue Campaign", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    installCatalog(c.version);
    // The standalone flag is not among the arguments show() passes on, yet it decides headings,
    // captions and buttons, so every case sets it.
    PRESENTATION.STANDALONEACTIVE = c.standalone;
    runtime.MISSION = c.mission;
    runtime.FAILED = c.failed;
    // Both outcome flags are written each time, so a success never inherits the failure of the
    // case before it.
    runtime.SUCCEEDED = c.failed ? 0 : -1;
    state.RANKTIER = c.ranktier;
    show(1280, 720);
    EXPECT_EQ(row("title"), c.title);
    EXPECT_EQ(row("mission"), "Mission 0-" + std::to_string(c.mission));
    EXPECT_EQ(row("progress_heading"), c.progressheading);
    EXPECT_EQ(row("progress_1"), c.progress1);
    EXPECT_EQ(row("progress_2"), c.progress2);
    EXPECT_EQ(row("next_heading"), c.nextheading);
    EXPECT_EQ(row("next_1"), c.next1);
    EXPECT_EQ(row("continue"), c.continuecaption);
    EXPECT_EQ(enabled("campaign_debrief_continue"), c.continueenabled);
    // Continue stays visible even where it is disabled, as after a failed campaign mission.
    EXPECT_TRUE(shown("campaign_debrief_continue"));
    EXPECT_EQ(shown("campaign_debrief_retry"), c.retryshown);
    EXPECT_EQ(shown("campaign_debrief_exit"), c.retryshown);
    // Holds for standalone cases too: the caption is set even while the button is hidden.
    EXPECT_EQ(row("exit"), "Save and Main Menu");
    EXPECT_EQ(row("objectives"), "Objectives completed: 2 / 3");
    // A rated mission's line is green; "Not Rated" is not.
    uint32_t colour = 0;
    ASSERT_TRUE(LABEL_GETTEXTCOLOR(GUI_FINDWIDGET("campaign_debrief_rating"), &colour));
    if (c.failed) {
      EXPECT_EQ(row("score"), "PERFORMANCE SCORE 0 / 100");
      EXPECT_EQ(row("rating"), "Not Rated");
      EXPECT_EQ(colour, 0xFFB4C3D7u);
    } else {
      EXPECT_EQ(colour, 0xFF78F5A0u);
    }
  }
}

// The count is of the mission's own objectives: a script may set a state
// past them (the state table is longer than any mission), and that one is
// no objective completed.
TEST_F(Debrief, ObjectivesCompletedCountsTheMissionsOwn) {
  // States below doneUpTo are done; -1 means none are, except the one state just past the
  // mission's objectives.
  struct Case { const char* what; int64_t objectives; int64_t doneUpTo; const char* line; };
  const Case cases[] = {
      {"the last objective done, one past it set done too", 3, 4, "Objectives completed: 3 / 3"},
      {"only the state just past the objectives done", 3, -1, "Objectives completed: 0 / 3"},
      {"a mission without objectives", 0, 1, "Objectives completed: 0 / 0"},
      {"every state of the table", CAMPAIGNOBJECTIVESTATECOUNT, CAMPAIGNOBJECTIVESTATECOUNT,
       "Objectives completed: 32 / 32"},
  };
  installCatalog();
  runtime.MISSION = 9;
  runtime.SUCCEEDED = -1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    runtime.OBJECTIVECOUNT = c.objectives;
    for (int64_t n = 0; n < CAMPAIGNOBJECTIVESTATECOUNT; ++n)
      state.OBJECTIVES[n] = n < c.doneUpTo ? CAMPAIGNOBJECTIVEDONE : CAMPAIGNOBJECTIVEOPEN;
    // Writes at index objectives, so a -1 case needs an objective count below the table's length.
    if (c.doneUpTo < 0) state.OBJECTIVES[c.objectives] = CAMPAIGNOBJECTIVEDONE;
    show(1280, 720);
    EXPECT_EQ(row("objectives"), c.line);
  }
}

TEST_F(Debrief, ThePerformanceRows) {
  installCatalog();
  runtime.MISSION = 9;
  runtime.SUCCEEDED = -1;
  CAMPAIGNMISSIONPERFORMANCE& p = runtime.PERFORMANCE;
  // Each counter has a different value, so a row that reads the wrong field shows a wrong number.
  p.MOVES = 4, p.TURNCHANGES = 3, p.ALLOCATIONS = 7, p.SCANSTAGES = 2, p.HAILS = 1, p.CHOICES = 5;
  p.TOWS = 6, p.TRANSFERS = 8, p.DOCKS = 9, p.DAMAGE = 11, p.REPAIRS = 12;
  show(1280, 720);
  EXPECT_EQ(row("rating"), CAMPAIGNMISSIONGETPERFORMANCERATING(runtime));
  EXPECT_EQ(row("score"),
            "PERFORMANCE SCORE " + std::to_string(CAMPAIGNMISSIONGETPERFORMANCESCORE(runtime)) + " / 100");
  // Totals and ratings are taken from the campaign's own functions: this checks that the rows
  // display them, not how they are computed.
  EXPECT_EQ(row("commands"), "Tactical actions: " + std::to_string(CAMPAIGNMISSIONGETACTIONCOUNT(runtime)) +
                                 "    Turns continued: 3");
  EXPECT_EQ(row("navigation"), "Movement actions: 4    Power adjustments: 7");
  EXPECT_EQ(row("science"), "Scan stages: 2    Hails / choices: 1 / 5");
  EXPECT_EQ(row("service"), "Tow / transfer / dock: 6 / 8 / 9");
  EXPECT_EQ(row("damage"), "Damage: 11    Above allowance: " +
                               std::to_string(CAMPAIGNMISSIONGETEXCESSDAMAGE(runtime)) + "    Repairs: 12");
}

TEST_F(Debrief, NarrowButtonsTakeTheShortCaptions) {
  installCatalog();
  runtime.MISSION = 4;
  runtime.FAILED = -1;
  show(1280, 720);
  SETWIDGETBOUNDS("campaign_debrief_continue", 124, 590, 60, 44);
  SETWIDGETBOUNDS("campaign_debrief_exit", 636, 590, 60, 44);
  // Only the update is repeated; show() would run the layout again and could replace the narrow
  // bounds set above.
  UPDATECAMPAIGNDEBRIEFWIDGETS(runtime, state);
  EXPECT_EQ(row("continue"), "Incomplete");
  EXPECT_EQ(row("exit"), "Save & Menu");
}

TEST_F(Debrief, ALongReviewIsCutInRowsAndWholeInTheText) {
  installCatalog();
  runtime.MISSION = 8;
  runtime.FAILED = -1;
  runtime.SCRIPTSTATE.FAILED = -1;
  // With the script marked failed, its dialogue is the text of the command review.
  runtime.SCRIPTSTATE.DIALOGUE =
      "The convoy scattered when the pickets closed in, and two freighters were lost before the escort turned back "
      "to cover them. The tender limped home on one drive and the flight deck logged every minute of the run.";
  // Each row is cut to the pixels the detail panel gives it (12 from its
  // right edge), at every canvas: not to a count of characters.
  for (const auto& [w, h] : {std::pair<int64_t, int64_t>{1280, 720}, {390, 844}, {844, 390}, {1000, 1000}}) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    show(w, h);
    const WIDGET_STRUCT_* panel = GUI_FINDWIDGET("campaign_report_detail_fill");
    const WIDGET_STRUCT_* first = GUI_FINDWIDGET("campaign_debrief_review_1");
    ASSERT_TRUE(panel && first);
    // Pixels from the row's left edge to 12 short of the panel's right edge: a panel at 700 and
    // 500 wide with its row at 712 leaves 1200 - 12 - 712 = 476.
    const int64_t room = panel->X + panel->WIDTH - 12 - first->X;
    for (const char* id : {"review_1", "review_2", "review_3"}) EXPECT_LE(BACKEND_GETTEXTWIDTH(row(id)), room) << id;
    // The first word of row 2 must not have fitted on row 1, which proves the row was filled
    // before breaking. If row 2 is a single word, find gives npos and substr takes all of it.
    EXPECT_GT(BACKEND_GETTEXTWIDTH(row("review_1") + " " + row("review_2").substr(0, row("review_2").find(' '))),
              room);
    // A wide panel holds the whole review; a narrow one ends it in "...".
    const std::string third = row("review_3");
    // The size test comes first because size() - 3 would wrap round on a shorter string and make
    // substr throw. Dots are accepted only if the review is wider than two rows; otherwise the
    // rows joined by spaces must give it back whole.
    if (third.size() >= 3 && third.substr(third.size() - 3) == "...")
      EXPECT_GT(BACKEND_GETTEXTWIDTH(runtime.SCRIPTSTATE.DIALOGUE), 2 * room);
    else
      EXPECT_EQ(row("review_1") + " " + row("review_2") + (third.empty() ? "" : " " + third),
                runtime.SCRIPTSTATE.DIALOGUE);
  }
  show(1280, 720);
  EXPECT_EQ(row("review_1"), "The convoy scattered when the pickets closed in, and two");
  EXPECT_EQ(row("review_3").substr(row("review_3").size() - 3), "...");
  // At this size the review goes to the text box, where it must appear uncut.
  show(600, 600);
  const std::string text = TEXTBOX_GETTEXT(GUI_FINDWIDGET("campaign_report_text"));
  EXPECT_NE(text.find("COMMAND REVIEW\n" + runtime.SCRIPTSTATE.DIALOGUE + "\n\n"), std::string::npos) << text;
}

TEST_F(Debrief, TheReadingTextAndWhatHides) {
  installCatalog();
  runtime.MISSION = 5;
  runtime.SUCCEEDED = -1;
  state.RANKTIER = 0;
  show(600, 600);
  const char* detail[] = {"rating", "score", "performance_heading", "objectives", "commands", "navigation",
                          "science", "service", "damage", "review_heading", "review_1", "review_2", "review_3",
                          "progress_heading", "progress_1", "progress_2", "next_heading", "next_1", "next_2",
                          "next_3"};
  ASSERT_EQ(std::size(detail), 20u);
  // Hidden rows still carry their captions, which is why the expected text below can be put
  // together from them.
  for (const char* s : detail) EXPECT_FALSE(shown(std::string("campaign_debrief_") + s)) << s;
  for (const char* s : {"title", "mission", "status", "continue", "retry", "exit"})
    EXPECT_TRUE(shown(std::string("campaign_debrief_") + s)) << s;
  EXPECT_FALSE(shown("campaign_briefing_title"));
  // The review is taken from its source and not from the review rows, which may be cut. Sections
  // are parted by a blank line, and no newline ends the text.
  const std::string expected = row("rating") + "\n" + row("score") + "\n\nPERFORMANCE RECORD\n" + row("objectives") +
                               "\n" + row("commands") + "\n" + row("navigation") + "\n" + row("science") + "\n" +
                               row("service") + "\n" + row("damage") + "\n\nCOMMAND REVIEW\n" +
                               CAMPAIGNMISSIONGETPERFORMANCEMESSAGE(runtime) +
                               "\n\nCAREER PROGRESSION\nPromotion recommended: Ensign.\nNext: Mission 0-6\n\n"
                               "AFTER THE MISSION\nDebrief 0-5";
  EXPECT_EQ(TEXTBOX_GETTEXT(GUI_FINDWIDGET("campaign_report_text")), expected);
}

TEST_F(Debrief, NothingChangesWithoutTheMission) {
  installCatalog();
  // The catalog has no mission 40, so the update leaves the widgets alone: a failed campaign
  // mission would otherwise show "MISSION REVIEW" and a disabled, captioned continue button.
  runtime.MISSION = 40;
  runtime.FAILED = -1;
  show(1280, 720);
  EXPECT_EQ(row("title"), "MISSION DEBRIEF");
  EXPECT_EQ(row("continue"), "");
  EXPECT_TRUE(enabled("campaign_debrief_continue"));
}

}  // namespace
