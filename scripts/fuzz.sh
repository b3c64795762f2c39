#!/usr/bin/env bash
# Runs every fuzz target of the native build for a number of seconds each (default 15).
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
# Corpora grow under build/native/fuzz-corpus/, seeded from fuzz/corpus/ when it has one.
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-15}
shift || true
build=build/native/fuzz
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=($(cd "$build" && ls Fuzz* 2>/dev/null))
fi
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets in $build: build the native preset first"
  exit 1
fi

status=0
for target in "${targets[@]}"; do
  corpus=build/native/fuzz-corpus/$target
  mkdir -p "$corpus"
  seeds=()
  [ -d "fuzz/corpus/$target" ] && seeds=("fuzz/corpus/$target")
  log=build/native/fuzz-corpus/$target.log
  if "$build/$target" -max_total_time="$seconds" -print_final_stats=1 \
       -artifact_prefix="build/native/fuzz-corpus/$target-" "$corpus" "${seeds[@]}" >"$log" 2>&1; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$')
    echo "fuzz $target: clean after ${runs:-?} runs in ${seconds}s"
  else
    echo "fuzz $target: FAILED (see $log)"
    tail -n 30 "$log"
    status=1
  fi
done
exit $status
