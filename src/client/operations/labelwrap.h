// The two-line split of a text for a pair of single-line labels: the status
// lines of the operations screen, the critical notice and the campaign
// screens' rows. Widths count bytes; a break never falls inside a UTF-8
// character. Pure text: no widget, no state.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Both lines are always overwritten. A width of 3 or less gives two empty
// lines. A "|" in the second half of the width is the preferred break (and is
// dropped); else the last space within the width; else a hard break. A second
// line still too long ends with "..." at exactly the width.
void CLIENTWRAPLABELTEXT(std::string_view text, int64_t width, std::string& first, std::string& second);
