// Outside event batches into the presentation queues: a network client's
// batches come from the host, so any count and any field values may arrive.
// No crash or sanitizer report, and the queues stay in shape: counts within
// 0..30, every effect and every cue one the queues would accept, notices
// whole. The queues are then played out a frame at a time.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "client/operations/capture.h"
#include "client/operations/effectqueue.h"
#include "client/operations/noticequeue.h"
#include "client/operations/operationsstate.h"

namespace {
// Cuts the input into fixed-width signed fields. The order of the calls to next is the input
// layout, so adding or moving one changes what existing inputs mean.
struct READER {
  const uint8_t* DATA;
  size_t SIZE, AT = 0;
  int64_t next(int bytes) {
    uint64_t v = 0;
    // Bytes are taken high byte first, and past the end they read as zero, so a short input still
    // fills every field.
    for (int i = 0; i < bytes; ++i) v = v << 8 | (AT < SIZE ? DATA[AT++] : 0);
    // Sign-extend, so small negative values come up too.
    const int shift = 64 - 8 * bytes;
    // One byte 0xFF gives v = 255 and shift = 56, which comes back as -1. A width of 0 would shift
    // by 64, which is undefined, so bytes must be 1 to 8.
    return static_cast<int64_t>(v << shift) >> shift;
  }
};

bool effectInShape(const OPERATIONSTACTICALEFFECT& e) {
  return e.KIND >= 1 && e.KIND <= 8 && e.SOURCE >= 0 && e.SOURCE < 30 && e.TARGET >= 0 && e.TARGET < 30 &&
         e.MAGNITUDE >= 0 && e.MAGNITUDE <= 100 && e.FRAMECOUNT >= 1 && e.FRAMECOUNT <= 240 && e.FRAME < e.FRAMECOUNT;
}

bool cueInShape(const OPERATIONSCRITICALNOTICE& c) {
  return OPERATIONSCRITICALNOTICEINPUTISVALID(c.TYPE, c.OBJECT, c.DEVICE, c.VALUE, c.EXTRA) &&
         (c.PART == 0 || c.PART == 1) && (c.FRAMECOUNT == 20 || c.FRAMECOUNT == 100) && c.FRAME < c.FRAMECOUNT;
}

// Reads the global queues, so it can run after any capture or advance.
void checkQueues() {
  const OPERATIONSTACTICALEFFECTQUEUE& effects = OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS;
  const OPERATIONSCRITICALNOTICEQUEUE& notices = OPERATIONSSTATE.OPERATIONSCRITICALNOTICES;
  // The counts are checked first because the loops below use them as array indexes.
  if (effects.COUNT < 0 || effects.COUNT > 30 || notices.COUNT < 0 || notices.COUNT > 30) std::abort();
  for (int64_t i = 0; i < effects.COUNT; ++i)
    if (!effectInShape(effects.EFFECTS[i])) std::abort();
  // Slots past the count must be back in their empty state, so an entry left behind by a removal
  // shows up here.
  for (int64_t i = effects.COUNT; i < 30; ++i)
    if (effects.EFFECTS[i].KIND != 0 || effects.EFFECTS[i].SOURCE != -1) std::abort();
  for (int64_t i = 0; i < notices.COUNT; ++i) {
    if (!cueInShape(notices.CUES[i])) std::abort();
    // The alternating flag exercises both message forms; only a cue with a nonzero PART may have
    // an empty message.
    if (OPERATIONSCRITICALNOTICEMESSAGE(notices.CUES[i], i % 2 == 0).empty() && notices.CUES[i].PART == 0) std::abort();
  }
  for (int64_t i = notices.COUNT; i < 30; ++i)
    if (notices.CUES[i].TYPE != 0 || notices.CUES[i].OBJECT != -1) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  READER in{data, size};
  auto match = std::make_unique<GAMESTATE>();
  match->WORLD.COUNT = in.next(1);  // any value, even outside 0..30
  for (WORLDOBJECT& object : match->WORLD.OBJECTS) {
    object.X = static_cast<double>(in.next(2));
    object.Y = static_cast<double>(in.next(2));
  }
  // The integer reads above can never produce a NaN, so it is planted separately.
  if (in.next(1) == 1) match->WORLD.OBJECTS[0].X = std::nan("");
  // The queues are global and outlive one call; without this, a result would depend on earlier
  // inputs.
  OPERATIONSPRESENTATIONQUEUESCLEAR();
  for (int round = 0; round < 3 && in.AT < size; ++round) {
    GAMEEVENTBATCH batch;
    // The count is independent of the events filled below and may be negative or beyond the array.
    batch.COUNT = in.next(1);
    for (GAMEEVENT& e : batch.EVENTS) {
      const int64_t pick = in.next(1);
      // Two thirds of the picks reach the two handled kinds: 6 gives a tactical effect, 4 a
      // critical notice, while 5 or -4 passes through as a raw kind.
      e.KIND = pick % 3 == 0 ? GAMEEVENT_TACTICALEFFECT : (pick % 3 == 1 ? GAMEEVENT_CRITICALNOTICE : pick);
      e.SHIP = in.next(1);
      e.TARGET = in.next(1);
      e.VALUE1 = in.next(1);
      e.VALUE2 = in.next(1);
      e.VALUE3 = in.next(2);
      e.VALUE4 = in.next(2);
      e.MASK = static_cast<int32_t>(in.next(4));
    }
    CLIENTCAPTURETACTICALEVENTBATCH(*match, batch);
    checkQueues();
    GAMETACTICALEFFECTBATCH effects;
    effects.COUNT = in.next(1);
    for (GAMETACTICALEFFECT& t : effects.EFFECTS) {
      t.KIND = in.next(1);
      t.SOURCE = in.next(1);
      t.TARGET = in.next(1);
      t.VALUE = in.next(1);
      t.X = in.next(2);
      t.Y = in.next(2);
    }
    CLIENTCAPTURESIMULATIONTACTICALEFFECTS(*match, effects);
    GAMECRITICALNOTICEBATCH notices;
    notices.COUNT = in.next(1);
    for (GAMECRITICALNOTICE& n : notices.NOTICES) {
      n.TYPE = in.next(1);
      n.OBJECT = in.next(1);
      n.DEVICE = in.next(1);
      n.VALUE = in.next(1);
      n.EXTRA = in.next(1);
    }
    CLIENTCAPTURESIMULATIONCRITICALNOTICES(notices);
    checkQueues();
    // The mask turns even a negative byte into 0 to 63 frames, so 20-frame cues can run out while
    // longer entries meet the next round's batches.
    for (int frame = in.next(1) & 63; frame > 0; --frame) {
      OPERATIONSPRESENTATIONQUEUESADVANCE();
      checkQueues();
    }
  }
  return 0;
}
