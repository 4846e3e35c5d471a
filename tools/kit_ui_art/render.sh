#!/bin/sh
# Renders the kit UI's SVG sprites (one palette: navy #23305E, blue #3A5BD9, gold #FFC83C,
# coral #FF6B5B, green #2FBF71, white) to the PNGs the kit's view templates use. Run from anywhere;
# the PNGs are committed, so the build needs no SVG tool. Needs rsvg-convert (Debian librsvg2-bin).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out="$here/../../content/resources/Sprites/KitUi"
mkdir -p "$out"
for svg in "$here"/svg/*.svg; do
  name=$(basename "$svg" .svg)
  rsvg-convert --format=png --output="$out/$name.png" "$svg"
done
