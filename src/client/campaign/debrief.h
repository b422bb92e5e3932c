// The mission debrief's contents (SCREENCAMPAIGNDEBRIEF): which debrief
// widgets show, and every caption, button caption and the continue button's
// enabled state, rebuilt each frame from the finished mission; in the reading
// layout the same contents go whole into the report text box. Main thread
// only.
#pragma once
#include <string_view>
#include "campaign/campaignstate.h"
#include "campaign/missionruntime.h"

// The debrief's screen group takes `active` (retry and exit only outside a
// standalone mission), its detail rows take `details`.
void SETCAMPAIGNDEBRIEFWIDGETSACTIVE(bool active, bool details);

// Fills every debrief label and both button captions and disables continue
// after a failed campaign mission. Without the mission's definition or the
// faction's profile nothing changes.
// A standalone mission's one way on is captioned `back` (`backshort` where
// the long form does not fit): where the mission was started from.
void UPDATECAMPAIGNDEBRIEFWIDGETS(const CAMPAIGNMISSIONRUNTIME& runtime, const CAMPAIGNSTATE& state,
                                  std::string_view back = "Return to Custom Game",
                                  std::string_view backshort = "Custom Game");
