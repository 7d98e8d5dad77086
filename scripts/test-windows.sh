#!/usr/bin/env bash
# The Windows build, checked here: installs the mingw-w64 cross compiler, zlib and GoogleTest for
# it, Wine and a virtual X server; cross-builds lintwick.exe, lintwick-cli and every test with the
# windows preset; runs the tests under Wine in a fresh prefix on a virtual display of its own,
# then the real lintwick.exe end to end with the stand-in Weftpress, and the Linux programs with
# the same stand-in under Wine. Exits non-zero on any failure; screenshots stay in
# build/windows/screenshots.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$(date +%s)

packages=(cmake ninja-build g++ zlib1g-dev libdeflate-dev libicu-dev python3 g++-mingw-w64-x86-64-posix libz-mingw-w64-dev googletest
  qt6-base-dev libgl1-mesa-dev libfontconfig-dev wine wine64 xvfb x11-utils xdotool imagemagick)
bash scripts/install-packages.sh "${packages[@]}"

# A prefix of our own, on a display of our own: the window's tests create real windows, and
# nothing may wait on the user's screen.
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/lintwick-wine.XXXXXX")
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset WAYLAND_DISPLAY
xvfb_pid=""
for display in $(seq 90 120); do
  [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ] && continue
  Xvfb ":$display" -screen 0 1280x800x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=":$display"
  for _ in $(seq 1 50); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
  done
  xdpyinfo >/dev/null 2>&1 && break
  kill "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
done
[ -n "$xvfb_pid" ] || { echo "test-windows: no virtual display could be started" >&2; exit 1; }
# The C locale is English (United States) to Wine, with the ANSI code page 1252: the tests expect
# that user locale whatever the machine's is.
export LC_ALL=C.UTF-8
cleanup() {
  wineserver -k 2>/dev/null || true
  [ -z "$xvfb_pid" ] || { kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; } || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
# One server for the whole run: a server that quits when idle can be quitting just as the next
# test connects to it. Wine's helper processes outlive the commands that start them; detached
# from our output, they cannot hold a pipe of the caller open.
wineserver -p </dev/null >/dev/null 2>&1
wineboot --init </dev/null >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
  </dev/null >/dev/null 2>&1
# No window manager runs on the display: Wine places, frames and activates its windows itself.
for value in Managed Decorated; do
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v $value /d N /f </dev/null >/dev/null 2>&1
done

# The Linux programs that work with Weftpress under Wine: those of the dev build when there is
# one, else a release build of the two made here.
linux_cli=build/dev/cli/lintwick-cli
linux_window=build/dev/app/qt/lintwick
linux_programs() {
  if [ ! -x "$linux_cli" ] || [ ! -x "$linux_window" ]; then
    linux_cli=build/linux-host/cli/lintwick-cli
    linux_window=build/linux-host/app/qt/lintwick
    cmake -S . -B build/linux-host -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DLINTWICK_BUILD_TESTS=OFF >/dev/null &&
      cmake --build build/linux-host -j2 --target lintwick-cli lintwick
  fi
}

# The same book, at the same place in the prefix's drive C:, converted by the Linux and the
# Windows lintwick-cli gives the same project but for when it ran and its GUIDs.
compare() {
  python3 scripts/compare-conversions.py "$linux_cli" build/windows/cli/lintwick-cli.exe \
    samples/sample.epub
}

# lintwick-cli check, the Linux one and the Windows one under Wine, agrees with the stand-in
# Weftpress on projects made on Linux and then damaged as projects in a catalogue get damaged.
check_against_standin() {
  python3 tests/cli/check_against_standin.py "$linux_cli" build/windows/cli/lintwick-cli.exe \
    build/windows/tests/weftpress_standin/weftpress_standin.exe samples/sample.epub
}

# lintwick-cli.exe prints the PowerShell completion script that the Linux lintwick-cli prints,
# with Windows line ends, and the build made the installer's copy of it the same way.
compare_completion() {
  local work status=0
  work=$(mktemp -d)
  "$linux_cli" completion powershell >"$work/linux.ps1"
  wine build/windows/cli/lintwick-cli.exe completion powershell </dev/null >"$work/windows.ps1"
  if grep -qv $'\r$' "$work/windows.ps1"; then
    echo "lintwick-cli.exe completion powershell: a line without a Windows line end" >&2
    status=1
  fi
  tr -d '\r' <"$work/windows.ps1" | diff "$work/linux.ps1" - >&2 || status=1
  cmp "$work/windows.ps1" build/windows/cli/completion/lintwick-cli-completion.ps1 >&2 || status=1
  rm -rf "$work"
  [ "$status" -eq 0 ] && echo "completion powershell: lintwick-cli.exe prints the Linux program's script"
  return "$status"
}

# The real program as a user runs it, and what it is made of.
end_to_end() {
  local exe=build/windows/app/win32/lintwick.exe
  bash tests/app/win32/end_to_end.sh "$exe" \
    build/windows/tests/weftpress_standin/weftpress_standin.exe samples/sample.epub \
    build/windows/screenshots
  # One file: nothing beside it but what every Windows has.
  local shipped="advapi32 comctl32 comdlg32 dwmapi gdi32 kernel32 msvcrt ole32 shell32 user32 uxtheme"
  local dlls
  dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\tDLL Name: //p' | tr 'A-Z' 'a-z')
  echo "lintwick.exe: $(stat -c %s "$exe") bytes; it loads:" $dlls
  for dll in $dlls; do
    case " $shipped " in
      *" ${dll%.dll} "*) ;;
      *) echo "lintwick.exe needs $dll, which Windows does not ship" >&2; return 1 ;;
    esac
  done
}

# Linux with Weftpress under Wine: the Qt window and lintwick-cli make projects that the
# stand-in, a Windows program, finds whole.
linux_end_to_end() {
  bash tests/app/qt/end_to_end_wine.sh "$linux_window" "$linux_cli" \
    build/windows/tests/weftpress_standin/weftpress_standin.exe samples/sample.epub \
    build/windows/screenshots
}

# Wine's desktop process for the whole run, started away from the tests' output pipes
# (tests/app/win32/hold_desktop.cpp says why).
hold_desktop() {
  wine build/windows/tests/app/win32/hold_desktop.exe </dev/null >/dev/null 2>&1 &
  for _ in $(seq 1 100); do
    xwininfo -root -children 2>/dev/null | grep -q '"explorer.exe"' && break
    sleep 0.1
  done
}

# On a loaded machine Wine now and then fails to start a test program at all (no output, a few
# hundredths of a second): a failed test runs once more, and one that fails in its own right
# fails again, with its output shown.
status=0
{ cmake --preset windows && cmake --build --preset windows -j2 && linux_programs && compare && check_against_standin && compare_completion &&
  hold_desktop && ctest --preset windows --repeat until-pass:2 --output-on-failure &&
  end_to_end && linux_end_to_end; } || status=$?
echo "test-windows: wall time $(($(date +%s) - started)) s"
exit $status
