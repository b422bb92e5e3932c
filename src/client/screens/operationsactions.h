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
//
// Every fire order (begin, a round, commit, cancel) is a weapon plan command
// through the order path, in a match of one program as in a campaign or a
// network match.
#pragma once

// One frame of the orders, in the input stage's free frames: tractor, sensor
// scan, campaign actions, the five weapon controls, commit fire or transporter
// teams, movement, damage control, relinquish and skip, in that order.
void OPERATIONSACTIONBUTTONS();
