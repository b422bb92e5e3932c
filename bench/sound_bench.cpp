// Costs of sound: one 512-frame buffer of the mixer with 4, 16 and 32 voices
// sounding (the buffer lasts 10.7 ms at 48 kHz; the goal is under 5 % of it),
// and the caller's cost of starting a cue made of a macro string.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "client/presentation/soundeffects.h"
#include "platform/synth.h"

// The voices of the cues: the four instruments of style 0 over channels 0-3,
// every eighth voice a noise burst; all long enough to outlast many buffers.
static void BENCHVOICES(int64_t voices) {
  SYNTH_INIT(1);
  SOUNDEFFECTSSELECTSYNTHESIZER(nullptr);
  SOUNDEFFECTSRESET();
  SOUNDEFFECTSINITIALIZE(true);
  for (int64_t v = 0; v < voices; ++v) {
    const bool queued = v % 8 == 7 ? SYNTH_PLAYNOISE(4, 2000 + 100 * v, SYNTH_MAXSECONDS, 0.1)
                                   : SYNTH_PLAYTONE(v % 4, 110 + 37 * v, SYNTH_MAXSECONDS, 0.1);
    if (!queued) std::abort();  // a broken fixture is not measured
  }
}

static void BM_SynthMix(benchmark::State& state) {
  const int64_t voices = state.range(0);
  std::vector<float> buffer(2 * 512);
  BENCHVOICES(voices);
  SYNTH_RENDER(buffer.data(), 512);
  for (auto _ : state) {
    if (SYNTH_ACTIVEVOICES() < voices) {
      state.PauseTiming();
      BENCHVOICES(voices);
      SYNTH_RENDER(buffer.data(), 0);
      state.ResumeTiming();
    }
    SYNTH_RENDER(buffer.data(), 512);
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 512);
}
BENCHMARK(BM_SynthMix)->Arg(4)->Arg(16)->Arg(32);

static void BM_CueStart(benchmark::State& state) {
  BENCHVOICES(0);
  int64_t started = 0;
  for (auto _ : state) {
    // Cue 26: four notes of a macro string, read and queued by the caller.
    SOUNDEFFECTSPLAYCUE(SOUNDCUEMISSIONCOMPLETE);
    if (++started % 32 == 0) {
      // The mixer empties the queue as the device's callback would.
      state.PauseTiming();
      SYNTH_RENDER(nullptr, 0);
      state.ResumeTiming();
    }
  }
  if (SYNTH_DROPPEDCOMMANDS() != 0) state.SkipWithError("the queue overflowed: the figure would be of dropping");
}
BENCHMARK(BM_CueStart);
