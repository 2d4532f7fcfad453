#!/usr/bin/env bash
# The Debian package in the running system, as CI runs it (as root): build
# it, check it with lintian, install it with apt-get, run the installed
# command, play its first screens in tmux from another directory, find its
# manual page, validate its desktop entry and metainfo, purge it, and check
# that the system is as it was: nothing of the package left behind, and
# nothing the package did not put there touched, by the install or the purge.
# It builds the package with tools/dev.sh package, into build/.
#   tests/package/package_test.sh              all of it, as root
#   tests/package/package_test.sh --no-install only the build and lintian,
#                                              which leave the system alone
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$PWD/build
name=ossin-grillikoju
command=/usr/games/$name
install=yes
case "${1:-}" in
  "") ;;
  --no-install) install=no ;;
  *)
    echo "usage: tests/package/package_test.sh [--no-install]" >&2
    exit 2
    ;;
esac

step() { echo "== package: $*"; }

if [ "$install" = no ]; then
  step "build"
  tools/dev.sh package
  deb=$(ls "build/${name}_"*.deb)
  step "lintian $deb"
  lintian --fail-on error,warning --pedantic "$deb"
  step "passed, not installed"
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "package test: run as root, it installs the package into this system" >&2
  exit 1
fi
isInstalled() { dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -qE '(^| )installed$'; }
if isInstalled; then
  echo "package test: $name is installed already; the test would remove it" >&2
  exit 1
fi

tmp=$(mktemp -d)
installing=no
xvfb=
cleanup() {
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  # However the test ends, the package does not stay installed.
  if [ "$installing" = yes ]; then
    DEBIAN_FRONTEND=noninteractive apt-get purge -y "$name" >/dev/null 2>&1 ||
      dpkg --purge "$name" >/dev/null 2>&1 || true
  fi
  rm -rf "$tmp"
}
trap cleanup EXIT

# Caches that other packages' triggers rebuild from what is installed: their
# contents must come back as they were, though the files are written anew.
rebuiltCaches=(
  /usr/share/icons/hicolor/icon-theme.cache
  /usr/share/applications/mimeinfo.cache
  /etc/mailcap  # mailcap's trigger writes it anew at every change of the desktop entries
)

# Every path of the system that a package may touch, with its type, mode,
# owner, size, link target and, for a file, its modification time (a cache's
# checksum instead). Directories are listed without times, which change
# whenever an entry is added. The package manager's own records are left out.
roots=()
for dir in /usr /etc /opt /srv /var/lib /var/games; do
  [ ! -d "$dir" ] || roots+=("$dir")
done
snapshot() {
  find "${roots[@]}" -xdev \
    \( -path /var/lib/dpkg -o -path /var/lib/apt -o -path /var/lib/ucf \) -prune -o \
    \( -type d -printf '%p|%y|%m|%u|%g\n' \) -o \
    -printf '%p|%y|%m|%u|%g|%s|%l|%T@\n' 2>/dev/null |
    awk -F'|' -v caches="${rebuiltCaches[*]}" '
      BEGIN { n = split(caches, list, " "); for (i = 1; i <= n; i++) cache[list[i]] = 1 }
      ($1 in cache) { sub(/\|[^|]*$/, ""); cmd = "sha256sum < \"" $1 "\""; cmd | getline sum;
                      close(cmd); print $0 "|" sum; next }
      { print }' |
    sort
}

step "build"
tools/dev.sh package
deb=$(ls "build/${name}_"*.deb)

step "lintian $deb"
lintian --fail-on error,warning --pedantic "$deb"

step "install"
snapshot >"$tmp/before"
installing=yes
DEBIAN_FRONTEND=noninteractive apt-get install -y "./$deb"
dpkg-query -L "$name" | sort >"$tmp/owned"
snapshot >"$tmp/installed"

step "the installed command"
[ "$("$command" --version)" = "$name 1.5" ]
help=$("$command" --help)
grep -q "^Usage: $name" <<<"$help"
grep -q "^Käyttö: $name" <<<"$help"
set +e
"$command" --no-such-option >/dev/null 2>&1
status=$?
set -e
[ "$status" -eq 2 ] || { echo "an unknown option gave status $status, not 2"; exit 1; }
(cd "$tmp" && GRILLI_COMMAND=$command "$build/tests/package/installed_launcher_tests")
[ "$(man -w "$name")" = "/usr/share/man/man6/$name.6.gz" ]
desktop-file-validate "/usr/share/applications/$name.desktop"
appstreamcli validate --no-net /usr/share/metainfo/*grillikoju*.metainfo.xml

step "the installed window, as the desktop entry opens it, under Xvfb"
grep -qx "Exec=\"$command\" --window" "/usr/share/applications/$name.desktop"
for n in $(seq 99 199); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
done
# -noreset: a client that comes while the server resets after the last one
# went cannot open the display.
Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
export DISPLAY=:$n
# Started as from a menu: no terminal anywhere.
# Its journal goes to a state directory of the test's own.
SDL_AUDIODRIVER=dummy XDG_STATE_HOME=$tmp/state setsid "$command" --window </dev/null \
  >"$tmp/window.out" 2>"$tmp/window.err" &
game=$!
# The window is found by its class and its title read back by id: xdotool's
# --name matches only titles stored as plain STRING, and SDL may store them
# as UTF8_STRING. Only a mapped window can take the focus: an id found
# before SDL maps the window makes windowfocus fail.
window=
for _ in $(seq 300); do
  window=$(xdotool search --onlyvisible --class '^ossin-grillikoju$' 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "no window opened"; cat "$tmp/window.err"; exit 1; }
xdotool windowfocus --sync "$window"
sleep 0.5
# A key ends the intro (or, once it is over, the rules), the next the rules
# (or does nothing at the menu), and Esc at the menu leaves; the host then
# says in its title that the program ended, and a key closes the window.
for key in x x Escape; do
  sleep 1
  xdotool key "$key"
done
ended=
for _ in $(seq 300); do
  case "$(xdotool getwindowname "$window" 2>/dev/null || true)" in *ohjelma*) ended=1 && break ;; esac
  sleep 0.1
done
[ -n "$ended" ] || { echo "the launcher in the window did not end at Esc"; exit 1; }
xdotool key x
set +e
wait "$game"
status=$?
set -e
[ "$status" -eq 0 ] || { echo "the window's launcher ended with status $status"; exit 1; }
kill "$xvfb"
wait "$xvfb" 2>/dev/null || true
xvfb=
unset DISPLAY

step "what the install changed"
# Only the package's own paths may have come or changed.
comm -13 "$tmp/before" "$tmp/installed" | cut -d'|' -f1 | sort -u >"$tmp/new"
grep -vxF -f "$tmp/owned" "$tmp/new" | grep -vxF -f <(printf '%s\n' "${rebuiltCaches[@]}") \
  >"$tmp/stray" || true
comm -23 "$tmp/before" "$tmp/installed" | cut -d'|' -f1 | grep -vxF -f "$tmp/owned" |
  grep -vxF -f <(printf '%s\n' "${rebuiltCaches[@]}") >>"$tmp/stray" || true
if [ -s "$tmp/stray" ]; then
  echo "the install touched paths that are not the package's:"
  cat "$tmp/stray"
  exit 1
fi

step "purge"
DEBIAN_FRONTEND=noninteractive apt-get purge -y "$name"
installing=no
snapshot >"$tmp/after"
if ! diff "$tmp/before" "$tmp/after" >"$tmp/diff"; then
  echo "the system after the purge is not as it was before the install:"
  cat "$tmp/diff"
  exit 1
fi
if isInstalled; then
  echo "dpkg still knows the package after the purge"
  exit 1
fi
step "passed"
