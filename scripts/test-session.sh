# Sourced by the scripts that run the Windows build: one X server and one wineserver kept up
# for the whole session.

start_test_session() {
  session_prefix=$1
  local wine_run
  wine_run="$(dirname "${BASH_SOURCE[0]}")/wine-run"
  # Creates the prefix on first use and, without a DISPLAY, the prefix's private X server.
  "$wine_run" "$session_prefix" cmd.exe /c exit >/dev/null 2>&1
  # That start's own wineserver lingers a moment; the persistent one can only come after it.
  WINEPREFIX="$session_prefix" wineserver --wait
  WINEPREFIX="$session_prefix" wineserver --persistent
}

stop_test_session() {
  WINEPREFIX="$session_prefix" wineserver --kill 2>/dev/null
  local display
  display=$(cat "$session_prefix.display" 2>/dev/null || true)
  if [ -n "$display" ]; then
    # Xvfb keeps its process id in its lock file.
    kill "$(cat "/tmp/.X${display#:}-lock" 2>/dev/null)" 2>/dev/null
    rm -f "$session_prefix.display"
  fi
  return 0
}
