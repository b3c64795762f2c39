#!/usr/bin/env bash
# The demo: sets up the machine, builds the client pointed at the local demo service
# (tools/demo-service), starts the service and the client under Wine and shows the window.
# Once the window is up, a screenshot of it is saved as build/demo/window.png.
# With a DISPLAY the client runs there until it ends (Ctrl+C here ends it through its Exit
# command). Without one, everything runs on a private X server and the run ends the client
# through its Exit command itself. Either way the run stops the service and lists what it
# received. Arguments go to the client; VOKARO_DEMO_PUBLISH names a folder the service publishes
# (an upgrade tree).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
bash scripts/setup.sh

build=build/demo
prefix=$root/$build/wineprefix
window_class=TfmLirraClient
exit_command=102
preferred_port=8765
mkdir -p "$build"

service=
client=
session=
probe() {
  scripts/wine-run "$prefix" "$build/tools/window-probe/WindowProbe.exe" "$@"
}
# Ends the client through its Exit command within a few seconds, or by force.
end_client() {
  kill -0 "$client" 2>/dev/null || return 0
  probe post "$window_class" "$exit_command" >/dev/null || true
  for _ in $(seq 100); do
    kill -0 "$client" 2>/dev/null || return 0
    sleep 0.1
  done
  echo "run: the client did not end through its Exit command; stopping it" >&2
  WINEPREFIX="$prefix" wineserver --kill || true
}
cleanup() {
  [ -n "$client" ] && end_client
  [ -n "$service" ] && kill "$service" 2>/dev/null && wait "$service" 2>/dev/null
  [ -n "$session" ] && stop_test_session
  return 0
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The service first: the client is built for the port it got.
log=$build/demo-service.log
port_file=$build/demo-service.port
service_output=/dev/stdout
[ -z "${DISPLAY:-}" ] && service_output=$build/demo-service.out
start_service() {
  rm -f "$port_file"
  python3 tools/demo-service/demo_service.py --port "$1" --log "$log" --port-file "$port_file" \
    ${VOKARO_DEMO_PUBLISH:+--publish "$VOKARO_DEMO_PUBLISH"} >"$service_output" &
  service=$!
  until [ -s "$port_file" ]; do
    kill -0 "$service" 2>/dev/null || { wait "$service" || true; service=; return 1; }
    sleep 0.1
  done
}
: >"$log"
if ! start_service "$preferred_port"; then
  echo "run: port $preferred_port is taken; the service takes a free one"
  start_service 0
fi
site=http://127.0.0.1:$(cat "$port_file")
echo "run: demo service at $site"

# A settings file downloaded from a service on another port would send the client there.
if [ "$(sed -n 's/^VOKARO_SITE_URL:STRING=//p' "$build/CMakeCache.txt" 2>/dev/null)" != "$site" ]; then
  rm -f "$build/app/Settings.ini"
fi
cmake --preset windows -B "$build" -DVOKARO_SITE_URL="$site" -DVOKARO_HOME_URL="$site/player.html" >/dev/null
cmake --build "$build" --target Vokaro WindowProbe --parallel 2

# One wineserver for the client and the probes, and without a DISPLAY the prefix's own X server.
source scripts/test-session.sh
start_test_session "$prefix"
session=1

scripts/wine-run "$prefix" "$build/app/Vokaro.exe" "$@" &
client=$!
deadline=$((SECONDS + 120))
until probe wait "$window_class" 2; do
  if ! kill -0 "$client" 2>/dev/null; then
    echo "run: the client ended before its window appeared" >&2
    exit 1
  fi
  if [ $SECONDS -ge $deadline ]; then
    echo "run: no $window_class window appeared within 120 seconds" >&2
    exit 1
  fi
done
screenshot=$build/window.png
probe capture "$window_class" "Z:$root/$build/window.bmp"
python3 tools/window-probe/bmp_to_png.py "$build/window.bmp" "$screenshot"
rm -f "$build/window.bmp"
echo "run: screenshot of the window: $root/$screenshot"

if [ -n "${DISPLAY:-}" ]; then
  echo "run: the client is on your display; Ctrl+C here ends it"
  trap end_client INT TERM
  status=0
  wait "$client" || status=$?
  # A signal ends the first wait early; the second gives the client's own exit code.
  [ $status -gt 128 ] && { status=0; wait "$client" || status=$?; }
else
  # Time for the requests that follow the window's start.
  sleep 2
  end_client
  status=0
  wait "$client" || status=$?
fi
client=
echo "run: the client ended with exit code $status"
# An upgrade from a published tree ends the client once the offer is downloaded; its helper
# then installs the new version and starts it. The demo follows that client until it ends.
if [ -n "${VOKARO_DEMO_PUBLISH:-}" ] && [ -n "${DISPLAY:-}" ] && [ "$status" = 0 ] \
   && grep -q '"GET /files/' "$log"; then
  trap 'probe post "$window_class" "$exit_command" >/dev/null || true' INT TERM
  echo "run: waiting for the upgraded client"
  if probe wait "$window_class" 120 >/dev/null 2>&1; then
    echo "run: the upgraded client is on your display; Ctrl+C here ends it"
    while probe wait "$window_class" 1 >/dev/null 2>&1; do
      sleep 1
    done
  fi
fi
echo "run: the service received ($root/$log):"
sed 's/^/  /' "$log"
exit "$status"
