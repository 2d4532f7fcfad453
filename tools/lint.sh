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
# run-clang-tidy takes the compiled sources from a copy of the database
# that checks each source once, as it is written: without the precompiled
# header that GCC's build includes first into a test program's sources
# (GCC's format, which clang cannot read; each source includes what it
# uses), and with one command for a source that builds several programs
# (the game's three differ only in the program's name). The pattern keeps it
# to the project's own folders.
log=$(mktemp)
database=$(mktemp -d)
trap 'rm -rf "$log" "$database"' EXIT
python3 - "$build/compile_commands.json" "$database/compile_commands.json" <<'EOF'
import json, re, sys

precompiled = re.compile(r" -Winvalid-pch| -include \S*/cmake_pch\.hxx(?= )")
commands, sources = [], set()
for command in json.load(open(sys.argv[1])):
    if command["file"] not in sources:
        sources.add(command["file"])
        command["command"] = precompiled.sub("", command["command"])
        commands.append(command)
json.dump(commands, open(sys.argv[2], "w"), indent=1)
EOF
if ! "$run_tidy" -clang-tidy-binary "$tidy" -p "$database" -j "$jobs" -quiet \
  "$PWD/(bench|console|content|game|launcher|tests|tools|web)/" >"$log" 2>&1; then
  grep -E -A3 '(warning|error):' "$log" >&2 || cat "$log" >&2
  echo "clang-tidy found problems" >&2
  exit 1
fi
echo "lint: clean"
