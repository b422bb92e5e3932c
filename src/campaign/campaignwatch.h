// The campaign watch's test of one command's events: whether the watch that
// drives a campaign mission must stop and let the player look. Accepting a
// command and relinquishing a sub-turn are routine; anything else is not.
#pragma once
#include "rules/rules.h"

// True when the batch holds an event whose kind is neither 1 (accepted) nor
// 3 (relinquished); false for an empty batch. A count outside 0..32 is read
// as far as the batch can hold.
bool CAMPAIGNWATCHREQUIRESATTENTION(const GAMEEVENTBATCH& batch);

// The drive is ready: the match is in the operations phase and the acting
// ship can move now, by warp or else by impulse.
bool CAMPAIGNDRIVEREADY(const GAMESTATE& match);
