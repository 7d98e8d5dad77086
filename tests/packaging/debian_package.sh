#!/usr/bin/env bash
# The Debian package, installed on this machine as a user installs it: apt-get installs
# dist/lintwick_*.deb; the installed lintwick-cli converts the sample book; the installed window,
# started on a virtual display with a book on its command line, shows it opened and converts it
# at a click on "2) Convert"; bash, zsh and fish find lintwick-cli's completion; apt-get purge then leaves none of the package's files (the file
# lists of the system before the install and after the purge are compared). Run as root, after
# scripts/package.sh. Screenshots go to build/package/screenshots.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
bash scripts/install-packages.sh xvfb x11-utils xdotool imagemagick lintian desktop-file-utils \
  appstream bash-completion zsh fish
deb=$(ls "$root"/dist/lintwick_*_amd64.deb)
shots=$root/build/package/screenshots
mkdir -p "$shots"
work=$(mktemp -d)
pid=""
xvfb_pid=""
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "debian package: $*" >&2
  [ -z "${DISPLAY:-}" ] || import -window root "$shots/failure.png" 2>/dev/null || true
  exit 1
}

# Every file, folder and link of the system that a package may own, by path.
system_files() {
  find /usr /etc /opt /var/lib \( -path /var/lib/apt/lists -o -path /var/lib/dpkg \) -prune \
    -o -print 2>/dev/null | sort
}

# --- What the package holds, checked by Debian's own tools ----------------------------------
lintian_status=0
lintian_output=$(lintian --fail-on error,warning "$deb" 2>&1) || lintian_status=$?
grep -v 'running with root privileges' <<<"$lintian_output" || true
[ "$lintian_status" -eq 0 ] || fail "lintian finds errors or warnings"
dpkg-deb --fsys-tarfile "$deb" | tar -x -C "$work" ./usr/share
desktop-file-validate "$work/usr/share/applications/lintwick.desktop" ||
  fail "desktop-file-validate refuses the desktop entry"
appstreamcli validate --no-net "$work"/usr/share/metainfo/*.metainfo.xml ||
  fail "appstreamcli refuses the metainfo"
rm -rf "$work/usr"
echo "lintian, desktop-file-validate, appstreamcli validate: no errors, no warnings"

# --- Install --------------------------------------------------------------------------------
if dpkg-query -W lintwick >/dev/null 2>&1; then
  fail "lintwick is installed already; purge it first (apt-get purge lintwick)"
fi
system_files >"$work/before.txt"
DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq "$deb" \
  >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; fail "apt-get install failed"; }
echo "installed: $(dpkg-query -W -f='${Package} ${Version}' lintwick)"
for file in /usr/bin/lintwick /usr/bin/lintwick-cli /usr/share/applications/lintwick.desktop \
  /usr/share/icons/hicolor/48x48/apps/lintwick.png /usr/share/man/man1/lintwick-cli.1.gz; do
  [ -e "$file" ] || fail "$file is missing"
done
grep -q '^MimeType=application/epub+zip;$' /usr/share/applications/lintwick.desktop ||
  fail "the desktop entry does not offer Lintwick for EPUB books"

# --- The shells' completion, where each shell looks for it ----------------------------------
for script in /usr/share/bash-completion/completions/lintwick-cli \
  /usr/share/zsh/vendor-completions/_lintwick-cli \
  /usr/share/fish/vendor_completions.d/lintwick-cli.fish; do
  [ -f "$script" ] || fail "$script is missing"
done
found=$(bash --norc -c 'source /usr/share/bash-completion/bash_completion &&
  _completion_loader lintwick-cli; complete -p lintwick-cli' 2>&1) || true
[ "$found" = "complete -F _lintwick_cli lintwick-cli" ] ||
  fail "bash's completion loader does not find lintwick-cli's: $found"
# The shells keep their own files in HOME: the work folder's.
found=$(HOME=$work zsh -fc 'autoload -Uz compinit && compinit -u -d "$HOME/zcompdump" &&
  print -r -- $_comps[lintwick-cli]' 2>&1) || true
[ "$found" = "_lintwick-cli" ] || fail "zsh's compinit does not find lintwick-cli's completion: $found"
found=$(HOME=$work fish -c "complete -C 'lintwick-cli convert --toc-titles '" 2>&1 | sort | xargs) ||
  true
[ "$found" = "files nav" ] || fail "fish does not complete lintwick-cli's --toc-titles: $found"
echo "completion: bash, zsh and fish find lintwick-cli's"

# --- The command line -----------------------------------------------------------------------
cp samples/sample.epub "$work/cli.epub"
/usr/bin/lintwick-cli convert "$work/cli.epub" --quiet
python3 -c 'import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); assert z.testzip() is None' \
  "$work/cli.wfpx" || fail "the installed lintwick-cli wrote no sound project"
[ -d "$work/cliSource" ] || fail "the installed lintwick-cli wrote no source folder"
echo "lintwick-cli convert: project and source folder written"

# --- The window -----------------------------------------------------------------------------
# A display of our own; the server picks a free number itself.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 30 display <"$work/display" || fail "the virtual X server did not start"
export DISPLAY=":$display"
unset WAYLAND_DISPLAY
source tests/app/window_waits.sh

# Weftpress registered in a prefix of our own, so that no warning comes first.
prefix=$work/prefix
mkdir -p "$prefix/drive_c/Program Files (x86)/Weftpress 4"
: >"$prefix/drive_c/Program Files (x86)/Weftpress 4/wfp.exe"
printf '%s\n' 'WINE REGISTRY Version 2' '' '#arch=win64' '' \
  '[Software\\Wow6432Node\\Ostrand Software\\Weftpress 4] 1700000000' \
  '"FullPath"="C:\\Program Files (x86)\\Weftpress 4\\wfp.exe"' >"$prefix/system.reg"
cp samples/sample.epub "$work/window.epub"
(cd "$work" && WINEPREFIX=$prefix exec /usr/bin/lintwick window.epub) >"$work/window.log" 2>&1 &
pid=$!
wait_for_window "Lintwick with Weftpress"
sleep 0.5
import -window root "$shots/deb-window-with-book.png"
window=$(window_named "Lintwick with Weftpress")
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + 473)) $((Y + 24)) click 1
wait_for_window "Lintwick"
[ -f "$work/window.wfpx" ] || fail "no project after Convert: the book named on the command line was not opened"
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=""
echo "window: the book named on its command line opened; Convert wrote its project"

# --- Purge ----------------------------------------------------------------------------------
DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 purge -y -qq lintwick \
  >"$work/purge.log" 2>&1 || { cat "$work/purge.log" >&2; fail "apt-get purge failed"; }
system_files >"$work/after.txt"
if ! diff "$work/before.txt" "$work/after.txt" >"$work/left.txt"; then
  cat "$work/left.txt" >&2
  fail "the system's files differ after the purge"
fi
echo "apt-get purge: the system's file list is as before the install ($(wc -l <"$work/before.txt") entries)"
