// Test-only: the synthesizer's playing calls (tones, noise, strings), so
// that a test can tell which cues the sound layer played.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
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
  static std::vector<std::string> OF(SOUNDCUE cue) {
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
  static std::vector<std::string> CUES(std::initializer_list<SOUNDCUE> cues) {
    std::vector<std::string> all;
    for (SOUNDCUE c : cues) {
      const std::vector<std::string> one = OF(c);
      all.insert(all.end(), one.begin(), one.end());
    }
    return all;
  }
  // Every cue that sounds, in order.
  static std::vector<SOUNDCUE> ALL() {
    std::vector<SOUNDCUE> all;
    for (int64_t number = SOUNDCUENUMBER(SOUNDCUEACKNOWLEDGE); number <= SOUNDCUENUMBER(SOUNDCUEDISCONNECT); ++number) {
      SOUNDCUE cue = SOUNDCUENONE;
      if (SOUNDCUEFROMNUMBER(number, cue)) all.push_back(cue);
    }
    return all;
  }
  // The cues that PLAYED holds, in order, told apart by what each plays on
  // its own (the longest that matches at each place); a call that belongs
  // to no cue, or to two cues that sound the same, is reported as
  // SOUNDCUENONE (a cue never played) and ends the reading.
  static std::vector<SOUNDCUE> HEARD() {
    std::vector<std::pair<SOUNDCUE, std::vector<std::string>>> parts;
    for (SOUNDCUE cue : ALL()) parts.emplace_back(cue, OF(cue));
    std::vector<SOUNDCUE> heard;
    size_t at = 0;
    while (at < PLAYED.size()) {
      const std::vector<std::string>* best = nullptr;
      SOUNDCUE bestCue = SOUNDCUENONE;
      bool twins = false;
      for (const auto& [cue, p] : parts) {
        if (p.empty() || at + p.size() > PLAYED.size()) continue;
        if (!std::equal(p.begin(), p.end(), PLAYED.begin() + static_cast<std::ptrdiff_t>(at))) continue;
        if (best && p.size() == best->size()) twins = true;
        if (!best || p.size() > best->size()) {
          best = &p;
          bestCue = cue;
          twins = false;
        }
      }
      if (twins || !best) {
        heard.push_back(SOUNDCUENONE);
        break;
      }
      heard.push_back(bestCue);
      at += best->size();
    }
    return heard;
  }
};
