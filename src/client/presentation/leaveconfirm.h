// The one two-choice leave confirmation of the client: a centred confirm
// dialog that asks before the program quits while work could be lost
// ("client_quit") or before a campaign with a save is started over
// ("career_restart"). The caller polls CONFIRMDIALOG_GETRESULTSTATE: 0 while
// open, -1 for the keep choice (also Escape), 1 for the leave choice; it then
// removes the dialog with GUI_REMOVEWIDGETPTR.
#pragma once
#include <string_view>

struct WIDGET_STRUCT_;

// The dialog is max(320, min(W - 24, 440)) wide at x (W - width) \ 2 and
// y (H - 180) \ 2 of the logical canvas W x H. The floor of 320 is the confirm
// dialog's own smallest width: on a canvas narrower than 344 the dialog is
// still made, at x 0 when it is wider than the canvas, so that both choices
// stay on the canvas (only its right border may pass the edge). None when
// the dialog cannot be made.
WIDGET_STRUCT_* CLIENTCONFIRMLEAVE(std::string_view id, std::string_view title, std::string_view message,
                                   std::string_view keep, std::string_view leave);
