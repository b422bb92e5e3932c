// The mission briefing's contents (SCREENCAMPAIGNBRIEFING): which report
// widgets show, and every caption of the briefing, filled afresh each frame
// from the campaign state, the running mission and the catalog; in the reading
// layout the same contents go whole into the report text box. Main thread
// only.
#pragma once
#include "campaign/campaignstate.h"
#include "campaign/missionruntime.h"

// Shows the report panels with the briefing's or the debrief's widgets (or
// hides them all): the label rows and the detail frames in the label
// layouts, the report text box in the reading layout.
void SETCAMPAIGNREPORTWIDGETSACTIVE(bool briefing, bool debrief);

// The briefing's screen group (title, mission, status, buttons) takes
// `active`, its detail rows take `details`.
void SETCAMPAIGNBRIEFINGWIDGETSACTIVE(bool active, bool details);

// Fills every briefing label, and the report text while it is shown. Without
// the mission's definition or the faction's profile nothing changes.
void UPDATECAMPAIGNBRIEFINGWIDGETS(const CAMPAIGNMISSIONRUNTIME& runtime, const CAMPAIGNSTATE& state);
