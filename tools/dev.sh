#!/usr/bin/env bash
# Set-up, build, play and test on a Debian 12 machine.
#   tools/dev.sh play    install what is missing, build, start the game
#   tools/dev.sh window  install what is missing, build, open the game in a window
#   tools/dev.sh test    install what is missing, build, lint, run every test (the
#                        package is built and checked; it is installed, played
#                        and purged only with CI=true or GRILLI_PACKAGE_INSTALL_TEST=1)
#   tools/dev.sh build   install what is missing and build
#   tools/dev.sh bench   run the benchmarks (after a build)
#   tools/dev.sh web-build   build the web page into build/web-page/site/
#   tools/dev.sh web     build the web page and serve it on 127.0.0.1
#   tools/dev.sh package install what is missing, build, and make the Debian
#                        package build/ossin-grillikoju_VERSION_ARCH.deb
set -euo pipefail
cd "$(dirname "$0")/.."

# Debian packages the build, the programs and the tests need.
PACKAGES=(
  cmake ninja-build g++ pkg-config       # the build
  libncurses-dev libchafa-dev libsdl2-dev  # terminal, picture, speaker
  cups-client                            # lp, the print queue
  cups                                   # its scheduler, for the print queue's tests
  libgtest-dev tmux                      # unit, screen and end-to-end tests
  clang-14 libclang-rt-14-dev lld-14     # libFuzzer and the sanitizers, and their linker
  console-data libpng-dev                # the VGA font of the renderer, PNG images
  clang-format clang-tidy                # tools/lint.sh
  scdoc                                  # the manual page
  gettext                                # xgettext, msgfmt, msgmerge: the translations' files
  dpkg-dev lintian                       # the Debian package and its check
  desktop-file-utils appstream man-db    # checks of the desktop entry, metainfo, manual
  libxml2-utils                          # and of the SVG icon
  xvfb xdotool                           # the installed window under a display of its own
  xterm imagemagick                      # 24-bit colour and sixel tests in a real xterm
  ncurses-bin                            # tic: the description for 24-bit colour
  libx11-dev x11-xkb-utils               # the window's X errors; its tests: close button, keymap
  emscripten brotli                      # the web page, and its precompressed copies
  chromium nodejs python3                # the web page's tests (python3: its server, and the
                                         # build's catalogues of the translations)
  firefox-esr webkit2gtk-driver          # the page's other engines: Gecko, and WebKitGTK's
                                         # WebDriver with its MiniBrowser
)
# npm comes with some builds of Node.js; Debian packages it on its own.
command -v npm >/dev/null 2>&1 || PACKAGES+=(npm)

install_missing() {
  local missing=() p
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y "${missing[@]}"
}

build_jobs() { nproc 2>/dev/null || echo 2; }
# Half as many fuzzers again as processors: each runs for its own time on
# the processor they share, so on two processors nine of them take three
# rounds instead of five, the last of those with one fuzzer alone.
fuzz_jobs() { echo $(($(build_jobs) * 3 / 2)); }

# build/ is built with the compiler and linker flags Debian builds its own
# packages with (hardening included): the tests run what the package ships,
# and the package is made from the tested build without building again.
configure() {
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
}

build() {
  configure
  cmake --build build -j "$(build_jobs)"
}

# One clang build serves the sanitizers and the fuzzers: every target with
# AddressSanitizer and UndefinedBehaviorSanitizer, the code under test with
# libFuzzer's coverage too, the fuzz targets with libFuzzer's main. The code
# under test is optimized, as it ships: at -O0 the sanitized tests ran many
# times slower and found nothing more (the tests' own code builds quickly,
# see cmake/GrilliOptions.cmake). lld links in a third of ld's time. The
# web page's tests, the installed tree and the package run once, in build/,
# and the benchmarks' programs are built only there.
build_sanitized() {
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++-14 -DGRILLI_FUZZ=ON -DGRILLI_WEB_TESTS=OFF \
    -DGRILLI_BENCHMARKS=OFF \
    -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld \
    -DGRILLI_FUZZ_SECONDS="${GRILLI_FUZZ_SECONDS:-60}" >/dev/null
  cmake --build build-asan -j "$(build_jobs)"
}

# The web page: the data files and the icons come from the native build's
# tools. Debian's emscripten needs its own Node.js modules when the node on
# PATH is not Debian's. The page's tests build the same tree.
web_build() {
  configure
  cmake --build build -j "$(build_jobs)" --target animations picture_files icons
  export NODE_PATH=/usr/share/nodejs
  cmake --preset web >/dev/null
  cmake --build --preset web -j "$(build_jobs)"
  echo "The page is in build/web-page/site/"
}

sanitizer_options() {
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 "$@"
}

# The steps that run side by side: start, finish, stop_started.
source tools/steps.sh

# The work that only computes (the builds, the fuzzers) runs niced beside
# the tests, most of which wait: on the clock, on tmux, on the browser. The
# tests keep the processor when they want it, so their timing holds, and
# the computing fills what they leave. The fuzzers each still run for their
# own time.
batch() (
  renice -n 15 -p "$BASHPID" >/dev/null
  "$@"
)

# Lint has no step waiting for it: it runs from the start in the
# scheduler's idle class, on whatever processor time the other steps leave
# (the builds' links, the tests' waits, the end of the fuzzers' rounds), and
# takes none from the builds or the fuzzers; what it finds is printed last.
spare() {
  chrt --idle 0 "$@"
}
# Once the others are done, a spare step leaves the idle class, every
# process of its group, and the processes it starts after with them: on a
# machine busy with other work it would wait for idle time that never
# comes.
unspare() {
  local group=$1 stat line fields
  for stat in /proc/[0-9]*/stat; do
    read -r line 2>/dev/null <"$stat" || continue
    read -r -a fields <<<"${line##*) }"
    [ "${fields[2]}" = "$group" ] || continue
    chrt --other --all-tasks --pid 0 "${stat//[^0-9]/}" 2>/dev/null || true
  done
}

# The package's whole test installs the package into this system and purges
# it again: CI does (CI=true), and a developer who asks for it
# (GRILLI_PACKAGE_INSTALL_TEST=1); otherwise the developer's own machine is
# left as it is.
package_install_test_wanted() {
  [ "${CI:-}" = true ] || [ "${GRILLI_PACKAGE_INSTALL_TEST:-}" = 1 ]
}

test_all() {
  logs=$(mktemp -d)
  trap 'stop_started; rm -rf "$logs"' EXIT
  trap 'exit 130' INT TERM
  configure
  start lint spare tools/lint.sh build
  cmake --build build -j "$(build_jobs)"
  echo "== tests in build/ (the web page's build and browser test first), beside the build with the sanitizers"
  start tests ctest --test-dir build --output-on-failure -j "$(build_jobs)"
  batch build_sanitized
  echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer, beside the fuzzers"
  start fuzzers batch sanitizer_options ctest --test-dir build-asan --output-on-failure \
    -j "$(fuzz_jobs)" -L fuzz
  # Wall-clock behaviour is tested in build/; here time runs slower.
  sanitizer_options ctest --test-dir build-asan --output-on-failure -j "$(build_jobs)" \
    -LE 'fuzz|wallclock'
  echo "== tests in build/"
  finish tests
  # It builds the package from build/, so it waits for build/'s tests.
  if package_install_test_wanted; then
    echo "== the Debian package, installed into this system, played and purged"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" bash tests/package/package_test.sh
  else
    echo "== the Debian package, built and checked without installing it" \
      "(GRILLI_PACKAGE_INSTALL_TEST=1 installs, plays and purges it)"
    bash tests/package/package_test.sh --no-install
  fi
  echo "== the fuzzers"
  finish fuzzers
  echo "== lint"
  unspare "$(step_pid lint)"
  finish lint
}

package() {
  build
  (cd build && cpack --config CPackConfig.cmake)
}

case "${1:-}" in
  play)
    install_missing
    build
    exec build/game/launcher
    ;;
  window)
    install_missing
    build
    exec build/game/window "${@:2}"
    ;;
  test)
    install_missing
    test_all
    ;;
  build)
    install_missing
    build
    ;;
  package)
    install_missing
    package
    ;;
  bench)
    build
    exec bash bench/run_all.sh build
    ;;
  web-build)
    install_missing
    web_build
    ;;
  web)
    install_missing
    web_build
    port="${GRILLI_WEB_PORT:-8000}"
    echo "Open http://127.0.0.1:$port/ (Ctrl+C stops the server)"
    exec python3 -m http.server --bind 127.0.0.1 --directory build/web-page/site "$port"
    ;;
  *)
    echo "usage: tools/dev.sh play|window|test|build|bench|package|web-build|web" >&2
    exit 2
    ;;
esac
