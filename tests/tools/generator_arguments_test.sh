#!/usr/bin/env bash
# The generators' command line: --help and -h print the usage and end with
# status 0, an option a generator does not know (or one of its own where a
# folder belongs) is refused with the usage and status 2, and none of these
# writes anything: not into the folder it runs in, not a folder named after
# the option, not a scratch folder below TMPDIR.
#
#   tests/tools/generator_arguments_test.sh EARLIERGAME_FIXTURES AUTHORED_MAPS CAMPAIGN_CONTENT FUZZ_SEEDS GOLDEN_REGENERATE
#                                           CHMCMD_FIXTURE
set -uo pipefail
usage="usage: generator_arguments_test.sh EARLIERGAME_FIXTURES AUTHORED_MAPS CAMPAIGN_CONTENT FUZZ_SEEDS GOLDEN_REGENERATE"
usage+=" CHMCMD_FIXTURE"
fixtures=${1:?$usage}
maps=${2:?$usage}
content=${3:?$usage}
seeds=${4:?$usage}
golden=${5:?$usage}
chmcmd=${6:?$usage}
# the programs run in a folder of their own
fixtures=$(readlink -f "$fixtures") maps=$(readlink -f "$maps") content=$(readlink -f "$content")
seeds=$(readlink -f "$seeds") golden=$(readlink -f "$golden") chmcmd=$(readlink -f "$chmcmd")
status=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $1"
  status=1
}

# Each row: the program, the status it must end with, where the usage goes
# (out or err), the option the refusal must name (- for none), then its
# arguments.
cases=(
  "$fixtures 0 out - --help"
  "$fixtures 0 out - -h"
  "$fixtures 0 out - sets --help"
  "$fixtures 0 out - --seeds seeds -h"
  "$fixtures 2 err --bogus --bogus"
  "$fixtures 2 err --bogus --bogus sets"
  "$fixtures 2 err -x sets -x"
  "$fixtures 2 err - --seeds"
  "$fixtures 2 err - --seeds --seeds"
  "$maps 0 out - --help"
  "$maps 0 out - -h"
  "$maps 2 err --bogus --bogus"
  "$maps 2 err - maps -"
  "$content 0 out - --help"
  "$content 0 out - tree -h"
  "$content 2 err --bogus --bogus"
  "$content 2 err --bogus --bogus tree"
  "$seeds 0 out - --help"
  "$seeds 0 out - -h"
  "$seeds 0 out - corpus --help"
  "$seeds 2 err --bogus --bogus"
  "$seeds 2 err --bogus corpus --bogus"
  "$seeds 2 err - "
  "$seeds 2 err - corpus more"
  "$golden 0 out - --help"
  "$golden 0 out - -h"
  "$golden 0 out - data --help"
  "$golden 2 err --bogus --bogus"
  "$golden 2 err --bogus data --bogus"
  "$golden 2 err - data more"
  "$chmcmd 0 out - --help"
  "$chmcmd 0 out - -h"
  "$chmcmd 0 out - help --help"
  "$chmcmd 2 err --bogus --bogus"
  "$chmcmd 2 err --bogus help --bogus"
  "$chmcmd 2 err - "
  "$chmcmd 2 err - help more"
)
for row in "${cases[@]}"; do
  read -r program want usage named args <<<"$row"
  read -r -a arguments <<<"$args"
  name=${program##*/}
  what="$name ${arguments[*]}"
  rm -rf "$work/run" "$work/tmp"
  mkdir -p "$work/run" "$work/tmp"
  (cd "$work/run" && TMPDIR="$work/tmp" "$program" "${arguments[@]}" >"$work/out" 2>"$work/err")
  rc=$?
  [ $rc -eq "$want" ] || fail "$what ended with $rc, not $want"
  if [ "$usage" = out ]; then
    grep -q "^usage: $name " "$work/out" || fail "$what printed no usage: $(cat "$work/out")"
    [ ! -s "$work/err" ] || fail "$what said on standard error: $(cat "$work/err")"
  else
    grep -q "^usage: $name " "$work/err" || fail "$what gave no usage on standard error: $(cat "$work/err")"
    [ ! -s "$work/out" ] || fail "$what printed: $(cat "$work/out")"
  fi
  if [ "$named" != - ]; then
    grep -qF "$name: unknown option \"$named\"" "$work/err" || fail "$what did not name $named: $(cat "$work/err")"
  fi
  written=$(cd "$work" && find run tmp -mindepth 1 | head -3)
  [ -z "$written" ] || fail "$what wrote: $written"
done

[ $status -eq 0 ] && echo "generators: help and unknown options answered, nothing written"
exit $status
