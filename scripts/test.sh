#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: a normal build, and one with
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# The layers first: a stray include fails in a second, before any build.
scripts/check-includes.sh
jobs=$(nproc)
run() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  # Window tests need a display: without one, the tests run under a virtual X server.
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    (cd "$dir" && xvfb-run -a -s "-screen 0 1280x720x24" ctest --output-on-failure -j "$jobs")
  else
    (cd "$dir" && ctest --output-on-failure -j "$jobs")
  fi
}
run build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The smoke run of the player, the way a player starts it.
./build-test/zephyn --headless --frames 3
# A CI machine builds from a clean clone with little disk to spare: each finished build goes.
tidy() { if [ "${CI:-}" = true ]; then rm -rf "$1"; fi; }
tidy build-test
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  run build-asan -DCMAKE_BUILD_TYPE=Debug -DZEPHYN_SANITIZE=ON -DZEPHYN_BUILD_BENCH=OFF
tidy build-asan

# Fuzzing. Every loader's fuzz target (fuzz/NAME.cpp, seeds in fuzz/corpus/NAME/), built with
# clang under AddressSanitizer and UndefinedBehaviorSanitizer, runs for 20 s, all at once. This is
# also the project's clang build: the engine, the game, the player and the tests (built, not run).
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DZEPHYN_FUZZ=ON -DZEPHYN_BUILD_TESTS=ON -DZEPHYN_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$jobs"
fuzz/run.sh build-fuzz "${ZEPHYN_FUZZ_SECONDS:-20}"
