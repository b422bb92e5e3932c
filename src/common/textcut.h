// Cutting a text to a byte limit, the one rule every name or text built from
// a longer one follows: never inside a UTF-8 sequence, and where words can be
// kept whole, at the last whole word with "..." after it. Inline and pure.
#pragma once
#include <string>
#include <string_view>

// The three dots every cut text ends in.
constexpr std::string_view VDCUTELLIPSIS = "...";

// At most `count` bytes of the text, cut before a character rather than
// inside one: a UTF-8 sequence that would not fit whole is left out.
inline std::string VDFIRSTBYTES(std::string_view text, size_t count) {
  if (text.size() <= count) return std::string(text);
  while (count > 0 && (static_cast<unsigned char>(text[count]) & 0xC0) == 0x80) --count;
  return std::string(text.substr(0, count));
}

// The text whole when it fits in `count` bytes; otherwise its words up to
// the last one that fits whole with the ellipsis after it (a single word too
// long for the room is cut before a character), so a text never stops in the
// middle of a word or a character.
inline std::string VDWORDSTHATFIT(std::string_view text, size_t count) {
  if (text.size() <= count) return std::string(text);
  if (count <= VDCUTELLIPSIS.size()) return VDFIRSTBYTES(text, count);
  std::string kept = VDFIRSTBYTES(text, count - VDCUTELLIPSIS.size());
  if (text[kept.size()] != ' ') {
    const size_t space = kept.find_last_of(' ');
    if (space != std::string::npos) kept.resize(space);
  }
  while (!kept.empty() && (kept.back() == ' ' || kept.back() == ',' || kept.back() == ';' || kept.back() == ':'))
    kept.pop_back();
  return kept + std::string(VDCUTELLIPSIS);
}
