#!/usr/bin/env bash
# Runs every benchmark on the real programs, shows what each printed, and
# ends with one table of the figures beside their targets.
#   bench/run_all.sh [build directory] [web site directory]
# (the site from tools/dev.sh web-build, build/web-page/site by default)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
site=${2:-build/web-page/site}
game="$build/game"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

section() { echo; echo "== $1"; }

section "idle CPU at the status menu (tmux)"
bash "$here/idle_cpu.sh" --wait "Valintasi" --answer-key 1 "$game/helppo.PEL" | tee "$out/idle"
section "terminal: output, latency, start-up (tmux)"
"$build/bench/terminal_bench" "$game" | tee "$out/terminal"
section "window: idle CPU, wake-ups, idle bytes, key to presented frame, the blinking menu (Xvfb)"
if [ -x "$build/bench/window_bench" ]; then "$build/bench/window_bench" | tee "$out/window"; fi
section "start-up: the launcher's key to the game's first screen, with and without a sound device"
if [ -x "$build/bench/startup_bench" ]; then
  "$build/bench/startup_bench" "$game" "${STARTUP_RUNS:-20}" | tee "$out/startup"
fi
section "the web page: size, open to first frame in each engine, idle CPU of the whole browser (headless Chromium)"
if [ -f "$site/index.html" ]; then
  bash "$here/web_page.sh" "$site" | tee "$out/web"
else
  echo "no $site: run tools/dev.sh web-build first"
fi
section "the journal: a whole won game's size, its replay, a resume in tmux"
"$build/bench/journal_replay" "$game" | tee "$out/journal"
section "memory: the status screen passed through many times"
if [ -x "$build/bench/status_soak" ]; then "$build/bench/status_soak" | tee "$out/soak"; fi
section "soak: random keys through whole games"
"$build/bench/random_soak" "${SOAK_KEYS:-100000}" "$game"

# ---- the table ----
touch "$out/idle" "$out/window" "$out/startup" "$out/web" "$out/journal"
pick() {  # pick FILE LINE-PATTERN SED-EXPRESSION: the figure, or "-"
  local v
  v=$(grep -E "$2" "$1" | head -1 | sed -E "$3" || true)
  echo "${v:--}"
}
row() { printf "| %-58s | %-28s | %-14s |\n" "$1" "$2" "$3"; }
echo
echo "== all figures"
row "measure" "figure" "target"
printf "|%s|%s|%s|\n" "$(printf -- '-%.0s' {1..60})" "$(printf -- '-%.0s' {1..30})" \
  "$(printf -- '-%.0s' {1..16})"
row "terminal, status menu: CPU of the game" \
  "$(pick "$out/idle" '^idle CPU' 's/idle CPU: ([0-9.]+%).*/\1/')" "< 0.02 %"
row "terminal, status menu: wake-ups a second" \
  "$(pick "$out/idle" '^wake-ups' 's/wake-ups: ([0-9.]+).*/\1/')" "<= 2"
row "window, status menu: CPU of the host / the game" \
  "$(pick "$out/window" 'idle CPU at the status' 's/.*host ([0-9.]+ %), game ([0-9.]+ %).*/\1 \/ \2/')" \
  "< 0.02 %"
row "window, status menu: wake-ups a second, host / game" \
  "$(pick "$out/window" 'wake-ups a second at the status' 's/.*host ([0-9.]+), game ([0-9.]+).*/\1 \/ \2/')" \
  "<= 2"
row "window, blinking launcher menu: CPU of the host" \
  "$(pick "$out/window" 'blinking menu: [0-9.]+ %' 's/.*menu: ([0-9.]+ %).*/\1/')" "< 0.3 %"
row "window, blinking launcher menu: host threads" \
  "$(pick "$out/window" 'threads' 's/.* ([0-9]+) threads.*/\1/')" "a few"
row "window, blinking launcher menu: host RSS" \
  "$(pick "$out/window" 'threads' 's/.*RSS ([0-9.]+ MiB).*/\1/')" "< 30 MiB"
row "window: key press to presented frame, median / max" \
  "$(pick "$out/window" 'key press to presented' 's/.*median ([0-9.]+) ms, max ([0-9.]+) ms.*/\1 \/ \2 ms/')" \
  "<= 7 ms"
for where in terminal window; do
  for sound in no-device dummy disk; do
    row "$where, $sound: launcher key to first screen, min/med/max" \
      "$(pick "$out/startup" "^startup: $where +$sound " \
        's/.*min ([0-9.]+), median ([0-9.]+), max ([0-9.]+) ms.*/\1 \/ \2 \/ \3 ms/')" \
      "every run < 40 ms"
  done
done
row "journal of a whole won game: size" \
  "$(pick "$out/journal" '^journal of a whole' 's/.*: ([0-9]+ bytes).*/\1/')" "-"
row "journal of a whole won game: replay, median / max" \
  "$(pick "$out/journal" '^replay of the whole' 's/.*median ([0-9.]+) ms, min [0-9.]+, max ([0-9.]+) ms.*/\1 \/ \2 ms/')" \
  "< 200 ms"
row "resume in tmux: the command to the screen, median" \
  "$(pick "$out/journal" '^resumed in tmux' 's/.*median ([0-9]+) ms.*/\1 ms/')" "-"
row "web, status menu: CPU of all browser processes" \
  "$(pick "$out/web" 'at the status menu' 's/.*processes ([0-9.]+ %).*/\1/')" "< 0.5 %"
row "web, blinking launcher menu: CPU of all browser processes" \
  "$(pick "$out/web" 'blinking menu' 's/.*processes ([0-9.]+ %).*/\1/')" "< 0.5 %"
