#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; skips what is already there.
# With the argument "run" only what building and running the programs needs (`make run`). With
# "windows" also the MinGW-w64 cross-compiler, Wine and its fonts, NSIS, wixl (msitools' MSI maker)
# and icoutils (wrestool and icotool, for scripts/inspect-windows-programs.sh), for
# `make test-windows` and `make package-windows`. With "web" only what the browser build and its
# tests need (the default set has these too).
set -euo pipefail
# Building and running: Qt 6 Widgets (with the OpenGL, X11 and xcb headers its CMake files and the
# shell's display probe need), CMake, Ninja, a compiler, and the fonts the windows are drawn in.
run=(cmake ninja-build g++ make qt6-base-dev libgl-dev libx11-dev libxcb1-dev fonts-dejavu-core)
# The tests and the packages. locales holds the sources from which the clock test makes the locales
# it runs under; orca is the screen reader the end-to-end suite tabs through gcdlcm and bangcalc with.
pkgs=("${run[@]}" pkg-config dpkg-dev libgtest-dev libgmock-dev googletest libbenchmark-dev
      libxdamage-dev libxfixes-dev clang libclang-rt-14-dev xvfb xdotool openbox binutils lintian
      lld appstream appstream-compose desktop-file-utils dbus dbus-bin at-spi2-core libatspi2.0-dev weston
      libweston-10-dev qt6-wayland locales
      kwin-x11 kwin-style-breeze mutter orca)
# The browser build: Debian's emscripten (which runs its JavaScript optimiser under node), node for
# the unit tests built for it, Debian's Chromium, which the pages' tests drive headless, and
# fonttools with brotli, which cut the pages' own DejaVu Sans down to the characters they show. npm
# only where no node already brings its own (NodeSource's nodejs conflicts with Debian's npm).
web=(emscripten chromium chromium-driver firefox-esr python3-fonttools python3-brotli)
command -v npm > /dev/null || web+=(npm)
pkgs+=("${web[@]}")
if [ "${1:-}" = web ]; then
  pkgs=(cmake ninja-build make googletest fonts-dejavu-core "${web[@]}")
fi
if [ "${1:-}" = run ]; then
  pkgs=("${run[@]}")
fi
if [ "${1:-}" = windows ]; then
  pkgs+=(g++-mingw-w64-x86-64-posix wine64 fonts-wine nsis wixl msitools unzip icoutils)
fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
[ "${1:-}" = run ] && exit 0
# The one npm package the browser tests use (playwright-core, which drives the system's Chromium and
# downloads no browser), at the version its lock file pins; again only when the lock changed.
tests=$(dirname "$0")/../e2e/web
if [ ! -e "$tests/node_modules/.package-lock.json" ] || [ "$tests/package-lock.json" -nt "$tests/node_modules/.package-lock.json" ]; then
  (cd "$tests" && npm ci --no-audit --no-fund --loglevel=error)
fi
