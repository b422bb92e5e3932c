// The campaign side panel of the energy (SCREENENERGYALLOCATION) and
// operations (SCREENOPERATIONS) screens while a campaign mission is played:
// the mission title, the rank, four objective rows with their state word and
// progress, and on the operations screen the six mission action buttons (in
// the phone layout in a pop-up frame that a toggle opens). The widgets are
// created with the operations dialogs; this file fills, places, shows and
// enables them. The panel keeps no state of its own. Main thread only.
#pragma once
#include <cstdint>

#include "client/clientshared.h"
#include "campaign/campaignstate.h"
#include "campaign/missionruntime.h"
#include "client/operations/commandbar.h"

// Title "Mission <n>: <title>", "Rank: <caption>" and each visible objective
// as "<n>. <WORD> <progress>/<required> <text>" (NEXT, OPEN, DONE, FAILED);
// single puts a row into its objective label, else it is split at 44
// characters over the objective and its detail label. Nothing changes
// without an active mission or its catalog entry.
void UPDATECAMPAIGNOBJECTIVEWIDGETS(const CAMPAIGNMISSIONRUNTIME& runtime, const CAMPAIGNSTATE& state, bool single);

// Places the panel on the energy screen (SCREENENERGYALLOCATION: energy rows
// -1 for the desktop layout, else the compact table's rows, stacked below it
// or not, the phone page's height or 0) or on the operations screen (any other
// screen, with the frame's measure or none).
void SETCAMPAIGNWIDGETLAYOUT(CLIENTSCREEN screen, const OPERATIONSMISSIONMEASURE* measure, int64_t energyrows,
                             bool energystacked, int64_t energypageheight);

// The panel, title, rank and objective rows: shown and enabled, or hidden
// and disabled.
void SETCAMPAIGNOBJECTIVEWIDGETSACTIVE(bool show);
// The heading and the six action buttons ("Reply" under campaign pacing,
// else "Reply to Target"); the toggle and the pop-up are not touched.
void SETCAMPAIGNACTIONWIDGETSACTIVE(bool show);
// The toggle and the six action buttons enabled or disabled, shown or not.
void SETCAMPAIGNACTIONWIDGETSENABLED(bool enable);
// Both of the above show procedures with the same value.
void SETCAMPAIGNWIDGETSACTIVE(bool show);
