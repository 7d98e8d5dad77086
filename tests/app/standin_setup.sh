# What the end-to-end scripts under Wine share: the prefix's book folder with the sample book in
# it, the stand-in Weftpress installed and registered where the window looks for it, the failure
# with a screenshot, and the window waits. Sourced by tests/app/win32/end_to_end.sh and
# tests/app/qt/end_to_end_wine.sh once they have set
#   script   how a failure names the script
#   standin  the stand-in's program
#   sample   the sample book
#   shots    the folder of screenshots
# with DISPLAY naming the virtual display and WINEPREFIX a prefix of the run.
: "${WINEPREFIX:?}" "${DISPLAY:?}" "${script:?}" "${standin:?}" "${sample:?}" "${shots:?}"
mkdir -p "$shots"

books="$WINEPREFIX/drive_c/Books"
weftpress_folder="$WINEPREFIX/drive_c/Program Files (x86)/Weftpress 4"
weftpress_key='HKLM\SOFTWARE\Ostrand Software\Weftpress 4'

fail() {
  echo "$script: $*" >&2
  import -window root "$shots/failure.png" 2>/dev/null || true
  exit 1
}

source "$(dirname "${BASH_SOURCE[0]}")/window_waits.sh"

# The sample book at C:\Books\sample.epub with nothing of an earlier run beside it, and the
# stand-in at C:\Program Files (x86)\Weftpress 4\wfp.exe, registered in the 32-bit view.
install_standin() {
  mkdir -p "$books" "$weftpress_folder"
  cp "$sample" "$books/sample.epub"
  cp "$standin" "$weftpress_folder/wfp.exe"
  rm -rf "$books/sampleSource" "$books/sample.wfpx" "$books/report.txt"
  wine reg add "$weftpress_key" /v FullPath /d 'C:\Program Files (x86)\Weftpress 4\wfp.exe' /f /reg:32 \
    </dev/null >/dev/null 2>&1
}

# Waits for the stand-in's report at $1 and checks it.
check_report() {
  for _ in $(seq 1 600); do
    [ -f "$1" ] && break
    sleep 0.1
  done
  [ -f "$1" ] || fail "no report of the stand-in at $1"
  cat "$1"
  grep -qx 'result: all paths exist' "$1" || fail "the stand-in found a missing path"
}
