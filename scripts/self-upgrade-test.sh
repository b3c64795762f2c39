#!/usr/bin/env bash
# The client's self-upgrade, end to end under Wine, on its own: builds the two clients of the
# test in the windows tree (the same client for a local service on port 8779, with its first
# check a few seconds after the start, once with the project's version and once a build number
# higher) and runs the test, which publishes the newer build on the demo service and watches
# the client replace and restart itself. scripts/test.sh runs it with every other test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-$(command -v ccache || true)}
export CMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER:-$(command -v ccache || true)}
cmake --preset windows >/dev/null
cmake --build --preset windows --parallel 2 --target UpgradeTestClient UpgradeTestClientNext WindowProbe \
  CommandLineProbe BalloonProbe SetupStandIn VokaroDefaultSkin
# The test runs in a Wine prefix of its own and ends its wineserver and X server itself.
ctest --preset windows -R SelfUpgradeEndToEnd
