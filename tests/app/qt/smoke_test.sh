#!/usr/bin/env bash
# Starts the real lintwick under a virtual X server and waits for its window, twice: with
# Weftpress registered in a fake Wine prefix (the main window appears) and without it (the
# "Missing Weftpress" warning appears first). Run as: smoke_test.sh LINTWICK [PNG]
set -euo pipefail
lintwick=$1
screenshot=${2:-}
work=$(mktemp -d)
pid=""
xvfb_pid=""
cleanup() {
  status=$?
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  if [ "$status" -ne 0 ] && [ -s "$work/out.log" ]; then
    echo "--- the program's output:" >&2
    cat "$work/out.log" >&2
  fi
  # Waited for: a server still shutting down removes its socket, which by then may be the next
  # server's of the same number.
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# Without a display: a message that says so and what to do, not an abort.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$lintwick" >"$work/no-display.log" 2>&1 ||
  status=$?
if [ "$status" -ne 1 ] || ! grep -q "^lintwick: there is no display to show the window on" \
  "$work/no-display.log"; then
  echo "without a display: status $status, output:" >&2
  cat "$work/no-display.log" >&2
  exit 1
fi
[ "$("$lintwick" --version)" = "lintwick 1.0.0" ] || { echo "lintwick --version is wrong" >&2; exit 1; }
echo "without a display: the message, status 1; --version: lintwick 1.0.0"

# A display of our own: the server picks a free number itself and writes it to the pipe once it
# accepts connections, so two runs at once cannot race for a number. Without -noreset the server
# resets when its last client leaves, and a program started in that moment finds no display.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
display=""
read -r -t 30 display <"$work/display" || true
if [ -z "$display" ]; then
  echo "the virtual X server did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$display"
unset WAYLAND_DISPLAY

# Whether a window named $1 is on the screen (created and mapped).
shown() {
  xwininfo -name "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

# Waits up to 30 seconds for the window named $1 of the program $pid.
wait_for_window() {
  for _ in $(seq 1 300); do
    if shown "$1"; then return 0; fi
    if ! kill -0 "$pid" 2>/dev/null; then echo "lintwick ended before showing \"$1\"" >&2; return 1; fi
    sleep 0.1
  done
  echo "no window \"$1\" within 30 seconds" >&2
  return 1
}

start() {
  WINEPREFIX=$1 "$lintwick" >"$work/out.log" 2>&1 &
  pid=$!
}

stop() {
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=""
}

# Weftpress registered and installed: no warning, the window itself.
prefix="$work/prefix"
mkdir -p "$prefix/drive_c/Program Files (x86)/Weftpress 4"
: >"$prefix/drive_c/Program Files (x86)/Weftpress 4/wfp.exe"
printf '%s\n' 'WINE REGISTRY Version 2' '' '#arch=win64' '' \
  '[Software\\Wow6432Node\\Ostrand Software\\Weftpress 4] 1700000000' \
  '"FullPath"="C:\\Program Files (x86)\\Weftpress 4\\wfp.exe"' >"$prefix/system.reg"
start "$prefix"
wait_for_window "Lintwick with Weftpress"
if shown "Missing Weftpress"; then
  echo "warning shown although Weftpress is installed" >&2
  exit 1
fi
if [ -n "$screenshot" ] && command -v xwd >/dev/null && command -v convert >/dev/null; then
  sleep 0.5
  xwd -root -silent | convert xwd:- "$screenshot"
fi
stop
echo "window shown: Lintwick with Weftpress"

# No Weftpress: the warning comes before the window.
start "$work/empty-prefix"
wait_for_window "Missing Weftpress"
if shown "Lintwick with Weftpress"; then
  echo "the window showed before the warning was answered" >&2
  exit 1
fi
stop
echo "warning shown: Missing Weftpress"
