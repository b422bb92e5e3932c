// The wildcard matcher against the C library's fnmatch with no escapes and
// letter case folded, under the C locale (the program selects none), where
// both fold only A-Z. The input is a name, a NUL byte and a pattern. Patterns
// that the two read differently by design are skipped: a "[" (fnmatch's
// character class), the empty pattern and those over 1,024 bytes (refused
// here), and "*.*" (which here matches names without a dot).
#include <fnmatch.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "gui/extra/wildcard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find('\0');
  if (split == std::string_view::npos) return 0;
  const std::string name(input.substr(0, split));
  const std::string pattern(input.substr(split + 1));
  if (pattern.find('\0') != std::string::npos || pattern.find('[') != std::string::npos) return 0;
  if (pattern.empty() || static_cast<int64_t>(pattern.size()) > WILDCARDMAXPATTERNBYTES || pattern == "*.*") return 0;
  const bool expected = fnmatch(pattern.c_str(), name.c_str(), FNM_NOESCAPE | FNM_CASEFOLD) == 0;
  if (ZIBGUIINTERNAL_WILDCARDMATCHES(name, pattern) != expected) std::abort();
  return 0;
}
