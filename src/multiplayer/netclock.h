// The multiplayer code's own clocks: seconds since midnight, the time the LAN
// probe's reply wait is measured in, and a steady count of milliseconds that
// the connections' silence is measured in (it never steps back when the
// wall clock is set). A test may hand the first a source of its own (to
// cross midnight); nullptr restores the system clock.
#pragma once
#include <cstdint>

using MULTIPLAYERCLOCKSOURCE = double (*)();

double MULTIPLAYERCLOCKSECONDS();
void MULTIPLAYERSETCLOCKSOURCE(MULTIPLAYERCLOCKSOURCE source);

// Milliseconds on the system's steady clock; only differences mean anything.
int64_t MULTIPLAYERSTEADYMS();
