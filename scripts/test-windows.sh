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
# Wine takes the user's locale from LC_ALL and its time zone from TZ. A Greek locale has a
# designator outside ASCII and an ANSI code page (1253) other than the usual 1252; a zone 5:45 from
# Greenwich shows a clock read in the wrong zone. The rtl tests check both arrived.
# in_locale LOCALE COMMAND...: a Wine program run with that locale as the user's, in that zone.
in_locale() {
  local locale=$1
  shift
  env LC_ALL="$locale" TZ=Asia/Kathmandu /usr/lib/wine/wine64 "$@"
}
wineserver=/usr/lib/wine/wineserver64

# The first run makes the prefix. Wine's own services start with the first program of a run and
# live as long as the server, keeping open the output they were started with: a file, as a pipe
# would never close.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  start=$SECONDS
  in_locale el_GR.UTF-8 wineboot --init > "$build/wineboot.log" 2>&1 || { cat "$build/wineboot.log"; exit 1; }
  echo "windows: Wine prefix made in $((SECONDS - start)) s"
fi
# Debian's Wine never loads the fonts of its package fonts-wine where they are installed; in the
# prefix's own font folder it does. Linked at every run, so an older prefix gets them too.
fonts=$WINEPREFIX/drive_c/windows/Fonts
mkdir -p "$fonts"
for font in /usr/share/wine/fonts/*; do
  [ -e "$fonts/$(basename "$font")" ] || ln -s "$font" "$fonts/"
done
# One server and one set of services for the whole run: each program then starts in about a
# second, not in ten.
"$wineserver" -p < /dev/null > /dev/null 2>&1
trap '"$wineserver" -k 2>/dev/null' EXIT

mapfile -t programs < <(find "$build" -name '*_test.exe' | sort)
[ ${#programs[@]} -gt 0 ] || { echo "windows: no test programs in $build"; exit 1; }
passed=0
failed=0
# Runs one test program with the given command and counts its tests.
run() {
  local label=$1 log=$2
  shift 2
  local start=$SECONDS rc p f
  "$@" > "$log" 2>&1
  rc=$?
  sed -i 's/\r$//' "$log"
  p=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\{0,1\}\..*/\1/p' "$log")
  f=$(grep -c '^\[  FAILED  \] .* ([0-9]* ms)$' "$log")
  # A program that ends without GoogleTest's summary (a crash), or passes none of its tests,
  # counts as one failure.
  if [ "$rc" -ne 0 ] || [ "$f" -gt 0 ] || [ -z "$p" ] || [ "$p" -eq 0 ]; then
    [ "$f" -gt 0 ] || f=1
    failed=$((failed + f))
    cat "$log"
  fi
  passed=$((passed + ${p:-0}))
  printf '  %-34s %4d tests passed, %d failed, %3d s\n' "$label" "${p:-0}" "$f" $((SECONDS - start))
}
for exe in "${programs[@]}"; do
  run "$(basename "$exe")" "${exe%.exe}.log" in_locale el_GR.UTF-8 "$exe" --gtest_brief=1
done
# The clock format again as the user's own, with a 24-hour locale and a 12-hour one whose
# designators are ASCII: each run checks that the user's locale became the one LC_ALL names.
rtl=$(printf '%s\n' "${programs[@]}" | grep '/rtl_test\.exe$')
for locale in de_DE en_US; do
  run "rtl_test.exe in $locale" "${rtl%.exe}.$locale.log" \
    in_locale $locale.UTF-8 "$rtl" --gtest_brief=1 \
    --gtest_filter='WindowsTimeFormat.TheUserLocaleIsTheOneTheEnvironmentNames:Time.*'
done
echo "windows: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
