#!/usr/bin/env bash
# Lintwick's speed and memory benchmark.
#
#   bash bench/run_bench.sh
#
# Builds the release preset, generates the benchmark books into bench/out/ when they are missing,
# then times `lintwick-cli extract` and `convert` against `unzip` (which never waits for the disk),
# against `unzip` followed by `sync -f` (the same durability as Lintwick's), and beside a
# neighbour writing 2 GB to the same file system against a program that writes the same files
# and flushes exactly those; `lintwick-cli info` against calibre's `ebook-meta`; measures peak
# memory, and prints a table of the targets with PASS or FAIL.
#
# Environment:
#   LINTWICK_CLI   the program to measure instead of build/release/cli/lintwick-cli (no build
#                  then), such as another build of it
#   BENCH_ROUNDS   measured rounds per comparison (default 7); the median is reported
#
# Exit status: 0 when every target passes, 3 when any fails, 1 on errors.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

die() { echo "run_bench: $*" >&2; exit 1; }
note() { echo "== $*" >&2; }

# A given program's path is taken relative to the caller's folder, so resolve it before moving.
standin=""
if [ -n "${LINTWICK_CLI:-}" ]; then
  standin=$(command -v "$LINTWICK_CLI" || true)
  [ -n "$standin" ] || die "LINTWICK_CLI=$LINTWICK_CLI is not an executable"
  standin=$(realpath "$standin")
fi
cd "$root"

rounds=${BENCH_ROUNDS:-7}
out=bench/out
work=$out/run # the extraction folders; below bench/out so that all are on one file system

for tool in python3 unzip /usr/bin/time; do
  command -v "$tool" >/dev/null || die "$tool is needed (GNU time is the package 'time')"
done

# --- the program under test ------------------------------------------------------------------
if [ -n "$standin" ]; then
  cli=$standin
  note "measuring the stand-in $cli"
else
  if [ ! -f build/release/CMakeCache.txt ]; then
    cmake --preset release >&2 || die "configuring the release preset failed"
  fi
  cmake --build --preset release --target lintwick-cli yardstick >&2 || die "the release build failed"
  cli=$root/build/release/cli/lintwick-cli
  [ -x "$cli" ] || die "$cli was not built; $hint"
fi

# --- the books -------------------------------------------------------------------------------
mkdir -p "$out"
make_book() { # name, then make_book.py arguments
  local path=$out/$1.epub
  shift
  if [ ! -f "$path" ]; then
    note "generating $path"
    python3 bench/make_book.py --seed 1 "$@" -o "$path"
  fi
}
make_book ch20 --chapters 20
make_book ch1k --chapters 1000
make_book ch10k --chapters 10000
make_book ch50k --chapters 50000
make_book img300 --chapters 10 --image-mb 300 --images 300
# The yardstick's bundles: the files extracting a book writes, ready to be written.
for name in ch20 ch10k ch50k; do
  [ -f "$out/$name.bundle.data" ] || python3 bench/make_bundle.py "$out/$name.epub" "$out/$name.bundle"
done
yardstick=$root/build/release/bench/yardstick

# --- measuring helpers -----------------------------------------------------------------------
q() { printf '%q' "$1"; }

# pairs PREPARATION COMMAND [PREPARATION COMMAND ...]: prints the medians (one per line) of the
# commands, run in alternating rounds, each after its own untimed preparation.
pairs() {
  local befores=() commands=()
  while [ $# -ge 2 ]; do
    befores+=(--before "$1")
    commands+=("$2")
    shift 2
  done
  [ $# -eq 0 ] || die "pairs: a preparation without its command"
  python3 bench/timeit_pairs.py --rounds "$rounds" --settle sync "${befores[@]}" "${commands[@]}"
}

# extract_vs_unzip BOOK [with_bsdtar]: sets `result` to "lintwick unzip [bsdtar]" medians in
# seconds. Every command's output folder is emptied untimed before it runs: deleting a tree of
# thousands of files costs more than writing it and would blur both times alike.
extract_vs_unzip() {
  local book=$out/$1.epub with_bsdtar=${2:-}
  local runs=(
    "rm -rf $(q "$work/a")" "$(q "$cli") extract $(q "$book") --source $(q "$work/a")"
    "rm -rf $(q "$work/b")" "unzip -qo $(q "$book") -d $(q "$work/b")"
  )
  if [ -n "$with_bsdtar" ]; then
    runs+=("rm -rf $(q "$work/c") && mkdir $(q "$work/c")" "bsdtar -xf $(q "$book") -C $(q "$work/c")")
  fi
  note "extract $1: lintwick vs unzip${with_bsdtar:+ vs bsdtar}, $rounds rounds"
  result=$(pairs "${runs[@]}" | paste -sd' ')
  check_output "$1"
}

# extract_vs_yardstick BOOK: sets `result` to "lintwick yardstick" medians: the extraction
# against creating the same files from their bytes.
extract_vs_yardstick() {
  local book=$out/$1.epub
  note "extract $1: lintwick vs the yardstick, $rounds rounds"
  result=$(pairs \
    "rm -rf $(q "$work/a")" "$(q "$cli") extract $(q "$book") --source $(q "$work/a")" \
    "rm -rf $(q "$work/y")" "$(q "$yardstick") $(q "$out/$1.bundle") $(q "$work/y")" |
    paste -sd' ')
}

# durable_vs_unzip_sync COMMAND BOOK: sets `result` to "lintwick unzip+sync" medians: Lintwick,
# whose data is durable when it ends, against unzip followed by a flush of the file system it
# wrote to, which is then as durable.
durable_vs_unzip_sync() {
  local command=$1 book=$out/$2.epub lintwick
  if [ "$command" = convert ]; then
    lintwick="$(q "$cli") convert $(q "$book") --source $(q "$work/a") --project $(q "$work/p.wfpx") --quiet"
  else
    lintwick="$(q "$cli") extract $(q "$book") --source $(q "$work/a")"
  fi
  note "$command $2: lintwick vs unzip and sync -f, $rounds rounds"
  result=$(pairs     "rm -rf $(q "$work/a") $(q "$work/p.wfpx")" "$lintwick"     "rm -rf $(q "$work/b")" "unzip -qo $(q "$book") -d $(q "$work/b") && sync -f $(q "$work/b")" |
    paste -sd' ')
}

# beside_a_neighbour BOOK: sets `result` to "lintwick yardstick" medians of converting BOOK and
# of writing its files with exactly those flushed (yardstick --flush), while another process
# writes 2 GB after 2 GB to the same file system.
beside_a_neighbour() {
  local book=$out/$1.epub neighbour
  note "convert $1 beside a neighbour writing 2 GB: lintwick vs the flushing yardstick, $rounds rounds"
  ( while :; do dd if=/dev/zero of="$work/neighbour" bs=1M count=2048 status=none; done ) &
  neighbour=$!
  sleep 2
  result=$(pairs     "rm -rf $(q "$work/a") $(q "$work/p.wfpx")"     "$(q "$cli") convert $(q "$book") --source $(q "$work/a") --project $(q "$work/p.wfpx") --quiet"     "rm -rf $(q "$work/y")" "$(q "$yardstick") --flush $(q "$out/$1.bundle") $(q "$work/y")" |
    paste -sd' ')
  kill "$neighbour" 2>/dev/null || true
  wait "$neighbour" 2>/dev/null || true
  rm -f "$work/neighbour"
}

# convert_vs_unzip BOOK: sets `result` to "lintwick unzip" medians of a whole conversion (the
# extraction and the project archive) against unzip's extraction.
convert_vs_unzip() {
  local book=$out/$1.epub
  note "convert $1: lintwick vs unzip, $rounds rounds"
  result=$(pairs \
    "rm -rf $(q "$work/a") $(q "$work/p.wfpx")" \
    "$(q "$cli") convert $(q "$book") --source $(q "$work/a") --project $(q "$work/p.wfpx") --quiet" \
    "rm -rf $(q "$work/b")" "unzip -qo $(q "$book") -d $(q "$work/b")" | paste -sd' ')
}

# Lintwick writes the manifest files below the source folder, relative to the package document
# (OEBPS/); unzip writes the whole archive. Compare the two trees where they should agree.
check_output() {
  if diff -rq -x content.opf "$work/a" "$work/b/OEBPS" >/dev/null 2>&1; then
    checks+=("$1: same files and bytes as unzip's OEBPS/ (content.opf aside)")
  else
    checks+=("$1: output DIFFERS from unzip's OEBPS/")
  fi
}

# peak_rss_mb BOOK: sets `result` to the peak resident memory in MB of one `extract` of BOOK,
# the largest of three runs.
peak_rss_mb() {
  local book=$out/$1.epub command=${2:-extract} kb max=0
  note "peak memory of $command $1"
  for _ in 1 2 3; do
    rm -rf "$work/a" "$work/p.wfpx"
    if [ "$command" = convert ]; then
      /usr/bin/time -f %M -o "$work/rss" "$cli" convert "$book" --source "$work/a" \
        --project "$work/p.wfpx" --quiet >/dev/null
    else
      /usr/bin/time -f %M -o "$work/rss" "$cli" extract "$book" --source "$work/a" >/dev/null
    fi
    kb=$(tail -n 1 "$work/rss")
    if [ "$kb" -gt "$max" ]; then max=$kb; fi
  done
  result=$(awk -v kb="$max" 'BEGIN { printf "%.1f", kb / 1024 }')
}

# --- measurements ----------------------------------------------------------------------------
mkdir -p "$work"
checks=()
have_bsdtar=$(command -v bsdtar >/dev/null && echo yes || true)
have_ebook_meta=$(command -v ebook-meta >/dev/null && echo yes || true)

extract_vs_unzip ch1k; read -r l1k u1k <<<"$result"
extract_vs_unzip ch10k; read -r l10k u10k <<<"$result"
extract_vs_unzip ch50k; read -r l50k u50k <<<"$result"
extract_vs_unzip img300 "$have_bsdtar"; read -r limg uimg bimg <<<"$result"
extract_vs_yardstick ch10k; read -r y10k ys10k <<<"$result"
extract_vs_yardstick ch50k; read -r y50k ys50k <<<"$result"
convert_vs_unzip ch10k; read -r c10k cu10k <<<"$result"
convert_vs_unzip ch50k; read -r c50k cu50k <<<"$result"
durable_vs_unzip_sync convert ch20; read -r d20 ds20 <<<"$result"
durable_vs_unzip_sync extract ch10k; read -r d10k ds10k <<<"$result"
durable_vs_unzip_sync convert ch50k; read -r d50k ds50k <<<"$result"
durable_vs_unzip_sync extract img300; read -r dimg dsimg <<<"$result"
beside_a_neighbour ch20; read -r n20 ny20 <<<"$result"

linfo="" cinfo=""
if [ -n "$have_ebook_meta" ]; then
  note "info ch50k: lintwick vs ebook-meta, $rounds rounds"
  result=$(pairs : "$(q "$cli") info $(q "$out/ch50k.epub")" : "ebook-meta $(q "$out/ch50k.epub")" |
    paste -sd' ')
  read -r linfo cinfo <<<"$result"
fi

peak_rss_mb ch20; rss20=$result
peak_rss_mb img300; rssimg=$result
peak_rss_mb ch50k; rss50k=$result
peak_rss_mb ch50k convert; rssc50k=$result
rm -rf "$work"

# --- report ----------------------------------------------------------------------------------
failures=0
# row LABEL LINTWICK REFERENCE VALUE UNIT OP LIMIT: one line of the table, PASS when VALUE OP
# LIMIT holds (OP is <= or <); empty VALUE gives SKIP.
row() {
  local label=$1 mine=$2 ref=$3 value=$4 unit=$5 op=$6 limit=$7 verdict
  if [ -z "$value" ]; then
    verdict=SKIP
  elif awk -v v="$value" -v l="$limit" -v op="$op" \
      'BEGIN { exit !((op == "<=") ? (v + 0 <= l + 0) : (v + 0 < l + 0)) }'; then
    verdict=PASS
  else
    verdict=FAIL
    failures=$((failures + 1))
  fi
  printf '%-34s %11s %11s %10s %11s  %s\n' "$label" "$mine" "$ref" "${value:+$value$unit}" \
    "$op $limit$unit" "$verdict"
}
ratio() { [ -n "$1" ] && [ -n "$2" ] && awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
secs() { [ -n "$1" ] && awk -v s="$1" 'BEGIN { printf "%.3fs", s }'; }
diffmb() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", a - b }'; }

echo
echo "Lintwick benchmark: $cli"
echo "median of $rounds alternating rounds; $(nproc) cores; $(date -u '+%Y-%m-%d %H:%M UTC')"
echo
printf '%-34s %11s %11s %10s %11s  %s\n' "measure" "measured" "baseline" "value" "target" \
  "result"
printf '%s\n' "--------------------------------------------------------------------------------------------"
row "convert 20 ch / unzip+sync" "$(secs "$d20")" "$(secs "$ds20")" "$(ratio "$d20" "$ds20")" x "<=" 0.8
row "extract 10,000 ch / unzip+sync" "$(secs "$d10k")" "$(secs "$ds10k")" "$(ratio "$d10k" "$ds10k")" x "<=" 0.45
row "convert 50,000 ch / unzip+sync" "$(secs "$d50k")" "$(secs "$ds50k")" "$(ratio "$d50k" "$ds50k")" x "<=" 0.50
row "extract 300 MB images / unzip+sync" "$(secs "$dimg")" "$(secs "$dsimg")" "$(ratio "$dimg" "$dsimg")" x "<=" 0.25
row "convert 20 ch, neighbour / flushed" "$(secs "$n20")" "$(secs "$ny20")" "$(ratio "$n20" "$ny20")" x "<=" 1.5
row "extract 1,000 ch / unzip" "$(secs "$l1k")" "$(secs "$u1k")" "$(ratio "$l1k" "$u1k")" x "<=" 0.7
row "extract 10,000 ch / unzip" "$(secs "$l10k")" "$(secs "$u10k")" "$(ratio "$l10k" "$u10k")" x "<=" 0.40
row "extract 50,000 ch / unzip" "$(secs "$l50k")" "$(secs "$u50k")" "$(ratio "$l50k" "$u50k")" x "<=" 0.45
row "extract 10,000 ch / yardstick" "$(secs "$y10k")" "$(secs "$ys10k")" "$(ratio "$y10k" "$ys10k")" x "<=" 1.3
row "extract 50,000 ch / yardstick" "$(secs "$y50k")" "$(secs "$ys50k")" "$(ratio "$y50k" "$ys50k")" x "<=" 1.3
row "extract 300 MB images / unzip" "$(secs "$limg")" "$(secs "$uimg")" "$(ratio "$limg" "$uimg")" x "<=" 0.15
row "info 50,000 ch / ebook-meta" "$(secs "$linfo")" "$(secs "$cinfo")" "$(ratio "$linfo" "$cinfo" || true)" x "<=" 0.25
row "extract 50,000 ch / 10,000 ch" "$(secs "$l50k")" "$(secs "$l10k")" "$(ratio "$l50k" "$l10k")" x "<=" 5.2
row "peak RSS images - 20 ch" "${rssimg}MB" "${rss20}MB" "$(diffmb "$rssimg" "$rss20")" MB "<=" 16
row "peak RSS 50,000 ch" "${rss50k}MB" "" "$rss50k" MB "<" 150
row "convert 50,000 ch / unzip" "$(secs "$c50k")" "$(secs "$cu50k")" "$(ratio "$c50k" "$cu50k")" x "<=" 0.40
row "convert 50,000 ch / 10,000 ch" "$(secs "$c50k")" "$(secs "$c10k")" "$(ratio "$c50k" "$c10k")" x "<=" 5.2
row "peak RSS convert 50,000 ch" "${rssc50k}MB" "" "$rssc50k" MB "<" 60
if [ -n "${bimg:-}" ]; then
  printf '%-34s %11s %11s %10s %11s  %s\n' "(bsdtar, 300 MB images / unzip)" "$(secs "$bimg")" \
    "$(secs "$uimg")" "$(ratio "$bimg" "$uimg")x" "" "reference"
fi
echo
printf 'output check: %s\n' "${checks[@]}"
echo
if [ "$failures" -gt 0 ]; then
  echo "$failures target(s) missed"
  exit 3
fi
echo "all targets met"
