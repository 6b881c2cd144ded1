#!/usr/bin/env bash
# Runs every test program of the Windows cross-build (`make test-windows`) under Wine, one Wine
# process per program, in a Wine prefix of its own inside the build folder, without a display.
# Closes with one line: "windows: N passed, M failed".
set -uo pipefail
build=$(cd "${1:?usage: test-windows.sh BUILD_DIR}" && pwd)

export WINEPREFIX=$build/wineprefix WINEARCH=win64 WINEDEBUG=-all
export WINELOADER=/usr/lib/wine/wine64
# Neither the .NET nor the HTML engine is needed; without this the first start offers to install them.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
# Wine takes the user's locale from LC_ALL and its time zone from TZ, and keeps the locale's
# settings in the prefix's registry, so wineboot and every program run with the same ones. A Greek
# locale has a designator outside ASCII and an ANSI code page (1253) other than the usual 1252; a
# zone 5:45 from Greenwich shows a clock read in the wrong zone. The rtl tests check both arrived.
wine=(env LC_ALL=el_GR.UTF-8 TZ=Asia/Kathmandu /usr/lib/wine/wine64)
wineserver=/usr/lib/wine/wineserver64

# The first run makes the prefix. Wine's own services start with the first program of a run and
# live as long as the server, keeping open the output they were started with: a file, as a pipe
# would never close.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  start=$SECONDS
  "${wine[@]}" wineboot --init > "$build/wineboot.log" 2>&1 || { cat "$build/wineboot.log"; exit 1; }
  echo "windows: Wine prefix made in $((SECONDS - start)) s"
fi
# One server and one set of services for the whole run: each program then starts in about a
# second, not in ten.
"$wineserver" -p < /dev/null > /dev/null 2>&1
trap '"$wineserver" -k 2>/dev/null' EXIT

mapfile -t programs < <(find "$build" -name '*_test.exe' | sort)
[ ${#programs[@]} -gt 0 ] || { echo "windows: no test programs in $build"; exit 1; }
passed=0
failed=0
for exe in "${programs[@]}"; do
  log=${exe%.exe}.log
  start=$SECONDS
  "${wine[@]}" "$exe" --gtest_brief=1 > "$log" 2>&1
  rc=$?
  sed -i 's/\r$//' "$log"
  p=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\{0,1\}\..*/\1/p' "$log")
  f=$(grep -c '^\[  FAILED  \] .* ([0-9]* ms)$' "$log")
  passed=$((passed + ${p:-0}))
  # A program that ends without GoogleTest's summary (a crash) counts as one failure.
  if [ "$rc" -ne 0 ] || [ "$f" -gt 0 ] || [ -z "$p" ]; then
    [ "$f" -gt 0 ] || f=1
    failed=$((failed + f))
    cat "$log"
  fi
  printf '  %-22s %4d tests passed, %d failed, %3d s\n' "$(basename "$exe")" "${p:-0}" "$f" $((SECONDS - start))
done
echo "windows: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
