#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: a normal build, and one with
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc)
run() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest --output-on-failure -j "$jobs")
}
run build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The smoke run of the player, the way a player starts it.
./build-test/zephyn --headless --frames 3
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  run build-asan -DCMAKE_BUILD_TYPE=Debug -DZEPHYN_SANITIZE=ON -DZEPHYN_BUILD_BENCH=OFF
