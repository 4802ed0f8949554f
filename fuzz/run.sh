#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build at once, each for SECONDS (default 20), and fails when any
# of them finds a crash, a sanitizer report, a hang or a broken property:
#   fuzz/run.sh BUILD_DIR [SECONDS] [NAME...]
# Seeds are read from fuzz/corpus/NAME/ and never written to; what a run adds, and any input that
# failed, stays in BUILD_DIR/fuzz-runs/NAME/.
set -uo pipefail
build=$(cd "${1:?usage: fuzz/run.sh BUILD_DIR [SECONDS] [NAME...]}" && pwd) || exit 1
cd "$(dirname "$0")/.."
seconds=${2:-20}
shift $(( $# < 2 ? $# : 2 ))
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for src in fuzz/*.cpp; do
    name=$(basename "$src" .cpp)
    [ "$name" = FuzzSupport ] || names+=("$name")
  done
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# The targets' scratch folders (content, data) stay inside the build tree, even after a crash.
export ZEPHYN_FUZZ_TMP="$build/fuzz-runs/scratch"
mkdir -p "$ZEPHYN_FUZZ_TMP"
pids=()
for name in "${names[@]}"; do
  program="$build/fuzz/fuzz_$name"
  work="$build/fuzz-runs/$name"
  rm -rf "$work"
  mkdir -p "$work/corpus"
  if [ ! -x "$program" ]; then
    echo "fuzz $name: no program at $program" >"$work/log"
    (exit 1) &
    pids+=($!)
    continue
  fi
  dict=()
  [ -f "fuzz/$name.dict" ] && dict=(-dict="fuzz/$name.dict")
  # One input taking seconds is a hang worth a report, not a slow seed.
  "$program" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 -artifact_prefix="$work/" \
    "${dict[@]}" "$work/corpus" "fuzz/corpus/$name" >"$work/log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!names[@]}"; do
  name=${names[$i]}
  log="$build/fuzz-runs/$name/log"
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    echo "fuzz $name: ${runs:-?} runs in ${seconds} s, nothing found"
  else
    failed=1
    echo "fuzz $name: FAILED; the input is kept in $build/fuzz-runs/$name/"
    grep -v '^#\|^INFO:\|^MERGE\|^Loading\|^Loaded' "$log" | tail -40
  fi
done
exit $failed
