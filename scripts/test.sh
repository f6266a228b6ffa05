#!/usr/bin/env bash
# Builds everything with the sanitizers on and runs every test in a private network namespace.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
source scripts/deps.sh
qv_ensure_deps

build="${QV_TEST_BUILD_DIR:-$root/build/test}"
# clang: it compiles the sanitized -O0 code in half the time g++ takes, and its sanitizers catch
# faults g++'s let pass (g++ builds the release, the benchmarks and the tour, so the code stays good
# for both). QV_TEST_CXX=g++ builds the tests with g++.
cxx="$(command -v "${QV_TEST_CXX:-clang++}")" || { echo "test.sh: no ${QV_TEST_CXX:-clang++} found" >&2; exit 1; }
# A cache made by another compiler would be dropped by cmake with every option given here.
if [ -f "$build/CMakeCache.txt" ] &&
   [ "$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")" != "$cxx" ]; then
  rm -f "$build/CMakeCache.txt"
fi
build_start=$(date +%s)
# No optimisation and no debug info: the sanitizers still name the functions in a report, and the
# build (most of a CI run) takes half as long. The libraries are shared and linked by lld, so each
# test program's link is small; the benchmarks and the tour are built by their own scripts
# (scripts/bench.sh, scripts/tour.sh), in Release as they are run. moc reads only our own headers.
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 \
  -DQV_SANITIZE=ON -DQV_SHARED_LIBS=ON -DQV_LINKER=lld -DQV_MOC_PROJECT_INCLUDES=ON -DQV_BUILD_BENCH=OFF \
  -DQV_BUILD_TOUR=OFF >/dev/null
# QV_BUILD_TARGETS narrows the build (for working on one area); CI builds everything.
if [ -n "${QV_BUILD_TARGETS:-}" ]; then
  # shellcheck disable=SC2086
  cmake --build "$build" --target ${QV_BUILD_TARGETS}
else
  cmake --build "$build"
fi
build_end=$(date +%s)

# Tests never see the user's preferences, projects or network.
sandbox="$(mktemp -d)"
trap 'rm -rf "$sandbox"' EXIT
mkdir -p "$sandbox"/{home,config,data,cache,runtime}
chmod 700 "$sandbox/runtime"
export HOME="$sandbox/home" XDG_CONFIG_HOME="$sandbox/config" XDG_DATA_HOME="$sandbox/data" \
       XDG_CACHE_HOME="$sandbox/cache" XDG_RUNTIME_DIR="$sandbox/runtime"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

jobs="$(nproc)"
# Extra arguments go to ctest (for example -R test_model).
inner="ip link set lo up && ctest --test-dir '$build' --output-on-failure -j $jobs --timeout 300 $*"
if [ "$(id -u)" -eq 0 ]; then
  ns=(unshare -n)
else
  ns=(unshare -rn)
fi
if ! "${ns[@]}" true 2>/dev/null; then
  echo "test.sh: cannot create a private network namespace (unshare refused); tests are not run." >&2
  exit 1
fi
tests_start=$(date +%s)
rc=0
"${ns[@]}" bash -c "$inner" || rc=$?
tests_end=$(date +%s)
echo "build: $((build_end - build_start)) s"
echo "tests: $((tests_end - tests_start)) s"
exit "$rc"
