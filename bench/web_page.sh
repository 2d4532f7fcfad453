#!/usr/bin/env bash
# The web page's size, its first frame in Chromium, Firefox and WebKitGTK,
# and its idle CPU in headless Chromium.
#   bench/web_page.sh [site directory]   (default build/web-page/site, from tools/dev.sh web-build)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
site=${1:-build/web-page/site}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here/../tests/web/package.json" "$here/../tests/web/package-lock.json" "$work/"
(cd "$work" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
NODE_PATH="$work/node_modules" node "$here/web_page_bench.js" "$site"
