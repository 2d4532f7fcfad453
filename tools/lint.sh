#!/usr/bin/env bash
# Layout, naming and layering checks over the project's sources.
#   tools/lint.sh [build directory]
# check_layers.py checks every include against the table of folders in
# ARCHITECTURE.md; clang-format checks the layout of every source and header
# against .clang-format; clang-tidy checks every compiled source (and the
# project's headers it includes) against .clang-tidy, using the build
# directory's compile_commands.json. The last two run in parallel; any
# finding fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
jobs=$(nproc 2>/dev/null || echo 2)

# The versioned name first, then the plain one.
tool() {
  command -v "$1-14" || command -v "$1" || {
    echo "lint: $1 is missing (tools/dev.sh installs it)" >&2
    return 1
  }
}
format=$(tool clang-format)
tidy=$(tool clang-tidy)
run_tidy=$(tool run-clang-tidy)

echo "== includes against the map"
python3 tools/check_layers.py

echo "== clang-format"
git ls-files -z '*.cpp' '*.h' | xargs -0 -P "$jobs" -n 16 "$format" --dry-run -Werror

echo "== clang-tidy"
[ -f "$build/compile_commands.json" ] || {
  echo "no $build/compile_commands.json: build first" >&2
  exit 2
}
# run-clang-tidy takes the compiled sources from the database; the pattern
# keeps it to the project's own folders.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! "$run_tidy" -clang-tidy-binary "$tidy" -p "$build" -j "$jobs" -quiet \
  "$PWD/(bench|console|content|game|launcher|tests|tools|web)/" >"$log" 2>&1; then
  grep -E -A3 '(warning|error):' "$log" >&2 || cat "$log" >&2
  echo "clang-tidy found problems" >&2
  exit 1
fi
echo "lint: clean"
