// The campaign editor on the test catalog: its widgets, opening a campaign,
// the draft's record line and its dirty test, every button with its status
// text, the visibility rules and the layout figures, and the screen's way in
// from the main menu and back out, with the quit question while a draft is
// dirty.
#include "client/campaign/campaigneditor.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "campaign/missiondesign.h"
#include "campaign/playeredition.h"
#include "campaign/standalone.h"
#include "client/campaign/campaignscreenstate.h"
#include "client/clienthooks.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/textfit.h"
#include "common/atomicfile.h"
#include "client/screens/mainmenu.h"
#include "gui/textbox/textbox.h"
#include "gui/widgets/confirmdialog.h"
#include "gui/widgets/listbox.h"
#include "gui/widgets/subwindow.h"
#include "maps/maploader.h"
#include "reportfixture.h"

namespace {

// Builds the widget ids from a kind and an index, so slotId("field", 3) gives
// "campaign_edit_field_3".
std::string slotId(const char* kind, int64_t i) { return std::string("campaign_edit_") + kind + "_" + std::to_string(i); }
std::string buttonId(int64_t n) { return slotId("button", n); }
std::string fieldId(int64_t i) { return slotId("field", i); }
std::string labelId(int64_t i) { return slotId("label", i); }

// The editor keeps its draft in the global CAMPAIGNSCREEN, which outlives a test. Clearing it both
// before and after a test keeps a draft from leaking into the next one; -1 stands for no campaign
// or mission.
void resetEditorState() {
  CAMPAIGNSCREEN.CAMPAIGNEDITORBROWSEFACTION = CAMPAIGNSCREEN.CAMPAIGNEDITORDRAFTFACTION =
      CAMPAIGNSCREEN.CAMPAIGNEDITORDRAFTMISSION = -1;
  CAMPAIGNSCREEN.CAMPAIGNEDITORSHOWRULES = CAMPAIGNSCREEN.CAMPAIGNEDITORBROWSEONLY = 0;
  CAMPAIGNSCREEN.CAMPAIGNEDITORINITIALRECORD.clear();
  CAMPAIGNSCREEN.CAMPAIGNEDITORINITIALSCRIPT.clear();
  CAMPAIGNSCREEN.CAMPAIGNEDITOREXPORTEDMAP.clear();
  for (std::string& f : CAMPAIGNSCREEN.CAMPAIGNEDITORRECORDFIELD) f.clear();
}

// What a draft holds that a refused button must leave as it was.
struct DRAFTSNAPSHOT {
  int64_t FACTION, MISSION, SHOWRULES, BROWSEONLY;
  std::string INITIALRECORD, INITIALSCRIPT, EXPORTED, SCRIPT;
  // The texts in the seven field boxes as they stand on screen, not the fields of the record built
  // from them.
  std::vector<std::string> FIELDS;
  // Compares every member. The status line is not among them, so a refused button may change its
  // message and the snapshots still match.
  bool operator==(const DRAFTSNAPSHOT&) const = default;
};

// Tests drive the editor as a player would: type() and the list selection change the widgets,
// press() and answer() run a frame, and the results are read from the captions, the shared screen
// state and the saved record. The helpers are static so that lambdas without captures can call
// them.
class CampaignEditor : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    installCatalog();
    // The exports write here, and one test checks that the folder is still empty after a refused
    // export, so it must exist from the start.
    std::filesystem::create_directories("OpenData/maps");
    resetEditorState();
    CAMPAIGNEDITORCREATE();
  }
  // The widgets go first, then the draft state and any standalone catalog, and the base fixture
  // last, in the reverse of the set-up.
  void TearDown() override {
    CAMPAIGNEDITORDESTROY();
    resetEditorState();
    CAMPAIGNCATALOGCLOSESTANDALONE();
    ReportTest::TearDown();
  }
  static WIDGET_STRUCT_* W(std::string_view id) { return GUI_FINDWIDGET(id); }
  static std::string text(std::string_view id) { return TEXTBOX_GETTEXT(W(id)); }
  static void type(std::string_view id, std::string_view value) { TEXTBOX_SETTEXT(W(id), value, false); }
  static std::string status() { return caption("campaign_edit_status"); }
  // A missing row is reported as a failure and yields an empty string, so the caller's own
  // comparison still runs.
  static std::string row(std::string_view list, int64_t r) {
    std::string item;
    EXPECT_TRUE(LISTBOX_GETITEM(W(list), r, &item));
    return item;
  }
  // One frame of the editor on a desktop canvas: laid out, then its input
  // with the button pressed (a button presses only while it shows).
  static bool press(int64_t n) {
    // The layout runs before the input because it decides which buttons show, and a hidden button
    // ignores the press.
    canvas(1280, 720);
    CAMPAIGNEDITORLAYOUT(false);
    WIDGET_STRUCT_* w = W(buttonId(n));
    EXPECT_NE(w, nullptr) << n;
    // Sets the flag a mouse click would leave, which the update below then reads. The update
    // returns true only when the press led out of the editor.
    if (w) static_cast<BUTTONDATA*>(w->DATA)->CLICKED = -1;
    return CAMPAIGNEDITORUPDATE();
  }
  // Null while no question is open, which is how the tests tell whether one was asked.
  static WIDGET_STRUCT_* question() { return W("campaign_edit_question"); }
  static std::string questionMessage() {
    const WIDGET_STRUCT_* text = CONFIRMDIALOG_GETMESSAGELABEL(question());
    return text ? GUITEXT_VIEW(*static_cast<const GUITEXT*>(text->DATA)).data() : "";
  }
  static std::string choiceCaption(int64_t choice) {
    return std::string(BUTTON_GETTEXT(CONFIRMDIALOG_GETACTIONBUTTON(question(), choice)));
  }
  // The open question answered (0 keeps the draft, 1 takes the way out),
  // then the editor's frame that reads the answer.
  static bool answer(int64_t choice) {
    WIDGET_STRUCT_* q = question();
    EXPECT_NE(q, nullptr) << "no question open";
    // The expectation above does not stop the test, so this return keeps the next line from using
    // a null dialog; false reads as "the editor was not left".
    if (!q) return false;
    CONFIRMDIALOG_ONCHOICE(CONFIRMDIALOG_GETACTIONBUTTON(q, choice));
    return CAMPAIGNEDITORUPDATE();
  }
  // "Discard draft", confirmed when it asks.
  static void discard() {
    press(CAMPAIGNEDITORDISCARDBUTTON);
    // A clean draft is discarded by the press alone, so there may be no question to answer.
    if (question()) answer(1);
  }
  // The editor opened on faction f, then its mission m through the list.
  static void openMission(int64_t f, int64_t m) {
    // Opening the editor puts the campaign's freshly read profile into the draft. The draft is
    // then clean, so the later press on "Open selection" raises no question, even when the
    // previous draft had unsaved changes.
    CAMPAIGNEDITOROPEN(f);
    // Row 0 is the campaign profile, so mission m sits in row m + 1 and m = -1 selects the
    // profile.
    EXPECT_TRUE(LISTBOX_SETSELECTEDINDEX(W("campaign_edit_missions"), m + 1));
    press(CAMPAIGNEDITOROPENBUTTON);
  }
  // The script is taken from its text box and not from the stored initial script, so unsaved
  // typing is part of the snapshot.
  static DRAFTSNAPSHOT snapshot() {
    DRAFTSNAPSHOT s{CAMPAIGNSCREEN.CAMPAIGNEDITORDRAFTFACTION,
                    CAMPAIGNSCREEN.CAMPAIGNEDITORDRAFTMISSION,
                    CAMPAIGNSCREEN.CAMPAIGNEDITORSHOWRULES,
                    CAMPAIGNSCREEN.CAMPAIGNEDITORBROWSEONLY,
                    CAMPAIGNSCREEN.CAMPAIGNEDITORINITIALRECORD,
                    CAMPAIGNSCREEN.CAMPAIGNEDITORINITIALSCRIPT,
                    CAMPAIGNSCREEN.CAMPAIGNEDITOREXPORTEDMAP,
                    text("campaign_edit_rules"),
                    {}};
    for (int64_t i = 0; i < CAMPAIGNEDITORSLOTCOUNT; ++i) s.FIELDS.push_back(text(fieldId(i)));
    return s;
  }
  // Reads the record as the player edition holds it. Where nothing was saved this is the catalog's
  // own line, so it can also show that a refused save wrote nothing.
  static std::string savedLine(int64_t f, int64_t m) {
    std::string line, script;
    EXPECT_TRUE(CAMPAIGNCATALOGEDITREAD(f, m, VDTRUE, line, script));
    return line;
  }
  // An empty result means that no script was saved for the mission, which then runs its bundled
  // one.
  static std::string savedScript(int64_t f, int64_t m) {
    std::string line, script;
    EXPECT_TRUE(CAMPAIGNCATALOGEDITREAD(f, m, VDTRUE, line, script));
    return script;
  }
  // A line has one field more than it has bars: "P|0|key" gives 3, and an empty line gives 1.
  static int64_t fieldCount(const std::string& line) { return std::count(line.begin(), line.end(), '|') + 1; }
  static std::string bundled(int64_t m) {
    std::string script;
    EXPECT_TRUE(CAMPAIGNMISSIONREADBUNDLEDSCRIPT(m, script));
    return script;
  }
};

TEST_F(CampaignEditor, SplitFillsThirteenFields) {
  struct Case { const char* what; const char* text; std::vector<std::string> fields; };
  const Case cases[] = {
      {"missing fields are empty", "P|0|key", {"P", "0", "key"}},
      {"an empty text is one empty field", "", {}},
      {"a trailing bar ends in an empty field", "a|", {"a"}},
      {"empty fields between bars", "a||c", {"a", "", "c"}},
      {"fields after the thirteenth are dropped", "0|1|2|3|4|5|6|7|8|9|10|11|12|13|14",
       {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string fields[CAMPAIGNEDITORFIELDCOUNT];
    // Every slot starts with a stale text, so a slot the split forgets to clear fails the
    // comparison.
    for (std::string& f : fields) f = "stale";
    CAMPAIGNEDITORSPLIT(c.text, fields, CAMPAIGNEDITORFIELDCOUNT);
    // Slots past the listed fields must be empty. In the last case fifteen values go in and the
    // two beyond the thirteenth vanish without spilling into another slot.
    for (int64_t i = 0; i < CAMPAIGNEDITORFIELDCOUNT; ++i)
      EXPECT_EQ(fields[i], i < static_cast<int64_t>(c.fields.size()) ? c.fields[i] : "") << i;
  }
}

TEST_F(CampaignEditor, CreatesItsWidgetsInOrderAndHidden) {
  std::vector<std::string> expected = {
      "campaign_edit_title",  "campaign_edit_status",   "campaign_edit_rule_help", "campaign_edit_factions_heading",
      "campaign_edit_missions_heading", "campaign_edit_factions", "campaign_edit_missions", "campaign_edit_rules"};
  // A label comes directly before its field. The list is compared in order, so creating all the
  // labels first and then the fields would fail.
  for (int64_t i = 0; i < CAMPAIGNEDITORSLOTCOUNT; ++i) {
    expected.push_back(labelId(i));
    expected.push_back(fieldId(i));
  }
  for (int64_t n = 0; n < CAMPAIGNEDITORBUTTONCOUNT; ++n) expected.push_back(buttonId(n));
  std::vector<std::string> found;
  // Walks the global widget list, which holds other widgets too, and keeps those with the editor's
  // prefix. An extra or missing widget is thus noticed as well as a misplaced one.
  for (const WIDGET_STRUCT_* w = WIDGET_LIST_HEAD; w; w = w->NEXT) {
    const std::string name(GUITEXT_VIEW(w->NAME));
    if (name.rfind("campaign_edit_", 0) == 0) found.push_back(name);
  }
  EXPECT_EQ(found, expected);
  // Both must be false: a widget that is hidden but enabled fails here.
  for (const std::string& id : expected) EXPECT_FALSE(shown(id) || enabled(id)) << id;
  EXPECT_EQ(caption("campaign_edit_title"), "Campaign Editor");
  EXPECT_EQ(caption("campaign_edit_rule_help"),
            "rule | trigger | policy | action | argument A | argument B | text | condition | argument | value");
  const char* captions[] = {"Open selection",     "Save player edit", "Mission rules", "Load rule template",
                            "Use bundled values", "Discard draft",    "Back",          "Export skirmish",
                            "Save standalone mission", "Browse campaigns"};
  for (int64_t n = 0; n < CAMPAIGNEDITORBUTTONCOUNT; ++n) EXPECT_EQ(caption(buttonId(n)), captions[n]) << n;
  EXPECT_EQ(TEXTBOX_GETINPUTLIMIT(W("campaign_edit_rules")), 32768);
  for (int64_t i = 0; i < CAMPAIGNEDITORSLOTCOUNT; ++i) EXPECT_EQ(TEXTBOX_GETINPUTLIMIT(W(fieldId(i))), 2048) << "no draft read yet";
  for (const char* list : {"campaign_edit_factions", "campaign_edit_missions"})
    EXPECT_EQ(LISTBOX_ROWHEIGHT(LISTBOX_DATA(W(list))), 34) << list;

  // Destroying must remove every widget by name. The fixture's tear-down destroys the editor once
  // more, so repeated calls have to be harmless.
  CAMPAIGNEDITORDESTROY();
  for (const std::string& id : expected) EXPECT_EQ(W(id), nullptr) << id;
  CAMPAIGNEDITORDESTROY();  // twice does nothing
}

TEST_F(CampaignEditor, OpeningFillsTheListsAndOpensTheProfile) {
  // An old export name is planted first, to show that opening the editor clears it.
  CAMPAIGNSCREEN.CAMPAIGNEDITOREXPORTEDMAP = "CM0101.VDM";
  CAMPAIGNEDITOROPEN(2);
  EXPECT_EQ(CAMPAIGNSCREEN.CAMPAIGNEDITOREXPORTEDMAP, "");
  ASSERT_EQ(LISTBOX_GETITEMCOUNT(W("campaign_edit_factions")), 9);
  EXPECT_EQ(row("campaign_edit_factions", 0), "Campaign 0");
  EXPECT_EQ(row("campaign_edit_factions", 8), "Campaign 8");
  EXPECT_EQ(LISTBOX_GETSELECTEDINDEX(W("campaign_edit_factions")), 2);
  // Twenty-four missions and the profile in front of them make 25 rows, so the last row, 24, holds
  // mission 23.
  ASSERT_EQ(LISTBOX_GETITEMCOUNT(W("campaign_edit_missions")), 25);
  EXPECT_EQ(row("campaign_edit_missions", 0), "Campaign profile");
  EXPECT_EQ(row("campaign_edit_missions", 1), "1. Mission 2-0");
  EXPECT_EQ(row("campaign_edit_missions", 24), "24. Mission 2-23");
  EXPECT_EQ(LISTBOX_GETSELECTEDINDEX(W("campaign_edit_missions")), 0);
  EXPECT_EQ(CAMPAIGNSCREEN.CAMPAIGNEDITORBROWSEFACTION, 2);
  EXPECT_EQ(CAMPAIGNSCREEN.CAMPAIGNEDITORDRAFTFACTION, 2);
  // Mission -1 marks the draft as the campaign's profile.
  EXPECT_EQ(CAMPAIGNSCREEN.CAMPAIGNEDITORDRAFTMISSION, -1);
  const char* labels[] = {"Campaign name",    "Protagonist",    "Organization", "Story title",
                          "Complexity label", "Specialization", "Backstory"};
  const char* fields[] = {"Campaign 2", "Captain 2",         "Fleet Office 2",        "Story 2",
                          "Tier 3",     "Specialist work 2", "Backstory of faction 2"};
  // The cursor stands at the start and there is nothing to undo: loading a record must not be a
  // step that undo takes back to the previous record's text.
  for (int64_t i = 0; i < CAMPAIGNEDITORSLOTCOUNT; ++i) {
    EXPECT_EQ(caption(labelId(i)), labels[i]) << i;
    EXPECT_EQ(text(fieldId(i)), fields[i]) << i;
    EXPECT_EQ(TEXTBOX_GETCURSORPOSITION(W(fieldId(i))), 0) << i;
    EXPECT_FALSE(TEXTBOX_CANUNDO(W(fieldId(i)))) << i;
  }
  EXPECT_EQ(CAMPAIGNSCREEN.CAMPAIGNEDITORINITIALRECORD, TESTCATALOGPROFILELINE(2));
  EXPECT_EQ(caption("campaign_edit_title"), "Campaign Editor  /  Campaign 2");
  EXPECT_EQ(status(), "Edits are saved to the player edition.");
  EXPECT_FALSE(CAMPAIGNEDITORDIRTY());

  // A saved edit of the profile names the campaign in the list from then on.
  std::string line = TESTCATALOGPROFILELINE(4);
  // 10 is the length of "Campaign 4"; the rest of the record stays as the catalog has it.
  line.replace(line.find("Campaign 4"), 10, "Edited Four");
  // This save goes straight to the catalog and past the editor, so the new name appears only once
  // the editor is opened again.
  ASSERT_TRUE(CAMPAIGNCATALOGEDITSAVE(4, -1, line, ""));
  CAMPAIGNEDITOROPEN(4);
  EXPECT_EQ(row("campaign_edit_factions", 4), "Edited Four");
  EXPECT_EQ(caption("campaign_edit_title"), "Campaign Editor  /  Edited Four");
}

TEST_F(CampaignEditor, AMissionDraftAndItsTitle) {
  CAMPAIGNEDITOROPEN(0);
  // Choosing a campaign refills the missions at once; the draft stays.
  EXPECT_TRUE(LISTBOX_SETSELECTEDINDEX(W("campaign_edit_factions"), 3));
  // The list keeps its selection by itself; the editor notices the new campaign in its next frame,
  // which is why an update runs before the missions are checked.
  EXPECT_FALSE(CAMPAIGNEDITORUPDATE());
  // The campaign being browsed and the one being edited are separate values. Selecting a row moves
  // only the first; the draft moves when "Open selection" is pressed.
  EXPECT_EQ(CAMPAIGNSCREEN.CAMPAIGNEDITORBROWSEFACTION, 3);
  EXPECT_EQ(row("campaign_edit_missions", 6), "6. Mission 3-5");
  EXPECT_EQ(CAMPAIGNSCREEN.CAMPAIGNEDITORDRAFTFACTION, 0);
  EXPECT_EQ(CAMPAIGNSCREEN.CAMPAIGNEDITORDRAFTMISSION, -1);

  // Row 6 is mission 5, because the profile takes row 0.
  EXPECT_TRUE(LISTBOX_SETSELECTEDINDEX(W("campaign_edit_missions"), 6));
  press(CAMPAIGNEDITOROPENBUTTON);
  EXPECT_EQ(CAMPAIGNSCREEN.CAMPAIGNEDITORDRAFTFACTION, 3);
  EXPECT_EQ(CAMPAIGNSCREEN.CAMPAIGNEDITORDRAFTMISSION, 5);
  const char* labels[] = {"Mission title", "Story context", "Briefing", "Mechanics mask (move = 1)",
                          "Opening radio call", "Debrief after success"};
  const char* fields[] = {"Mission 3-5", "Context 3-5", "Briefing 3-5", "3", "Radio 3-5", "Debrief 3-5"};
  for (int64_t i = 0; i < 6; ++i) {
    EXPECT_EQ(caption(labelId(i)), labels[i]) << i;
    EXPECT_EQ(text(fieldId(i)), fields[i]) << i;
  }
  EXPECT_EQ(text("campaign_edit_rules"), "");
  EXPECT_EQ(caption("campaign_edit_title"), "Campaign Editor  /  Campaign 3  /  6. Mission 3-5");
  // With nothing edited, the record rebuilt from the fields must equal the catalog line, including
  // the parts that no field shows. Otherwise opening a mission would already make it dirty.
  EXPECT_EQ(CAMPAIGNEDITORRECORD(), TESTCATALOGMISSIONLINE(3, 5));
  EXPECT_FALSE(CAMPAIGNEDITORDIRTY());
  // Maps a slot on screen to its place in the record. The radio call is slot 4 but record field
  // 12, and the debrief slot 5 but field 11, so the two swap order. A mission fills six slots and
  // the seventh has no record field, hence -1.
  const int64_t expectedIndex[] = {4, 5, 6, 9, 12, 11, -1};
  for (int64_t i = 0; i < CAMPAIGNEDITORSLOTCOUNT; ++i) EXPECT_EQ(CAMPAIGNEDITORFIELDINDEX(i), expectedIndex[i]) << i;
}

TEST_F(CampaignEditor, TheRecordLineFromTheFields) {
  struct Case {
    const char* what;
    int64_t slot;
    const char* typed;
    bool dirty;
    int64_t fields;  // of the line made
    const char* field;  // the record field it gives
  };
  // The texts are normalized before they are compared. A carriage return with its line feed
  // becomes a single space, and spaces at the ends are cut, so "Mission 1-3 " is unchanged. A lone
  // line break becomes a space, is cut to nothing and so differs from the old briefing.
  const Case cases[] = {
      {"a typed line break saves as a space", 0, "First\r\nLaunch", true, 13, "First Launch"},
      {"a trailing space is not a change", 0, "Mission 1-3 ", false, 13, "Mission 1-3"},
      {"spaces at both ends go", 1, "  Context 1-3  ", false, 13, "Context 1-3"},
      {"only a line break left is empty", 2, "\n", true, 13, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    openMission(1, 3);
    type(fieldId(c.slot), c.typed);
    EXPECT_EQ(CAMPAIGNEDITORDIRTY(), c.dirty);
    // Building the line also serves the check below, which reads the separate fields from the
    // shared screen state.
    const std::string line = CAMPAIGNEDITORRECORD();
    EXPECT_EQ(fieldCount(line), c.fields);
    EXPECT_EQ(CAMPAIGNSCREEN.CAMPAIGNEDITORRECORDFIELD[CAMPAIGNEDITORFIELDINDEX(c.slot)], c.field);
    discard();
  }
}

TEST_F(CampaignEditor, DebriefAndRadioCallAreWrittenTogether) {
  struct Case { const char* what; const char* radio; const char* debrief; int64_t fields; const char* tail; };
  // The last two record fields are optional and stand after the "-1" in field 10. With both empty
  // they are left off; with one filled both are written, because a radio call in field 12 needs
  // field 11 before it, even if empty.
  const Case cases[] = {
      {"both empty: an 11-field line", "", "", 11, "|-1"},
      {"a radio call alone: both written", "Radio only", "", 13, "|-1||Radio only"},
      {"a debrief alone: both written", "", "Debrief only", 13, "|-1|Debrief only|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    openMission(1, 2);
    // Both slots are typed on every round, since the mission still holds what the previous case
    // saved.
    type(fieldId(4), c.radio);
    type(fieldId(5), c.debrief);
    press(CAMPAIGNEDITORSAVEBUTTON);
    EXPECT_EQ(status(), "Saved. Switch to the player edition at the main menu to play your changes.");
    const std::string line = savedLine(1, 2);
    EXPECT_EQ(fieldCount(line), c.fields) << line;
    // Only the end of the line is compared, and the field count above rules out extra empty
    // fields.
    EXPECT_EQ(line.substr(line.size() - std::string(c.tail).size()), c.tail) << line;
    EXPECT_FALSE(CAMPAIGNEDITORDIRTY());
  }
}

TEST_F(CampaignEditor, ExportsOfADirtyDraftOnlySetTheStatus) {
  // Exports are made from the saved record. A dirty draft is refused so that the file cannot
  // silently lack the changes seen on screen.
  for (const int64_t button : {CAMPAIGNEDITORSKIRMISHBUTTON, CAMPAIGNEDITORSTANDALONEBUTTON}) {
    SCOPED_TRACE(button);
    openMission(2, 1);
    type(fieldId(0), "Renamed");
    const DRAFTSNAPSHOT before = snapshot();
    EXPECT_FALSE(press(button));
    EXPECT_EQ(status(), "Save the player edit first so the file includes your changes.");
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(question(), nullptr) << "an export loses nothing: it asks nothing";
    EXPECT_TRUE(std::filesystem::is_empty("OpenData/maps"));
  }
}

// Every way out of a draft with unsaved changes asks first: "Keep editing"
// leaves the draft, its status and the editor exactly as they were; the
// other choice takes the way out. A draft without changes goes at once. The
// question takes the editor's input while it is open.
TEST_F(CampaignEditor, EveryWayOutOfADirtyDraftAsksFirst) {
  struct Case {
    const char* what;
    int64_t button;
    const char* title;
    const char* leave;
    bool leaves;          // the editor is left
    int64_t mission;      // the draft's mission afterwards
    const char* field0;   // its first field afterwards
    const char* status;   // its status afterwards
  };
  // Leaving with "Back" keeps the renamed draft in the screen state, so its row still expects
  // "Renamed". The other three load something else: mission 9, the bundled title or the saved one.
  // Three different titles tell a wrong source apart.
  const Case cases[] = {
      {"Back", CAMPAIGNEDITORBACKBUTTON, "Leave the editor?", "Discard and leave", true, 1, "Renamed", nullptr},
      {"Open selection", CAMPAIGNEDITOROPENBUTTON, "Open another record?", "Discard and open", false, 9,
       "Mission 2-9", "Edits are saved to the player edition."},
      {"Use bundled values", CAMPAIGNEDITORBUNDLEDBUTTON, "Load the bundled values?", "Discard and load", false, 1,
       "Mission 2-1", "Bundled values loaded into the draft. Save to apply them to the player edition."},
      {"Discard draft", CAMPAIGNEDITORDISCARDBUTTON, "Discard the draft?", "Discard draft", false, 1, "Saved title",
       "Edits are saved to the player edition."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A saved edit, so that the saved state and the bundled values differ.
    openMission(2, 1);
    type(fieldId(0), "Saved title");
    press(CAMPAIGNEDITORSAVEBUTTON);
    ASSERT_FALSE(CAMPAIGNEDITORDIRTY()) << status();
    type(fieldId(0), "Renamed");
    // Row 10 is mission 9. "Open selection" takes it, while the other buttons must ignore the
    // selection and stay with mission 1.
    EXPECT_TRUE(LISTBOX_SETSELECTEDINDEX(W("campaign_edit_missions"), 10));
    EXPECT_FALSE(CAMPAIGNEDITORUPDATE());  // the frame that sees the typing
    // Taken after the frame above, because that frame turns the status into the record's budget;
    // an earlier copy would not match later.
    const DRAFTSNAPSHOT before = snapshot();
    const std::string statusBefore = status();
    EXPECT_EQ(statusBefore.rfind("This record holds ", 0), 0u) << "the typing shows the record's budget";

    // The first press only opens the question and returns false, even for "Back", which would
    // otherwise leave.
    EXPECT_FALSE(press(c.button));
    ASSERT_NE(question(), nullptr) << "not asked";
    EXPECT_EQ(SUBWINDOW_GETTITLE(CONFIRMDIALOG_GETWINDOW(question())), c.title);
    EXPECT_EQ(questionMessage(), "Your changes to this draft have not been saved.");
    EXPECT_EQ(choiceCaption(0), "Keep editing");
    EXPECT_EQ(choiceCaption(1), c.leave);
    EXPECT_EQ(snapshot(), before) << "nothing changes while it asks";
    // Another button while the question is open does nothing.
    EXPECT_FALSE(press(CAMPAIGNEDITORSAVEBUTTON));
    // The save button was pressed behind the question, so the new title must not have reached the
    // saved record.
    EXPECT_EQ(savedLine(2, 1).find("Renamed"), std::string::npos);

    EXPECT_FALSE(answer(0));
    EXPECT_EQ(question(), nullptr) << "answered, the question goes";
    EXPECT_EQ(snapshot(), before) << "Keep editing keeps the draft";
    EXPECT_EQ(status(), statusBefore);
    EXPECT_TRUE(CAMPAIGNEDITORDIRTY());

    // "Keep editing" remembers no decision: the same button has to ask again before the other
    // choice can be taken.
    EXPECT_FALSE(press(c.button));
    EXPECT_EQ(answer(1), c.leaves);
    EXPECT_EQ(question(), nullptr);
    EXPECT_EQ(CAMPAIGNSCREEN.CAMPAIGNEDITORDRAFTMISSION, c.mission);
    EXPECT_EQ(text(fieldId(0)), c.field0);
    if (c.leaves) {
      EXPECT_FALSE(shown("campaign_edit_title")) << "left, the editor is hidden";
    } else {
      EXPECT_EQ(status(), c.status);
    }
  }
  // Without unsaved changes each way goes at once.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " of a clean draft");
    openMission(2, 1);
    EXPECT_TRUE(LISTBOX_SETSELECTEDINDEX(W("campaign_edit_missions"), 10));
    EXPECT_EQ(press(c.button), c.leaves);
    EXPECT_EQ(question(), nullptr);
    EXPECT_EQ(CAMPAIGNSCREEN.CAMPAIGNEDITORDRAFTMISSION, c.mission);
  }
  // A script typed into the script view is a change as well.
  openMission(2, 1);
  // The mission has no saved script, so its bundled script typed in full is a change too, although
  // it matches what the mission would run anyway.
  type("campaign_edit_rules", bundled(1));
  EXPECT_TRUE(CAMPAIGNEDITORDIRTY());
  EXPECT_FALSE(press(CAMPAIGNEDITORBACKBUTTON));
  EXPECT_NE(question(), nullptr);
}

TEST_F(CampaignEditor, EveryStatusText) {
  struct Case {
    const char* what;
    // A plain function pointer takes only lambdas without captures, so the rows reach the editor
    // through the fixture's static helpers. It runs after the mission is open and before the
    // button is pressed.
    void (*prepare)();
    int64_t button;
    std::string status;
  };
  // All rows work on campaign 1, mission 4. File names count both from 1 with two digits, giving
  // CM0205 for the standalone export and MS0205 for the skirmish. The player file in the messages
  // uses the numbers from 0 for the mission, as in "1-4".
  const Case cases[] = {
      {"a record that cannot be read", [] { EXPECT_TRUE(LISTBOX_SETSELECTEDINDEX(W("campaign_edit_missions"), -1)); },
       CAMPAIGNEDITOROPENBUTTON, "The campaign catalog could not be read."},
      {"a record read", [] {}, CAMPAIGNEDITORDISCARDBUTTON, "Edits are saved to the player edition."},
      {"rules that do not parse", [] { type("campaign_edit_rules", "not|a|rule"); }, CAMPAIGNEDITORSAVEBUTTON,
       "Invalid mission rules. Check the rule fields or load the template."},
      {"rules of comments only", [] { type("campaign_edit_rules", "# nothing\n"); }, CAMPAIGNEDITORSAVEBUTTON,
       "Invalid mission rules. Check the rule fields or load the template."},
      {"a save", [] { type(fieldId(0), "Changed"); }, CAMPAIGNEDITORSAVEBUTTON,
       "Saved. Switch to the player edition at the main menu to play your changes."},
      {"a bar typed into a field", [] { type(fieldId(0), "Split|title"); }, CAMPAIGNEDITORSAVEBUTTON,
       "Save failed. The mission title must be 1 to 64 printable characters, without \"|\"."},
      {"a mechanics mask that is no number", [] { type(fieldId(3), "many"); }, CAMPAIGNEDITORSAVEBUTTON,
       "Save failed. The mechanics mask must be an odd number from 1 to 511 (move = 1)."},
      {"a template into empty rules", [] { press(CAMPAIGNEDITORVIEWBUTTON); }, CAMPAIGNEDITORTEMPLATEBUTTON,
       "Template loaded into the draft. An empty rules field uses the bundled rules."},
      {"a template over rules",
       [] {
         // The template button belongs to the rules view, so that view is opened before the button
         // is pressed.
         press(CAMPAIGNEDITORVIEWBUTTON);
         type("campaign_edit_rules", "x");
       },
       CAMPAIGNEDITORTEMPLATEBUTTON, "Clear the rules field before loading a template."},
      {"bundled values", [] {}, CAMPAIGNEDITORBUNDLEDBUTTON,
       "Bundled values loaded into the draft. Save to apply them to the player edition."},
      {"an export of a dirty draft", [] { type(fieldId(2), "New briefing"); }, CAMPAIGNEDITORSKIRMISHBUTTON,
       "Save the player edit first so the file includes your changes."},
      {"a standalone export", [] {}, CAMPAIGNEDITORSTANDALONEBUTTON,
       "Exported CM0205.VDM. Open it in Custom Game or host it from Multiplayer."},
      {"a skirmish export", [] {}, CAMPAIGNEDITORSKIRMISHBUTTON,
       "Exported MS0205.VDM. Open it in Custom Game or host it from Multiplayer."},
      {"an export with no maps folder",
       [] {
         // The folder is replaced by a file of the same name, so the export cannot create the
         // folder again and has to report it.
         std::filesystem::remove_all("OpenData/maps");
         std::ofstream("OpenData/maps") << "not a folder";
       },
       CAMPAIGNEDITORSTANDALONEBUTTON,
       "Could not save the standalone scenario in OpenData/maps. Could not save OpenData/maps/CM0205.VDM: a file "
       "stands where a folder should be."},
      {"a skirmish export onto a full disk",
       [] { ATOMICFILESETFAULTHOOK([](ATOMICFILESTEP step) { return step == ATOMICFILESTEP::WRITE ? ENOSPC : 0; }); },
       CAMPAIGNEDITORSKIRMISHBUTTON,
       "Could not save the skirmish map in OpenData/maps. Could not write OpenData/maps/MS0205.VDM: No space left on "
       "device."},
      {"a save onto a full disk",
       [] {
         // The hook fails the write step alone with "no space left" and lets the other steps pass,
         // so the message is that of a full disk without filling one.
         type(fieldId(0), "Changed");
         ATOMICFILESETFAULTHOOK([](ATOMICFILESTEP step) { return step == ATOMICFILESTEP::WRITE ? ENOSPC : 0; });
       },
       CAMPAIGNEDITORSAVEBUTTON, "Save failed. Could not write build/campaign-player-1-4.vdc: No space left on device."},
      {"a save with a file where the player folder should be",
       [] {
         // The draft is changed first, then a plain file takes the name of the folder that the
         // save needs.
         type(fieldId(0), "Changed");
         std::ofstream("build") << "not a folder";
       },
       CAMPAIGNEDITORSAVEBUTTON,
       "Save failed. Could not save build/campaign-player-1-4.vdc: a file stands where a folder should be."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row starts without saved edits and with an empty maps folder. Earlier rows may have
    // left a plain file under either name; remove_all deletes a file as well as a folder, so the
    // directory can be created again.
    std::filesystem::remove_all("build");
    std::filesystem::remove_all("OpenData/maps");
    std::filesystem::create_directories("OpenData/maps");
    CAMPAIGNCATALOGUSEPLAYEREDITION(0);
    openMission(1, 4);
    c.prepare();
    press(c.button);
    // Cleared before the next row, whose saves would otherwise fail with the same error.
    ATOMICFILESETFAULTHOOK(nullptr);
    EXPECT_EQ(status(), c.status);
  }
  // The last row leaves "build" behind as a plain file.
  std::filesystem::remove_all("build");
}

// Every field of both drafts takes no more characters than its save accepts
// (the short ones on one line that scrolls sideways), saves a text at that
// limit of the widest letters, and a save it refuses names the field and
// its rule, leaving the saved record as it was.
TEST_F(CampaignEditor, EveryFieldTakesWhatItsSaveAcceptsAndARefusalNamesIt) {
  const std::string TEXT = " must be 1 to ", PRINTABLE = " printable characters, without \"|\".";
  struct Case {
    int64_t mission;  // -1: the profile
    int64_t slot;
    int64_t limit;
    bool oneLine;
    const char* refused;  // what the save refuses in this field
    std::string rule;     // the refusal after "Save failed. "
  };
  // The refusal text is built from the field's name and limit, so required("campaign name", 48)
  // ends in "must be 1 to 48 printable characters" and the note about the bar.
  const auto required = [&](const char* name, int64_t limit) {
    return std::string("The ") + name + TEXT + std::to_string(limit) + PRINTABLE;
  };
  // The two optional texts share the limit of 512, and an empty text is accepted for them.
  const auto optional = [&](const char* name) {
    return std::string("The ") + name + " may be empty or up to 512" + PRINTABLE;
  };
  const std::string mask = "The mechanics mask must be an odd number from 1 to 511 (move = 1).";
  // The refused texts cover the different rules: an empty required field, a bar that would split
  // the record, a tab, an even mask and bytes beyond ASCII.
  const Case cases[] = {
      {-1, 0, 48, true, "", required("campaign name", 48)},
      {-1, 1, 48, true, "Two|parts", required("protagonist", 48)},
      {-1, 2, 64, true, "", required("organization", 64)},
      {-1, 3, 64, true, "Tab\there", required("story title", 64)},
      {-1, 4, 32, true, "", required("complexity label", 32)},
      {-1, 5, 160, false, "", required("specialization", 160)},
      {-1, 6, 768, false, "", required("backstory", 768)},
      {4, 0, 64, true, "", required("mission title", 64)},
      {4, 1, 512, false, "", required("story context", 512)},
      {4, 2, 768, false, "a|b", required("briefing", 768)},
      {4, 3, 3, true, "2", mask},
      {4, 4, 512, false, "a|b", optional("opening radio call")},
      {4, 5, 512, false, "caf\xC3\xA9", optional("debrief after success")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mission " << c.mission << " slot " << c.slot);
    // Each field on the catalog's record: the rows' saves do not add up.
    std::filesystem::remove_all("build");
    CAMPAIGNCATALOGUSEPLAYEREDITION(0);
    openMission(3, c.mission);
    WIDGET_STRUCT_* box = W(fieldId(c.slot));
    // The limit belongs to the record that is open: slot 0 takes 48 characters for a profile and
    // 64 for a mission.
    EXPECT_EQ(TEXTBOX_GETINPUTLIMIT(box), c.limit);
    EXPECT_EQ(box->CONSUMESENTER, c.oneLine ? 0 : -1) << "a one-line field does not take Enter";
    // Typed over the whole field, one character more than the limit: the
    // field keeps the limit, and the save takes it.
    const std::string longest = c.slot == 3 && c.mission >= 0 ? std::string("5111") : std::string(c.limit + 1, 'W');
    // The whole text is selected and replaced, so the limit alone decides what stays. Forty-nine
    // letters leave 48 in the campaign name; "5111" leaves "511" in the mask, which is odd and the
    // highest value allowed.
    ASSERT_TRUE(TEXTBOX_SETSELECTIONRANGE(box, 0, TEXTBOX_GETTEXTLENGTH(box)));
    std::string typed = longest;
    ASSERT_TRUE(TEXTBOX_REPLACESELECTION(box, typed));
    EXPECT_EQ(text(fieldId(c.slot)), longest.substr(0, static_cast<size_t>(c.limit)));
    press(CAMPAIGNEDITORSAVEBUTTON);
    EXPECT_EQ(status(), "Saved. Switch to the player edition at the main menu to play your changes.");
    // The bar in front ties the match to the start of a field.
    EXPECT_NE(savedLine(3, c.mission).find("|" + longest.substr(0, static_cast<size_t>(c.limit))), std::string::npos);

    // Read after the accepted save, so the comparison below shows that the refusal kept that save
    // and did not fall back to the catalog.
    const std::string saved = savedLine(3, c.mission);
    type(fieldId(c.slot), c.refused);
    press(CAMPAIGNEDITORSAVEBUTTON);
    EXPECT_EQ(status(), "Save failed. " + c.rule);
    EXPECT_EQ(savedLine(3, c.mission), saved) << "a refused save writes nothing";
    EXPECT_TRUE(CAMPAIGNEDITORDIRTY());
  }
  // Every field at its own limit (title 64, story 512, briefing 768, radio
  // call 512, debrief 512), a mission's texts are too long for one record
  // together: the save names the fields and by how much the record is over.
  std::filesystem::remove_all("build");
  CAMPAIGNCATALOGUSEPLAYEREDITION(0);
  openMission(3, 6);
  std::string fields[CAMPAIGNEDITORFIELDCOUNT];
  // Splitting the catalog line supplies the record fields that the editor does not show, which
  // also count towards the record's length.
  CAMPAIGNEDITORSPLIT(TESTCATALOGMISSIONLINE(3, 6), fields, CAMPAIGNEDITORFIELDCOUNT);
  // Pairs a slot on screen with its place in the record. The limits add up to 2368 characters,
  // more than 2048 before the other fields and the bars are counted.
  const struct {
    int64_t slot, field;
    size_t limit;
  } full[] = {{0, 4, 64}, {1, 5, 512}, {2, 6, 768}, {4, 12, 512}, {5, 11, 512}};
  for (const auto& f : full) {
    ASSERT_EQ(TEXTBOX_GETINPUTLIMIT(W(fieldId(f.slot))), static_cast<int64_t>(f.limit));
    fields[f.field] = std::string(f.limit, 'W');
    type(fieldId(f.slot), fields[f.field]);
  }
  // Joins the fields again as the record would be written, so the overrun is worked out here and
  // not copied from the editor's message.
  std::string line = fields[0];
  for (int64_t i = 1; i < CAMPAIGNEDITORFIELDCOUNT; ++i) line += "|" + fields[i];
  // Stops the test if the line is not too long, since the unsigned subtraction below would wrap
  // around to a huge number.
  ASSERT_GT(line.size(), 2048u);
  const std::string over = std::to_string(line.size() - 2048);
  const std::string budget = "The texts are " + over +
                             " characters over the 2048 this record holds: title 64, story 512, briefing 768, radio "
                             "call 512, debrief 512.";
  EXPECT_FALSE(CAMPAIGNEDITORUPDATE());
  EXPECT_EQ(status(), budget) << "said as it is typed";
  press(CAMPAIGNEDITORSAVEBUTTON);
  EXPECT_EQ(status(), "Save failed. " + budget);
  EXPECT_EQ(savedLine(3, 6), TESTCATALOGMISSIONLINE(3, 6));
  // On a phone, upright or sideways, the fields and their lengths stay whole
  // in the status's two lines; the sentence before them gives way.
  const std::string fieldsOver = "title 64, story 512, briefing 768, radio call 512, debrief 512.";
  // The label is refitted after the layout because its width decides how much of the sentence
  // stays.
  for (const auto& [w, h] : {std::pair<int64_t, int64_t>{390, 844}, {844, 390}, {360, 640}}) {
    SCOPED_TRACE(testing::Message() << w << " x " << h);
    canvas(w, h);
    CAMPAIGNEDITORLAYOUT(true);
    CLIENTREFITLABELCAUSES();
    const std::string shown = status();
    // Keeps the start of the substring below from wrapping when the status is shorter than the
    // field list.
    ASSERT_GE(shown.size(), fieldsOver.size());
    EXPECT_EQ(shown.substr(shown.size() - fieldsOver.size()), fieldsOver) << shown;
    const WIDGET_STRUCT_* label = W("campaign_edit_status");
    EXPECT_LE(CLIENTWRAPPEDLINECOUNT(shown, label->WIDTH, 0), 2) << shown;
    EXPECT_LE(label->X + label->WIDTH, w);
  }
  canvas(1280, 720);
  // Back at desktop width the full sentence returns, so the short phone version must be only a
  // display form and the complete text has to be kept somewhere.
  CAMPAIGNEDITORLAYOUT(false);
  CLIENTREFITLABELCAUSES();
  EXPECT_EQ(status(), "Save failed. " + budget) << "the desktop's room holds it whole again";
  // Shortened by exactly as much, the record fits and the save takes it.
  const std::string briefing(768 - (line.size() - 2048), 'W');
  // The briefing gives up exactly the overrun, which brings the record to 2048. The limit is
  // inclusive: 0 characters left still saves.
  type(fieldId(2), briefing);
  EXPECT_FALSE(CAMPAIGNEDITORUPDATE());
  EXPECT_EQ(status(), "This record holds 2048 of its 2048 characters; 0 left.");
  press(CAMPAIGNEDITORSAVEBUTTON);
  EXPECT_EQ(status(), "Saved. Switch to the player edition at the main menu to play your changes.");
  EXPECT_EQ(savedLine(3, 6).size(), 2048u);
  std::filesystem::remove_all("build");
}

TEST_F(CampaignEditor, SavingStoresTheDraftAndNamesItInTheLists) {
  openMission(5, 7);
  // The line break becomes a space and the outer spaces go, so both the record and the list read
  // "Renamed watch".
  type(fieldId(0), "  Renamed\nwatch ");
  type("campaign_edit_rules", bundled(7));
  press(CAMPAIGNEDITORSAVEBUTTON);
  ASSERT_EQ(status(), "Saved. Switch to the player edition at the main menu to play your changes.");
  std::string expected = TESTCATALOGMISSIONLINE(5, 7);
  // 11 is the length of "Mission 5-7"; no other part of the record may change.
  expected.replace(expected.find("Mission 5-7"), 11, "Renamed watch");
  EXPECT_EQ(savedLine(5, 7), expected);
  EXPECT_EQ(savedScript(5, 7), bundled(7));
  // A save makes the stored line and script the new starting point, and the draft is clean because
  // it is compared with them.
  EXPECT_EQ(CAMPAIGNSCREEN.CAMPAIGNEDITORINITIALRECORD, expected);
  EXPECT_EQ(CAMPAIGNSCREEN.CAMPAIGNEDITORINITIALSCRIPT, bundled(7));
  EXPECT_FALSE(CAMPAIGNEDITORDIRTY());
  // Mission 7 stands in row 8, after the profile, and is numbered from 1.
  EXPECT_EQ(row("campaign_edit_missions", 8), "8. Renamed watch");
  EXPECT_EQ(caption("campaign_edit_title"), "Campaign Editor  /  Campaign 5  /  8. Renamed watch");

  // A mission saved while another campaign's missions are listed leaves
  // that list alone.
  type(fieldId(0), "Again");
  EXPECT_TRUE(LISTBOX_SETSELECTEDINDEX(W("campaign_edit_factions"), 6));
  // This frame lets the editor take up campaign 6 and refill the mission list; the draft stays on
  // campaign 5.
  CAMPAIGNEDITORUPDATE();
  press(CAMPAIGNEDITORSAVEBUTTON);
  // The saved draft would also belong in row 8, so a list updated without looking at the browsed
  // campaign would show the wrong name here.
  EXPECT_EQ(row("campaign_edit_missions", 8), "8. Mission 6-7");

  // A profile save renames the campaign's row.
  EXPECT_TRUE(LISTBOX_SETSELECTEDINDEX(W("campaign_edit_missions"), 0));
  // The draft was saved just before, so it is clean and opening the profile asks nothing.
  press(CAMPAIGNEDITOROPENBUTTON);
  ASSERT_EQ(CAMPAIGNSCREEN.CAMPAIGNEDITORDRAFTMISSION, -1);
  type(fieldId(0), "Sixth Fleet");
  press(CAMPAIGNEDITORSAVEBUTTON);
  EXPECT_EQ(row("campaign_edit_factions", 6), "Sixth Fleet");
  EXPECT_EQ(caption("campaign_edit_title"), "Campaign Editor  /  Sixth Fleet");

  // A refused save keeps the draft dirty and the file as it was.
  type(fieldId(0), "Bad|name");
  press(CAMPAIGNEDITORSAVEBUTTON);
  EXPECT_TRUE(CAMPAIGNEDITORDIRTY());
  // A profile has eleven fields. Had the bar in the name been written, the line would count
  // twelve.
  EXPECT_EQ(fieldCount(savedLine(6, -1)), 11);
  EXPECT_NE(savedLine(6, -1).find("Sixth Fleet"), std::string::npos);
}

TEST_F(CampaignEditor, BundledValuesAndDiscardingTheDraft) {
  openMission(3, 9);
  type("campaign_edit_rules", bundled(9));
  type(fieldId(1), "Edited context");
  press(CAMPAIGNEDITORSAVEBUTTON);
  ASSERT_EQ(savedScript(3, 9), bundled(9));

  // The catalog's record and an empty script: dirty against the saved edit.
  press(CAMPAIGNEDITORBUNDLEDBUTTON);
  // The bundled state of a mission has no script of its own, so the rules box is emptied as well
  // as the fields reset.
  EXPECT_EQ(text("campaign_edit_rules"), "");
  EXPECT_EQ(text(fieldId(1)), "Context 3-9");
  EXPECT_TRUE(CAMPAIGNEDITORDIRTY());
  // Discarding goes back to the saved edit.
  discard();
  // Discarding reads the saved edit again, both record and script, and not the catalog.
  EXPECT_EQ(text(fieldId(1)), "Edited context");
  EXPECT_EQ(text("campaign_edit_rules"), bundled(9));
  EXPECT_FALSE(CAMPAIGNEDITORDIRTY());
  // Saved from the bundled values, the mission runs its default script again.
  press(CAMPAIGNEDITORBUNDLEDBUTTON);
  press(CAMPAIGNEDITORSAVEBUTTON);
  // Saving the emptied box removes the mission's own script, so the values match the catalog's
  // again.
  EXPECT_EQ(savedScript(3, 9), "");
  EXPECT_EQ(savedLine(3, 9), TESTCATALOGMISSIONLINE(3, 9));
  EXPECT_FALSE(CAMPAIGNEDITORDIRTY());
}

TEST_F(CampaignEditor, ATemplateGoesOnlyIntoEmptyRules) {
  openMission(0, 4);
  press(CAMPAIGNEDITORVIEWBUTTON);
  press(CAMPAIGNEDITORTEMPLATEBUTTON);
  EXPECT_EQ(text("campaign_edit_rules"), bundled(4));
  // A loaded template leaves no undo step, like a loaded record.
  EXPECT_FALSE(TEXTBOX_CANUNDO(W("campaign_edit_rules")));
  type("campaign_edit_rules", "# mine");
  const DRAFTSNAPSHOT before = snapshot();
  press(CAMPAIGNEDITORTEMPLATEBUTTON);
  // The refusal may change only the status, which the snapshot leaves out.
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(status(), "Clear the rules field before loading a template.");
}

// Bundled values that cannot be read are not announced as loaded: the
// read's own failure stays in the status line and the draft is kept.
TEST_F(CampaignEditor, BundledValuesThatCannotBeReadSayNothingLoaded) {
  openMission(2, 2);
  type(fieldId(0), "Kept");
  // Deleting the file is not enough while the catalog is held in memory; the reset below makes the
  // next read go to the missing file.
  std::filesystem::remove(CONTENTLIBRARYCAMPAIGNCATALOGPATH());
  CAMPAIGNCATALOGRESETFORTESTS();
  const DRAFTSNAPSHOT before = snapshot();
  press(CAMPAIGNEDITORBUNDLEDBUTTON);
  answer(1);  // the draft has a change: it asks first
  EXPECT_EQ(status(), "The campaign catalog could not be read.");
  EXPECT_EQ(snapshot(), before);
}

TEST_F(CampaignEditor, ExportsTheSavedMissionAndRemembersItsName) {
  // Campaign 2 and mission 4 are counted from 1 in the file name, which gives 0305.
  openMission(2, 4);
  type(fieldId(0), "Exported watch");
  press(CAMPAIGNEDITORSAVEBUTTON);
  press(CAMPAIGNEDITORSTANDALONEBUTTON);
  ASSERT_EQ(CAMPAIGNSCREEN.CAMPAIGNEDITOREXPORTEDMAP, "CM0305.VDM");
  auto map = std::make_unique<VARDANEMAPSTATE>();
  ASSERT_TRUE(VARDANEMAPLOAD(*map, "OpenData/maps/CM0305.VDM"));
  // The standalone scenario is a version 2 map that carries the campaign record in its trailing
  // text. The skirmish further down is version 1 and takes the briefing as its description.
  EXPECT_EQ(map->VERSION, 2);
  EXPECT_EQ(map->NAME, "Exported watch");
  EXPECT_NE(map->TRAILINGTEXT.find("|Exported watch|"), std::string::npos);
  // Exporting only writes the file; it must not switch the client to the standalone scenario.
  EXPECT_EQ(PRESENTATION.STANDALONEACTIVE, 0);

  press(CAMPAIGNEDITORSKIRMISHBUTTON);
  EXPECT_EQ(CAMPAIGNSCREEN.CAMPAIGNEDITOREXPORTEDMAP, "MS0305.VDM");
  ASSERT_TRUE(VARDANEMAPLOAD(*map, "OpenData/maps/MS0305.VDM"));
  EXPECT_EQ(map->VERSION, 1);
  EXPECT_EQ(map->DESCRIPTION, "Briefing 2-4");
  // A failed export keeps the name of the last good one.
  std::filesystem::remove_all("OpenData/maps");
  // A file in place of the folder makes the export fail, and the name kept from before is still
  // that of the skirmish map.
  std::ofstream("OpenData/maps") << "not a folder";
  press(CAMPAIGNEDITORSTANDALONEBUTTON);
  EXPECT_EQ(CAMPAIGNSCREEN.CAMPAIGNEDITOREXPORTEDMAP, "MS0305.VDM");
}

}  // namespace
