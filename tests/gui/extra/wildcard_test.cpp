// The wildcard matcher: its refusals, the "*.*" rule, letter case, the whole
// name and the backtracking "*", bytes against UTF-8 characters.
#include <string>

#include <gtest/gtest.h>

#include "gui/extra/wildcard.h"

namespace {

TEST(WildcardMatcher, EdgeTable) {
  // 1,023 question marks and a star make 1,024 bytes, the longest pattern accepted here. The star
  // can take nothing, so a name of 1,023 bytes is enough and one of 1,022 is a byte short.
  const std::string longest = std::string(1023, '?') + "*";
  // One byte more, 1,025 in all. Its row has a name of 2,000 bytes, enough for the 1,024 question
  // marks, so only the pattern's length can cause the refusal.
  const std::string tooLong = std::string(1024, '?') + "*";
  const std::string twoByte = "\xC3\xA9";  // one e with an acute accent
  struct Case { const char* what; std::string name, pattern; bool match; };
  const Case cases[] = {
      {"empty pattern, empty name", "", "", false},
      {"empty pattern, any name", "a", "", false},
      {"1,024-byte pattern is matched", std::string(1023, 'x'), longest, true},
      {"1,024-byte pattern still needs its bytes", std::string(1022, 'x'), longest, false},
      {"1,025-byte pattern is refused", std::string(2000, 'x'), tooLong, false},
      {"empty name against *", "", "*", true},
      {"empty name against *.*", "", "*.*", true},
      {"empty name against ***", "", "***", true},
      {"empty name against ?", "", "?", false},
      {"empty name against *a*", "", "*a*", false},
      {"dot-less name against *.*", "README", "*.*", true},
      {"dot-less name against *.", "README", "*.", false},
      {"dotted name against *.", "a.", "*.", true},
      {"upper name, lower pattern", "REPORT.TXT", "*.txt", true},
      {"lower name, upper pattern", "report.txt", "*.TXT", true},
      {"whole name must be used up", "report.txt.bak", "*.txt", false},
      {"? takes one byte", "a.txt", "?.txt", true},
      {"? takes only one byte", "ab.txt", "?.txt", false},
      {"? takes a dot", "a.b", "a?b", true},
      {"* swallows more after a partial match", "abcbcd", "a*bcd", true},
      {"last * returned to", "abcbcdx", "a*b*d", false},
      {"two-byte character against *", twoByte, "*", true},
      {"two-byte character against ??", twoByte, "??", true},
      {"two-byte character against ?", twoByte, "?", false},
      {"bytes above 127 are not folded", "\xC3\xA9", "\xC3\x89", false},
      {"literal * in a name meets *", "a*b", "a*b", true},
      {"* matches a name holding *", "*x", "*", true},
      {"* matches a name of two *", "**", "*", true},
      {"* after a * in the name still backtracks", "a*bcd*e", "a*e", true},
      {"; is an ordinary byte", "x;y.txt", "*;*.txt", true},
      {"; does not split the pattern", "y.txt", "*.doc;*.txt", false},
      {"backslash is no escape", "a\\b", "a\\b", true},
      {"backslash is no escape for *", "ab", "a\\*", false},
      {"pattern longer than name", "ab", "abc", false},
      {"trailing stars after the name", "ab", "ab**", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ZIBGUIINTERNAL_WILDCARDMATCHES(c.name, c.pattern), c.match);
  }
}

}  // namespace
