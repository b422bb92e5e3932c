// The briefing's contents on the test catalog (faction 0: "Captain 0",
// "Mission 0-m" with "Context 0-m" and "Briefing 0-m"; missions 0..5 are
// training missions) and the real report widgets, row by row, in the label
// layout and in the reading text.
#include "client/campaign/briefing.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "campaign/factions.h"
#include "client/campaign/mechanicsummary.h"
#include "client/campaign/reportlayout.h"
#include "client/clientstate.h"
#include "client/presentation/presentationstate.h"
#include "gui/textbox/textbox.h"
#include "reportfixture.h"
#include "rules/rules.h"

namespace {

// A test sets runtime and state, calls show() and reads the widget captions through row(). The
// captions come from the last show(), so a changed field needs another call before it can be seen.
class Briefing : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    installCatalog();
    state.FACTION = 0;
    state.CALLSIGN = "Kite";
    state.RANKTIER = 1;
    runtime.MISSION = 0;
    runtime.PROTECTEDOBJECT = -1;
  }
  // Fills slot i on both sides: the text and event kind in the runtime, the progress in the
  // campaign state. The count only grows, so objective(2, ...) alone gives a count of 3; going
  // back to fewer orders needs a fresh runtime.
  void objective(int64_t i, const char* text, int64_t kind, int64_t st) {
    runtime.OBJECTIVES[i].TEXT = text;
    runtime.OBJECTIVES[i].EVENTKIND = kind;
    state.OBJECTIVES[i] = st;
    runtime.OBJECTIVECOUNT = std::max(runtime.OBJECTIVECOUNT, i + 1);
  }
  // The canvas is sized first because the layout depends on it: 1280 x 720 gives label rows, 600 x
  // 600 the reading text. Only then are the widgets switched on, placed and filled from both
  // structs.
  void show(int64_t w, int64_t h) {
    canvas(w, h);
    SETCAMPAIGNREPORTWIDGETSACTIVE(true, false);
    CLIENTLAYOUTCAMPAIGNREPORT(SCREENCAMPAIGNBRIEFING);
    UPDATECAMPAIGNBRIEFINGWIDGETS(runtime, state);
  }
  static std::string row(const char* suffix) { return caption(std::string("campaign_briefing_") + suffix); }
  CAMPAIGNMISSIONRUNTIME runtime;
  CAMPAIGNSTATE state;
};

TEST_F(Briefing, TheHeadAndTheAssignment) {
  struct Case {
    const char* what;
    int64_t mission;
    int64_t standalone;
    std::string progress;
  };
  // Missions count from 0 and are shown from 1, so index 23 reads "MISSION 24 OF 24". A standalone
  // mission shows no number, whatever its index.
  const Case cases[] = {
      {"the first mission", 0, 0, "MISSION 1 OF 24"},
      {"the last mission", 23, 0, "MISSION 24 OF 24"},
      {"a standalone mission", 7, -1, "STANDALONE MISSION"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The flag lives in a global, so it is written on each round, including the rows that need it
    // to be 0.
    PRESENTATION.STANDALONEACTIVE = c.standalone;
    runtime.MISSION = c.mission;
    show(1280, 720);
    const std::string id = "0-" + std::to_string(c.mission);
    EXPECT_EQ(row("title"), "MISSION BRIEFING");
    EXPECT_EQ(row("mission"), "Mission " + id);
    EXPECT_EQ(row("progress"), c.progress);
    EXPECT_EQ(row("context_1"), "Context " + id);
    // The short context fits in one row, and the second must then be empty.
    EXPECT_EQ(row("context_2"), "");
    EXPECT_EQ(row("orders_1"), "Briefing " + id);
    EXPECT_EQ(row("officer"), "Ensign Captain 0 | Callsign Kite");
    // The doctrine name and complexity come from the same rules functions, so this checks how the
    // row is put together and not the figures themselves.
    EXPECT_EQ(row("difficulty"), "Tier 1/9 | " + CAMPAIGNGETFACTIONDOCTRINENAME(0) + " | Complexity " +
                                     std::to_string(CAMPAIGNGETMISSIONDIFFICULTYFORFACTION(0, c.mission)));
  }
}

TEST_F(Briefing, OneVesselOrMany) {
  struct Case {
    int64_t mission;
    const char* ending;
  };
  // Mission 0 has a fleet of one and mission 15 a larger one in the test catalog. The last check
  // in the loop holds the catalog to that, so a changed fleet count fails here instead of quietly
  // dropping the plural case.
  for (const Case& c : {Case{0, " vessel"}, Case{15, " vessels"}}) {
    runtime.MISSION = c.mission;
    CAMPAIGNMISSIONDEFINITION d;
    ASSERT_TRUE(CAMPAIGNGETMISSIONFORFACTION(0, c.mission, d));
    show(1280, 720);
    EXPECT_EQ(row("fleet"), "Command assignment: " + std::to_string(d.FLEETCOUNT) + c.ending) << c.mission;
    EXPECT_EQ(d.FLEETCOUNT == 1, std::string(c.ending) == " vessel");
  }
}

TEST_F(Briefing, NumberedObjectivesAndStandingOrders) {
  struct Case {
    const char* what;
    int64_t mission;
    std::vector<int64_t> states;
    std::string heading;
    std::vector<std::string> rows;
  };
  // Missions 2 and 8 lie on either side of the training range 0..5. In the later mission only
  // state 1 is listed, and it keeps its own row: with states {2, 1} the second order stays in row
  // 1 and row 0 is blank.
  const Case cases[] = {
      {"a training mission numbers every visible order", 2, {2, 1}, "OBJECTIVES",
       {"1. Reach the buoy", "2. Scan the wreck", "", ""}},
      {"standing orders list only the open ones, in their rows", 8, {2, 1}, "STANDING ORDERS",
       {"", "Scan the wreck", "", ""}},
      {"an order not yet open is no standing order", 8, {0, 1, 3}, "STANDING ORDERS",
       {"", "Scan the wreck", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // objective() cannot lower the count, so a new runtime keeps a case from inheriting orders of
    // the one before it.
    runtime = CAMPAIGNMISSIONRUNTIME{};
    runtime.MISSION = c.mission;
    const char* texts[] = {"Reach the buoy", "Scan the wreck", "Tow the pod"};
    for (size_t i = 0; i < c.states.size(); ++i)
      objective(static_cast<int64_t>(i), texts[i], GAMEEVENT_MOVED, c.states[i]);
    show(1280, 720);
    EXPECT_EQ(row("objectives_heading"), c.heading);
    // All four rows are compared, so a caption left over in an unused row would fail too.
    for (int64_t n = 0; n < 4; ++n) EXPECT_EQ(row(("objective_" + std::to_string(n)).c_str()), c.rows[n]) << n;
  }
}

TEST_F(Briefing, TheNoteAndTheSystems) {
  CAMPAIGNMISSIONDEFINITION d;
  // The definition is needed for its briefing text: a dialogue equal to the briefing's opening
  // counts as no radio call. "Briefing 0-0" is far shorter than 192 characters, so the second case
  // passes the whole of it.
  ASSERT_TRUE(CAMPAIGNGETMISSIONFORFACTION(0, 0, d));
  struct Case {
    const char* what;
    std::string dialogue;
    std::string heading, first, second;
  };
  const Case cases[] = {
      {"no dialogue: at the helm", "", "AT THE HELM", "Power a drive, then select Move.",
       "Choose a destination inside a ring."},
      {"the briefing's own opening: at the helm", d.BRIEFING.substr(0, 192), "AT THE HELM",
       "Power a drive, then select Move.", "Choose a destination inside a ring."},
      {"a call of its own: on the radio", "Harbor control to the cadet: hold at the outer marker until cleared.",
       "ON THE RADIO", "Harbor control to the cadet: hold at the outer marker until", "cleared."},
  };
  // The third dialogue is too long for one row and breaks between words, which leaves "cleared."
  // alone in the second row.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    runtime.SCRIPTSTATE.DIALOGUE = c.dialogue;
    show(1280, 720);
    EXPECT_EQ(row("note_heading"), c.heading);
    EXPECT_EQ(row("note_1"), c.first);
    EXPECT_EQ(row("note_2"), c.second);
  }
  // Mission 0's mask is 1.
  EXPECT_EQ(row("mechanics_1"), "Flight control");
  EXPECT_EQ(row("mechanics_2"), "");
}

TEST_F(Briefing, AHiddenSceneNamesOnlyTheSystemsBeforeIt) {
  // Mission 1 carries mask 3; give it every system through a later order
  // behind a scene that is not yet revealed.
  runtime.MISSION = 1;
  objective(0, "Hail the tender", GAMEEVENT_HAIL, 1);
  objective(1, "Tow the tender", GAMEEVENT_TOWLOCK, 0);
  // Order 0 lies before the scene and order 1 at it. The hail therefore adds communications to the
  // mask's flight control and power allocation, while the tow order adds no system and its row
  // stays empty.
  runtime.SCENEORDER = 1;
  show(1280, 720);
  EXPECT_EQ(row("mechanics_1"), "Flight control, power allocation, communications");
  EXPECT_EQ(row("mechanics_2"), "");
  EXPECT_EQ(row("objective_1"), "") << "the order behind the scene is not listed";
  // A visible repair order: the shield fault in place of the systems.
  objective(2, "Repair the deflectors", GAMEEVENT_REPAIRED, 0);
  runtime.SCENEORDER = 0;
  show(1280, 720);
  EXPECT_EQ(row("mechanics_1"), "Engineering logged a shield fault.");
  EXPECT_EQ(row("mechanics_2"), "Early repairs count.");
}

// Of a mask with every system, a hidden scene keeps flight control, power
// allocation and fleet command, and adds the orders' systems before it.
TEST_F(Briefing, AHiddenSceneKeepsTheMasksFlightPowerAndFleet) {
  // The test rewrites one line of the catalog file. 511 has the lowest nine bits set, which gives
  // mission 1 every system in place of mask 3.
  std::vector<std::string> lines = TESTCATALOGLINES();
  const std::string before = TESTCATALOGMISSIONLINE(0, 1);
  std::string every = before;
  // The neighbouring fields are part of the search text so that only the mask is matched, and not
  // another 3 in the line.
  const std::string three = "|3|-1|Debrief";
  ASSERT_NE(every.find(three), std::string::npos);
  every.replace(every.find(three), three.size(), "|511|-1|Debrief");
  // Shows that the line was really found; without it an unmatched line would leave the old mask in
  // place and the failure would appear much later.
  bool replaced = false;
  for (std::string& line : lines)
    if (line == before) line = every, replaced = true;
  ASSERT_TRUE(replaced);
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the reset makes the catalog be read anew.
  std::ofstream(CONTENTLIBRARYCAMPAIGNCATALOGPATH(), std::ios::binary | std::ios::trunc) << TESTCATALOGJOIN(lines);
  CAMPAIGNCATALOGRESETFORTESTS();
  runtime.MISSION = 1;
  objective(0, "Hail the tender", GAMEEVENT_HAIL, 1);
  objective(1, "Tow the tender", GAMEEVENT_TOWLOCK, 0);
  runtime.SCENEORDER = 1;
  show(1280, 720);
  // Joins the two rows with a space, so the check does not depend on where the text wraps; an
  // empty second row adds nothing.
  const auto both = [] {
    const std::string second = row("mechanics_2");
    return row("mechanics_1") + (second.empty() ? "" : " " + second);
  };
  EXPECT_EQ(both(), "Flight control, power allocation, communications, fleet command");
  // Once the scene shows, the whole mask (its two rows end in "...").
  runtime.SCENEORDER = 0;
  show(1280, 720);
  EXPECT_EQ(both().rfind("Flight control, power allocation, survey science, communications, crew transfer", 0), 0u)
      << both();
}

// The situation text starts where each layout's column starts it, at the
// column's width: the desktop, a portrait and a landscape compact canvas.
TEST_F(Briefing, TheSituationStartsAtItsColumnsPlace) {
  struct Case {
    int64_t w, h, x, y, wrap;
  };
  // The two compact canvases share the start at 24, 111 and differ in the wrap width alone, 512
  // against 604.
  const Case cases[] = {{1280, 720, 124, 190, 640}, {560, 650, 24, 111, 512}, {1000, 600, 24, 111, 604}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    show(c.w, c.h);
    const REPORTRECT at = bounds("campaign_briefing_context_1");
    EXPECT_EQ(at.X, c.x);
    EXPECT_EQ(at.Y, c.y);
    EXPECT_EQ(at.WIDTH, c.wrap);
  }
}

TEST_F(Briefing, NothingChangesWithoutTheMission) {
  // The campaign has 24 missions, so index 30 finds no definition and the mission row stays empty.
  // The note heading is then neither of the two that a found mission gives.
  runtime.MISSION = 30;
  show(1280, 720);
  EXPECT_EQ(row("note_heading"), "BEFORE LAUNCH");
  EXPECT_EQ(row("objectives_heading"), "OBJECTIVES");
  EXPECT_EQ(row("mission"), "");
  // The mission goes back to a valid one, so the unknown faction is the only reason left for the
  // empty row.
  state.FACTION = 12;
  runtime.MISSION = 0;
  show(1280, 720);
  EXPECT_EQ(row("mission"), "") << "nor without the faction";
}

TEST_F(Briefing, TheReadingLayoutShowsTheWholeText) {
  runtime.MISSION = 2;
  objective(0, "Reach the buoy", GAMEEVENT_MOVED, 1);
  objective(1, "Repair the deflectors", GAMEEVENT_REPAIRED, 0);
  show(600, 600);
  // These rows give way to the text box in the reading layout. The size check makes a change to
  // the list deliberate, and the five widgets in the second loop stay visible.
  const char* detail[] = {"progress", "situation_heading", "context_1", "context_2", "orders_heading", "orders_1",
                          "orders_2", "objectives_heading", "objective_0", "objective_1", "objective_2",
                          "objective_3", "assignment_heading", "officer", "fleet", "difficulty",
                          "mechanics_heading", "mechanics_1", "mechanics_2", "note_heading", "note_1", "note_2"};
  ASSERT_EQ(std::size(detail), 22u);
  for (const char* s : detail) EXPECT_FALSE(shown(std::string("campaign_briefing_") + s)) << s;
  for (const char* s : {"title", "mission", "status", "begin", "return"})
    EXPECT_TRUE(shown(std::string("campaign_briefing_") + s)) << s;
  EXPECT_FALSE(shown("campaign_report_detail_fill"));
  EXPECT_TRUE(shown("campaign_report_panel_fill"));
  ASSERT_TRUE(CLIENTCAMPAIGNREPORTTEXTVISIBLE());
  CAMPAIGNMISSIONDEFINITION d;
  ASSERT_TRUE(CAMPAIGNGETMISSIONFORFACTION(0, 2, d));
  // The text follows the rows' order with a blank line between sections. Unlike the label rows, it
  // has room for both the systems and the shield fault, so neither replaces the other. The
  // difficulty row is hidden here but still filled, so its caption can be reused.
  const std::string expected =
      "MISSION 3 OF 24\n\nSITUATION\nContext 0-2\n\nMISSION ORDERS\nBriefing 0-2\n\n"
      "OBJECTIVES\n1. Reach the buoy\n2. Repair the deflectors\n\n"
      "COMMAND ASSIGNMENT\nEnsign Captain 0 | Callsign Kite\nCommand assignment: 1 vessel\n" +
      row("difficulty") + "\n\nMISSION SYSTEMS\n" + CLIENTCAMPAIGNMECHANICSUMMARY(d.MECHANICSMASK) +
      "\nEngineering logged a shield fault before this watch. Early repairs count.\n\n"
      "AT THE HELM\nPower a drive, then select Move. Choose a destination inside a ring.";
  EXPECT_EQ(TEXTBOX_GETTEXT(GUI_FINDWIDGET("campaign_report_text")), expected);
  // Back in a label layout the rows show and the text box hides.
  show(1280, 720);
  // The mission has two orders, so this row is empty; it is shown all the same because visibility
  // follows the layout and not the content.
  EXPECT_TRUE(shown("campaign_briefing_objective_3"));
  EXPECT_TRUE(shown("campaign_report_detail_border"));
  EXPECT_FALSE(CLIENTCAMPAIGNREPORTTEXTVISIBLE());
}

}  // namespace
