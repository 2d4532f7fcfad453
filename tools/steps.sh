# The test command's steps that run side by side, sourced by tools/dev.sh
# (and by its test): each step runs in the background with its output kept
# in $logs, which the caller makes.
# Runs a step in the background, in a process group of its own, with its
# output kept aside; finish prints the output and fails with the step. A
# failure or an interrupt stops every step still running.
started=()
start() {
  local name=$1
  shift
  # With job control on, the step gets a process group of its own.
  set -m
  "$@" >"$logs/$name.log" 2>&1 </dev/null &
  started+=("$name:$!")
  set +m
}
# The process of the step named $1. It fails only for a step never
# started: a caller's `pid=$(step_pid ...)` ends the script under set -e.
step_pid() {
  local entry
  for entry in "${started[@]}"; do
    if [ "${entry%%:*}" = "$1" ]; then
      echo "${entry#*:}"
      return 0
    fi
  done
  return 1
}
finish() {
  local name=$1 pid status=0
  pid=$(step_pid "$name")
  wait "$pid" || status=$?
  cat "$logs/$name.log"
  [ "$status" -eq 0 ] || {
    echo "== $name failed" >&2
    exit "$status"
  }
}
stop_started() {
  local entry
  for entry in "${started[@]}"; do
    kill -TERM -- "-${entry#*:}" 2>/dev/null || true
  done
}
