// Small readers the HTML engine's files share: trimming of the HTML
// white-space set, ASCII lower case, the leading decimal number of a value,
// read the same way in every locale.
#pragma once
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "common/ascii.h"
#include "gui/viewers/htmltext.h"

inline std::string_view htmlTrimmed(std::string_view s) {
  size_t first = 0, end = s.size();
  while (first < end && HTMLVIEW_ISWHITESPACE(s[first])) ++first;
  while (end > first && HTMLVIEW_ISWHITESPACE(s[end - 1])) --end;
  return s.substr(first, end - first);
}

// The UTF-8 of a standard named character reference (the name without "&"
// and ";", case as written), or null for a name the standard does not list.
const char* htmlStandardReference(std::string_view name);

// A viewer record made through the GUI allocator (so a test can fail it),
// constructed empty; null when the allocation fails. The free deletes the
// record's items but leaves its scroll bar and load context to the caller.
// Defined with the loader.
HTMLVIEWDATA* htmlNewRecord();
void htmlFreeRecord(HTMLVIEWDATA* d);

// Only A..Z change: names and selectors compare the same in every locale.
inline std::string htmlLowered(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = VDASCIILOWER(c);
  return out;
}

// The decimal number a text starts with (after white space and an optional
// "+"), 0 when it starts with none; never infinite or not a number.
inline double htmlLeadingNumber(std::string_view text) {
  text = htmlTrimmed(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || !(text.front() == '-' || text.front() == '.' || (text.front() >= '0' && text.front() <= '9')))
    return 0;
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  return result.ec == std::errc() && std::isfinite(value) ? value : 0;
}
