#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks that every built program arrived with its
# menu entry and icon, and that each entry starts the installed program by its full path.
set -euo pipefail
build=$1
prefix=$2
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
found=0
for app in sortrace inkpour trigasket ridgeline gcdlcm bangcalc; do
  [ -x "$build/$app/$app" ] || continue
  found=$((found + 1))
  test -x "$prefix/bin/$app" || { echo "missing bin/$app"; exit 1; }
  desktop="$prefix/share/applications/$app.desktop"
  # The entry starts the installed program by its full path, also where bin/ is not in PATH.
  grep -qx "Exec=$(realpath "$prefix")/bin/$app" "$desktop" || { echo "bad $desktop"; exit 1; }
  grep -q '^Name=.' "$desktop" || { echo "no name in $desktop"; exit 1; }
  icon="$prefix/share/icons/hicolor/64x64/apps/$app.png"
  head -c 8 "$icon" | od -An -c | grep -q 'P   N   G' || { echo "bad icon $icon"; exit 1; }
done
echo "installed $found programs"
