#!/usr/bin/env bash
# Builds every artifact of a release into dist/: the Debian package, the Windows installer and the
# portable zip of the Windows programs, and SHA256SUMS over them. Installs what it needs; reuses
# build/windows when a Windows build is there (scripts/test-windows.sh makes one).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/setup.sh
bash scripts/install-packages.sh dpkg-dev help2man nsis zip \
  g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine wine64

version=$(sed -n 's/^project(Lintwick VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "package: no version in CMakeLists.txt" >&2; exit 1; }
dist=$root/dist
rm -rf "$dist"
mkdir -p "$dist"

# Linux: the release build with Debian's hardening flags, packaged by CPack.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
cmake --preset release -B build/package -DCMAKE_CXX_FLAGS="$cflags" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build build/package -j2
(cd build/package && cpack -G DEB -B "$root/build/package/cpack" >/dev/null)
cp build/package/cpack/lintwick_"$version"_amd64.deb "$dist/"

# Windows: the two programs, cross-built; the build runs its own tools under Wine, in a prefix of
# its own, also when it reuses an earlier build.
prefix=$(mktemp -d "${TMPDIR:-/tmp}/lintwick-package-wine.XXXXXX")
trap 'WINEPREFIX=$prefix wineserver -k 2>/dev/null || true; rm -rf "$prefix"' EXIT
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f build/windows/CMakeCache.txt ]; then
  cmake --preset windows >/dev/null
fi
# lintwick-cli.exe prints its PowerShell completion script at build time.
cmake --build --preset windows -j2 --target lintwick lintwick-cli lintwick_completion
programs=$root/build/windows/programs
rm -rf "$programs"
mkdir -p "$programs"
cp build/windows/app/win32/lintwick.exe build/windows/cli/lintwick-cli.exe \
  build/windows/cli/completion/lintwick-cli-completion.ps1 "$programs/"
x86_64-w64-mingw32-strip "$programs"/*.exe

portable=lintwick-$version-windows-x64
rm -rf "build/windows/$portable"
mkdir -p "build/windows/$portable"
cp "$programs"/* "build/windows/$portable/"
(cd build/windows && rm -f "$dist/$portable.zip" && zip -qX -r "$dist/$portable.zip" "$portable")

makensis -V2 -DVERSION="$version" -DPROGRAMS="$programs" -DICON="$root/resources/icons/lintwick.ico" \
  -DOUTFILE="$dist/lintwick-$version-setup.exe" installer/lintwick.nsi

(cd "$dist" && sha256sum -- *.deb *.exe *.zip >SHA256SUMS)
echo "Artifacts in dist/:"
(cd "$dist" && ls -l)
