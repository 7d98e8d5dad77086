#!/usr/bin/env bash
# Linux with Weftpress under Wine, end to end: the stand-in Weftpress registered in a Wine prefix,
# - the real Qt lintwick on a virtual display, driven with real mouse and keyboard input
#   (xdotool): open the sample book from the prefix's drive C: through the file dialog, Convert,
#   Open Project; the window starts the stand-in through wine, and the stand-in's report must say
#   that every path the project names exists from Windows' side;
# - lintwick-cli: convert a book outside the prefix's drive C:, then the stand-in started on the
#   project as `info --json` says Weftpress reaches it (host_project), with the same report;
# - the paths of `info --json` against what Wine itself says of them (winepath).
# Screenshots of the window's steps go to SHOTS.
#
# Run as: end_to_end_wine.sh LINTWICK LINTWICK_CLI STANDIN_EXE SAMPLE_EPUB SHOTS
# with DISPLAY naming the virtual display and WINEPREFIX a prefix of the run, set up and with no
# wineserver running (the window reads the prefix's registry from its files, which a running
# server may not have written yet).
set -euo pipefail
lintwick=$1
cli=$2
standin=$3
sample=$4
shots=$5
script="end-to-end (Linux)"
source "$(dirname "${BASH_SOURCE[0]}")/../standin_setup.sh"
pid=""

stop_lintwick() {
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=""
  fi
}
trap stop_lintwick EXIT

# Clicks at (x, y) of the main window: no window manager runs, so the window has no frame.
click_client() {
  local window
  window=$(window_named "Lintwick with Weftpress")
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove $((X + $1)) $((Y + $2)) click 1
}

install_standin
# The registry reaches the prefix's files when the server ends.
wineserver -k 2>/dev/null || true
wineserver -w

# --- The window ---------------------------------------------------------------------------
WEFTPRESS_STANDIN_REPORT='C:\Books\report.txt' ASAN_OPTIONS=detect_leaks=0 \
  "$lintwick" </dev/null >"$shots/lintwick.log" 2>&1 &
pid=$!
wait_for_window "Lintwick with Weftpress"
sleep 0.5
[ -z "$(window_named "Missing Weftpress")" ] || fail "warning shown although Weftpress is installed"
echo "window shown: Lintwick with Weftpress, no warning"

click_client 371 24
wait_for_window "Open EPUB Ebook File"
dialog=$(window_named "Open EPUB Ebook File")
xdotool windowfocus --sync "$dialog"
sleep 0.3
xdotool type --delay 15 "$books/sample.epub"
xdotool key Return
wait_until_gone "Open EPUB Ebook File"
sleep 0.5
import -window root "$shots/linux-convert-state.png"

click_client 473 24
wait_for_window "Lintwick"
sleep 0.3
import -window root "$shots/linux-completion.png"
[ -f "$books/sample.wfpx" ] || fail "no project after Convert"
xdotool windowfocus --sync "$(window_named "Lintwick")"
xdotool key Return
wait_until_gone "Lintwick"

click_client 584 24
check_report "$books/report.txt"
stop_lintwick
echo "window: open, convert, open project under Wine: every path of the project exists"

# --- The command line ---------------------------------------------------------------------
# A book outside drive C:, reached through Wine's drive Z:.
outside=$(mktemp -d "${TMPDIR:-/tmp}/lintwick-outside.XXXXXX")
trap 'stop_lintwick; rm -rf "$outside"' EXIT
cp "$sample" "$outside/My Book.epub"
info=$("$cli" info "$outside/My Book.epub" --json)
echo "info: $info"
for key in project program source; do
  posix=$(python3 -c 'import json,sys; print(json.loads(sys.argv[1])[sys.argv[2]])' "$info" "$key")
  recorded=$(python3 -c 'import json,sys; print(json.loads(sys.argv[1])["host_" + sys.argv[2]])' \
    "$info" "$key")
  # What Wine itself makes of the path; it ends the folder's path with "\" as we do.
  wine_says=$(winepath -w "$posix" 2>/dev/null)
  [ "$recorded" = "$wine_says" ] || fail "host_$key is '$recorded', Wine says '$wine_says' for '$posix'"
done
echo "info --json: host_project, host_program and host_source are what winepath -w says"
"$cli" convert "$outside/My Book.epub" --quiet
project=$(python3 -c 'import json,sys; print(json.loads(sys.argv[1])["host_project"])' "$info")
WEFTPRESS_STANDIN_REPORT='C:\Books\cli-report.txt' wine "$weftpress_folder/wfp.exe" "$project" \
  </dev/null >/dev/null 2>&1 || true
check_report "$books/cli-report.txt"
echo "lintwick-cli convert, then Weftpress on the project under Wine: every path exists"
