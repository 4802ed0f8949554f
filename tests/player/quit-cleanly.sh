#!/usr/bin/env bash
# The player quits the way a closed window makes it quit, its quit hooks run: headless on SIGINT,
# SIGTERM and SIGHUP (exit code 0), and windowed when its X server goes away (exit code 1, no
# crash). Skips the windowed case where Xvfb is missing.
#   tests/player/quit-cleanly.sh PLAYER CONTENT_DIR DATA_DIR
set -uo pipefail
player=$1 content=$2 data=$3
work=$(mktemp -d)
server=
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$work"' EXIT
failed=0

# Waits until the scene's marker is logged: the player is past its start-up, running frames.
started() {
    local log=$1 pid=$2
    for _ in $(seq 300); do
        grep -q "quitting test started" "$log" && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

expect() {  # case, log, exit status, wanted status, texts the log must hold
    local name=$1 log=$2 rc=$3 want=$4 text
    shift 4
    local ok=1
    [ "$rc" = "$want" ] || ok=0
    for text in "$@"; do grep -qF -- "$text" "$log" || ok=0; done
    if [ $ok = 1 ]; then
        echo "ok   $name"
    else
        echo "FAIL $name: exit $rc (wanted $want); log:"
        cat "$log"
        failed=1
    fi
}

for sig in INT TERM HUP; do
    log=$work/$sig.log
    "$player" --headless --seconds 100000 --content "$content" --data-dir "$data" >"$log" 2>&1 &
    pid=$!
    if ! started "$log" $pid; then
        kill -9 $pid 2>/dev/null
        expect "SIG$sig" "$log" "did not start" 0
        continue
    fi
    kill -s "$sig" $pid
    wait $pid
    expect "SIG$sig" "$log" $? 0 "quitting on SIG$sig" "quitting test: the quit hooks ran"
done

if command -v Xvfb >/dev/null; then
    log=$work/display.log
    Xvfb -displayfd 3 -screen 0 640x480x24 3>"$work/display" 2>/dev/null &
    server=$!
    # The server writes its display number, a whole line, once it takes connections.
    for _ in $(seq 100); do [ "$(wc -l <"$work/display")" -ge 1 ] && break; sleep 0.1; done
    display=:$(head -n1 "$work/display")
    # GL drivers keep allocations for the process's life; this case is about how it ends.
    DISPLAY=$display SDL_AUDIODRIVER=dummy ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 \
        "$player" --content "$content" --data-dir "$data" >"$log" 2>&1 &
    pid=$!
    if started "$log" $pid; then
        kill "$server"
        wait "$server" 2>/dev/null
        server=
        wait $pid
        expect "display gone" "$log" $? 1 "Window: the display went away; quitting" "quitting test: the quit hooks ran"
    else
        kill -9 $pid 2>/dev/null
        expect "display gone" "$log" "did not start" 1
    fi
else
    echo "skip display gone: no Xvfb"
fi
exit $failed
