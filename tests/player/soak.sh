#!/usr/bin/env bash
# The soak: the player on the demo pack under seeded random input for a span of simulated time.
# Fails on a crash, a failed exit, any error in the log (warnings are counted and shown), a run that ended before its span,
# or resident memory growing by 5 % or more from the first simulated minute to the last.
#   soak.sh PLAYER SECONDS DATA_DIR [SEED]
set -uo pipefail
player=$1 seconds=$2 data=$3 seed=${4:-32}
rm -rf "$data" && mkdir -p "$data"
log=$data/soak.log
start=$(date +%s%N)
"$player" --headless --seconds "$seconds" --random-input "$seed" --data-dir "$data" >"$log" 2>&1
code=$?
wall=$(awk -v a="$start" -v b="$(date +%s%N)" 'BEGIN { printf "%.1f", (b - a) / 1e9 }')
fail() { tail -n 40 "$log"; echo "soak: $*"; exit 1; }
[ "$code" -eq 0 ] || fail "the player exited with $code (seed $seed)"
if grep -E '^\[(error|assert|exception)\]' "$log" | head -n 5 | grep .; then fail "the log holds errors (seed $seed)"; fi
warnings=$(grep -cE '^\[warning\]' "$log")
grep -E '^\[warning\]' "$log" | sort | uniq -c | head -n 5
first=$(grep -oE 'resident [0-9]+ kB after 60 s' "$log" | grep -oE '[0-9]+ kB' | grep -oE '[0-9]+')
last_line=$(grep -oE 'resident [0-9]+ kB after [0-9]+ s' "$log" | tail -n 1)
last=$(echo "$last_line" | awk '{print $2}')
reached=$(echo "$last_line" | awk '{print $5}')
[ -n "$first" ] && [ -n "$last" ] || fail "no memory figures in the log"
[ "$reached" -ge "$(( ${seconds%.*} / 60 * 60 ))" ] || fail "the run stopped after $reached s of $seconds"
growth=$(awk -v a="$first" -v b="$last" 'BEGIN { printf "%.2f", (b - a) * 100 / a }')
echo "soak: $seconds s simulated in ${wall} s wall, seed $seed; resident ${first} kB after 60 s, ${last} kB after $reached s (${growth} %); $warnings warnings"
if [ $(( last * 100 )) -ge $(( first * 105 )) ]; then fail "resident memory grew by ${growth} %"; fi
