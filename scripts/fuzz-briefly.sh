#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a short while (default 30 s) from
# the test books as seeds. Exits non-zero when a target finds a crash; its log is printed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-30}"
cmake --preset fuzz > /dev/null
cmake --build --preset fuzz > /dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for target in build/fuzz/fuzz/*_fuzz; do
  name=$(basename "$target")
  mkdir -p "$work/$name"
  seeds=(tests/data/real samples)
  [ -d "fuzz/seeds/$name" ] && seeds=("fuzz/seeds/$name")
  if (cd "$work" && "$OLDPWD/$target" -max_total_time="$seconds" -max_len=200000 \
        -rss_limit_mb=2048 "$work/$name" "${seeds[@]/#/$OLDPWD/}" > "$work/$name.log" 2>&1); then
    echo "fuzz $name: $(grep -o 'Done [0-9]* runs' "$work/$name.log" || echo done) in ${seconds}s, no crash"
  else
    tail -40 "$work/$name.log"
    echo "fuzz $name: FAILED"
    exit 1
  fi
done
