// The critical notice queue and its texts; see noticequeue.h.
#include "client/operations/noticequeue.h"

namespace {
// A cue leaves on the advance that brings FRAME up to its count, so 20 means twenty calls of the
// advance at the front of the queue.
constexpr int64_t EXPLOSIONFRAMES = 20;
constexpr int64_t NOTICEFRAMES = 100;

// Both ends belong to the range, so callers pass the last valid index and not a count.
bool inRange(int64_t value, int64_t low, int64_t high) { return value >= low && value <= high; }

// The first cue of a device hit, by device 0..11: the earlier game's words
// and this game's own.
struct DEVICETEXT {
  const char* EARLIER;
  const char* OWN;
};
// The device number is the row index, so the rows must keep the order of the CRITICALDEVICE values
// 0..11.
constexpr DEVICETEXT DEVICETEXTS[] = {
    {"Critical Hit to Torpedo Bay Captain!", "Burst missile magazine compromised."},
    {"Critical hit to Disruptor Banks Commander!", "Arc cannon banks offline."},
    {"Critical hit to Plasma System Captain!", "Plasma launcher containment damaged."},
    {"Critical hit to Pulser Capacitors Captain!", "Pulse cannon capacitors discharged."},
    {"Critical hit to Warp Drive Captain, dropping out of Warp!", "Transit drive emergency shutdown."},
    {"Critical hit to Impulse Drive Captain!", "Maneuver drive emergency shutdown."},
    {"Critical hit to Sensors Captain!", "Survey array power bus failed."},
    {"Critical hit to Cloaking system Commander!", "Signal masking field collapsed."},
    {"Critical hit to Tractor System Captain!", "Tow field emitters offline."},
    {"Critical hit to Main Transporters Captain!", "Transfer shuttle control offline."},
    {"Critical hit to Deflector Grid Captain!", "Shield grid compromised."},
    {"Critical Hit to Damage Control Captain!", "Repair crew coordination grid offline."},
};
// Taken from the table itself: twelve rows give 12, and the two lookups below then accept 0..11.
constexpr int64_t DEVICETEXTCOUNT = sizeof DEVICETEXTS / sizeof DEVICETEXTS[0];

// The other cues: the notice types without a device text, the cosmetic
// variants 1..3, and the second cue of the two devices that have one (the
// device out of power, or left with some).
constexpr DEVICETEXT EXPLOSIONTEXT = {"Secondary Explosion!", "SECONDARY EXPLOSION DETECTED."};
constexpr DEVICETEXT BREACHTEXT = {"MATTER/ANTI MATTER CONTAINMENT BREACHED!!!", "REACTOR CONTAINMENT BREACH."};
// Read at EXTRA - 1, so variant 1 is row 0 and variant 3 is row 2.
constexpr DEVICETEXT COSMETICTEXTS[] = {
    {"Critical hit to bowling alley Captain!", "Crew recreation deck reports collateral damage."},
    {"Critical hit to Gorms Bathrooms!", "Sanitation systems damaged."},
    {"Critical hit to food power recepticals!", "Galley power distribution damaged."},
};
constexpr DEVICETEXT PLASMADOWNTEXT = {"Plasma System is down Captain!", "Plasma launcher is offline."};
constexpr DEVICETEXT PLASMAONETEXT = {"One Plasma remaining!", "Plasma launcher limited to one ready charge."};
constexpr DEVICETEXT DEFLECTORSDOWNTEXT = {"Deflectors are down Captain!", "Shield grid is offline."};
constexpr DEVICETEXT DEFLECTORSLOWTEXT = {"Deflectors now at minimun power level", "Shield grid held at minimum reserve."};

// The wording is chosen when the text is asked for and is not stored in the cue, so a change of
// wording also reaches cues already queued.
std::string pick(const DEVICETEXT& text, bool earlier) { return earlier ? text.EARLIER : text.OWN; }

// Decides how many slots a notice needs. A device added here also needs its second text in
// OPERATIONSCRITICALNOTICEMESSAGE, or its second cue shows as an empty string.
bool hasSecondCue(int64_t type, int64_t device) {
  return type == CRITICALNOTICE_DEVICEHIT &&
         (device == CRITICALDEVICE_PLASMALAUNCHER || device == CRITICALDEVICE_DEFLECTORGRID);
}
}  // namespace

// Assigning a fresh cue brings object and device back to -1; plain zeros would name object 0 and
// device 0.
void OPERATIONSCRITICALNOTICECLEARCUE(OPERATIONSCRITICALNOTICE& cue) { cue = OPERATIONSCRITICALNOTICE{}; }

void OPERATIONSCRITICALNOTICEINITIALIZE(OPERATIONSCRITICALNOTICEQUEUE& queue) {
  queue.COUNT = 0;
  queue.DROPPED = 0;
  for (OPERATIONSCRITICALNOTICE& cue : queue.CUES) OPERATIONSCRITICALNOTICECLEARCUE(cue);
}

// Used both before queueing and before choosing a text, so the two agree on what a valid cue is. A
// free slot has type 0 and fails the first test.
bool OPERATIONSCRITICALNOTICEINPUTISVALID(int64_t type, int64_t object, int64_t device, int64_t value, int64_t extra) {
  if (!inRange(type, CRITICALNOTICE_SECONDARYEXPLOSION, CRITICALNOTICE_REACTORBREACH)) return false;
  if (!inRange(object, 0, OPERATIONSMAXCRITICALNOTICES - 1)) return false;
  // These limits hold for all types, and the switch narrows them: a device hit on device 12 passes
  // here and fails in its own case.
  if (!inRange(device, -1, CRITICALDEVICE_REACTOR) || !inRange(value, 0, 32767) || !inRange(extra, 0, 3)) return false;
  switch (type) {
    case CRITICALNOTICE_SECONDARYEXPLOSION: return device == -1 && value == 0 && extra == 0;
    case CRITICALNOTICE_DEVICEHIT: return inRange(device, 0, CRITICALDEVICE_DAMAGECONTROL) && extra == 0;
    case CRITICALNOTICE_COSMETICHIT: return device == CRITICALDEVICE_COSMETIC && value == 0 && extra >= 1;
    // Only a reactor breach gets here, because the first test confines the type to 1..4 and the
    // other three have cases.
    default: return device == CRITICALDEVICE_REACTOR && value == 0 && extra == 0;
  }
}

void OPERATIONSCRITICALNOTICEAPPENDCUE(OPERATIONSCRITICALNOTICEQUEUE& queue, int64_t type, int64_t object,
                                       int64_t device, int64_t value, int64_t extra, int64_t part,
                                       int64_t framecount) {
  // The sign is tested too, since a negative count would write in front of the array.
  if (queue.COUNT < 0 || queue.COUNT >= OPERATIONSMAXCRITICALNOTICES) return;
  OPERATIONSCRITICALNOTICE& cue = queue.CUES[queue.COUNT];
  cue.TYPE = type;
  cue.OBJECT = object;
  cue.DEVICE = device;
  cue.VALUE = value;
  cue.EXTRA = extra;
  cue.PART = part;
  // Waiting does not use up display time: the advance touches only slot 0, so the frames start to
  // count once the cue has moved to the front.
  cue.FRAME = 0;
  cue.FRAMECOUNT = framecount;
  ++queue.COUNT;
}

bool OPERATIONSCRITICALNOTICEADD(OPERATIONSCRITICALNOTICEQUEUE& queue, int64_t type, int64_t object, int64_t device,
                                 int64_t value, int64_t extra) {
  if (!OPERATIONSCRITICALNOTICEINPUTISVALID(type, object, device, value, extra)) return false;
  // A count outside 0..30 cannot be used as an index. The queue starts again empty, which also
  // resets DROPPED, before room is measured.
  if (queue.COUNT < 0 || queue.COUNT > OPERATIONSMAXCRITICALNOTICES) OPERATIONSCRITICALNOTICEINITIALIZE(queue);
  const int64_t needed = hasSecondCue(type, device) ? 2 : 1;
  // A two-cue notice fits up to a count of 28, taking slots 28 and 29. At 29 it is refused whole
  // although one slot is free, and DROPPED grows by 2.
  if (queue.COUNT > OPERATIONSMAXCRITICALNOTICES - needed) {
    queue.DROPPED += needed;
    return false;
  }
  const int64_t frames = type == CRITICALNOTICE_SECONDARYEXPLOSION ? EXPLOSIONFRAMES : NOTICEFRAMES;
  OPERATIONSCRITICALNOTICEAPPENDCUE(queue, type, object, device, value, extra, CRITICALNOTICEPART_FIRST, frames);
  if (needed == 2)
    OPERATIONSCRITICALNOTICEAPPENDCUE(queue, type, object, device, value, extra, CRITICALNOTICEPART_SECOND,
                                      NOTICEFRAMES);
  return true;
}

// Meant to be called once for each frame shown; an empty queue or a count out of range is left as
// it is.
void OPERATIONSCRITICALNOTICEADVANCE(OPERATIONSCRITICALNOTICEQUEUE& queue) {
  if (queue.COUNT <= 0 || queue.COUNT > OPERATIONSMAXCRITICALNOTICES) return;
  OPERATIONSCRITICALNOTICE& shown = queue.CUES[0];
  ++shown.FRAME;
  // With a count of 20 the cue is shown with FRAME 0 to 19, and the twentieth call takes it out.
  if (shown.FRAME < shown.FRAMECOUNT) return;
  // Moves the rest forward one slot. With three cues, 1 goes to 0 and 2 to 1, which leaves a
  // duplicate in slot 2; the clearing after the count drops removes it.
  for (int64_t i = 0; i + 1 < queue.COUNT; ++i) queue.CUES[i] = queue.CUES[i + 1];
  --queue.COUNT;
  OPERATIONSCRITICALNOTICECLEARCUE(queue.CUES[queue.COUNT]);
}

std::string OPERATIONSCRITICALCOMPATIBILITYDEVICEMESSAGE(int64_t device) {
  return inRange(device, 0, DEVICETEXTCOUNT - 1) ? DEVICETEXTS[device].EARLIER : "";
}

std::string OPERATIONSCRITICALOPENDATADEVICEMESSAGE(int64_t device) {
  return inRange(device, 0, DEVICETEXTCOUNT - 1) ? DEVICETEXTS[device].OWN : "";
}

std::string OPERATIONSCRITICALNOTICEMESSAGE(const OPERATIONSCRITICALNOTICE& cue, bool earlierwording) {
  // Checked again because a caller can pass any cue, and the table indexes below rely on it.
  if (!OPERATIONSCRITICALNOTICEINPUTISVALID(cue.TYPE, cue.OBJECT, cue.DEVICE, cue.VALUE, cue.EXTRA)) return "";
  if (cue.PART != CRITICALNOTICEPART_FIRST && cue.PART != CRITICALNOTICEPART_SECOND) return "";
  switch (cue.TYPE) {
    case CRITICALNOTICE_SECONDARYEXPLOSION: return pick(EXPLOSIONTEXT, earlierwording);
    case CRITICALNOTICE_REACTORBREACH: return pick(BREACHTEXT, earlierwording);
    // The validity check has already held EXTRA to 1..3 for this type, which keeps the index
    // inside the table.
    case CRITICALNOTICE_COSMETICHIT: return pick(COSMETICTEXTS[cue.EXTRA - 1], earlierwording);
    default: break;
  }
  if (cue.PART == CRITICALNOTICEPART_FIRST)
    return earlierwording ? OPERATIONSCRITICALCOMPATIBILITYDEVICEMESSAGE(cue.DEVICE)
                          : OPERATIONSCRITICALOPENDATADEVICEMESSAGE(cue.DEVICE);
  // Second cues depend on VALUE: 0 tells that the device is down, 1 or more picks the other text.
  if (cue.DEVICE == CRITICALDEVICE_PLASMALAUNCHER)
    return pick(cue.VALUE < 1 ? PLASMADOWNTEXT : PLASMAONETEXT, earlierwording);
  if (cue.DEVICE == CRITICALDEVICE_DEFLECTORGRID)
    return pick(cue.VALUE < 1 ? DEFLECTORSDOWNTEXT : DEFLECTORSLOWTEXT, earlierwording);
  // Reached by a second part on a device without a second text, which OPERATIONSCRITICALNOTICEADD
  // does not queue.
  return "";
}
