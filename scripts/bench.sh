#!/usr/bin/env bash
# Sets up the machine, builds the benchmarks of the windows build and runs them under Wine
# against the fixture server. Arguments go to the benchmark: ROUNDS (3) and BUFFER-SIZE (the
# component's default).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset windows >/dev/null
cmake --build --preset windows --target HttpDownloadBench --parallel 2
exec python3 tests/support/fixture_server.py scripts/wine-run "$(pwd)/build/windows/wineprefix" \
    build/windows/bench/HttpDownloadBench.exe "$@"
