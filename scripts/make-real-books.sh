#!/usr/bin/env bash
# Produces the "real" test books in tests/data/real/: small EPUBs written by other tools (pandoc
# and calibre's ebook-convert) from our own source texts in tests/data/real/src/. Our reader has
# to accept the books people actually have, and these tools each lay a book out differently.
#
#   bash scripts/make-real-books.sh
#
# Needs: pandoc, ebook-convert (Debian package calibre), python3. The books are committed; run
# this only to renew them. pandoc's books are reproducible (SOURCE_DATE_EPOCH and a fixed
# identifier) except for their zip time stamps, which are the time of the run; calibre also
# stamps the current time and a fresh UUID into the package document of every book it writes.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
dest=$root/tests/data/real
src=$dest/src

for tool in pandoc ebook-convert python3; do
  command -v "$tool" >/dev/null || { echo "make-real-books: $tool is needed" >&2; exit 1; }
done

export SOURCE_DATE_EPOCH=1577836800 # 2020-01-01 00:00 UTC: the dates pandoc writes in the OPF
export QT_QPA_PLATFORM=offscreen    # calibre must not look for a display
export TZ=UTC LC_ALL=C.UTF-8

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$src"/. "$work"/
cd "$work"

# Two small pictures, drawn here so that no binary source has to be kept: a cover for pandoc and
# an illustration whose file name holds a space, as the HTML source expects.
mkdir -p images
python3 - <<'EOF'
import struct, zlib

def png(path, width, height, colour):
    rows = b"".join(b"\0" + b"".join(bytes(colour(x, y)) for x in range(width))
                    for y in range(height))
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n"
                + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))

# Cover: a dusk gradient with a pale band for a title.
png("cover.png", 120, 180, lambda x, y: (235, 225, 200) if 60 <= y < 80 and 10 <= x < 110
    else (40 + y // 2, 50 + x // 4, 110 + y // 4))
# Illustration: a winding blue river on sand.
png("images/river map.png", 64, 40, lambda x, y: (40, 90 + (x * 3) % 60, 170)
    if abs(y - 20 - ((x // 6) % 7) + 3) < 4 else (222, 210, 178))
EOF

story_meta=(--metadata "title=The Weaver's Ledger" --metadata "author=Rosalind Teague"
  --metadata lang=en-GB --metadata identifier=urn:uuid:2b8e6f40-93c1-4d7a-b5e2-0f4c1a9d3e57)
run() { # echo, then run quietly; show the tool's output only when it fails
  echo "  $*"
  "$@" >"$work/log" 2>&1 || { cat "$work/log" >&2; exit 1; }
}

echo "pandoc $(pandoc --version | head -n 1 | cut -d' ' -f2)"
run pandoc story.md -o pandoc-epub3.epub "${story_meta[@]}"
run pandoc story.md -o pandoc-chapter-level2.epub --epub-chapter-level=2 "${story_meta[@]}"
run pandoc story.md -o pandoc-cover.epub --epub-cover-image=cover.png "${story_meta[@]}"
run pandoc metadata-nonascii.yaml story.md -o pandoc-nonascii-meta.epub
run pandoc story.md -t epub2 -o pandoc-epub2.epub "${story_meta[@]}"

echo "$(ebook-convert --version | head -n 1)"
# calibre draws a large JPEG cover for books that have none; --no-default-epub-cover keeps the
# fixtures small.
run ebook-convert notebook.html calibre-html.epub --no-default-epub-cover
# In calibre, "&" in --authors separates two authors: two dc:creator elements.
run ebook-convert story.md calibre-markdown-epub3.epub --formatting-type markdown \
  --epub-version 3 --no-default-epub-cover --title "Cœur & Fil: Récits du métier" \
  --authors "Zoë Ångström & Ilse Brønnum" --language fr
# Re-conversions of a pandoc book: calibre moves the package document to the archive root and
# keeps the EPUB/ folders below it, or with --epub-flatten renames every file into the root.
run ebook-convert pandoc-cover.epub calibre-from-pandoc.epub
run ebook-convert pandoc-cover.epub calibre-flatten.epub --epub-flatten

# A book unpacked and packed again by hand with Info-ZIP, writing to a pipe as a careless script
# does: every entry then has a data descriptor, a local header without CRC and compressed size,
# Info-ZIP's extra fields and directory entries, and "mimetype" ends up deflated.
echo "$(zip -v | sed -n 2p | sed 's/^ *//')"
mkdir unpacked
(cd unpacked && unzip -q ../pandoc-epub3.epub && find . -exec touch -d @"$SOURCE_DATE_EPOCH" {} +)
echo "  zip -r - mimetype META-INF EPUB | cat > zip-streamed.epub"
(cd unpacked && zip -q -r - mimetype META-INF EPUB | cat >../zip-streamed.epub)

books=(pandoc-epub3 pandoc-chapter-level2 pandoc-cover pandoc-nonascii-meta pandoc-epub2
  calibre-html calibre-markdown-epub3 calibre-from-pandoc calibre-flatten zip-streamed)
for b in "${books[@]}"; do
  unzip -tq "$b.epub" >/dev/null
  cp "$b.epub" "$dest/"
done
echo "wrote ${#books[@]} books to $dest:"
(cd "$dest" && ls -l "${books[@]/%/.epub}")
