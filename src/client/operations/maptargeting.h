// The second step of an order on the operations screen: the display and
// deployment buttons, and the one map click or right press of the frame that
// the first running targeting sub-mode turns into a command or a local
// action (tractor, campaign action, transporter team, deployment, sensor
// report, weapon allocation, movement, in that order). Main thread only.
#pragma once
#include <cstdint>

struct GAMESTATE;

// True when the pointer is over the interactive map: on the map rectangle,
// the phone campaign action panel closed, not on the "map_fit" or
// "ops_map_view" buttons and, during movement targeting, neither on the
// close-up's title line nor on the movement target panel.
[[nodiscard]] bool CLIENTOPERATIONSMAPCLICKALLOWED(int64_t x, int64_t y);

// Runs once per frame when no prompt or modal dialog is open.
void CLIENTOPERATIONSMAPTARGETING();
