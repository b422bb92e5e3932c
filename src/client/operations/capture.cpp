// Tactical event capture; see capture.h.
#include "client/operations/capture.h"

#include <cmath>

#include "client/operations/effectqueue.h"
#include "client/operations/noticequeue.h"
#include "client/operations/operationsstate.h"

namespace {
// A count as far as the record can hold.
int64_t boundedCount(int64_t count, int64_t capacity) {
  // With a capacity of 32, a count of 40 reads as 32 and -1 as 0. The loops below rely on this to
  // stay inside their fixed arrays.
  return count < 0 ? 0 : (count > capacity ? capacity : count);
}

void addEffect(const GAMESTATE& match, int64_t kind, int64_t source, int64_t target, int64_t magnitude, int64_t x,
               int64_t y, int32_t word) {
  // The distance is measured now, from where the source stands at capture, and handed to the queue
  // with the effect, so the match passed in must still hold the source at its firing position.
  const int64_t distance =
      CLIENTTACTICALEFFECTTRAVELDISTANCE(match, kind, source, static_cast<double>(x), static_cast<double>(y));
  // Only a negative distance means failure; 0 is a valid one, which the ring kinds always have.
  if (distance < 0) return;
  // An effect the queue refuses is not shown.
  (void)OPERATIONSTACTICALEFFECTADD(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS, kind, source, target, magnitude, x, y,
                                    distance, word);
}
}  // namespace

int64_t CLIENTTACTICALEFFECTTRAVELDISTANCE(const GAMESTATE& match, int64_t kind, int64_t source, double x, double y) {
  // Rings are drawn where they hit: they do not travel.
  if (kind == GAMEEFFECT_EXPLOSION || kind == GAMEEFFECT_BLASTHIT) return 0;
  // Objects at or past the world's count are not in use, so the source is checked against the
  // count and not just the array's size.
  const int64_t objects = boundedCount(match.WORLD.COUNT, GAMEMAXOBJECTS);
  if (source < 0 || source >= objects) return -1;
  const WORLDOBJECT& from = match.WORLD.OBJECTS[source];
  const double d = std::hypot(x - from.X, y - from.Y);
  // Written as a negated range test because every comparison with NaN is false; testing for d
  // outside the range would let it through to the integer conversion.
  if (!(d >= 0 && d <= OPERATIONSMAXEFFECTDISTANCE)) return -1;  // NaN fails too
  // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
  return static_cast<int64_t>(std::nearbyint(d));                // halves to even
}

void CLIENTCAPTURETACTICALEVENTBATCH(const GAMESTATE& match, const GAMEEVENTBATCH& batch) {
  const int64_t count = boundedCount(batch.COUNT, GAMEMAXEVENTS);
  for (int64_t i = 0; i < count; ++i) {
    // For a notice VALUE1 is the type, SHIP the object and VALUE2 the device, as the simulation's
    // own notices name them below.
    const GAMEEVENT& e = batch.EVENTS[i];
    // A notice that does not fit is counted as dropped by the queue.
    if (e.KIND == GAMEEVENT_CRITICALNOTICE)
      (void)OPERATIONSCRITICALNOTICEADD(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES, e.VALUE1, e.SHIP, e.VALUE2, e.VALUE3,
                                        e.VALUE4);
  }
  for (int64_t i = 0; i < count; ++i) {
    const GAMEEVENT& e = batch.EVENTS[i];
    // The same fields mean other things here: VALUE1 is the effect's kind, VALUE2 its magnitude,
    // VALUE3 and VALUE4 the point it hits.
    if (e.KIND == GAMEEVENT_TACTICALEFFECT) addEffect(match, e.VALUE1, e.SHIP, e.TARGET, e.VALUE2, e.VALUE3, e.VALUE4, e.MASK);
  }
}

void CLIENTCAPTURESIMULATIONCRITICALNOTICES(const GAMECRITICALNOTICEBATCH& notices) {
  const int64_t count = boundedCount(notices.COUNT, GAMEMAXNOTICES);
  for (int64_t i = 0; i < count; ++i) {
    const GAMECRITICALNOTICE& n = notices.NOTICES[i];
    // A notice that does not fit is counted as dropped by the queue.
    (void)OPERATIONSCRITICALNOTICEADD(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES, n.TYPE, n.OBJECT, n.DEVICE, n.VALUE,
                                      n.EXTRA);
  }
}

void CLIENTCAPTURESIMULATIONTACTICALEFFECTS(const GAMESTATE& match, const GAMETACTICALEFFECTBATCH& effects) {
  const int64_t count = boundedCount(effects.COUNT, GAMEMAXEFFECTS);
  for (int64_t i = 0; i < count; ++i) {
    const GAMETACTICALEFFECT& t = effects.EFFECTS[i];
    addEffect(match, t.KIND, t.SOURCE, t.TARGET, t.VALUE, t.X, t.Y, t.EXTRA);
  }
}

void OPERATIONSPRESENTATIONQUEUESADVANCE() {
  // The count is tested afresh on each call, so an effect queued while notices are playing halts
  // them until it has finished. One call never steps both queues.
  if (OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.COUNT > 0)
    OPERATIONSTACTICALEFFECTADVANCE(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS);
  else if (OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.COUNT > 0)
    OPERATIONSCRITICALNOTICEADVANCE(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES);
}

void OPERATIONSPRESENTATIONQUEUESCLEAR() {
  OPERATIONSTACTICALEFFECTINITIALIZE(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS);
  OPERATIONSCRITICALNOTICEINITIALIZE(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES);
}
