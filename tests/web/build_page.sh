#!/usr/bin/env bash
# Builds the web page for the tests: build_page.sh SOURCE_DIR BUILD_DIR GAME_DIR ICON_DIR
set -euo pipefail
src=$1 build=$2 data=$3 icons=$4
toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
[ -f "$toolchain" ] || { echo "$toolchain not found: install Debian's emscripten" >&2; exit 1; }
# Debian's emscripten runs its JavaScript tools with Debian's Node.js modules.
export NODE_PATH=/usr/share/nodejs
# Configured as the preset "web" configures build/web-page/, so that
# tools/dev.sh web-build and these tests share one tree.
cmake -S "$src" -B "$build" -G Ninja --toolchain "$toolchain" -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DGRILLI_WEB_DATA_DIR="$data" -DGRILLI_WEB_ICON_DIR="$icons/web" >/dev/null
cmake --build "$build" -j "${GRILLI_WEB_JOBS:-4}"
test -f "$build/site/index.html" && test -f "$build/site/grilli.wasm" &&
  test -f "$build/site/service_worker.js"
# Every file has its precompressed copies beside it, and each decodes to
# the file.
for file in "$build"/site/*; do
  case $file in *.br | *.gz) continue ;; esac
  brotli --decompress --stdout "$file.br" | cmp -s - "$file" ||
    { echo "$file.br does not decode to $file" >&2; exit 1; }
  gzip --decompress --stdout "$file.gz" | cmp -s - "$file" ||
    { echo "$file.gz does not decode to $file" >&2; exit 1; }
done
# The site stays below 1.5 MB as its files are (what the offline copy
# keeps), and below 512 KiB as a browser that takes Brotli gets it (what a
# phone downloads on its first visit).
check_size() {
  local what=$1 limit=$2 size
  shift 2
  size=$(du -cb "$@" | tail -1 | cut -f1)
  echo "site $what: $size bytes (limit $limit)"
  if [ "$size" -ge "$limit" ]; then
    echo "the site $what is $size bytes, over the limit of $limit" >&2
    exit 1
  fi
}
shopt -s extglob
check_size uncompressed $((1536 * 1024)) "$build"/site/!(*.br|*.gz)
check_size "compressed (Brotli)" $((512 * 1024)) "$build"/site/*.br
