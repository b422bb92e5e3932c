#!/usr/bin/env bash
# What the build holds of the floors, tried with the compiler and the linker
# the build uses.
#
# The hook table: each way of emptying a slot, leaving one out or asking
# whether one is filled must not compile (a copy, an alias, {} and nullptr,
# a truth value, memset, a table or a screen's block made with a slot left
# out, a slot made from a procedure pointer that may be null), nor a call
# without the key, with a key made by hand or with a copy of one (the
# procedure that makes the key compiles anywhere, and is a name the screens'
# own link does not find), while the
# table's own uses (filling a slot with a procedure or a lambda, calling
# it, copying it) compile, so that a refusal is the slot's type's and not a
# fault of the snippet.
#
# The floors: a file of the ships floor that calls up into the campaign, in
# each shape of declaration (through the campaign's header, by hand in a
# header of its own, at block scope, as `extern struct`, over two lines,
# inside an inline procedure nothing calls, and inside a macro), must fail
# to link against the floors below the campaign,
# naming what it calls, and must link once the campaign is there, so that
# the failure is the floor's and not a misspelt name.
#
#   tests/tools/floors_test.sh CXX SRCDIR BELOW... -- ABOVE...
#   (BELOW: the ships floor's library and the libraries beneath it, in link
#   order; ABOVE: the campaign's library)
set -uo pipefail
cxx=${1:?usage: floors_test.sh CXX SRCDIR BELOW... -- ABOVE...}
src=${2:?usage: floors_test.sh CXX SRCDIR BELOW... -- ABOVE...}
shift 2
below=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do below+=("$1"); shift; done
[ $# -gt 0 ] && shift
above=("$@")
[ ${#below[@]} -gt 0 ] && [ ${#above[@]} -gt 0 ] || { echo "usage: floors_test.sh CXX SRCDIR BELOW... -- ABOVE..." >&2; exit 2; }
status=0
fail() {
  echo "FAIL: $1"
  status=1
}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
flags=(-std=c++20 -Wall -Wextra -Wpedantic -Wshadow -Werror -I"$src")

# ---- The hook table ---------------------------------------------------------
# Compiles the statements inside a procedure of a screen's file; true when
# they compile.
compiles() {
  printf '%s\n' '#include <cstring>' '#include <string_view>' '#include "client/clienthooks.h"' \
    'static void nothing() {}' "void plant() { $1 }" >"$scratch/slot.cpp"
  "$cxx" "${flags[@]}" -fsyntax-only "$scratch/slot.cpp" 2>"$scratch/slot.err"
}
while IFS= read -r fill; do
  compiles "$fill" || fail "the table's own use does not compile: $fill ($(head -3 "$scratch/slot.err"))"
done <<'EOF'
CLIENTHOOK.MATCHWATCH = nothing; CLIENTHOOK.MATCHWATCH(CLIENTROOTKEY());
CLIENTHOOK.OBSERVE = [](std::string_view) {}; CLIENTHOOK.OBSERVE(CLIENTROOTKEY(), "a step");
const CLIENTHOOKSLOT<void()> copy = CLIENTHOOK.MATCHWATCH; CLIENTHOOK.HIDESCREENGROUPS = copy; copy(CLIENTROOTKEY());
CLIENTHOOK = CLIENTHOOKSEMPTY(); CLIENTHOOK.SCREENS[0] = CLIENTHOOKSEMPTY().SCREENS[1];
EOF
while IFS= read -r plant; do
  if compiles "$plant"; then
    fail "a slot emptied or asked about compiles: $plant"
  elif ! grep -q "CLIENTHOOKSLOT\|CLIENTHOOKS\|CLIENTHOOKKEY\|class-memaccess" "$scratch/slot.err"; then
    fail "$plant was refused for something else than the slot's type: $(head -3 "$scratch/slot.err")"
  fi
done <<'EOF'
CLIENTHOOK.OBSERVE = {};
CLIENTHOOK.SCREENS[0] = {};
CLIENTHOOK.MATCHWATCH = nullptr;
CLIENTHOOK.SCREENS[0].LAYOUT = 0;
if (CLIENTHOOK.MATCHWATCH) CLIENTHOOK.MATCHWATCH(CLIENTROOTKEY());
CLIENTHOOK.MATCHWATCH();
const CLIENTHOOKKEY own{}; CLIENTHOOK.MATCHWATCH(own);
const CLIENTHOOKKEY& held = CLIENTROOTKEY(); const CLIENTHOOKKEY copied = held; CLIENTHOOK.MATCHWATCH(copied);
if (!CLIENTHOOK.MATCHWATCH) return;
const auto copy = CLIENTHOOK.MATCHWATCH; if (copy) copy();
const auto& alias = CLIENTHOOK.SCREENS[0].RESTS; const bool filled = alias; (void)filled;
const bool filled = static_cast<bool>(CLIENTHOOK.ENTERMAINMENU); (void)filled;
std::memset(&CLIENTHOOK, 0, sizeof CLIENTHOOK);
std::memset(&CLIENTHOOK.SCREENS[0], 0, sizeof CLIENTHOOK.SCREENS[0]);
CLIENTHOOK = CLIENTHOOKS{};
CLIENTHOOKS made; (void)made;
CLIENTHOOK.SCREENS[0] = CLIENTSCREENHOOKS{.SHOWWIDGETS = [](bool) {}, .LAYOUT = nothing, .INPUT = nothing, .RESTS = [] { return true; }};
void (*maybe)() = nullptr; CLIENTHOOK.MATCHWATCH = maybe;
CLIENTHOOK.MATCHWATCH = CLIENTHOOKSLOT<void()>(nullptr);
EOF

# ---- The floors ---------------------------------------------------------------
printf '%s\n' 'int main() { return 0; }' >"$scratch/main.cpp"
"$cxx" "${flags[@]}" -c "$scratch/main.cpp" -o "$scratch/main.o" || fail "the floor's program does not compile"
printf '%s\n' '#pragma once' '#include <cstdint>' 'int64_t CAMPAIGNGETMISSIONRANK(int64_t mission);' >"$scratch/rank.h"
# Each plant: a name, the symbol it reaches, and the file (one line a \n).
plants=(
  "through the campaign's header|CAMPAIGNGETMISSIONRANK|#include \"campaign/campaignstate.h\"\nint64_t plant() { return CAMPAIGNGETMISSIONRANK(1); }"
  "by hand in a header of its own|CAMPAIGNGETMISSIONRANK|#include \"$scratch/rank.h\"\nint64_t plant() { return CAMPAIGNGETMISSIONRANK(1); }"
  "at block scope|CAMPAIGNGETMISSIONRANK|#include <cstdint>\nint64_t plant() {\n  int64_t CAMPAIGNGETMISSIONRANK(int64_t);\n  return CAMPAIGNGETMISSIONRANK(1);\n}"
  "as extern struct|PRODUCTIONCATALOG|extern struct CAMPAIGNCONTENTCATALOG PRODUCTIONCATALOG;\nconst void* plant() { return &PRODUCTIONCATALOG; }"
  "over two lines|CAMPAIGNGETMISSIONRANK|#include <cstdint>\nint64_t\n    CAMPAIGNGETMISSIONRANK(\n        int64_t mission);\nint64_t plant() { return CAMPAIGNGETMISSIONRANK(1); }"
  "inside an inline procedure of a header nothing calls|CAMPAIGNGETMISSIONRANK|#include \"$scratch/rank.h\"\ninline int64_t plantedRank() { return CAMPAIGNGETMISSIONRANK(1); }"
  "inside a macro|CAMPAIGNGETMISSIONRANK|#include <cstdint>\n#define RANK(m) ([](int64_t x) { int64_t CAMPAIGNGETMISSIONRANK(int64_t); return CAMPAIGNGETMISSIONRANK(x); }(m))\nint64_t plant() { return RANK(1); }"
)
for entry in "${plants[@]}"; do
  IFS='|' read -r what symbol text <<<"$entry"
  printf '%b\n' "$text" >"$scratch/plant.cpp"
  # compiled as a floor's headers are, keeping every inline procedure
  if ! "$cxx" "${flags[@]}" -fkeep-inline-functions -c "$scratch/plant.cpp" -o "$scratch/plant.o" 2>"$scratch/plant.err"; then
    fail "the call up $what does not compile: $(head -3 "$scratch/plant.err")"
    continue
  fi
  if "$cxx" "$scratch/main.o" "$scratch/plant.o" "${below[@]}" -o "$scratch/floor" 2>"$scratch/link.err"; then
    fail "a call up $what links against the floors below"
  elif ! grep -q "undefined reference to .$symbol" "$scratch/link.err"; then
    fail "the link of a call up $what failed without naming $symbol: $(head -3 "$scratch/link.err")"
  fi
  "$cxx" "$scratch/main.o" "$scratch/plant.o" "${above[@]}" "${below[@]}" -o "$scratch/floor" 2>"$scratch/link.err" ||
    fail "a call up $what does not link with the floor it calls: $(head -3 "$scratch/link.err")"
done

[ $status -eq 0 ] && echo "floors: every emptied or guarded slot refused by the compiler, every call up refused by the link"
exit $status
