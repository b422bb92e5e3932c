// The report screens' widgets and their three layouts on the real GUI
// library: the reading test's borders, each layout's rectangles widget by
// widget, the standalone debrief's single button, the pass skipped while
// nothing changed, and the report text that keeps its reader's place.
#include "client/campaign/reportlayout.h"

#include <gtest/gtest.h>

#include <vector>

#include "client/clientstate.h"
#include "client/presentation/layoutfit.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/textfit.h"
#include "client/presentation/widgetaccess.h"
#include "gui/textbox/textbox.h"
#include "gui/widgets/label.h"
#include "platform/text.h"
#include "reportfixture.h"

namespace {

using RECT = REPORTRECT;

// Pairs one pixel apart pin each border: 860 x 420 is not reading while 859 x 420 and 860 x 419
// are, and 560 x 650 is not while 559 x 650 and 600 x 649 are. The square 700 x 700 meets the
// portrait border but is narrower than 860, so it shows that a square is measured as portrait.
TEST(ReportReading, TheReadingBorders) {
  struct Case {
    int64_t w, h;
    bool reading;
  };
  const Case cases[] = {
      {859, 420, true},  {860, 420, false}, {860, 419, true},  {560, 650, false},
      {559, 650, true},  {600, 649, true},  {700, 700, false}, {600, 600, true},
      {1280, 720, false}, {390, 844, true}, {844, 390, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CLIENTCAMPAIGNREADINGREPORT(c.w, c.h), c.reading) << c.w << " x " << c.h;
}

class ReportLayout : public ReportTest {
 protected:
  // The layout call takes only the screen, so the canvas size must be set first. A second call
  // with the same size, screen and standalone state places nothing, so a test that wants a fresh
  // pass must change one of them.
  void layout(CLIENTSCREEN screen, int64_t w, int64_t h) {
    canvas(w, h);
    CLIENTLAYOUTCAMPAIGNREPORT(screen);
  }
  // For labels whose height is not part of the expectation, wholeRect is false and the width and
  // height written in rect are ignored.
  struct PLACE {
    const char* id;
    RECT rect;
    bool wholeRect;  // else only the position
  };
  // For a position-only place the expected width and height are copied into the actual rectangle,
  // so that only X or Y can make the comparison fail. A widget that is not found reads as -1
  // throughout and so fails against the places listed here.
  void expectPlaces(const std::vector<PLACE>& places) {
    for (const PLACE& p : places) {
      const RECT r = bounds(p.id);
      if (p.wholeRect)
        EXPECT_EQ(r, p.rect) << p.id;
      else
        EXPECT_EQ((RECT{r.X, r.Y, p.rect.WIDTH, p.rect.HEIGHT}), p.rect) << p.id;
    }
  }
};

// No layout runs here, so the rectangles are the ones the widgets got when the fixture's creation
// hook ran during the client's start. A width of -1 in a case means that only the position is
// compared, and "<kind>" is what the fixture's reader returns for a widget that is neither button
// nor label.
TEST_F(ReportLayout, CreatedAtTheirDesktopPlaces) {
  struct Case {
    const char* id;
    std::string caption;
    RECT rect;
    uint32_t colour;  // 0 for a button or frame
  };
  const Case cases[] = {
      {"campaign_report_panel_fill", "<kind>", {84, 52, 1112, 616}, 0},
      {"campaign_report_detail_border", "<kind>", {780, 148, 376, 404}, 0},
      {"campaign_report_text", "<kind>", {0, 0, 0, 0}, 0},
      {"campaign_briefing_title", "MISSION BRIEFING", {124, 82, -1, -1}, 0xFF96BEFF},
      {"campaign_briefing_progress", "", {994, 112, -1, -1}, 0xFFB4C3D7},
      {"campaign_briefing_note_heading", "BEFORE LAUNCH", {808, 424, -1, -1}, 0xFF96BEFF},
      {"campaign_briefing_objective_3", "", {124, 470, -1, -1}, 0xFFD2DCCD},
      {"campaign_briefing_officer", "", {808, 210, -1, -1}, 0xFFEBEBEB},
      {"campaign_briefing_note_2", "", {808, 478, -1, -1}, 0xFFC8D2DC},
      {"campaign_briefing_status", "", {808, 530, -1, -1}, 0xFFFFDC78},
      {"campaign_briefing_begin", "Begin Mission", {808, 590, 150, 44}, 0},
      {"campaign_briefing_return", "Save and Main Menu", {974, 590, 166, 44}, 0},
      {"campaign_debrief_title", "MISSION DEBRIEF", {124, 82, -1, -1}, 0xFF96BEFF},
      {"campaign_debrief_mission", "", {124, 112, -1, -1}, 0xFFF5EBAA},
      {"campaign_debrief_rating", "", {124, 155, -1, -1}, 0xFF78F5A0},
      {"campaign_debrief_progress_heading", "CAREER PROGRESSION", {808, 286, -1, -1}, 0xFF96BEFF},
      {"campaign_debrief_next_3", "", {808, 474, -1, -1}, 0xFFDCE1EB},
      {"campaign_debrief_continue", "", {124, 590, 280, 44}, 0},
      {"campaign_debrief_retry", "Retry Mission", {420, 590, 200, 44}, 0},
      {"campaign_debrief_exit", "", {636, 590, 280, 44}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(caption(c.id), c.caption);
    const RECT r = bounds(c.id);
    if (c.rect.WIDTH < 0)
      EXPECT_EQ((RECT{r.X, r.Y, -1, -1}), c.rect);
    else
      EXPECT_EQ(r, c.rect);
    // The colour is read only where the case names one, because the frames, text box and buttons
    // are not labels to read it from. The assertion ends the whole test if a label yields no
    // colour.
    if (c.colour) {
      uint32_t colour = 0;
      ASSERT_TRUE(LABEL_GETTEXTCOLOR(GUI_FINDWIDGET(c.id), &colour));
      EXPECT_EQ(colour, c.colour);
    }
  }
  // The performance record's lines stand 30 pixels apart under its heading.
  int64_t line = 0;
  // The rows must be listed from top to bottom, since the counter advances once for each:
  // objectives stands at 265 and damage, the sixth, at 265 + 30 x 5 = 415.
  for (const char* row : {"objectives", "commands", "navigation", "science", "service", "damage"}) {
    const std::string id = std::string("campaign_debrief_") + row;
    SCOPED_TRACE(id);
    const RECT r = bounds(id.c_str());
    EXPECT_EQ((RECT{r.X, r.Y, -1, -1}), (RECT{124, 265 + 30 * line++, -1, -1}));
  }
  // The text box paints above the frames and below the labels.
  EXPECT_LT(GUI_FINDWIDGET("campaign_report_detail_border")->REGISTRYID,
            GUI_FINDWIDGET("campaign_report_text")->REGISTRYID);
  // Registry order stands in for paint order, so creating these widgets in a different order would
  // break this check even if no rectangle changed.
  EXPECT_LT(GUI_FINDWIDGET("campaign_report_text")->REGISTRYID,
            GUI_FINDWIDGET("campaign_briefing_title")->REGISTRYID);
  EXPECT_EQ(TEXTBOX_GETTEXT(GUI_FINDWIDGET("campaign_report_text")), "");
}

// The layout is 1280 wide and moves right as a whole by half the extra width, rounded down: 1283
// gives 3 / 2 = 1. Height stretches only the panel and carries the buttons with its foot, while
// the detail panel and the text lines keep their Y.
TEST_F(ReportLayout, DesktopCentresThePanel) {
  struct Case {
    int64_t w, h, offset;
  };
  for (const Case& c : {Case{1280, 720, 0}, Case{1283, 800, 1}, Case{1600, 900, 160}}) {
    SCOPED_TRACE(c.w);
    layout(SCREENCAMPAIGNBRIEFING, c.w, c.h);
    // At 1600 x 900 the panel is expected at X 160 + 84 = 244 with height 900 - 104 = 796, and the
    // Begin button at X 160 + 808 = 968 and Y 900 - 130 = 770.
    const int64_t O = c.offset, H = c.h;
    expectPlaces({
        {"campaign_report_panel_fill", {O + 84, 52, 1112, H - 104}, true},
        {"campaign_report_panel_border", {O + 84, 52, 1112, H - 104}, true},
        {"campaign_report_detail_fill", {O + 780, 148, 376, 404}, true},
        {"campaign_briefing_title", {O + 124, 82, 0, 0}, true},
        {"campaign_briefing_progress", {O + 994, 112, 0, 0}, true},
        {"campaign_briefing_objective_2", {O + 124, 442, 0, 0}, true},
        {"campaign_briefing_difficulty", {O + 808, 270, 336, 0}, true},
        {"campaign_briefing_status", {O + 808, 500, 336, 0}, true},
        {"campaign_briefing_begin", {O + 808, H - 130, 150, 44}, true},
        {"campaign_briefing_return", {O + 974, H - 130, 166, 44}, true},
    });
  }
  // With the standalone state set, the desktop debrief still has its three buttons at the places
  // they were created with, unlike the compact and reading layouts, which then place Continue
  // alone. The fixture's teardown clears the state again.
  PRESENTATION.STANDALONEACTIVE = -1;
  layout(SCREENCAMPAIGNDEBRIEF, 1280, 720);
  expectPlaces({
      {"campaign_debrief_score", {124, 184, 0, 0}, true},
      {"campaign_debrief_review_3", {808, 258, 336, 0}, true},
      {"campaign_debrief_continue", {124, 590, 280, 44}, true},
      {"campaign_debrief_retry", {420, 590, 200, 44}, true},
      {"campaign_debrief_exit", {636, 590, 280, 44}, true},
  });
}

TEST_F(ReportLayout, CompactPacksFromTheCorner) {
  // 1279 x 900 and 1600 x 719 are compact: the panel fills the area less 12.
  for (const RECT size : {RECT{0, 0, 1279, 900}, RECT{0, 0, 1600, 719}}) {
    // Each size misses the desktop's 1280 x 720 by one pixel in one direction, so both conditions
    // are tested separately. Only the width and height of the loop's rectangle are used.
    layout(SCREENCAMPAIGNBRIEFING, size.WIDTH, size.HEIGHT);
    EXPECT_EQ(bounds("campaign_report_panel_fill"), (RECT{12, 12, size.WIDTH - 24, size.HEIGHT - 24}));
  }
  // Portrait briefing: the detail panel below the main column.
  layout(SCREENCAMPAIGNBRIEFING, 560, 650);
  // Content keeps 24 from each side, which leaves 560 - 48 = 512. Two buttons with a gap of 12 get
  // (512 - 12) / 2 = 250 each, so the second starts at 24 + 250 + 12 = 286. Lines inside the
  // detail panel are inset by another 12.
  expectPlaces({
      {"campaign_report_detail_fill", {24, 306, 512, 240}, true},
      {"campaign_briefing_title", {24, 25, 0, 0}, true},
      {"campaign_briefing_progress", {24, 65, 0, 0}, true},
      {"campaign_briefing_objective_2", {24, 267, 0, 0}, true},
      {"campaign_briefing_officer", {36, 339, 488, 0}, true},
      {"campaign_briefing_note_2", {36, 505, 488, 0}, true},
      {"campaign_briefing_status", {24, 552, 512, 0}, true},
      {"campaign_briefing_begin", {24, 580, 250, 46}, true},
      {"campaign_briefing_return", {286, 580, 250, 46}, true},
  });
  // Portrait debrief: its detail panel starts higher.
  layout(SCREENCAMPAIGNDEBRIEF, 700, 700);
  // Three buttons share the row: (652 - 2 x 12) / 3 rounds down to 209, which puts the third at 24
  // + 2 x (209 + 12) = 466.
  expectPlaces({
      {"campaign_report_detail_fill", {24, 280, 652, 316}, true},
      {"campaign_debrief_review_1", {36, 313, 628, 0}, true},
      {"campaign_debrief_continue", {24, 630, 209, 46}, true},
      {"campaign_debrief_exit", {466, 630, 209, 46}, true},
  });
  // Landscape debrief: the detail panel beside it, buttons at most 210.
  layout(SCREENCAMPAIGNDEBRIEF, 1000, 600);
  // An even share would be (952 - 24) / 3 = 309, so the limit of 210 applies and the row stays at
  // the left, with buttons starting 222 apart.
  expectPlaces({
      {"campaign_report_detail_border", {644, 62, 332, 434}, true},
      {"campaign_debrief_damage", {24, 245, 0, 0}, true},
      {"campaign_debrief_next_3", {656, 279, 308, 0}, true},
      {"campaign_debrief_progress_1", {656, 178, 308, 0}, true},
      {"campaign_debrief_progress_2", {656, 196, 308, 0}, true},
      {"campaign_debrief_status", {24, 502, 952, 0}, true},
      {"campaign_debrief_continue", {24, 530, 210, 46}, true},
      {"campaign_debrief_retry", {246, 530, 210, 46}, true},
      {"campaign_debrief_exit", {468, 530, 210, 46}, true},
  });
}

TEST_F(ReportLayout, ReadingIsOneColumn) {
  // 560 wide: the mission line beside the title, buttons at most 210.
  layout(SCREENCAMPAIGNBRIEFING, 560, 420);
  // The content is inset by 10 within the panel, so it is 536 - 20 = 516 wide, and the buttons
  // stand 6 apart. Half the row would be 255, hence the limit of 210 and the second button at 22 +
  // 210 + 6 = 238.
  expectPlaces({
      {"campaign_report_panel_fill", {12, 12, 536, 396}, true},
      {"campaign_briefing_title", {22, 22, 0, 0}, true},
      {"campaign_briefing_mission", {172, 22, 366, 0}, false},
      {"campaign_report_text", {22, 58, 516, 252}, true},
      {"campaign_briefing_status", {22, 316, 516, 0}, false},
      {"campaign_briefing_begin", {22, 352, 210, 46}, true},
      {"campaign_briefing_return", {238, 352, 210, 46}, true},
  });
  // The place above compares only the position, so the wrapping width needs a check of its own.
  EXPECT_EQ(bounds("campaign_briefing_mission").WIDTH, 366) << "wrapped at its width";
  // 559 wide: the mission line under the title, no button limit.
  layout(SCREENCAMPAIGNBRIEFING, 559, 420);
  // One pixel less removes the limit: (515 - 6) / 2 rounds down to 254. The mission line now takes
  // a row of its own, so the text box starts at 80 instead of 58 and loses the same 22 pixels of
  // height.
  expectPlaces({
      {"campaign_briefing_mission", {22, 42, 515, 0}, false},
      {"campaign_report_text", {22, 80, 515, 230}, true},
      {"campaign_briefing_begin", {22, 352, 254, 46}, true},
      {"campaign_briefing_return", {282, 352, 254, 46}, true},
  });
  EXPECT_EQ(bounds("campaign_briefing_mission").WIDTH, 515);
  // A phone: the panel no wider than 760 is not reached, the text box fills.
  layout(SCREENCAMPAIGNDEBRIEF, 390, 844);
  // Three buttons in 346 pixels get (346 - 2 x 6) / 3 = 111 each, rounded down. The row stays 68
  // above the window's foot, and the text box ends 42 above the row, as at the smaller sizes.
  expectPlaces({
      {"campaign_report_panel_fill", {12, 12, 366, 820}, true},
      {"campaign_report_text", {22, 80, 346, 654}, true},
      {"campaign_debrief_continue", {22, 776, 111, 46}, true},
      {"campaign_debrief_retry", {139, 776, 111, 46}, true},
      {"campaign_debrief_exit", {256, 776, 111, 46}, true},
  });
  // Wide enough for the 760 limit.
  layout(SCREENCAMPAIGNBRIEFING, 859, 420);
  // The area less its margins would be 835 wide, so the limit of 760 applies and the panel is
  // centred at (859 - 760) / 2 = 49.
  EXPECT_EQ(bounds("campaign_report_panel_fill"), (RECT{49, 12, 760, 396}));
  // The label layouts switch the mission's two wrapped lines back to one;
  // the status wraps inside the detail panel.
  layout(SCREENCAMPAIGNBRIEFING, 1280, 720);
  // This must follow the reading layouts in the same client: the labels are shared between
  // layouts, so a wrapping width left over from reading would show here.
  EXPECT_EQ(bounds("campaign_briefing_mission").WIDTH, 0);
  EXPECT_EQ(bounds("campaign_briefing_status").WIDTH, 336);
}

// A failed save's cause is said whole in every layout, with the longest
// save name the game makes: the line wraps inside its room (on the desktop
// the detail panel's inside, above its frame's foot), the path shortened
// before the reason would be, and never runs past the window.
TEST_F(ReportLayout, ASavesCauseIsWholeInEveryLayout) {
  const std::string file = "build/vardane_player_campaign_anchor_of_the_long_watch_5f3a9c1e.vdc";
  struct Size {
    int64_t w, h;
  };
  // The first six sizes use the desktop layout, 1000 x 600 and 960 x 540 the compact one, and the
  // rest the reading one; 540 x 960 is reading because it is narrower than 560.
  const Size sizes[] = {{1280, 720}, {1280, 800}, {1366, 768}, {1680, 1050}, {2048, 1536}, {3440, 1440},
                        {1000, 600}, {960, 540}, {540, 960},  {844, 390},   {390, 844},   {360, 640}};
  const struct {
    CLIENTSCREEN screen;
    const char *id, *sentence;
  } lines[] = {
      {SCREENCAMPAIGNBRIEFING, "campaign_briefing_status", "The launch checkpoint could not be saved."},
      {SCREENCAMPAIGNDEBRIEF, "campaign_debrief_status", "The mission report could not be saved."},
  };
  for (const Size& size : sizes) {
    for (const auto& line : lines) {
      // For the second reason the layout pass is skipped, as size and screen are unchanged, so the
      // new message must fit a label that still holds the previous one.
      for (const char* reason : {"Read-only file system.", "No space left on device."}) {
        SCOPED_TRACE(testing::Message() << size.w << " x " << size.h << ", " << line.id << ", " << reason);
        // The layout comes before the fitting because it gives the label the room that the message
        // is fitted to.
        layout(line.screen, size.w, size.h);
        const std::string message = std::string(line.sentence) + " Could not save " + file + ": " + reason;
        CLIENTFITLABELCAUSE(line.id, message);
        CLIENTREFITLABELCAUSES();
        const std::string shown = caption(line.id);
        // Without this guard a caption shorter than the reason would make the unsigned subtraction
        // below wrap round, and substr would throw instead of the test failing cleanly.
        ASSERT_GE(shown.size(), std::string(reason).size());
        EXPECT_EQ(shown.substr(shown.size() - std::string(reason).size()), reason) << shown;
        const WIDGET_STRUCT_* w = GUI_FINDWIDGET(line.id);
        const LABELDATA& d = *static_cast<const LABELDATA*>(w->DATA);
        ASSERT_NE(d.WORDWRAP, 0) << "the status wraps in a room of its own";
        // Counting the lines again at the label's own width shows that the text was shortened
        // enough, since lines beyond MAXLINES would exceed the label's limit.
        EXPECT_LE(CLIENTWRAPPEDLINECOUNT(shown, w->WIDTH, 0), d.MAXLINES) << shown;
        EXPECT_LE(w->X + w->WIDTH, size.w) << "inside the window";
        // Only the desktop layout has the status inside the detail panel; elsewhere it has a row
        // of its own, so the frame is no bound for it.
        if (!CLIENTCAMPAIGNREADINGREPORT(size.w, size.h) && size.w >= 1280 && size.h >= 720) {
          const RECT frame = bounds("campaign_report_detail_border");
          // With the fixture's line height of 14 a wrapped line takes 16 pixels. At 1280 x 720 the
          // briefing status starts at 500 and the frame ends at 148 + 404 = 552, which leaves room
          // for three lines.
          const int64_t pitch = BACKEND_GETTEXTHEIGHT() + 2;
          EXPECT_GE(w->X, frame.X);
          EXPECT_LE(w->X + w->WIDTH, frame.X + frame.WIDTH) << "inside the detail panel";
          EXPECT_LE(w->Y + CLIENTWRAPPEDLINECOUNT(shown, w->WIDTH, 0) * pitch, frame.Y + frame.HEIGHT)
              << "above the panel's foot";
        }
      }
    }
  }
}

TEST_F(ReportLayout, AStandaloneDebriefPlacesOnlyContinue) {
  struct Case {
    const char* what;
    int64_t w, h;
    RECT cont;
  };
  // A single button would take the whole row, 556, 346, 952 and 512 pixels in turn. The limit of
  // 210 applies to reading from 560 wide and to compact landscape, so the two narrow cases keep
  // the full width.
  const Case cases[] = {
      {"reading, wide: limited to 210", 600, 420, {22, 352, 210, 46}},
      {"reading, narrow: the whole row", 390, 844, {22, 776, 346, 46}},
      {"compact landscape: limited to 210", 1000, 600, {24, 530, 210, 46}},
      {"compact portrait: the whole row", 560, 650, {24, 580, 512, 46}},
  };
  PRESENTATION.STANDALONEACTIVE = -1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Rectangles that no layout would produce are set before each pass, so that a button left
    // alone can be told from one placed again. Each case has a new size, which keeps the pass from
    // being skipped.
    SETWIDGETBOUNDS("campaign_debrief_retry", 1, 2, 3, 4);
    SETWIDGETBOUNDS("campaign_debrief_exit", 5, 6, 7, 8);
    layout(SCREENCAMPAIGNDEBRIEF, c.w, c.h);
    EXPECT_EQ(bounds("campaign_debrief_continue"), c.cont);
    EXPECT_EQ(bounds("campaign_debrief_retry"), (RECT{1, 2, 3, 4})) << "not placed";
    EXPECT_EQ(bounds("campaign_debrief_exit"), (RECT{5, 6, 7, 8})) << "not placed";
  }
}

TEST_F(ReportLayout, NothingPlacedWhileNothingChanged) {
  layout(SCREENCAMPAIGNBRIEFING, 1280, 720);
  // The title is moved behind the layout's back: if the second pass placed anything, the title
  // would return to 124, 82.
  SETWIDGETBOUNDS("campaign_briefing_title", 3, 4, 5, 6);
  layout(SCREENCAMPAIGNBRIEFING, 1280, 720);
  EXPECT_EQ(bounds("campaign_briefing_title"), (RECT{3, 4, 5, 6})) << "same size, screen and standalone state";
  struct Case {
    const char* what;
    CLIENTSCREEN screen; int64_t w, h, standalone;
  };
  // The cases build on one another, and each changes one thing against the state the previous one
  // left, so their order matters.
  const Case changes[] = {
      {"another size", SCREENCAMPAIGNBRIEFING, 1281, 720, 0},
      {"the standalone state", SCREENCAMPAIGNBRIEFING, 1281, 720, -1},
      {"the other screen and back", SCREENCAMPAIGNDEBRIEF, 1281, 720, -1},
  };
  for (const Case& c : changes) {
    SCOPED_TRACE(c.what);
    SETWIDGETBOUNDS("campaign_briefing_title", 3, 4, 5, 6);
    PRESENTATION.STANDALONEACTIVE = c.standalone;
    layout(c.screen, c.w, c.h);
    // The title belongs to the briefing, so the debrief pass only makes the remembered screen
    // differ, and the briefing pass after it has to place the title again.
    if (c.screen == SCREENCAMPAIGNDEBRIEF) layout(SCREENCAMPAIGNBRIEFING, c.w, c.h);
    // At 1281 wide the desktop offset is 1 / 2 = 0, so the title returns to the same X as at 1280.
    EXPECT_EQ(bounds("campaign_briefing_title"), (RECT{124, 82, 0, 0}));
  }
}

TEST_F(ReportLayout, TheReportTextKeepsItsPlace) {
  WIDGET_STRUCT_* box = GUI_FINDWIDGET("campaign_report_text");
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(GUI_SETVISIBLE(box, 0));
  EXPECT_FALSE(CLIENTCAMPAIGNREPORTTEXTVISIBLE());
  EXPECT_TRUE(GUI_SETVISIBLE(box, -1));
  EXPECT_TRUE(CLIENTCAMPAIGNREPORTTEXTVISIBLE());
  CLIENTSETCAMPAIGNREPORTTEXT("First report line.\nSecond line.");
  EXPECT_EQ(TEXTBOX_GETTEXT(box), "First report line.\nSecond line.");
  EXPECT_EQ(TEXTBOX_GETCURSORPOSITION(box), 0);
  // Position 12 lies inside the first line and stands for a reader who has moved on; a rewrite of
  // the text would put it back to 0.
  ASSERT_TRUE(TEXTBOX_SETCURSORPOSITION(box, 12, false));
  // The serial reveals a rewrite that the text and the cursor alone could hide, for example if the
  // same text were set again and the cursor restored.
  const uint32_t serial = TEXTBOX_GETCHANGESERIAL(box);
  CLIENTSETCAMPAIGNREPORTTEXT("First report line.\nSecond line.");
  EXPECT_EQ(TEXTBOX_GETCURSORPOSITION(box), 12) << "an equal text changes nothing";
  EXPECT_EQ(TEXTBOX_GETCHANGESERIAL(box), serial);
  CLIENTSETCAMPAIGNREPORTTEXT("Another report.");
  EXPECT_EQ(TEXTBOX_GETTEXT(box), "Another report.");
  EXPECT_EQ(TEXTBOX_GETCURSORPOSITION(box), 0) << "a new text starts at the top";
}

// The retry button does have a caption, so its empty result comes from its kind. An id without a
// widget gives the same empty string, so callers cannot tell the two apart.
TEST_F(ReportLayout, CaptionsOfLabelsOnly) {
  EXPECT_EQ(CLIENTCAMPAIGNREPORTCAPTION("campaign_debrief_title"), "MISSION DEBRIEF");
  EXPECT_EQ(CLIENTCAMPAIGNREPORTCAPTION("campaign_debrief_retry"), "") << "a button is no label";
  EXPECT_EQ(CLIENTCAMPAIGNREPORTCAPTION("campaign_report_nothing"), "");
}

}  // namespace
