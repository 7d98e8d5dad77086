#!/usr/bin/env bash
# Renders lintwick.svg into the PNGs of the desktop icon theme and the Windows icon:
#
#   bash resources/icons/make_icons.sh
#
#   hicolor/<N>x<N>/apps/lintwick.png   N = 16, 24, 32, 48, 64, 128, 256
#   lintwick.ico                        16, 24, 32, 48 and 256 px
#
# The outputs are committed; run this after changing the drawing, and look at the small PNGs.
# Needs rsvg-convert (Debian: librsvg2-bin) and ImageMagick's convert. Debian's ImageMagick has
# no SVG reader of its own and hands SVG to rsvg-convert anyway; calling it directly renders
# every size from the drawing rather than scaling one picture.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
svg=$here/lintwick.svg
die() { echo "make_icons: $*" >&2; exit 1; }
command -v rsvg-convert >/dev/null || die "rsvg-convert is needed (apt-get install librsvg2-bin)"
command -v convert >/dev/null || die "ImageMagick's convert is needed (apt-get install imagemagick)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

png_sizes=(16 24 32 48 64 128 256)
ico_sizes=(16 24 32 48 256)

for size in "${png_sizes[@]}"; do
  dir=$here/hicolor/${size}x${size}/apps
  mkdir -p "$dir"
  rsvg-convert --width "$size" --height "$size" --format png "$svg" --output "$work/$size.png"
  mv "$work/$size.png" "$dir/lintwick.png"
done

# Each size from its own rendering. Without the dates ImageMagick writes into embedded PNGs, the
# same drawing gives the same file.
frames=()
for size in "${ico_sizes[@]}"; do
  frames+=("$here/hicolor/${size}x${size}/apps/lintwick.png")
done
convert "${frames[@]}" -define png:exclude-chunks=date,time +set date:create +set date:modify \
  "$work/lintwick.ico"
mv "$work/lintwick.ico" "$here/lintwick.ico"

echo "make_icons: ${png_sizes[*]} px PNGs under $here/hicolor, $here/lintwick.ico (${ico_sizes[*]} px)"
