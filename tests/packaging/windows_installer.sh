#!/usr/bin/env bash
# The Windows installer under Wine, in a fresh prefix, as a user without administrator rights
# runs it: a silent install (/S) puts the programs, lintwick-cli's PowerShell completion, the
# Start-menu shortcut and the registry values of "Open with" and of the uninstall entry in place;
# the installed lintwick-cli.exe converts the sample book; the silent uninstaller then leaves the
# prefix's files and the user's registry as they were before the install. Run after
# scripts/package.sh.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
setup=$(ls "$root"/dist/lintwick-*-setup.exe)
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/lintwick-installer.XXXXXX")
# Wine's menu builder would copy the Start-menu shortcut into this machine's own desktop menus.
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Silent means no window at all: no display is offered.
unset DISPLAY WAYLAND_DISPLAY
work=$(mktemp -d)
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX" "$work"
}
trap cleanup EXIT

fail() {
  echo "windows installer: $*" >&2
  exit 1
}

# Everything below drive C:, by path. Left out: the copy of itself that an NSIS uninstaller runs
# from, in the user's Temp folder, which Windows deletes at its next start.
prefix_files() {
  (cd "$WINEPREFIX/drive_c" && find . | grep -v '^\./users/[^/]*/Temp/~nsu[^/]*\.tmp' |
    LC_ALL=C sort)
}
# The user's registry as keys and values, without Wine's time stamps. The server writes its
# registry to the files when it ends.
user_registry() {
  wineserver -k 2>/dev/null || true
  wineserver -w
  sed -e '/^#time=/d' -e '/^$/d' -e 's/^\(\[.*\]\) [0-9]*$/\1/' "$WINEPREFIX/user.reg" |
    LC_ALL=C sort
}
# The data of value $2 of key $1 ("(Default)" for the key's default value), as reg prints it.
query() {
  local selector=(/v "$2")
  [ "$2" = "(Default)" ] && selector=(/ve)
  { wine reg query "$1" "${selector[@]}" 2>/dev/null || true; } | tr -d '\r' |
    sed -n "s/^    $2    REG_[A-Z_]*    //p"
}

wineboot --init >/dev/null 2>&1
wineserver -w
prefix_files >"$work/files-before.txt"
user_registry >"$work/registry-before.txt"

wine "$setup" /S </dev/null >/dev/null 2>&1
wineserver -w
user=$(basename "$(ls -d "$WINEPREFIX"/drive_c/users/* | grep -v '/Public$' | head -n 1)")
installed="$WINEPREFIX/drive_c/users/$user/AppData/Local/Programs/Lintwick"
windows_installed="C:\\users\\$user\\AppData\\Local\\Programs\\Lintwick"
for file in lintwick.exe lintwick-cli.exe lintwick-cli-completion.ps1 uninstall.exe; do
  [ -f "$installed/$file" ] || fail "$installed/$file is missing"
done
shortcut="$WINEPREFIX/drive_c/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Lintwick.lnk"
[ -f "$shortcut" ] || fail "no Start-menu shortcut at $shortcut"
# The completion script is the one the installed lintwick-cli.exe prints (a file, not a pipe:
# Wine's server would hold a pipe open).
wine "$installed/lintwick-cli.exe" completion powershell </dev/null >"$work/printed.ps1"
cmp "$work/printed.ps1" "$installed/lintwick-cli-completion.ps1" >&2 ||
  fail "lintwick-cli-completion.ps1 is not what lintwick-cli.exe completion powershell prints"
echo "installed: the two programs, the PowerShell completion script and the uninstaller in $windows_installed, the Start-menu shortcut"

open_command="\"$windows_installed\\lintwick.exe\" \"%1\""
expect_value() { # key, value name, expected data
  local got
  got=$(query "$1" "$2")
  [ "$got" = "$3" ] || fail "$1 $2 is '$got', not '$3'"
}
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Lintwick'
expect_value 'HKCU\Software\Classes\Lintwick.epub\shell\open\command' '(Default)' "$open_command"
expect_value 'HKCU\Software\Classes\Applications\lintwick.exe\shell\open\command' '(Default)' \
  "$open_command"
wine reg query 'HKCU\Software\Classes\.epub\OpenWithProgids' 2>/dev/null | tr -d '\r' |
  grep -q 'Lintwick.epub' || fail "Lintwick.epub is not among the program ids that open .epub"
expect_value "$uninstall_key" DisplayName Lintwick
expect_value "$uninstall_key" Publisher "Ostrand Software"
expect_value "$uninstall_key" UninstallString "\"$windows_installed\\uninstall.exe\""
expect_value "$uninstall_key" QuietUninstallString "\"$windows_installed\\uninstall.exe\" /S"
version=$(sed -n 's/^project(Lintwick VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
expect_value "$uninstall_key" DisplayVersion "$version"
echo "registry: Open with for .epub and the uninstall entry, for this user"

# The installed command line at work; its book and results are the user's, not the installer's.
books="$WINEPREFIX/drive_c/Books"
mkdir -p "$books"
cp samples/sample.epub "$books/sample.epub"
wine "$installed/lintwick-cli.exe" convert 'C:\Books\sample.epub' --quiet </dev/null ||
  fail "the installed lintwick-cli.exe failed to convert the sample book"
python3 -c 'import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); assert z.testzip() is None' \
  "$books/sample.wfpx" || fail "the installed lintwick-cli.exe wrote no sound project"
echo "lintwick-cli.exe convert: project and source folder written"
rm -rf "$books"

wine "$installed/uninstall.exe" /S </dev/null >/dev/null 2>&1
wineserver -w
prefix_files >"$work/files-after.txt"
user_registry >"$work/registry-after.txt"
diff "$work/files-before.txt" "$work/files-after.txt" >&2 ||
  fail "the prefix's files differ after the uninstall"
diff "$work/registry-before.txt" "$work/registry-after.txt" >&2 ||
  fail "the user's registry differs after the uninstall"
echo "uninstalled: the prefix's $(wc -l <"$work/files-before.txt") files and folders and the user's registry are as before the install"
