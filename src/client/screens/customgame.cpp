/*
 * Lets a player pick a scenario, map or mission from a library and start, inspect, edit or resume
 * play. The creation step makes the widgets; the presentation step derives the page from the
 * selection, fills and lays out the rows and draws the map preview; the input step turns buttons
 * and keys into a new selection, a match or another screen. The steps share client state:
 * presentation sets the page values in CLIENT.FRAME, input reads them, and a selection made by
 * input moves the page at the next presentation. Widgets are found by text id, so ids must match
 * those used at creation.
 */
#include "client/screens/customgame.h"

#include <algorithm>
#include <string>
#include <vector>

#include "client/campaign/sidepanel.h"
#include "client/campaign/standaloneplay.h"
#include "client/clienthooks.h"
#include "client/clientseam.h"
#include "client/clientstate.h"
#include "client/operations/availability.h"
#include "client/operations/mapcamera.h"
#include "client/operations/operationsstate.h"
#include "client/operations/orderpath.h"
#include "client/operations/shipsymbol.h"
#include "client/operations/terrain.h"
#include "client/presentation/inspectionfooter.h"
#include "client/presentation/layoutfit.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/scenariolibrary.h"
#include "client/presentation/soundeffects.h"
#include "client/presentation/textfit.h"
#include "client/presentation/vocabulary.h"
#include "client/presentation/widgetaccess.h"
#include "client/screens/campaignreport.h"
#include "client/screens/editor.h"
#include "client/screens/mainmenu.h"
#include "client/screens/matchstart.h"
#include "client/screens/operations.h"
#include "client/screens/operationsflow.h"
#include "gui/core/button.h"
#include "gui/core/focus.h"
#include "gui/core/widget.h"
#include "maps/mapinspection.h"
#include "multiplayer/worker.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "ships/scenariosetup.h"
#include "ships/session.h"
#include "ships/setup.h"

namespace {

// The rows the full canvas's catalog shows at most.
constexpr int64_t CUSTOMGAMEDESKTOPROWS = 6;

constexpr uint32_t PANELFILL = 0xFF141C2C, PANELBORDER = 0xFF5F7DA5;

// Q leaves for the main menu only after a frame on this screen in which it
// was not held: a press that brought the player here from the operations
// screen must not travel on to the main menu.
bool quitArmed = false;

// Builds the id of a numbered widget: "scenario_" with 3 gives "scenario_3". The creation step and
// the later lookups both go through here, which keeps their ids alike.
std::string numbered(std::string_view prefix, int64_t i) { return std::string(prefix) + std::to_string(i); }
void setActive(std::string_view id, bool shown) { SETWIDGETACTIVE(id, shown ? -1 : 0); }

// Hands over both catalogs together with the selected map, world, title and index, so that these
// can change as one. Callers here ignore the result.
bool selectEntry(int64_t entry) {
  return CLIENTSELECTCUSTOMGAMESCENARIO(PRESENTATION.CLIENTSCENARIOCATALOG, CLIENT.MAPCATALOG, CLIENT.SELECTEDMAP,
                                        CLIENT.CUSTOMGAMEWORLD, CLIENT.SELECTEDSCENARIOTITLE,
                                        CLIENT.SELECTEDSCENARIOINDEX, entry);
}

// The refusal the player sees: the action detail line and the refusal cue.
void refuse(std::string_view message) {
  // The message is fitted to the label rather than set as it is, since a refusal can carry a file
  // path and a reason of unknown length.
  CLIENTFITLABELCAUSE("simcon_action_detail", message);
  SOUNDEFFECTSPLAYCUE(SOUNDCUEREFUSED);
}

enum MATCHKIND { MATCHSCENARIO, MATCHTRAINING, MATCHDUEL };

// Expects CLIENTGAMESTATE to be initialized already for the given kind: the callers run the
// matching GAMEINITIALIZE function first and come here only when it succeeds. The kind then
// decides the sound preference and the title.
void startMatch(MATCHKIND kind) {
  GAMESTATE& match = OPERATIONSSTATE.CLIENTGAMESTATE;
  if (kind == MATCHSCENARIO) CLIENTAPPLYORIGINALSOUNDPREFERENCE(match);
  (void)SEEDGAMERANDOMFROMHOSTCLOCK(match);  // without words from the clock the match keeps its own seed
  CLIENTSTARTMATCH(kind == MATCHSCENARIO   ? CLIENT.SELECTEDSCENARIOTITLE
                   : kind == MATCHTRAINING ? std::string(CLIENTTRAININGMATCHTITLE)
                                           : std::string("Local Duel"),
                   CLIENTMATCHOWN);
}

// Loads the saved session straight into the client's game state. A failed load stays on this
// screen with the path and the reason in the status text; the last match is cleared and the screen
// changed only after a load that succeeded.
void resumeSession() {
  const std::string& path = CLIENT.SESSIONSAVEPATH;
  std::string reason;
  if (!CLONESESSIONLOAD(OPERATIONSSTATE.CLIENTGAMESTATE, path, &reason)) {
    OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "Could not resume session: " + path + ": " + reason + ".";
    refuse(OPERATIONSSTATE.OPERATIONSSTATUSTEXT);
    return;
  }
  CLIENTCLEARLASTMATCH(CLIENTMATCHOWN);
  OPERATIONSSTATE.MATCHTITLE = "Saved MVS1 Session";
  OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "Resumed session: " + path;
  // Takes the screen, the robot ship flag, the weapon and scan modes and the halt flag along with
  // the loaded state, because operations must open in a condition that fits the session and not
  // the match played before it.
  ENTERLOADEDSESSIONSCREEN(OPERATIONSSTATE.CLIENTGAMESTATE, CLIENT.CURRENTSCREEN, CLIENT.MATCHHASROBOTSHIPS,
                           OPERATIONSSTATE.WEAPONCONTROLMODE, OPERATIONSSTATE.SCANTARGETING,
                           OPERATIONSSTATE.OPERATIONSHALTED);
  OPERATIONSNOTEMATCHSAVED();  // the session is as its file holds it
}

// Takes one of two ways. A standalone map opens the campaign briefing and returns, whether or not
// its start succeeds; other selections become an ordinary scenario match built from the world
// already loaded for the preview.
void startSelected() {
  const int64_t selection = CLIENT.SELECTEDSCENARIOINDEX;
  // The version is tested only with a selection and without the original data, since SELECTEDMAP
  // describes the choice only when the list comes from the map catalog.
  if (selection >= 0 && !CLIENTUSESORIGINALDATA() && CLIENT.SELECTEDMAP.VERSION == VARDANEMAPVERSIONSTANDALONE) {
    CLIENTCLEARLASTMATCH(CLIENTMATCHOWN);
    if (CLIENTSTARTSTANDALONE(CLIENT.SELECTEDMAP, OPERATIONSSTATE.CLIENTGAMESTATE))
      ENTERCAMPAIGNREPORTSCREEN(PRESENTATION.CLIENTSCENARIOCATALOG, CLIENT.CURRENTSCREEN, SCREENCAMPAIGNBRIEFING);
    else
      SETLABELCAPTION("simcon_action_detail", "Could not load the mission records or rules.");
    return;
  }
  // With nothing selected, -1 for instance, the press does nothing: no cue and no message.
  if (selection < 0) return;
  if (GAMEINITIALIZESCENARIO(OPERATIONSSTATE.CLIENTGAMESTATE, CLIENT.CUSTOMGAMEWORLD))
    startMatch(MATCHSCENARIO);
  else
    refuse("The selected scenario could not be started.");
}

// Makes one contact line from the name and a bracketed tag. A ship named Alpha with template code
// CA under robot control reads "Alpha  [CA]  CPU"; a planet named Alpha reads "Alpha  [planet]".
// The index must lie below the world's object count.
std::string previewText(const SCENARIOWORLDSTATE& world, int64_t i) {
  std::string text = world.NAMES[i] + "  [";
  switch (world.WORLD.OBJECTS[i].KIND) {
    case WORLDKIND_SHIP:
    case WORLDKIND_STARBASE:
      text += world.TEMPLATECODES[i] + "]";
      if (world.ROBOTCONTROLLED[i]) text += "  CPU";
      break;
    case WORLDKIND_PLANET:
      text += "planet]";
      break;
    case WORLDKIND_ASTEROIDS:
      text += "hazard]";
      break;
    case WORLDKIND_NEUTRONSTAR:
      text += "stellar object]";
      break;
    default:
      text += "contact]";
      break;
  }
  // Limits the line to 42: a text of 43 is cut with a limit of 39, which leaves room for the three
  // dots. A text of exactly 42 stays whole.
  if (text.size() > 42) text = CLIENTCUTTEXT(text, 39) + "...";
  return text;
}

// Draws the selected world into the rectangle and fills the contact labels beside it in the same
// pass over the objects. The caller hides both headings first, so the early returns below leave
// them hidden when there is no selection or no usable transform.
void drawPreview(const CLIENTRECT& rect, int64_t previewRows, bool small, bool earlier) {
  const SCENARIOWORLDSTATE& world = CLIENT.CUSTOMGAMEWORLD;
  const INTERFACETHEMEPROFILE& shell = CLIENT.SHELLTHEMEPROFILE;
  SCENARIOMAPINSPECTIONTRANSFORM transform;
  if (CLIENT.SELECTEDSCENARIOINDEX < 0) return;
  if (!SCENARIOMAPINSPECTIONBUILDTRANSFORM(world, false, rect.X, rect.Y, rect.WIDTH, rect.HEIGHT, 14, transform))
    return;
  // The clamp keeps the index inside the world's fixed arrays even if the stored count is negative
  // or above SCENARIOMAXOBJECTS.
  const int64_t count = std::clamp<int64_t>(world.OBJECTCOUNT, 0, SCENARIOMAXOBJECTS);
  std::string heading;
  if (small)
    heading = std::to_string(count) + " contacts";
  else
    heading = "Contacts (" + std::to_string(std::min(count, previewRows)) + " of " + std::to_string(count) + ")";
  SETLABELCAPTION("simcon_preview_heading", heading);
  BACKEND_RECT(rect.X, rect.Y, rect.WIDTH, rect.HEIGHT, shell.THEME.BORDER, false);
  SETLABELCAPTION("simcon_fixture_heading", earlier ? "Scenario map preview" : "Map preview");
  setActive("simcon_preview_heading", true);
  setActive("simcon_fixture_heading", true);

  // Symbols reach beyond their centre point, so an object near the edge would otherwise paint over
  // the neighbouring panel. From here to the reset the loop may skip objects but must not return,
  // or the clip would stay on for later drawing.
  BACKEND_SETCLIP(rect.X, rect.Y, rect.WIDTH, rect.HEIGHT);
  for (int64_t i = 0; i < count; ++i) {
    const WORLDOBJECT& object = world.WORLD.OBJECTS[i];
    int64_t x = 0, y = 0;
    // An object that does not project is skipped altogether: it gets neither a symbol nor its
    // contact label.
    if (!SCENARIOMAPINSPECTIONPROJECT(transform, object.X, object.Y, x, y)) continue;
    // A ship at the preview's small size, terrain at one pixel per cell.
    switch (object.KIND) {
      case WORLDKIND_SHIP:
      case WORLDKIND_STARBASE:
        SHIPVISUALDRAW(x, y, 7, world.TEMPLATECODES[i], world.CLASSCHARS[i], i, object.KIND == WORLDKIND_STARBASE, 0,
                       false, false);
        break;
      case WORLDKIND_ASTEROIDS:
      case WORLDKIND_PLANET:
        CLIENTDRAWSCENARIOTERRAIN(world, i, x, y, 1);
        break;
      case WORLDKIND_NEUTRONSTAR:
        BACKEND_LINE(x - 5, y, x + 5, y, 0xFFFF9B5F);
        BACKEND_LINE(x, y - 5, x, y + 5, 0xFFFF9B5F);
        break;
      default:
        BACKEND_CIRCLE(x, y, 3, 0xFF00DCDC, true);
        break;
    }
    // Labels exist for indexes 0 to 8, hence the second limit. With previewRows at 12, the first
    // nine objects can have labels, while the later ones are still drawn on the map.
    if (i < previewRows && i < 9) {
      const std::string id = numbered("simcon_preview_object_", i);
      SETLABELCAPTION(id, previewText(world, i));
      setActive(id, true);
      SETLABELCOLOR(id, shell.BODYTEXT);
    }
  }
  BACKEND_RESETCLIP();
}

// Tab goes as the screen reads on every layout: the list and its pages,
// the actions from the top down (left to right in a row), then the way back
// to the main menu.
void followReadingOrder() {
  // The next free tab position. Each call takes it and returns the one to go on from, so the order
  // of the calls below is the tab order.
  int64_t order = 1;
  const auto tab = [&order](const std::string& id) {
    const std::string_view one[1] = {id};
    order = CLIENTTABINREADINGORDER(one, 1, order);
  };
  // Goes through all six row buttons, shown or not, so the sequence does not depend on how many
  // entries the page holds.
  for (int64_t i = 0; i < 6; ++i) tab(numbered("scenario_", i));
  tab("simcon_prev_maps");
  tab("simcon_next_maps");
  order = CLIENTTABINREADINGORDER(CLIENTSCENARIOACTIONIDS, CLIENTSCENARIOACTIONCOUNT, order);
  tab("exit");
}

}  // namespace

// Panels come first so that the labels and buttons paint over them. The empty captions are filled
// by the presentation step, which also runs the layout for the current canvas; the positions here
// are starting values.
void CUSTOMGAMECREATEWIDGETS() {
  CLIENTADDPANEL("simcon_catalog_panel", 24, 82, 760, 258, PANELFILL, PANELBORDER);
  CLIENTADDPANEL("simcon_detail_panel", 24, 352, 760, 330, PANELFILL, PANELBORDER);
  CLIENTADDPANEL("simcon_action_panel", 812, 82, 440, 600, PANELFILL, PANELBORDER);
  CLIENTADDLABEL("simcon_title", 36, 32, "Vardane Command - Custom Game", 0xFFEBEBEB);
  CLIENTADDLABEL("simcon_instructions", 36, 64, "Choose a scenario, start training, or start a local two-player duel.",
                 0xFFCDCDCD);
  CLIENTADDLABEL("simcon_available_heading", 36, 94, "Available scenarios:", 0xFF96BEFF);
  CLIENTADDLABEL("simcon_description_heading", 220, 94, "Description", 0xFF96BEFF);
  CLIENTADDLABEL("simcon_objects_heading", 700, 94, "Objects", 0xFF96BEFF);
  CLIENTADDLABEL("simcon_action_heading", 840, 108, "Session actions", 0xFF96BEFF);
  CLIENTADDLABEL("simcon_action_detail", 840, 542, "Scenario tools and local skirmishes remain separate.", 0xFFC8CDD7);
  // Six rows, 34 apart, the labels 6 below the top of their button: row 3 has its button at 118 +
  // 102 = 220 and its labels at 226. The loops that fill and tab through the rows use the same
  // six.
  for (int64_t i = 0; i < 6; ++i) {
    CLIENTADDBUTTON(numbered("scenario_", i), 36, 118 + 34 * i, 170, 28, "");
    CLIENTADDLABEL(numbered("simcon_description_", i), 220, 124 + 34 * i, "", 0xFFDCDCDC);
    CLIENTADDLABEL(numbered("simcon_object_count_", i), 710, 124 + 34 * i, "", 0xFFDCDCDC);
  }
  CLIENTADDLABEL("simcon_selected", 36, 374, "", 0xFFE6E6B4);
  CLIENTADDLABEL("simcon_metadata", 36, 402, "", 0xFFB4B4B4);
  CLIENTADDBUTTON("simcon_prev_maps", 480, 310, 135, 28, "Previous maps");
  CLIENTADDBUTTON("simcon_next_maps", 622, 310, 135, 28, "Next maps");
  CLIENTADDLABEL("simcon_preview_heading", 430, 430, "", 0xFFE6E6B4);
  CLIENTADDLABEL("simcon_fixture_heading", 36, 422, "", 0xFFE6E6B4);
  // Nine labels, indexes 0 to 8; the preview's own limit of nine must change together with this
  // one.
  for (int64_t j = 0; j < 9; ++j)
    CLIENTADDLABEL(numbered("simcon_preview_object_", j), 430, 458 + 24 * j, "", 0xFFDCDCDC);
  CLIENTADDBUTTON("exit", 1148, 28, 92, 36, "Exit");
  CLIENTSETWAYBACK("exit");
  CLIENTADDBUTTON("open_editor", 840, 350, 384, 42, "Open Editor");
  CLIENTADDBUTTON("edit_selected_copy", 840, 202, 384, 42, "Edit Selected Copy");
  CLIENTADDBUTTON("start_selected_scenario", 840, 148, 384, 36, "Start Selected Scenario");
  CLIENTADDBUTTON("start_duel", 840, 432, 384, 36, "Start Local Duel");
  CLIENTADDBUTTON("start_training", 840, 486, 384, 36, "Start Training");
  CLIENTADDBUTTON("resume_session", 840, 300, 384, 36, "Resume Custom Session");
  CLIENTADDBUTTON("inspect_selected_map", 840, 252, 384, 36, "Inspect Full Map (M)");
}

void CUSTOMGAMESHOWWIDGETS(bool current) {
  // Leaving the screen disarms Q, so the next visit has to see the key released again before it
  // can quit.
  if (!current) quitArmed = false;
  SETCUSTOMGAMEPRESENTATIONWIDGETSACTIVE(PRESENTATION.CLIENTSCENARIOCATALOG, CLIENT.MAPCATALOG, current);
  SETCUSTOMGAMECONTROLWIDGETSACTIVE(PRESENTATION.CLIENTSCENARIOCATALOG, CLIENT.MAPCATALOG, current,
                                    CLIENT.SELECTEDSCENARIOINDEX);
}

namespace {

// The rows a page holds and the page the selection stands on.
void choosePage(int64_t count) {
  CLIENTFRAMEVALUES& f = CLIENT.FRAME;
  // The small layouts take their row count from the canvas height. On the full canvas with six
  // entries or fewer neither branch runs, and the row count keeps the value it already had in the
  // frame.
  if (f.CUSTOMGAMELAYOUTMODE != 0) {
    int64_t width = 0, height = 0;
    BACKEND_GETSIZE(&width, &height);
    f.CUSTOMGAMEROWSPERPAGE = CLIENTSCENARIOCOMPACTPAGESIZE(height, f.CUSTOMGAMELAYOUTMODE);
  } else if (count > CUSTOMGAMEDESKTOPROWS) {
    // The full canvas's catalog holds six rows, or five and the paging
    // buttons below them inside the frame.
    f.CUSTOMGAMEROWSPERPAGE = CUSTOMGAMEDESKTOPROWS - 1;
  }
  // The page follows from the selection and is not kept on its own. Turning a page therefore means
  // selecting an entry on it, as the page buttons do in the input step.
  f.CUSTOMGAMEPAGESTART = CLIENTCUSTOMGAMEPAGESTART(CLIENT.SELECTEDSCENARIOINDEX, f.CUSTOMGAMEROWSPERPAGE);
}

// The pager, the headings the small layouts leave out, and the actions the
// selection and the saved session allow.
void showControls(int64_t count, bool earlier, bool standalone, bool small) {
  const CLIENTFRAMEVALUES& f = CLIENT.FRAME;
  const int64_t rowsPerPage = f.CUSTOMGAMEROWSPERPAGE, pageStart = f.CUSTOMGAMEPAGESTART;
  // Twelve entries at five a page have pages starting at 0, 5 and 10. "Next" is enabled at 5,
  // because 10 < 12, and disabled at 10, because 15 is not; "previous" is disabled only at 0.
  const bool paged = rowsPerPage < count;
  setActive("simcon_prev_maps", paged);
  setActive("simcon_next_maps", paged);
  if (paged) {
    SETWIDGETENABLED("simcon_prev_maps", pageStart > 0 ? -1 : 0);
    SETWIDGETENABLED("simcon_next_maps", pageStart + rowsPerPage < count ? -1 : 0);
  }
  for (std::string_view id : {"simcon_description_heading", "simcon_objects_heading", "simcon_action_heading"})
    setActive(id, !small);
  // With the original data the button is shown whether or not a saved session exists; a press
  // without a loadable file then ends in the refusal of resumeSession.
  setActive("resume_session", earlier || CLIENT.SESSIONSAVEEXISTS != 0);
  // Copying for the editor needs a selection, a map that is not standalone, and editors that are
  // available.
  setActive("edit_selected_copy", CLIENT.SELECTEDSCENARIOINDEX >= 0 && !standalone && CUSTOMGAMEEDITORSAVAILABLE);
}

// The page's rows: the entry's name on its button, its description and
// counts beside it on the full canvas, the selection marked.
void fillRows(int64_t count, bool earlier, bool small) {
  const CLIENTFRAMEVALUES& f = CLIENT.FRAME;
  const INTERFACETHEMEPROFILE& shell = CLIENT.SHELLTHEMEPROFILE;
  // Visits all six rows and not just those of the page, so that rows left over from a fuller page
  // are switched off.
  for (int64_t i = 0; i < 6; ++i) {
    const int64_t entry = f.CUSTOMGAMEPAGESTART + i;
    // With twelve entries and the page at 10, rows 0 and 1 are live; row 2 would be entry 12,
    // which does not exist.
    const bool live = i < f.CUSTOMGAMEROWSPERPAGE && entry < count;
    const std::string row = numbered("scenario_", i);
    const std::string description = numbered("simcon_description_", i);
    const std::string objects = numbered("simcon_object_count_", i);
    setActive(row, live);
    setActive(description, live && !small);
    setActive(objects, live && !small);
    // Must stay ahead of the catalog reads below: for a row that is not live, entry can lie past
    // the end of the list.
    if (!live) continue;
    if (WIDGET_STRUCT_* w = GUI_FINDWIDGET(row); w && BUTTON_ISBUTTON(w))
      BUTTON_SETSELECTED(w, entry == CLIENT.SELECTEDSCENARIOINDEX ? -1 : 0);
    if (earlier) {
      SETLABELCAPTION(description, PRESENTATION.CLIENTSCENARIOCATALOG.DESCRIPTIONS[entry]);
      SETLABELCAPTION(objects, std::to_string(PRESENTATION.CLIENTSCENARIOCATALOG.OBJECTCOUNT[entry]));
    } else {
      const VARDANEMAPCATALOG& maps = CLIENT.MAPCATALOG;
      SETLABELCAPTION(description, maps.DESCRIPTION[entry]);
      SETLABELCAPTION(objects, std::to_string(maps.SLOTCOUNT[entry]) + " / " + std::to_string(maps.OBJECTCOUNT[entry]));
    }
    SETLABELCOLOR(description, shell.BODYTEXT);
    SETLABELCOLOR(objects, shell.BODYTEXT);
  }
}

// Each row's name on its button as it fits the button the layout gave it: a
// player's map name or an export's "<title> (Skirmish)" can be wider.
void fitRowCaptions(int64_t count, bool earlier) {
  const CLIENTFRAMEVALUES& f = CLIENT.FRAME;
  // Bounded by the six buttons as well as by the page size, and left at the first entry past the
  // end, so no name is read beyond the catalog.
  for (int64_t i = 0; i < 6 && i < f.CUSTOMGAMEROWSPERPAGE; ++i) {
    const int64_t entry = f.CUSTOMGAMEPAGESTART + i;
    if (entry >= count) break;
    CLIENTFITBUTTONCAPTION(numbered("scenario_", i), earlier ? std::string_view(PRESENTATION.CLIENTSCENARIOCATALOG.FILENAMES[entry])
                                                             : std::string_view(CLIENT.MAPCATALOG.MAPNAME[entry]));
  }
}

// The selection's description, or what to do without one.
void describeSelection(int64_t count, bool earlier) {
  const int64_t selection = CLIENT.SELECTEDSCENARIOINDEX;
  // The upper bound matters too: an index at or beyond the current list's count gets the prompt
  // instead of a read outside the catalog.
  if (selection >= 0 && selection < count)
    SETLABELCAPTION("simcon_metadata", earlier ? PRESENTATION.CLIENTSCENARIOCATALOG.DESCRIPTIONS[selection]
                                               : CLIENT.MAPCATALOG.DESCRIPTION[selection]);
  else
    SETLABELCAPTION("simcon_metadata", earlier ? "Choose a scenario to preview its map."
                                               : "Choose a map or mission to preview its contacts.");
}

}  // namespace

void CUSTOMGAMEPRESENT() {
  CLIENTFRAMEVALUES& f = CLIENT.FRAME;
  // Nothing of the operations screen shows here.
  SETOPERATIONSACTIONWIDGETSACTIVE(false);
  SETOPERATIONSPRESENTATIONWIDGETSACTIVE(false);
  SETTURNCOMPLETIONWIDGETSACTIVE(false);

  const bool earlier = CLIENTUSESORIGINALDATA();
  const int64_t count = CUSTOMGAMEENTRYCOUNT();
  const bool standalone = !earlier && CLIENT.SELECTEDMAP.VERSION == VARDANEMAPVERSIONSTANDALONE;
  const bool small = f.CUSTOMGAMELAYOUTMODE != 0;
  // Comes before the calls below because the pager, the rows and the layout all read the page size
  // and page start it sets.
  choosePage(count);
  showControls(count, earlier, standalone, small);

  CLIENTSETSCENARIOACTIONCAPTIONS(earlier, standalone, small);
  SETLABELCAPTION("simcon_selected", "Selected: " + CLIENT.SELECTEDSCENARIOTITLE);
  SETLABELCAPTION("simcon_available_heading", earlier ? "Available scenarios:" : "Maps and missions:");
  SETLABELCAPTION("simcon_objects_heading", earlier ? "Objects" : "Slots / Objects");
  fillRows(count, earlier, small);
  describeSelection(count, earlier);

  // The layout, then the detail panel's background and the preview over it.
  CLIENTRECT detail, preview;
  int64_t previewRows = 0;
  // Fills in detail, preview and previewRows, which the drawing below depends on. It also has to
  // run before the captions are fitted, as they are cut to the width of the placed buttons.
  CLIENTLAYOUTSCENARIOLIBRARY(count, f.CUSTOMGAMEPAGESTART, detail, preview, previewRows,
                              f.CUSTOMGAMECOMPACTLAYOUT != 0, f.CUSTOMGAMELAYOUTMODE, f.CUSTOMGAMEROWSPERPAGE);
  fitRowCaptions(count, earlier);
  followReadingOrder();
  BACKEND_RECT(detail.X, detail.Y, detail.WIDTH, detail.HEIGHT, CLIENT.SHELLTHEMEPROFILE.THEME.PANEL, true);
  // Both headings start hidden in each presentation, and drawPreview turns them on again once it
  // has something to draw. Without this, headings would remain after the selection or its map is
  // gone.
  setActive("simcon_preview_heading", false);
  setActive("simcon_fixture_heading", false);
  drawPreview(preview, previewRows, small, earlier);
}

void CUSTOMGAMEINPUT() {
  // A key held over from the inspection acts nowhere here.
  if (SCENARIOMAPINSPECTIONCONSUMERETURNINPUT(CLIENT.MAPINSPECTION, INPUT_ANYKEYPRESSED() != 0)) return;
  const int64_t count = CUSTOMGAMEENTRYCOUNT();
  CLIENTFRAMEVALUES& f = CLIENT.FRAME;

  // The saved session.
  if (GUI_BUTTONPRESSED("resume_session")) resumeSession();

  // Row buttons: rows beyond the count are never tested.
  for (int64_t i = 0; i < f.CUSTOMGAMEROWSPERPAGE; ++i) {
    const int64_t entry = f.CUSTOMGAMEPAGESTART + i;
    if (entry >= count) break;
    // The page start is not recomputed during this loop, so the remaining buttons are still
    // matched to the entries the player saw.
    if (GUI_BUTTONPRESSED(numbered("scenario_", i))) selectEntry(entry);
  }

  // Page buttons.
  if (GUI_BUTTONPRESSED("simcon_prev_maps"))
    selectEntry(f.CUSTOMGAMEPAGESTART - f.CUSTOMGAMEROWSPERPAGE);
  else if (GUI_BUTTONPRESSED("simcon_next_maps"))
    selectEntry(f.CUSTOMGAMEPAGESTART + f.CUSTOMGAMEROWSPERPAGE);

  // List keys, one step per press.
  const bool up = INPUT_KEYPRESSED(SCANCODE_UP) != 0, down = INPUT_KEYPRESSED(SCANCODE_DOWN) != 0;
  const bool pageUp = INPUT_KEYPRESSED(SCANCODE_PAGEUP) != 0, pageDown = INPUT_KEYPRESSED(SCANCODE_PAGEDOWN) != 0;
  int64_t step = 0;
  // One latch serves all four keys. While any of them is down no further step is taken, so holding
  // Up and then adding Down does nothing until all four are released.
  if (!up && !down && !pageUp && !pageDown) {
    CLIENT.CUSTOMGAMEPAGEKEYHELD = 0;
  } else if (!CLIENT.CUSTOMGAMEPAGEKEYHELD) {
    CLIENT.CUSTOMGAMEPAGEKEYHELD = -1;
    // When several keys go down in the same frame, Page Up wins, then Page Down, then Up: Page Up
    // with Down gives -2.
    step = pageUp ? -2 : pageDown ? 2 : up ? -1 : 1;
  }
  if (step != 0) {
    const int64_t entry = SCENARIOMAPINSPECTIONMOVESELECTION(CLIENT.SELECTEDSCENARIOINDEX, count, step);
    // A move that ends on the same entry, as it may at an end of the list, does not load the
    // selection again.
    if (entry != CLIENT.SELECTEDSCENARIOINDEX) selectEntry(entry);
  }

  // The full map.
  if (GUI_BUTTONPRESSED("inspect_selected_map") || INPUT_KEYPRESSED(SCANCODE_M)) {
    // The camera is fitted and the screen changed only if the inspection accepts the selection and
    // its object count; otherwise the player stays here and hears the refusal.
    if (SCENARIOMAPINSPECTIONOPEN(CLIENT.MAPINSPECTION, CLIENT.SELECTEDSCENARIOINDEX, count,
                                  CLIENT.CUSTOMGAMEWORLD.OBJECTCOUNT, CLIENTUSESORIGINALDATA())) {
      CLIENTFITMAP(OPERATIONSSTATE.INSPECTIONCAMERA);
      CLIENT.CURRENTSCREEN = SCREENMAPINSPECTION;
      // Dropped on the way out because the release of a list key may happen on the other screen,
      // where this step would not notice it.
      CLIENT.CUSTOMGAMEPAGEKEYHELD = 0;
      SOUNDEFFECTSPLAYCUE(SOUNDCUEACKNOWLEDGE);
    } else {
      SOUNDEFFECTSPLAYCUE(SOUNDCUEREFUSED);
    }
  }

  // The three match starts.
  if (GUI_BUTTONPRESSED("start_selected_scenario")) startSelected();
  if (GUI_BUTTONPRESSED("start_training")) {
    // The state has to be initialized before startMatch, which seeds and titles whatever match it
    // finds there.
    if (GAMEINITIALIZETRAINING(OPERATIONSSTATE.CLIENTGAMESTATE))
      startMatch(MATCHTRAINING);
    else
      refuse("The training match could not be started.");
  }
  if (GUI_BUTTONPRESSED("start_duel")) {
    if (GAMEINITIALIZELOCALDUEL(OPERATIONSSTATE.CLIENTGAMESTATE))
      startMatch(MATCHDUEL);
    else
      refuse("The local duel could not be started.");
  }
  // The editors, on new content or on the selected map.
  // A refusal writes its own status line.
  if (GUI_BUTTONPRESSED("open_editor")) (void)EDITORENTERNEW();
  // The selection is tested again here, apart from the button's visibility, so the editor is not
  // entered for an index below zero.
  if (GUI_BUTTONPRESSED("edit_selected_copy") && CLIENT.SELECTEDSCENARIOINDEX >= 0) (void)EDITORENTERSELECTED();

  // Q, once armed by a frame here without it.
  const bool q = INPUT_KEYPRESSED(SCANCODE_Q) != 0;
  if (!q) {
    quitArmed = true;
  } else if (quitArmed && CLIENT.CURRENTSCREEN == SCREENCUSTOMGAME) {
    quitArmed = false;
    ENTERMAINMENU(CLIENT.CURRENTSCREEN);
    SOUNDEFFECTSPLAYCUE(SOUNDCUECANCEL);
  }
}

// Must run before the client uses these hooks; the screen's functions are reached through the
// slots filled here, indexed by the screen's own number.
void CUSTOMGAMEINSTALL() {
  CLIENTHOOK.CREATEWIDGETS[CLIENTCREATECUSTOMGAME] = CUSTOMGAMECREATEWIDGETS;
  // Closing the window loses nothing here.
  CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(SCREENCUSTOMGAME)].SHOWWIDGETS = CUSTOMGAMESHOWWIDGETS;
  CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(SCREENCUSTOMGAME)].LAYOUT = CUSTOMGAMEPRESENT;
  CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(SCREENCUSTOMGAME)].INPUT = CUSTOMGAMEINPUT;
  CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(SCREENCUSTOMGAME)].RESTS = [] { return true; };
}

// Picks the catalog by the same test as the presentation step, so the count belongs to the list
// the rows are read from. Paging, row presses and key moves all take their upper bound from it.
int64_t CUSTOMGAMEENTRYCOUNT() {
  return CLIENTUSESORIGINALDATA() ? PRESENTATION.CLIENTSCENARIOCATALOG.COUNT : CLIENT.MAPCATALOG.COUNT;
}

void CLIENTENTERCUSTOMGAME() {
  // The main menu and the campaign side panel share the canvas with the library.
  SETCAMPAIGNWIDGETSACTIVE(false);
  SETMAINMENUWIDGETSACTIVE(false);
  // Both catalogs are passed along with the selection's map, world, title and index, so that
  // entering can set the screen and leave the selection agreeing with what the library lists.
  ENTERCUSTOMGAMEMENU(PRESENTATION.CLIENTSCENARIOCATALOG, CLIENT.MAPCATALOG, CLIENT.SELECTEDMAP, CLIENT.CUSTOMGAMEWORLD,
                      CLIENT.SELECTEDSCENARIOTITLE, CLIENT.CURRENTSCREEN, CLIENT.SELECTEDSCENARIOINDEX);
}
