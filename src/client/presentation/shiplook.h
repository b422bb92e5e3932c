// The look a ship of the match is drawn with. A ship normally wears the look
// of its own class character. The network training fleet's class characters
// only alternate by ship number (every program builds the same fleet, so the
// match state stays the same everywhere), which says nothing of the sides the
// lobby chose: there each program draws the ships of its own player's team in
// the friendly look and every other ship in the hostile one. The choice is
// this program's presentation alone; the match state is never changed by it.
//
// Every screen that tells a ship's side by its look (the map's ship symbols,
// the roster, the ship themes of the operations and energy screens, the
// effects and notices of a ship, a mine's owner) asks here. Main thread only.
#pragma once
#include <cstdint>

#include "rules/rules.h"

// The class characters of the training fleet's two looks.
constexpr int64_t CLIENTFRIENDLOOKCLASS = 'F';
constexpr int64_t CLIENTHOSTILELOOKCLASS = 'K';

// The local player's team in a network match on the training fleet whose
// lobby gave it one (0..GAMEMAXTEAMS - 1); -1 anywhere else, where the ships
// keep their own looks.
int64_t CLIENTSHIPLOOKTEAM();
// The class character the ship is drawn with; 0 for a ship outside the match.
int64_t CLIENTSHIPLOOKCLASS(const GAMESTATE& match, int64_t ship);
// The interface faction of that look (INTERFACETHEMEFACTIONFORSHIP's rule).
int64_t CLIENTSHIPLOOKFACTION(const GAMESTATE& match, int64_t ship);
