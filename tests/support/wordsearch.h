// Test-only helpers for the generator words: words whose next draws are the
// ones a test needs, and the words a given number of steps on.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "rules/random.h"

// The words after n plain generator steps.
inline RANDOMWORDS FIXTUREADVANCEDWORDS(RANDOMWORDS words, int64_t n) {
  for (int64_t i = 0; i < n; ++i) ORIGINALRANDOMNEXT(words);
  return words;
}

inline bool FIXTURESAMEWORDS(const RANDOMWORDS& a, const RANDOMWORDS& b) {
  return a.LOW == b.LOW && a.HIGH == b.HIGH;
}

// The first words (HIGH 7, LOW counting up from 0) for which want(copy of the
// words) holds; want draws from its copy what the test will draw.
template <typename WANT>
RANDOMWORDS FIXTUREFINDWORDS(WANT want) {
  for (int64_t low = 0; low < 65536; ++low) {
    RANDOMWORDS words;
    ORIGINALRANDOMSEEDWORDS(words, low, 7);
    RANDOMWORDS probe = words;
    if (want(probe)) return words;
  }
  ADD_FAILURE() << "no words give the draws the test needs";
  return RANDOMWORDS{};
}

// Words whose next draw below bound is value.
inline RANDOMWORDS FIXTUREWORDSDRAWING(int64_t bound, int64_t value) {
  return FIXTUREFINDWORDS([&](RANDOMWORDS& w) {
    int64_t drawn = -1;
    return ORIGINALRANDOMNEXTBOUNDED(w, bound, drawn) && drawn == value;
  });
}
