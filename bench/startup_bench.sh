#!/usr/bin/env bash
# Lintwick's start-up benchmark: the time from a window program's start until its main window is
# on the screen, against a bare window of the same toolkit on the same display.
#
#   bash bench/startup_bench.sh [options]
#
#   --win32 EXE             the native window (default build/windows/app/win32/lintwick.exe)
#   --win32-caption TEXT    its window's caption (default "Lintwick with Weftpress")
#   --win32-baseline EXE    the bare Win32 window (default build/windows/bench/minimal_win32_window.exe)
#   --qt PROGRAM            the Qt window (default build/release/app/qt/lintwick)
#   --qt-caption TEXT       its window's caption (default "Lintwick with Weftpress")
#   --qt-baseline PROGRAM   the bare Qt window (default build/release/bench/minimal_qt_window)
#   --only wine|qt          one of the two measures
#   --rounds N              measured rounds (default $BENCH_ROUNDS, else 7); the median is reported
#
# Both measures run on a virtual X server of their own (Xvfb, on the first free display, no window
# manager). The native window runs under Wine in a fresh temporary prefix, set up once, with a
# persistent wineserver, so no run pays for starting the server or the prefix's services. The
# script builds nothing: a default program that is missing gives SKIP; a program named on the
# command line that is missing is an error.
#
# Exit status: 0 when every measure taken meets its target, 3 when one misses it, 1 on errors.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
die() { echo "startup_bench: $*" >&2; exit 1; }
note() { echo "== $*" >&2; }

target=1.3
caption="Lintwick with Weftpress"
baseline_caption="Lintwick start-up baseline"
rounds=${BENCH_ROUNDS:-7}
only=""
win32="" win32_caption=$caption win32_baseline=""
qt="" qt_caption=$caption qt_baseline=""
given=() # the programs named on the command line: these must exist

while [ $# -gt 0 ]; do
  [ $# -ge 2 ] || die "$1 needs a value (see the head of $0)"
  case $1 in
    --win32) win32=$2; given+=("$2") ;;
    --win32-caption) win32_caption=$2 ;;
    --win32-baseline) win32_baseline=$2; given+=("$2") ;;
    --qt) qt=$2; given+=("$2") ;;
    --qt-caption) qt_caption=$2 ;;
    --qt-baseline) qt_baseline=$2; given+=("$2") ;;
    --only) only=$2 ;;
    --rounds) rounds=$2 ;;
    *) die "unknown option $1 (see the head of $0)" ;;
  esac
  shift 2
done
case $only in "" | wine | qt) ;; *) die "--only takes wine or qt" ;; esac
[[ $rounds =~ ^[1-9][0-9]*$ ]] || die "--rounds takes a positive number"
for program in ${given[@]+"${given[@]}"}; do
  [ -f "$program" ] || die "$program does not exist"
done

# Given paths are the caller's, relative to the caller's folder; the defaults are the build's.
absolute() { if [ -n "$1" ]; then realpath "$1"; else echo "$root/$2"; fi; }
win32=$(absolute "$win32" build/windows/app/win32/lintwick.exe)
win32_baseline=$(absolute "$win32_baseline" build/windows/bench/minimal_win32_window.exe)
qt=$(absolute "$qt" build/release/app/qt/lintwick)
qt_baseline=$(absolute "$qt_baseline" build/release/bench/minimal_qt_window)

# Which measures run: the asked ones whose programs are there.
run_wine="" run_qt="" skip_wine="" skip_qt=""
if [ "$only" != qt ]; then
  if [ ! -f "$win32" ] || [ ! -f "$win32_baseline" ]; then
    skip_wine="missing $([ -f "$win32" ] && echo "$win32_baseline" || echo "$win32"); build it with: cmake --preset windows && cmake --build --preset windows -j2 --target lintwick minimal_win32_window"
  else
    run_wine=yes
  fi
fi
if [ "$only" != wine ]; then
  if [ ! -x "$qt" ] || [ ! -x "$qt_baseline" ]; then
    skip_qt="missing $([ -x "$qt" ] && echo "$qt_baseline" || echo "$qt"); build it with: cmake --preset release && cmake --build --preset release -j2 --target lintwick minimal_qt_window"
  else
    run_qt=yes
  fi
fi
[ -n "$run_wine$run_qt" ] || die "nothing to measure: ${skip_wine}${skip_wine:+; }${skip_qt}"

tools=(python3 Xvfb setsid dbus-daemon)
if [ -n "$run_wine" ]; then tools+=(wine wineserver wineboot); fi
for tool in "${tools[@]}"; do
  command -v "$tool" >/dev/null || die "$tool is needed"
done

# --- what is started here is ended here -----------------------------------------------------
work=$(mktemp -d "${TMPDIR:-/tmp}/lintwick-startup.XXXXXX")
xvfb_pid="" bus_pid="" pairs_pid="" wine_prefix=""
cleanup() {
  trap - EXIT INT TERM
  if [ -n "$pairs_pid" ]; then
    # It ends the program it is measuring before it goes.
    kill "$pairs_pid" 2>/dev/null || true
    wait "$pairs_pid" 2>/dev/null || true
  fi
  if [ -n "$wine_prefix" ]; then
    # The server and every Windows process of our prefix, and no other prefix's.
    WINEPREFIX=$wine_prefix wineserver -k 2>/dev/null || true
    WINEPREFIX=$wine_prefix wineserver -w 2>/dev/null || true
  fi
  if [ -n "$bus_pid" ]; then kill "$bus_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# --- the display ----------------------------------------------------------------------------
# Xvfb takes the first free display itself and writes its number once it accepts clients.
# -noreset: the server would otherwise reset between two Qt runs, when its last client goes.
# A session of its own: a Ctrl-C at the terminal would end it before the programs that use it,
# which our trap ends in order. (Started in the background, this shell's child leads no process
# group, so setsid makes the session without forking: $! is the server.)
note "starting Xvfb"
setsid Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset \
  3>"$work/display" </dev/null >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do
  if [ -s "$work/display" ]; then break; fi
  kill -0 "$xvfb_pid" 2>/dev/null || die "Xvfb did not start: $(cat "$work/xvfb.log")"
  sleep 0.1
done
[ -s "$work/display" ] || die "Xvfb gave no display within 10 seconds"
display=:$(head -n 1 "$work/display")
export DISPLAY=$display
note "display $display"

# --- the session bus ------------------------------------------------------------------------
# A desktop session has a D-Bus session bus, and Qt's accessibility bridge connects to it when
# the first control is made. Without one, every such program would first try to start a bus of
# its own (libdbus's autolaunch: a dbus-launch process that fails), a cost no user pays.
dbus-daemon --session --fork --nopidfile --print-address=3 --print-pid=4 \
  3>"$work/bus-address" 4>"$work/bus-pid" </dev/null >/dev/null 2>"$work/bus.log" ||
  die "dbus-daemon did not start: $(cat "$work/bus.log")"
bus_pid=$(head -n 1 "$work/bus-pid")
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus-address")
export DBUS_SESSION_BUS_ADDRESS
note "session bus $DBUS_SESSION_BUS_ADDRESS"

q() { printf '%q' "$1"; }

# pairs CAPTION COMMAND BASELINE_COMMAND: sets `result` to "program baseline polling" medians in
# seconds. Runs in the background, so that a signal reaches our trap at once.
pairs() {
  python3 "$root/bench/window_pairs.py" --display "$display" --rounds "$rounds" \
    --log "$work/programs.log" --unwanted "Missing Weftpress" \
    "$1" "$2" "$baseline_caption" "$3" >"$work/result" &
  pairs_pid=$!
  if ! wait "$pairs_pid"; then
    pairs_pid=""
    local output
    output=$(tail -n 20 "$work/programs.log" 2>/dev/null || true)
    if [ -n "$output" ]; then output=$'; the last output of the programs:\n'$output; fi
    die "measuring failed$output"
  fi
  pairs_pid=""
  result=$(paste -sd' ' "$work/result")
}

wine_program="" wine_baseline="" wine_poll=""
if [ -n "$run_wine" ]; then
  # --- Wine: a fresh prefix, set up once ----------------------------------------------------
  wine_prefix=$work/wine
  export WINEPREFIX=$wine_prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  note "setting up a Wine prefix (about 10 s)"
  # One server for the whole run, started before anything whose output is captured (a server
  # started by a captured command would hold its pipe open). The prefix's desktop process starts
  # with the display set, so that every window of the run goes to our Xvfb.
  mkdir -p "$wine_prefix"
  wineserver -p </dev/null >/dev/null 2>"$work/wineserver.log" ||
    die "wineserver did not start: $(cat "$work/wineserver.log")"
  wineboot -i </dev/null >"$work/wineboot.log" 2>&1 ||
    die "wineboot failed: $(tail -n 20 "$work/wineboot.log")"
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
    </dev/null >/dev/null 2>&1 || die "could not turn Wine's crash dialog off"
  # A Weftpress to find, so that no "Missing Weftpress" warning comes before the window.
  wine reg add 'HKLM\SOFTWARE\Ostrand Software\Weftpress 4' /v FullPath /d 'C:\wfp\wfp.exe' \
    /f /reg:32 </dev/null >/dev/null 2>&1 || die "could not register Weftpress in the prefix"
  mkdir -p "$wine_prefix/drive_c/wfp"
  : >"$wine_prefix/drive_c/wfp/wfp.exe"

  note "native window under Wine: $win32 against $win32_baseline, $rounds rounds"
  pairs "$win32_caption" "wine $(q "$win32")" "wine $(q "$win32_baseline") $(q "$baseline_caption")"
  read -r wine_program wine_baseline wine_poll <<<"$result"
fi

qt_program="" qt_baseline_time="" qt_poll=""
if [ -n "$run_qt" ]; then
  # --- Qt: a Wine prefix as the window reads it, written by hand ----------------------------
  # The window finds Weftpress in the prefix's registry file; the Wine prefix above keeps its
  # registry in the server's memory until the server ends, so the Qt window gets a prefix of
  # its own with Weftpress registered, and a configuration folder of its own.
  qt_prefix=$work/qt-prefix
  mkdir -p "$qt_prefix/drive_c/wfp" "$work/config" "$work/runtime"
  chmod 700 "$work/runtime"
  : >"$qt_prefix/drive_c/wfp/wfp.exe"
  printf '%s\n' 'WINE REGISTRY Version 2' '' '#arch=win64' '' \
    '[Software\\Wow6432Node\\Ostrand Software\\Weftpress 4] 1700000000' \
    '"FullPath"="C:\\wfp\\wfp.exe"' >"$qt_prefix/system.reg"

  note "Qt window on Xvfb: $qt against $qt_baseline, $rounds rounds"
  # Not in a subshell: our trap must see the measuring process to end it.
  export WINEPREFIX=$qt_prefix XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
  export QT_QPA_PLATFORM=xcb
  pairs "$qt_caption" "$(q "$qt")" "$(q "$qt_baseline") $(q "$baseline_caption")"
  read -r qt_program qt_baseline_time qt_poll <<<"$result"
fi

# --- report ---------------------------------------------------------------------------------
failures=0
secs() { awk -v s="$1" 'BEGIN { printf "%.3fs", s }'; }
row() { # LABEL PROGRAM BASELINE [SKIP_REASON]
  local label=$1 mine=$2 base=$3 ratio verdict
  if [ -z "$mine" ]; then
    printf '%-34s %10s %10s %7s %8s  %s\n' "$label" "" "" "" "<= ${target}x" SKIP
    return
  fi
  ratio=$(awk -v a="$mine" -v b="$base" 'BEGIN { printf "%.2f", a / b }')
  if awk -v r="$ratio" -v t="$target" 'BEGIN { exit !(r + 0 <= t + 0) }'; then
    verdict=PASS
  else
    verdict=FAIL
    failures=$((failures + 1))
  fi
  printf '%-34s %10s %10s %7s %8s  %s\n' "$label" "$(secs "$mine")" "$(secs "$base")" \
    "${ratio}x" "<= ${target}x" "$verdict"
}
polling=$(awk -v a="$wine_poll" -v b="$qt_poll" \
  'BEGIN { n = (a != "") + (b != ""); printf "%.1f", 1000 * (a + b) / n }')

echo
echo "Lintwick start-up benchmark: from the process's start to its window mapped on Xvfb $display"
echo "median of $rounds alternating rounds after one warm-up round; display polled every" \
  "${polling} ms on average; $(nproc) cores; $(date -u '+%Y-%m-%d %H:%M UTC')"
echo
printf '%-34s %10s %10s %7s %8s  %s\n' measure program baseline ratio target result
printf '%s\n' "------------------------------------------------------------------------------------"
if [ "$only" != qt ]; then
  row "native window under Wine" "$wine_program" "$wine_baseline"
fi
if [ "$only" != wine ]; then
  row "Qt window on Xvfb" "$qt_program" "$qt_baseline_time"
fi
echo
if [ -n "$run_wine" ]; then
  echo "native: $win32 (\"$win32_caption\") against $win32_baseline"
elif [ -n "$skip_wine" ]; then
  echo "native: SKIP, $skip_wine"
fi
if [ -n "$run_qt" ]; then
  echo "Qt:     $qt (\"$qt_caption\") against $qt_baseline"
elif [ -n "$skip_qt" ]; then
  echo "Qt:     SKIP, $skip_qt"
fi
echo
if [ "$failures" -gt 0 ]; then
  echo "$failures target(s) missed"
  exit 3
fi
echo "every target measured is met"
