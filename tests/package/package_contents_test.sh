#!/usr/bin/env bash
# The Debian package as CPack makes it from this build, into a directory of
# the test's own, without installing it: lintian finds no error or warning,
# the files lie where Debian and the desktop look for them, every link
# resolves inside the package, the programs are stripped, the dependencies
# come from dpkg-shlibdeps and printing is only recommended. The metainfo's
# screenshot has the size the metainfo gives.
#   tests/package/package_contents_test.sh BUILD_DIR
. "$(dirname "$0")/check_common.sh"

cpack --config "$build/CPackConfig.cmake" -B "$tmp" >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log"; echo "FAIL: cpack"; exit 1; }
deb=$(ls "$tmp"/ossin-grillikoju_1.5_*.deb 2>/dev/null)
[ -n "$deb" ] || { echo "FAIL: no package ossin-grillikoju_1.5_*.deb"; exit 1; }

lintian --fail-on error,warning "$deb" 2>&1 | grep -v '^running with root' || true
lintian --fail-on error,warning "$deb" >/dev/null 2>&1 || fail "lintian reports errors or warnings"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = ossin-grillikoju ] || fail "package name"
[ "$(field Version)" = 1.5 ] || fail "version"
[ "$(field Section)" = games ] || fail "section"
[ "$(field Recommends)" = cups-client ] || fail "cups-client recommended"
for library in libc6 libncursesw6 libchafa0 libsdl2-2.0-0 libstdc++6; do
  grep -q "\b$library (>=" <<<"$(field Depends)" || fail "depends on $library, versioned"
done
grep -q cups <<<"$(field Depends)" && fail "printing is not a dependency"

tree=$tmp/tree
dpkg-deb -x "$deb" "$tree"
while read -r path; do
  [ -e "$tree$path" ] || fail "the package has $path"
done <<'EOF'
/usr/games/ossin-grillikoju
/usr/lib/games/ossin-grillikoju/launcher
/usr/lib/games/ossin-grillikoju/helppo.PEL
/usr/lib/games/ossin-grillikoju/keski.PEL
/usr/lib/games/ossin-grillikoju/vaikea.PEL
/usr/lib/games/ossin-grillikoju/play
/usr/lib/games/ossin-grillikoju/nakki.anm
/usr/lib/games/ossin-grillikoju/ajo.anm
/usr/lib/games/ossin-grillikoju/nakki.en.anm
/usr/lib/games/ossin-grillikoju/ajo.en.anm
/usr/lib/games/ossin-grillikoju/tuho.pal
/usr/lib/games/ossin-grillikoju/tuho.kuv
/usr/share/games/ossin-grillikoju/nakki.anm
/usr/share/games/ossin-grillikoju/ajo.anm
/usr/share/games/ossin-grillikoju/nakki.en.anm
/usr/share/games/ossin-grillikoju/ajo.en.anm
/usr/share/games/ossin-grillikoju/tuho.pal
/usr/share/games/ossin-grillikoju/tuho.kuv
/usr/share/man/man6/ossin-grillikoju.6.gz
/usr/share/applications/ossin-grillikoju.desktop
/usr/share/metainfo/org.example.grillikoju.metainfo.xml
/usr/share/icons/hicolor/16x16/apps/ossin-grillikoju.png
/usr/share/icons/hicolor/256x256/apps/ossin-grillikoju.png
/usr/share/icons/hicolor/scalable/apps/ossin-grillikoju.svg
/usr/share/doc/ossin-grillikoju/changelog.gz
/usr/share/doc/ossin-grillikoju/copyright
EOF

# No machine code under share/, and every program stripped.
while IFS= read -r -d '' file; do
  case $(od -An -c -N4 "$file" | tr -d ' ') in
    177ELF)
      case $file in "$tree"/usr/share/*) fail "machine code under share: ${file#"$tree"}" ;; esac
      readelf -S "$file" | grep -q '\.debug_\|\.symtab' && fail "not stripped: ${file#"$tree"}"
      ;;
  esac
done < <(find "$tree" -type f -print0)
# Every link stays inside the package and reaches a file of it.
while IFS= read -r -d '' link; do
  target=$(readlink -f "$link")
  case $target in "$tree"/*) ;; *) fail "link leaves the package: ${link#"$tree"}" ;; esac
  [ -f "$target" ] || fail "dangling link ${link#"$tree"}"
done < <(find "$tree" -type l -print0)
# The command finds the game directory relative to itself.
[ "$("$tree/usr/games/ossin-grillikoju" --version)" = "ossin-grillikoju 1.5" ] ||
  fail "the packed command runs"
zcat "$tree/usr/share/doc/ossin-grillikoju/changelog.gz" | head -1 |
  grep -q '^ossin-grillikoju (1.5) ' || fail "the changelog starts with this version"

metainfo=$tree/usr/share/metainfo/org.example.grillikoju.metainfo.xml
shot=$(sed -n 's|.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)">.*/\([^/<]*\)</image>.*|\1 \2 \3|p' "$metainfo")
read -r width height name <<<"$shot"
[ -f "$build/screenshots/$name" ] || fail "the build made the screenshot $name"
[ "$(pngSize "$build/screenshots/$name")" = "${width}x$height" ] ||
  fail "the screenshot is ${width}x$height as the metainfo says"

finish
