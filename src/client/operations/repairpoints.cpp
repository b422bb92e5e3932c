// The repair points reading (see repairpoints.h).
#include "client/operations/repairpoints.h"

namespace {

// The digit loop saturates one above this, so an overlong number can be told from 2147483647
// itself.
constexpr int64_t LIMIT = 2147483647;

bool trimmed(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

int64_t CLIENTPARSEREPAIRPOINTS(std::string_view text) {
  while (!text.empty() && trimmed(text.front())) text.remove_prefix(1);
  while (!text.empty() && trimmed(text.back())) text.remove_suffix(1);
  if (text.find_first_of("\r\n|") != std::string_view::npos) return 0;
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t value = 0;
  // Reading stops at the first character that is not a digit, so "12 men" gives 12, and a lone "-"
  // gives 0.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > LIMIT) value = LIMIT + 1;  // saturated; stays in range of the sum above
  }
  // -2147483648 also takes the saturated branch and comes out exact.
  if (negative) return value > LIMIT ? -LIMIT - 1 : -value;
  return value > LIMIT ? LIMIT : value;
}
