// Test-only: the synthesizer's playing calls (tones, noise, strings), so
// that a test can tell which cues the sound layer played.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "client/presentation/soundeffects.h"
#include "platform/synth.h"

struct CUERECORDER {
  static inline std::vector<std::string> PLAYED;
  static void add(const std::string& s) { PLAYED.push_back(s); }
  static constexpr SYNTHDRIVER DRIVER = {
      [](int64_t, int64_t) { return true; },
      [](int64_t, double, double, double, double) { return true; },
      [](int64_t, int64_t, int64_t) { return true; },
      [](int64_t, int64_t) { return true; },
      [](int64_t, double) { return true; },
      [](int64_t c, int64_t hz, double s, double) {
        add("tone " + std::to_string(c) + " " + std::to_string(hz) + " " + std::to_string(s));
        return true;
      },
      [](int64_t c, int64_t hz, double s, double) {
        add("noise " + std::to_string(c) + " " + std::to_string(hz) + " " + std::to_string(s));
        return true;
      },
      [](int64_t c, const char* text) {
        add("string " + std::to_string(c) + " " + text);
        return true;
      },
  };
  // The sound layer plays through the recorder from a fresh start with
  // sound on, and back through the mixer.
  static void INSTALL() {
    SOUNDEFFECTSRESET();
    SOUNDEFFECTSSELECTSYNTHESIZER(&DRIVER);
    SOUNDEFFECTSINITIALIZE(true);
    PLAYED.clear();
  }
  static void UNINSTALL() {
    SOUNDEFFECTSSELECTSYNTHESIZER(nullptr);
    SOUNDEFFECTSRESET();
  }
  // What one cue plays, on its own, with sound on.
  static std::vector<std::string> OF(int64_t cue) {
    const bool was = SOUNDEFFECTSISENABLED();
    const std::vector<std::string> saved = PLAYED;
    SOUNDEFFECTSSETENABLED(true);
    PLAYED.clear();
    SOUNDEFFECTSPLAYCUE(cue);
    std::vector<std::string> result = PLAYED;
    PLAYED = saved;
    SOUNDEFFECTSSETENABLED(was);
    return result;
  }
  static std::vector<std::string> CUES(std::initializer_list<int64_t> cues) {
    std::vector<std::string> all;
    for (int64_t c : cues) {
      const std::vector<std::string> one = OF(c);
      all.insert(all.end(), one.begin(), one.end());
    }
    return all;
  }
  // The cues that PLAYED holds, in order, told apart by what each plays on
  // its own (the longest that matches at each place); a call that belongs
  // to no cue, or to two cues that sound the same, is reported as -1 and
  // ends the reading.
  static std::vector<int64_t> HEARD() {
    std::vector<std::vector<std::string>> parts(SOUNDCUEDISCONNECT + 1);
    for (int64_t cue = 1; cue <= SOUNDCUEDISCONNECT; ++cue) parts[cue] = OF(cue);
    std::vector<int64_t> heard;
    size_t at = 0;
    while (at < PLAYED.size()) {
      int64_t best = -1;
      bool twins = false;
      for (int64_t cue = 1; cue <= SOUNDCUEDISCONNECT; ++cue) {
        const std::vector<std::string>& p = parts[cue];
        if (p.empty() || at + p.size() > PLAYED.size()) continue;
        if (!std::equal(p.begin(), p.end(), PLAYED.begin() + static_cast<std::ptrdiff_t>(at))) continue;
        if (best >= 0 && p.size() == parts[best].size()) twins = true;
        if (best < 0 || p.size() > parts[best].size()) {
          best = cue;
          twins = false;
        }
      }
      if (twins) best = -1;
      heard.push_back(best);
      if (best < 0) break;
      at += parts[best].size();
    }
    return heard;
  }
};
