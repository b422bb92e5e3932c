// The repair points a transporter repair team carries, as typed in the
// transporter team dialog's points box. One reading serves both the
// dialog's button state and the press that sends the team.
#pragma once
#include <cstdint>
#include <string_view>

// Blanks, tabs, CR and LF are trimmed at both ends; then the leading
// integer (an optional sign and digits) is the value. No leading number,
// or a CR, LF or "|" left inside (a pasted block), reads 0. An overlong
// number stops at 2147483647 (or -2147483648), above any capacity.
int64_t CLIENTPARSEREPAIRPOINTS(std::string_view text);
