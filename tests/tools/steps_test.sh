#!/usr/bin/env bash
# The test command's side-by-side steps (tools/steps.sh) under set -e, as
# tools/dev.sh runs them: a step finished before the last one started gives
# its output and goes on, a failing step fails the script with its status
# and says so, and what is still running is stopped.
#   steps_test.sh SOURCE_ROOT
set -euo pipefail
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Runs the script in $1 with the steps' functions and $logs set, and keeps
# its standard output, standard error and status.
run() {
  local status=0
  bash -c "set -euo pipefail; logs=\$(mktemp -d -p '$work'); source '$root/tools/steps.sh'; $1" \
    >"$work/out" 2>"$work/err" || status=$?
  echo "$status" >"$work/status"
}

# Every step finished in any order, the first of three included.
run 'start a echo A; start b echo B; start c echo C
     finish a; finish b; finish c; echo done'
[ "$(cat "$work/status")" = 0 ] || fail "three steps: status $(cat "$work/status"), $(cat "$work/err")"
[ "$(tr '\n' ' ' <"$work/out")" = "A B C done " ] || fail "three steps printed: $(cat "$work/out")"

# A failing step in the middle: its output, its status, its name, and
# nothing after it.
run 'start a echo A; start b sh -c "echo B; exit 3"; start c echo C
     finish a; finish b; echo after'
[ "$(cat "$work/status")" = 3 ] || fail "a failing step: status $(cat "$work/status")"
[ "$(tr '\n' ' ' <"$work/out")" = "A B " ] || fail "a failing step printed: $(cat "$work/out")"
grep -q '^== b failed$' "$work/err" || fail "a failing step is not named: $(cat "$work/err")"

# A step asked for that never started fails the script.
run 'start a echo A; finish nothing; echo after'
[ "$(cat "$work/status")" != 0 ] || fail "an unknown step passed"
grep -q after "$work/out" && fail "the script went on after an unknown step"

# What is still running stops, its whole group.
run "start slow sh -c 'sleep 30 & echo \$! >\"$work/child\"; wait'
     sleep 0.5; stop_started; echo stopped"
[ "$(cat "$work/status")" = 0 ] || fail "stopping: status $(cat "$work/status")"
sleep 0.5
# (A child that ended may stay a zombie for a while where nothing reaps
# the orphans quickly: only a live one counts.)
child=$(cat "$work/child" 2>/dev/null || true)
if [ -n "$child" ] && [ -r "/proc/$child/stat" ] &&
  [ "$(cut -d' ' -f3 "/proc/$child/stat" 2>/dev/null)" != Z ]; then
  fail "a stopped step's child still runs"
  kill "$child" 2>/dev/null || true
fi

[ "$failures" -eq 0 ] && echo "steps: all cases passed"
exit "$((failures > 0))"
