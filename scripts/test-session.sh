# Sourced by the scripts that run the Windows build: a private X server (Xvfb) and one
# wineserver kept up for the whole session.

start_test_session() {
  local prefix=$1
  if [ -z "${DISPLAY:-}" ]; then
    local display
    for display in $(seq 90 140); do
      [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ] || break
    done
    Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    session_xvfb=$!
    export DISPLAY=":$display"
    for _ in $(seq 50); do
      [ -e "/tmp/.X11-unix/X$display" ] && break
      sleep 0.1
    done
  fi
  # Creates the prefix on first use, then keeps its wineserver running.
  "$(dirname "${BASH_SOURCE[0]}")/wine-run" "$prefix" cmd.exe /c exit >/dev/null 2>&1
  WINEPREFIX="$prefix" wineserver --persistent
  session_prefix=$prefix
}

stop_test_session() {
  WINEPREFIX="$session_prefix" wineserver --kill 2>/dev/null
  if [ -n "${session_xvfb:-}" ]; then
    kill "$session_xvfb" 2>/dev/null
    wait "$session_xvfb" 2>/dev/null
    unset DISPLAY session_xvfb
  fi
  return 0
}
