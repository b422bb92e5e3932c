// The departure dialog's answer, over whichever screen a network match
// shows (the lobby, a briefing, the chart, the allocation and operations
// screens with their halt, turn completion and result, a debrief): the
// host's decision on a player who left, fell silent or takes no action
// ("Remove Player", "Transfer to CPU", "End Match", "Keep Waiting"), and a
// joined player's answer to its silent host ("Leave Match", "Keep
// Waiting"). The frame takes it once, before the screen's own input, so
// that no screen has to remember to read the dialog it draws; a button is
// pressed by its click, or by Enter or Space while it holds the focus ring.
//
// A decision the match refuses is said inside the dialog and on the
// screen's status line, and the dialog asks on; one carried out is said on
// the screen's status line, and the next departure, if one waits, is asked
// about at once. "End Match" ends the match as every other way the host
// ends it does (the players told, the host back in Multiplayer); in the
// lobby, before any match, it ends the hosted lobby and returns to the main
// menu. Main thread only.
#pragma once

// The dialog's choice this frame, carried out; nothing while it is closed.
void CLIENTDEPARTUREDIALOGSTEP();
