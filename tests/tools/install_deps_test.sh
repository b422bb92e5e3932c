#!/usr/bin/env bash
# The install script tried against stand-ins for dpkg-query, id, sudo and
# apt-get on a PATH of their own, so that nothing is installed: every package
# present means nothing to do; only the missing ones are installed; root
# installs without sudo, what the window tools call among the rest; a user
# without sudo is told what to do; a failed apt-get update stops before
# install.
#
#   tests/tools/install_deps_test.sh SCRIPT
set -uo pipefail
script=${1:?usage: install_deps_test.sh SCRIPT}
status=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $1"
  status=1
}

# A fake system: $1 installed (yes/no/some), $2 the user id, $3 sudo present
# (yes/no), $4 the exit status of apt-get update. Every call is logged.
fake() {
  local bin=$work/bin
  rm -rf "$bin" "$work/log"
  mkdir -p "$bin"
  for tool in bash env grep; do ln -s "$(command -v $tool)" "$bin/$tool"; done
  # dpkg-query -W -f='${Package} ${Status}\n' PACKAGE...: a line for each
  # package it knows. "some" knows every package but cmake and xvfb.
  printf '#!/bin/sh\n[ "%s" = no ] && exit 1\nfor p; do case $p in -*) ;; cmake|xvfb) [ "%s" = some ] || echo "$p install ok installed" ;; *) echo "$p install ok installed" ;; esac; done\n' \
    "$1" "$1" >"$bin/dpkg-query"
  printf '#!/bin/sh\necho %s\n' "$2" >"$bin/id"
  if [ "$3" = yes ]; then printf '#!/bin/sh\necho "sudo $*" >>"%s/log"\nexec "$@"\n' "$work" >"$bin/sudo"; fi
  printf '#!/bin/sh\necho "apt-get $*" >>"%s/log"\n[ "$1" = update ] && exit %s\nexit 0\n' "$work" "$4" >"$bin/apt-get"
  chmod +x "$bin"/*
}

runScript() {
  out=$(PATH=$work/bin "$work/bin/bash" "$script" "$@" 2>&1)
  rc=$?
  log=$(cat "$work/log" 2>/dev/null || true)
}

fake yes 1000 no 0
runScript
[ $rc -eq 0 ] && [ -z "$log" ] || fail "with every package present it ran: rc $rc, $log"

fake no 0 no 0
runScript
[ $rc -eq 0 ] || fail "root without sudo gave exit $rc: $out"
[[ $log == "apt-get update -qq"*"apt-get install -y -qq --no-install-recommends cmake"* ]] ||
  fail "root did not update then install: $log"
[[ $log != *sudo* ]] || fail "root went through sudo: $log"
# What the window runs and the measuring tools call: the virtual X server,
# its authority file, the window driver and ImageMagick's import.
for p in xvfb xauth xdotool imagemagick; do
  [[ " $log " == *" $p "* ]] || fail "root's install leaves out $p: $log"
done

fake some 0 no 0
runScript
[ $rc -eq 0 ] && [[ $log == *"apt-get install -y -qq --no-install-recommends cmake xvfb" ]] ||
  fail "with cmake and xvfb missing it did not install exactly those: rc $rc, $log"

fake no 1000 yes 0
runScript
[ $rc -eq 0 ] && [[ $log == "sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq"* ]] ||
  fail "a user with sudo did not go through it: rc $rc, $log"

fake no 1000 no 0
runScript
[ $rc -eq 1 ] || fail "a user without sudo gave exit $rc"
[[ $out == *"run this script as root"* ]] || fail "a user without sudo was not told what to do: $out"
[ -z "$log" ] || fail "a user without sudo still ran: $log"

fake no 0 no 100
runScript
[ $rc -eq 1 ] || fail "a failed update gave exit $rc"
[[ $out == *"apt-get update failed"* ]] || fail "a failed update was not reported: $out"
[[ $log != *install* ]] || fail "a failed update went on to install: $log"

# The game's own set: what building and running the game needs, none of the
# test programs' packages.
fake no 0 no 0
runScript game
[ $rc -eq 0 ] || fail "the game's set gave exit $rc: $out"
[[ $log == *"apt-get install -y -qq --no-install-recommends cmake ninja-build g++ make pkg-config libsdl2-dev libpng-dev" ]] ||
  fail "the game's set did not install exactly the game's packages: $log"

fake no 0 no 0
runScript everything
[ $rc -eq 2 ] && [[ $out == *'unknown set "everything"'* ]] && [ -z "$log" ] ||
  fail "an unknown set was not refused before anything ran: rc $rc, $out, $log"

[ $status -eq 0 ] && echo "install script: nothing to do, some missing, root, sudo, no sudo, a failed update, the game's set and an unknown set behave"
exit $status
