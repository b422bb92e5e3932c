// The disconnect dialog: when a peer's connection closes, or a player has
// fallen silent, the host decides whether to remove the player and close
// the slot, hand the slot to the computer, or end the match, and for a
// silent player may keep waiting; a joined player whose host fell silent is
// asked in it whether to leave. A modal panel over a full-canvas backdrop, on
// the lobby, energy allocation and operations screens; the backdrop is the
// parent of the other seven widgets, so showing or hiding it shows or hides
// the whole dialog. Without the backdrop widget every procedure here does
// nothing. Main thread only.
#pragma once
#include <cstdint>

// Makes the backdrop the parent of the panel, the texts and the four
// buttons; called once, right after they are created.
void CLIENTATTACHMULTIPLAYERDISCONNECT();
// Shows the dialog in front as the modal root, or hides it (which also
// enables "Remove Player" again, undone from the allocation screen's
// disabling).
void SETMULTIPLAYERDISCONNECTWIDGETSACTIVE(bool active);
// The panel height for a canvas width and the count of buttons shown: 144
// side by side; on a canvas 599 or narrower the buttons go one under the
// other (four two by two) and the panel holds just their rows: 90 and 54 a
// row (252 for three, 198 for two or four).
int64_t CLIENTMULTIPLAYERDISCONNECTHEIGHT(int64_t width, int64_t buttons);
// Lays the shown dialog out when the canvas size or the buttons shown
// changed since its last layout; while hidden nothing, the remembered size
// included. The shown buttons share the row; stacked, four go two by two.
void CLIENTLAYOUTMULTIPLAYERDISCONNECT();
