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
# The whole site stays below 1.5 MB uncompressed.
limit=$((1536 * 1024))
size=$(du -cb "$build"/site/* | tail -1 | cut -f1)
echo "site: $size bytes (limit $limit)"
if [ "$size" -ge "$limit" ]; then
  echo "the site is $size bytes, over the limit of $limit" >&2
  exit 1
fi
