// The rules side of campaign pacing: the mission power plan, which picks the
// energy banks the open orders need, and the campaign watch's two tests,
// whether the drive is ready and whether a command's events need the
// player. Nothing here changes a match: the plan is worked out on a copy of
// the allocating ship's pool, and the pacing carries it out as ordinary
// allocation commands.
#pragma once
#include <cstdint>

#include "campaign/campaignstate.h"
#include "campaign/missionruntime.h"
#include "rules/rules.h"

constexpr int64_t CAMPAIGNPOWERPLANMAX = GAMEMAXBANKS;

// Bank indexes of the allocating ship's pool, in the order they are to be
// raised by one step each; every bank stands at most once.
struct CAMPAIGNPOWERPLAN {
  int64_t COUNT = 0;  // 0..64
  int64_t BANKS[CAMPAIGNPOWERPLANMAX] = {};
};

// Fills the plan for the match's allocating ship from the mission's open
// orders: the attack orders still to do (photon, deflector), a protected
// contact (deflector, transporter), each open objective's system, then warp,
// impulse, sensor, transporter, tractor and damage control. A bank already
// powered, or already planned, is skipped; with masking powered no deflector
// is planned. Empty when nobody is allocating.
void CAMPAIGNBUILDPOWERPLAN(const GAMESTATE& match, const CAMPAIGNMISSIONRUNTIME& runtime,
                            const CAMPAIGNSTATE& state, CAMPAIGNPOWERPLAN& plan);

// True when the batch holds an event whose kind is neither 1 (accepted) nor
// 3 (relinquished); false for an empty batch. A count outside 0..32 is read
// as far as the batch can hold.
[[nodiscard]] bool CAMPAIGNWATCHREQUIRESATTENTION(const GAMEEVENTBATCH& batch);

// The drive is ready: the match is in the operations phase and the acting
// ship can move now, by warp or else by impulse.
[[nodiscard]] bool CAMPAIGNDRIVEREADY(const GAMESTATE& match);
