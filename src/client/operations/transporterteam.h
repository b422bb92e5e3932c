// The transporter team dialog: a repair team carrying the typed points or a
// boarding team of the acting ship; choosing one arms the transporter team
// targeting and closes the dialog. Main thread only.
#pragma once
#include <cstdint>

struct GAMESTATE;

// True and open when the acting ship's transporter can be used.
[[nodiscard]] bool TRANSPORTERTEAMOPEN(const GAMESTATE& match);
void TRANSPORTERTEAMCLOSE();
void SETTRANSPORTERTEAMWIDGETSACTIVE(bool show);
void UPDATETRANSPORTERTEAMWIDGETS(const GAMESTATE& match);
void CLIENTLAYOUTTRANSPORTTEAM(bool pointsshown);
