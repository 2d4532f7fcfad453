#!/usr/bin/env bash
# Writes the seeds that are whole data files of the game, so that the fuzzers
# start from inputs that pass every check: the picture's palette and memory
# image as the build draws them, and the two as one input of the picture
# loader's fuzzer (two length bytes of the palette, low byte first, then the
# palette and the image).
#   tests/fuzz/make_seeds.sh build/tools/picture/make_picture
set -euo pipefail
corpus=$(dirname "$0")/corpus
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$1" "$tmp" >/dev/null
cp "$tmp/tuho.pal" "$corpus/palette_file/game_palette"
cp "$tmp/tuho.kuv" "$corpus/memory_image/game_picture"
size=$(stat -c %s "$tmp/tuho.pal")
{
  printf "\\x$(printf %02x $((size & 255)))\\x$(printf %02x $((size >> 8)))"
  cat "$tmp/tuho.pal" "$tmp/tuho.kuv"
} >"$corpus/picture_loader/game_picture"
