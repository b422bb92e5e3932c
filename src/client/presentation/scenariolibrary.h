// The custom game screen's scenario library: entering the screen, selecting
// an entry of the current library (the earlier game's scenario files, or the
// authored maps of our own content), showing and hiding the screen's widget
// groups, the captions of its action buttons, the paging arithmetic, the
// screen's design size, and the layout of the whole screen for the current
// canvas. The client main program keeps the state (selection, world, map,
// catalogs); everything here takes it as arguments.
//
// The library's files are read through the client's seam (clientseam.h);
// an authored map's world is built here from the map read. The preview, the
// inspection and the standalone mission start belong to the custom game
// screen, which calls them itself. Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "client/clientshared.h"
#include "maps/mapcatalog.h"
#include "maps/mapfile.h"
#include "maps/scenariocatalog.h"
#include "scenarioworld/scenarioworld.h"

// The detail line of the earlier game's library: with scenarios, with no
// scenario file, and with a file that cannot be read (which empties the list).
constexpr std::string_view CUSTOMGAMEORIGINALDETAIL = "Original files stay read-only; edits save as copies.";
constexpr std::string_view CUSTOMGAMENOSCENARIOFILES = "No .MV scenario file was found under Data.";
constexpr std::string_view CUSTOMGAMEUNREADABLESCENARIO = "A .MV file under Data is unreadable; none are listed.";

// Whether the editors are there: "open_editor" and "edit_selected_copy"
// follow the rules below only while this holds.
constexpr bool CUSTOMGAMEEDITORSAVAILABLE = true;

void ENTERCUSTOMGAMEMENU(SCENARIOCATALOG& scenarios, VARDANEMAPCATALOG& maps, VARDANEMAPSTATE& map,
                         SCENARIOWORLDSTATE& world, std::string& name, CLIENTSCREEN& screen, int64_t& selection);
// Loads entry `index` of the current library on a scratch world (and map);
// only a whole success replaces the world, the map, the name and the
// selection and shows the selection's actions.
[[nodiscard]] bool CLIENTSELECTCUSTOMGAMESCENARIO(const SCENARIOCATALOG& scenarios, const VARDANEMAPCATALOG& maps,
                                    VARDANEMAPSTATE& map, SCENARIOWORLDSTATE& world, std::string& name,
                                    int64_t& selection, int64_t index);
void SETSCENARIOLISTACTIVE(const SCENARIOCATALOG& scenarios, bool active);
void SETOPENMAPLISTACTIVE(const VARDANEMAPCATALOG& maps, bool active);
void SETCUSTOMGAMEPRESENTATIONWIDGETSACTIVE(const SCENARIOCATALOG& scenarios, const VARDANEMAPCATALOG& maps,
                                            bool active);
void SETCUSTOMGAMECONTROLWIDGETSACTIVE(const SCENARIOCATALOG& scenarios, const VARDANEMAPCATALOG& maps, bool active,
                                       int64_t selection);
void CLIENTSETSCENARIOACTIONCAPTIONS(bool earlier, bool mission, bool compact);

int64_t CLIENTCUSTOMGAMEPAGESTART(int64_t row, int64_t pagesize);
int64_t CLIENTSCENARIOCOMPACTPAGESIZE(int64_t height, int64_t mode);
int64_t CLIENTSCENARIOACTIONHEIGHT(int64_t actions, int64_t pitch, int64_t top);
int64_t CLIENTSCENARIOMINIMUMHEIGHT(int64_t count, bool portrait);
void CLIENTFITSCENARIOLIBRARY(int64_t width, int64_t height, int64_t count, bool& portrait, int64_t& designwidth,
                              int64_t& designheight);

// The seven action buttons in their fixed order, the six rows of a catalog
// page and the nine object lines under a preview.
constexpr int64_t CLIENTSCENARIOACTIONCOUNT = 7;
constexpr int64_t CLIENTSCENARIOLISTROWS = 6;
constexpr int64_t CLIENTSCENARIOPREVIEWROWS = 9;
extern const std::string_view CLIENTSCENARIOACTIONIDS[CLIENTSCENARIOACTIONCOUNT];

// Places every widget of the screen for the current canvas (only when the
// canvas, the row count, the pager, the visible actions, the portrait flag
// or the mode changed) and answers the detail panel and map preview
// rectangles and the number of preview lines on every call.
void CLIENTLAYOUTSCENARIOLIBRARY(int64_t count, int64_t pagestart, CLIENTRECT& detail, CLIENTRECT& preview,
                                 int64_t& previewlines, bool portrait, int64_t mode, int64_t pagesize);
// Forgets the last placement (the tests start from a fresh program).
void CLIENTLAYOUTSCENARIOLIBRARYFORGET();
