// The seats of a network match and where a match is found: the one place
// these limits are named. Seat 1 is the host's; the players' connections 0 to
// 6 take seats 2 to 8, each a ship slot of the match and a row of the lobby.
#pragma once
#include <cstdint>

// The seats of a match: the host and seven players.
constexpr int64_t MULTIPLAYERSEATS = 8;
// The highest connection index that holds a seat (player 8).
constexpr int64_t MULTIPLAYERLASTSEATEDPEER = MULTIPLAYERSEATS - 2;
// The TCP port a host listens on and a scan asks at when the player gives none.
constexpr int64_t MULTIPLAYERDEFAULTPORT = 27641;
