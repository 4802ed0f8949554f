#!/usr/bin/env bash
# Without a display the windowed player says so in one line, points to --headless and exits 1.
#   tests/player/no-display.sh PLAYER
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$1" 2>&1)
rc=$?
lines=$(printf '%s\n' "$out" | wc -l)
if [ $rc = 1 ] && [ "$lines" = 1 ] && grep -q -- "--headless" <<<"$out"; then
    echo "ok   $out"
    exit 0
fi
echo "FAIL: exit $rc, $lines lines:"
printf '%s\n' "$out"
exit 1
