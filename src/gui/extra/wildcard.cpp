// The wildcard walk: greedy, returning only to the last "*" met.
#include "gui/extra/wildcard.h"

#include <cstddef>

#include "common/ascii.h"

bool ZIBGUIINTERNAL_WILDCARDMATCHES(std::string_view name, std::string_view pattern) {
  if (pattern.empty() || static_cast<int64_t>(pattern.size()) > WILDCARDMAXPATTERNBYTES) return false;
  // "*.*" is the listing of everything, also of names without a dot.
  if (pattern == "*.*") pattern = "*";
  const size_t n = name.size(), m = pattern.size();
  size_t i = 0, j = 0;
  size_t star = std::string_view::npos, resume = 0;
  while (i < n) {
    // A "*" of the pattern is always a wildcard, also against a "*" in the
    // name: taken as a literal there it would record no backtrack point, and
    // "*" would then miss a file named "*x".
    if (j < m && pattern[j] == '*') {
      star = j;
      resume = i;
      ++j;
    } else if (j < m && (pattern[j] == '?' || VDASCIIUPPER(pattern[j]) == VDASCIIUPPER(name[i]))) {
      ++i;
      ++j;
    } else if (star == std::string_view::npos) {
      return false;
    } else {
      // The last "*" swallows one more byte and the rest is tried again.
      i = ++resume;
      j = star + 1;
    }
  }
  while (j < m && pattern[j] == '*') ++j;
  return j == m;
}
