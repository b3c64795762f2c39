#!/usr/bin/env bash
# Sets up the machine, builds both presets and runs every test of both, then a short pass of
# every fuzz target. Extra arguments go to both ctest runs (for example -R RevoZuzeveTests).
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/setup.sh || exit 1

status=0
run() {
  echo "== $*"
  "$@" || status=1
}

build() {
  local preset=$1
  cmake --preset "$preset" -DVOKARO_WARNINGS_AS_ERRORS=ON >/dev/null && cmake --build --preset "$preset" --parallel 2
}

echo "== native build: platform-free code under AddressSanitizer and UndefinedBehaviorSanitizer"
if build native; then
  run ctest --preset native --parallel 2 "$@"
else
  echo "native build failed"; status=1
fi

echo "== windows build: the 32-bit program and its tests under Wine"
if build windows; then
  prefix="$root/build/windows/wineprefix"
  # One X server and one wineserver for the whole run.
  source scripts/test-session.sh
  start_test_session "$prefix"
  run ctest --preset windows --parallel 2 "$@"
  stop_test_session
else
  echo "windows build failed"; status=1
fi

if [ $# -eq 0 ]; then
  run bash scripts/fuzz.sh "${VOKARO_FUZZ_SECONDS:-15}"
fi

exit $status
