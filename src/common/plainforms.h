// Plain forms of characters: the ASCII text a reader expects in place of a
// character that a face cannot draw (typographic quotes, dashes, bullets,
// spaces, arrows, ellipses, accented letters, ligatures, fractions, signs,
// mathematical operators, enclosed numbers, super- and subscripts, card
// suits, check and cross marks, box-drawing lines), at most four bytes, or
// nothing for a mark that has no plain form and is better left out than
// shown as "?" (the pilcrow of a heading's permalink, the soft hyphen,
// zero-width and direction marks, private-use characters but the Symbol
// font's bullet).
// A combining mark after a letter drops out too: the letter alone is its
// plain form ("e" and U+0308 read "e"). Both document viewers read the same
// table: the HTML viewer for every character outside printable ASCII, the
// RTF viewer for the characters its run's face lacks. One table of
// ascending, non-overlapping ranges; no state but what the caller carries.
#pragma once
#include <cstdint>
#include <string_view>

// True with the plain form (empty for a mark that drops out) in *out; false
// with *out untouched for a code point the table does not name, ASCII
// included.
[[nodiscard]] bool PLAINFORM_LOOKUP(int64_t cp, std::string_view* out);
// A letter a mark may sit on (ASCII, Latin, Greek and Cyrillic).
[[nodiscard]] bool PLAINFORM_ISLETTER(int64_t cp);
// A combining mark: the diacritical blocks of Latin, Greek and Cyrillic
// text, the extended and supplementary ones, those for symbols and the half
// marks. Inline, as a text asks it of every character beyond ASCII.
[[nodiscard]] inline bool PLAINFORM_ISCOMBININGMARK(int64_t cp) {
  if (cp < 0x0300) return false;
  return cp <= 0x036F || (cp >= 0x1AB0 && cp <= 0x1AFF) || (cp >= 0x1DC0 && cp <= 0x1DFF) ||
         (cp >= 0x20D0 && cp <= 0x20FF) || (cp >= 0xFE20 && cp <= 0xFE2F);
}
// True for a combining mark that follows a letter, directly or after other
// marks that did: it drops out. Called for every code point of a text in
// turn, with *base -1 at its start: the last character that was not a mark,
// which the call carries on. Only a mark asks whether it was a letter.
[[nodiscard]] inline bool PLAINFORM_DROPSMARK(int64_t cp, int64_t* base) {
  if (PLAINFORM_ISCOMBININGMARK(cp)) return *base >= 0 && PLAINFORM_ISLETTER(*base);
  *base = cp;
  return false;
}
