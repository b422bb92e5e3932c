// Drawing the queued tactical effects on the operations map, after the ships
// and their tags: rings, projectiles and beams in the colours of the source
// ship's faction (own content) or the earlier game's fixed colours, and the
// earlier game's bursts, explosions and flickering beams, replayed every
// frame from the two random words the rules stored in the effect on a local
// copy of the generator, so the particles stand still, the flicker repeats
// exactly and the match's own generator is never touched.
#pragma once
#include <cstdint>

#include "client/operations/effectqueue.h"
#include "rules/rules.h"
#include "ships/interfacetheme.h"

// Every effect of the queue, oldest first, clipped to the map rectangle.
void CLIENTDRAWTACTICALEFFECTS(const GAMESTATE& game, const OPERATIONSTACTICALEFFECTQUEUE& queue,
                               const INTERFACETHEMEPROFILE& profile);

uint32_t CLIENTTACTICALEFFECTCOLOR(const GAMESTATE& game, const OPERATIONSTACTICALEFFECT& effect,
                                   const INTERFACETHEMEPROFILE& profile);
uint32_t CLIENTPULSERIMPACTCOLOR(const GAMESTATE& game, const OPERATIONSTACTICALEFFECT& effect,
                                 const INTERFACETHEMEPROFILE& profile);
// The flickering beam's colour in the effect's current frame.
uint32_t CLIENTCLASSBPULSERCOLOR(const GAMESTATE& game, const OPERATIONSTACTICALEFFECT& effect,
                                 const INTERFACETHEMEPROFILE& profile);
void CLIENTORIGINALBURSTCOLORS(const GAMESTATE& game, const OPERATIONSTACTICALEFFECT& effect,
                               const INTERFACETHEMEPROFILE& profile, uint32_t& core, uint32_t& ring,
                               uint32_t& spark);
// One draw 0..n-1 (n 0 steps once and gives 0); false for n outside 0..200.
[[nodiscard]] bool CLIENTORIGINALBURSTRANDOM(RANDOMWORDS& state, int64_t n, int64_t& value);

void CLIENTDRAWORIGINALBURSTPARTICLES(const OPERATIONSTACTICALEFFECT& effect, int64_t x, int64_t y, uint32_t inner,
                                      uint32_t outer);
void CLIENTDRAWORIGINALBURST(const GAMESTATE& game, const OPERATIONSTACTICALEFFECT& effect,
                             const INTERFACETHEMEPROFILE& profile, int64_t x, int64_t y);
void CLIENTDRAWORIGINALEXPLOSION(const GAMESTATE& game, const OPERATIONSTACTICALEFFECT& effect, int64_t x,
                                 int64_t y);
void CLIENTDRAWPHOTONPROJECTILE(int64_t x, int64_t y, uint32_t colour);
void CLIENTDRAWDISRUPTORPROJECTILE(int64_t x, int64_t y, uint32_t colour);
