#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEPHYN_BUILD_TESTS=OFF -DZEPHYN_BUILD_BENCH=OFF >/dev/null
cmake --build build --target zephyn zephyn_content
exec ./build/zephyn "$@"
