// The two-choice leave confirmation of the client: a centred confirm dialog
// that asks before work could be lost ("client_quit" before the program
// quits, "career_restart" before a campaign with a save is started over, the
// editor's leave and play questions). The caller polls
// CONFIRMDIALOG_GETRESULTSTATE: 0 while open, -1 for the keep choice (also
// Escape), 1 for the leave choice; it then removes the dialog with
// GUI_REMOVEWIDGETPTR. The dialog opens with the keep choice focused and the
// focus ring shown; no key answers it before it has been drawn.
//
// Every such dialog is placed anew by every frame's layout pass from the
// canvas it stands on, as the screens are: a window resized under an open
// question keeps the question whole, centred and answering. The client keeps
// at most CLIENTCONFIRMCAPACITY open at once; a removed dialog leaves the
// list by itself.
#pragma once
#include <cstdint>
#include <string_view>

struct WIDGET_STRUCT_;

constexpr int64_t CLIENTCONFIRMCAPACITY = 8;

// The dialog is max(320, min(W - 24, 440)) wide, centred on the logical
// canvas W x H. The floor of 320 is the confirm dialog's own smallest width:
// on a canvas narrower than 344 the margins beside it shrink below 12 but it
// stays centred down to a canvas of 320; on a narrower one it starts at x 0,
// so that both choices stay on the canvas (only its right border may pass
// the edge); on a canvas lower than the dialog it starts at y 0. None when
// the dialog cannot be made, or CLIENTCONFIRMCAPACITY dialogs are open
// already.
WIDGET_STRUCT_* CLIENTCONFIRMLEAVE(std::string_view id, std::string_view title, std::string_view message,
                                   std::string_view keep, std::string_view leave);

// Places every open leave confirmation on the canvas as it is now (the
// frame's layout pass calls it after the screen's layout).
void CLIENTPLACECONFIRMDIALOGS();

// Forgets every dialog (start-up; the widgets themselves go with the GUI).
void CLIENTRESETCONFIRMDIALOGS();

// One rule for questions: at most one takes input at a time, and it is the
// one drawn on top. The confirm questions are drawn over every backdrop
// dialog, so a backdrop dialog shown while one of them is open waits behind
// it: the questions are made the modal roots again, above the backdrop, and
// the backdrop takes input once they are answered (backdrops.h calls this
// whenever it shows a modal backdrop). A question that cannot wait closes
// the one asked in its way first (CLIENTCLOSEQUESTION).
void CLIENTKEEPQUESTIONSONTOP();
// Whether a confirm question is open now.
[[nodiscard]] bool CLIENTQUESTIONOPEN();
// Removes the open question with this id, unanswered; nothing when none is
// open. Its caller then finds it gone, as if answered with the keep choice.
void CLIENTCLOSEQUESTION(std::string_view id);

// The match's leave question ("Leave the match?", "End the match for every
// player?").
constexpr std::string_view CLIENTLEAVEQUESTIONID = "ops_leave_question";
