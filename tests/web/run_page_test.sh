#!/usr/bin/env bash
# The page test: run_page_test.sh SITE_DIR EXPECTED_TOOL GAME_DIR WORK_DIR
# Makes the expected frames, installs the browsers' drivers from the lock
# file (in WORK_DIR, not in the source tree) and runs page_test.js against
# the site in every engine.
set -euo pipefail
site=$1 tool=$2 data=$3 work=$4
here=$(cd "$(dirname "$0")" && pwd)
for name in node npm chromium firefox-esr WebKitWebDriver Xvfb; do
  command -v "$name" >/dev/null || { echo "$name not found" >&2; exit 1; }
done
mkdir -p "$work/npm"
"$tool" "$here/scenarios.txt" "$data" "$work/expected"
cp "$here/package.json" "$here/package-lock.json" "$work/npm/"
(cd "$work/npm" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
NODE_PATH="$work/npm/node_modules" exec node "$here/page_test.js" "$site" "$work/expected" \
  "$here/scenarios.txt"
