// Plain forms of characters: the ASCII text a reader expects in place of a
// character that a face cannot draw (typographic quotes, dashes, bullets,
// spaces, arrows, ellipses, accented letters, ligatures, fractions, signs,
// box-drawing lines), at most four bytes, or nothing for a mark that has no
// plain form and is better left out than shown as "?" (the pilcrow of a
// heading's permalink, the soft hyphen, zero-width and direction marks).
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
// A combining mark (the diacritical blocks); a letter a mark may sit on
// (ASCII, Latin, Greek and Cyrillic).
[[nodiscard]] bool PLAINFORM_ISCOMBININGMARK(int64_t cp);
[[nodiscard]] bool PLAINFORM_ISLETTER(int64_t cp);
// True for a combining mark that follows a letter, directly or after other
// marks that did: it drops out. Called for every code point of a text in
// turn, *afterletter false at its start, which the call carries on.
[[nodiscard]] bool PLAINFORM_DROPSMARK(int64_t cp, bool* afterletter);
