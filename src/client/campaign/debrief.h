// The mission debrief's contents (SCREENCAMPAIGNDEBRIEF): which debrief
// widgets show, and every caption, button caption and the continue button's
// enabled state, rebuilt each frame from the finished mission; in the reading
// layout the same contents go whole into the report text box. Main thread
// only.
#pragma once
#include "campaign/campaignstate.h"
#include "campaign/missionruntime.h"

// The debrief's screen group takes `active` (retry and exit only outside a
// standalone mission), its detail rows take `details`.
void SETCAMPAIGNDEBRIEFWIDGETSACTIVE(bool active, bool details);

// Fills every debrief label and both button captions and disables continue
// after a failed campaign mission. Without the mission's definition or the
// faction's profile nothing changes.
void UPDATECAMPAIGNDEBRIEFWIDGETS(const CAMPAIGNMISSIONRUNTIME& runtime, const CAMPAIGNSTATE& state);
