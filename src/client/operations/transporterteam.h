// The transporter team dialog: a repair team carrying the typed points or a
// boarding team of the acting ship; choosing one arms the transporter team
// targeting and closes the dialog. Main thread only.
#pragma once
#include <cstdint>

struct GAMESTATE;

extern int64_t TRANSPORTERTEAMMODALACTIVE; // -1 while open

// True and open when the acting ship's transporter can be used.
[[nodiscard]] bool TRANSPORTERTEAMOPEN(const GAMESTATE& match);
void TRANSPORTERTEAMCLOSE();
void SETTRANSPORTERTEAMWIDGETSACTIVE(bool show);
void UPDATETRANSPORTERTEAMWIDGETS(const GAMESTATE& match);
void CLIENTLAYOUTTRANSPORTTEAM(bool pointsshown);
