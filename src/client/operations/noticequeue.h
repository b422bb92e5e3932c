// The critical notice queue: a critical hit the rules report becomes one or
// two cues that the critical notice dialog shows one after another, each
// for a fixed number of frames, while command input waits. Up to 30 cues,
// first in, first out; a notice is queued whole or not at all, and what
// finds no room is counted. Every cue's text exists in the earlier game's
// wording and in this game's own. A fixed array moved in place: nothing is
// allocated. Main thread only.
#pragma once
#include <cstdint>
#include <string>

constexpr int64_t OPERATIONSMAXCRITICALNOTICES = 30;

// Notice types.
enum : int64_t {
  CRITICALNOTICE_SECONDARYEXPLOSION = 1,
  CRITICALNOTICE_DEVICEHIT = 2,
  CRITICALNOTICE_COSMETICHIT = 3,
  CRITICALNOTICE_REACTORBREACH = 4,
};

// Devices of a device hit, the rules' critical-hit numbering; 12 stands for
// a cosmetic hit and 13 for the reactor.
enum : int64_t {
  CRITICALDEVICE_PHOTONBAY = 0,
  CRITICALDEVICE_DISRUPTORBANKS = 1,
  CRITICALDEVICE_PLASMALAUNCHER = 2,
  CRITICALDEVICE_PULSERCAPACITORS = 3,
  CRITICALDEVICE_WARPDRIVE = 4,
  CRITICALDEVICE_IMPULSEDRIVE = 5,
  CRITICALDEVICE_SENSORS = 6,
  CRITICALDEVICE_MASKING = 7,
  CRITICALDEVICE_TRACTOR = 8,
  CRITICALDEVICE_TRANSPORTERS = 9,
  CRITICALDEVICE_DEFLECTORGRID = 10,
  CRITICALDEVICE_DAMAGECONTROL = 11,
  CRITICALDEVICE_COSMETIC = 12,
  CRITICALDEVICE_REACTOR = 13,
};

// The cues of one notice: a plasma launcher or deflector grid hit shows a
// second cue after the first.
enum : int64_t { CRITICALNOTICEPART_FIRST = 0, CRITICALNOTICEPART_SECOND = 1 };

// One cue. A free slot holds type 0, object and device -1, zeros elsewhere.
struct OPERATIONSCRITICALNOTICE {
  int64_t TYPE = 0;       // a CRITICALNOTICE type
  int64_t OBJECT = -1;    // world object of the ship hit
  int64_t DEVICE = -1;    // a CRITICALDEVICE, -1 for none
  int64_t VALUE = 0;      // a device hit's energy left on the device, else 0
  int64_t EXTRA = 0;      // a cosmetic hit's variant 1..3, else 0
  int64_t PART = CRITICALNOTICEPART_FIRST;
  int64_t FRAME = 0;
  int64_t FRAMECOUNT = 0; // 20 for a secondary explosion, else 100
};

struct OPERATIONSCRITICALNOTICEQUEUE {
  int64_t COUNT = 0;
  int64_t DROPPED = 0;  // cues refused for lack of room since the last clearing
  OPERATIONSCRITICALNOTICE CUES[OPERATIONSMAXCRITICALNOTICES];
};

void OPERATIONSCRITICALNOTICEINITIALIZE(OPERATIONSCRITICALNOTICEQUEUE& queue);
void OPERATIONSCRITICALNOTICECLEARCUE(OPERATIONSCRITICALNOTICE& cue);
[[nodiscard]] bool OPERATIONSCRITICALNOTICEINPUTISVALID(int64_t type, int64_t object, int64_t device, int64_t value, int64_t extra);
// True when the whole notice (one or two cues) was queued. An invalid notice
// is refused uncounted; one that does not fit is refused and its cues are
// counted as dropped.
[[nodiscard]] bool OPERATIONSCRITICALNOTICEADD(OPERATIONSCRITICALNOTICEQUEUE& queue, int64_t type, int64_t object, int64_t device,
                                 int64_t value, int64_t extra);
// Writes the next free slot with frame 0; the caller makes sure there is room
// (a full queue is left alone).
void OPERATIONSCRITICALNOTICEAPPENDCUE(OPERATIONSCRITICALNOTICEQUEUE& queue, int64_t type, int64_t object,
                                       int64_t device, int64_t value, int64_t extra, int64_t part,
                                       int64_t framecount);
// One frame for the cue on display; the rest wait.
void OPERATIONSCRITICALNOTICEADVANCE(OPERATIONSCRITICALNOTICEQUEUE& queue);
// The cue's text in the chosen wording; "" for a cue that is not valid.
std::string OPERATIONSCRITICALNOTICEMESSAGE(const OPERATIONSCRITICALNOTICE& cue, bool earlierwording);
// The text of a device hit's first cue; "" for a device outside 0..11.
std::string OPERATIONSCRITICALCOMPATIBILITYDEVICEMESSAGE(int64_t device);
std::string OPERATIONSCRITICALOPENDATADEVICEMESSAGE(int64_t device);
