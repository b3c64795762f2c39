#!/usr/bin/env bash
# The client's self-upgrade, end to end under Wine: builds the client in build/upgrade-e2e for a
# local service on port 8779, with its first check a few seconds after the start and a newer
# build of itself (VokaroNext.exe, one build number higher), then runs the test that publishes
# the newer build on the demo service and watches the client replace and restart itself, once
# as the program itself and once through a setup program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

build=build/upgrade-e2e
version=$(sed -n 's/^project(Vokaro VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
next_version="${version%.*}.$(( ${version##*.} + 1 ))"
export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}
export CMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER:-ccache}
# The two build trees share their compilations.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake --preset windows -B "$build" \
  -DVOKARO_SITE_URL=http://127.0.0.1:8779 \
  -DVOKARO_FIRST_CHECK_MS=3000 \
  -DVOKARO_NEXT_VERSION="$next_version" >/dev/null
cmake --build "$build" --parallel 2 --target Vokaro VokaroNext WindowProbe SetupStandIn
ctest --test-dir "$build" -R SelfUpgradeEndToEnd --output-on-failure
