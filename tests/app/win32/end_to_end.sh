#!/usr/bin/env bash
# The real lintwick.exe under Wine on a virtual display, driven with real mouse and keyboard input
# (xdotool): with the stand-in Weftpress registered it shows its window without a warning; a
# user's run (open the sample book through the file dialog, Convert, Open Project) ends with the
# stand-in's report that every path of the project exists; a book named on the command line opens
# at once and converts; without Weftpress the "Missing Weftpress" question comes first.
# Screenshots of each step go to SHOTS.
#
# Run as: end_to_end.sh LINTWICK_EXE STANDIN_EXE SAMPLE_EPUB SHOTS
# with DISPLAY naming the virtual display, WINEPREFIX a prefix of the run and its wineserver up.
set -euo pipefail
lintwick=$1
standin=$2
sample=$3
shots=$4
script=end-to-end
source "$(dirname "${BASH_SOURCE[0]}")/../standin_setup.sh"
pid=""

stop_lintwick() {
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=""
  fi
  # The window belongs to a Wine process that outlives the wine command.
  wine taskkill /f /im lintwick.exe </dev/null >/dev/null 2>&1 || true
}
trap stop_lintwick EXIT

# Clicks at (x, y) of the main window's client area (656 by 395, inside Wine's own frame).
click_client() {
  local window
  window=$(window_named "Lintwick with Weftpress")
  eval "$(xdotool getwindowgeometry --shell "$window")"
  local frame=$(((WIDTH - 656) / 2))
  xdotool mousemove $((X + frame + $1)) $((Y + HEIGHT - 395 - frame + $2)) click 1
}

# Starts lintwick.exe with the arguments given.
start_lintwick() {
  WEFTPRESS_STANDIN_REPORT='C:\Books\report.txt' wine "$lintwick" "$@" </dev/null >/dev/null 2>&1 &
  pid=$!
}

install_standin

# Weftpress registered: the window, and no warning.
start_lintwick
wait_for_window "Lintwick with Weftpress"
sleep 0.5
[ -z "$(window_named "Missing Weftpress")" ] || fail "warning shown although Weftpress is installed"
import -window root "$shots/select-state.png"
echo "window shown: Lintwick with Weftpress, no warning"

# "1) Open epub...": the file dialog, the book's path typed into it.
click_client 371 24
wait_for_window "Open EPUB Ebook File"
sleep 0.3
xdotool key ctrl+a
xdotool type --delay 15 'C:\Books\sample.epub'
xdotool key Return
wait_until_gone "Open EPUB Ebook File"
sleep 0.5
import -window root "$shots/convert-state.png"

# "2) Convert", then the completion box.
click_client 473 24
wait_for_window "Lintwick"
sleep 0.3
import -window root "$shots/completion.png"
[ -f "$books/sample.wfpx" ] || fail "no project after Convert"
xdotool key Return
wait_until_gone "Lintwick"

# "3) Open Project": the stand-in checks the project from Windows' side.
click_client 584 24
check_report "$books/report.txt"
stop_lintwick
echo "open, convert, open project: every path of the project exists"

# A book named on the command line, as "Open with" hands it over, opens at once; its name has a
# letter that the ANSI code page lacks, which only the wide command line spells.
cp "$sample" "$books/Łódź.epub"
rm -rf "$books/ŁódźSource" "$books/Łódź.wfpx"
start_lintwick 'C:\Books\Łódź.epub'
wait_for_window "Lintwick with Weftpress"
sleep 0.5
[ -z "$(window_named "Lintwick")" ] || fail "the book named on the command line was not opened"
click_client 473 24
wait_for_window "Lintwick"
[ -f "$books/Łódź.wfpx" ] || fail "no project of the book named on the command line"
import -window root "$shots/command-line-book.png"
xdotool key Return
wait_until_gone "Lintwick"
stop_lintwick
echo "a book named on the command line: opened at once and converted"

# No Weftpress: the question before the window.
wine reg delete "$weftpress_key" /f /reg:32 </dev/null >/dev/null 2>&1
start_lintwick
wait_for_window "Missing Weftpress"
sleep 0.5
[ -z "$(window_named "Lintwick with Weftpress")" ] || fail "the window showed before the warning"
import -window root "$shots/missing-weftpress.png"
stop_lintwick
echo "warning shown first: Missing Weftpress"
