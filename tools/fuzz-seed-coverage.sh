#!/usr/bin/env bash
# Shows what a fuzz target's seeds reach. It builds the fuzz targets with
# clang's source-based coverage in a build folder of its own (out/fuzzcov,
# configured as the fuzz preset, coverage added), replays each named target's
# seeds once (the folders tools/run-fuzzers.sh replays, the generated
# earlier-game seeds among them) and prints, per target:
#   - every line and every branch direction of the harness (fuzz/<name>_fuzz.cpp
#     and the fuzz/*.h and tests/support/*.h it includes) that no seed reached;
#   - the branch coverage of the product files the harness includes (for
#     each src/<dir>/<file>.h it names, src/<dir>/<file>*.cpp).
# A maintainer's tool for writing seeds, not a CI step.
#
#   tools/fuzz-seed-coverage.sh [TARGET...]    (TARGET as "lobby"; none: all)
#
# Exit status: 0 when every harness line and branch was reached (but the
# failing sides of checks, marked "check"), 1 when some were not or a seed
# failed, 2 on a usage or build error.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir="$root/out/fuzzcov"
case "${1:-}" in -h | --help)
  sed -n '2,17p' "$0" | sed 's/^# \{0,1\}//'
  exit 0
  ;;
esac
if [ $# -eq 0 ]; then
  set -- $(cd "$root/fuzz" && ls *_fuzz.cpp | sed 's/_fuzz\.cpp$//')
fi
for name in "$@"; do
  [ -f "$root/fuzz/${name}_fuzz.cpp" ] || { echo "$0: no fuzz target $name (fuzz/${name}_fuzz.cpp)" >&2; exit 2; }
done

cov="-fprofile-instr-generate -fcoverage-mapping"
if [ ! -f "$dir/CMakeCache.txt" ]; then
  mkdir -p "$dir"
  (cd "$root" && cmake --preset fuzz -B "$dir" -DCMAKE_CXX_FLAGS="$cov" -DCMAKE_C_FLAGS="$cov" \
    -DCMAKE_EXE_LINKER_FLAGS="-fprofile-instr-generate") >"$dir/configure.log" 2>&1 ||
    { cat "$dir/configure.log" >&2; exit 2; }
fi
targets=$(printf '%s_fuzz ' "$@")
cmake --build "$dir" -j "${JOBS:-4}" --target $targets earliergame_fixtures >"$dir/build.log" 2>&1 ||
  { tail -40 "$dir/build.log" >&2; exit 2; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
LLVM_PROFILE_FILE="$scratch/fixtures.profraw" "$dir/earliergame_fixtures" --seeds "$scratch/seeds" >/dev/null || exit 2

status=0
for name in "$@"; do
  bin="$dir/${name}_fuzz"
  seeds="$root/fuzz/corpus/$name"
  [ -d "$seeds" ] || seeds="$scratch/seeds/$name"
  echo "== $name ($(find "$seeds" -type f 2>/dev/null | wc -l) seeds)"
  # The same replay as tools/run-fuzzers.sh: every seed once (a target
  # without seeds runs one input of its own).
  if [ -d "$seeds" ]; then replay=(-runs=0 "$seeds"); else replay=(-runs=1); fi
  if ! VARDANE_FUZZ_DECODED="$scratch/$name.decoded" LLVM_PROFILE_FILE="$scratch/$name-%p.profraw" \
    "$bin" -timeout=10 "${replay[@]}" >"$scratch/$name.log" 2>&1; then
    echo "a seed failed:"; tail -20 "$scratch/$name.log"
    status=1
  fi
  llvm-profdata-14 merge -sparse "$scratch/$name"-*.profraw -o "$scratch/$name.profdata" || exit 2
  # The harness's own headers; decodemark.h and fuzzflags.h answer the
  # environment and the command line, never an input, and are left out.
  headers=$(grep -v 'decodemark\.h\|fuzzflags\.h' "$root/fuzz/${name}_fuzz.cpp" | grep -o '^#include "[^"]*\.h"' | sed 's/#include "\(.*\)"/\1/' |
    while read -r h; do for f in "$root/fuzz/$h" "$root/tests/$h"; do [ -f "$f" ] && realpath --relative-to="$root" "$f"; done; done)
  products=$(grep -o '^#include "[a-z]*/[a-z_0-9/]*\.h"' "$root/fuzz/${name}_fuzz.cpp" | sed 's/#include "\(.*\)\.h"/\1/' |
    while read -r p; do cd "$root" && ls "src/$p".cpp "src/$p"[a-z]*.cpp 2>/dev/null; done | sort -u)
  # Unreached lines (count 0) and branch directions never taken, harness
  # only. A direction never taken in a statement that aborts, checks or
  # names a fault, and a line never run beside one, is marked "check": it is
  # most often the failing side, which no seed should reach, so it is left to
  # the reader and not counted in the exit status; so is the value of a
  # switch without a default that no case takes.
  llvm-cov-14 show "$bin" -instr-profile="$scratch/$name.profdata" -show-branches=count 2>/dev/null |
    awk -v root="$root/" -v wanted="fuzz/${name}_fuzz.cpp $headers" '
    BEGIN { n = split(wanted, w, " "); for (i = 1; i <= n; i++) keep[w[i]] = 1 }
    /^\/.*:$/ { file = substr($0, 1, length($0) - 1); sub(root, "", file); next }
    !(file in keep) { next }
    /^ *[0-9]+\|/ { split($0, f, "|"); line = f[1] + 0; text = $0; sub(/^[^|]*\|[^|]*\|/, "", text)
      source[file, line] = text
      if (f[2] ~ /^ *0$/ && text !~ /^ *(std::)?abort\(\);/) {
        report[++r] = sprintf("%s:%d: never run", file, line); rfile[r] = file; rline[r] = line; rtext[r] = text }
      next }
    /Branch \(/ && (/True: 0,/ || /False: 0\]/) {
      where = $0; sub(/.*Branch \(/, "", where); sub(/\).*/, "", where)
      side = /True: 0,/ ? (/False: 0\]/ ? "never tested" : "never true") : "never false"
      report[++r] = sprintf("%s:%s: %s", file, where, side); bfile[r] = file; bwhere[r] = where }
    END {
      fails = "abort\\(|check\\(|fail\\(|[Ff][Aa][Uu][Ll][Tt] = \"|return \""
      for (i = 1; i <= r; i++) {
        checked = 0
        if (i in rfile) {
          # A line never run beside a failing check belongs to that check.
          for (k = rline[i] - 2; k <= rline[i] + 2; k++) if (source[rfile[i], k] ~ fails) checked = 1
          report[i] = report[i] (checked ? " (check)" : "") ":" rtext[i]
        }
        if (i in bfile) {
          split(bwhere[i], lc, ":"); l = lc[1] + 0; text = source[bfile[i], l]
          # The statement runs from the branch line to the first line ending
          # in ";" or "}" (into the block of a line ending in "{").
          for (k = l; (bfile[i], k) in source && k < l + 4; k++) {
            if (source[bfile[i], k] ~ fails) checked = 1
            if (source[bfile[i], k] ~ /[;}] *$/ && source[bfile[i], l] !~ /\{ *$/) break
          }
          if (report[i] ~ /never tested$/) checked = 0
          # A switch without a default reports the values no case takes.
          if (substr(text, 1, lc[2] - 1) ~ /switch \($/) { checked = 1; report[i] = report[i] " (no case)" }
          report[i] = report[i] (checked ? " (check)" : "") ": " substr(text, lc[2], 48)
        }
        print "  " report[i]
        if (!checked) missed++
      }
      exit missed ? 1 : 0 }' || status=1
  if [ -n "$products" ]; then
    echo "  product files:"
    llvm-cov-14 report "$bin" -instr-profile="$scratch/$name.profdata" 2>/dev/null |
      awk -v wanted="$products" 'BEGIN { n = split(wanted, w, "\n"); for (i = 1; i <= n; i++) keep[w[i]] = 1 }
        ($1 in keep) { printf "    %-44s %d of %d branches missed (%s)\n", $1, $(NF-1), $(NF-2), $NF }'
  fi
done
exit $status
