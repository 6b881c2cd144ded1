#!/usr/bin/env bash
# Runs every test program of the Windows cross-build (`make test-windows`) under Wine, one Wine
# process per program, in a Wine prefix of its own inside the build folder, on an X server of its
# own (Xvfb), where the window tests make their windows.
# Closes with one line: "windows: N passed, M failed".
set -uo pipefail
build=$(cd "${1:?usage: test-windows.sh BUILD_DIR}" && pwd)

source "$(dirname "$0")/wine-env.sh" "$build"
# The X server: the first free display, whose number Xvfb writes once it accepts connections.
coproc XVFB { exec Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -noreset 2> "$build/xvfb.log"; }
xvfb=$XVFB_PID
display=
read -r -t 30 display <&"${XVFB[0]}"
[ -n "$display" ] || { echo "windows: Xvfb did not start"; cat "$build/xvfb.log"; exit 1; }
export DISPLAY=:$display
trap '"$wineserver" -k 2>/dev/null; kill "$xvfb" 2>/dev/null' EXIT

# No test program of ours takes a minute under Wine; ten mean one waits for something that never comes.
export WINE_TIME_LIMIT=600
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
  # Summed, for a run of several processes.
  p=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\{0,1\}\..*/\1/p' "$log" | awk '{ s += $1 } END { if (NR) print s }')
  f=$(grep -c '^\[  FAILED  \] .* ([0-9]* ms)$' "$log")
  # A program that ends without GoogleTest's summary (a crash), or passes none of its tests,
  # counts as one failure.
  if [ "$rc" -ne 0 ] || [ "$f" -gt 0 ] || [ -z "$p" ] || [ "$p" -eq 0 ]; then
    [ "$f" -gt 0 ] || f=1
    failed=$((failed + f))
    cat "$log"
    echo "  $label: exit code $rc"
  fi
  passed=$((passed + ${p:-0}))
  printf '  %-34s %4d tests passed, %d failed, %3d s\n' "$label" "${p:-0}" "$f" $((SECONDS - start))
}
for exe in "${programs[@]}"; do
  # Wine would keep each top-level window it hands to a window manager for about 2 s at closing,
  # waiting for an answer that never comes: the window tests' windows it hands to none.
  case "$exe" in
  *_window_test.exe)
    "$WINELOADER" reg add "HKCU\\Software\\Wine\\AppDefaults\\$(basename "$exe")\\X11 Driver" \
      /v Managed /d N /f > /dev/null 2>&1 ;;
  esac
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
# The end-to-end cases that apply to Windows, against this build's programs under Wine: the Linux
# build's e2e_wine_test (E2E_WINE_TEST; `make test-windows` builds it), in two processes side by
# side, each on an X server of its own and in a copy of this build's prefix (wine-own-prefix.sh).
e2e=${E2E_WINE_TEST:-$(dirname "$0")/../build/e2e/e2e_wine_test}
e2e_shards() {
  local shards=2 i rc=0 pids=()
  for ((i = 0; i < shards; i++)); do
    WINDOWS_BUILD=$build GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$i "$e2e" > "$build/e2e-wine.$i.log" 2>&1 &
    pids+=($!)
  done
  for i in "${!pids[@]}"; do
    wait "${pids[$i]}" || rc=1
    cat "$build/e2e-wine.$i.log"
  done
  return $rc
}
if [ -x "$e2e" ]; then
  run "end-to-end under Wine" "$build/e2e-wine.log" e2e_shards
  # The cases' own times, summed per desktop.
  awk -F'[()]' '/^\[ +(OK|FAILED) +\] .*[\/_](Bare|Openbox)(, where .*)? \([0-9]+ ms\)$/ {
      desktop = ($1 ~ /[\/_]Bare/) ? "Bare" : "Openbox"; ms[desktop] += $(NF - 1) }
    END { printf "  end-to-end cases under Wine: bare %d s, openbox %d s\n", ms["Bare"] / 1000, ms["Openbox"] / 1000 }' \
    "$build/e2e-wine.log"
else
  echo "  no end-to-end cases under Wine: $e2e is not built (make test-windows builds it)"
  failed=$((failed + 1))
fi
# The packages: installed, started and uninstalled (their checks counted with the tests).
"$(dirname "$0")/test-installer.sh" "$build" > "$build/installer.log" 2>&1
sed -i 's/\r$//' "$build/installer.log"
cat "$build/installer.log"
counts=$(sed -n 's/^installer: \([0-9]*\) passed, \([0-9]*\) failed$/\1 \2/p' "$build/installer.log")
[ -n "$counts" ] || counts="0 1"
passed=$((passed + ${counts% *}))
failed=$((failed + ${counts#* }))
echo "windows: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
