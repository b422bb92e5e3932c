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
# library has to be given its place here. The check ends with status 2 for a
# SRCDIR that is no folder and 3 when a step of it fails (a file it cannot
# read, a checker that stops): what it has not read it has not passed.
#
# Every include is read, in whatever form it is written: "quoted" (looked
# for beside the file first, then under SRCDIR, as the compiler does),
# <angle-bracketed> (a project header when it names a file or a layer's
# folder under SRCDIR), with `.` and `..` in its path, with a comment inside
# the directive or its lines continued. An include the check cannot read a
# header's name from (an include by macro, #include_next) is refused: what
# it cannot name it cannot place.
#
# The includes are half of the floors; the build holds the other half. Each
# floor's library is also linked on its own against the floors below it
# (vardane_floor_link in CMakeLists.txt), so a call up a floor, however it
# is declared (by hand, at block scope, over two lines, through a macro), is
# a name nothing below defines and the link fails. The screens link without
# start-up, the frame and shutdown, so a screen that calls them fails too.
# The hook table's slots (client/clienthooks.h) are of a type with no empty
# value, called only with the key start-up holds, so a slot emptied, left
# out, asked whether it is filled or called by a screen does not build; the
# screens' tests hold that one part fills each slot.
#
# The rules have a narrow door as well: above them, only the match setup and
# the session file (ships) build states directly and may include any public
# header of rules, weapons and robots; campaign, maps, multiplayer and the
# client reach a match through rules/rules.h alone (the program's entry may
# also run matches through rules/matchrun.h), so that they change a match
# only through the command executor. The rules' internal headers (named
# *internal.h) are included by nothing outside the rules.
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
# state (client/clientstate.h) and the hook table (client/clienthooks.h) are
# the screens' and the client root's alone.
#
# The last step, check-layering-tokens.py, reads the tree as C++ tokens for
# what the compiler does not hold while codes are plain integers: a code
# written as a bare number where its family has names. It runs in this
# script's place and reports the faults of both and the check's status.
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

# The faults, each under the file it is found in (`file`), printed file by
# file in the files' order at the end.
faults=0
declare -A faultsOf=()
report() {
  faultsOf[$file]+="$1"$'\n'
  faults=$((faults + 1))
}

# Every include directive of every file, one a line: the file, the line it
# starts on and its text, its continued lines joined and its comments
# blanked, from one awk over the whole tree (a process a file costs the check
# half a minute of starts). What awk cannot open stops the check.
mapfile -d '' -t sources < <(find "$src" \( -type f -o -type l \) \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)
wait $! || broken "the files of $src cannot be listed"
[ ${#sources[@]} -gt 0 ] || broken "$src holds no source"
directives=$(awk '
  FNR == 1 { held = "" }
  {
    if (held == "") first = FNR
    line = held $0
    if (line ~ /\\$/) { held = substr(line, 1, length(line) - 1); next }
    held = ""
    gsub(/\/\*([^*]|\*+[^*\/])*\*+\//, " ", line)
    sub(/\/\/.*$/, "", line)
    if (line ~ /^[ \t]*(#|%:)[ \t]*(include|import)/) printf "%s\t%d\t%s\n", FILENAME, first, line
  }' "${sources[@]}") || broken "the files of $src cannot be read"

# Sets `found` to the path with its `.` and `..` parts taken out; one that
# climbs out of SRCDIR keeps its leading `..`.
normalPath() {
  local part
  local -a parts=() kept=()
  IFS=/ read -r -a parts <<<"$1"
  for part in "${parts[@]}"; do
    case $part in
      '' | .) ;;
      ..) if [ ${#kept[@]} -gt 0 ] && [ "${kept[-1]}" != .. ]; then unset 'kept[-1]'; else kept+=(..); fi ;;
      *) kept+=("$part") ;;
    esac
  done
  local IFS=/
  found="${kept[*]}"
}
# Sets `found` to the header an include of `rel` names, relative to SRCDIR,
# or to nothing for a header from outside the project.
projectHeader() {
  local form=$1 name=$2 here
  here=${rel%/*}
  [ "$here" = "$rel" ] && here=
  case $form in
    quote)
      found=${here:+$here/}$name
      [[ $found == */.* || $found == .* ]] && normalPath "$found"
      [ -e "$src/$found" ] && return
      # not beside the file: under SRCDIR, as the compiler looks next
      if [[ $name == */* && $name != .* ]]; then
        found=$name
        [[ $found == */.* ]] && normalPath "$found"
      fi ;;
    angle)
      found=$name
      [[ $found == */.* || $found == .* ]] && normalPath "$found"
      [ -e "$src/$found" ] && return
      if [[ $found == */* && $found != ../* ]]; then
        layerOf "$found"
        [ "$found" != main ] && [ -n "$found" ] && { found=$name; normalPath "$found"; return; }
      fi
      found= ;;
  esac
  return 0
}

# Holds one header that a file of `layer` includes (`rel`, `line`) to the
# include rules.
# ---- The include rules ------------------------------------------------------
say() {
  report "$rel:$line: $1"
}
includeRule() {
  local header=$1 target
  if [[ $header == ../* ]]; then
    say "includes $header, which lies outside the source tree"
    return
  fi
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

declare -A fileLayer=()
for file in "${sources[@]}"; do
  rel=${file#"$src"/}
  layerOf "$rel"
  fileLayer[$file]=$found
  [ -n "$found" ] || report "$rel: no layer for its folder; give the library its place in tools/check-layering.sh"
done
while IFS=$'\t' read -r file line text; do
  [ -n "$file" ] || continue
  layer=${fileLayer[$file]}
  [ -n "$layer" ] || continue
  rel=${file#"$src"/}
  if [[ $text =~ ^[[:space:]]*(#|%:)[[:space:]]*include[[:space:]]*\"([^\"]*)\" ]]; then
    form=quote
  elif [[ $text =~ ^[[:space:]]*(#|%:)[[:space:]]*include[[:space:]]*\<([^\>]*)\> ]]; then
    form=angle
  else
    say "includes by a macro or in a form this check does not read (${text#"${text%%[![:space:]]*}"}); name the header in quotes"
    continue
  fi
  header=${BASH_REMATCH[2]}
  case ${header##*/} in
    SDL*.h|png.h|pngconf.h)
      case $header in SDL*|SDL2/*) what=SDL ;; *) what=libpng ;; esac
      case $layer:$rel in
        platform:*.cpp) ;;
        *) say "includes $header; only the platform's .cpp files may include $what" ;;
      esac
      continue ;;
  esac
  projectHeader "$form" "$header"
  [ -n "$found" ] && includeRule "$found"
done <<<"$directives"
for file in "${sources[@]}"; do
  [ -z "${faultsOf[$file]+x}" ] || printf '%s' "${faultsOf[$file]}"
done

# ---- Codes by their names ------------------------------------------------------
# The token checker (check-layering-tokens.py beside this script, whose
# header gives the rule) reads the tree as tokens: a code is written by its
# name wherever its family has names. It reports its own faults and this
# script's, and its exit status is the check's: it runs last, in this
# process's place, so nothing it says or how it ends is lost on the way.
exec python3 "$(dirname "$0")/check-layering-tokens.py" check "$src" "$faults"
# ---- end of codes by their names -----------------------------------------------
