// The synthesizer rendered offline and measured: lengths in frames, pitch by
// zero crossings, peaks, pan, the envelope's shape, the noise source, the
// voice pool, the queue and the limiter. No sound card is involved.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "platform/synth.h"

namespace {

struct Render {
  std::vector<float> left, right;
};

Render renderFrames(int64_t frames) {
  std::vector<float> mix(static_cast<size_t>(2 * frames), 0.0f);
  SYNTH_RENDER(mix.data(), frames);
  Render r;
  for (int64_t f = 0; f < frames; ++f) {
    r.left.push_back(mix[static_cast<size_t>(2 * f)]);
    r.right.push_back(mix[static_cast<size_t>(2 * f + 1)]);
  }
  return r;
}

// Frequency from the sign changes between the first and the last one: two
// changes per period for every waveform the synthesizer has.
double crossingHz(const std::vector<float>& s, size_t from, size_t to) {
  int64_t first = -1, last = -1, count = 0;
  for (size_t i = from + 1; i < to; ++i)
    if ((s[i - 1] < 0) != (s[i] < 0) && s[i - 1] != 0 && s[i] != 0) {
      if (first < 0) first = static_cast<int64_t>(i);
      last = static_cast<int64_t>(i);
      ++count;
    }
  if (count < 3) return 0;
  return double(count - 1) / 2.0 / (double(last - first) / double(SYNTH_RATE));
}

double peakOf(const std::vector<float>& s, size_t from, size_t to) {
  double p = 0;
  for (size_t i = from; i < to; ++i) p = std::max(p, double(std::fabs(s[i])));
  return p;
}

double energyOf(const std::vector<float>& s, size_t from, size_t to) {
  double e = 0;
  for (size_t i = from; i < to; ++i) e += double(s[i]) * double(s[i]);
  return e;
}

int64_t lastSounding(const std::vector<float>& s) {
  for (size_t i = s.size(); i-- > 0;)
    if (s[i] != 0.0f) return static_cast<int64_t>(i);
  return -1;
}

// Instrument 1 on channel 0 as the acknowledging cue sets it up.
void cueOneInstrument() {
  EXPECT_TRUE(SYNTH_DEFINEWAVEFORM(1, SYNTH_TRIANGLE));
  EXPECT_TRUE(SYNTH_DEFINEENVELOPE(1, 0.002, 0.025, 0.32, 0.035));
  EXPECT_TRUE(SYNTH_DEFINEINSTRUMENT(1, 1, 1));
  EXPECT_TRUE(SYNTH_ASSIGNINSTRUMENT(0, 1));
  EXPECT_TRUE(SYNTH_SETPAN(0, -0.12));
}

// A plain instrument: the waveform at full level for the whole gate, no release.
void flatInstrument(int64_t waveform) {
  EXPECT_TRUE(SYNTH_DEFINEWAVEFORM(1, waveform));
  EXPECT_TRUE(SYNTH_DEFINEENVELOPE(1, 0, 0, 1, 0));
  EXPECT_TRUE(SYNTH_DEFINEINSTRUMENT(1, 1, 1));
  EXPECT_TRUE(SYNTH_ASSIGNINSTRUMENT(0, 1));
}

class Synth : public ::testing::Test {
 protected:
  void SetUp() override { SYNTH_INIT(1); }
  void TearDown() override { SYNTH_INIT(1); }
};

}  // namespace

TEST_F(Synth, AcknowledgeToneLastsItsDurationAndRelease) {
  cueOneInstrument();
  ASSERT_TRUE(SYNTH_PLAYTONE(0, 740, 0.055, 0.20));
  const Render r = renderFrames(6000);
  // 0.055 s of gate and 0.035 s of release: 4,320 frames.
  EXPECT_EQ(lastSounding(r.left), 4319);
  EXPECT_EQ(lastSounding(r.right), 4319);
  for (size_t w = 0; w + 240 <= 4320; w += 240) EXPECT_GT(peakOf(r.left, w, w + 240), 0.0) << "window at " << w;
  const double hz = crossingHz(r.left, 0, 4320);
  EXPECT_NEAR(hz, 740.0, 7.4);
  // Pan -0.12 leans left.
  EXPECT_GT(energyOf(r.left, 0, 4320), energyOf(r.right, 0, 4320) * 1.2);
  EXPECT_EQ(SYNTH_ACTIVEVOICES(), 0);
}

TEST_F(Synth, WaveformsByCrossingsPeakAndShape) {
  // Centre pan gives 0.7071 on either side; at volume 0.5 a full-scale wave
  // peaks at 0.3536. Mean level over peak tells the shapes apart.
  struct Case { const char* what; int64_t waveform; double peak, meanOverPeak; };
  const Case cases[] = {
      {"sine", SYNTH_SINE, 0.3536, 2.0 / 3.14159265},
      {"square", SYNTH_SQUARE, 0.3536, 1.0},
      {"triangle", SYNTH_TRIANGLE, 0.3536, 0.5},
      {"sawtooth", SYNTH_SAWTOOTH, 0.3536, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SYNTH_INIT(1);
    flatInstrument(c.waveform);
    ASSERT_TRUE(SYNTH_PLAYTONE(0, 1000, 0.1, 0.5));
    const Render r = renderFrames(4800);
    EXPECT_NEAR(crossingHz(r.left, 0, 4800), 1000.0, 10.0);
    const double peak = peakOf(r.left, 0, 4800);
    EXPECT_NEAR(peak, c.peak, 0.01);
    double mean = 0;
    for (float s : r.left) mean += std::fabs(s);
    mean /= 4800.0;
    EXPECT_NEAR(mean / peak, c.meanOverPeak, 0.03);
    EXPECT_FLOAT_EQ(peakOf(r.left, 0, 4800), peakOf(r.right, 0, 4800));
  }
}

TEST_F(Synth, EnvelopeRisesDecaysHoldsAndReleasesToSilence) {
  // A square wave shows the envelope itself: |sample| = level x volume x 0.7071.
  struct Case {
    const char* what;
    double attack, decay, sustain, release, seconds;
    int64_t frame;
    double level;
  };
  const Case cases[] = {
      {"end of attack at full level", 0.01, 0.01, 0.5, 0.02, 0.1, 479, 1.0},
      {"halfway down the decay", 0.01, 0.01, 0.5, 0.02, 0.1, 720, 0.75},
      {"holding the sustain", 0.01, 0.01, 0.5, 0.02, 0.1, 3000, 0.5},
      {"halfway through the release", 0.01, 0.01, 0.5, 0.02, 0.1, 4800 + 480, 0.25},
      {"silent once released", 0.01, 0.01, 0.5, 0.02, 0.1, 4800 + 960, 0.0},
      {"a short tone releases from the attack", 0.02, 0.01, 0.5, 0.01, 0.01, 480 + 240, 0.25},
      {"nothing after a short tone's release", 0.02, 0.01, 0.5, 0.01, 0.01, 480 + 480, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SYNTH_INIT(1);
    EXPECT_TRUE(SYNTH_DEFINEWAVEFORM(1, SYNTH_SQUARE));
    ASSERT_TRUE(SYNTH_DEFINEENVELOPE(1, c.attack, c.decay, c.sustain, c.release));
    ASSERT_TRUE(SYNTH_PLAYTONE(0, 100, c.seconds, 1.0));
    const Render r = renderFrames(8000);
    EXPECT_NEAR(std::fabs(r.left[static_cast<size_t>(c.frame)]), c.level * 0.70711, 0.002);
    if (c.level == 0.0) {
      EXPECT_LE(lastSounding(r.left), c.frame);
    }
  }
}

TEST_F(Synth, NoiseHoldsAtItsRateIsNotPeriodicAndRepeatsForItsSeed) {
  auto noise = [](uint32_t seed) {
    SYNTH_INIT(seed);
    EXPECT_TRUE(SYNTH_PLAYNOISE(4, 1000, 0.2, 0.5));
    return renderFrames(9600).left;
  };
  const std::vector<float> a = noise(7), b = noise(7), c = noise(8);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  // At 1000 Hz each value holds for 48 frames (one more or less where the
  // rate does not divide evenly): the runs inside the sustained part, past
  // the 1 ms attack.
  int64_t changes = 0, previous = -1, oddRuns = 0;
  for (size_t i = 49; i < 9600; ++i)
    if (a[i] != a[i - 1]) {
      const int64_t at = static_cast<int64_t>(i);
      if (previous >= 0 && (at - previous < 47 || at - previous > 49)) ++oddRuns;
      previous = at;
      ++changes;
    }
  EXPECT_EQ(oddRuns, 0);
  EXPECT_GT(changes, 190);
  // Not periodic at its own rate: one held value says nothing of the next.
  double same = 0, total = 0;
  for (size_t i = 48 + 24; i + 48 < 9600; i += 48) {
    same += double(a[i]) * double(a[i + 48]);
    total += double(a[i]) * double(a[i]);
  }
  EXPECT_LT(std::fabs(same / total), 0.25);
}

TEST_F(Synth, FullPoolGivesTheOldestVoiceAway) {
  flatInstrument(SYNTH_SQUARE);
  ASSERT_TRUE(SYNTH_PLAYTONE(0, 200, 5.0, 0.5));
  renderFrames(10);
  EXPECT_EQ(SYNTH_ACTIVEVOICES(), 1);
  for (int64_t i = 0; i < SYNTH_VOICES; ++i) ASSERT_TRUE(SYNTH_PLAYTONE(1, 300, 0.01, 0.1));
  renderFrames(10);
  EXPECT_EQ(SYNTH_ACTIVEVOICES(), SYNTH_VOICES);
  // The 5-second tone was the oldest: once the short ones end, nothing sounds.
  const Render r = renderFrames(4800);
  EXPECT_EQ(SYNTH_ACTIVEVOICES(), 0);
  EXPECT_LT(lastSounding(r.left), 4800 - 1);
}

TEST_F(Synth, FullQueueDropsTheNextCommandAtOnce) {
  // Nothing renders: the mixer is held back and the queue fills.
  int64_t accepted = 0;
  while (SYNTH_PLAYTONE(0, 440, 0.1, 0.2)) ++accepted;
  EXPECT_EQ(accepted, SYNTH_QUEUESIZE);
  EXPECT_EQ(SYNTH_DROPPEDCOMMANDS(), 1);
  EXPECT_FALSE(SYNTH_PLAYNOISE(4, 1000, 0.1, 0.2));
  EXPECT_FALSE(SYNTH_PLAYMACRO(1, "MB T240 O4 L32 C G >C"));
  EXPECT_EQ(SYNTH_DROPPEDCOMMANDS(), 1 + 1 + 3);
  renderFrames(1);
  EXPECT_TRUE(SYNTH_PLAYTONE(0, 440, 0.1, 0.2));
  // A string goes whole or not at all: with two places left, three notes wait.
  SYNTH_INIT(1);
  for (int64_t i = 0; i < SYNTH_QUEUESIZE - 2; ++i) ASSERT_TRUE(SYNTH_PLAYTONE(0, 440, 0.01, 0.2));
  EXPECT_FALSE(SYNTH_PLAYMACRO(1, "MB T240 O4 L32 C G >C"));
  EXPECT_TRUE(SYNTH_PLAYMACRO(1, "MB T240 O4 L32 C G"));
}

TEST_F(Synth, RefusesBadArgumentsAndChangesNothing) {
  struct Case { const char* what; bool ok; };
  const double nan = std::nan("");
  const Case cases[] = {
      {"waveform slot 0", SYNTH_DEFINEWAVEFORM(0, SYNTH_SINE)},
      {"waveform slot 5", SYNTH_DEFINEWAVEFORM(5, SYNTH_SINE)},
      {"waveform 5", SYNTH_DEFINEWAVEFORM(1, 5)},
      {"negative attack", SYNTH_DEFINEENVELOPE(1, -0.1, 0, 1, 0)},
      {"sustain above 1", SYNTH_DEFINEENVELOPE(1, 0, 0, 1.5, 0)},
      {"release not a number", SYNTH_DEFINEENVELOPE(1, 0, 0, 1, nan)},
      {"instrument 0", SYNTH_DEFINEINSTRUMENT(0, 1, 1)},
      {"envelope slot 9", SYNTH_DEFINEINSTRUMENT(1, 1, 9)},
      {"instrument on the noise channel", SYNTH_ASSIGNINSTRUMENT(4, 1)},
      {"pan beyond the right", SYNTH_SETPAN(0, 1.5)},
      {"pan on channel 5", SYNTH_SETPAN(5, 0)},
      {"tone on the noise channel", SYNTH_PLAYTONE(4, 440, 0.1, 0.2)},
      {"tone of 0 Hz", SYNTH_PLAYTONE(0, 0, 0.1, 0.2)},
      {"tone above 24 kHz", SYNTH_PLAYTONE(0, 24001, 0.1, 0.2)},
      {"tone of 11 s", SYNTH_PLAYTONE(0, 440, 11, 0.2)},
      {"volume above 1", SYNTH_PLAYTONE(0, 440, 0.1, 1.2)},
      {"noise on a tone channel", SYNTH_PLAYNOISE(0, 1000, 0.1, 0.2)},
      {"noise of negative length", SYNTH_PLAYNOISE(4, 1000, -0.1, 0.2)},
      {"string on channel 4", SYNTH_PLAYMACRO(4, "C")},
      {"no string", SYNTH_PLAYMACRO(0, nullptr)},
  };
  for (const Case& c : cases) EXPECT_FALSE(c.ok) << c.what;
  // Nothing was queued and the defaults still stand: a centred sine.
  EXPECT_EQ(SYNTH_DROPPEDCOMMANDS(), 0);
  const Render silent = renderFrames(100);
  EXPECT_EQ(lastSounding(silent.left), -1);
  ASSERT_TRUE(SYNTH_PLAYTONE(0, 1000, 0.05, 0.5));
  const Render r = renderFrames(2400);
  EXPECT_NEAR(peakOf(r.left, 0, 2400), 0.3536, 0.01);
  EXPECT_NEAR(peakOf(r.left, 0, 2400) / peakOf(r.right, 0, 2400), 1.0, 1e-6);
}

TEST_F(Synth, ConfigurationAppliesToVoicesStartedAfterIt) {
  auto queuedThenChanged = [](bool change) {
    SYNTH_INIT(1);
    flatInstrument(SYNTH_SINE);
    EXPECT_TRUE(SYNTH_PLAYTONE(0, 500, 0.05, 0.5));
    if (change) {
      EXPECT_TRUE(SYNTH_DEFINEWAVEFORM(1, SYNTH_SQUARE));
      EXPECT_TRUE(SYNTH_SETPAN(0, 1.0));
    }
    return renderFrames(3000).left;
  };
  const std::vector<float> plain = queuedThenChanged(false);
  EXPECT_EQ(queuedThenChanged(true), plain);
  // The next tone takes the change: a square hard right leaves the left silent.
  EXPECT_TRUE(SYNTH_PLAYTONE(0, 500, 0.05, 0.5));
  const Render r = renderFrames(3000);
  EXPECT_LT(peakOf(r.left, 0, 3000), 1e-6);
  EXPECT_NEAR(peakOf(r.right, 0, 3000), 0.5, 0.001);
}

TEST_F(Synth, PileOfLoudCuesIsBentBelowFullScale) {
  // The loudest cue alone (a sawtooth and noise at 0.34) stays under the
  // limiter's knee, so it passes untouched.
  EXPECT_TRUE(SYNTH_DEFINEWAVEFORM(4, SYNTH_SAWTOOTH));
  EXPECT_TRUE(SYNTH_DEFINEENVELOPE(4, 0.001, 0.06, 0.25, 0.12));
  EXPECT_TRUE(SYNTH_DEFINEINSTRUMENT(4, 4, 4));
  EXPECT_TRUE(SYNTH_ASSIGNINSTRUMENT(3, 4));
  EXPECT_TRUE(SYNTH_SETPAN(3, 0.06));
  ASSERT_TRUE(SYNTH_PLAYNOISE(4, 5200, 0.12, 0.34));
  ASSERT_TRUE(SYNTH_PLAYTONE(3, 120, 0.22, 0.34));
  const Render one = renderFrames(24000);
  EXPECT_GT(peakOf(one.left, 0, 24000), 0.2);
  EXPECT_LT(std::max(peakOf(one.left, 0, 24000), peakOf(one.right, 0, 24000)), 0.75);
  // Twenty of them at once: far past full scale before the limiter, under it after.
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(SYNTH_PLAYNOISE(4, 5200, 0.12, 0.34));
    ASSERT_TRUE(SYNTH_PLAYTONE(3, 120, 0.22, 0.34));
  }
  const Render pile = renderFrames(24000);
  const double peak = std::max(peakOf(pile.left, 0, 24000), peakOf(pile.right, 0, 24000));
  EXPECT_GT(peak, 0.75);
  EXPECT_LT(peak, 1.0);
}

TEST_F(Synth, MacroStringsOfTheCuesReadAsNotes) {
  struct Note { int64_t octave, semitone; };
  struct Case { const char* text; int64_t tempo, length; std::vector<Note> notes; };
  const Case cases[] = {
      {"MB T240 O4 L32 C G >C", 240, 32, {{4, 0}, {4, 7}, {5, 0}}},
      {"MB T260 O5 L32 C E G >C", 260, 32, {{5, 0}, {5, 4}, {5, 7}, {6, 0}}},
      {"MB T280 O5 L32 G >C E", 280, 32, {{5, 7}, {6, 0}, {6, 4}}},
      {"MB T260 O4 L32 C E G", 260, 32, {{4, 0}, {4, 4}, {4, 7}}},
      {"MB T300 O3 L32 C G >C", 300, 32, {{3, 0}, {3, 7}, {4, 0}}},
      {"MB T210 O3 L32 C >C C >C", 210, 32, {{3, 0}, {4, 0}, {4, 0}, {5, 0}}},
      {"MB T180 O3 L16 G E C", 180, 16, {{3, 7}, {3, 4}, {3, 0}}},
      {"MB T260 O5 L32 C G", 260, 32, {{5, 0}, {5, 7}}},
      {"MB T280 O5 L32 E G >C", 280, 32, {{5, 4}, {5, 7}, {6, 0}}},
      {"MB T220 O4 L16 C E G >C", 220, 16, {{4, 0}, {4, 4}, {4, 7}, {5, 0}}},
      {"MB T160 O3 L16 G F E C", 160, 16, {{3, 7}, {3, 5}, {3, 4}, {3, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SYNTHMACRO m;
    SYNTH_PARSEMACRO(c.text, &m);
    ASSERT_EQ(m.COUNT, static_cast<int64_t>(c.notes.size()));
    const double each = 240.0 / double(c.tempo * c.length);
    for (int64_t i = 0; i < m.COUNT; ++i) {
      SCOPED_TRACE(i);
      const SYNTHMACRONOTE& n = m.NOTES[i];
      EXPECT_EQ(n.OCTAVE, c.notes[static_cast<size_t>(i)].octave);
      EXPECT_EQ(n.SEMITONE, c.notes[static_cast<size_t>(i)].semitone);
      EXPECT_EQ(n.TEMPO, c.tempo);
      EXPECT_EQ(n.LENGTH, c.length);
      EXPECT_DOUBLE_EQ(n.SECONDS, each);
      EXPECT_DOUBLE_EQ(n.START, each * double(i));
      const double hz = 440.0 * std::pow(2.0, double(12 * (n.OCTAVE - 4) + n.SEMITONE - 9) / 12.0);
      EXPECT_DOUBLE_EQ(n.HZ, hz);
    }
    EXPECT_DOUBLE_EQ(m.SECONDS, each * double(m.COUNT));
  }
  // Cue 22's string by its pitches: C3, C4, C4, C5.
  SYNTHMACRO m;
  SYNTH_PARSEMACRO("MB T210 O3 L32 C >C C >C", &m);
  EXPECT_NEAR(m.NOTES[0].HZ, 130.81, 0.01);
  EXPECT_NEAR(m.NOTES[1].HZ, 261.63, 0.01);
  EXPECT_NEAR(m.NOTES[2].HZ, 261.63, 0.01);
  EXPECT_NEAR(m.NOTES[3].HZ, 523.25, 0.01);
}

TEST_F(Synth, MacroReaderSkipsWhatItDoesNotKnow) {
  struct Case { const char* what; const char* text; std::vector<int64_t> semitones; int64_t octave, tempo, length, dots; };
  const Case cases[] = {
      {"defaults", "C", {0}, 4, 120, 4, 0},
      {"lower case", "mb t200 o2 l8 c", {0}, 2, 200, 8, 0},
      {"unknown letters take their digits", "X12 C Q7 D", {0, 2}, 4, 120, 4, 0},
      {"punctuation is skipped", ", ; C !", {0}, 4, 120, 4, 0},
      {"tempo out of range is ignored", "T999 T10 C", {0}, 4, 120, 4, 0},
      {"octave out of range is ignored", "O9 C", {0}, 4, 120, 4, 0},
      {"length 0 is ignored", "L0 C", {0}, 4, 120, 4, 0},
      {"octave held at the top", "O7 > > C", {0}, 7, 120, 4, 0},
      {"octave held at the bottom", "O0 < C", {0}, 0, 120, 4, 0},
      {"sharps and flats", "C# D+ E-", {1, 3, 3}, 4, 120, 4, 0},
      {"own length and dots", "C8..", {0}, 4, 120, 8, 2},
      {"a huge number saturates", "T99999999999999999999 C", {0}, 4, 120, 4, 0},
      {"nothing to play", "MB T120 O4", {}, 4, 120, 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SYNTHMACRO m;
    SYNTH_PARSEMACRO(c.text, &m);
    ASSERT_EQ(m.COUNT, static_cast<int64_t>(c.semitones.size()));
    for (int64_t i = 0; i < m.COUNT; ++i) EXPECT_EQ(m.NOTES[i].SEMITONE, c.semitones[static_cast<size_t>(i)]);
    if (m.COUNT == 0) continue;
    const SYNTHMACRONOTE& last = m.NOTES[m.COUNT - 1];
    EXPECT_EQ(last.OCTAVE, c.octave);
    EXPECT_EQ(last.TEMPO, c.tempo);
    EXPECT_EQ(last.LENGTH, c.length);
    EXPECT_EQ(last.DOTS, c.dots);
  }
  // A rest moves the next note on; dots add half, then a quarter.
  SYNTHMACRO m;
  SYNTH_PARSEMACRO("T120 L4 C P8 D4.", &m);
  ASSERT_EQ(m.COUNT, 2);
  EXPECT_DOUBLE_EQ(m.NOTES[1].START, 0.5 + 0.25);
  EXPECT_DOUBLE_EQ(m.NOTES[1].SECONDS, 0.75);
  // Long strings stop at the note cap and the text cap.
  SYNTH_PARSEMACRO(std::string(400, 'C').c_str(), &m);
  EXPECT_EQ(m.COUNT, SYNTH_MACROMAXNOTES);
  SYNTH_PARSEMACRO((std::string(SYNTH_MACROMAXTEXT, ' ') + "C").c_str(), &m);
  EXPECT_EQ(m.COUNT, 0);
}

TEST_F(Synth, MacroPlaysItsNotesInTurnWithTheChannelInstrument) {
  flatInstrument(SYNTH_SQUARE);
  // Two sixteenth notes at tempo 240: 0.0625 s each, C4 then G4.
  ASSERT_TRUE(SYNTH_PLAYMACRO(0, "MB T240 O4 L16 C G"));
  const Render r = renderFrames(9000);
  EXPECT_NEAR(crossingHz(r.left, 0, 3000), 261.63, 2.6);
  EXPECT_NEAR(crossingHz(r.left, 3000, 6000), 392.0, 3.9);
  EXPECT_EQ(lastSounding(r.left), 6000 - 1);
  EXPECT_NEAR(peakOf(r.left, 0, 6000), 0.25 * 0.70711, 0.001);
}

TEST_F(Synth, MixerAndCallerRunOnTwoThreads) {
  // The mixer renders on its own thread while this one plays and configures;
  // a sanitizer run watches the queue between them.
  std::atomic<bool> stop{false};
  std::atomic<int64_t> blocks{0};
  std::thread mixer([&] {
    std::vector<float> buffer(2 * 512);
    while (!stop.load()) {
      SYNTH_RENDER(buffer.data(), 512);
      blocks.fetch_add(1);
    }
  });
  int64_t accepted = 0;
  const int64_t tries = 3000;
  for (int64_t i = 0; i < tries; ++i) {
    EXPECT_TRUE(SYNTH_SETPAN(i % 4, (i % 3) * 0.5 - 0.5));
    if (i % 3 == 0) accepted += SYNTH_PLAYMACRO(i % 4, "MB T240 O4 L32 C G >C") ? 3 : 0;
    else accepted += SYNTH_PLAYTONE(i % 4, 200 + i % 700, 0.01, 0.1) ? 1 : 0;
    if (i % 64 == 0) std::this_thread::yield();
  }
  while (blocks.load() < 4) std::this_thread::yield();
  stop.store(true);
  mixer.join();
  EXPECT_EQ(accepted + SYNTH_DROPPEDCOMMANDS(), tries / 3 * 3 + (tries - tries / 3));
  EXPECT_GT(accepted, 0);
  EXPECT_LE(SYNTH_ACTIVEVOICES(), SYNTH_VOICES);
}
