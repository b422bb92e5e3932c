// The synthesizer's configuration, its command queue, the macro reader and the
// mixer. Free of SDL: the audio device (audiosdl.cpp) only calls SYNTH_RENDER.
#include "platform/synth.h"
#include "platform/synthinternal.h"

#include <atomic>
#include <cmath>
#include <cstring>

namespace {

// What the main thread keeps: the configuration that play calls resolve.
struct SYNTHENVELOPE {
  double ATTACK = 0.002, DECAY = 0.0, SUSTAIN = 1.0, RELEASE = 0.02;
};
struct SYNTHINSTRUMENT {
  int64_t WAVEFORMSLOT = 1, ENVELOPESLOT = 1;
};
struct SYNTHCONFIG {
  int64_t WAVEFORMS[SYNTH_SLOTS + 1] = {};
  SYNTHENVELOPE ENVELOPES[SYNTH_SLOTS + 1];
  SYNTHINSTRUMENT INSTRUMENTS[SYNTH_SLOTS + 1];
  int64_t CHANNELINSTRUMENT[SYNTH_CHANNELS] = {};
  double PAN[SYNTH_CHANNELS] = {};
};

// One voice as the mixer needs it, fully resolved: the mixer never reads the
// configuration, so a change there cannot reach a voice already queued.
struct SYNTHCOMMAND {
  int64_t WAVEFORM = 0;
  int64_t DELAY = 0;     // frames before the voice starts
  int64_t GATE = 0;      // frames of attack, decay and sustain
  int64_t ATTACK = 0, DECAY = 0, RELEASE = 0;
  double SUSTAIN = 0;
  double STEP = 0;       // cycles (or noise values) per frame
  double VOLUME = 0;
  double LEFT = 0, RIGHT = 0;
};

struct SYNTHVOICE {
  bool ON = false;
  uint64_t SERIAL = 0;
  SYNTHCOMMAND SOUND;
  int64_t POS = 0;       // frames since the voice started sounding
  double PHASE = 0;
  double GATELEVEL = 0;  // the envelope's level when the gate closes
  uint32_t NOISE = 1;
  double HELD = 0;
};

constexpr uint32_t SYNTHDEFAULTSEED = 0x9E3779B9u;
constexpr double SYNTHMACROVOLUME = 0.25;
// Channel 4 has no instrument: a noise burst's own envelope.
constexpr double SYNTHNOISEATTACK = 0.001, SYNTHNOISERELEASE = 0.015;
// The limiter leaves the mix untouched up to this level.
constexpr double SYNTHLIMITKNEE = 0.75, SYNTHLIMITCEILING = 0.999;
constexpr double SYNTHPI = 3.14159265358979323846;

SYNTHCONFIG CONFIG;
int64_t DROPPED = 0;

// The queue: the main thread writes QHEAD, the mixer writes QTAIL.
SYNTHCOMMAND QUEUE[SYNTH_QUEUESIZE];
std::atomic<uint64_t> QHEAD{0}, QTAIL{0};

// Mixer state, touched only by the thread that renders.
SYNTHVOICE VOICES[SYNTH_VOICES];
uint64_t SERIALS = 0;
uint32_t MIXNOISE = SYNTHDEFAULTSEED;
std::atomic<int64_t> ACTIVE{0};

uint32_t xorshift(uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

bool finiteIn(double v, double lo, double hi) { return std::isfinite(v) && v >= lo && v <= hi; }
bool slotIn(int64_t slot) { return slot >= 1 && slot <= SYNTH_SLOTS; }
int64_t framesOf(double seconds) { return static_cast<int64_t>(std::llround(seconds * double(SYNTH_RATE))); }

void defaultConfig() {
  CONFIG = SYNTHCONFIG{};
  for (int64_t k = 1; k <= SYNTH_SLOTS; ++k) {
    CONFIG.WAVEFORMS[k] = SYNTH_SINE;
    CONFIG.INSTRUMENTS[k] = {k, k};
    CONFIG.CHANNELINSTRUMENT[k - 1] = k;
  }
}

// Puts a group of commands on the queue whole, or none of them.
bool enqueue(const SYNTHCOMMAND* commands, int64_t count) {
  const uint64_t head = QHEAD.load(std::memory_order_relaxed);
  const uint64_t tail = QTAIL.load(std::memory_order_acquire);
  if (static_cast<int64_t>(head - tail) + count > SYNTH_QUEUESIZE) {
    DROPPED += count;
    return false;
  }
  for (int64_t i = 0; i < count; ++i) QUEUE[(head + static_cast<uint64_t>(i)) % SYNTH_QUEUESIZE] = commands[i];
  QHEAD.store(head + static_cast<uint64_t>(count), std::memory_order_release);
  return true;
}

void panGains(double pan, SYNTHCOMMAND& c) {
  const double angle = (pan + 1.0) * SYNTHPI / 4.0;
  c.LEFT = std::cos(angle);
  c.RIGHT = std::sin(angle);
}

// A tone on a tone channel, with the channel's instrument as it is now.
SYNTHCOMMAND toneCommand(int64_t channel, double hz, double seconds, double volume, double delay) {
  const SYNTHINSTRUMENT& ins = CONFIG.INSTRUMENTS[CONFIG.CHANNELINSTRUMENT[channel]];
  const SYNTHENVELOPE& env = CONFIG.ENVELOPES[ins.ENVELOPESLOT];
  SYNTHCOMMAND c;
  c.WAVEFORM = CONFIG.WAVEFORMS[ins.WAVEFORMSLOT];
  c.DELAY = framesOf(delay);
  c.GATE = framesOf(seconds);
  c.ATTACK = framesOf(env.ATTACK);
  c.DECAY = framesOf(env.DECAY);
  c.RELEASE = framesOf(env.RELEASE);
  c.SUSTAIN = env.SUSTAIN;
  c.STEP = hz / double(SYNTH_RATE);
  c.VOLUME = volume;
  panGains(CONFIG.PAN[channel], c);
  return c;
}

bool toneChannel(int64_t channel) { return channel >= 0 && channel < SYNTH_NOISECHANNEL; }
bool playable(int64_t hz, double seconds, double volume) {
  return hz >= 1 && hz <= SYNTH_MAXHZ && finiteIn(seconds, 0.0, SYNTH_MAXSECONDS) && finiteIn(volume, 0.0, 1.0);
}

// Envelope level at a frame inside the gate.
double gateLevel(const SYNTHCOMMAND& c, int64_t pos) {
  if (pos < c.ATTACK) return double(pos + 1) / double(c.ATTACK);
  pos -= c.ATTACK;
  if (pos < c.DECAY) return 1.0 - (1.0 - c.SUSTAIN) * double(pos) / double(c.DECAY);
  return c.SUSTAIN;
}

double waveValue(SYNTHVOICE& v) {
  const double p = v.PHASE;
  switch (v.SOUND.WAVEFORM) {
    case SYNTH_SQUARE: return p < 0.5 ? 1.0 : -1.0;
    case SYNTH_TRIANGLE: return p < 0.5 ? 1.0 - 4.0 * p : 4.0 * p - 3.0;
    case SYNTH_SAWTOOTH: return 2.0 * p - 1.0;
    case SYNTH_NOISE: return v.HELD;
    default: return std::sin(2.0 * SYNTHPI * p);
  }
}

double noiseValue(uint32_t& state) { return double(xorshift(state)) / 2147483647.5 - 1.0; }

void startVoice(const SYNTHCOMMAND& c) {
  SYNTHVOICE* slot = nullptr;
  for (SYNTHVOICE& v : VOICES)
    if (!v.ON) {
      slot = &v;
      break;
    }
  if (!slot) {
    // Every voice is busy: the oldest gives way.
    slot = &VOICES[0];
    for (SYNTHVOICE& v : VOICES)
      if (v.SERIAL < slot->SERIAL) slot = &v;
  }
  SYNTHVOICE& v = *slot;
  v = SYNTHVOICE{};
  v.ON = true;
  v.SERIAL = ++SERIALS;
  v.SOUND = c;
  v.GATELEVEL = gateLevel(c, c.GATE);
  v.NOISE = xorshift(MIXNOISE) | 1u;
  v.HELD = noiseValue(v.NOISE);
}

void takeCommands() {
  const uint64_t tail = QTAIL.load(std::memory_order_relaxed);
  const uint64_t head = QHEAD.load(std::memory_order_acquire);
  for (uint64_t i = tail; i != head; ++i) startVoice(QUEUE[i % SYNTH_QUEUESIZE]);
  QTAIL.store(head, std::memory_order_release);
}

// One frame of one voice, already weighted by its envelope and volume; false
// once the voice has finished its release.
bool voiceFrame(SYNTHVOICE& v, double& sample) {
  sample = 0.0;
  const SYNTHCOMMAND& c = v.SOUND;
  if (c.DELAY > 0) {
    --v.SOUND.DELAY;
    return true;
  }
  double level;
  if (v.POS < c.GATE) {
    level = gateLevel(c, v.POS);
  } else {
    const int64_t r = v.POS - c.GATE;
    if (r >= c.RELEASE) return false;
    level = v.GATELEVEL * (1.0 - double(r) / double(c.RELEASE));
  }
  sample = waveValue(v) * level * c.VOLUME;
  v.PHASE += c.STEP;
  if (v.PHASE >= 1.0) {
    v.PHASE -= std::floor(v.PHASE);
    if (c.WAVEFORM == SYNTH_NOISE) v.HELD = noiseValue(v.NOISE);
  }
  ++v.POS;
  return true;
}

// Untouched up to the knee, then bent smoothly (the slope is 1 at the knee)
// toward the ceiling, never reaching it however loud the mix.
float limit(double x) {
  const double a = std::fabs(x);
  if (a <= SYNTHLIMITKNEE) return static_cast<float>(x);
  const double room = SYNTHLIMITCEILING - SYNTHLIMITKNEE;
  const double over = (a - SYNTHLIMITKNEE) / room;
  const double bent = SYNTHLIMITKNEE + room * over / (1.0 + over);
  return static_cast<float>(x < 0 ? -bent : bent);
}

}  // namespace

void SYNTH_INIT(uint32_t noiseseed) {
  const bool reopen = SYNTH_DEVICEOPEN();
  if (reopen) SYNTH_CLOSEDEVICE();
  defaultConfig();
  DROPPED = 0;
  for (SYNTHVOICE& v : VOICES) v = SYNTHVOICE{};
  SERIALS = 0;
  MIXNOISE = noiseseed ? noiseseed : SYNTHDEFAULTSEED;
  SYNTH_DISCARDQUEUED();
  ACTIVE.store(0);
  // A device that will not open again leaves the cues silent, as at start-up.
  if (reopen) (void)SYNTH_OPENDEVICE();
}

bool SYNTH_DEFINEWAVEFORM(int64_t slot, int64_t waveform) {
  if (!slotIn(slot) || waveform < SYNTH_SINE || waveform > SYNTH_NOISE) return false;
  CONFIG.WAVEFORMS[slot] = waveform;
  return true;
}

bool SYNTH_DEFINEENVELOPE(int64_t slot, double attack, double decay, double sustain, double release) {
  if (!slotIn(slot) || !finiteIn(attack, 0.0, SYNTH_MAXSECONDS) || !finiteIn(decay, 0.0, SYNTH_MAXSECONDS) ||
      !finiteIn(sustain, 0.0, 1.0) || !finiteIn(release, 0.0, SYNTH_MAXSECONDS))
    return false;
  CONFIG.ENVELOPES[slot] = {attack, decay, sustain, release};
  return true;
}

bool SYNTH_DEFINEINSTRUMENT(int64_t instrument, int64_t waveformslot, int64_t envelopeslot) {
  if (!slotIn(instrument) || !slotIn(waveformslot) || !slotIn(envelopeslot)) return false;
  CONFIG.INSTRUMENTS[instrument] = {waveformslot, envelopeslot};
  return true;
}

bool SYNTH_ASSIGNINSTRUMENT(int64_t channel, int64_t instrument) {
  if (!toneChannel(channel) || !slotIn(instrument)) return false;
  CONFIG.CHANNELINSTRUMENT[channel] = instrument;
  return true;
}

bool SYNTH_SETPAN(int64_t channel, double pan) {
  if (channel < 0 || channel >= SYNTH_CHANNELS || !finiteIn(pan, -1.0, 1.0)) return false;
  CONFIG.PAN[channel] = pan;
  return true;
}

bool SYNTH_PLAYTONE(int64_t channel, int64_t hz, double seconds, double volume) {
  if (!toneChannel(channel) || !playable(hz, seconds, volume)) return false;
  const SYNTHCOMMAND c = toneCommand(channel, double(hz), seconds, volume, 0.0);
  return enqueue(&c, 1);
}

bool SYNTH_PLAYNOISE(int64_t channel, int64_t hz, double seconds, double volume) {
  if (channel != SYNTH_NOISECHANNEL || !playable(hz, seconds, volume)) return false;
  SYNTHCOMMAND c;
  c.WAVEFORM = SYNTH_NOISE;
  c.GATE = framesOf(seconds);
  c.ATTACK = framesOf(SYNTHNOISEATTACK);
  c.RELEASE = framesOf(SYNTHNOISERELEASE);
  c.SUSTAIN = 1.0;
  c.STEP = double(hz) / double(SYNTH_RATE);
  c.VOLUME = volume;
  panGains(CONFIG.PAN[channel], c);
  return enqueue(&c, 1);
}

bool SYNTH_PLAYMACRO(int64_t channel, const char* text) {
  if (!toneChannel(channel) || !text) return false;
  SYNTHMACRO macro;
  SYNTH_PARSEMACRO(text, &macro);
  SYNTHCOMMAND commands[SYNTH_MACROMAXNOTES];
  for (int64_t i = 0; i < macro.COUNT; ++i) {
    const SYNTHMACRONOTE& n = macro.NOTES[i];
    commands[i] = toneCommand(channel, n.HZ, n.SECONDS, SYNTHMACROVOLUME, n.START);
  }
  return enqueue(commands, macro.COUNT);
}

void SYNTH_PARSEMACRO(const char* text, SYNTHMACRO* macro) {
  *macro = SYNTHMACRO{};
  if (!text) return;
  const size_t n = strnlen(text, SYNTH_MACROMAXTEXT);
  size_t i = 0;
  int64_t tempo = 120, octave = 4, length = 4;
  double at = 0.0;
  auto upper = [&](size_t k) { return (text[k] >= 'a' && text[k] <= 'z') ? char(text[k] - 'a' + 'A') : text[k]; };
  auto digit = [&](size_t k) { return k < n && text[k] >= '0' && text[k] <= '9'; };
  // A number after a command letter; -1 when none stands there. Long runs of
  // digits are read whole but saturate, so they only ever fail the range.
  auto number = [&]() -> int64_t {
    if (!digit(i)) return -1;
    int64_t v = 0;
    while (digit(i)) {
      if (v < 1000000) v = v * 10 + (text[i] - '0');
      ++i;
    }
    return v;
  };
  // A note's or rest's own length and dots, then its seconds.
  auto duration = [&](int64_t& len, int64_t& dots) {
    len = length;
    const int64_t own = number();
    if (own >= 1 && own <= 64) len = own;
    dots = 0;
    while (i < n && text[i] == '.') {
      if (dots < 4) ++dots;
      ++i;
    }
    return 240.0 / (double(tempo) * double(len)) * (2.0 - std::ldexp(1.0, -int(dots)));
  };
  static const int64_t semitones[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  while (i < n && macro->COUNT < SYNTH_MACROMAXNOTES) {
    const char c = upper(i++);
    int64_t v;
    switch (c) {
      case 'M':
        if (i < n && std::strchr("BFNLS", upper(i))) ++i;
        break;
      case 'T':
        v = number();
        if (v >= 32 && v <= 600) tempo = v;
        break;
      case 'O':
        v = number();
        if (v >= 0 && v <= 7) octave = v;
        break;
      case 'L':
        v = number();
        if (v >= 1 && v <= 64) length = v;
        break;
      case '>':
        if (octave < 7) ++octave;
        break;
      case '<':
        if (octave > 0) --octave;
        break;
      case 'P':
      case 'R': {
        int64_t len, dots;
        at += duration(len, dots);
        break;
      }
      case 'A': case 'B': case 'C': case 'D': case 'E': case 'F': case 'G': {
        SYNTHMACRONOTE note;
        note.OCTAVE = octave;
        note.SEMITONE = semitones[c - 'A'];
        if (i < n && (text[i] == '#' || text[i] == '+')) {
          ++note.SEMITONE;
          ++i;
        } else if (i < n && text[i] == '-') {
          --note.SEMITONE;
          ++i;
        }
        note.TEMPO = tempo;
        note.START = at;
        note.SECONDS = duration(note.LENGTH, note.DOTS);
        note.HZ = 440.0 * std::pow(2.0, double(12 * (octave - 4) + note.SEMITONE - 9) / 12.0);
        at += note.SECONDS;
        macro->NOTES[macro->COUNT++] = note;
        break;
      }
      default:
        // A letter we do not know takes its number with it.
        if (c >= 'A' && c <= 'Z') number();
        break;
    }
  }
  macro->SECONDS = at;
}

void SYNTH_RENDER(float* out, int64_t frames) {
  takeCommands();
  int64_t active = 0;
  for (int64_t f = 0; f < frames; ++f) {
    double left = 0.0, right = 0.0;
    for (SYNTHVOICE& v : VOICES) {
      if (!v.ON) continue;
      double s;
      if (!voiceFrame(v, s)) {
        v.ON = false;
        continue;
      }
      left += s * v.SOUND.LEFT;
      right += s * v.SOUND.RIGHT;
    }
    out[2 * f] = limit(left);
    out[2 * f + 1] = limit(right);
  }
  for (const SYNTHVOICE& v : VOICES) active += v.ON ? 1 : 0;
  ACTIVE.store(active, std::memory_order_relaxed);
}

void SYNTH_DISCARDQUEUED() { QTAIL.store(QHEAD.load(std::memory_order_acquire), std::memory_order_release); }

int64_t SYNTH_ACTIVEVOICES() { return ACTIVE.load(std::memory_order_relaxed); }
int64_t SYNTH_DROPPEDCOMMANDS() { return DROPPED; }

const SYNTHDRIVER SYNTH_MIXER = {
    SYNTH_DEFINEWAVEFORM, SYNTH_DEFINEENVELOPE, SYNTH_DEFINEINSTRUMENT, SYNTH_ASSIGNINSTRUMENT,
    SYNTH_SETPAN,         SYNTH_PLAYTONE,       SYNTH_PLAYNOISE,
    SYNTH_PLAYMACRO,
};
