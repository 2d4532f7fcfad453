#!/usr/bin/env bash
# How much CPU a program of the game uses while it waits for a key.
#
#   bench/idle_cpu.sh [options] PROGRAM
#
# Runs PROGRAM in a terminal of its own (tmux, 80x25), waits until TEXT is on
# the screen, sends KEYS to reach the waiting point, then measures the CPU
# time of the process over SECONDS of waiting and the time it takes to
# answer one more key. Prints the share of one core; with --max-percent the
# exit status tells whether the share stayed below the limit.
#
#   --wait TEXT        text that shows the program is ready (default: any text)
#   --keys "K1 K2"     tmux key names sent before measuring (default: none)
#   --answer-key KEY   key whose answer is timed (default: none)
#   --seconds N        length of the wait (default: 10)
#   --max-percent P    fail when the share is P or more
#
# Examples:
#   bench/idle_cpu.sh --wait "Näppäimet:" --answer-key a build/console/terminal/terminal_demo
#   bench/idle_cpu.sh --wait "Valintasi" --answer-key 1 build/game/helppo.PEL
set -euo pipefail

wait_text=""
keys=""
answer_key=""
seconds=10
max_percent=""
while [[ $# -gt 1 ]]; do
  case "$1" in
    --wait) wait_text=$2; shift 2 ;;
    --keys) keys=$2; shift 2 ;;
    --answer-key) answer_key=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --max-percent) max_percent=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
[[ $# -eq 1 ]] || { sed -n '2,20p' "$0" >&2; exit 2; }
program=$(realpath "$1")
[[ -x $program ]] || { echo "not an executable: $program" >&2; exit 2; }

# The server's socket in a directory of the bench's own, which goes with it:
# tmux leaves a socket behind when its server ends.
socket_dir=$(mktemp -d)
tm() { tmux -S "$socket_dir/socket" -f /dev/null "$@"; }
cleanup() {
  tm kill-server 2>/dev/null || true
  rm -rf "$socket_dir"
}
trap cleanup EXIT
unset TMUX

tm start-server \; set -g status off \; set -g exit-empty off \; \
  new-session -d -s bench -x 80 -y 25 "exec env LC_ALL=C.UTF-8 $(printf '%q' "$program")"

screen() { tm capture-pane -p -t bench; }
ready=0
for _ in $(seq 1 200); do
  text=$(screen)
  if [[ -n $wait_text && $text == *"$wait_text"* ]] || [[ -z $wait_text && -n ${text//[[:space:]]/} ]]; then
    ready=1
    break
  fi
  sleep 0.05
done
if [[ $ready -ne 1 ]]; then
  echo "the program did not show '${wait_text:-anything}'; its screen:" >&2
  screen >&2
  exit 1
fi
for k in $keys; do
  tm send-keys -t bench "$k"
  sleep 0.2
done
sleep 0.5

pid=$(tm display-message -p -t bench '#{pane_pid}')
clk=$(getconf CLK_TCK)

# Nanoseconds on a CPU, summed over the threads (schedstat), and clock ticks
# of user and system time (stat).
on_cpu_ns() {
  local sum=0 t
  for t in /proc/"$pid"/task/*/schedstat; do
    sum=$((sum + $(cut -d' ' -f1 "$t")))
  done
  echo "$sum"
}
ticks() { awk '{print $14 + $15}' /proc/"$pid"/stat; }
# Times a thread left the CPU (context switches, summed over the threads):
# each sleep that ends is one wake-up.
switches() {
  cat /proc/"$pid"/task/*/status | awk '/^(non)?voluntary_ctxt_switches/ { n += $2 } END { print n }'
}

ns0=$(on_cpu_ns); t0=$(ticks); s0=$(switches); wall0=$(date +%s%N)
sleep "$seconds"
ns1=$(on_cpu_ns); t1=$(ticks); s1=$(switches); wall1=$(date +%s%N)

wall_ns=$((wall1 - wall0))
share=$(awk -v c=$((ns1 - ns0)) -v w="$wall_ns" 'BEGIN { printf "%.3f", 100 * c / w }')
share_ticks=$(awk -v c=$((t1 - t0)) -v k="$clk" -v w="$wall_ns" 'BEGIN { printf "%.2f", 100 * c / k / (w / 1e9) }')
echo "program: $program"
echo "waited: $(awk -v w="$wall_ns" 'BEGIN { printf "%.1f", w / 1e9 }') s for a key"
echo "idle CPU: ${share}% of one core (on-CPU time of its threads); ${share_ticks}% by utime+stime ticks"
echo "wake-ups: $(awk -v n=$((s1 - s0)) -v w="$wall_ns" 'BEGIN { printf "%.1f", n / (w / 1e9) }') a second"

if [[ -n $answer_key ]]; then
  before=$(screen)
  start=$(date +%s%N)
  tm send-keys -t bench "$answer_key"
  for _ in $(seq 1 1000); do
    [[ $(screen) != "$before" ]] && break
    sleep 0.005
  done
  end=$(date +%s%N)
  echo "answer to a key: $(( (end - start) / 1000000 )) ms (tmux's round trips included)"
fi

if [[ -n $max_percent ]]; then
  awk -v s="$share" -v m="$max_percent" 'BEGIN { exit !(s < m) }' || {
    echo "over the limit of ${max_percent}%" >&2
    exit 1
  }
fi
