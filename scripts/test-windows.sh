#!/usr/bin/env bash
# The Windows build, checked here: installs the mingw-w64 cross compiler, zlib and GoogleTest for
# it and Wine; cross-builds the core, lintwick-cli and every core test with the windows preset;
# runs the tests under Wine in a fresh headless prefix. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$(date +%s)

packages=(cmake ninja-build g++ zlib1g-dev libicu-dev python3 g++-mingw-w64-x86-64-posix libz-mingw-w64-dev googletest
  wine wine64)
bash scripts/install-packages.sh "${packages[@]}"

# A prefix of our own, without a display: nothing may wait for a window or a dialog.
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/lintwick-wine.XXXXXX")
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
# The C locale is English (United States) to Wine, with the ANSI code page 1252: the tests expect
# that user locale whatever the machine's is.
export LC_ALL=C.UTF-8
cleanup() {
  wineserver -k 2>/dev/null || true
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

# The same book converted by the Linux and the Windows lintwick-cli gives the same project but
# for where and when it ran. The Linux one comes from the dev build when there is one.
linux_cli=build/dev/cli/lintwick-cli
compare() {
  if [ ! -x "$linux_cli" ]; then
    linux_cli=build/compare-host/cli/lintwick-cli
    cmake -S . -B build/compare-host -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DLINTWICK_BUILD_TESTS=OFF -DLINTWICK_QT_WINDOW=OFF >/dev/null &&
      cmake --build build/compare-host -j2 --target lintwick-cli
  fi
  python3 scripts/compare-conversions.py "$linux_cli" build/windows/cli/lintwick-cli.exe \
    samples/sample.epub
}

status=0
{ cmake --preset windows && cmake --build --preset windows -j2 && compare &&
  ctest --preset windows; } || status=$?
echo "test-windows: wall time $(($(date +%s) - started)) s"
exit $status
