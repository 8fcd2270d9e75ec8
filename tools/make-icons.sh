#!/bin/sh
# Render the program icon from its SVG source.
#   - jorvaste95-<N>.png at the hicolor theme sizes, straight from the SVG;
#   - jorvaste95-32.png, the 32 x 32 picture reduced to a 16-colour palette,
#     which the program embeds for its windows and the About box.
# Needs rsvg-convert (Debian: librsvg2-bin) and convert (Debian: imagemagick).
# Date chunks are left out so that re-running gives the same files.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
icons="$here/../data/icons"
svg="$icons/jorvaste95.svg"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

for size in 16 22 24 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" "$svg" -o "$tmp/full.png"
    convert "$tmp/full.png" -strip -define png:exclude-chunks=date,time \
        "PNG32:$icons/jorvaste95-$size.png"
done

# The 16-colour picture: straight lines drawn without smoothing, as pixel art,
# then every pixel mapped to a fixed palette (transparent, the drawing's own
# colours and a few in-between shades for the round head and the tile's rim).
printf 'line { shape-rendering: crispEdges; }\n' >"$tmp/crisp.css"
rsvg-convert -s "$tmp/crisp.css" -w 32 -h 32 "$svg" -o "$tmp/full.png"
convert -size 1x1 xc:none \
    xc:'#000000' xc:'#804000' xc:'#c0e0ff' xc:'#408000' xc:'#004080' xc:'#c0c0c0' \
    xc:'#303840' xc:'#607080' xc:'#a0b8d0' xc:'#a07850' xc:'#603000' xc:'#808080' \
    xc:'#ffffff' xc:'#305080' xc:'#80a060' +append "$tmp/palette.png"
convert "$tmp/full.png" -channel A -threshold 50% +channel +dither -remap "$tmp/palette.png" \
    -strip -define png:exclude-chunks=date,time "PNG8:$icons/jorvaste95-32.png"
