// The tactical effect queue; see effectqueue.h.
#include "client/operations/effectqueue.h"

#include <cmath>

namespace {
// Keeps the running effects packed at the front of a fixed array, oldest at index 0. Adding checks
// the values, fixes the effect's length from its kind and distance, and appends it; advancing
// steps every entry and closes the gap where one ends. The progress and radius functions only read
// an entry, so drawing does not change the queue. The ring length is shared by the frame count and
// the radius formula, which must agree.
constexpr int64_t RINGFRAMES = 20;

bool inRange(int64_t value, int64_t low, int64_t high) { return value >= low && value <= high; }

void freeSlot(OPERATIONSTACTICALEFFECT& effect) { effect = OPERATIONSTACTICALEFFECT{}; }

// Moves every entry after `index` down one place and frees the last used slot.
void removeAt(OPERATIONSTACTICALEFFECTQUEUE& queue, int64_t index) {
  // Needs a count of at least 1 and an index below it, which both callers ensure. With three
  // entries and index 0, slots 1 and 2 move to 0 and 1, and slot 2 is freed.
  for (int64_t i = index; i + 1 < queue.COUNT; ++i) queue.EFFECTS[i] = queue.EFFECTS[i + 1];
  freeSlot(queue.EFFECTS[queue.COUNT - 1]);
  --queue.COUNT;
}
}  // namespace

void OPERATIONSTACTICALEFFECTINITIALIZE(OPERATIONSTACTICALEFFECTQUEUE& queue) {
  queue.COUNT = 0;
  queue.DROPPED = 0;
  for (OPERATIONSTACTICALEFFECT& effect : queue.EFFECTS) freeSlot(effect);
}

int64_t OPERATIONSTACTICALEFFECTFRAMECOUNT(int64_t kind, int64_t distance) {
  if (!inRange(kind, GAMEEFFECT_EXPLOSION, GAMEEFFECT_ORIGINALEXPLOSION)) return 0;
  if (!inRange(distance, 0, OPERATIONSMAXEFFECTDISTANCE)) return 0;
  // Base lengths in tenths of a frame; a projectile's grows with its flight.
  int64_t base = 0;
  switch (kind) {
    case GAMEEFFECT_PHOTONSHOT: base = 5 * (distance + 1); break;
    case GAMEEFFECT_DISRUPTORSHOT: base = 3 * (distance + 1); break;
    case GAMEEFFECT_PULSERROUND: base = 500; break;
    case GAMEEFFECT_CLASSBPULSERROUND: base = 1000; break;
    case GAMEEFFECT_IMPACTBURST: base = 630; break;
    case GAMEEFFECT_ORIGINALEXPLOSION: base = 770; break;
    default: base = RINGFRAMES * 10; break;
  }
  // Rounds tenths up to whole frames: a photon shot over distance 10 has base 55 and lasts 6
  // frames. From distance 479 on, it stays at the cap of 240.
  const int64_t frames = (base + 9) / 10;
  return frames < 1 ? 1 : (frames > OPERATIONSMAXEFFECTFRAMES ? OPERATIONSMAXEFFECTFRAMES : frames);
}

bool OPERATIONSTACTICALEFFECTADD(OPERATIONSTACTICALEFFECTQUEUE& queue, int64_t kind, int64_t source, int64_t target,
                                 int64_t magnitude, int64_t x, int64_t y, int64_t distance, int32_t word) {
  if (!inRange(kind, GAMEEFFECT_EXPLOSION, GAMEEFFECT_ORIGINALEXPLOSION)) return false;
  if (!inRange(source, 0, OPERATIONSMAXTACTICALEFFECTS - 1) || !inRange(target, 0, OPERATIONSMAXTACTICALEFFECTS - 1))
    return false;
  if (!inRange(magnitude, 0, 100) || !inRange(distance, 0, OPERATIONSMAXEFFECTDISTANCE)) return false;
  const int64_t frames = OPERATIONSTACTICALEFFECTFRAMECOUNT(kind, distance);
  if (frames <= 0) return false;
  // A count outside the array's bounds would index past it below, so the queue is cleared first,
  // including its dropped count.
  if (queue.COUNT < 0 || queue.COUNT > OPERATIONSMAXTACTICALEFFECTS) OPERATIONSTACTICALEFFECTINITIALIZE(queue);
  if (queue.COUNT == OPERATIONSMAXTACTICALEFFECTS) {
    // Runs before the burst check, so the last entry and the free slot are both looked up with the
    // reduced count.
    OPERATIONSTACTICALEFFECTREMOVEFIRST(queue);
    ++queue.DROPPED;
  }
  // A burst rides on the projectile queued just before it and shows when
  // that projectile arrives.
  int64_t delay = 0;
  if (kind == GAMEEFFECT_IMPACTBURST && queue.COUNT > 0) {
    const OPERATIONSTACTICALEFFECT& last = queue.EFFECTS[queue.COUNT - 1];
    if ((last.KIND == GAMEEFFECT_PHOTONSHOT || last.KIND == GAMEEFFECT_DISRUPTORSHOT) && last.SOURCE == source &&
        last.TARGET == target && last.X == x && last.Y == y) {
      // The wait is what the projectile still has to play. A photon shot over distance 9 lasts 5
      // frames; a burst queued straight after it starts at -5 and reaches frame 0 on the pass that
      // removes the shot.
      delay = last.FRAMECOUNT - last.FRAME;
      if (delay < 0) delay = 0;
    }
  }
  OPERATIONSTACTICALEFFECT& effect = queue.EFFECTS[queue.COUNT];
  effect.KIND = kind;
  effect.SOURCE = source;
  effect.TARGET = target;
  effect.MAGNITUDE = magnitude;
  effect.X = x;
  effect.Y = y;
  effect.WORD = word;
  effect.FRAME = -delay;
  effect.FRAMECOUNT = frames;
  ++queue.COUNT;
  return true;
}

void OPERATIONSTACTICALEFFECTADVANCE(OPERATIONSTACTICALEFFECTQUEUE& queue) {
  if (queue.COUNT < 0 || queue.COUNT > OPERATIONSMAXTACTICALEFFECTS) return;
  int64_t i = 0;
  while (i < queue.COUNT) {
    OPERATIONSTACTICALEFFECT& effect = queue.EFFECTS[i];
    ++effect.FRAME;
    // The index moves on only when the entry stays; after a removal the same index is examined
    // again.
    if (effect.FRAME < effect.FRAMECOUNT) {
      ++i;
      continue;
    }
    // The entry that moves into this place has not advanced yet.
    removeAt(queue, i);
  }
}

void OPERATIONSTACTICALEFFECTREMOVEFIRST(OPERATIONSTACTICALEFFECTQUEUE& queue) {
  if (queue.COUNT <= 0 || queue.COUNT > OPERATIONSMAXTACTICALEFFECTS) return;
  removeAt(queue, 0);
}

double OPERATIONSTACTICALEFFECTPROGRESS(const OPERATIONSTACTICALEFFECT& effect) {
  if (!inRange(effect.FRAMECOUNT, 1, OPERATIONSMAXEFFECTFRAMES)) return 0.0;
  if (effect.FRAME < 0 || effect.FRAME >= effect.FRAMECOUNT) return 0.0;
  // A single frame counts as complete, and returning here avoids dividing by zero below.
  if (effect.FRAMECOUNT == 1) return 1.0;
  // Dividing by one less than the length lets the last frame reach 1.0: five frames give 0, 0.25,
  // 0.5, 0.75 and 1.
  return static_cast<double>(effect.FRAME) / static_cast<double>(effect.FRAMECOUNT - 1);
}

int64_t OPERATIONSTACTICALEFFECTPROJECTEDRADIUS(const OPERATIONSTACTICALEFFECT& effect, double scale) {
  if (!inRange(effect.KIND, GAMEEFFECT_EXPLOSION, GAMEEFFECT_ORIGINALEXPLOSION)) return 0;
  if (!inRange(effect.MAGNITUDE, 0, 100) || effect.FRAME < 0 || effect.FRAMECOUNT != RINGFRAMES) return 0;
  if (effect.FRAME >= effect.FRAMECOUNT || !(scale > 0)) return 0;
  if (effect.KIND != GAMEEFFECT_EXPLOSION && effect.KIND != GAMEEFFECT_BLASTHIT) return 0;
  double r = static_cast<double>(effect.MAGNITUDE) * scale;
  // The negated test also catches NaN; the radius then becomes 0 and ends as the 1 pixel minimum.
  if (!(r <= 2147483647.0)) r = 0;
  // Magnitude 10 at scale 4 gives a full radius of 40: 2 pixels at frame 0 and 40 at frame 19.
  r = r * static_cast<double>(effect.FRAME + 1) / RINGFRAMES;
  if (r < 1) return 1;
  return static_cast<int64_t>(std::nearbyint(r));  // halves to even
}
