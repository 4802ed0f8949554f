#!/usr/bin/env bash
# The include check over small trees: a clean one passes, and each planted violation fails it with
# the file and line named.
#   tests/scripts/check-includes-test.sh CHECK
set -euo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export INCLUDE_CHECK_ALLOWED=

# file, its one include: a tree whose only file is that.
plant() {
    local tree=$work/$1 file=$2 include=$3
    mkdir -p "$tree/$(dirname "$file")"
    printf '#pragma once\n\n#include "%s"\n' "$include" >"$tree/$file"
}

failed=0
expect() {  # name, expected exit status, text the report must contain
    local name=$1 status=$2 text=$3 out rc=0
    out=$("$check" "$work/$name" 2>&1) || rc=$?
    if [ "$rc" != "$status" ] || ! grep -qF -- "$text" <<<"$out"; then
        echo "FAIL $name: exit $rc, wanted $status with \"$text\"; got:"
        echo "$out"
        failed=1
    else
        echo "ok   $name"
    fi
}

plant clean engine/content/Loader.cpp engine/core/internal/ObjectAssembly.h
plant clean foundation/save/Save.cpp engine/persist/PreferenceStore.h
plant clean app/main.cpp engine/backend/sdl/SdlBackend.h
plant clean tests/engine/input/InputTest.cpp engine/input/internal/InputDevices.h
plant clean tests/sdl/WindowTest.cpp engine/backend/sdl/SdlWindow.h
expect clean 0 ""

plant core-up engine/core/Application.cpp engine/persist/PersistentData.h
expect core-up 1 "engine/core/Application.cpp:3: engine/core includes engine/persist/PersistentData.h"
plant same-layer engine/render/Camera.cpp engine/audio/AudioSource.h
expect same-layer 1 "engine/render/Camera.cpp:3: engine/render includes engine/audio/AudioSource.h"
plant audio-backend engine/audio/AudioRuntime.cpp engine/backend/headless/HeadlessAudio.h
expect audio-backend 1 "engine/audio/AudioRuntime.cpp:3: engine/audio includes engine/backend/headless/HeadlessAudio.h"
plant engine-game engine/ui/Canvas.cpp puzzle/PuzzleController.h
expect engine-game 1 "engine/ui/Canvas.cpp:3: the engine includes the game: puzzle/PuzzleController.h"
plant game-internal flow/GameHandler.cpp engine/core/internal/Lifecycle.h
expect game-internal 1 "flow/GameHandler.cpp:3: an engine module's internals: engine/core/internal/Lifecycle.h"
plant game-backend jam/JamHandler.cpp engine/backend/sdl/SdlInput.h
expect game-backend 1 "jam/JamHandler.cpp:3: only app/ and the back-end tests include a back end"
plant game-test-backend tests/foundation/input/FeedTest.cpp engine/backend/headless/HeadlessInput.h
expect game-test-backend 1 "tests/foundation/input/FeedTest.cpp:3: only app/ and the back-end tests"
plant new-module engine/physics/Body.cpp engine/core/Object.h
expect new-module 1 "engine/physics has no layer"

INCLUDE_CHECK_ALLOWED="engine/audio/AudioRuntime.cpp engine/backend/headless/HeadlessAudio.h" \
    expect clean 1 "engine/audio/AudioRuntime.cpp: no longer includes engine/backend/headless/HeadlessAudio.h"
exit $failed
