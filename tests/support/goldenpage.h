// A small page of pixels compared with a stored one, where a layout or a
// texture is the behaviour: the stored page is a text file in tests/data, a
// line "width height" and then one line per row of 0xAARRGGBB words in
// hexadecimal. A page that differs (or a stored page that is missing) fails
// naming the first pixel that differs, and the page drawn is written beside
// the scratch folder's tests as "<name>.txt", so that a change made on
// purpose is looked at and then copied over the stored page with the change
// that explains it. A run of one word is written "WORD*COUNT", so that a page
// of a few colours stays a few lines long. A layout's places are stored the
// same way as lines of text.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifndef VARDANE_GOLDEN_DATA_DIR
#error "VARDANE_GOLDEN_DATA_DIR names the folder of the stored pages; the build defines it"
#endif
#ifndef VARDANE_SCRATCH_ROOT
#error "VARDANE_SCRATCH_ROOT names the folder the drawn page is written to; the build defines it"
#endif

namespace goldenpage {

inline std::string pageText(int64_t width, int64_t height, const std::vector<uint32_t>& pixels) {
  std::string out = std::to_string(width) + " " + std::to_string(height) + "\n";
  char word[32];
  for (int64_t y = 0; y < height; ++y) {
    for (int64_t x = 0; x < width;) {
      const uint32_t value = pixels[static_cast<size_t>(y * width + x)];
      int64_t run = 1;
      while (x + run < width && pixels[static_cast<size_t>(y * width + x + run)] == value) ++run;
      if (run > 1)
        std::snprintf(word, sizeof word, "%s%08X*%lld", x == 0 ? "" : " ", value, static_cast<long long>(run));
      else
        std::snprintf(word, sizeof word, "%s%08X", x == 0 ? "" : " ", value);
      out += word;
      x += run;
    }
    out += "\n";
  }
  return out;
}

// The stored words in row order, runs spread out; false on a token that is
// no word.
inline bool readWords(std::istream& in, std::vector<uint32_t>& words) {
  std::string token;
  while (in >> token) {
    const size_t star = token.find('*');
    char* end = nullptr;
    const unsigned long value = std::strtoul(token.substr(0, star).c_str(), &end, 16);
    if (end == nullptr || *end != '\0' || star == 0) return false;
    long long run = 1;
    if (star != std::string::npos) run = std::atoll(token.c_str() + star + 1);
    if (run < 1) return false;
    words.insert(words.end(), static_cast<size_t>(run), static_cast<uint32_t>(value));
  }
  return true;
}

inline ::testing::AssertionResult matchesStored(const std::string& name, int64_t width, int64_t height,
                                                const std::vector<uint32_t>& pixels) {
  if (width < 1 || height < 1 || pixels.size() != static_cast<size_t>(width * height))
    return ::testing::AssertionFailure() << name << ": the page drawn is " << width << " x " << height << " with "
                                         << pixels.size() << " pixels";
  const std::filesystem::path stored = std::filesystem::path(VARDANE_GOLDEN_DATA_DIR) / (name + ".txt");
  const std::filesystem::path drawn = std::filesystem::path(VARDANE_SCRATCH_ROOT) / (name + ".txt");
  const auto keepDrawn = [&] { std::ofstream(drawn, std::ios::binary) << pageText(width, height, pixels); };
  std::ifstream in(stored);
  int64_t storedWidth = 0, storedHeight = 0;
  if (!(in >> storedWidth >> storedHeight)) {
    keepDrawn();
    return ::testing::AssertionFailure() << "no stored page " << stored << "; the page drawn is " << drawn;
  }
  if (storedWidth != width || storedHeight != height) {
    keepDrawn();
    return ::testing::AssertionFailure() << name << ": the stored page is " << storedWidth << " x " << storedHeight
                                         << ", the page drawn " << width << " x " << height << " (" << drawn << ")";
  }
  std::vector<uint32_t> storedWords;
  if (!readWords(in, storedWords) || storedWords.size() != pixels.size()) {
    keepDrawn();
    return ::testing::AssertionFailure() << name << ": the stored page holds " << storedWords.size() << " words for "
                                         << pixels.size() << " pixels";
  }
  for (int64_t y = 0; y < height; ++y)
    for (int64_t x = 0; x < width; ++x) {
      const uint32_t want = storedWords[static_cast<size_t>(y * width + x)];
      const uint32_t got = pixels[static_cast<size_t>(y * width + x)];
      if (got != want) {
        keepDrawn();
        std::ostringstream words;
        words << std::hex << std::uppercase << "stored 0x" << want << ", drawn 0x" << got;
        return ::testing::AssertionFailure() << name << ": pixel (" << x << ", " << y << ") differs: " << words.str()
                                             << " (the page drawn is " << drawn << ")";
      }
    }
  return ::testing::AssertionSuccess();
}

// A stored page of text lines (a layout's places, one widget a line): fails
// naming the first line that differs, and writes the lines made beside the
// scratch folder's tests as "<name>.txt", as a page of pixels does.
inline ::testing::AssertionResult matchesStoredLines(const std::string& name, const std::string& made) {
  const std::filesystem::path stored = std::filesystem::path(VARDANE_GOLDEN_DATA_DIR) / (name + ".txt");
  const std::filesystem::path drawn = std::filesystem::path(VARDANE_SCRATCH_ROOT) / (name + ".txt");
  std::ifstream in(stored);
  if (!in) {
    std::ofstream(drawn, std::ios::binary) << made;
    return ::testing::AssertionFailure() << "no stored page " << stored << "; the lines made are " << drawn;
  }
  std::istringstream got(made);
  std::string want, have;
  for (int64_t line = 1;; ++line) {
    const bool moreStored = static_cast<bool>(std::getline(in, want));
    const bool moreMade = static_cast<bool>(std::getline(got, have));
    if (!moreStored && !moreMade) return ::testing::AssertionSuccess();
    if (moreStored != moreMade || want != have) {
      std::ofstream(drawn, std::ios::binary) << made;
      return ::testing::AssertionFailure() << name << ": line " << line << " differs: stored \"" << (moreStored ? want : "(end)")
                                           << "\", made \"" << (moreMade ? have : "(end)") << "\" (the lines made are " << drawn
                                           << ")";
    }
  }
}

}  // namespace goldenpage
