#!/usr/bin/env bash
# Installs the Debian packages that building and testing Lintwick need. Idempotent, no prompts.
set -euo pipefail
packages=(cmake ninja-build g++ clang libclang-rt-14-dev zlib1g-dev libdeflate-dev libicu-dev libgtest-dev
  python3 python3-fonttools fonts-dejavu-core unzip zip libxml2-utils locales strace
  qt6-base-dev qt6-base-dev-tools libgl1-mesa-dev libfontconfig-dev xvfb xauth x11-utils zsh fish)
bash "$(dirname "$0")/install-packages.sh" "${packages[@]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
# A day-first locale for the regional time tests; generating one takes about a second.
if ! locale -a 2>/dev/null | grep -qi '^en_GB\.utf-\?8$'; then
  $sudo localedef -i en_GB -c -f UTF-8 en_GB.UTF-8
fi
