// The checks a decoding target makes start once an input decodes; a seed
// corpus in which no input decodes leaves them unrun however long the target
// runs. A target marks the place where those checks begin with
// FUZZNOTEDECODED(). The fuzz step runs each target's seeds with
// VARDANE_FUZZ_DECODED naming a file: a target that includes this header
// writes "<file>.wanted" as it starts, and the file itself once an input has
// decoded, so a target that wants decoding seeds and has none fails the step.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>

inline void fuzzTouchMark(const std::string& path) {
  if (std::FILE* mark = std::fopen(path.c_str(), "w")) std::fclose(mark);
}

inline bool fuzzAnnounceDecodeMark() {
  const char* mark = std::getenv("VARDANE_FUZZ_DECODED");
  if (mark != nullptr && *mark != 0) fuzzTouchMark(std::string(mark) + ".wanted");
  return true;
}

// Written before the target's first input.
inline const bool fuzzDecodeMarkAnnounced = fuzzAnnounceDecodeMark();

inline void FUZZNOTEDECODED() {
  static bool noted = false;
  if (noted) return;
  noted = true;
  const char* mark = std::getenv("VARDANE_FUZZ_DECODED");
  if (mark != nullptr && *mark != 0) fuzzTouchMark(mark);
}
