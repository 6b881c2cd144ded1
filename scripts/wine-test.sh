#!/usr/bin/env bash
# Runs one test program of the Windows cross-build under Wine, as scripts/test-windows.sh runs
# each (the build folder's prefix, a private Xvfb, the Greek locale), with the arguments given:
# the narrow check after a change, without the whole Windows run.
#   scripts/wine-test.sh build-windows shell/win32_window_test.exe --gtest_filter='Win32Scaling.*'
set -uo pipefail
build=$(cd "${1:?usage: wine-test.sh BUILD_DIR TEST.exe [ARGUMENTS...]}" && pwd)
exe=$build/${2:?usage: wine-test.sh BUILD_DIR TEST.exe [ARGUMENTS...]}
shift 2
[ -f "$exe" ] || { echo "wine-test: no $exe"; exit 2; }
source "$(dirname "$0")/wine-env.sh" "$build"
coproc XVFB { exec Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -noreset 2> "$build/xvfb.log"; }
display=
read -r -t 30 display <&"${XVFB[0]}"
[ -n "$display" ] || { echo "wine-test: Xvfb did not start"; exit 1; }
export DISPLAY=:$display
trap '"$wineserver" -k 2>/dev/null; kill "$XVFB_PID" 2>/dev/null' EXIT
# As in test-windows.sh: the window tests' windows are handed to no window manager.
case "$exe" in
*_window_test.exe)
  "$WINELOADER" reg add "HKCU\\Software\\Wine\\AppDefaults\\$(basename "$exe")\\X11 Driver" \
    /v Managed /d N /f > /dev/null 2>&1 ;;
esac
# Into a file, not a pipe: Wine's services keep open the output the first program had.
log=$(mktemp)
in_locale el_GR.UTF-8 "$exe" "$@" > "$log" 2>&1
rc=$?
sed 's/\r$//' "$log"
rm -f "$log"
exit $rc
