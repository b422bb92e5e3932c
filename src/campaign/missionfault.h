// The mission runtime's fault hook as its steps ask it; see missionruntime.h.
#pragma once
#include "campaign/missionruntime.h"

// True when a hook is set and tells `step` to refuse.
bool missionStepRefused(CAMPAIGNMISSIONSTEP step);
