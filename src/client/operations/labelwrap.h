// The two- and three-line splits of a text for rows of single-line labels:
// the status lines of the operations screen, the critical notice and the
// campaign screens' rows. Widths count bytes, rooms count pixels in a label's
// face and scale (the measure the labels paint by); a break never falls
// inside a UTF-8 character. No widget, no state.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Both lines are always overwritten. A width of 3 or less gives two empty
// lines. A "|" in the second half of the width is the preferred break (and is
// dropped); else the last space within the width; else a hard break. A second
// line still too long ends with "..." at exactly the width.
void CLIENTWRAPLABELTEXT(std::string_view text, int64_t width, std::string& first, std::string& second);
// The same split for a row `room` pixels wide: the width is the bytes of the
// longest front of the text that fits the room, and a second line wider than
// the room ends in "..." within it. A room too small for four bytes gives two
// empty lines.
void CLIENTWRAPLABELTOROOM(std::string_view text, int64_t room, int64_t font, int64_t scale, std::string& first,
                           std::string& second);

// Takes one line of at most `limit` bytes off the front of the text: the
// text is trimmed of spaces first; the line breaks at the last space within
// the limit (from position 2 on), or hard at the limit. Line and rest are
// trimmed. A limit of 3 or less leaves the line empty and the text only
// trimmed. No "|" rule.
void CLIENTTAKEWRAPPEDLINE(std::string& text, int64_t limit, std::string& line);
// Three lines taken with CLIENTTAKEWRAPPEDLINE; when text is left over, a
// third line longer than 2 bytes ends with "...", at exactly the width when
// it was long enough to need cutting.
void CLIENTWRAPTHREELABELTEXT(std::string text, int64_t width, std::string& first, std::string& second,
                              std::string& third);
// The three lines for rows `room` pixels wide: each line takes what of the
// rest fits the room; a third line left short of the text ends in "..."
// within the room.
void CLIENTWRAPTHREELABELTOROOM(std::string text, int64_t room, int64_t font, int64_t scale, std::string& first,
                                std::string& second, std::string& third);
