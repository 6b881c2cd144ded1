#!/usr/bin/env bash
# A Wine prefix of one process's own, for the end-to-end cases under Wine (each test process has
# one, and so a Wine server of its own) and the start-up benchmark:
#   scripts/wine-own-prefix.sh WINDOWS_BUILD PREFIX [LOGPIXELS]
# PREFIX becomes a copy of the Windows build's prefix, which wine-env.sh makes and gives its fonts
# as for every Wine run of ours: its files hard links (Wine replaces the registry files it saves
# rather than writing into them), its registry its own. A copy takes a second where a new prefix
# takes half a minute. The copy's screen has LOGPIXELS pixels per inch (96 where not given).
set -uo pipefail
build=$(cd "${1:?usage: wine-own-prefix.sh WINDOWS_BUILD PREFIX [LOGPIXELS]}" && pwd)
prefix=${2:?usage: wine-own-prefix.sh WINDOWS_BUILD PREFIX [LOGPIXELS]}
dpi=${3:-96}
settings="$dpi pixels per inch, no double clicks"
[ "$(cat "$prefix/suite-settings" 2> /dev/null)" = "$settings" ] && exit 0

# Several test processes start at once: one makes the build's prefix, the others wait for it. The
# build's prefix is made in a shell of its own, whose end stops the Wine server it started.
exec 9> "$build/wineprefix.lock"
flock 9
if [ ! -f "$build/wineprefix/system.reg" ] || [ ! -e "$build/wineprefix/drive_c/windows/Fonts/sserife.fon" ]; then
  (source "$(dirname "$0")/wine-env.sh" "$build") || exit 1
fi
rm -rf "$prefix"
mkdir -p "$(dirname "$prefix")"
cp -al "$build/wineprefix" "$prefix" || exit 1
for reg in "$build"/wineprefix/*.reg; do cp --remove-destination "$reg" "$prefix/" || exit 1; done
flock -u 9

export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY
wine=/usr/lib/wine/wine64
{
  "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f &&
    # The tests click faster than a hand: two clicks on one spot within the usual half second would
    # be a double click, which a field takes as selecting a word, without taking the focus.
    "$wine" reg add 'HKCU\Control Panel\Mouse' /v DoubleClickSpeed /t REG_SZ /d 1 /f
} > "$prefix.log" 2>&1 || { cat "$prefix.log"; exit 1; }
# The server those started goes a moment after them, its registry saved; the caller starts its own.
/usr/lib/wine/wineserver64 -w
echo "$settings" > "$prefix/suite-settings"
