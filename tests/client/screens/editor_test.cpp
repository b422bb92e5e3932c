// The editor screen with the map editor: the shared procedures (transform,
// captions, compatibility file names, text fields, property line, the two
// lists, show and hide), the entries from the custom game screen, and the
// input step's edits, each refusal leaving the model as it was.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

#include "client/operations/operationsstate.h"
#include "client/presentation/editorscreen.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/widgetaccess.h"
#include "client/screens/customgamefixture.h"
#include "client/screens/editor.h"
#include "common/atomicfile.h"
#include "gui/widgets/confirmdialog.h"
#include "gui/core/focus.h"
#include "gui/core/guialloc.h"
#include "gui/textbox/textbox.h"
#include "gui/widgets/listbox.h"
#include "gui/widgets/subwindow.h"
#include "maps/mapeditor.h"
#include "maps/mapwriter.h"
#include "platform/drawrecord.h"
#include "platform/input.h"
#include "platform/text.h"
#include "rules/gamestate.h"
#include "ships/setup.h"
#include "support/scratch.h"

namespace {

// A folder of this test's own to save in, left again at the end.
class SCRATCHFOLDER {
 public:
  SCRATCHFOLDER() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder = scratchFolderFor(std::string("EditorScreen.") + info->name());
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    std::filesystem::create_directories(folder / "OpenData" / "maps", error);
    previous = std::filesystem::current_path();
    std::filesystem::current_path(folder, error);
  }
  ~SCRATCHFOLDER() {
    std::error_code error;
    std::filesystem::current_path(previous, error);
    std::filesystem::remove_all(folder, error);
  }

 private:
  std::filesystem::path folder, previous;
};

bool sameEditor(const VARDANEMAPEDITORSTATE& a, const VARDANEMAPEDITORSTATE& b) {
  if (a.SELECTED != b.SELECTED || a.PATH != b.PATH || a.MODIFIED != b.MODIFIED) return false;
  const VARDANEMAPSTATE &m = a.MAP, &n = b.MAP;
  if (m.NAME != n.NAME || m.DESCRIPTION != n.DESCRIPTION || m.OBJECTCOUNT != n.OBJECTCOUNT ||
      m.SLOTCOUNT != n.SLOTCOUNT)
    return false;
  for (int64_t i = 0; i < VARDANEMAPMAXSLOTS; ++i)
    if (m.SLOTTEAM[i] != n.SLOTTEAM[i] || m.SLOTCONTROLLER[i] != n.SLOTCONTROLLER[i] ||
        m.SLOTSTABLEID[i] != n.SLOTSTABLEID[i])
      return false;
  for (int64_t i = 0; i < m.OBJECTCOUNT; ++i) {
    const VARDANEMAPOBJECT &o = m.OBJECTS[i], &p = n.OBJECTS[i];
    if (o.STABLEID != p.STABLEID || o.KIND != p.KIND || o.TEAM != p.TEAM || o.TAGS != p.TAGS || o.X != p.X ||
        o.Y != p.Y || o.NAME != p.NAME || o.TEMPLATECODE != p.TEMPLATECODE || o.SCANPROFILE != p.SCANPROFILE)
      return false;
  }
  return true;
}

class EditorScreen : public CustomGameTest {
 protected:
  void SetUp() override {
    CustomGameTest::SetUp();
    EDITORCREATEWIDGETS();
    CLIENTLAYOUTMAPEDITORFORGET();
    VARDANEMAPEDITORINITIALIZE(CLIENT.MAPEDITOR);
    INPUT_MOCKMOUSE(-1, -1, 0, 0);
  }
  void TearDown() override {
    CLIENTLAYOUTMAPEDITORFORGET();
    GUI_SETALLOCATIONHOOK(nullptr);
    CustomGameTest::TearDown();
  }
  // One frame of the editor screen as the frame loop runs it (in the phone
  // layout when asked); the mouse buttons are remembered at its end.
  void editorFrame(bool phone = false) {
    CLIENT.FRAME = CLIENTFRAMEVALUES{};
    CLIENT.FRAME.EDITORCOMPACTLAYOUT = phone ? -1 : 0;
    INPUT_UPDATE();
    EDITORSHOWWIDGETS(CLIENT.CURRENTSCREEN == SCREENEDITOR);
    EDITORPRESENT();
    EDITORINPUT();
    const int64_t buttons = INPUT_MOUSEBUTTONS();
    CLIENT.MOUSELEFTWASDOWN = (buttons & 1) ? -1 : 0;
    OPERATIONSSTATE.MOUSERIGHTWASDOWN = (buttons & 2) ? -1 : 0;
  }
  static void mouse(int64_t x, int64_t y, int64_t buttons) { INPUT_MOCKMOUSE(x, y, buttons, 0); }
  static void type(std::string_view id, std::string_view text) { SETTEXTBOXTEXT(id, text); }
  static std::string field(std::string_view id) { return GETTEXTBOXTEXT(id); }
  static WIDGET_STRUCT_* list(std::string_view id) { return GUI_FINDWIDGET(id); }
  static std::string row(std::string_view id, int64_t i) {
    std::string text;
    EXPECT_TRUE(LISTBOX_GETITEM(list(id), i, &text));
    return text;
  }
  // The discarding answer ("Play and discard", "Reload and discard", ...)
  // to the open question.
  void discardEdits() {
    WIDGET_STRUCT_* question = GUI_FINDWIDGET("editor_leave");
    ASSERT_NE(question, nullptr) << "nothing asked";
    CONFIRMDIALOG_ONCHOICE(CONFIRMDIALOG_GETACTIONBUTTON(question, 1));
    editorFrame();
  }
  // The screen point of a map point under the frame's transform.
  static void screenPoint(int64_t x, int64_t y, int64_t& sx, int64_t& sy) {
    sx = OPENEDITORSCREENX(CLIENT.FRAME.EDITORMAPTRANSFORM, x);
    sy = OPENEDITORSCREENY(CLIENT.FRAME.EDITORMAPTRANSFORM, y);
  }
};

TEST(EditorTransform, RoundsHalvesToEvenBothWays) {
  struct Case { const char* what; EDITORMAPTRANSFORM t; int64_t in, screen, map; };
  const Case cases[] = {
      {"12.5 goes to the even 12", {10, 10, 0.5, 0.5}, 5, 12, -10},
      {"13.5 goes to 14", {10, 10, 0.5, 0.5}, 7, 14, -6},
      {"no transform built yet", {0, 0, 0, 0}, 7, 0, 0},
      {"a negative scale maps back to 0", {10, 10, -2, -2}, 7, -4, 0},
      {"back from the screen, halves to even", {0, 0, 4, 4}, 10, 40, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(OPENEDITORSCREENX(c.t, c.in), c.screen);
    EXPECT_EQ(OPENEDITORSCREENY(c.t, c.in), c.screen);
    EXPECT_EQ(OPENEDITORMAPX(c.t, c.in), c.map);
    EXPECT_EQ(OPENEDITORMAPY(c.t, c.in), c.map);
  }
}

TEST(EditorCaptions, KindsAndControllers) {
  struct Kind { WORLDKIND kind; const char* caption; };
  const Kind kinds[] = {{WORLDKIND_SHIP, "Ship"},       {WORLDKIND_ASTEROIDS, "Debris"},
                        {WORLDKIND_PROJECTILE, "Unknown"}, {WORLDKIND_PLANET, "World"},
                        {WORLDKIND_STARBASE, "Station"}, {WORLDKIND_NEUTRONSTAR, "Stellar hazard"}};
  for (const Kind& k : kinds) EXPECT_EQ(OPENEDITORKINDCAPTION(k.kind), k.caption) << WORLDKINDNUMBER(k.kind);
  for (const WORLDKIND kind : {WORLDKIND_CORROSIVENEBULA, WORLDKIND_DAMPENINGNEBULA, WORLDKIND_IONNEBULA,
                               WORLDKIND_BLACKHOLE, WORLDKIND_QUANTUMSINGULARITY, WORLDKIND_CAUSTICNEBULA})
    EXPECT_EQ(OPENEDITORKINDCAPTION(kind), std::string(WORLDSTATICHAZARDCAPTION(kind))) << WORLDKINDNUMBER(kind);
  EXPECT_EQ(OPENEDITORCONTROLLERCAPTION(0), "Unowned");
  EXPECT_EQ(OPENEDITORCONTROLLERCAPTION(1), "Human");
  EXPECT_EQ(OPENEDITORCONTROLLERCAPTION(2), "CPU");
  EXPECT_EQ(OPENEDITORCONTROLLERCAPTION(3), "Unowned");
}

TEST(EditorCompatibilityFileName, ResolvesUnderBuildWithASlash) {
  struct Case { const char* what; const char* in; bool ok; const char* name; const char* path; };
  const Case cases[] = {
      {"trimmed and upper-cased", " ab_1 ", true, "AB_1", "build/ab_1.mvc"},
      {"the new scenario's name", "CUSTOM", true, "CUSTOM", "build/custom.mvc"},
      {"eight with a dash", "a-b-c-d-", true, "A-B-C-D-", "build/a-b-c-d-.mvc"},
      {"empty", "", false, "", ""},
      {"blanks only", "   ", false, "", ""},
      {"nine characters", "ABCDEFGHI", false, "ABCDEFGHI", ""},
      {"a full stop", "ab.c", false, "AB.C", ""},
      {"an inner blank", "ab c", false, "AB C", ""},
      {"a backslash", "ab\\c", false, "AB\\C", ""},
      {"a slash", "../x", false, "../X", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string name = "old", path = "old";
    EXPECT_EQ(EDITORCOMPATIBILITYRESOLVEFILEPATH(c.in, name, path), c.ok);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(path, c.path);
  }
  // The output name may be the input's own text.
  std::string same = " zz9 ", path;
  EXPECT_TRUE(EDITORCOMPATIBILITYRESOLVEFILEPATH(same, same, path));
  EXPECT_EQ(same, "ZZ9");
  EXPECT_EQ(path, "build/zz9.mvc");
}

TEST_F(EditorScreen, ShowingFollowsTheLibrary) {
  struct Case { int64_t content; bool active; bool cycles; };
  const Case cases[] = {{1, true, true}, {0, true, false}, {1, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "content " << c.content << " active " << c.active);
    PRESENTATION.CONTENTSELECTION = c.content;
    SETWIDGETACTIVE("editor_phone_map", -1);
    SETEDITORPRESENTATIONWIDGETSACTIVE(c.active);
    EXPECT_EQ(shown("editor_scenario_list"), c.active);
    EXPECT_EQ(shown("editor_cycle_controller"), c.active);
    EXPECT_EQ(shown("editor_cycle_team"), c.cycles);
    EXPECT_EQ(shown("editor_cycle_scan"), c.cycles);
    // The phone buttons are left to the layout while the screen shows.
    EXPECT_EQ(shown("editor_phone_map"), c.active);
  }
}

// Each text field takes no more than the rule it is checked by, in either
// editor, and Escape goes back only where the way back keeps the edits.
TEST_F(EditorScreen, FieldLimitsAreTheRulesAndEscapeLeavesOnlyTheMapEditor) {
  struct Case { int64_t content; int32_t name, description, object; bool escape; };
  const Case cases[] = {{1, 27, 32, 32, true}, {0, 8, 45, 20, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    PRESENTATION.CONTENTSELECTION = c.content;
    CONFIGUREEDITORWIDGETCAPTIONS(c.content == 1);
    EXPECT_EQ(TEXTBOX_GETINPUTLIMIT(GUI_FINDWIDGET("editor_map_name")), c.name);
    EXPECT_EQ(TEXTBOX_GETINPUTLIMIT(GUI_FINDWIDGET("editor_description")), c.description);
    EXPECT_EQ(TEXTBOX_GETINPUTLIMIT(GUI_FINDWIDGET("editor_object_name")), c.object);
    EXPECT_EQ(GUI_GETCANCELACTION(GUI_FINDWIDGET("editor_return")), c.escape);
  }
}

TEST_F(EditorScreen, ThePaletteListHoldsItsIndexWithinTheRows) {
  auto empty = std::make_unique<CLONESCENARIOPALETTE>();
  auto thirteen = std::make_unique<CLONESCENARIOPALETTE>();
  thirteen->COUNT = 13;
  for (int64_t i = 0; i < 13; ++i) {
    thirteen->ENTRIES[i].CODE = "C" + std::to_string(i);
    thirteen->ENTRIES[i].KIND = WORLDKIND_SHIP;
  }
  struct Case { const char* what; bool own; const CLONESCENARIOPALETTE* palette; int64_t in, out, rows; };
  const Case cases[] = {
      {"the map editor's palette, 20 of 13", true, empty.get(), 20, 0, 13},
      {"a negative index", true, empty.get(), -3, 0, 13},
      {"the last row", true, empty.get(), 12, 12, 13},
      {"an empty compatibility palette", false, empty.get(), 0, -1, 0},
      {"a compatibility palette of 13, index 20", false, thirteen.get(), 20, 0, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int64_t index = c.in;
    REFRESHEDITORPALETTELIST(c.own, *c.palette, index);
    EXPECT_EQ(index, c.out);
    EXPECT_EQ(LISTBOX_GETITEMCOUNT(list("editor_palette_list")), c.rows);
    EXPECT_EQ(LISTBOX_GETSELECTEDINDEX(list("editor_palette_list")), c.out);
  }
  EXPECT_EQ(row("editor_palette_list", 4), CLONESCENARIOPALETTEENTRYCAPTION(*thirteen, 4));
  int64_t index = 0;
  REFRESHEDITORPALETTELIST(true, *empty, index);
  EXPECT_EQ(row("editor_palette_list", 4), std::string(VARDANEMAPEDITORPALETTECAPTION(4)));
}

int64_t gAllocations = 0;
bool countAllocation() {
  ++gAllocations;
  return true;
}

TEST_F(EditorScreen, TheObjectListRewritesOnlyTheRowsThatChanged) {
  VARDANEMAPEDITORSTATE& e = CLIENT.MAPEDITOR;
  for (int i = 0; i < 3; ++i) ASSERT_GE(VARDANEMAPEDITORADDTERRAIN(e, WORLDKIND_PLANET), 0);
  ASSERT_EQ(e.MAP.OBJECTCOUNT, 5);
  e.SELECTED = 1;
  REFRESHEDITORSCENARIOLIST(true, e, CLIENT.EDITORSCENARIO, 1);
  EXPECT_EQ(LISTBOX_GETITEMCOUNT(list("editor_scenario_list")), 5);
  EXPECT_EQ(row("editor_scenario_list", 0), "1. Command Ship 1  [SVC-CUTTER]  Team 1  Human");
  EXPECT_EQ(row("editor_scenario_list", 1), "2. Command Ship 2  [BST-TENDER]  Team 2  CPU");
  EXPECT_EQ(row("editor_scenario_list", 2), "3. Survey World 3  [World]  Team 0  Unowned");
  EXPECT_EQ(e.SELECTED, 1) << "the selection ends as it began";
  EXPECT_EQ(LISTBOX_GETSELECTEDINDEX(list("editor_scenario_list")), 1);

  // Down to three objects, the second renamed: one row rewritten, two removed.
  e.SELECTED = 4;
  ASSERT_TRUE(VARDANEMAPEDITORREMOVESELECTED(e));
  ASSERT_TRUE(VARDANEMAPEDITORREMOVESELECTED(e));
  e.SELECTED = 1;
  ASSERT_TRUE(VARDANEMAPEDITORSETSELECTEDNAME(e, "Tender"));
  gAllocations = 0;
  GUI_SETALLOCATIONHOOK(countAllocation);
  REFRESHEDITORSCENARIOLIST(true, e, CLIENT.EDITORSCENARIO, 1);
  GUI_SETALLOCATIONHOOK(nullptr);
  EXPECT_EQ(gAllocations, 1) << "only the renamed row is written";
  EXPECT_EQ(LISTBOX_GETITEMCOUNT(list("editor_scenario_list")), 3);
  EXPECT_EQ(row("editor_scenario_list", 1), "2. Tender  [BST-TENDER]  Team 2  CPU");

  // A list narrower than 480 shows short rows.
  SETWIDGETBOUNDS("editor_scenario_list", 0, 0, 479, 88);
  REFRESHEDITORSCENARIOLIST(true, e, CLIENT.EDITORSCENARIO, -1);
  EXPECT_EQ(row("editor_scenario_list", 0), "1. Command Ship 1");
  EXPECT_EQ(LISTBOX_GETSELECTEDINDEX(list("editor_scenario_list")), -1);
  EXPECT_EQ(e.SELECTED, -1);
}

TEST_F(EditorScreen, ThePropertyLineFollowsTheSelection) {
  VARDANEMAPEDITORSTATE& e = CLIENT.MAPEDITOR;
  struct Case { const char* what; int64_t selected; const char* line, *templ, *controller, *team, *tags, *scan;
                bool slot, valid; };
  ASSERT_GE(VARDANEMAPEDITORADDTERRAIN(e, WORLDKIND_PLANET), 0);
  const Case cases[] = {
      {"a ship with its slot", 0, "Ship  ID 1  Position 120, 120", "Template: SVC-CUTTER", "Controller: Human",
       "Team: 1", "Tags: 0x00000001", "Scan stages: 1", true, true},
      {"a planet owns no slot", 2, "World  ID 3  Position 300, 360", "Template: Terrain", "Controller: Unowned",
       "Team: 0", "Tags: 0x00000002", "Scan stages: 2", false, true},
      {"no selection", -1, "Select an object on the tactical map.", "Template: None", "Controller: Unowned",
       "Team: None", "Tags: None", "Scan stages: None", false, false},
      {"a selection past the objects", 7, "Select an object on the tactical map.", "Template: None",
       "Controller: Unowned", "Team: None", "Tags: None", "Scan stages: None", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    e.SELECTED = c.selected;
    UPDATEOPENEDITORPROPERTYWIDGETS(e);
    EXPECT_EQ(text("editor_selected_properties"), c.line);
    EXPECT_EQ(text("editor_cycle_template"), c.templ);
    EXPECT_EQ(text("editor_cycle_controller"), c.controller);
    EXPECT_EQ(text("editor_cycle_team"), c.team);
    EXPECT_EQ(text("editor_cycle_tags"), c.tags);
    EXPECT_EQ(text("editor_cycle_scan"), c.scan);
    EXPECT_EQ(enabled("editor_cycle_template"), c.slot);
    EXPECT_EQ(enabled("editor_cycle_controller"), c.slot);
    EXPECT_EQ(enabled("editor_remove"), c.valid);
    EXPECT_EQ(enabled("editor_move_east"), c.valid);
  }
}

TEST_F(EditorScreen, TheCustomGameScreenOpensTheEditorOnNewOrSelectedContent) {
  SCRATCHFOLDER folder;
  CLIENTSEAMRESET();  // the real map catalog and files
  {
    auto saved = std::make_unique<VARDANEMAPEDITORSTATE>();
    VARDANEMAPEDITORINITIALIZE(*saved);
    ASSERT_TRUE(VARDANEMAPEDITORSETMETADATA(*saved, "Ridge", "A ridge"));
    ASSERT_TRUE(VARDANEMAPEDITORSAVE(*saved));
  }
  ENTERCUSTOMGAMEMENU(PRESENTATION.CLIENTSCENARIOCATALOG, CLIENT.MAPCATALOG, CLIENT.SELECTEDMAP, CLIENT.CUSTOMGAMEWORLD,
                      CLIENT.SELECTEDSCENARIOTITLE, CLIENT.CURRENTSCREEN, CLIENT.SELECTEDSCENARIOINDEX);
  ASSERT_EQ(CLIENT.SELECTEDSCENARIOINDEX, 0);
  press("edit_selected_copy");
  CUSTOMGAMEINPUT();
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENEDITOR);
  EXPECT_EQ(CLIENT.EDITORSTATUSTEXT, "Editing Ridge.");
  EXPECT_EQ(CLIENT.MAPEDITOR.PATH, "OpenData/maps/RIDGE.VDM");
  EXPECT_EQ(field("editor_map_name"), "Ridge");
  EXPECT_EQ(field("editor_object_name"), "Command Ship 1");
  EXPECT_EQ(text("editor_save"), "Save .VDM");
  EXPECT_EQ(text("editor_map_name_label"), "Map name");
  EXPECT_FALSE(shown("simcon_title"));
  EXPECT_TRUE(shown("editor_cycle_team"));

  // Back on the custom game screen, whose frame shows its buttons again.
  CLIENT.CURRENTSCREEN = SCREENCUSTOMGAME;
  EDITORSHOWWIDGETS(false);
  CUSTOMGAMESHOWWIDGETS(true);
  press("open_editor");
  CUSTOMGAMEINPUT();
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENEDITOR);
  EXPECT_EQ(CLIENT.EDITORSTATUSTEXT, "New authored map. Edit metadata, ships, and survey objects.");
  EXPECT_EQ(CLIENT.MAPEDITOR.MAP.NAME, "NEW VARDANE");
  EXPECT_EQ(CLIENT.MAPEDITOR.PATH, "");
  EXPECT_EQ(LISTBOX_GETITEMCOUNT(list("editor_palette_list")), 13);
  EXPECT_EQ(LISTBOX_GETITEMCOUNT(list("editor_scenario_list")), 2);
}

TEST_F(EditorScreen, AMapThatDoesNotLoadKeepsTheCustomGameScreen) {
  FAKELIBRARY::MISSIONENTRY = 2;  // a standalone mission is not edited here
  enter(3);
  ASSERT_TRUE(select(2));
  const auto before = std::make_unique<VARDANEMAPEDITORSTATE>(CLIENT.MAPEDITOR);
  EXPECT_FALSE(EDITORENTERSELECTED());
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENCUSTOMGAME);
  EXPECT_EQ(CLIENT.EDITORSTATUSTEXT, "The selected authored map could not be loaded.");
  EXPECT_TRUE(sameEditor(CLIENT.MAPEDITOR, *before));
}

bool sameScenario(const CLONESCENARIO& a, const CLONESCENARIO& b) {
  if (a.DESCRIPTION != b.DESCRIPTION || a.OBJECTCOUNT != b.OBJECTCOUNT) return false;
  for (int64_t i = 0; i < a.OBJECTCOUNT; ++i) {
    const CLONESCENARIOOBJECT &o = a.OBJECTS[i], &p = b.OBJECTS[i];
    if (o.NAME != p.NAME || o.CODE != p.CODE || o.KIND != p.KIND || o.X != p.X || o.Y != p.Y) return false;
  }
  return true;
}

// The compatibility editor on a scenario of one ship and one asteroid field.
class CompatibilityEditor : public EditorScreen {
 protected:
  // The fields filled from the copy, as the screen's own steps fill them.
  static void compatibilityeditorSync() {
    SYNCCOMPATIBILITYEDITORTEXTFIELDS(CLIENT.EDITORSCENARIO, CLIENT.EDITORSCENARIONAME, CLIENT.EDITORSELECTEDOBJECT);
  }
  void SetUp() override {
    EditorScreen::SetUp();
    PRESENTATION.CONTENTSELECTION = 0;
    ASSERT_TRUE(EDITORENTERNEW());
    ASSERT_EQ(CLONESCENARIOADDOBJECT(CLIENT.EDITORSCENARIO, "Vigil", "FCA", WORLDKIND_SHIP, 100, 80), 0);
    ASSERT_EQ(CLONESCENARIOADDOBJECT(CLIENT.EDITORSCENARIO, "Asteroid Field", "XA", WORLDKIND_ASTEROIDS, 200, 120), 1);
  }
};

TEST_F(CompatibilityEditor, ANewCopyIsNamedAndPathedUnderBuild) {
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENEDITOR);
  EXPECT_EQ(CLIENT.EDITORSCENARIONAME, "CUSTOM");
  EXPECT_EQ(CLIENT.EDITORSCENARIOPATH, "build/custom.mvc");
  // No ship files under Data here: nothing to place, and the status says so.
  EXPECT_EQ(CLIENT.EDITORSTATUSTEXT, "No validated compatibility objects are available.");
  EXPECT_EQ(CLIENT.EDITORPALETTEINDEX, -1);
  EXPECT_EQ(field("editor_map_name"), "CUSTOM");
  EXPECT_EQ(text("editor_map_name_label"), "File name");
  EXPECT_EQ(text("editor_save"), "Save & Exit");
  EXPECT_FALSE(shown("editor_cycle_team"));
  editorFrame();
  EXPECT_EQ(text("editor_title"), "Morvek - Scenario Editor");
  EXPECT_EQ(text("editor_return"), "Exit Without Saving");
  // The two objects the test added are changes of the new copy.
  EXPECT_EQ(text("editor_status_summary"), "Objects: 2  Selected: None  Unsaved changes");
  EXPECT_EQ(CLIENT.FRAME.EDITORMAPTRANSFORM.ORIGINX, 36);
  EXPECT_EQ(row("editor_scenario_list", 0), "1. Vigil  [FCA]  Human");
}

TEST_F(CompatibilityEditor, ApplyIsAllOrNothing) {
  struct Case { const char* what; int64_t selected; const char* file, *description, *object; bool ok; };
  const std::string long46(46, 'd'), long21(21, 'n');
  const Case cases[] = {
      {"all valid with a selection", 0, " ab_1 ", "Patrol", "Warden", true},
      {"all valid without a selection ignores the name", -1, "AB_1", "Patrol", "", true},
      {"a file name of nine", 0, "ABCDEFGHI", "Patrol", "Warden", false},
      {"a file name with a blank", 0, "AB 1", "Patrol", "Warden", false},
      {"a description of 46", 0, "NEWNAME", long46.c_str(), "Warden", false},
      {"an empty object name with a selection", 0, "NEWNAME", "Patrol", "", false},
      {"an object name of 21", 0, "NEWNAME", "Patrol", long21.c_str(), false},
      {"a bad file name without a selection", -1, "a.b", "Patrol", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CLIENT.EDITORSELECTEDOBJECT = c.selected;
    const auto before = std::make_unique<CLONESCENARIO>(CLIENT.EDITORSCENARIO);
    const std::string name = CLIENT.EDITORSCENARIONAME, path = CLIENT.EDITORSCENARIOPATH;
    type("editor_map_name", c.file);
    type("editor_description", c.description);
    type("editor_object_name", c.object);
    press("editor_apply_text");
    editorFrame();
    if (c.ok) {
      EXPECT_EQ(CLIENT.EDITORSTATUSTEXT, "Applied filename, description, and object name");
      EXPECT_EQ(CLIENT.EDITORSCENARIONAME, "AB_1");
      EXPECT_EQ(CLIENT.EDITORSCENARIOPATH, "build/ab_1.mvc");
      EXPECT_EQ(CLIENT.EDITORSCENARIO.DESCRIPTION, c.description);
      EXPECT_EQ(CLIENT.EDITORSCENARIO.OBJECTS[0].NAME, c.selected == 0 ? c.object : before->OBJECTS[0].NAME);
      EXPECT_EQ(field("editor_map_name"), "AB_1") << "the fields show the normalised name";
    } else {
      EXPECT_EQ(CLIENT.EDITORSTATUSTEXT, "Use a DOS filename of 1-8 letters, digits, _ or -; description 45; object name 20.");
      EXPECT_TRUE(sameScenario(CLIENT.EDITORSCENARIO, *before));
      EXPECT_EQ(CLIENT.EDITORSCENARIONAME, name);
      EXPECT_EQ(CLIENT.EDITORSCENARIOPATH, path);
    }
    // The next row starts from the new copy's own name and path.
    ASSERT_TRUE(EDITORENTERNEW());
    ASSERT_EQ(CLONESCENARIOADDOBJECT(CLIENT.EDITORSCENARIO, "Vigil", "FCA", WORLDKIND_SHIP, 100, 80), 0);
  }
}

TEST_F(CompatibilityEditor, TheSelectionsButtonsAndTheRobotPrefix) {
  struct Case { const char* what; const char* name; int64_t selected; const char* line, *controller; bool enabled; };
  const Case cases[] = {
      {"a human ship", "Vigil", 0, "Ship  Template FCA  Position 100, 80", "Controller: Human", true},
      {"robot and a blank in any case", "rOBOT x", 0, "Ship  Template FCA  Position 100, 80", "Controller: Robot", true},
      {"robotic is a name", "Robotic", 0, "Ship  Template FCA  Position 100, 80", "Controller: Human", true},
      {"an asteroid field has no controller", "Vigil", 1, "Debris  Template XA  Position 200, 120",
       "Controller: Human", false},
      {"no selection", "Vigil", -1, "Select a scenario object or map marker.", "Controller: None", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(CLONESCENARIOSETOBJECTNAME(CLIENT.EDITORSCENARIO, 0, c.name));
    UPDATECOMPATIBILITYEDITORPROPERTYWIDGETS(CLIENT.EDITORSCENARIO, c.selected);
    EXPECT_EQ(text("editor_selected_properties"), c.line);
    EXPECT_EQ(text("editor_cycle_controller"), c.controller);
    EXPECT_EQ(enabled("editor_cycle_controller"), c.enabled);
    EXPECT_EQ(enabled("editor_remove"), c.selected >= 0);
  }
  // The controller button adds and removes the prefix.
  ASSERT_TRUE(CLONESCENARIOSETOBJECTNAME(CLIENT.EDITORSCENARIO, 0, "Vigil"));
  CLIENT.EDITORSELECTEDOBJECT = 0;
  press("editor_cycle_controller");
  editorFrame();
  EXPECT_EQ(CLIENT.EDITORSCENARIO.OBJECTS[0].NAME, "Robot Vigil");
  EXPECT_EQ(CLIENT.EDITORSTATUSTEXT, "Changed compatibility controller");
  EXPECT_EQ(field("editor_object_name"), "Robot Vigil");
  ASSERT_TRUE(CLONESCENARIOSETOBJECTNAME(CLIENT.EDITORSCENARIO, 0, "Fifteen letters"));
  press("editor_cycle_controller");
  editorFrame();
  EXPECT_EQ(CLIENT.EDITORSTATUSTEXT, "The selected name is too long to add the Robot prefix.");
  EXPECT_EQ(CLIENT.EDITORSCENARIO.OBJECTS[0].NAME, "Fifteen letters");
}

// A selection that moves refills the object's field and keeps a file name
// and a description typed and not applied, as the map editor does; a reload
// reads every field from the file again.
TEST_F(CompatibilityEditor, ASelectionThatMovesKeepsTypedText) {
  CLIENT.EDITORSELECTEDOBJECT = 0;
  compatibilityeditorSync();
  editorFrame();
  type("editor_map_name", "typedname");
  type("editor_description", "Typed first");
  type("editor_object_name", "Unapplied");
  ASSERT_TRUE(LISTBOX_SETSELECTEDINDEX(list("editor_scenario_list"), 1));
  EDITORINPUT();  // the roster's click, read before the next frame's list refresh
  ASSERT_EQ(CLIENT.EDITORSELECTEDOBJECT, 1);
  EXPECT_EQ(field("editor_object_name"), CLIENT.EDITORSCENARIO.OBJECTS[1].NAME) << "the field follows the selection";
  EXPECT_EQ(field("editor_map_name"), "typedname");
  EXPECT_EQ(field("editor_description"), "Typed first");
  editorFrame();
  EXPECT_NE(text("editor_status_summary").find("Unsaved changes"), std::string::npos) << "still typed";
}

// "Add Ship" places the palette's chosen object, and the terrain button its
// asteroid field, at (50, 50) of the copy, selected.
TEST_F(CompatibilityEditor, AddedObjectsArePlacedAtFiftyFifty) {
  CLIENT.EDITORPALETTE.COUNT = 1;
  CLIENT.EDITORPALETTE.ENTRIES[0].CODE = "FCA";
  CLIENT.EDITORPALETTE.ENTRIES[0].KIND = WORLDKIND_SHIP;
  CLIENT.EDITORPALETTE.ENTRIES[0].NEEDSNAME = -1;
  CLIENT.EDITORPALETTEINDEX = 0;
  editorFrame();
  type("editor_object_name", "Talon");
  press("editor_add_ship");
  editorFrame();
  EXPECT_EQ(CLIENT.EDITORSTATUSTEXT, "Added Talon");
  ASSERT_EQ(CLIENT.EDITORSELECTEDOBJECT, 2);
  EXPECT_EQ(CLIENT.EDITORSCENARIO.OBJECTS[2].NAME, "Talon");
  EXPECT_EQ(CLIENT.EDITORSCENARIO.OBJECTS[2].X, 50);
  EXPECT_EQ(CLIENT.EDITORSCENARIO.OBJECTS[2].Y, 50);
  press("editor_add_asteroid");
  editorFrame();
  ASSERT_EQ(CLIENT.EDITORSELECTEDOBJECT, 3);
  EXPECT_EQ(CLIENT.EDITORSCENARIO.OBJECTS[3].X, 50);
  EXPECT_EQ(CLIENT.EDITORSCENARIO.OBJECTS[3].Y, 50);
}

TEST_F(CompatibilityEditor, EditsSaveTheCopyAndReloadIt) {
  SCRATCHFOLDER folder;
  CLIENT.EDITORSELECTEDOBJECT = 0;
  press("editor_move_east");
  editorFrame();
  EXPECT_EQ(CLIENT.EDITORSCENARIO.OBJECTS[0].X, 120);
  EXPECT_EQ(CLIENT.EDITORSTATUSTEXT, "Moved selected object east");
  press("editor_add_asteroid");
  editorFrame();
  EXPECT_EQ(CLIENT.EDITORSTATUSTEXT, "Added Asteroid Field");
  EXPECT_EQ(CLIENT.EDITORSELECTEDOBJECT, 2);
  // Nothing in the palette: the add is refused and leaves no selection.
  press("editor_add_ship");
  editorFrame();
  EXPECT_EQ(CLIENT.EDITORSTATUSTEXT, "Choose an object and enter a name of 20 characters or fewer.");
  EXPECT_EQ(CLIENT.EDITORSELECTEDOBJECT, -1);

  // A bad file name keeps the copy unsaved.
  type("editor_map_name", "bad name");
  press("editor_save");
  editorFrame();
  EXPECT_EQ(CLIENT.EDITORSTATUSTEXT, "Correct the filename, description, or selected object name.");
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENEDITOR);
  EXPECT_FALSE(std::filesystem::exists("build/custom.mvc"));

  // A file where the build folder should be: the reason, and no copy.
  type("editor_map_name", "copy1");
  type("editor_description", "Three contacts");
  std::filesystem::remove_all("build");
  std::ofstream("build") << "not a folder";
  press("editor_save");
  editorFrame();
  EXPECT_EQ(CLIENT.EDITORSTATUSTEXT, "Could not save build/copy1.mvc: a file stands where a folder should be.");
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENEDITOR);
  std::filesystem::remove("build");

  press("editor_save");
  editorFrame();
  EXPECT_EQ(CLIENT.EDITORSTATUSTEXT, "Saved build/copy1.mvc");
  EXPECT_TRUE(std::filesystem::exists("build/copy1.mvc"));
  EXPECT_FALSE(std::filesystem::exists("build\\copy1.mvc"));
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENCUSTOMGAME);
  EXPECT_EQ(text("simcon_action_detail"), "Saved build/copy1.mvc") << "told where the save leaves for";

  // Back in the editor: the copy reloads from its file.
  const auto saved = std::make_unique<CLONESCENARIO>(CLIENT.EDITORSCENARIO);
  CLIENT.CURRENTSCREEN = SCREENEDITOR;
  CLONESCENARIOINITIALIZE(CLIENT.EDITORSCENARIO);
  press("editor_load");
  editorFrame();
  ASSERT_NE(GUI_FINDWIDGET("editor_leave"), nullptr) << "the emptied copy is a change: the reload asks";
  EXPECT_EQ(SUBWINDOW_GETTITLE(CONFIRMDIALOG_GETWINDOW(GUI_FINDWIDGET("editor_leave"))), "Reload the copy?");
  EXPECT_EQ(CLIENT.EDITORSCENARIO.OBJECTCOUNT, 0) << "nothing is read while it asks";
  discardEdits();
  EXPECT_EQ(CLIENT.EDITORSTATUSTEXT, "Loaded build/copy1.mvc");
  EXPECT_TRUE(sameScenario(CLIENT.EDITORSCENARIO, *saved));
  EXPECT_EQ(CLIENT.EDITORSELECTEDOBJECT, 2);

  // Removing down to nothing leaves no selection.
  for (int n = 0; n < 3; ++n) {
    press("editor_remove");
    editorFrame();
  }
  EXPECT_EQ(CLIENT.EDITORSCENARIO.OBJECTCOUNT, 0);
  EXPECT_EQ(CLIENT.EDITORSELECTEDOBJECT, -1);
  EXPECT_EQ(CLIENT.EDITORSTATUSTEXT, "Removed selected object");

  // A file that is not there: the scenario is left empty.
  CLIENT.EDITORSCENARIOPATH = "build/none.mvc";
  press("editor_load");
  editorFrame();
  discardEdits();  // the removals were changes
  EXPECT_EQ(CLIENT.EDITORSTATUSTEXT, "Could not load build/none.mvc");
  // Read (or not), the copy holds no change: the next reload asks nothing.
  press("editor_load");
  editorFrame();
  EXPECT_EQ(GUI_FINDWIDGET("editor_leave"), nullptr);
}

// The copy editor's changes are what differs from the copy as it was made,
// read or saved, typed text among them: with changes, "Reload Copy", "Play
// Test", "Exit Without Saving" and closing the window ask first ("Keep
// editing" keeps the copy); a saved copy goes at once.
TEST_F(CompatibilityEditor, EveryWayOutAsksWhileTheCopyHoldsChanges) {
  SCRATCHFOLDER folder;
  struct WAY { const char* BUTTON; const char* TITLE; };
  const WAY ways[] = {{"editor_load", "Reload the copy?"},
                      {"editor_play", "Play without saving?"},
                      {"editor_return", "Leave the editor?"}};
  const auto saveAndReturn = [this] {
    type("editor_map_name", "copy2");
    press("editor_save");
    editorFrame();
    ASSERT_EQ(CLIENT.EDITORSTATUSTEXT, "Saved build/copy2.mvc");
    CLIENT.CURRENTSCREEN = SCREENEDITOR;
    SETEDITORPRESENTATIONWIDGETSACTIVE(true);
    CLIENT.EDITORSELECTEDOBJECT = 0;
    compatibilityeditorSync();
  };
  for (const WAY& w : ways) {
    for (const bool typed : {false, true}) {
      SCOPED_TRACE(std::string(w.BUTTON) + (typed ? ", a name typed" : ", a ship moved"));
      saveAndReturn();
      EXPECT_TRUE(EDITORQUITLOSS().TEXT.empty()) << "a saved copy loses nothing on closing";
      // A name the copy's object does not have yet (each save applies it).
      const std::string name = std::string("Warden ") + w.BUTTON[7];
      if (typed) {
        type("editor_object_name", name);
      } else {
        press("editor_move_east");
        editorFrame();
      }
      editorFrame();
      EXPECT_NE(text("editor_status_summary").find("Unsaved changes"), std::string::npos);
      EXPECT_EQ(EDITORQUITLOSS().TEXT, "Any unsaved map edits will be lost.");
      const auto changed = std::make_unique<CLONESCENARIO>(CLIENT.EDITORSCENARIO);
      press(w.BUTTON);
      editorFrame();
      WIDGET_STRUCT_* question = GUI_FINDWIDGET("editor_leave");
      ASSERT_NE(question, nullptr) << "not asked";
      EXPECT_EQ(SUBWINDOW_GETTITLE(CONFIRMDIALOG_GETWINDOW(question)), w.TITLE);
      CONFIRMDIALOG_ONCHOICE(CONFIRMDIALOG_GETACTIONBUTTON(question, 0));
      editorFrame();
      EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENEDITOR) << "Keep editing";
      EXPECT_TRUE(sameScenario(CLIENT.EDITORSCENARIO, *changed));
      if (typed) {
        EXPECT_EQ(field("editor_object_name"), name);
      }
    }
  }
  // Saved, the reload reads the copy back at once.
  saveAndReturn();
  press("editor_load");
  editorFrame();
  EXPECT_EQ(GUI_FINDWIDGET("editor_leave"), nullptr);
  EXPECT_EQ(CLIENT.EDITORSTATUSTEXT, "Loaded build/copy2.mvc");
}

TEST_F(CompatibilityEditor, APlayTestRunsTheCopyByTheEarlierRules) {
  ASSERT_TRUE(CLONESCENARIOSETOBJECTNAME(CLIENT.EDITORSCENARIO, 0, "Robot Vigil"));
  ASSERT_GE(CLONESCENARIOADDOBJECT(CLIENT.EDITORSCENARIO, "Talon", "FCA", WORLDKIND_SHIP, 300, 200), 0);
  const auto before = std::make_unique<CLONESCENARIO>(CLIENT.EDITORSCENARIO);
  press("editor_play");
  editorFrame();
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENEDITOR) << "the changed copy asks first";
  discardEdits();
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENENERGYALLOCATION) << CLIENT.EDITORSTATUSTEXT;
  EXPECT_EQ(OPERATIONSSTATE.MATCHTITLE, "Editor Scenario");
  EXPECT_NE(CLIENT.MATCHHASROBOTSHIPS, 0);
  EXPECT_TRUE(sameScenario(CLIENT.EDITORSCENARIO, *before));

  // Every ship a robot: straight to operations.
  CLIENT.CURRENTSCREEN = SCREENEDITOR;
  SETEDITORPRESENTATIONWIDGETSACTIVE(true);
  for (int64_t i = 0; i < CLIENT.EDITORSCENARIO.OBJECTCOUNT; ++i)
    (void)CLONESCENARIOSETOBJECTROBOTCONTROLLED(CLIENT.EDITORSCENARIO, i, true);  // a non-ship refuses
  press("editor_play");
  editorFrame();
  discardEdits();
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENOPERATIONS) << CLIENT.EDITORSTATUSTEXT;
  for (int64_t i = 0; i < OPERATIONSSTATE.CLIENTGAMESTATE.SHIPCOUNT; ++i)
    EXPECT_NE(OPERATIONSSTATE.CLIENTGAMESTATE.SHIPS[i].ROBOT, 0);
}

TEST_F(EditorScreen, ThePresentationDescribesTheMap) {
  ASSERT_TRUE(EDITORENTERNEW());
  editorFrame();
  EXPECT_EQ(text("editor_title"), "Vardane Command - Map Editor");
  // A new map has nothing unsaved until the first edit.
  EXPECT_EQ(text("editor_status_summary"), "Objects: 2  Selected: 1");
  EXPECT_EQ(CLIENT.MAPEDITOR.MODIFIED, 0);
  EXPECT_EQ(text("editor_status"), "New authored map. Edit metadata, ships, and survey objects.");
  ASSERT_TRUE(VARDANEMAPEDITORMOVESELECTED(CLIENT.MAPEDITOR, 300, 300));
  editorFrame();
  EXPECT_EQ(text("editor_status_summary"), "Objects: 2  Selected: 1  Unsaved changes");
  EXPECT_EQ(text("editor_instructions"),
            "Choose a template to add. Right-click the map to place the selected object.");
  const EDITORMAPRECT& a = CLIENT.FRAME.EDITORMAPAREA;
  EXPECT_EQ(a.LEFT, 36);
  EXPECT_GT(CLIENT.FRAME.EDITORMAPTRANSFORM.SCALEX, 0);

  // A selected nebula tells how clouds are shaped.
  CLIENT.EDITORPALETTEINDEX = 7;
  ASSERT_GE(VARDANEMAPEDITORADDPALETTEOBJECT(CLIENT.MAPEDITOR, 7), 0);
  editorFrame();
  EXPECT_EQ(text("editor_instructions"), "Overlap matching nebula markers to shape a cloud.");

  // The phone layout's instructions follow its page, ahead of the cloud hint.
  struct Phone {
    const char* what;
    int64_t properties;
    const char* instructions;
  };
  for (const Phone& p : {Phone{"the map page", 0, "Right-click the map to place the selected object."},
                         Phone{"the properties page", -1, "Edit the map and selected object."}}) {
    SCOPED_TRACE(p.what);
    CLIENT.EDITORSHOWSPROPERTIES = p.properties;
    editorFrame(true);
    ASSERT_NE(CLIENT.FRAME.EDITORMAPAREA.PHONELAYOUT, 0);
    EXPECT_EQ(text("editor_instructions"), p.instructions);
    EXPECT_EQ(CLIENT.FRAME.EDITORMAPAREA.WIDTH > 0, p.properties == 0) << "the map is laid out on its own page only";
  }
  CLIENT.EDITORSHOWSPROPERTIES = 0;
  editorFrame();

  // An empty map: scale 1 about the area's centre, nothing selected.
  while (CLIENT.MAPEDITOR.MAP.OBJECTCOUNT > 0) ASSERT_TRUE(VARDANEMAPEDITORREMOVESELECTED(CLIENT.MAPEDITOR));
  editorFrame();
  EXPECT_EQ(text("editor_status_summary"), "Objects: 0  Selected: None  Unsaved changes");
  EXPECT_EQ(CLIENT.FRAME.EDITORMAPTRANSFORM.SCALEX, 1);
  EXPECT_EQ(CLIENT.FRAME.EDITORMAPTRANSFORM.ORIGINX, 36 + 235);
  EXPECT_EQ(CLIENT.FRAME.EDITORMAPTRANSFORM.ORIGINY, 130 + 195);
}

TEST_F(EditorScreen, ClicksSelectAndMoveOnlyOnTheFrameOfThePress) {
  ASSERT_TRUE(EDITORENTERNEW());
  editorFrame();
  VARDANEMAPEDITORSTATE& e = CLIENT.MAPEDITOR;
  int64_t x = 0, y = 0;
  screenPoint(200, 220, x, y);  // Command Ship 2
  mouse(x, y, 1);
  editorFrame();
  EXPECT_EQ(e.SELECTED, 1);
  EXPECT_EQ(CLIENT.EDITORSTATUSTEXT, "Selected Command Ship 2");
  EXPECT_EQ(field("editor_object_name"), "Command Ship 2");

  // Held and dragged onto the other ship: no new selection.
  int64_t x0 = 0, y0 = 0;
  screenPoint(120, 120, x0, y0);
  mouse(x0, y0, 1);
  editorFrame();
  EXPECT_EQ(e.SELECTED, 1);
  mouse(x0, y0, 0);
  editorFrame();

  // Left and right in one frame: only the move acts.
  int64_t mx = 0, my = 0;
  screenPoint(160, 180, mx, my);
  mouse(mx, my, 3);
  editorFrame();
  EXPECT_EQ(e.SELECTED, 1);
  EXPECT_EQ(e.MAP.OBJECTS[1].X, OPENEDITORMAPX(CLIENT.FRAME.EDITORMAPTRANSFORM, mx));
  EXPECT_EQ(CLIENT.EDITORSTATUSTEXT, "Moved Command Ship 2");
  mouse(-1, -1, 0);
  editorFrame();

  // A click on empty space selects nothing.
  const EDITORMAPRECT& a = CLIENT.FRAME.EDITORMAPAREA;
  mouse(a.LEFT + a.WIDTH - 2, a.TOP + 2, 1);
  editorFrame();
  EXPECT_EQ(e.SELECTED, -1);
  EXPECT_EQ(CLIENT.EDITORSTATUSTEXT, "No object near map click");
  EXPECT_EQ(field("editor_object_name"), "");
  mouse(-1, -1, 0);

  // Move East with no selection: nothing, not even a status.
  const auto before = std::make_unique<VARDANEMAPEDITORSTATE>(e);
  press("editor_move_east");
  editorFrame();
  EXPECT_TRUE(sameEditor(e, *before));
  EXPECT_EQ(CLIENT.EDITORSTATUSTEXT, "No object near map click");
}

// The map area takes a click on its top and bottom pixel rows; the rows
// just outside it are not the map's.
TEST_F(EditorScreen, TheMapAreaTakesClicksOnItsEdgeRows) {
  ASSERT_TRUE(EDITORENTERNEW());
  editorFrame();
  const EDITORMAPRECT a = CLIENT.FRAME.EDITORMAPAREA;
  ASSERT_GT(a.WIDTH, 0);
  struct Case { const char* what; int64_t y; bool inside; };
  const Case cases[] = {
      {"the top row", a.TOP, true},
      {"the row above it", a.TOP - 1, false},
      {"the bottom row", a.TOP + a.HEIGHT - 1, true},
      {"the row below it", a.TOP + a.HEIGHT, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CLIENT.MAPEDITOR.SELECTED = 0;
    CLIENT.EDITORSTATUSTEXT = "untouched";
    mouse(a.LEFT + a.WIDTH - 2, c.y, 1);  // far from either ship
    editorFrame();
    mouse(-1, -1, 0);
    editorFrame();
    EXPECT_EQ(CLIENT.MAPEDITOR.SELECTED, c.inside ? -1 : 0);
    EXPECT_EQ(CLIENT.EDITORSTATUSTEXT, c.inside ? "No object near map click" : "untouched");
  }
}

// A save the map library does not list (a library full before it) becomes
// no selection of the custom game: the entry chosen before is not kept as
// if it were the saved map.
TEST_F(EditorScreen, ASaveTheLibraryDoesNotListSelectsNothing) {
  SCRATCHFOLDER folder;
  FAKELIBRARY::LIBRARYSIZE = 3;  // three other maps, none of them the saved one
  CLIENT.SELECTEDSCENARIOINDEX = 1;
  ASSERT_TRUE(EDITORENTERNEW());
  type("editor_map_name", "Ridge 7");
  press("editor_save");
  editorFrame();
  ASSERT_EQ(CLIENT.EDITORSTATUSTEXT, "Saved and verified OpenData/maps/RIDGE_7.VDM");
  EXPECT_EQ(CLIENT.MAPCATALOG.COUNT, 3);
  EXPECT_EQ(CLIENT.SELECTEDSCENARIOINDEX, -1);
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENEDITOR);
}

TEST_F(EditorScreen, ApplyTextIsAllOrNothing) {
  // A refusal names the field and the rule it broke.
  struct Case { const char* what; int64_t selected; const char* name, *description, *object, *refusal; };
  const std::string tooLong(33, 'x'), name27(27, 'W'), name28(28, 'W');
  const char* const DESCRIPTION = "The description must be 1 to 32 printable characters.";
  const char* const OBJECT = "The object name must be 1 to 32 printable characters.";
  const char* const SIGNS = "The map name may hold only letters, digits, spaces, \"-\" and \"_\".";
  const Case cases[] = {
      {"all three valid", 0, "Ridge", "A ridge", "Flagship", nullptr},
      {"no selection ignores an empty object name", -1, "Ridge", "A ridge", "", nullptr},
      {"a 27-character map name", -1, name27.c_str(), "A ridge", "", nullptr},
      {"a selection with an empty name fails", 0, "Ridge", "A ridge", "", OBJECT},
      {"an empty map name", 0, "", "A ridge", "Flagship", "The map name needs a letter or a digit."},
      {"a 28-character map name", 0, name28.c_str(), "A ridge", "Flagship",
       "The map name is longer than 27 characters."},
      {"a full stop in the map name", 0, "Ridge.7", "A ridge", "Flagship", SIGNS},
      {"a description too long", 0, "Ridge", tooLong.c_str(), "Flagship", DESCRIPTION},
      {"an object name too long", 0, "Ridge", "A ridge", tooLong.c_str(), OBJECT},
      {"a control character in the name", -1, "Ri\tdge", "A ridge", "", SIGNS},
      {"the map name's rule before the description's", -1, "Ridge.7", "", "", SIGNS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(EDITORENTERNEW());
    CLIENT.MAPEDITOR.SELECTED = c.selected;
    const auto before = std::make_unique<VARDANEMAPEDITORSTATE>(CLIENT.MAPEDITOR);
    type("editor_map_name", c.name);
    type("editor_description", c.description);
    type("editor_object_name", c.object);
    press("editor_apply_text");
    editorFrame();
    if (c.refusal == nullptr) {
      EXPECT_EQ(CLIENT.EDITORSTATUSTEXT, "Applied the map's name and description and the object's name.");
      EXPECT_EQ(CLIENT.MAPEDITOR.MAP.NAME, c.name);
      EXPECT_EQ(CLIENT.MAPEDITOR.MAP.DESCRIPTION, c.description);
      if (c.selected >= 0) {
        EXPECT_EQ(CLIENT.MAPEDITOR.MAP.OBJECTS[c.selected].NAME, c.object);
      }
    } else {
      EXPECT_EQ(CLIENT.EDITORSTATUSTEXT, c.refusal);
      EXPECT_TRUE(sameEditor(CLIENT.MAPEDITOR, *before));
    }
  }
}

TEST_F(EditorScreen, AddsRemovesAndCyclesReportInTheStatusLine) {
  ASSERT_TRUE(EDITORENTERNEW());
  editorFrame();
  VARDANEMAPEDITORSTATE& e = CLIENT.MAPEDITOR;
  struct Case { const char* button; const char* status; };
  const Case cases[] = {
      {"editor_add_ship", "Added the selected authored object"},
      {"editor_cycle_template", "Changed the selected ship template"},
      {"editor_cycle_controller", "Changed slot controller"},
      {"editor_cycle_team", "Changed object and slot team"},
      {"editor_cycle_tags", "Changed deterministic object tags"},
      {"editor_cycle_scan", "Changed survey-stage profile"},
      {"editor_move_east", "Moved selected object east"},
      {"editor_add_asteroid", "Added survey world"},
      {"editor_remove", "Removed selected object and any owned slot"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    CLIENT.EDITORSTATUSTEXT.clear();
    press(c.button);
    editorFrame();
    EXPECT_EQ(CLIENT.EDITORSTATUSTEXT, c.status);
  }
  EXPECT_EQ(e.MAP.OBJECTCOUNT, 3);
  EXPECT_EQ(field("editor_object_name"), e.MAP.OBJECTS[e.SELECTED].NAME);

  // Past the limits the model refuses, and so does the screen.
  while (VARDANEMAPEDITORADDTERRAIN(e, WORLDKIND_ASTEROIDS) >= 0) {
  }
  SYNCOPENEDITORTEXTFIELDS(e);  // the fields as the screen's own adds leave them
  const auto full = std::make_unique<VARDANEMAPEDITORSTATE>(e);
  press("editor_add_asteroid");
  editorFrame();
  EXPECT_EQ(CLIENT.EDITORSTATUSTEXT, "The map must preserve six transient object slots.");
  press("editor_add_ship");
  editorFrame();
  EXPECT_EQ(CLIENT.EDITORSTATUSTEXT, "The map holds 24 objects: remove one to add another.");
  EXPECT_TRUE(sameEditor(e, *full));

  // On an emptied map the survey world is the first object, and is added.
  while (e.MAP.OBJECTCOUNT > 0) {
    e.SELECTED = 0;
    ASSERT_TRUE(VARDANEMAPEDITORREMOVESELECTED(e));
  }
  SYNCOPENEDITORTEXTFIELDS(e);
  press("editor_add_asteroid");
  editorFrame();
  EXPECT_EQ(CLIENT.EDITORSTATUSTEXT, "Added survey world");
  EXPECT_EQ(e.MAP.OBJECTCOUNT, 1);
}

// A ninth ship is refused with the map's limit, in words the player can act
// on; the map stays as it was.
TEST_F(EditorScreen, ANinthShipIsRefusedWithTheMapsLimit) {
  ASSERT_TRUE(EDITORENTERNEW());
  editorFrame();
  VARDANEMAPEDITORSTATE& e = CLIENT.MAPEDITOR;
  CLIENT.EDITORPALETTEINDEX = 0;  // a ship template
  while (e.MAP.SLOTCOUNT < VARDANEMAPMAXSLOTS) {
    const int64_t slots = e.MAP.SLOTCOUNT;
    press("editor_add_ship");
    editorFrame();
    ASSERT_EQ(e.MAP.SLOTCOUNT, slots + 1) << CLIENT.EDITORSTATUSTEXT;
  }
  const auto full = std::make_unique<VARDANEMAPEDITORSTATE>(e);
  press("editor_add_ship");
  editorFrame();
  EXPECT_EQ(CLIENT.EDITORSTATUSTEXT, "The map holds 8 ships: remove one to add another.");
  EXPECT_TRUE(sameEditor(e, *full));
}

TEST_F(EditorScreen, ReloadAndPlayNeedWhatTheyNeed) {
  ASSERT_TRUE(EDITORENTERNEW());
  press("editor_load");
  editorFrame();
  EXPECT_EQ(CLIENT.EDITORSTATUSTEXT, "Save the new map before reloading it.");

  while (CLIENT.MAPEDITOR.MAP.OBJECTCOUNT > 0) ASSERT_TRUE(VARDANEMAPEDITORREMOVESELECTED(CLIENT.MAPEDITOR));
  ASSERT_GE(VARDANEMAPEDITORADDTERRAIN(CLIENT.MAPEDITOR, WORLDKIND_PLANET), 0);
  press("editor_play");
  editorFrame();
  EXPECT_EQ(CLIENT.EDITORSTATUSTEXT, "Add at least one valid ship before playing.");
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENEDITOR);

  // A new map nobody changed loses nothing: the play test starts at once.
  ASSERT_TRUE(EDITORENTERNEW());
  press("editor_play");
  editorFrame();
  EXPECT_EQ(GUI_FINDWIDGET("editor_leave"), nullptr) << "nothing to lose, nothing asked";
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENENERGYALLOCATION);
  EXPECT_EQ(OPERATIONSSTATE.MATCHTITLE, "NEW VARDANE");
  EXPECT_NE(CLIENT.MATCHHASROBOTSHIPS, 0);
  EXPECT_FALSE(shown("editor_map_name"));
  EXPECT_TRUE(shown("energy_begin_ops") || GUI_FINDWIDGET("energy_begin_ops") == nullptr);
  EXPECT_EQ(CLIENT.MAPEDITOR.MAP.OBJECTCOUNT, 2) << "a play test leaves the model";

  // Every ship a CPU ship: the match setup has allocated the robots and
  // begun operations, and the play test goes straight there.
  ASSERT_TRUE(EDITORENTERNEW());
  for (int64_t i = 0; i < CLIENT.MAPEDITOR.MAP.SLOTCOUNT; ++i)
    CLIENT.MAPEDITOR.MAP.SLOTCONTROLLER[i] = VARDANEMAPCONTROLLER_ROBOT;
  CLIENT.MAPEDITOR.MODIFIED = -1;  // as the controller buttons leave it
  press("editor_play");
  editorFrame();
  discardEdits();
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENOPERATIONS) << CLIENT.EDITORSTATUSTEXT;
  EXPECT_EQ(OPERATIONSSTATE.CLIENTGAMESTATE.PHASE, PHASE_OPERATIONS);
  for (int64_t i = 0; i < OPERATIONSSTATE.CLIENTGAMESTATE.SHIPCOUNT; ++i)
    EXPECT_NE(OPERATIONSSTATE.CLIENTGAMESTATE.SHIPS[i].ROBOT, 0);
  EXPECT_FALSE(shown("editor_map_name"));
}

// With edits not saved, the play test asks first: its match ends on the
// custom game, which has no way back to the edited model. "Keep editing"
// stays with the edits; "Play and discard" plays the model as it stands.
// A model that gives no match is refused without a question.
TEST_F(EditorScreen, PlayWithUnsavedEditsAsksFirst) {
  ASSERT_TRUE(EDITORENTERNEW());
  press("editor_move_east");
  editorFrame();
  ASSERT_NE(CLIENT.MAPEDITOR.MODIFIED, 0);
  const auto edited = std::make_unique<VARDANEMAPEDITORSTATE>(CLIENT.MAPEDITOR);
  ASSERT_TRUE(GAMEINITIALIZETRAINING(OPERATIONSSTATE.CLIENTGAMESTATE));
  const auto before = std::make_unique<GAMESTATE>(OPERATIONSSTATE.CLIENTGAMESTATE);
  for (const int64_t choice : {0, 1}) {
    SCOPED_TRACE(choice == 0 ? "keep editing" : "play and discard");
    press("editor_play");
    editorFrame();
    EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENEDITOR) << "asked, not played";
    EXPECT_TRUE(GAMESTATEEQUAL(OPERATIONSSTATE.CLIENTGAMESTATE, *before)) << "nothing is set up while it asks";
    WIDGET_STRUCT_* question = GUI_FINDWIDGET("editor_leave");
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(text("editor_leave_message"), "The play test ends on Custom Game: unsaved map edits will be lost.");
    CONFIRMDIALOG_ONCHOICE(CONFIRMDIALOG_GETACTIONBUTTON(question, choice));
    editorFrame();
    EXPECT_EQ(GUI_FINDWIDGET("editor_leave"), nullptr) << "answered, the question goes";
    EXPECT_TRUE(sameEditor(CLIENT.MAPEDITOR, *edited));
  }
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENENERGYALLOCATION);
  EXPECT_EQ(OPERATIONSSTATE.MATCHTITLE, "NEW VARDANE");
  EXPECT_EQ(OPERATIONSSTATE.CLIENTGAMESTATE.SHIPCOUNT, 2);

  // No ship left: refused at once, no question.
  ASSERT_TRUE(EDITORENTERNEW());
  while (CLIENT.MAPEDITOR.MAP.OBJECTCOUNT > 0) ASSERT_TRUE(VARDANEMAPEDITORREMOVESELECTED(CLIENT.MAPEDITOR));
  ASSERT_NE(CLIENT.MAPEDITOR.MODIFIED, 0);
  press("editor_play");
  editorFrame();
  EXPECT_EQ(GUI_FINDWIDGET("editor_leave"), nullptr);
  EXPECT_EQ(CLIENT.EDITORSTATUSTEXT, "Add at least one valid ship before playing.");
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENEDITOR);
}

TEST_F(EditorScreen, SavingSelectsTheSavedMapInTheCustomGame) {
  SCRATCHFOLDER folder;
  CLIENTSEAMRESET();  // the real map catalog and files
  ASSERT_TRUE(EDITORENTERNEW());
  type("editor_map_name", "  Ridge  7");
  press("editor_apply_text");
  editorFrame();
  press("editor_save");
  editorFrame();
  EXPECT_EQ(CLIENT.EDITORSTATUSTEXT, "Saved and verified OpenData/maps/RIDGE_7.VDM");
  EXPECT_EQ(CLIENT.MAPEDITOR.MODIFIED, 0);
  ASSERT_EQ(CLIENT.MAPCATALOG.COUNT, 1);
  EXPECT_EQ(CLIENT.SELECTEDSCENARIOINDEX, 0);
  EXPECT_EQ(CLIENT.SELECTEDSCENARIOTITLE, "Ridge  7");
  EXPECT_EQ(CLIENT.SELECTEDMAP.NAME, "Ridge  7") << "the custom game plays the map it names";
  EXPECT_EQ(CLIENT.CUSTOMGAMEWORLD.OBJECTCOUNT, 2);
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENEDITOR);

  // Reload reads the saved file back.
  press("editor_load");
  editorFrame();
  EXPECT_EQ(CLIENT.EDITORSTATUSTEXT, "Reloaded OpenData/maps/RIDGE_7.VDM");

  // A name the save path cannot take (a map loaded with it) is refused by
  // the rule it breaks.
  CLIENT.MAPEDITOR.MAP.NAME = "ridge.7";
  SYNCOPENEDITORTEXTFIELDS(CLIENT.MAPEDITOR);
  press("editor_save");
  editorFrame();
  EXPECT_EQ(CLIENT.EDITORSTATUSTEXT,
            "Could not save. The map name may hold only letters, digits, spaces, \"-\" and \"_\".");
  CLIENT.MAPEDITOR.MAP.NAME = "Ridge Seven of the Outer Arm";  // 28 characters
  SYNCOPENEDITORTEXTFIELDS(CLIENT.MAPEDITOR);
  press("editor_save");
  editorFrame();
  EXPECT_EQ(CLIENT.EDITORSTATUSTEXT, "Could not save. The map name is longer than 27 characters.");

  // A full disk is no fault of the map: the reason is said, the file stays.
  ASSERT_TRUE(VARDANEMAPEDITORSETMETADATA(CLIENT.MAPEDITOR, "Ridge 7", "x"));
  SYNCOPENEDITORTEXTFIELDS(CLIENT.MAPEDITOR);
  const auto before = std::filesystem::file_size("OpenData/maps/RIDGE_7.VDM");
  ATOMICFILESETFAULTHOOK([](ATOMICFILESTEP step) { return step == ATOMICFILESTEP::WRITE ? ENOSPC : 0; });
  press("editor_save");
  editorFrame();
  ATOMICFILESETFAULTHOOK(nullptr);
  EXPECT_EQ(CLIENT.EDITORSTATUSTEXT, "Could not write OpenData/maps/RIDGE_7.VDM: No space left on device.");
  EXPECT_EQ(std::filesystem::file_size("OpenData/maps/RIDGE_7.VDM"), before);
  EXPECT_EQ(CLIENT.MAPEDITOR.MODIFIED, -1);
  ASSERT_TRUE(VARDANEMAPEDITORSETMETADATA(CLIENT.MAPEDITOR, "ridge 8", "x"));
  SYNCOPENEDITORTEXTFIELDS(CLIENT.MAPEDITOR);

  // Return with the edit unsaved asks first: keeping stays in the editor,
  // leaving goes to the custom game screen, the edits kept in the model.
  for (const int64_t choice : {0, 1}) {
    press("editor_return");
    editorFrame();
    EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENEDITOR);
    WIDGET_STRUCT_* question = GUI_FINDWIDGET("editor_leave");
    ASSERT_NE(question, nullptr);
    CONFIRMDIALOG_ONCHOICE(CONFIRMDIALOG_GETACTIONBUTTON(question, choice));
    editorFrame();
    EXPECT_EQ(GUI_FINDWIDGET("editor_leave"), nullptr) << "answered, the question goes";
    if (choice == 0) {
      EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENEDITOR) << "Keep editing";
    }
  }
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENCUSTOMGAME);
  EXPECT_EQ(CLIENT.MAPEDITOR.MAP.NAME, "ridge 8");
  EXPECT_FALSE(shown("editor_title"));
}

}  // namespace

namespace {

int64_t yellowRings(const std::vector<DRAWRECORDENTRY>& log) {
  int64_t rings = 0;
  for (const DRAWRECORDENTRY& e : log)
    if (e.CALL == "BACKEND_CIRCLE" && e.ARGS.size() >= 5 && e.ARGS[2] == 8 && e.ARGS[3] == 0xFFFFEB00 &&
        e.ARGS[4] == 0)
      ++rings;
  return rings;
}

TEST_F(EditorScreen, ASelectedShipShowsItsBracketsAndATerrainObjectAYellowRing) {
  ASSERT_TRUE(EDITORENTERNEW());
  DRAWRECORD_START();
  editorFrame();
  DRAWRECORD_STOP();
  EXPECT_EQ(yellowRings(DRAWRECORD_LOG()), 0) << "Command Ship 1 is selected";
  ASSERT_GE(VARDANEMAPEDITORADDTERRAIN(CLIENT.MAPEDITOR, WORLDKIND_PLANET), 0);
  DRAWRECORD_START();
  editorFrame();
  DRAWRECORD_STOP();
  EXPECT_EQ(yellowRings(DRAWRECORD_LOG()), 1);
}

TEST_F(EditorScreen, PackedObjectsKeepTheirTagsOffEverySymbol) {
  ASSERT_TRUE(EDITORENTERNEW());
  VARDANEMAPEDITORSTATE& e = CLIENT.MAPEDITOR;
  while (VARDANEMAPEDITORADDTERRAIN(e, WORLDKIND_ASTEROIDS) >= 0) {
  }
  ASSERT_EQ(e.MAP.OBJECTCOUNT, 24);
  // Every object within a few units of the centre of a wide field.
  for (int64_t i = 0; i < e.MAP.OBJECTCOUNT; ++i) {
    e.SELECTED = i;
    ASSERT_TRUE(VARDANEMAPEDITORMOVESELECTED(e, 400 + (i % 5) * 6, 300 + (i / 5) * 6));
  }
  DRAWRECORD_START();
  editorFrame();
  DRAWRECORD_STOP();
  const EDITORMAPTRANSFORM& t = CLIENT.FRAME.EDITORMAPTRANSFORM;
  const int64_t h = BACKEND_GETTEXTHEIGHT();
  int64_t tags = 0;
  for (const DRAWRECORDENTRY& entry : DRAWRECORD_LOG()) {
    if (entry.CALL != "BACKEND_PRINT" || entry.ARGS.size() < 2 || entry.ARGS[2] != 0xFFEBEBEB) continue;
    ++tags;
    const int64_t tx = entry.ARGS[0], ty = entry.ARGS[1], w = BACKEND_GETTEXTWIDTH(entry.TEXT);
    for (int64_t i = 0; i < e.MAP.OBJECTCOUNT; ++i) {
      const int64_t x = OPENEDITORSCREENX(t, e.MAP.OBJECTS[i].X), y = OPENEDITORSCREENY(t, e.MAP.OBJECTS[i].Y);
      const bool overlaps = tx < x + 13 && tx + w > x - 13 && ty < y + 13 && ty + h > y - 13;
      EXPECT_FALSE(overlaps) << "tag " << entry.TEXT << " over object " << i + 1;
    }
  }
  EXPECT_GT(tags, 0);
  EXPECT_LE(tags, 24);
}

}  // namespace

namespace {

// What each of the map editor's edits leaves for the ways out to find: an
// edit of the map itself, or text typed into one of the three fields and not
// applied. Each is made on the map as the screen has just synced it.
struct EDIT {
  const char* WHAT;
  const char* FIELD;  // typed into this field; none: the map itself moved
  const char* TYPED;
};
const EDIT EDITS[] = {
    {"a ship moved", nullptr, nullptr},
    {"a map name typed", "editor_map_name", "Ridge Eight"},
    {"a description typed", "editor_description", "A longer ridge"},
    {"an object name typed", "editor_object_name", "Flagship"},
};

class MapEditorEdits : public EditorScreen {
 protected:
  // A saved map of its own, open in the editor with its first object
  // selected: every way out, the reload too, has somewhere to go.
  void openSavedMap() {
    if (!CLIENT.MAPEDITOR.PATH.empty()) {
      // The map saved on the first call, opened again from the custom game.
      CLIENT.SELECTEDSCENARIOINDEX = 0;
      ASSERT_TRUE(EDITORENTERSELECTED());
    } else {
      ASSERT_TRUE(EDITORENTERNEW());
      type("editor_map_name", "Ridge 7");
      press("editor_save");
      editorFrame();
      ASSERT_EQ(CLIENT.EDITORSTATUSTEXT, "Saved and verified OpenData/maps/RIDGE_7.VDM");
    }
    CLIENT.MAPEDITOR.SELECTED = 0;
    SYNCOPENEDITORTEXTFIELDS(CLIENT.MAPEDITOR);
    editorFrame();
    ASSERT_EQ(CLIENT.MAPEDITOR.MODIFIED, 0);
    ASSERT_EQ(GUI_FINDWIDGET("editor_leave"), nullptr);
  }
  void make(const EDIT& e) {
    if (e.FIELD) {
      type(e.FIELD, e.TYPED);
    } else {
      press("editor_move_east");
      editorFrame();
    }
  }
  static std::string summary() { return text("editor_status_summary"); }
};

// Every way out of the map editor's edits asks first while the map holds
// edits, typed text among them: the window's close, "Custom Game" (which
// Escape presses), "Play Test" and "Reload Map". "Keep editing" keeps the
// map and every typed text; the other answer takes the way. A map without
// edits goes at once.
TEST_F(MapEditorEdits, EveryWayOutAsksWhileTheMapHoldsEdits) {
  SCRATCHFOLDER folder;
  CLIENTSEAMRESET();  // the real map catalog and files
  struct WAY {
    const char* BUTTON;
    const char* TITLE;
    const char* DISCARD;
    CLIENTSCREEN SCREEN;  // where the discarding answer lands
  };
  const WAY ways[] = {
      {"editor_return", "Leave the editor?", "Discard edits", SCREENCUSTOMGAME},
      {"editor_play", "Play without saving?", "Play and discard", SCREENENERGYALLOCATION},
      {"editor_load", "Reload the map?", "Reload and discard", SCREENEDITOR},
  };
  for (const WAY& w : ways) {
    for (const EDIT& e : EDITS) {
      SCOPED_TRACE(std::string(w.BUTTON) + ", " + e.WHAT);
      openSavedMap();
      EXPECT_TRUE(GUI_GETCANCELACTION(GUI_FINDWIDGET("editor_return"))) << "Escape presses Custom Game";
      EXPECT_EQ(summary().find("Unsaved changes"), std::string::npos);
      EXPECT_TRUE(EDITORQUITLOSS().TEXT.empty()) << "nothing to lose on closing";
      make(e);
      editorFrame();
      EXPECT_NE(summary().find("Unsaved changes"), std::string::npos) << summary();
      EXPECT_EQ(EDITORQUITLOSS().TEXT, "Any unsaved map edits will be lost.") << "closing the window asks";
      const auto edited = std::make_unique<VARDANEMAPEDITORSTATE>(CLIENT.MAPEDITOR);
      const std::string typed = e.FIELD ? field(e.FIELD) : std::string();

      press(w.BUTTON);
      editorFrame();
      WIDGET_STRUCT_* question = GUI_FINDWIDGET("editor_leave");
      ASSERT_NE(question, nullptr) << "not asked";
      EXPECT_EQ(SUBWINDOW_GETTITLE(CONFIRMDIALOG_GETWINDOW(question)), w.TITLE);
      EXPECT_EQ(BUTTON_GETTEXT(CONFIRMDIALOG_GETACTIONBUTTON(question, 1)), w.DISCARD);
      EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENEDITOR);
      CONFIRMDIALOG_ONCHOICE(CONFIRMDIALOG_GETACTIONBUTTON(question, 0));
      editorFrame();
      EXPECT_EQ(GUI_FINDWIDGET("editor_leave"), nullptr);
      EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENEDITOR) << "Keep editing";
      EXPECT_TRUE(sameEditor(CLIENT.MAPEDITOR, *edited));
      if (e.FIELD) {
        EXPECT_EQ(field(e.FIELD), typed) << "the typed text is kept";
      }

      press(w.BUTTON);
      editorFrame();
      question = GUI_FINDWIDGET("editor_leave");
      ASSERT_NE(question, nullptr);
      CONFIRMDIALOG_ONCHOICE(CONFIRMDIALOG_GETACTIONBUTTON(question, 1));
      editorFrame();
      EXPECT_EQ(CLIENT.CURRENTSCREEN, w.SCREEN);
      if (w.SCREEN == SCREENEDITOR) {
        EXPECT_EQ(CLIENT.EDITORSTATUSTEXT, "Reloaded OpenData/maps/RIDGE_7.VDM");
        EXPECT_EQ(CLIENT.MAPEDITOR.MODIFIED, 0);
        EXPECT_EQ(field("editor_map_name"), "Ridge 7") << "the fields show the saved map";
        editorFrame();
        EXPECT_EQ(summary().find("Unsaved changes"), std::string::npos);
      }
    }
    // Without edits the way is taken at once.
    SCOPED_TRACE(std::string(w.BUTTON) + ", no edit");
    openSavedMap();
    press(w.BUTTON);
    editorFrame();
    EXPECT_EQ(GUI_FINDWIDGET("editor_leave"), nullptr);
    EXPECT_EQ(CLIENT.CURRENTSCREEN, w.SCREEN);
  }
}

// Text typed into any of the three fields counts as an edit: "Save .VDM"
// applies it and saves it, or names the field and its rule and saves
// nothing, the typed text kept for the player to correct.
TEST_F(MapEditorEdits, SaveAppliesTypedTextOrSaysWhy) {
  SCRATCHFOLDER folder;
  CLIENTSEAMRESET();
  struct Case {
    const char* field;
    const char* typed;
    const char* refusal;  // none: saved
  };
  const Case cases[] = {
      {"editor_map_name", "Ridge 7", nullptr},
      {"editor_description", "A ridge of thirty-two characters", nullptr},
      {"editor_object_name", "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", nullptr},
      {"editor_map_name", "Ridge.7", "Could not save. The map name may hold only letters, digits, spaces, \"-\" and \"_\"."},
      {"editor_description", "", "Could not save. The description must be 1 to 32 printable characters."},
      {"editor_object_name", "", "Could not save. The object name must be 1 to 32 printable characters."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " \"" + c.typed + "\"");
    openSavedMap();
    const auto before = std::filesystem::last_write_time("OpenData/maps/RIDGE_7.VDM");
    const auto saved = std::make_unique<VARDANEMAPEDITORSTATE>(CLIENT.MAPEDITOR);
    type(c.field, c.typed);
    press("editor_save");
    editorFrame();
    if (c.refusal) {
      EXPECT_EQ(CLIENT.EDITORSTATUSTEXT, c.refusal);
      EXPECT_TRUE(sameEditor(CLIENT.MAPEDITOR, *saved)) << "nothing applied";
      EXPECT_EQ(std::filesystem::last_write_time("OpenData/maps/RIDGE_7.VDM"), before) << "nothing written";
      EXPECT_EQ(field(c.field), c.typed) << "the typed text stays to be corrected";
      EXPECT_NE(text("editor_status_summary").find("Unsaved changes"), std::string::npos);
      continue;
    }
    EXPECT_EQ(CLIENT.EDITORSTATUSTEXT, "Saved and verified OpenData/maps/RIDGE_7.VDM");
    EXPECT_EQ(CLIENT.MAPEDITOR.MODIFIED, 0);
    EXPECT_EQ(field(c.field), c.typed);
    auto read = std::make_unique<VARDANEMAPEDITORSTATE>();
    ASSERT_TRUE(VARDANEMAPEDITORLOAD(*read, "OpenData/maps/RIDGE_7.VDM"));
    const std::string& stored = std::string_view(c.field) == "editor_map_name"      ? read->MAP.NAME
                                : std::string_view(c.field) == "editor_description" ? read->MAP.DESCRIPTION
                                                                                    : read->MAP.OBJECTS[0].NAME;
    EXPECT_EQ(stored, c.typed) << "the file holds the typed text";
    editorFrame();
    EXPECT_EQ(text("editor_status_summary").find("Unsaved changes"), std::string::npos);
    EXPECT_TRUE(EDITORQUITLOSS().TEXT.empty());
  }
}

// A selection that moves keeps what was typed: the map's name and
// description stay in their fields, and a name typed for the selected object
// goes to that object before another is selected, or, refused by its rule,
// keeps the selection where it was and says why.
TEST_F(MapEditorEdits, ASelectionThatMovesLosesNoTypedText) {
  ASSERT_TRUE(EDITORENTERNEW());
  CLIENT.MAPEDITOR.SELECTED = 0;
  SYNCOPENEDITORTEXTFIELDS(CLIENT.MAPEDITOR);
  editorFrame();
  type("editor_map_name", "Ridge Eight");
  type("editor_description", "Typed first");
  type("editor_object_name", "Flagship");
  press("editor_add_ship");
  editorFrame();
  EXPECT_EQ(CLIENT.MAPEDITOR.MAP.OBJECTS[0].NAME, "Flagship") << "the typed name went to its object";
  EXPECT_EQ(CLIENT.MAPEDITOR.SELECTED, 2) << "the new ship is selected";
  EXPECT_EQ(field("editor_object_name"), CLIENT.MAPEDITOR.MAP.OBJECTS[2].NAME);
  EXPECT_EQ(field("editor_map_name"), "Ridge Eight");
  EXPECT_EQ(field("editor_description"), "Typed first");

  // A name the rule refuses keeps the selection: a click on another
  // object, or on its roster row, waits.
  type("editor_object_name", "");
  int64_t sx = 0, sy = 0;
  screenPoint(CLIENT.MAPEDITOR.MAP.OBJECTS[0].X, CLIENT.MAPEDITOR.MAP.OBJECTS[0].Y, sx, sy);
  mouse(sx, sy, MOUSEBUTTON_PRIMARY);
  editorFrame();
  mouse(-1, -1, 0);
  editorFrame();
  EXPECT_EQ(CLIENT.EDITORSTATUSTEXT, "The object name must be 1 to 32 printable characters.");
  EXPECT_EQ(CLIENT.MAPEDITOR.SELECTED, 2);
  EXPECT_EQ(field("editor_object_name"), "");
  ASSERT_TRUE(LISTBOX_SETSELECTEDINDEX(list("editor_scenario_list"), 0));
  EDITORINPUT();  // the roster's click, read before the next frame's list refresh
  EXPECT_EQ(CLIENT.MAPEDITOR.SELECTED, 2);
  editorFrame();
  EXPECT_EQ(LISTBOX_GETSELECTEDINDEX(list("editor_scenario_list")), 2) << "the roster shows the selection kept";
  // Corrected, the name goes with its object and the click selects.
  type("editor_object_name", "Tender");
  ASSERT_TRUE(LISTBOX_SETSELECTEDINDEX(list("editor_scenario_list"), 0));
  EDITORINPUT();
  EXPECT_EQ(CLIENT.MAPEDITOR.SELECTED, 0);
  EXPECT_EQ(CLIENT.MAPEDITOR.MAP.OBJECTS[2].NAME, "Tender");
  EXPECT_EQ(field("editor_object_name"), "Flagship");
  // Removing the object takes its typed name with it.
  press("editor_remove");
  editorFrame();
  EXPECT_EQ(CLIENT.EDITORSTATUSTEXT, "Removed selected object and any owned slot");
  EXPECT_EQ(field("editor_object_name"), CLIENT.MAPEDITOR.MAP.OBJECTS[CLIENT.MAPEDITOR.SELECTED].NAME);
  EXPECT_EQ(field("editor_map_name"), "Ridge Eight");
}

}  // namespace
