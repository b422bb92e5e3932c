// Random bytes as a music-macro string: the reader never crashes, stays
// within its caps, and gives notes that start in order, last a positive
// time and have a pitch; played and mixed, they never leave full scale.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/synth.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = false;
  if (!ready) {
    SYNTH_INIT(1);
    ready = true;
  }
  const std::string text(reinterpret_cast<const char*>(data), size);
  SYNTHMACRO macro;
  SYNTH_PARSEMACRO(text.c_str(), &macro);
  if (macro.COUNT < 0 || macro.COUNT > SYNTH_MACROMAXNOTES) std::abort();
  double at = 0.0;
  for (int64_t i = 0; i < macro.COUNT; ++i) {
    const SYNTHMACRONOTE& n = macro.NOTES[i];
    if (n.OCTAVE < 0 || n.OCTAVE > 7 || n.SEMITONE < -1 || n.SEMITONE > 12) std::abort();
    if (!(n.HZ > 0 && std::isfinite(n.HZ)) || !(n.SECONDS > 0 && std::isfinite(n.SECONDS))) std::abort();
    if (!(n.START >= at)) std::abort();
    at = n.START + n.SECONDS;
  }
  if (!(macro.SECONDS >= at - 1e-9)) std::abort();

  // Through the mixer: a short buffer each time, so voices carry over runs.
  (void)SYNTH_PLAYMACRO(static_cast<int64_t>(size % 4), text.c_str());  // refused text is fuzzed too
  static float mix[2 * 256];
  SYNTH_RENDER(mix, 256);
  for (float s : mix)
    if (!(std::fabs(s) < 1.0f)) std::abort();
  return 0;
}
