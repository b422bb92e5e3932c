// The operations screen (SCREENOPERATIONS): its widgets, created once at
// start-up and kept for the whole run, and the groups in which the frame
// shows, hides and enables them.
#pragma once
#include "client/campaign/sidepanel.h"
#include <cstdint>

#include "client/operations/availability.h"
#include "client/operations/dialogselect.h"
#include "client/presentation/layoutfit.h"

// The roster's rows: name label "ops_roster_name_" + i and detail label
// "ops_roster_detail_" + i, i = 0 to 10.
constexpr int64_t OPERATIONSROSTERROWS = 11;

// Start-up's creation group for the operations screen, in paint order.
void OPERATIONSCREATEWIDGETS();
// The campaign side panel and the four dialogs (start-up's dialog group).
void OPERATIONSCREATEDIALOGWIDGETS();
// The last creation group: the map buttons, the energy screen's self-destruct
// question, the scenario exit, the match result, then the seven backdrops
// gather their dialogs.
void CLIENTCREATEMAPBUTTONWIDGETS();
// The halt and critical notice prompts, two transparent dialogs; false when
// either cannot be created.
[[nodiscard]] bool CLIENTCREATETACTICALPROMPTS();
// Sets the status dialog's score column; false when the list refuses it (or
// the name "operations_status_scores" is no list). Its creation ends the
// program on a refusal.
[[nodiscard]] bool OPERATIONSCONFIGURESCORECOLUMN();
// The campaign side panel's show, hide and enable procedures are the
// campaign screens' (client/campaign/sidepanel.h).

// The panels, headings, active-ship lines and display buttons ("ops_save"
// only outside a standalone campaign mission). The roster is hidden whatever
// the flag: it is filled every frame and never shown.
void SETOPERATIONSPRESENTATIONWIDGETSACTIVE(bool flag);
// The command buttons' groups are the availability's (operations/availability.h).
// The halt dialog; "ops_halt_save" only outside a standalone campaign mission.
void SETOPERATIONSHALTWIDGETSACTIVE(bool flag);
void SETMOVEMENTTARGETWIDGETSACTIVE(bool flag);
void SETOPERATIONSCONFIRMATIONWIDGETSACTIVE(bool flag);
void SETOPERATIONSFEEDBACKWIDGETSACTIVE(bool flag);
void SETCRITICALNOTICEWIDGETSACTIVE(bool flag);
// The turn completion dialog, a backdrop dialog: hidden through its
// backdrop, never by deactivating it alone. During a standalone campaign
// mission it offers no save and leads to the main menu. The line of a save
// made at it (SCREENSTATE.OPERATIONSSAVENOTICE) stands in place of its detail.
void SETTURNCOMPLETIONWIDGETSACTIVE(bool flag);
// The scenario exit question: a plain panel, shown while it is asked.
void SETSCENARIOEXITWIDGETSACTIVE(bool active);
// The match result dialog, a backdrop dialog shown as the modal root.
void SETMATCHRESULTWIDGETSACTIVE(bool active);

// Installs the screen's hooks (CLIENTINSTALLSCREENS).
void OPERATIONSINSTALL();
// The operations screen's part of the frame's layout fit: whether the dialog
// the frame began with (OPERATIONSDIALOG...) is open and has a canvas of its
// own, and that canvas's smallest size for a window of width x height.
void OPERATIONSLAYOUTDESIGN(OPERATIONSDIALOGKIND dialog, int64_t width, int64_t height, CLIENTLAYOUTFITDESIGNS& designs);
