#!/usr/bin/env bash
# Runs every benchmark on the real programs and prints the figures.
#   bench/run_all.sh [build directory]
set -euo pipefail
build=${1:-build}
game="$build/game"
echo "== idle CPU at the status menu (tmux; target below 1 %)"
bash "$(dirname "$0")/idle_cpu.sh" --wait "Valintasi" --answer-key 1 "$game/helppo.PEL"
echo
echo "== terminal: output, latency, start-up (tmux)"
"$build/bench/terminal_bench" "$game"
echo
echo "== window: idle CPU of host and game, idle bytes, key to presented frame, start-up (Xvfb)"
if [ -x "$build/bench/window_bench" ]; then "$build/bench/window_bench"; fi
echo
echo "== memory: the status screen passed through many times"
if [ -x "$build/bench/status_soak" ]; then "$build/bench/status_soak"; fi
echo
echo "== soak: random keys through whole games"
"$build/bench/random_soak" "${SOAK_KEYS:-100000}" "$game"
echo
echo "== the web page: size, open to first frame, idle CPU (headless Chromium)"
if [ -f build-web/site/index.html ]; then
  bash "$(dirname "$0")/web_page.sh" build-web/site
else
  echo "no build-web/site: run tools/dev.sh web-build first"
fi
