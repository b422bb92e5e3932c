// The editor screen: its 36 widgets (created once at start-up), the
// presentation step that shows, captions, lays out and draws the edited map
// every frame while the screen is current, the input step that selects,
// places, adds, removes, renames, cycles, saves, reloads, leaves and play-tests,
// and the entries from the custom game screen. Every action reports through
// EDITORSTATUSTEXT. Main thread only.
//
// The map editor (own content) is complete. The compatibility editor works
// on the earlier game's scenario copies, whose records are not built yet:
// until they are, the custom game screen offers the editors with own content
// only, and the screen, reached with the earlier game's data, shows its
// widgets and leaves by its return button alone.
#pragma once

void EDITORCREATEWIDGETS();
void EDITORSHOWWIDGETS(bool current);
void EDITORPRESENT();
void EDITORINPUT();
// The custom game screen's "open_editor" (a new map) and "edit_selected_copy"
// (the selected authored map); false, with only the status text set, when
// the selected map does not load for editing.
bool EDITORENTERNEW();
bool EDITORENTERSELECTED();
// Installs the three blocks, the creation group and the quit question's ask.
void EDITORINSTALL();
