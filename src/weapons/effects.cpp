// Tactical effects, critical notices and the earlier game's presentation draws.
#include "weapons/effects.h"

#include "common/numeric.h"
#include "rules/random.h"

static constexpr int64_t EFFECTMAXVALUE = 100;
static constexpr int64_t PRESENTATIONMAXBOUND = 200;
// The speaker's two tunes of an impact.
static constexpr int64_t BURSTSPEAKERFIRST = 25;
static constexpr int64_t BURSTSPEAKERSECOND = 100;
static constexpr int64_t BURSTFRAMES = 20;
static constexpr int64_t BURSTMAXHALF = 8;
static constexpr int64_t EXPLOSIONFRAMES = 400;
static constexpr int64_t EXPLOSIONMAXRADIUS = 200;
static constexpr int64_t EXPLOSIONSPARKBOUND = 3;
static constexpr int64_t EXPLOSIONSOUNDBOUND = 100;
static constexpr int64_t NOTICECOSMETICDEVICE = 12;
static constexpr int64_t NOTICEREACTORDEVICE = 13;
static constexpr int64_t NOTICELASTDEVICE = 11;

static bool isWorldObject(const GAMESTATE& state, int64_t object) {
  return object >= 0 && object < state.WORLD.COUNT && object < GAMEMAXOBJECTS;
}

// DROPPED counts lost entries; it saturates instead of overflowing when a
// stored batch already holds a wild count.
static void addDropped(int64_t& dropped, int64_t more) {
  if (more <= 0) return;
  int64_t sum = 0;
  dropped = VDADDCHECKED(dropped, more, &sum) ? sum : INT64_MAX;
}

// The slot a valid entry goes into, or nullptr when the entry is invalid or
// the batch is full (or holds a wild count), in which case it counts as
// dropped.
template <typename BATCH, typename ENTRY, int CAPACITY>
static ENTRY* nextEntry(BATCH& batch, ENTRY (BATCH::*entries)[CAPACITY], bool valid) {
  if (!valid || batch.COUNT < 0 || batch.COUNT >= CAPACITY) {
    addDropped(batch.DROPPED, 1);
    return nullptr;
  }
  ENTRY* entry = &(batch.*entries)[batch.COUNT];
  batch.COUNT += 1;
  return entry;
}

void GAMERECORDTACTICALEFFECT(GAMESTATE& state, int64_t kind, int64_t source, int64_t target, int64_t value,
                              int64_t x, int64_t y, int32_t extra) {
  const bool valid = kind >= GAMEEFFECT_EXPLOSION && kind <= GAMEEFFECT_ORIGINALEXPLOSION &&
                     isWorldObject(state, source) && isWorldObject(state, target) && value >= 0 &&
                     value <= EFFECTMAXVALUE;
  GAMETACTICALEFFECT* f = nextEntry(state.TACTICALEFFECTS, &GAMETACTICALEFFECTBATCH::EFFECTS, valid);
  if (f == nullptr) return;
  f->KIND = kind;
  f->SOURCE = source;
  f->TARGET = target;
  f->VALUE = value;
  f->X = x;
  f->Y = y;
  f->EXTRA = extra;
}

static bool noticeIsValid(int64_t type, int64_t device, int64_t value, int64_t extra) {
  if (value < 0 || extra < 0 || extra > 3) return false;
  switch (type) {
    case GAMENOTICE_SECONDARYEXPLOSION:
      return device == -1 && value == 0 && extra == 0;
    case GAMENOTICE_DEVICEHIT:
      return device >= 0 && device <= NOTICELASTDEVICE && extra == 0;
    case GAMENOTICE_COSMETICHIT:
      return device == NOTICECOSMETICDEVICE && value == 0 && extra >= 1;
    case GAMENOTICE_CONTAINMENTBREACH:
      return device == NOTICEREACTORDEVICE && value == 0 && extra == 0;
    default:
      return false;
  }
}

void GAMERECORDCRITICALNOTICE(GAMESTATE& state, int64_t type, int64_t object, int64_t device, int64_t value,
                              int64_t extra) {
  const bool valid = isWorldObject(state, object) && noticeIsValid(type, device, value, extra);
  GAMECRITICALNOTICE* n = nextEntry(state.CRITICALNOTICES, &GAMECRITICALNOTICEBATCH::NOTICES, valid);
  if (n == nullptr) return;
  n->TYPE = type;
  n->OBJECT = object;
  n->DEVICE = device;
  n->VALUE = value;
  n->EXTRA = extra;
}

// Both batch forms append alike; a count outside 0..capacity in either batch
// is treated as empty (source) or full (destination) so no entry is read or
// written outside the array.
template <typename BATCH, typename ENTRY, int CAPACITY>
static void appendBatch(BATCH& destination, const BATCH& source, ENTRY (BATCH::*entries)[CAPACITY]) {
  const int64_t count = source.COUNT < 0 ? 0 : (source.COUNT > CAPACITY ? CAPACITY : source.COUNT);
  int64_t lost = 0;
  for (int64_t i = 0; i < count; ++i) {
    if (destination.COUNT < 0 || destination.COUNT >= CAPACITY) {
      lost += 1;
      continue;
    }
    (destination.*entries)[destination.COUNT] = (source.*entries)[i];
    destination.COUNT += 1;
  }
  addDropped(destination.DROPPED, lost);
  addDropped(destination.DROPPED, source.DROPPED);
}

void GAMEAPPENDTACTICALEFFECTBATCH(GAMETACTICALEFFECTBATCH& destination, const GAMETACTICALEFFECTBATCH& source) {
  appendBatch(destination, source, &GAMETACTICALEFFECTBATCH::EFFECTS);
}

void GAMEAPPENDCRITICALNOTICEBATCH(GAMECRITICALNOTICEBATCH& destination, const GAMECRITICALNOTICEBATCH& source) {
  appendBatch(destination, source, &GAMECRITICALNOTICEBATCH::NOTICES);
}

int32_t GAMEPRESENTATIONSEED(const RANDOMWORDS& words) {
  const uint32_t value = (static_cast<uint32_t>(words.HIGH) << 16) | words.LOW;
  return static_cast<int32_t>(value);
}

bool GAMECONSUMEORIGINALPRESENTATIONDRAW(RANDOMWORDS& words, int64_t bound, int64_t& value) {
  value = 0;
  if (bound < 0 || bound > PRESENTATIONMAXBOUND) return false;
  if (bound == 0) {
    // The display asked for a random number below 0, which the earlier
    // game's generator answers with a plain step.
    ORIGINALRANDOMNEXT(words);
    return true;
  }
  return ORIGINALRANDOMNEXTBOUNDED(words, bound, value);
}

bool GAMECONSUMEORIGINALSPEAKERDRAWS(RANDOMWORDS& words, int64_t count, int64_t bound) {
  if (count < 0 || bound < 1 || bound > PRESENTATIONMAXBOUND) return false;
  int64_t thrownAway = 0;
  for (int64_t i = 0; i < count; ++i)
    if (!ORIGINALRANDOMNEXTBOUNDED(words, bound, thrownAway)) return false;
  return true;
}

// Two display draws of the same bound, the pair the animation takes per frame.
static bool drawPair(RANDOMWORDS& words, int64_t bound) {
  int64_t thrownAway = 0;
  return GAMECONSUMEORIGINALPRESENTATIONDRAW(words, bound, thrownAway) &&
         GAMECONSUMEORIGINALPRESENTATIONDRAW(words, bound, thrownAway);
}

bool GAMERECORDORIGINALBURST(GAMESTATE& state, int64_t source, int64_t target, int64_t magnitude, int64_t x,
                             int64_t y, RANDOMWORDS& words) {
  if (!isWorldObject(state, source) || !isWorldObject(state, target) || magnitude < 0) return false;
  int64_t h = magnitude / 2;
  if (h > BURSTMAXHALF) h = BURSTMAXHALF;
  const int32_t seed = GAMEPRESENTATIONSEED(words);
  for (int64_t i = 0; i < BURSTFRAMES; ++i)
    if (!drawPair(words, h + 1)) return false;
  for (int64_t i = 0; i < BURSTFRAMES; ++i)
    if (!drawPair(words, 2 * h)) return false;
  if (state.RULESMODE == RULESMODE_EARLIERSOUND) {
    if (!GAMECONSUMEORIGINALSPEAKERDRAWS(words, BURSTSPEAKERFIRST, SPEAKERBOUND)) return false;
    if (!GAMECONSUMEORIGINALSPEAKERDRAWS(words, BURSTSPEAKERSECOND, SPEAKERBOUND)) return false;
  }
  GAMERECORDTACTICALEFFECT(state, GAMEEFFECT_IMPACTBURST, source, target, h, x, y, seed);
  return true;
}

bool GAMERECORDORIGINALEXPLOSION(GAMESTATE& state, int64_t object, int64_t radius, int64_t x, int64_t y,
                                 RANDOMWORDS& words) {
  if (!isWorldObject(state, object) || radius < 1 || radius > EXPLOSIONMAXRADIUS) return false;
  const int32_t seed = GAMEPRESENTATIONSEED(words);
  const bool sound = state.RULESMODE == RULESMODE_EARLIERSOUND;
  int64_t thrownAway = 0;
  for (int64_t i = 1; i <= EXPLOSIONFRAMES; ++i) {
    // The flash grows with the frame; below a bound of 1 the draws are plain steps.
    if (!drawPair(words, (radius * i) / EXPLOSIONFRAMES)) return false;
    if (!GAMECONSUMEORIGINALPRESENTATIONDRAW(words, EXPLOSIONSPARKBOUND, thrownAway)) return false;
    if (sound && i % 2 == 1 && !GAMECONSUMEORIGINALPRESENTATIONDRAW(words, EXPLOSIONSOUNDBOUND, thrownAway))
      return false;
  }
  GAMERECORDTACTICALEFFECT(state, GAMEEFFECT_ORIGINALEXPLOSION, object, object, radius, x, y, seed);
  return true;
}
