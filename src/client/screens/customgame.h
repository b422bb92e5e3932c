// The custom game screen: its widgets (created once at start-up), the
// presentation step that shows, captions, lays out and previews the library
// every frame while the screen is current, and the input step that selects
// entries, pages, opens the inspection, resumes the saved session and starts
// the scenario, training and local duel matches and a standalone mission
// map's mission. Main thread only.
#pragma once
#include <cstdint>

// Start-up's custom game creation group: every widget of the screen in its
// paint order, each registered right after it is made.
void CUSTOMGAMECREATEWIDGETS();
// The frame prelude's show and hide of the screen's two widget groups.
void CUSTOMGAMESHOWWIDGETS(bool current);
void CUSTOMGAMEPRESENT();
void CUSTOMGAMEINPUT();
// Installs the three blocks and the creation group into the client's hooks.
void CUSTOMGAMEINSTALL();
// The entries the screen's library lists: the earlier game's scenarios, or
// the authored maps and missions (the frame's layout fit sizes the list by it).
[[nodiscard]] int64_t CUSTOMGAMEENTRYCOUNT();
// Enters the screen on the client's catalogs and selection (from the main
// menu, and back from a match started here).
void CLIENTENTERCUSTOMGAME();
