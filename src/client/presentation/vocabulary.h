// The two vocabularies and the program's titles. The program runs on its own
// content (the default) or on the earlier game's data; every caption that
// differs between the two passes both wordings here, and the window title,
// the screen headings and the sound style are chosen here too. Nothing is
// cached: every result is computed from PRESENTATION.CONTENTSELECTION at the call, so a
// change of the library shows in the next frame. A PRESENTATION.CONTENTSELECTION that
// is neither kind counts as own content. Main thread only.
#pragma once
#include <string>
#include <string_view>

struct GAMESTATE;

// True when the earlier game's data is in use (PRESENTATION.CONTENTSELECTION is CONTENTLIBRARYEARLIER).
[[nodiscard]] bool CLIENTUSESORIGINALDATA();
// A copy of the earlier-game wording when that data is in use, else of the
// own wording.
std::string CLIENTPRESENTATIONTERM(std::string_view own, std::string_view earlier);
// "Morvek" with the earlier game's data, else "Vardane Command".
std::string CLIENTPRESENTATIONTITLE();
// The operations screen's heading: the title, the match title without its
// outer spaces when any is left, and "Operations", joined by " - ".
std::string CLIENTOPERATIONSTITLE(std::string_view matchtitle);
// The sound style the content implies: 1 (the earlier game's single-voice
// speaker) with its data, else 0 (the synthesizer).
void CLIENTREFRESHSOUNDPRESENTATION();
// A match under the earlier game's rules gets their sound emulation when
// sound effects are on (RULESMODE_EARLIERSOUND) and none when off
// (RULESMODE_EARLIER); a match under the system's own rules (RULESMODE_OWN)
// is left alone.
void CLIENTAPPLYORIGINALSOUNDPREFERENCE(GAMESTATE& game);
