// The software synthesizer: four tone channels (0 to 3) and one noise channel
// (4), four waveform slots, four envelopes and four instruments, a pan per
// channel, tones and noise bursts of a given frequency, duration and volume,
// and a player for music-macro strings. Everything is rendered by one mixer
// into 48 kHz float stereo; the SDL audio device (audiosdl.cpp) calls that
// mixer from its own thread, and SYNTH_RENDER calls the very same mixer
// offline, so that the tests measure what a listener would hear without any
// sound card.
//
// Threads. The configuration (slots, envelopes, instruments, pans) and every
// play call belong to the main thread. A play call resolves the channel's
// instrument and pan at once and hands the mixer a self-contained command
// through a bounded lock-free queue (one producer, one consumer): the caller
// never waits, and a full queue drops the command and says so. So a change of
// configuration applies to the voices started after it, never to one already
// sounding. The mixer allocates nothing and takes no lock.
//
// How a voice sounds:
// - A tone sounds for its duration (its envelope's attack, decay and sustain)
//   and then takes its envelope's release, so it lasts duration + release. A
//   tone shorter than attack + decay is released from the level it reached.
// - Noise is a generator of our own (a 32-bit xorshift, seeded by SYNTH_INIT,
//   never the match's random generator), sampled and held at the given rate:
//   each value holds for 48000 / Hz frames. Channel 4 has no instrument, so a
//   noise burst takes a fixed envelope of its own: 1 ms attack, full level,
//   15 ms release after its duration.
// - The voice pool holds 32 voices. A play call takes a voice of its own; when
//   all are busy the oldest voice gives way to the new one.
// - Pan follows the constant-power law (centre: 0.707 on either side).
// - The mix passes a soft limiter: up to 0.75 it is untouched (every single
//   cue of the game stays below that), above it bends smoothly toward 0.999
//   and never reaches it, so a pile of cues is compressed instead of clipped.
//
// Macro strings, in the classic music-macro notation, are parsed on the main
// thread into notes that go to the mixer as tones with a start delay; the
// whole string is queued or, when the queue lacks room, dropped whole. The
// notation understood:
//   "MB" play in the background (every string does: the caller is never held);
//   "MF", "MN", "ML", "MS" are accepted and change nothing.
//   "T" n   tempo, quarter notes per minute, 32 to 600 (120 at the start;
//           the cues go up to 300, past the classic 255).
//   "O" n   octave 0 to 7 (4 at the start); octave 4 holds A at 440 Hz and
//           starts at C 261.63 Hz.
//   "L" n   default note length as 1/n of a whole note, 1 to 64 (4 at start).
//   "A" to "G", then "#" or "+" (sharp) or "-" (flat), then an optional
//           length 1 to 64 for this note only, then dots (each adds half).
//   "P" n or "R" n  a rest of 1/n (the default length without a number).
//   ">" one octave up, "<" one octave down (held at 7 and 0); both persist.
// A string's notes use its channel's instrument and sound at volume 0.25 (the
// notation has no volume of its own). Anything else (a letter the
// player does not know with its digits, punctuation, a number out of range)
// is skipped. A string is read up to SYNTH_MACROMAXTEXT bytes and up to
// SYNTH_MACROMAXNOTES notes; the rest is ignored, so work per string is
// bounded.
//
// Bad arguments (a channel, slot or waveform out of range, a frequency that is
// not a whole number from 1 to 24000 Hz, a duration outside 0 to 10 s, a
// volume outside 0 to 1, values that are not numbers) are refused with false
// and change nothing. No device needs to be open: without one the commands
// wait in the queue for a render that may never come (an offline render
// takes them), and nothing fails; a device opened later drops them and starts
// from silence, while the configuration stays as it was set.
#pragma once
#include <cstdint>

constexpr int64_t SYNTH_RATE = 48000;        // frames per second
constexpr int64_t SYNTH_CHANNELS = 5;        // 0..3 tone channels, 4 noise
constexpr int64_t SYNTH_NOISECHANNEL = 4;
constexpr int64_t SYNTH_SLOTS = 4;           // waveform slots, envelopes and instruments 1..4
constexpr int64_t SYNTH_VOICES = 32;
constexpr int64_t SYNTH_QUEUESIZE = 256;     // commands waiting for the mixer
constexpr int64_t SYNTH_MACROMAXNOTES = 64;
constexpr int64_t SYNTH_MACROMAXTEXT = 512;
constexpr double SYNTH_MAXSECONDS = 10.0;
constexpr int64_t SYNTH_MAXHZ = 24000;

enum SYNTHWAVEFORM : int64_t {
  SYNTH_SINE = 0,
  SYNTH_SQUARE = 1,
  SYNTH_TRIANGLE = 2,
  SYNTH_SAWTOOTH = 3,
  SYNTH_NOISE = 4,
};

// One note of a parsed macro string: where it starts and how long it sounds,
// in seconds from the string's start, and the pitch it was written as.
struct SYNTHMACRONOTE {
  int64_t OCTAVE = 0;     // 0..7
  int64_t SEMITONE = 0;   // 0 C .. 11 B, after sharps and flats (may reach -1 or 12)
  int64_t LENGTH = 0;     // 1/n of a whole note, before dots
  int64_t DOTS = 0;
  int64_t TEMPO = 0;      // quarter notes per minute
  double HZ = 0;
  double START = 0;
  double SECONDS = 0;
};

struct SYNTHMACRO {
  int64_t COUNT = 0;
  SYNTHMACRONOTE NOTES[SYNTH_MACROMAXNOTES];
  double SECONDS = 0;     // the whole string, rests included
};

// Back to the start: every slot a sine, every envelope 2 ms attack, no decay,
// full sustain, 20 ms release; instrument k from slot k and envelope k on
// channel k - 1; every pan centred; no voice sounding and the queue empty;
// the noise generator seeded with `noiseseed` (0 takes a fixed seed). An open
// device is closed around the reset and opened again, so that the mixer is
// never reset under its own thread.
void SYNTH_INIT(uint32_t noiseseed);

[[nodiscard]] bool SYNTH_DEFINEWAVEFORM(int64_t slot, int64_t waveform);
[[nodiscard]] bool SYNTH_DEFINEENVELOPE(int64_t slot, double attack, double decay, double sustain, double release);
[[nodiscard]] bool SYNTH_DEFINEINSTRUMENT(int64_t instrument, int64_t waveformslot, int64_t envelopeslot);
[[nodiscard]] bool SYNTH_ASSIGNINSTRUMENT(int64_t channel, int64_t instrument);
[[nodiscard]] bool SYNTH_SETPAN(int64_t channel, double pan);

// Queue a voice; false when an argument is refused or the queue is full.
[[nodiscard]] bool SYNTH_PLAYTONE(int64_t channel, int64_t hz, double seconds, double volume);
[[nodiscard]] bool SYNTH_PLAYNOISE(int64_t channel, int64_t hz, double seconds, double volume);
[[nodiscard]] bool SYNTH_PLAYMACRO(int64_t channel, const char* text);

// Reads a macro string into notes (the player's own reading); never fails,
// unknown tokens are skipped.
void SYNTH_PARSEMACRO(const char* text, SYNTHMACRO* macro);

// Mixes `frames` frames of interleaved stereo (left, right) into `out`,
// taking the queued commands first. The audio device's callback and the
// offline tests both come here; only one thread may render at a time.
void SYNTH_RENDER(float* out, int64_t frames);

// Voices sounding or waiting for their start (after the last render), and
// commands the queue has dropped since SYNTH_INIT.
int64_t SYNTH_ACTIVEVOICES();
int64_t SYNTH_DROPPEDCOMMANDS();

// The synthesizer as a record of procedure slots, for the callers above the
// platform: the sound cues call through it, and their tests put a recording
// fake in its place.
struct SYNTHDRIVER {
  bool (*DEFINEWAVEFORM)(int64_t slot, int64_t waveform);
  bool (*DEFINEENVELOPE)(int64_t slot, double attack, double decay, double sustain, double release);
  bool (*DEFINEINSTRUMENT)(int64_t instrument, int64_t waveformslot, int64_t envelopeslot);
  bool (*ASSIGNINSTRUMENT)(int64_t channel, int64_t instrument);
  bool (*SETPAN)(int64_t channel, double pan);
  bool (*PLAYTONE)(int64_t channel, int64_t hz, double seconds, double volume);
  bool (*PLAYNOISE)(int64_t channel, int64_t hz, double seconds, double volume);
  bool (*PLAYMACRO)(int64_t channel, const char* text);
};
extern const SYNTHDRIVER SYNTH_MIXER;

// The SDL audio device (audiosdl.cpp): opens SDL's audio subsystem and a
// 48 kHz float stereo device whose callback renders the mixer. False when no
// device can be had (no driver, no sound card): the synthesizer then stays
// silent and every call still works. Play commands queued before the open are
// dropped, not sounded late. Closing stops the callback and quits only
// the audio subsystem (SDL itself only when nothing else of it is in use).
[[nodiscard]] bool SYNTH_OPENDEVICE();
void SYNTH_CLOSEDEVICE();
[[nodiscard]] bool SYNTH_DEVICEOPEN();
