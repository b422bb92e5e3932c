// Tactical effects and critical notices: what the screens animate after a
// command (beams, shots, bursts, explosions, critical-damage notices). The
// rules append them to the two batches of the match state while a command
// resolves; the executor turns them into events.
//
// The earlier game's display and speaker code drew from the shared random
// generator while it animated bursts and explosions and beeped, so the rules
// spend exactly those draws to keep a match's random sequence the earlier
// game's. The values drawn are thrown away; only the advance matters.
//
// Recording never fails: an invalid entry, or one that finds its batch full,
// is counted in the batch's DROPPED and otherwise ignored. The draw
// procedures refuse out-of-range bounds and counts with false.
#pragma once
#include "rules/records.h"

// The kinds of the two batches (GAMEEFFECT_*, GAMENOTICE_*) are in
// rules/records.h beside their records, where the screens read them.

void GAMERECORDTACTICALEFFECT(GAMESTATE& state, int64_t kind, int64_t source, int64_t target, int64_t value,
                              int64_t x, int64_t y, int32_t extra);
void GAMERECORDCRITICALNOTICE(GAMESTATE& state, int64_t type, int64_t object, int64_t device, int64_t value,
                              int64_t extra);

// Appends the source's entries in order; what does not fit, and the source's
// own DROPPED, are added to the destination's DROPPED.
void GAMEAPPENDTACTICALEFFECTBATCH(GAMETACTICALEFFECTBATCH& destination, const GAMETACTICALEFFECTBATCH& source);
void GAMEAPPENDCRITICALNOTICEBATCH(GAMECRITICALNOTICEBATCH& destination, const GAMECRITICALNOTICEBATCH& source);

// The generator's current 32-bit value as a signed 32-bit seed.
int32_t GAMEPRESENTATIONSEED(const RANDOMWORDS& words);

// The bound of the earlier game's speaker draws: its beeps took random
// pitches 0..199, and every sound the rules emulate draws with it.
constexpr int64_t SPEAKERBOUND = 200;

// One display draw: bound 0 is a plain step yielding 0, 1..200 a bounded
// draw; any other bound is refused.
[[nodiscard]] bool GAMECONSUMEORIGINALPRESENTATIONDRAW(RANDOMWORDS& words, int64_t bound, int64_t& value);
// count speaker draws of the bound (1..200); a negative count is refused.
[[nodiscard]] bool GAMECONSUMEORIGINALSPEAKERDRAWS(RANDOMWORDS& words, int64_t count, int64_t bound);

// An impact burst: 80 display draws, 125 speaker draws more under
// RULESMODE_EARLIERSOUND,
// then a GAMEEFFECT_IMPACTBURST effect of value min(magnitude / 2, 8).
[[nodiscard]] bool GAMERECORDORIGINALBURST(GAMESTATE& state, int64_t source, int64_t target, int64_t magnitude, int64_t x,
                             int64_t y, RANDOMWORDS& words);
// An earlier-game explosion of radius 1..200: three display draws per frame
// for 400 frames, one more on odd frames under RULESMODE_EARLIERSOUND, then a
// GAMEEFFECT_ORIGINALEXPLOSION effect.
[[nodiscard]] bool GAMERECORDORIGINALEXPLOSION(GAMESTATE& state, int64_t object, int64_t radius, int64_t x, int64_t y,
                                 RANDOMWORDS& words);
