// The multiplayer code's own clock: seconds since midnight, the time the LAN
// probe's reply wait is measured in. A test may hand it a source of its own
// (to cross midnight); nullptr restores the system clock.
#pragma once

using MULTIPLAYERCLOCKSOURCE = double (*)();

double MULTIPLAYERCLOCKSECONDS();
void MULTIPLAYERSETCLOCKSOURCE(MULTIPLAYERCLOCKSOURCE source);
