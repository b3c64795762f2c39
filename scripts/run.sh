#!/usr/bin/env bash
# Sets up the machine, builds the Windows program and starts it under Wine.
# Without a DISPLAY the window opens on a private X server.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset windows >/dev/null
cmake --build --preset windows --target Vokaro --parallel 2
exec scripts/wine-run "$(pwd)/build/windows/wineprefix" build/windows/app/Vokaro.exe "$@"
