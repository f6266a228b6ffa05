#!/usr/bin/env bash
# The screenshot tour: builds the tour runner (Release) if needed, then drives the real application
# step by step in a private network namespace with a temporary home, under Xvfb (offscreen when
# Xvfb is missing), and writes one picture per step into OUTDIR plus OUTDIR/tour.txt.
# Usage: scripts/tour.sh [--guide zh_CN|en_US] OUTDIR [LAST_STEP]  (a step name, or a step number:
# every step up to it). With --guide it runs the user guide's steps in that language instead
# (scripts/guide_pictures.sh puts their pictures in place).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
guide=()
if [ "${1:-}" = "--guide" ]; then
  guide=(--guide "${2:?--guide takes zh_CN or en_US}")
  shift 2
fi
if [ $# -lt 1 ]; then
  echo "usage: scripts/tour.sh [--guide zh_CN|en_US] OUTDIR [LAST_STEP]" >&2
  exit 2
fi
out="$(mkdir -p "$1" && cd "$1" && pwd)"
until="${2:-}"
cd "$root"
source scripts/deps.sh
qv_ensure_deps

build="${QV_TOUR_BUILD_DIR:-$root/build/tour}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_TESTS=ON -DQV_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target quorvane_tour

sandbox="$(mktemp -d)"
trap 'rm -rf "$sandbox"' EXIT
mkdir -p "$sandbox"/{home,config,data,cache,runtime}
chmod 700 "$sandbox/runtime"
export HOME="$sandbox/home" XDG_CONFIG_HOME="$sandbox/config" XDG_DATA_HOME="$sandbox/data" \
       XDG_CACHE_HOME="$sandbox/cache" XDG_RUNTIME_DIR="$sandbox/runtime"
rm -f "$out"/*.png "$out"/tour.txt "$out"/guide.txt

runner="'$build/tools/tour/quorvane_tour' ${guide[*]:-} '$out' '$until'"
setup="ip link set lo up"
ns_flags=n
if [ ${#guide[@]} -gt 0 ]; then
  # The guide shows a site as an installer meets it: the computer at 192.168.1.10 with hosts and
  # panels beside it on 192.168.1.x, all of them addresses of this private namespace's loopback
  # (it has no other interface, so nothing leaves the machine), and a user's home folder in a
  # private mount namespace in place of the temporary one.
  ns_flags=nm
  site=192.168.1.10/24 # the computer's address on the site's subnet
  setup="$setup && ip addr add $site dev lo && mount -t tmpfs -o mode=755 tmpfs /home"
  setup="$setup && mkdir -p /home/alex && cp -a '$sandbox/home/.' /home/alex/"
  runner="env HOME=/home/alex XDG_CONFIG_HOME=/home/alex/.config XDG_DATA_HOME=/home/alex/.local/share"
  runner="$runner XDG_CACHE_HOME=/home/alex/.cache QV_TOUR_SITE_NETWORK=$site"
  runner="$runner '$build/tools/tour/quorvane_tour' ${guide[*]} '$out' '$until'"
fi
# Three more runs follow the tour's own steps, each a new start, their pictures numbered on: on a
# laptop's 1280 x 720 screen, at 200 % (a 2560 x 1440 screen, the same 1280 x 720 logical pixels)
# and at 150 % (a 1920 x 1080 screen, again 1280 x 720). Not for the guide, nor when the run stops
# at an earlier step.
small="'$build/tools/tour/quorvane_tour' --small-screen '$out' '$until'"
scaled="'$build/tools/tour/quorvane_tour' --scaled '$out' '$until'"
scaled150="'$build/tools/tour/quorvane_tour' --scaled-150 '$out' '$until'"
later=0
if [ ${#guide[@]} -eq 0 ] && { [ -z "$until" ] || [[ "$until" == small-screen-* || "$until" == scale-* || "$until" == tiny-screen-* ]]; }; then
  later=1
fi
if command -v xvfb-run >/dev/null 2>&1; then
  inner="$setup && xvfb-run -a -s '-screen 0 1600x900x24' $runner"
  [ "$later" -eq 1 ] && inner="$inner && xvfb-run -a -s '-screen 0 1600x900x24' $small"
  [ "$later" -eq 1 ] && inner="$inner && QT_SCALE_FACTOR=2 xvfb-run -a -s '-screen 0 2560x1440x24' $scaled"
  [ "$later" -eq 1 ] && inner="$inner && QT_SCALE_FACTOR=1.5 xvfb-run -a -s '-screen 0 1920x1080x24' $scaled150"
else
  inner="$setup && QT_QPA_PLATFORM=offscreen $runner"
  [ "$later" -eq 1 ] && inner="$inner && QT_QPA_PLATFORM=offscreen $small"
  [ "$later" -eq 1 ] && inner="$inner && QT_SCALE_FACTOR=2 QT_QPA_PLATFORM=offscreen $scaled"
  [ "$later" -eq 1 ] && inner="$inner && QT_SCALE_FACTOR=1.5 QT_QPA_PLATFORM=offscreen $scaled150"
fi
if [ "$(id -u)" -eq 0 ]; then
  ns=(unshare -$ns_flags)
else
  ns=(unshare -r$ns_flags)
fi
if ! "${ns[@]}" true 2>/dev/null; then
  echo "tour.sh: cannot create a private network namespace (unshare refused); the tour is not run." >&2
  exit 1
fi
"${ns[@]}" bash -c "$inner"
