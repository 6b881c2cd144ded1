#!/usr/bin/env bash
# The Windows packages of `make package-windows` under Wine, in the Windows build's Wine prefix:
#   scripts/test-installer.sh BUILD_DIR
# Each program is a stripped .exe that imports system DLLs only, and the zip holds exactly those
# files. A silent install (/S) puts every program and its Start-menu entry (pointing at the program,
# with the program's icon) in place and lists the suite among the user's installed programs; each
# installed program, started as its entry names it on a private Xvfb, shows its window and ends
# with exit code 0 when asked to close; the uninstaller, started as that list names it, leaves the
# prefix's files and the user's registry as they were before the install.
# Closes with one line: "installer: N passed, M failed".
set -uo pipefail
build=$(cd "${1:?usage: test-installer.sh BUILD_DIR}" && pwd)
source "$(dirname "$0")/wine-env.sh" "$build"
wine=/usr/lib/wine/wine64
packages=$build/packaging/windows
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\recursion-suite'
# The DLLs every Windows has; a program that needs another one would need it beside it.
system_dlls=' advapi32.dll comctl32.dll comdlg32.dll dwmapi.dll gdi32.dll imm32.dll kernel32.dll msimg32.dll
  msvcrt.dll ole32.dll oleacc.dll oleaut32.dll shcore.dll shell32.dll shlwapi.dll user32.dll uxtheme.dll
  version.dll winmm.dll '

passed=0
failed=0
# check DESCRIPTION COMMAND...: one check, counted; its description is shown if it fails.
check() {
  local what=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "  FAILED: $what"
  fi
}
# wait_for SECONDS COMMAND...: polls the condition until it holds; false if it never did.
wait_for() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.2
  done
}
# Wine's text output without its CR.
winecmd() { "$wine" "$@" 2>/dev/null | tr -d '\r'; }

# A private X server for every Wine process of the check, the installer's included. Wine's desktop
# process starts with the first program that needs a window (a silent installer needs one too) and
# serves every later program of the same server with the display it found: started with none, it
# would leave each program after it without a window.
display_file=$build/installer-xvfb.display
rm -f "$display_file"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$display_file" 2> /dev/null &
xvfb=$!
trap '"$wineserver" -k 2>/dev/null; kill $xvfb 2>/dev/null' EXIT
wait_for 30 test -s "$display_file" && export DISPLAY=:$(cat "$display_file")

if [ ! -s "$packages/packages.txt" ]; then
  echo "installer: no packages in $build (make package-windows)"
  echo "installer: 0 passed, 1 failed"
  exit 1
fi
# package NAME: the version, installer or zip that the build made.
package() { sed -n "s/^$1=//p" "$packages/packages.txt"; }
installer=$(package installer)
zip=$(package zip)
# The programs and their Start-menu entries, as the registry lists them.
mapfile -t apps < <(cut -d'|' -f1 "$packages/contents.txt")
mapfile -t entries < <(cut -d'|' -f2 "$packages/contents.txt")

# The programs as packaged: size, imports, the zip.
imports_only_system_dlls() {
  local dll
  for dll in $(x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z'); do
    [[ $system_dlls == *" $dll "* ]] || { echo "  $(basename "$1") imports $dll"; return 1; }
  done
}
is_stripped() { ! x86_64-w64-mingw32-objdump -h "$1" | grep -q '\.debug_'; }
zip_holds_exactly_the_programs() {
  local listed expected app
  listed=$(unzip -Z1 "$zip" | sort)
  expected=$(printf '%s.exe\n' "${apps[@]}" | sort)
  [ "$listed" = "$expected" ] || { echo "  the zip holds: $listed"; return 1; }
  for app in "${apps[@]}"; do
    unzip -p "$zip" "$app.exe" | cmp -s - "$packages/stage/$app.exe" || { echo "  $app.exe differs in the zip"; return 1; }
  done
}
for app in "${apps[@]}"; do
  exe=$packages/stage/$app.exe
  printf '  %-14s %5d KiB  %s\n' "$app.exe" $(( $(stat -c %s "$exe") / 1024 )) \
    "$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr '\n' ' ')"
  check "$app.exe imports system DLLs only" imports_only_system_dlls "$exe"
  check "$app.exe is stripped" is_stripped "$exe"
done
check "the zip holds exactly the programs" zip_holds_exactly_the_programs
printf '  %-30s %5d KiB\n  %-30s %5d KiB\n' "$(basename "$installer")" $(( $(stat -c %s "$installer") / 1024 )) \
  "$(basename "$zip")" $(( $(stat -c %s "$zip") / 1024 ))

# Where the user's files are, as Wine names them and as Linux does.
local_appdata=$(winecmd cmd /c echo %LOCALAPPDATA%)
appdata=$(winecmd cmd /c echo %APPDATA%)
instdir_win="$local_appdata\\Programs\\Recursion suite"
instdir=$(winecmd winepath -u "$instdir_win")
menu=$(winecmd winepath -u "$appdata\\Microsoft\\Windows\\Start Menu\\Programs\\Recursion suite")

# What the prefix holds, less Wine's own folder and the empty folder NSIS's uninstaller leaves in
# the user's temporary folder (it runs from a copy there, which cannot remove its own folder; the
# system's cleanup does).
snapshot_files() { find "$WINEPREFIX/drive_c" -path "$WINEPREFIX/drive_c/windows" -prune -o -print | grep -v '/Temp/~nsu[^/]*\.tmp' | sort; }
# The user's registry, less Wine's own keys (Wine notes there, for one, the colours and metrics of
# the first display it used).
snapshot_registry() {
  winecmd reg export HKCU 'C:\hkcu.reg' /y > /dev/null
  iconv -f UTF-16 -t UTF-8 "$WINEPREFIX/drive_c/hkcu.reg" | tr -d '\r' |
    awk '/^\[/ { wine = index($0, "[HKEY_CURRENT_USER\\Software\\Wine") == 1 } !wine'
  rm -f "$WINEPREFIX/drive_c/hkcu.reg"
}
uninstall_string() { winecmd reg query "$key" /v UninstallString | sed -n 's/.*REG_SZ[[:space:]]*//p'; }
# uninstall: runs the uninstaller as the list of installed programs names it, silently.
uninstall() {
  local command
  command=$(uninstall_string)
  [ -n "$command" ] || return 1
  eval "set -- $(printf '%s' "$command" | sed 's/\\/\\\\/g')"
  "$wine" "$1" /S > /dev/null 2>&1
}
# A suite left by an interrupted run goes first.
if [ -d "$instdir" ] || [ -n "$(uninstall_string)" ]; then
  uninstall
  wait_for 60 test ! -d "$instdir"
fi
files_before=$(snapshot_files)
registry_before=$(snapshot_registry)

check "the silent install ends with exit code 0" "$wine" "$installer" /S
installed_as_built() { cmp -s "$instdir/$1.exe" "$packages/stage/$1.exe"; }
# entry_points_at APP ENTRY: the shortcut starts the installed program and shows its first icon.
# The target it names is kept in entry_target[APP], for the program to be started as the entry does.
declare -A entry_target
entry_points_at() {
  local lines path
  path=$(winecmd winepath -w "$menu/$2.lnk")
  # Once in a clean run the last entry made could not be read right after the install and could a
  # few seconds later; so it is read until it answers, and the last answer is what the check shows.
  read_link() {
    mapfile -t lines < <(winecmd "$packages/installcheck.exe" link "$path")
    [ "${#lines[@]}" -ge 3 ]
  }
  wait_for 30 read_link
  entry_target[$1]=${lines[0]:-}
  [ "${lines[0]:-}" = "$instdir_win\\$1.exe" ] && [ "${lines[1]:-}" = "$instdir_win\\$1.exe,0" ] &&
    [ "${lines[2]:-0}" -ge 1 ] || { echo "  $2.lnk ($path): ${lines[*]:-no answer}"; return 1; }
}
for i in "${!apps[@]}"; do
  check "${apps[i]}.exe installed as built" installed_as_built "${apps[i]}"
  check "the Start-menu entry ${entries[i]}" entry_points_at "${apps[i]}" "${entries[i]}"
done
registry_value() { winecmd reg query "$key" /v "$1" | sed -n "s/.*$1[[:space:]]*REG_SZ[[:space:]]*//p"; }
listed_for_uninstall() {
  [ "$(uninstall_string)" = "\"$instdir_win\\uninstall.exe\"" ] && [ -f "$instdir/uninstall.exe" ] &&
    [ "$(registry_value DisplayName)" = "Recursion suite" ] &&
    [ "$(registry_value DisplayVersion)" = "$(package version)" ]
}
check "the suite is listed with its uninstaller among the user's programs" listed_for_uninstall

# Each installed program, started as its Start-menu entry names it, on the private X server.
if [ -n "${DISPLAY:-}" ]; then
  # starts_and_closes PROGRAM: what installcheck says is shown only if the check fails.
  starts_and_closes() {
    local out
    out=$("$wine" "$packages/installcheck.exe" run "$1" 2>&1) || { echo "  $out"; return 1; }
  }
  for i in "${!apps[@]}"; do
    check "${apps[i]} starts from its entry and ends with exit code 0 when asked to close" \
      starts_and_closes "${entry_target[${apps[i]}]:-}"
  done
else
  check "a private X server for the programs" false
fi

uninstall
files_as_before() { [ "$(snapshot_files)" = "$files_before" ]; }
# The registry entry goes first and the folders last, so once the files are as before the
# uninstaller is done.
if wait_for 60 files_as_before; then
  passed=$((passed + 1))
else
  check "the uninstaller leaves the files as before" false
  diff <(printf '%s\n' "$files_before") <(snapshot_files)
fi
registry_as_before() {
  local now
  now=$(snapshot_registry)
  [ "$now" = "$registry_before" ] || { diff <(printf '%s\n' "$registry_before") <(printf '%s\n' "$now"); return 1; }
}
check "the uninstaller leaves the user's registry as before" registry_as_before

echo "installer: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
