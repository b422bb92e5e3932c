// The editor screen: its 36 widgets (created once at start-up), the
// presentation step that shows, captions, lays out and draws the edited map
// every frame while the screen is current, the input step that selects,
// places, adds, removes, renames, cycles, saves, reloads, leaves and play-tests,
// and the entries from the custom game screen. Every action reports through
// EDITORSTATUSTEXT. Main thread only.
//
// With own content the screen is the map editor on CLIENT.MAPEDITOR; with the
// earlier game's data the compatibility editor on CLIENT.EDITORSCENARIO,
// which saves ".mvc" copies under "build/" and never writes the earlier
// game's own files.
#pragma once
#include "client/clienthooks.h"

void EDITORCREATEWIDGETS();
void EDITORSHOWWIDGETS(bool current);
void EDITORPRESENT();
void EDITORINPUT();
// The custom game screen's "open_editor" (a new map, or a new compatibility
// scenario) and "edit_selected_copy" (the selected authored map, or the
// selected earlier-game scenario imported as a copy); false, leaving the
// screen (and for a map that does not load only the status text set), when
// the selection cannot be edited.
[[nodiscard]] bool EDITORENTERNEW();
[[nodiscard]] bool EDITORENTERSELECTED();
// Installs the three blocks, the creation group and the quit question's ask.
void EDITORINSTALL();
// What closing the window loses on the screen: the map's edits, when it
// has any, typed text among them (the earlier game's editor: changes of
// its copy since it was made, read or saved).
[[nodiscard]] CLIENTQUITLOSS EDITORQUITLOSS();
