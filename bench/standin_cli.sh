#!/usr/bin/env bash
# A stand-in for lintwick-cli, built from unzip, for dry runs of the benchmark script before the
# real CLI exists:  LINTWICK_CLI=bench/standin_cli.sh bash bench/run_bench.sh
# It takes the same arguments as the two subcommands the benchmark uses:
#   standin_cli.sh extract BOOK.epub [--source DIR]
#   standin_cli.sh info BOOK.epub [--json]
# Its figures only prove that the script works; they say nothing about Lintwick.
set -euo pipefail

usage() { echo "usage: $0 extract|info BOOK.epub [--source DIR] [--json]" >&2; exit 2; }
[ $# -ge 2 ] || usage
command=$1 book=$2
shift 2

case "$command" in
  extract)
    # Default source folder as the real CLI proposes it: BOOKSource next to the book.
    source_dir="${book%.*}Source"
    if [ $# -ge 2 ] && [ "$1" = "--source" ]; then source_dir=$2; fi
    exec unzip -qo "$book" -d "$source_dir"
    ;;
  info)
    # Read the container, then the package document it names, and show title and author.
    opf=$(unzip -p "$book" META-INF/container.xml | grep -o 'full-path="[^"]*"' | head -n 1 |
      cut -d'"' -f2)
    # No early exit anywhere in the pipe (grep -m, head): unzip would die of SIGPIPE.
    unzip -p "$book" "$opf" | grep -o '<dc:\(title\|creator\)[^<]*' | sed -n 's/<[^>]*>//; 1,2p'
    ;;
  *) usage ;;
esac
