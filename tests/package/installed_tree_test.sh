#!/usr/bin/env bash
# The tree that `cmake --install BUILD --prefix DIR` makes, in a prefix of the
# test's own: the desktop entry and the metainfo validate, the manual page and
# the icons are where the desktop looks, and the command reads its options
# and starts the right program of the game directory in the right front end.
# For that the programs are replaced by stand-ins that print how they were
# started.
#   tests/package/installed_tree_test.sh BUILD_DIR
. "$(dirname "$0")/check_common.sh"

cmake --install "$build" --prefix "$tmp/usr" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }
share=$tmp/usr/share
command=$tmp/usr/bin/ossin-grillikoju

# ---- what the desktop and man read
desktop-file-validate "$share/applications/ossin-grillikoju.desktop" || fail "desktop entry"
grep -qx "Exec=\"$command\" --window" "$share/applications/ossin-grillikoju.desktop" ||
  fail "the desktop entry opens the window of this prefix's command"
grep -qx "Exec=\"$command\" --window --language en" "$share/applications/ossin-grillikoju.desktop" ||
  fail "the desktop entry has an action that plays in English"
appstreamcli validate --no-net "$share"/metainfo/*.metainfo.xml >"$tmp/as.out" 2>&1 ||
  fail "metainfo: $(cat "$tmp/as.out")"
[ "$(MANPATH=$share/man man -w ossin-grillikoju 2>&1)" = "$share/man/man6/ossin-grillikoju.6.gz" ] ||
  fail "man -w finds the page in section 6"

for size in 16 22 24 32 48 64 128 256; do
  icon=$share/icons/hicolor/${size}x$size/apps/ossin-grillikoju.png
  [ "$(pngSize "$icon" 2>/dev/null)" = "${size}x$size" ] || fail "icon $icon is ${size}x$size"
done
xmllint --noout "$share/icons/hicolor/scalable/apps/ossin-grillikoju.svg" || fail "SVG icon"

# ---- the command line
game=$share/ossin-grillikoju
for program in launcher helppo.PEL keski.PEL vaikea.PEL window; do
  printf '#!/bin/sh\nprintf "%%s|%%s|%%s|%%s\\n" "${0##*/}" "$*" "${GRILLI_GRAPHICS-}" "${GRILLI_LANGUAGE-}"\n%s\n' \
    'exit "${STAND_IN_STATUS:-0}"' >"$game/$program"
  chmod +x "$game/$program"
done

# What the stand-ins print, with the game directory written GAME.
shown() { sed "s|$(cd "$game" && pwd -P)|GAME|g" "$@"; }

# Runs the command with no terminal at all: not on standard input or output,
# and no controlling one. Sets out, err and status.
runDetached() {
  env -u DISPLAY -u WAYLAND_DISPLAY setsid -w "$command" "$@" </dev/null >"$tmp/out" 2>"$tmp/err"
  status=$?
  out=$(shown "$tmp/out")
  err=$(cat "$tmp/err")
}

# Runs a shell line in a terminal of its own (script's pseudo-terminal);
# sets out to what the terminal showed, and status.
runInTerminal() {
  script -qec "$1" /dev/null </dev/null >"$tmp/terminal"
  status=$?
  out=$(tr -d '\r' <"$tmp/terminal" | shown)
}

expectStarted() {  # expected-line description
  [ "$status" -eq 0 ] && [ "$out" = "$1" ] || fail "$2: wanted '$1', got '$out' (status $status)"
}

# Arguments | what starts: program|its arguments|GRILLI_GRAPHICS|GRILLI_LANGUAGE
while IFS='|' read -r args program programArgs graphics language; do
  # shellcheck disable=SC2086  # the table's words are meant to split
  runDetached $args
  expectStarted "$program|$programArgs|$graphics|$language" "ossin-grillikoju $args"
done <<'EOF'
--terminal|launcher|||
--terminal --level keski|keski.PEL|||
--level=vaikea --terminal --graphics blocks|vaikea.PEL||blocks|
--graphics=sixel --terminal --terminal|launcher||sixel|
--window|window|GAME/launcher||
--window --level helppo|window|GAME/helppo.PEL||
--graphics kitty|window|GAME/launcher|kitty|
|window|GAME/launcher||
--terminal --language en|launcher|||en
--language=fi --level keski --terminal|keski.PEL|||fi
--window --language en|window|GAME/launcher||en
EOF

unset DISPLAY WAYLAND_DISPLAY
q=$(printf '%q' "$command")
runInTerminal "$q"
expectStarted "launcher|||" "in a terminal, the terminal"
runInTerminal "$q --level keski >/dev/null"
expectStarted "keski.PEL|||" "output elsewhere, no display: the terminal it was started from"
runInTerminal "DISPLAY=:99 $q --level keski >$(printf '%q' "$tmp/shown")"
out=$(shown "$tmp/shown")
expectStarted "window|GAME/keski.PEL||" "output elsewhere with a display: the window"
runInTerminal "DISPLAY=:99 $q --level keski </dev/null"
expectStarted "window|GAME/keski.PEL||" "input elsewhere with a display: the window"
# The host finds no display (the status the build gives it and the
# command): the terminal after all; any other status of the host is the
# game's own and ends the command.
noDisplay=${GRILLI_WINDOW_NO_DISPLAY:?set by the build: the status of a window without a display}
runInTerminal "STAND_IN_STATUS=$noDisplay DISPLAY=:99 $q --level keski >$(printf '%q' "$tmp/shown")"
[ "$status" -eq "$noDisplay" ] && [ "$out" = "keski.PEL|||" ] && [ "$(shown "$tmp/shown")" = "window|GAME/keski.PEL||" ] ||
  fail "a window without a display falls back to the terminal: '$out', status $status"
runInTerminal "STAND_IN_STATUS=1 DISPLAY=:99 $q </dev/null"
[ "$status" -eq 1 ] && [ "$out" = "window|GAME/launcher||" ] ||
  fail "the window's other statuses end the command: '$out', status $status"

mkdir "$tmp/elsewhere"
ln -s "$command" "$tmp/elsewhere/peli"
command=$tmp/elsewhere/peli runDetached --terminal
expectStarted "launcher|||" "through a link to the command"

runDetached --version
expectStarted "ossin-grillikoju 1.5" "--version"
runDetached --help
[ "$status" -eq 0 ] && [ -z "$err" ] || fail "--help: status $status, stderr '$err'"
for text in "Käyttö: ossin-grillikoju" "Usage: ossin-grillikoju" "--graphics" "--level" "--language" "--new" \
  "--replay"; do
  grep -qF -- "$text" <<<"$out" || fail "--help shows '$text'"
done
# With a language chosen, by the option or by the variable, only in that one.
for chosen in "--language en --help" "--language=fi --help"; do
  # shellcheck disable=SC2086
  runDetached $chosen
  case $chosen in *en*) want=Usage not=Käyttö ;; *) want=Käyttö not=Usage ;; esac
  { [ "$status" -eq 0 ] && grep -q "^$want: ossin-grillikoju" <<<"$out" &&
    ! grep -q "^$not:" <<<"$out"; } || fail "'$chosen' shows its language only: '$out'"
done
GRILLI_LANGUAGE=en runDetached --help
{ grep -q "^Usage: ossin-grillikoju" <<<"$out" && ! grep -q "^Käyttö:" <<<"$out"; } ||
  fail "GRILLI_LANGUAGE=en --help shows English only: '$out'"
# The locale alone chooses nothing: the help stays in both.
LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 runDetached --help
grep -q "^Käyttö: ossin-grillikoju" <<<"$out" || fail "the locale switched the help's language"
GRILLI_LANGUAGE=en runDetached --terminal --level fi
{ [ "$status" -eq 2 ] && grep -q "^ossin-grillikoju: unknown level: fi$" <<<"$err"; } ||
  fail "with English chosen the mistakes are told in English: '$err'"

while read -r args; do
  # shellcheck disable=SC2086
  runDetached $args
  { [ "$status" -eq 2 ] && [ -z "$out" ] && grep -q "^Usage: ossin-grillikoju" <<<"$err"; } ||
    fail "'$args': status 2 and the usage on stderr, got $status, '$out', '$err'"
done <<'EOF'
--bogus
-x
helppo
--level
--level huono
--level=
--graphics
--graphics=png
--terminal --window
--window --terminal --help
--language
--language xx
--language=
--language=EN
EOF

# The journal the command asks the programs for: kept (or what the
# environment says), set aside to start over with --new, or a file to watch
# with --replay, named from the root wherever the command was started.
for program in launcher keski.PEL; do
  printf '#!/bin/sh\nprintf "%%s|%%s|%%s\\n" "${0##*/}" "${GRILLI_JOURNAL-}" "${GRILLI_REPLAY-}"\n' \
    >"$game/$program"
done
cd "$tmp" || fail "cd $tmp"
while IFS='|' read -r args expected; do
  # shellcheck disable=SC2086
  runDetached --terminal $args
  expectStarted "${expected//TMP/$tmp}" "ossin-grillikoju --terminal $args"
done <<'EOF'
|launcher|keep|
--new --level keski|keski.PEL|new|
--replay old.journal|launcher||TMP/old.journal
--replay=/var/old.journal|launcher||/var/old.journal
EOF
GRILLI_JOURNAL=off runDetached --terminal
expectStarted "launcher|off|" "GRILLI_JOURNAL=off in the environment"
while read -r args; do
  # shellcheck disable=SC2086
  runDetached $args
  { [ "$status" -eq 2 ] && [ -z "$out" ] && grep -q "^Usage: ossin-grillikoju" <<<"$err"; } ||
    fail "'$args': status 2 and the usage on stderr, got $status, '$err'"
done <<'EOF'
--replay
--replay=
--replay x --new
--level keski --replay x
EOF
cd - >/dev/null || fail "cd back"

rm "$game/window"
runDetached --window
[ "$status" -eq 1 ] && grep -q "no window" <<<"$err" ||
  fail "--window without the window program: status 1 and why, got $status, '$err'"

finish
