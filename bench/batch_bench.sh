#!/usr/bin/env bash
# A whole catalogue at once: `lintwick-cli convert` of many books against a shell loop of
# single conversions and against `xargs -P` of them.
#
#   bash bench/batch_bench.sh
#
# Two catalogues: 200 books of 20 chapters and 20 books of 1,000 chapters (copies of one
# generated book under other names). Each command converts the whole catalogue beside its books,
# after its own untimed cleaning; the median of BENCH_ROUNDS (default 5) alternating rounds.
# Then the peak memory of `convert -j 2` of the catalogue against one book's.
#
# Environment: LINTWICK_CLI (another build, not rebuilt), BENCH_ROUNDS.
# Exit status: 0 when every target passes, 3 when any fails, 1 on errors.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
die() { echo "batch_bench: $*" >&2; exit 1; }
note() { echo "== $*" >&2; }

standin=""
if [ -n "${LINTWICK_CLI:-}" ]; then
  standin=$(realpath "$(command -v "$LINTWICK_CLI")") || die "LINTWICK_CLI is not an executable"
fi
cd "$root"
rounds=${BENCH_ROUNDS:-5}
out=bench/out
cores=$(nproc)
mkdir -p "$out"
for tool in python3 xargs /usr/bin/time; do
  command -v "$tool" >/dev/null || die "$tool is needed"
done

if [ -n "$standin" ]; then
  cli=$standin
else
  [ -f build/release/CMakeCache.txt ] || cmake --preset release >&2
  cmake --build --preset release --target lintwick-cli >&2 || die "the release build failed"
  cli=$root/build/release/cli/lintwick-cli
fi

# catalogue NAME CHAPTERS COUNT: COUNT copies of a generated book in bench/out/NAME/.
catalogue() {
  local folder=$out/$1 book=$out/$1.model.epub
  [ -f "$book" ] || python3 bench/make_book.py --seed 1 --chapters "$2" -o "$book"
  if [ "$(ls "$folder"/*.epub 2>/dev/null | wc -l)" != "$3" ]; then
    rm -rf "$folder" && mkdir -p "$folder"
    for i in $(seq -w 1 "$3"); do cp "$book" "$folder/Book$i.epub"; done
  fi
}
catalogue batch20 20 200
catalogue batch1k 1000 20

q() { printf '%q' "$1"; }

# measure NAME: "batch loop xargs" medians in seconds for the catalogue NAME.
measure() {
  local folder=$root/$out/$1
  local clean="rm -rf $(q "$folder")/*.wfpx $(q "$folder")/*Source"
  note "$1: convert of all against a loop and xargs -P$cores, $rounds rounds"
  python3 bench/timeit_pairs.py --rounds "$rounds" --settle sync \
    --before "$clean" --before "$clean" --before "$clean" \
    "$(q "$cli") convert --quiet $(q "$folder")/*.epub" \
    "for b in $(q "$folder")/*.epub; do $(q "$cli") convert \"\$b\" --quiet || exit 1; done" \
    "printf '%s\\0' $(q "$folder")/*.epub | xargs -0 -n1 -P$cores $(q "$cli") convert --quiet" |
    paste -sd' '
}

# peak_kb COMMAND...: the peak resident memory in KB, the largest of three runs.
peak_kb() {
  local max=0 kb
  for _ in 1 2 3; do
    rm -rf "$out"/batch*/*.wfpx "$out"/batch*/*Source
    /usr/bin/time -f %M -o "$out/rss" "$@" >/dev/null
    kb=$(cat "$out/rss")
    [ "$kb" -gt "$max" ] && max=$kb
  done
  echo "$max"
}

failed=0
row() { # LABEL VALUE LIMIT
  local verdict=PASS
  awk -v v="$2" -v l="$3" 'BEGIN { exit !(v <= l) }' || { verdict=FAIL; failed=1; }
  printf '%-44s %8s  <= %-5s %s\n' "$1" "$2" "$3" "$verdict"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

results=()
for name in batch20 batch1k; do
  read -r batch loop xargs_time <<<"$(measure "$name")"
  single=$(peak_kb "$cli" convert --quiet "$out/$name/Book$( [ "$name" = batch20 ] && echo 001 || echo 01).epub")
  jobs2=$(peak_kb "$cli" convert --quiet -j 2 "$out/$name"/*.epub)
  results+=("$name $batch $loop $xargs_time $single $jobs2")
done
rm -rf "$out"/batch*/*.wfpx "$out"/batch*/*Source "$out/rss"

echo
printf '%-10s %10s %10s %10s %12s %12s\n' catalogue "convert" "loop" "xargs" "RSS 1 book" "RSS -j 2"
for line in "${results[@]}"; do
  read -r name batch loop xargs_time single jobs2 <<<"$line"
  printf '%-10s %9.3fs %9.3fs %9.3fs %9.1f MB %9.1f MB\n' "$name" "$batch" "$loop" "$xargs_time" \
    "$(awk -v k="$single" 'BEGIN { print k / 1024 }')" "$(awk -v k="$jobs2" 'BEGIN { print k / 1024 }')"
done
echo
for line in "${results[@]}"; do
  read -r name batch loop xargs_time single jobs2 <<<"$line"
  row "$name: convert of all / loop" "$(ratio "$batch" "$loop")" 0.6
  row "$name: convert of all / xargs -P$cores" "$(ratio "$batch" "$xargs_time")" 1.0
  row "$name: peak RSS -j 2 / one book" "$(ratio "$jobs2" "$single")" 2.0
done
[ "$failed" = 0 ] || exit 3
