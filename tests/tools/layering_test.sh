#!/usr/bin/env bash
# The layering check tried on three small trees: one that keeps the order of
# the libraries (it must pass, quietly, with every rule run on it), one with
# one fault of each sort (it must fail, naming exactly those faults and
# nothing else), and one shaped like the real tree, with no private second
# name and one bare code a road (it must fail on each road); and a checker
# that stops on the way must fail the check. Among the faults, includes in
# every form a line reader passes by (client/operations/watch.cpp and
# gui/core/probe.cpp: angle brackets, `..` paths, one climbing out of the
# tree, a comment inside the directive, a directive over two lines, a
# digraph, and the forms that name no header: a macro, #include_next);
# codes written as bare numbers, one a line: fields, globals, locals,
# results, arguments (a key, a modifier set, a latch bit, an edit group) and
# elements that meet a named code elsewhere in the tree (common/named.cpp),
# or that are given one, directly or through a local, or whose procedure
# returns one (client/operations/dialogs.cpp, with a bare return in such a
# procedure and a field's first value in its header),
# case labels under a switch on one (a nested switch on anything else left
# alone), a header field whose codes only its comment gives, and a private
# second name for a key, a modifier or a mouse button; the hook table
# (client/clienthooks.h) included from the operations floor; codes by
# roads a line reader does not follow (client/operations/roads.cpp: a
# file-local helper's parameter handed a code directly or through a field,
# a local given one of two names, a comparison over two lines, a list of
# codes; client/frame.cpp: a slot's result, directly, through the root's
# reader of it and through a field filled from it). The ordered tree holds
# what the include rules let through (rules/world.cpp: a neighbour, a `..`
# path and an angle-bracketed include of a floor below, a system header, a
# comment inside a directive; client/screens/panel.cpp: the screens' own
# state in angle brackets) and what the codes rule lets through
# (gui/widgets/dial.cpp): none and -1, order
# and arithmetic, masks, counts, helpers' arguments, truth values in comments;
# and of assignments and returns (client/operations/dialogs.cpp): a reader's
# result that is compared with a mark, a local's name reused as a counter,
# quantities returned, constants listed over two lines; a slot returning a
# quantity (client/frame.cpp), a parameter's name that holds a code in one
# procedure and not in another, a choice between a code and a quantity, and
# lists of quantities and of codes with none.
# What the build holds instead (a call up a floor, however it is declared;
# a hook slot emptied, asked whether it is filled or called by a screen) is
# tried by tests/tools/floors_test.sh.
#
#   tests/tools/layering_test.sh CHECKER FIXTURES
set -uo pipefail
checker=${1:?usage: layering_test.sh CHECKER FIXTURES}
fixtures=${2:?usage: layering_test.sh CHECKER FIXTURES}
status=0

fail() {
  echo "FAIL: $1"
  status=1
}

# A tree the check must refuse (exit 1), naming exactly `expected`.
refused() {
  local what=$1 out rc
  out=$("$checker" "$fixtures/$2/src" 2>/dev/null)
  rc=$?
  [ $rc -eq 1 ] || fail "$what gave exit $rc, not 1"
  if [ "$out" != "$expected" ]; then
    fail "$what was reported as:"
    echo "$out"
    echo "-- expected:"
    echo "$expected"
  fi
}

out=$("$checker" "$fixtures/good/src" 2>&1)
rc=$?
[ $rc -eq 0 ] || fail "the ordered tree was refused (exit $rc): $out"
[ -z "$out" ] || fail "the ordered tree printed: $out"

expected="campaign/designrecords.h:3: a campaign records header includes campaign/factions.h; it may include only other records headers
client/campaign/report.cpp:2: client/campaign may not include client/clientstate.h (the client main program's state is the screens' alone)
client/operations/notices.cpp:1: client/operations may not include client/clienthooks.h (the hook table is where the frame calls the screens)
client/operations/targeting.cpp:2: client/operations may not include client/screens/panel.h (client/screens lies above it or beside it in the client)
client/operations/watch.cpp:5: client/operations may not include client/clientstate.h (the client main program's state is the screens' alone)
client/operations/watch.cpp:6: client/operations may not include client/screens/panel.h (client/screens lies above it or beside it in the client)
client/operations/watch.cpp:7: client/operations may not include client/clienthooks.h (the hook table is where the frame calls the screens)
client/operations/watch.cpp:8: client/operations may not include client/campaign/pacing.h (client/campaign lies above it or beside it in the client)
client/operations/watch.cpp:11: includes by a macro or in a form this check does not read (#include UPSTAIRS); name the header in quotes
client/operations/watch.cpp:12: client/operations may not include client/clientstate.h (the client main program's state is the screens' alone)
client/presentation/look.cpp:1: client/presentation may not include client/clientstate.h (the client main program's state is the screens' alone)
client/presentation/look.cpp:2: client/presentation may not include client/campaign/pacing.h (client/campaign lies above it or beside it in the client)
client/screen.cpp:2: client reaches the rules past their door: include rules/rules.h, not rules/movement.h
gui/core/probe.cpp:3: gui/core may not include rules/fleet.h (rules lies above it or beside it)
gui/core/probe.cpp:4: includes ../outside.h, which lies outside the source tree
gui/core/probe.cpp:5: includes by a macro or in a form this check does not read (#include_next <cstdint>); name the header in quotes
gui/core/widget.cpp:1: gui/core may not include rules/records.h (rules lies above it or beside it)
gui/extra/notes.cpp:2: gui/extra reaches the text box past its door: include gui/textbox/textbox.h, not gui/textbox/textboxinternal.h
maps/missionmap.cpp:2: maps reaches the campaign past its door: campaign/catalogparser.h is not one of its public headers
rules/matchrun.cpp:2: rules may not include ships/setup.h (ships lies above it or beside it)
scenarioworld/scenarioworld.h:2: scenarioworld may not include rules/records.h (rules lies above it or beside it)
shiny/thing.cpp: no layer for its folder; give the library its place in tools/check-layering.sh
ships/look.cpp:2: ships may not include platform/draw.h (platform lies above it or beside it)
ships/setup.cpp:2: includes rules/executorinternal.h, an internal header of the rules
weapons/pulser.cpp:2: includes SDL2/SDL.h; only the platform's .cpp files may include SDL
weapons/pulser.cpp:3: includes png.h; only the platform's .cpp files may include libpng
campaign/objectives.cpp:2: writes a code as a bare number; use the name its floor gives it
campaign/objectives.cpp:3: writes a code as a bare number; use the name its floor gives it
campaign/objectives.cpp:4: writes a code as a bare number; use the name its floor gives it
campaign/objectives.cpp:5: writes a code as a bare number; use the name its floor gives it
campaign/objectives.cpp:6: writes a code as a bare number; use the name its floor gives it
campaign/objectives.cpp:7: writes a code as a bare number; use the name its floor gives it
campaign/objectives.cpp:8: writes a code as a bare number; use the name its floor gives it
campaign/objectives.cpp:9: writes a code as a bare number; use the name its floor gives it
campaign/objectives.cpp:10: writes a code as a bare number; use the name its floor gives it
campaign/objectives.cpp:11: writes a code as a bare number; use the name its floor gives it
campaign/objectives.cpp:12: writes a code as a bare number; use the name its floor gives it
campaign/objectives.cpp:16: writes a code as a bare number; use the name its floor gives it
campaign/objectives.cpp:23: writes a code as a bare number; use the name its floor gives it
client/frame.cpp:8: writes a code as a bare number; use the name its floor gives it
client/frame.cpp:9: writes a code as a bare number; use the name its floor gives it
client/operations/dialogs.cpp:11: writes a code as a bare number; use the name its floor gives it
client/operations/dialogs.cpp:17: writes a code as a bare number; use the name its floor gives it
client/operations/dialogs.cpp:24: writes a code as a bare number; use the name its floor gives it
client/operations/dialogs.cpp:25: writes a code as a bare number; use the name its floor gives it
client/operations/dialogs.cpp:26: writes a code as a bare number; use the name its floor gives it
client/operations/dialogs.cpp:27: writes a code as a bare number; use the name its floor gives it
client/operations/dialogs.cpp:28: writes a code as a bare number; use the name its floor gives it
client/operations/dialogs.cpp:29: writes a code as a bare number; use the name its floor gives it
client/operations/dialogs.cpp:30: writes a code as a bare number; use the name its floor gives it
client/operations/dialogs.cpp:31: writes a code as a bare number; use the name its floor gives it
client/operations/dialogs.cpp:32: writes a code as a bare number; use the name its floor gives it
client/operations/dialogs.h:8: writes a code as a bare number; use the name its floor gives it
client/operations/roads.cpp:5: writes a code as a bare number; use the name its floor gives it
client/operations/roads.cpp:7: writes a code as a bare number; use the name its floor gives it
client/operations/roads.cpp:10: writes a code as a bare number; use the name its floor gives it
client/operations/roads.cpp:12: writes a code as a bare number; use the name its floor gives it
client/operations/roads.cpp:14: writes a code as a bare number; use the name its floor gives it
client/screens/orders.cpp:3: writes a code as a bare number; use the name its floor gives it
client/screens/orders.cpp:4: writes a code as a bare number; use the name its floor gives it
client/screens/orders.cpp:5: writes a code as a bare number; use the name its floor gives it
client/screens/orders.cpp:6: writes a code as a bare number; use the name its floor gives it
client/screens/orders.cpp:7: writes a code as a bare number; use the name its floor gives it
client/screens/orders.cpp:8: writes a code as a bare number; use the name its floor gives it
client/screens/orders.cpp:9: writes a code as a bare number; use the name its floor gives it
client/screens/orders.cpp:10: writes a code as a bare number; use the name its floor gives it
client/screens/orders.cpp:11: writes a code as a bare number; use the name its floor gives it
client/screens/orders.cpp:12: writes a code as a bare number; use the name its floor gives it
client/screens/orders.cpp:17: writes a code as a bare number; use the name its floor gives it
client/screens/orders.cpp:24: writes a code as a bare number; use the name its floor gives it
client/screens/orders.cpp:30: writes a code as a bare number; use the name its floor gives it
client/screens/orders.cpp:35: writes a code as a bare number; use the name its floor gives it
gui/textbox/latch.cpp:2: writes a code as a bare number; use the name its floor gives it
gui/textbox/latch.cpp:3: writes a code as a bare number; use the name its floor gives it
gui/textbox/latch.cpp:4: writes a code as a bare number; use the name its floor gives it
gui/textbox/latch.cpp:5: writes a code as a bare number; use the name its floor gives it
gui/textbox/latch.cpp:6: writes a code as a bare number; use the name its floor gives it
gui/textbox/latch.cpp:7: writes a code as a bare number; use the name its floor gives it
gui/textbox/latch.cpp:8: writes a code as a bare number; use the name its floor gives it
gui/textbox/latch.cpp:9: writes a code as a bare number; use the name its floor gives it
gui/textbox/latch.cpp:10: writes a code as a bare number; use the name its floor gives it
gui/textbox/latch.cpp:11: writes a code as a bare number; use the name its floor gives it
gui/textbox/latch.cpp:12: writes a code as a bare number; use the name its floor gives it
gui/textbox/latch.cpp:19: writes a code as a bare number; use the name its floor gives it
gui/textbox/latch.cpp:25: writes a code as a bare number; use the name its floor gives it
gui/widgets/dial.cpp:5: writes a code as a bare number; use the name its floor gives it
gui/widgets/dial.cpp:6: writes a code as a bare number; use the name its floor gives it
gui/widgets/dial.cpp:8: writes a code as a bare number; use the name its floor gives it
gui/widgets/dial.cpp:10: writes a code as a bare number; use the name its floor gives it
gui/widgets/dial.h:8: writes a code as a bare number; use the name its floor gives it
gui/widgets/dial.h:13: writes a code as a bare number; use the name its floor gives it
gui/widgets/keys.cpp:2: writes a code as a bare number; use the name its floor gives it
gui/widgets/keys.cpp:3: writes a code as a bare number; use the name its floor gives it
gui/widgets/keys.cpp:6: writes a code as a bare number; use the name its floor gives it
gui/widgets/keys.cpp:7: writes a code as a bare number; use the name its floor gives it
gui/widgets/modes.cpp:2: writes a code as a bare number; use the name its floor gives it
gui/widgets/modes.cpp:3: writes a code as a bare number; use the name its floor gives it
gui/widgets/modes.cpp:4: writes a code as a bare number; use the name its floor gives it
gui/widgets/modes.cpp:5: writes a code as a bare number; use the name its floor gives it
gui/widgets/modes.cpp:6: writes a code as a bare number; use the name its floor gives it
gui/widgets/modes.cpp:8: writes a code as a bare number; use the name its floor gives it
gui/widgets/modes.cpp:9: writes a code as a bare number; use the name its floor gives it
gui/widgets/modes.cpp:10: writes a code as a bare number; use the name its floor gives it
gui/widgets/modes.cpp:12: writes a code as a bare number; use the name its floor gives it
gui/widgets/modes.cpp:14: writes a code as a bare number; use the name its floor gives it
gui/widgets/modes.cpp:15: writes a code as a bare number; use the name its floor gives it
gui/widgets/modes.cpp:16: writes a code as a bare number; use the name its floor gives it
gui/widgets/modes.cpp:18: writes a code as a bare number; use the name its floor gives it
gui/widgets/modes.cpp:19: writes a code as a bare number; use the name its floor gives it"
refused "the tree with faults" bad

# A tree shaped like the real one: no private second name anywhere (so no
# other rule's finding can start or stop the codes rule), and each road to a
# bare code planted once: an order on a code, a bound handed to a range
# helper beside a named code, designated and positional record literals, a
# zero where its family names the zero, a macro, a default argument, a `?:`
# branch and the plain comparison.
expected="client/screens/clientstate.h:12: writes a code as a bare number; use the name its floor gives it
client/screens/operations.cpp:2: writes a code as a bare number; use the name its floor gives it
client/screens/operations.cpp:7: writes a code as a bare number; use the name its floor gives it
client/screens/operations.cpp:8: writes a code as a bare number; use the name its floor gives it
client/screens/operations.cpp:9: writes a code as a bare number; use the name its floor gives it
rules/executor.cpp:6: writes a code as a bare number; use the name its floor gives it
rules/executor.cpp:7: writes a code as a bare number; use the name its floor gives it
rules/executor.cpp:8: writes a code as a bare number; use the name its floor gives it
rules/executor.cpp:9: writes a code as a bare number; use the name its floor gives it
rules/executor.cpp:10: writes a code as a bare number; use the name its floor gives it
rules/executor.cpp:11: writes a code as a bare number; use the name its floor gives it"
refused "the tree shaped like the real one" real

"$checker" "$fixtures/no-such-tree" >/dev/null 2>&1
rc=$?
[ $rc -eq 2 ] || fail "a missing tree gave exit $rc, not 2"

# A checker that stops on the way fails the check: a source the token
# checker cannot read (a link to nothing), and a token checker that dies
# (one put in its place beside a copy of the script) on the ordered tree.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp -r "$fixtures/good/src" "$scratch/src"
ln -s "$scratch/nowhere.cpp" "$scratch/src/common/lost.cpp"
out=$("$checker" "$scratch/src" 2>&1)
rc=$?
[ $rc -eq 3 ] || fail "a tree with an unreadable source gave exit $rc, not 3: $out"
[[ $out == *"nothing is checked"* ]] || fail "an unreadable source was not reported: $out"
mkdir "$scratch/tools"
cp "$checker" "$scratch/tools/check-layering.sh"
printf '%s\n' 'import os, signal' 'os.kill(os.getpid(), signal.SIGSEGV)' >"$scratch/tools/check-layering-tokens.py"
bash -c '"$@" >/dev/null 2>&1' - "$scratch/tools/check-layering.sh" "$fixtures/good/src" 2>/dev/null
rc=$?
[ $rc -ne 0 ] || fail "a token checker that crashed passed the check"

[ $status -eq 0 ] && echo "layering check: ordered tree passes, every fault reported, a stopped checker fails"
exit $status
