// The operations command bar's orders: each button, and the command shortcut
// key that stands for it, begins, switches, commits or cancels a targeting
// sub-mode (the map click that completes it is the map targeting's), opens the
// transporter team or damage control dialog, arms movement, asks to hand the
// turn on, and in a campaign chooses a mission action or opens the chart.
// Main thread only.
//
// The sub-modes exclude one another so that a map click always has one
// meaning: a start refuses, or cancels what runs, as each order says; only a
// damage control dialog and a campaign action clear the others outright.
#pragma once
#include <cstdint>

struct GAMESTATE;

// Fires the acting ship's open plan of the weapon kind on the match itself,
// outside campaigns and network matches, by the rules' one weapon commit (the
// all-or-nothing step a network or campaign commit takes in the executor):
// the rounds fired or launched, 0
// when nothing was fired (the match then unchanged). The tactical effects
// and critical notices the commit added to the match's own batches go to the
// presentation queues, and only those: a direct call does not clear the
// batches as a command does.
int64_t OPERATIONSCOMMITLOCALFIRECONTROL(GAMESTATE& match, int64_t kind);

// One frame of the orders, in the input stage's free frames: tractor, sensor
// scan, campaign actions, the five weapon controls, commit fire or transporter
// teams, movement, damage control, relinquish and skip, in that order.
void OPERATIONSACTIONBUTTONS();
