#!/usr/bin/env bash
# Installs the Debian packages that Vardane needs, and only those that are
# missing. Shared by the Makefile and CI. Run as root, or as a user who may use
# sudo; a failed package step stops the script with apt-get's own message.
#
#   tools/install-deps.sh game   what building and running the game needs (`make run`)
#   tools/install-deps.sh        that and everything the tests, benchmarks and
#                                fuzz targets need besides (`make test`, CI)
set -euo pipefail

# The game: the compiler and build tools, SDL2 and libpng. Nothing else is
# linked into the program or read when it is built.
game=(
  cmake ninja-build g++ make pkg-config
  libsdl2-dev libpng-dev
)
# The test programs, the window runs, the benchmarks' peers, the fuzz build
# and the fixture makers.
tests=(
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev
  libx11-dev xvfb xauth xdotool
  libfreetype-dev fonts-liberation2 xfonts-base
  fp-utils libchm-bin libchm-dev libmspack-dev
  imagemagick libjpeg-turbo-progs libgif-dev libjpeg62-turbo-dev libstb-dev
  libpixman-1-dev libsdl2-gfx-dev
  unrtf debian-reference-en debian-policy developers-reference python3 liblitehtml-dev
  ghc-doc
)
case "${1:-all}" in
  game) packages=("${game[@]}") ;;
  all) packages=("${game[@]}" "${tests[@]}") ;;
  *)
    echo "install-deps: unknown set \"$1\"; say game, or nothing for everything" >&2
    exit 2
    ;;
esac

# One query for every package (a query a package costs a second or two of
# process starts on every make); a package dpkg does not know is not listed.
declare -A installed=()
while read -r name status; do
  [ "$status" = "install ok installed" ] && installed[$name]=1
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]+x}" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "install-deps: these packages are missing: ${missing[*]}" >&2
    echo "install-deps: run this script as root (for example: su -c tools/install-deps.sh)," >&2
    echo "install-deps: or install sudo, or install the packages with: apt-get install ${missing[*]}" >&2
    exit 1
  fi
  as_root=(sudo)
fi
# Passed through env, which sudo would otherwise drop from the environment.
apt=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get)
if ! "${apt[@]}" update -qq; then
  echo "install-deps: apt-get update failed (see above); nothing was installed" >&2
  exit 1
fi
"${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
