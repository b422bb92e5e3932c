// The tactical effect queue: the animations the operations map plays for
// what the rules report (blast and splash rings, photon torpedoes and
// disruptor bolts in flight, pulser beams, the earlier game's bursts and
// explosions). Up to 30 effects, the oldest first, all advancing together by
// one frame per pass of the frame loop; a full queue pushes out its oldest
// effect to make room and counts it. A fixed array moved in place: nothing is
// allocated. Main thread only.
#pragma once
#include <cstdint>
#include "rules/rules.h"

constexpr int64_t OPERATIONSMAXTACTICALEFFECTS = 30;
constexpr int64_t OPERATIONSMAXEFFECTFRAMES = 240;
constexpr int64_t OPERATIONSMAXEFFECTDISTANCE = 32767;

// One animation. A free slot holds kind 0, source and target -1, zeros
// elsewhere.
struct OPERATIONSTACTICALEFFECT {
  int64_t KIND = 0;        // the rules' GAMEEFFECT_* kind, 1..8
  int64_t SOURCE = -1;     // world object of the shooter or origin
  int64_t TARGET = -1;     // world object hit or concerned
  int64_t MAGNITUDE = 0;   // 0..100
  int64_t X = 0, Y = 0;    // point of impact, whole world units
  int32_t WORD = 0;        // the rules' effect word (two random words for kinds 6..8)
  int64_t FRAME = 0;       // frames played; negative while the start is delayed
  int64_t FRAMECOUNT = 0;  // 1..240
};

struct OPERATIONSTACTICALEFFECTQUEUE {
  int64_t COUNT = 0;
  int64_t DROPPED = 0;  // pushed out by newer effects since the last clearing
  OPERATIONSTACTICALEFFECT EFFECTS[OPERATIONSMAXTACTICALEFFECTS];
};

// Count and dropped count 0, every slot free.
void OPERATIONSTACTICALEFFECTINITIALIZE(OPERATIONSTACTICALEFFECTQUEUE& queue);
// Length in frames of an effect of that kind over that travel distance,
// clamped to 1..240; 0 for a kind outside 1..8 or a distance outside 0..32767.
int64_t OPERATIONSTACTICALEFFECTFRAMECOUNT(int64_t kind, int64_t distance);
// True when queued. Refused, with nothing changed or counted, for a kind
// outside 1..8, a source or target outside 0..29, a magnitude outside 0..100
// or a distance outside 0..32767. A burst that follows the projectile that
// carries it (same source, target and point) waits for it to arrive.
[[nodiscard]] bool OPERATIONSTACTICALEFFECTADD(OPERATIONSTACTICALEFFECTQUEUE& queue, int64_t kind, int64_t source, int64_t target,
                                 int64_t magnitude, int64_t x, int64_t y, int64_t distance, int32_t word);
// One frame for every queued effect; an effect that has played all its
// frames leaves the queue, the rest keep their order.
void OPERATIONSTACTICALEFFECTADVANCE(OPERATIONSTACTICALEFFECTQUEUE& queue);
// Drops the oldest effect; nothing for an empty queue.
void OPERATIONSTACTICALEFFECTREMOVEFIRST(OPERATIONSTACTICALEFFECTQUEUE& queue);
// 0.0 .. 1.0 over the effect's frames; 0.0 while delayed or out of shape.
double OPERATIONSTACTICALEFFECTPROGRESS(const OPERATIONSTACTICALEFFECT& effect);
// A ring's radius in pixels at the given map scale, growing from a twentieth
// of the full radius to all of it over its 20 frames; 0 for an effect that is
// not a ring in play or a scale that is not positive.
int64_t OPERATIONSTACTICALEFFECTPROJECTEDRADIUS(const OPERATIONSTACTICALEFFECT& effect, double scale);
