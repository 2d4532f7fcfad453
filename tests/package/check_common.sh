# What the package's check scripts share, sourced by each: the build
# directory from the first argument, a directory of the script's own that
# goes at the end, and `fail` that counts the failures `finish` reports.
#   . "$(dirname "$0")/check_common.sh"
set -u
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The width and height in a PNG file's header, as WIDTHxHEIGHT.
pngSize() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }'; }

# The script's verdict, last.
finish() {
  [ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
  echo "all checks passed"
}
