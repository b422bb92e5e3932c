/*
 * Drives the custom game screen for one of two catalogs, scenario files or authored maps, as
 * CLIENTUSESORIGINALDATA decides. Entering fills a catalog that is still empty, captions the six
 * rows, loads entry 0 when the selection is out of range, then switches on the controls and words
 * their captions. A later choice loads into scratch records before it touches the caller's state.
 * Both catalogs share the same row widgets, so showing and hiding works by row number and entry
 * count. The functions at the end are plain arithmetic for paging and for picking a portrait or
 * landscape design size.
 */
#include "client/presentation/scenariolibrary.h"

#include <algorithm>
#include <memory>

#include "client/clientseam.h"
#include "client/presentation/layoutfit.h"
#include "client/presentation/soundeffects.h"
#include "campaign/contentlibrary.h"
#include "client/presentation/textfit.h"
#include "client/presentation/widgetaccess.h"
#include "gui/core/widget.h"
#include "maps/earlierscenario.h"
#include "maps/maploader.h"
#include "platform/display.h"
#include "platform/text.h"
#include "client/presentation/vocabulary.h"

namespace {

// The selection's three actions; the editors' button waits for the editors.
void showSelectionActions(bool shown) {
  SETWIDGETACTIVE("start_selected_scenario", shown ? -1 : 0);
  SETWIDGETACTIVE("edit_selected_copy", shown && CUSTOMGAMEEDITORSAVAILABLE ? -1 : 0);
  SETWIDGETACTIVE("inspect_selected_map", shown ? -1 : 0);
}

// The widget flag is -1 for on and 0 for off; this keeps that convention out of the callers, which
// pass a bool.
void setActive(std::string_view id, bool shown) { SETWIDGETACTIVE(id, shown ? -1 : 0); }

std::string rowId(std::string_view prefix, int64_t i) { return std::string(prefix) + std::to_string(i); }

// Visits all six rows even for a short list, so rows left over from a longer list go off. With a
// count of 4, scenario_0 to scenario_3 are shown and scenario_4 and scenario_5 hidden; a count of
// 9 shows all six.
void setRows(int64_t count, bool active) {
  for (int64_t i = 0; i < 6; ++i) setActive(rowId("scenario_", i), active && i < count);
}

}  // namespace

// Fills the catalog, settles the selection, then sets the screen, the widgets and the captions.
// The selection must be settled before the widgets, because its sign decides whether the action
// buttons show.
void ENTERCUSTOMGAMEMENU(SCENARIOCATALOG& scenarios, VARDANEMAPCATALOG& maps, VARDANEMAPSTATE& map,
                         SCENARIOWORLDSTATE& world, std::string& name, CLIENTSCREEN& screen, int64_t& selection) {
  const bool earlier = CLIENTUSESORIGINALDATA();
  bool noMap = false;
  int64_t listed = -1;
  if (earlier) {
    // A catalog that already has entries is not read again. When it is still empty after this line
    // the load was attempted just now, so the detail text further down can rely on its answer in
    // listed.
    if (scenarios.COUNT <= 0) listed = SCENARIOCATALOGLOAD(scenarios, CONTENTLIBRARYORIGINALSCENARIOPATTERN());
    for (int64_t i = 0; i < 6; ++i)
      CLIENTFITBUTTONCAPTION(rowId("scenario_", i), i < scenarios.COUNT ? std::string_view(scenarios.FILENAMES[i]) : "");
    // A selection inside the catalog keeps the world it already has. Otherwise entry 0 is loaded,
    // and selection and name change only when that load succeeds.
    if ((selection < 0 || selection >= scenarios.COUNT) && scenarios.COUNT > 0 &&
        SCENARIOWORLDLOAD(world, scenarios.PATHS[0])) {
      selection = 0;
      name = scenarios.FILENAMES[0];
    }
  } else {
    if (maps.COUNT <= 0) CLIENTSEAM.VARDANEMAPCATALOGLOAD(maps);
    for (int64_t i = 0; i < 6; ++i)
      CLIENTFITBUTTONCAPTION(rowId("scenario_", i), i < maps.COUNT ? std::string_view(maps.MAPNAME[i]) : "");
    // With no maps, the map and world are reset and the selection becomes -1, which keeps the
    // start, edit and inspect buttons hidden when the controls are switched on below.
    if (maps.COUNT <= 0) {
      VARDANEMAPINITIALIZE(map);
      SCENARIOWORLDINITIALIZE(world);
      selection = -1;
      name = "No authored map installed";
      noMap = true;
    } else if (selection < 0 || selection >= maps.COUNT) {
      // The order matters: the world is built from the map that the first call has just read, and
      // a failed read skips the build.
      if (CLIENTSEAM.VARDANEMAPLOAD(map, maps.PATH[0]) && VARDANEMAPBUILDSCENARIO(map, world)) {
        selection = 0;
        name = maps.MAPNAME[0];
      }
    }
  }

  screen = SCREENCUSTOMGAME;

  // The rows, the title, the instructions, "exit", the match buttons, the
  // earlier library's saved session and the selection's actions.
  SETCUSTOMGAMECONTROLWIDGETSACTIVE(scenarios, maps, true, selection);
  SETBUTTONCAPTION("exit", "Main Menu");

  // The map's version chooses between the mission and map wording of the start button. It has no
  // effect for the earlier library, where the caption function tests earlier first.
  CLIENTSETSCENARIOACTIONCAPTIONS(earlier, map.VERSION == VARDANEMAPVERSIONSTANDALONE, false);

  if (earlier) {
    SETLABELCAPTION("simcon_title", "Morvek version 1.3");
    SETLABELCAPTION("simcon_action_heading", "Scenario actions");
    // One unreadable file empties the whole list; the player is told which
    // of the two empty lists this is.
    SETLABELCAPTION("simcon_action_detail", scenarios.COUNT > 0 ? CUSTOMGAMEORIGINALDETAIL
                                            : listed != 0       ? CUSTOMGAMENOSCENARIOFILES
                                                                : CUSTOMGAMEUNREADABLESCENARIO);
  } else {
    SETLABELCAPTION("simcon_title", "Vardane Command - Custom Game");
    SETLABELCAPTION("simcon_action_heading", "Session actions");
    SETLABELCAPTION("simcon_action_detail", noMap ? "Install a validated .VDM map under OpenData/maps to play."
                                                  : "Custom matches never change campaign progression.");
  }
}

bool CLIENTSELECTCUSTOMGAMESCENARIO(const SCENARIOCATALOG& scenarios, const VARDANEMAPCATALOG& maps,
                                    VARDANEMAPSTATE& map, SCENARIOWORLDSTATE& world, std::string& name,
                                    int64_t& selection, int64_t index) {
  // The scratch records are large: on the heap, never on the stack.
  auto scratchWorld = std::make_unique<SCENARIOWORLDSTATE>();
  SCENARIOWORLDINITIALIZE(*scratchWorld);
  std::string newName;
  if (!CLIENTUSESORIGINALDATA()) {
    // The index counts through the whole catalog, not the visible page, so a caller showing a
    // later page must add the page start to the row.
    if (index < 0 || index >= maps.COUNT) return false;
    auto scratchMap = std::make_unique<VARDANEMAPSTATE>();
    VARDANEMAPINITIALIZE(*scratchMap);
    if (!CLIENTSEAM.VARDANEMAPLOAD(*scratchMap, maps.PATH[index])) return false;
    if (!VARDANEMAPBUILDSCENARIO(*scratchMap, *scratchWorld)) return false;
    map = *scratchMap;
    newName = maps.MAPNAME[index];
  } else {
    // This branch reads no authored map, so the caller's map keeps what it held before.
    if (index < 0 || index >= scenarios.COUNT) return false;
    if (!SCENARIOWORLDLOAD(*scratchWorld, scenarios.PATHS[index])) return false;
    newName = scenarios.FILENAMES[index];
  }
  // Every failing return lies above this point, so world, name and selection change together and
  // keep describing the same entry.
  world = *scratchWorld;
  name = newName;
  selection = index;
  showSelectionActions(true);
  return true;
}

void SETSCENARIOLISTACTIVE(const SCENARIOCATALOG& scenarios, bool active) { setRows(scenarios.COUNT, active); }
void SETOPENMAPLISTACTIVE(const VARDANEMAPCATALOG& maps, bool active) { setRows(maps.COUNT, active); }

void SETCUSTOMGAMEPRESENTATIONWIDGETSACTIVE(const SCENARIOCATALOG& scenarios, const VARDANEMAPCATALOG& maps,
                                            bool active) {
  // False whenever the widgets are being hidden; the count below then comes from the maps, which
  // does no harm because each use of it is also tied to active.
  const bool earlier = active && CLIENTUSESORIGINALDATA();
  for (std::string_view id :
       {"simcon_catalog_panel_fill", "simcon_catalog_panel_border", "simcon_detail_panel_border",
        "simcon_action_panel_fill", "simcon_action_panel_border", "simcon_action_heading", "simcon_action_detail",
        "simcon_available_heading", "simcon_description_heading", "simcon_objects_heading", "simcon_selected",
        "simcon_metadata", "simcon_preview_heading", "simcon_fixture_heading"})
    setActive(id, active);
  setActive("simcon_detail_panel_fill", false);
  // The pager belongs to the authored maps alone and needs more than one page: 7 maps show both
  // buttons, 6 show neither.
  setActive("simcon_prev_maps", active && !earlier && maps.COUNT > 6);
  setActive("simcon_next_maps", active && !earlier && maps.COUNT > 6);
  const int64_t count = earlier ? scenarios.COUNT : maps.COUNT;
  for (int64_t i = 0; i < 6; ++i) {
    setActive(rowId("simcon_description_", i), active && i < count);
    setActive(rowId("simcon_object_count_", i), active && i < count);
  }
  // The preview lines go off even when the screen is being shown, so whoever fills the preview
  // must switch its lines on after this call.
  for (int64_t j = 0; j < 9; ++j) setActive(rowId("simcon_preview_object_", j), false);
}

void SETCUSTOMGAMECONTROLWIDGETSACTIVE(const SCENARIOCATALOG& scenarios, const VARDANEMAPCATALOG& maps, bool active,
                                       int64_t selection) {
  const bool earlier = active && CLIENTUSESORIGINALDATA();
  // When hiding, earlier is false and the map branch runs for either library. That is enough,
  // because both branches act on the same scenario_ rows and an inactive call turns off all six.
  if (earlier)
    SETSCENARIOLISTACTIVE(scenarios, active);
  else
    SETOPENMAPLISTACTIVE(maps, active);
  for (std::string_view id : {"simcon_title", "simcon_instructions", "exit", "start_duel", "start_training"})
    setActive(id, active);
  setActive("open_editor", active && CUSTOMGAMEEDITORSAVAILABLE);
  setActive("resume_session", earlier);
  // Selection 0 is a real entry; only a negative one hides the actions.
  showSelectionActions(active && selection >= 0);
}

// Captions each button for the library in use and the room available. The start button stays out
// of the table because its words also depend on mission, which overrides compact: an authored
// mission reads "Play Mission" at either size.
void CLIENTSETSCENARIOACTIONCAPTIONS(bool earlier, bool mission, bool compact) {
  struct Caption {
    std::string_view id;
    std::string_view compactEarlier, compactOwn, regularEarlier, regularOwn;
  };
  static const Caption captions[] = {
      {"inspect_selected_map", "Inspect Map", "Inspect Map", "Inspect Map (M)", "Inspect Full Map (M)"},
      {"edit_selected_copy", "Edit Copy", "Edit Map", "Edit Selected Copy", "Edit Selected Map"},
      {"resume_session", "Saved Session", "Saved Session", "Resume Saved Session", "Resume Saved Session"},
      {"open_editor", "New Scenario", "Create Map", "Create Scenario", "Create Authored Map"},
      {"start_duel", "Local Duel", "Local Duel", "Quick Local Duel", "Quick Two-Player Duel"},
      {"start_training", "Training", "Training", "Quick Training Match", "Quick Training Skirmish"},
      {"simcon_prev_maps", "Previous", "Previous", "Previous maps", "Previous maps"},
      {"simcon_next_maps", "Next", "Next", "Next maps", "Next maps"},
  };
  std::string_view start;
  if (earlier)
    start = compact ? "Play Scenario" : "Play Selected Scenario";
  else
    start = mission ? "Play Mission" : (compact ? "Play Map" : "Play Selected Map");
  SETBUTTONCAPTION("start_selected_scenario", start);
  for (const Caption& c : captions)
    SETBUTTONCAPTION(
        c.id, compact ? (earlier ? c.compactEarlier : c.compactOwn) : (earlier ? c.regularEarlier : c.regularOwn));
  std::string_view instructions;
  if (compact)
    instructions = earlier ? "Choose a scenario to preview." : "Choose a map or mission.";
  else
    instructions = earlier ? "Scenario Control: choose a scenario, inspect its map, or play."
                           : "Choose an authored map, then play solo or use a quick preset.";
  SETLABELCAPTION("simcon_instructions", instructions);
}

// Rounds a row down to the first row of its page: row 8 with pages of 6 gives 6 * (8 / 6) = 6. A
// negative row or a page size below 1 gives 0, which also avoids dividing by zero.
int64_t CLIENTCUSTOMGAMEPAGESTART(int64_t row, int64_t pagesize) {
  if (row < 0 || pagesize < 1) return 0;
  return pagesize * (row / pagesize);
}

// Counts the rows of 48 that fit beyond a fixed base. In short mode a height of 390 gives 50 / 48
// + 3 = 4; in the others 700 gives 152 / 48 + 1 = 4. The clamp keeps at least one row and never
// more than the six row widgets.
int64_t CLIENTSCENARIOCOMPACTPAGESIZE(int64_t height, int64_t mode) {
  const int64_t rows = mode == CLIENTLAYOUTSHORT ? (height - 340) / 48 + 3 : (height - 548) / 48 + 1;
  return std::clamp<int64_t>(rows, 1, 6);
}

// One pitch lies between neighbouring buttons, so seven buttons make six steps: 34 + 38 * 6 + 76 =
// 338. Zero actions are measured as one, which keeps the step count from going negative.
int64_t CLIENTSCENARIOACTIONHEIGHT(int64_t actions, int64_t pitch, int64_t top) {
  return top + pitch * (std::max<int64_t>(actions, 1) - 1) + 76;
}

// Portrait stacks the list above the actions and adds their heights; landscape sets them side by
// side and takes the taller. For 8 entries, portrait needs 204 + 111 + 32 + 338 + 12 = 697, and
// landscape max(305 + 179, 338 + 68) = 484. Up to four rows, the actions decide the landscape
// height.
int64_t CLIENTSCENARIOMINIMUMHEIGHT(int64_t count, bool portrait) {
  const int64_t rows = std::clamp<int64_t>(count, 1, 6);
  const int64_t list = rows * (portrait ? 34 : 27) + 111 + (count > 6 ? 32 : 0);
  const int64_t actions = CLIENTSCENARIOACTIONHEIGHT(7, 38, 34);
  if (portrait) return list + actions + 12;
  return std::max(list + 179, actions + 68);
}

void CLIENTFITSCENARIOLIBRARY(int64_t width, int64_t height, int64_t count, bool& portrait, int64_t& designwidth,
                              int64_t& designheight) {
  const int64_t portraitHeight = CLIENTSCENARIOMINIMUMHEIGHT(count, true);
  const int64_t landscapeHeight = CLIENTSCENARIOMINIMUMHEIGHT(count, false);
  const double portraitScale = CLIENTLAYOUTFITSCALE(width, height, 520, portraitHeight);
  const double landscapeScale = CLIENTLAYOUTFITSCALE(width, height, 760, landscapeHeight);
  // The design that can be drawn larger wins. On an exact tie the canvas shape decides, and a
  // square canvas takes landscape.
  portrait = portraitScale > landscapeScale || (portraitScale == landscapeScale && width < height);
  designwidth = portrait ? 520 : 760;
  designheight = portrait ? portraitHeight : landscapeHeight;
}
