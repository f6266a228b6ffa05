#!/usr/bin/env bash
# Builds every benchmark in Release (as they are measured; the test build leaves them out) and runs
# the one named, with the rest of the arguments handed to it.
# Usage: scripts/bench.sh [BENCH [ARGS...]]  (for example: scripts/bench.sh bench_storage)
# display_bench runs on a real display: each run under an X server of its own (xvfb-run, a 1920 x
# 1080 screen), with the xcb platform, and the machine's load printed beside it;
# `scripts/bench.sh display_bench --runs 3` runs it three times, each in a fresh process, and
# `scripts/bench.sh display_bench --runs 3 --maximised` with the home window filling the screen
# (QT_SCALE_FACTOR=1.5 before it: at 150 %).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
source scripts/deps.sh
qv_ensure_deps

build="${QV_BENCH_BUILD_DIR:-$root/build/bench}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_TESTS=ON -DQV_BUILD_TOUR=OFF \
  -DQV_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target benches
if [ $# -eq 0 ]; then
  echo "Built in $build/bench:"
  find "$build/bench" -maxdepth 1 -type f -executable -printf '  %f\n' | sort
  exit 0
fi
bench="$1"
shift
if [ ! -x "$build/bench/$bench" ]; then
  echo "bench.sh: no benchmark named $bench in $build/bench" >&2
  exit 2
fi
if [ "$bench" = display_bench ]; then
  runs=1
  if [ "${1:-}" = "--runs" ]; then
    runs="${2:?--runs needs a number}"
    shift 2
  fi
  for run in $(seq 1 "$runs"); do
    echo "display_bench run $run of $runs; load:$(uptime | sed 's/.*load average//')"
    QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" "$build/bench/$bench" "$@"
  done
  exit 0
fi
exec "$build/bench/$bench" "$@"
