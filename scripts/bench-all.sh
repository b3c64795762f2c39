#!/usr/bin/env bash
# The client's benchmarks in one table: start, memory and idle processor time against the bare
# browser host (bench/client_bench.py), and the shipped files' sizes. Builds the release preset
# in build/bench for a local service on port 8781, runs everything under one Wine session and
# prints the table. Arguments go to bench/client_bench.py: for a quick run, --rounds 3 --idle 10.
# BENCH_PRESET=windows measures the development build instead (quicker to build from nothing).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
bash scripts/setup.sh

preset=${BENCH_PRESET:-release}
build=build/bench
site=http://127.0.0.1:8781
export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}
export CMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER:-ccache}
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
# A tree configured by the other preset starts over.
if [ -f "$build/CMakeCache.txt" ] && ! grep -q "^CMAKE_BUILD_TYPE:STRING=$(
    [ "$preset" = release ] && echo Release || echo RelWithDebInfo)$" "$build/CMakeCache.txt"; then
  rm -rf "$build"
fi
cmake --preset "$preset" -B "$build" -DVOKARO_SITE_URL="$site" -DVOKARO_HOME_URL="$site/player.html" >/dev/null
targets=(Vokaro BareBrowserHost MemoryProbe)
[ "$preset" = release ] && command -v makensis >/dev/null && targets+=(VokaroSetup)
cmake --build "$build" --target "${targets[@]}" --parallel 2 >&2

prefix=$root/$build/wineprefix
source scripts/test-session.sh
start_test_session "$prefix"
trap stop_test_session EXIT
export WINEPREFIX="$prefix" WINEARCH=win32 WINEDEBUG=-all LC_ALL=zh_CN.UTF-8
[ -z "${DISPLAY:-}" ] && DISPLAY=$(cat "$prefix.display") && export DISPLAY
# The sizes come from a release tree: this one, or build/release beside a development build.
sizes=build/release
[ "$preset" = release ] && sizes=$build
python3 bench/client_bench.py --build "$build" --sizes "$sizes" "$@"
