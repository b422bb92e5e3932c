#!/usr/bin/env bash
# Checks that the libraries only look down: a source file of one library may
# include headers of its own library and of the libraries below it, never of
# one above it, and only the platform's .cpp files may include SDL or libpng.
#
#   tools/check-layering.sh SRCDIR
#
# A layer is a folder of SRCDIR (the longest one listed below that holds the
# file). Prints one line per forbidden include and exits 1 when there is any;
# a file in a folder the table does not know is reported too, so that a new
# library has to be given its place here. A file that declares by hand what
# a header gives (`extern CLIENTSTATE CLIENT;`, `struct CLIENTSTATE;`, in a
# .cpp file a procedure's prototype) is held to the floors as an include of
# that header would be. The check ends with status 2 for a SRCDIR that is no
# folder and 3 when a step of it fails (a file it cannot read, a checker
# that stops): what it has not read it has not passed.
#
# The rules have a narrow door as well: above them, only the match setup and
# the session file (ships) build states directly and may include any public
# header of rules, weapons and robots; campaign, maps, multiplayer and the
# client reach a match through rules/rules.h alone (the program's entry may
# also run matches through rules/matchrun.h), so that they change a match
# only through the command executor. The rules' internal headers (named
# *internal.h) are included by nothing outside the rules.
#
# It also refuses a code written as a bare number where its family has
# names (a field, variable, result, argument or element that is compared with
# a named code anywhere, is given one or returns one, or is given the value of
# one that holds codes, is written only with names), a header field whose
# codes are spelt only in its comment, and a private second name that gives
# a scan code, a modifier or a mouse button its number again: see the last
# section and check-layering-tokens.py, which reads the tree as C++ tokens
# (so a statement may run over any number of lines) and holds the hook
# table's rule too.
#
# The campaign and the text box have doors and floors of their own, checked
# in the block marked below: a campaign records header (*records.h) holds
# plain records and includes no campaign header but another records header;
# above the campaign, code includes only the campaign headers listed in
# campaignDoor; outside src/gui/textbox, code includes only
# gui/textbox/textbox.h (the record, its caches, the globals and the model
# layer stay in gui/textbox/textboxinternal.h).
# Inside the client there are floors too (see the client's floors below):
# the presentation lies lowest, then the operations, then the campaign
# helpers, and the screens sit on top of them all; the client main program's
# state (client/clientstate.h) is the screens' alone. Calls keep the floors
# as includes do: the hook table (client/clienthooks.h, `CLIENTHOOK`) is the
# screens' export table, filled by the screens and called by start-up, the
# frame and shutdown, so a floor below the screens neither includes it nor
# calls, fills or reads a slot of it (a call up through a slot): it calls a
# procedure of its own floor or a lower one, or takes the value the screen
# passes down. The last step, the token checker, runs in this script's place
# and reports the faults of both and the check's status.
set -Eeuo pipefail

# A step that fails ends the check with status 3: what it did not read it
# did not pass.
broken() {
  echo "check-layering: $1; nothing is checked" >&2
  exit 3
}
trap 'broken "the check itself failed at line $LINENO"' ERR

src=${1:?usage: check-layering.sh SRCDIR}
[ -d "$src" ] || { echo "check-layering: no such folder: $src" >&2; exit 2; }

gui="common platform gui/core gui/widgets gui/textbox imaging gui/extra gui/viewers gui/dialogs"
rules="common scenarioworld rules weapons robots"
declare -A may=(
  [common]="common"
  [platform]="common platform"
  [gui/core]="common platform gui/core"
  [gui/widgets]="common platform gui/core gui/widgets"
  [gui/textbox]="common platform gui/core gui/widgets gui/textbox"
  [imaging]="common platform imaging"
  [gui/extra]="common platform gui/core gui/widgets gui/textbox imaging gui/extra"
  [gui/viewers]="common platform gui/core gui/widgets imaging gui/viewers"
  [gui/dialogs]="$gui"
  [scenarioworld]="common scenarioworld"
  [rules]="$rules"
  [weapons]="$rules"
  [robots]="$rules"
  [ships]="$rules ships"
  [campaign]="$rules ships campaign"
  [maps]="$rules ships campaign maps"
  [multiplayer]="$rules ships campaign maps multiplayer"
  [client]="$gui $rules ships campaign maps multiplayer client"
  [main]="$gui $rules ships campaign maps multiplayer client"
)

# The campaign headers that code above the campaign may include: what the
# client and the map library call, no more.
campaignDoor="campaign/campaignsave.h campaign/campaignstate.h campaign/campaignwatch.h campaign/catalog.h
  campaign/catalogrecords.h campaign/contentlibrary.h campaign/factions.h campaign/missionbridge.h campaign/missiondesign.h campaign/missionscript.h
  campaign/campaignfleet.h campaign/missionconduct.h campaign/missionevents.h campaign/missionperformance.h campaign/missionsetup.h
  campaign/missionruntime.h campaign/playeredition.h campaign/standalone.h"
campaignDoor=" $(echo $campaignDoor) "

# Sets `found` to the layer of a path relative to SRCDIR, or to nothing when
# no layer holds it. (A variable, not output: the check runs it for every
# include, and a subshell each time would make it slow.)
layerOf() {
  local path=$1 dir
  found=
  case $path in
    */*) dir=${path%/*} ;;
    *) found=main; return ;;
  esac
  while :; do
    if [ -n "${may[$dir]+x}" ]; then found=$dir; return; fi
    case $dir in */*) dir=${dir%/*} ;; *) return ;; esac
  done
}

# ---- The client's floors --------------------------------------------------
# A file in one of these client folders may include, of the client's own
# folders, only those listed for it, and the screens may include any. Of the
# headers at the client's root (client/*.h), the shared ones are open to all
# of them; the client main program's state, listed in clientScreensOnly, is
# open only to the screens and the client's root (the frame loop and
# start-up): a floor below the screens gets the fields it needs handed in, or
# from its own state header.
clientScreensOnly=" client/clientstate.h "
# The screens' export table, the frame's door to the screens.
clientHookTable=client/clienthooks.h
declare -A clientMay=(
  [client/presentation]="client/presentation"
  [client/operations]="client/presentation client/operations"
  [client/campaign]="client/presentation client/operations client/campaign"
)

# Sets `found` to the client folder (client/NAME) of a path, or to nothing
# for a path outside the client's folders.
clientFolderOf() {
  local rest
  found=
  case $1 in
    client/*/*) rest=${1#client/}; found=client/${rest%%/*} ;;
  esac
}

# Reports an include that breaks the client's floors; true when it did.
clientFloorBroken() {
  local rel=$1 line=$2 header=$3 from
  clientFolderOf "$rel"
  from=$found
  [ -n "$from" ] && [ -n "${clientMay[$from]+x}" ] || return 1
  if [[ $clientScreensOnly == *" $header "* ]]; then
    say "$from may not include $header (the client main program's state is the screens' alone)"
    return 0
  fi
  if [ "$header" = "$clientHookTable" ]; then
    say "$from may not include $header (the hook table is where the frame calls the screens)"
    return 0
  fi
  clientFolderOf "$header"
  [ -n "$found" ] && [ "$found" != "$from" ] || return 1
  [[ " ${clientMay[$from]} " == *" $found "* ]] && return 1
  say "$from may not include $header ($found lies above it or beside it in the client)"
  return 0
}
# ---- end of the client's floors ---------------------------------------------

faults=0
report() {
  echo "$1"
  faults=$((faults + 1))
}

# Every include line of every file, and every name a file declares by hand
# that a header gives (`extern CLIENTSTATE CLIENT;`, `struct CLIENTSTATE;`,
# or in a .cpp file a procedure's own prototype) with the header it lives in,
# come from the token checker in one pass, in the files' order (a process a
# file costs the check half a minute of starts); the loop below takes each
# file's lines from it as it reaches the file. A name declared by hand
# reaches its header as an include of it would, and is held to the same
# rules.
mapfile -d '' -t sources < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)
wait $! || broken "the files of $src cannot be listed"
exec 3< <(printf '%s\0' "${sources[@]}" | python3 "$(dirname "$0")/check-layering-tokens.py" lines "$src")
lister=$!
nextFile=
# Reads the next line into nextKind (include or declares), nextFile,
# nextLine and nextText (an include's line as it stands) or nextName and
# nextHome (a name declared by hand and its header); nextFile is empty at
# the end.
readNext() {
  nextFile=
  IFS=$'\t' read -r -u 3 nextKind nextFile nextLine nextText || { nextFile=; return 0; }
  if [ "$nextKind" = declares ]; then
    IFS=$'\t' read -r nextName nextHome <<<"$nextText"
  fi
}
readNext

# Holds one header that a file of `layer` reaches (`rel`, `line`) to the
# include rules; `how` says how it reaches it when it is no include (a
# declaration by hand is held to the floors, not to the doors).
# ---- The include rules ------------------------------------------------------
say() {
  report "$rel:$line: $how$1"
}
includeRule() {
  local header=$1 target
  layerOf "$header"
  target=$found
  [ -n "$target" ] || { say "includes $header, which no layer holds"; return; }
  # ---- The campaign's records floor (inside the campaign) ----
  if [ "$layer:$target" = campaign:campaign ] && [[ $rel == campaign/*records.h ]] &&
     [[ $header != campaign/*records.h ]]; then
    say "a campaign records header includes $header; it may include only other records headers"
    return
  fi
  # ---- end of the campaign's records floor ----
  [ "$target" = client ] && [ "$layer" = client ] && clientFloorBroken "$rel" "$line" "$header" && return
  [ "$target" = "$layer" ] && return
  # The faction looks of the ships library carry a GUI colour theme: they
  # take the plain record type of platform/theme.h and nothing else of the
  # platform, which the ships library does not link.
  [ "$layer:$header" = "ships:platform/theme.h" ] && return
  allowed=" ${may[$layer]} "
  if [[ $allowed != *" $target "* ]]; then
    say "$layer may not include $header ($target lies above it or beside it)"
    return
  fi
  # A name declared by hand is held to the floors alone: the doors below
  # are for includes (a record of the rules is declared where rules/rules.h
  # gives it).
  [ -z "$how" ] || return 0
  # ---- The campaign's door and the text box's door ----
  case $target in
    campaign)
      if [[ $campaignDoor != *" $header "* ]]; then
        say "$layer reaches the campaign past its door: $header is not one of its public headers"
        return
      fi ;;
    gui/textbox)
      if [ "$header" != gui/textbox/textbox.h ]; then
        say "$layer reaches the text box past its door: include gui/textbox/textbox.h, not $header"
        return
      fi ;;
  esac
  # ---- end of the campaign's and the text box's doors ----
  case $target in
    rules|weapons|robots)
      case $layer in rules|weapons|robots) return ;; esac
      if [[ $header == *internal.h ]]; then
        say "includes $header, an internal header of the rules"
        return
      fi
      case $layer:$header in
        ships:*|*:rules/rules.h|main:rules/matchrun.h) ;;
        *) say "$layer reaches the rules past their door: include rules/rules.h, not $header" ;;
      esac ;;
  esac
}
# ---- end of the include rules ------------------------------------------------

while IFS= read -r -d '' file; do
  rel=${file#"$src"/}
  layerOf "$rel"
  layer=$found
  if [ -z "$layer" ]; then
    report "$rel: no layer for its folder; give the library its place in tools/check-layering.sh"
    while [ -n "$nextFile" ] && [ "$nextFile" = "$file" ]; do readNext; done
    continue
  fi
  while [ -n "$nextFile" ] && [ "$nextFile" = "$file" ]; do
    line=$nextLine
    if [ "$nextKind" = declares ]; then
      how="declares $nextName by hand, which $nextHome gives, and so: "
      home=$nextHome
      readNext
      includeRule "$home"
      continue
    fi
    text=$nextText
    readNext
    how=
    [[ $text =~ include[[:space:]]*[\<\"]([^\>\"]*)[\>\"] ]] || continue
    header=${BASH_REMATCH[1]}
    case $header in
      SDL*|SDL2/*)
        case $layer:$rel in
          platform:*.cpp) ;;
          *) report "$rel:$line: includes $header; only the platform's .cpp files may include SDL" ;;
        esac
        continue ;;
      png.h|pngconf.h)
        case $layer:$rel in
          platform:*.cpp) ;;
          *) report "$rel:$line: includes $header; only the platform's .cpp files may include libpng" ;;
        esac
        continue ;;
    esac
    # Quoted includes name a header by its path under SRCDIR; one without a
    # folder is a neighbour in the same folder.
    [[ $text =~ \" ]] || continue
    [[ $header == */* ]] || continue
    includeRule "$header"
  done
done < <(printf '%s\0' "${sources[@]}")
exec 3<&-
wait $lister || broken "the include lines of $src cannot be read"

# ---- The hook table and codes by their names ----------------------------------
# The token checker reads the tree as tokens (check-layering-tokens.py beside
# this script, whose header gives each rule): a floor below the screens that names the
# hook table or calls a procedure of the client's root that reaches through
# it calls up a floor; a screen that does either, but to fill a slot, calls a
# screen through the table; one part fills each slot, never with nothing; and
# a code is written by its name wherever its family has names.
# The token checker reports its own faults and this script's, and its exit
# status is the check's: it runs last, in this process's place, so nothing
# it says or how it ends is lost on the way.
exec python3 "$(dirname "$0")/check-layering-tokens.py" check "$src" "$faults"
# ---- end of the hook table and codes by their names ---------------------------
