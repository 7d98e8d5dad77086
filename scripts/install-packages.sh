#!/usr/bin/env bash
# Installs the Debian packages named as arguments that are not installed yet. Idempotent, no
# prompts; uses sudo when not run as root.
set -euo pipefail
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
missing=()
for p in "$@"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Another package manager at work (an upgrade running in the background, say) holds a lock:
# wait for it, up to ten minutes, instead of failing at once. apt-get install waits by itself when
# asked to; apt-get update does not, so it is tried again.
update_package_lists() {
  local output
  for attempt in $(seq 1 60); do
    if output=$($sudo apt-get update -qq 2>&1); then return 0; fi
    grep -q "Could not get lock" <<<"$output" || break
    [ "$attempt" -eq 1 ] && echo "Waiting for another package manager to finish..." >&2
    sleep 10
  done
  echo "$output" >&2
  return 1
}
if [ ${#missing[@]} -gt 0 ]; then
  update_package_lists
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
    --no-install-recommends "${missing[@]}"
fi
