# Sourced by the scripts that run the Windows build's programs under Wine (scripts/test-windows.sh,
# scripts/bench-windows.sh): one 64-bit Wine prefix per build folder, made on first use, and one
# Wine server for the whole run.
#   source scripts/wine-env.sh BUILD_DIR
# sets WINEPREFIX=BUILD_DIR/wineprefix and the other variables below, makes the prefix if it is
# not there yet (its log in BUILD_DIR/wineboot.log), starts the server, stops it when the sourcing
# script exits, and defines in_locale.

wine_build=$(cd "${1:?usage: source wine-env.sh BUILD_DIR}" && pwd)
export WINEPREFIX=$wine_build/wineprefix WINEARCH=win64 WINEDEBUG=-all
export WINELOADER=/usr/lib/wine/wine64
# Neither the .NET nor the HTML engine is needed; without this the first start offers to install them.
# Wine's menu builder would copy every Start-menu entry an installer makes into this machine's own
# menus (~/.local/share/applications/wine): it is kept off.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY
# Wine takes the user's locale from LC_ALL and its time zone from TZ. A Greek locale has a
# designator outside ASCII and an ANSI code page (1253) other than the usual 1252; a zone 5:45 from
# Greenwich shows a clock read in the wrong zone. The rtl tests check both arrived.
# in_locale LOCALE COMMAND...: a Wine program run with that locale as the user's, in that zone.
# Where WINE_TIME_LIMIT is set (seconds), a program still running then is stopped and counts as
# failed: a test waiting for ever on a box nobody closes should fail the run, not hang it.
in_locale() {
  local locale=$1
  shift
  env LC_ALL="$locale" TZ=Asia/Kathmandu ${WINE_TIME_LIMIT:+timeout -k 10 "$WINE_TIME_LIMIT"} /usr/lib/wine/wine64 "$@"
}
wineserver=/usr/lib/wine/wineserver64

# The first run makes the prefix. Wine's own services start with the first program of a run and
# live as long as the server, keeping open the output they were started with: a file, as a pipe
# would never close.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wine_start=$SECONDS
  in_locale el_GR.UTF-8 wineboot --init > "$wine_build/wineboot.log" 2>&1 || { cat "$wine_build/wineboot.log"; exit 1; }
  echo "windows: Wine prefix made in $((SECONDS - wine_start)) s"
fi
# A program that crashes ends with its backtrace on its output, instead of waiting for someone to
# close Wine's crash dialog on the X server.
if ! grep -qs '"ShowCrashDialog"=dword:00000000' "$WINEPREFIX/user.reg"; then
  in_locale el_GR.UTF-8 reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
    >> "$wine_build/wineboot.log" 2>&1
fi
# Debian's Wine never loads the fonts of its package fonts-wine where they are installed; in the
# prefix's own font folder it does. Linked at every run, so an older prefix gets them too.
fonts=$WINEPREFIX/drive_c/windows/Fonts
mkdir -p "$fonts"
for font in /usr/share/wine/fonts/*; do
  [ -e "$fonts/$(basename "$font")" ] || ln -s "$font" "$fonts/"
done
# One server and one set of services for the whole run: each program then starts in about a
# second, not in ten. The server that the programs above started (on a new prefix) ends by itself
# a moment after them, writing the registry out; while it ends, no other can start in the prefix
# (`wineserver -p` gives up at once), and the run would go on, each program on a server that ends
# whenever none runs. So it is waited for; one that does not end within a minute was left running
# by an interrupted run, and is stopped. A script run by one that sourced this file shares that
# one's server.
if [ "${WINE_ENV_SERVER:-}" != "$WINEPREFIX" ]; then
  wine_deadline=$((SECONDS + 60))
  while :; do
    "$wineserver" -p < /dev/null > /dev/null 2>&1
    case $? in
    0) break ;;
    2) if [ $SECONDS -lt $wine_deadline ]; then
         timeout $((wine_deadline - SECONDS)) "$wineserver" -w
       else
         "$wineserver" -k
       fi ;;
    *) echo "windows: the Wine server did not start"; exit 1 ;;
    esac
  done
  export WINE_ENV_SERVER=$WINEPREFIX
fi
trap '"$wineserver" -k 2>/dev/null' EXIT
