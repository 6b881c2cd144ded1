#!/usr/bin/env bash
# The Windows packages of `make package-windows` under Wine, in the Windows build's Wine prefix:
#   scripts/test-installer.sh BUILD_DIR
# Each program is a stripped .exe that imports system DLLs only; the zip holds exactly the
# programs, the licence and the teacher's guide. Each of the three ways to install (the installer
# for the current user, in Czech; the installer for all users, /AllUsers; the MSI by msiexec /i
# /qn) puts every file, Start-menu entry (pointing at its file, a program with the program's icon
# and a normal window) and the uninstall entry (its icon a file that holds one) where that way
# puts them; each installed program, started as its entry starts it on a private Xvfb, shows its
# window normally and ends with exit code 0 when asked to close; the installer's uninstaller
# refuses while a program runs, and removes nothing then; the uninstall (as the installed-apps list
# names it) leaves the prefix's files and registry as they were, but for a file of the user's in
# the install folder and another program's folder and installed-apps entry beside it, which stay. Installing over the
# previous version leaves one version; an installer whose Start-menu folder cannot be made says so
# with a non-zero exit code. Each installer's manifest asks for the rights its way needs.
# INSTALLER_PARTS (default "user machine msi upgrade failure") runs some of the parts alone.
# Closes with one line: "installer: N passed, M failed".
set -uo pipefail
parts=" ${INSTALLER_PARTS:-user machine msi upgrade failure} "
build=$(cd "${1:?usage: test-installer.sh BUILD_DIR}" && pwd)
source "$(dirname "$0")/wine-env.sh" "$build"
wine=/usr/lib/wine/wine64
packages=$build/packaging/windows
check_exe=$packages/installcheck.exe
uninstall_root='Software\Microsoft\Windows\CurrentVersion\Uninstall'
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
started=$SECONDS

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
[ -n "${DISPLAY:-}" ] || check "a private X server for the programs" false

if [ ! -s "$packages/packages.txt" ]; then
  echo "installer: no packages in $build (make package-windows)"
  echo "installer: 0 passed, 1 failed"
  exit 1
fi
# package NAME: the version, a package or a code that the build made.
package() { sed -n "s/^$1=//p" "$packages/packages.txt"; }
installer=$(package installer)
msi=$(package msi)
zip=$(package zip)
version=$(package version)
# The Start-menu entries (contents.txt: English target, Czech target, English name, Czech name,
# kind) and the installed files (files.txt), as the build lists them.
mapfile -t entries < "$packages/contents.txt"
mapfile -t files < "$packages/files.txt"
apps=()
for entry in "${entries[@]}"; do
  [ "${entry##*|}" = program ] && apps+=("${entry%%.exe|*}")
done

# The programs as packaged: size, imports, the zip.
imports_only_system_dlls() {
  local dll
  for dll in $(x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z'); do
    [[ $system_dlls == *" $dll "* ]] || { echo "  $(basename "$1") imports $dll"; return 1; }
  done
}
is_stripped() { ! x86_64-w64-mingw32-objdump -h "$1" | grep -q '\.debug_'; }
# The zip holds what the installer installs, the uninstaller aside, byte for byte.
zip_holds_what_is_installed() {
  local listed expected file
  listed=$(unzip -Z1 "$zip" | grep -v '/$' | sort)
  expected=$(printf '%s\n' "${files[@]}" | sort)
  [ "$listed" = "$expected" ] || { diff <(printf '%s\n' "$expected") <(printf '%s\n' "$listed"); return 1; }
  for file in "${files[@]}"; do
    unzip -p "$zip" "$file" | cmp -s - "$(source_of "$file")" || { echo "  $file differs in the zip"; return 1; }
  done
}
srcdir=$(cd "$(dirname "$0")/.." && pwd)
# source_of FILE: what the build packaged as FILE.
source_of() {
  case $1 in
  guide/*) echo "$srcdir/docs/guide/${1#guide/}" ;;
  *) echo "$packages/stage/$1" ;;
  esac
}
for app in "${apps[@]}"; do
  exe=$packages/stage/$app.exe
  printf '  %-14s %5d KiB  %s\n' "$app.exe" $(( $(stat -c %s "$exe") / 1024 )) \
    "$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr '\n' ' ')"
  check "$app.exe imports system DLLs only" imports_only_system_dlls "$exe"
  check "$app.exe is stripped" is_stripped "$exe"
done
check "the zip holds the programs, the licence and the guide" zip_holds_what_is_installed
check "the licence is the project's" cmp -s "$packages/stage/LICENSE.txt" "$srcdir/LICENSE"
for file in "$installer" "$msi" "$zip"; do
  printf '  %-34s %5d KiB\n' "$(basename "$file")" $(( $(stat -c %s "$file") / 1024 ))
done

# What rights each way asks for. The installer serves both of its ways with one manifest, so it
# asks for the highest the user has: a standard user is asked nothing (and installs for himself),
# an administrator confirms once. It is DPI-aware. The MSI is per-machine: its summary's word
# count says elevated rights are needed (no bit 8), and ALLUSERS is 1.
manifest() { grep -a -o '<assembly .*</assembly>' "$1"; }
asks_for() {
  local found
  found=$(manifest "$1" | grep -o 'requestedExecutionLevel level="[A-Za-z]*" uiAccess="false"')
  [ "$found" = "requestedExecutionLevel level=\"$2\" uiAccess=\"false\"" ] || { echo "  $(basename "$1"): ${found:-no level}"; return 1; }
}
is_dpi_aware() { manifest "$1" | grep -q '<dpiAware [^>]*>true</dpiAware>'; }
msi_is_per_machine() {
  local words all_users menu
  words=$(msiinfo suminfo "$1" | sed -n 's/^Source: \([0-9]*\).*/\1/p')
  all_users=$(msiinfo export "$1" Property | tr -d '\r' | sed -n 's/^ALLUSERS\t//p')
  menu=$(msiinfo export "$1" Directory | tr -d '\r' | awk -F'\t' '$1 == "MenuFolder" { print $2 }')
  [ -n "$words" ] && [ $((words & 8)) -eq 0 ] && [ "$all_users" = 1 ] && [ "$menu" = ProgramMenuFolder ] ||
    { echo "  word count ${words:-?}, ALLUSERS ${all_users:-unset}, entries in ${menu:-?}"; return 1; }
}
check "the installer's manifest asks for the highest rights the user has" asks_for "$installer" highestAvailable
check "the installer is DPI-aware" is_dpi_aware "$installer"
check "the installer shows no NSIS branding line" bash -c "! strings -el '$installer' | grep -q 'Nullsoft Install System'"
check "the MSI installs per machine, with elevated rights" msi_is_per_machine "$msi"
# Windows Installer leaves a folder that it made and no table of the MSI removes (Wine's removes it
# anyway, so the uninstall below cannot show it): the Start-menu folder is removed on uninstall.
msi_removes_its_menu_folder() {
  msiinfo export "$1" RemoveFile | tr -d '\r' |
    awk -F'\t' '$4 == "MenuFolder" && $3 == "" && ($5 == 2 || $5 == 3) { found = 1 } END { exit !found }' ||
    { echo "  no RemoveFile row for MenuFolder on uninstall"; return 1; }
}
check "the MSI removes its Start-menu folder when it is uninstalled" msi_removes_its_menu_folder "$msi"

# Where Wine keeps the user's and the machine's files, as Windows names them.
local_appdata=$(winecmd cmd /c echo %LOCALAPPDATA%)
appdata=$(winecmd cmd /c echo %APPDATA%)
program_files=$(winecmd cmd /c echo %ProgramW6432%)
program_data=$(winecmd cmd /c echo %ProgramData%)
unix() { winecmd winepath -u "$1" | sed "s|^$WINEPREFIX/dosdevices/c:/|$WINEPREFIX/drive_c/|"; }

# What the prefix holds, less Wine's own folder and the empty folder NSIS's uninstaller leaves in
# the user's temporary folder (it runs from a copy there, which cannot remove its own folder; the
# system's cleanup does).
snapshot_files() { find "$WINEPREFIX/drive_c" -path "$WINEPREFIX/drive_c/windows" -prune -o -print | grep -v '/Temp/~nsu[^/]*\.tmp' | sort; }
# The user's and the machine's registry, less Wine's own keys (Wine notes there, for one, the
# colours and metrics of the first display it used), Windows Installer's keys of a running install,
# and the empty keys it keeps for the packages it will register (Windows has them too).
snapshot_registry() {
  local root
  for root in HKCU HKLM\\Software; do
    winecmd reg export "$root" 'C:\snapshot.reg' /y > /dev/null
    iconv -f UTF-16 -t UTF-8 "$WINEPREFIX/drive_c/snapshot.reg" | tr -d '\r' | awk '
      /^\[/ {
        skip = $0 ~ /^\[HKEY_(CURRENT_USER|LOCAL_MACHINE)\\Software\\(Wine|Microsoft\\Windows\\CurrentVersion\\Installer\\(InProgress|Rollback))/
        held = $0 ~ /^\[HKEY_LOCAL_MACHINE\\Software\\(Classes\\Installer|Microsoft\\Windows\\CurrentVersion\\Installer)/
        header = $0
        if (!skip && !held) print
        next
      }
      skip { next }
      held { if ($0 == "") next; print header; held = 0 }
      { print }'
  done
  rm -f "$WINEPREFIX/drive_c/snapshot.reg"
}
registry_value() { winecmd reg query "$1" /v "$2" | sed -n "s/.*$2[[:space:]]*REG_[A-Z_]*[[:space:]]*//p"; }
# entries_named NAME: how many installed-apps entries, the user's and the machine's, have that name.
entries_named() {
  local root n=0
  for root in HKCU HKLM; do
    winecmd reg export "$root\\$uninstall_root" 'C:\uninstall.reg' /y > /dev/null || continue
    n=$((n + $(iconv -f UTF-16 -t UTF-8 "$WINEPREFIX/drive_c/uninstall.reg" | grep -c "^\"DisplayName\"=\"$1\"")))
  done
  rm -f "$WINEPREFIX/drive_c/uninstall.reg"
  echo $n
}

# The three ways: their command, where each puts the programs, the Start-menu entries and the
# uninstall entry, and in which language their entries are named.
way_command_user=("$wine" "$installer" /S)
way_command_machine=("$wine" "$installer" /S /AllUsers)
way_command_msi=("$wine" msiexec /i "$msi" /qn)
declare -A way_instdir=([user]="$local_appdata\\Programs\\Recursion suite" [machine]="$program_files\\Recursion suite"
  [msi]="$program_files\\Recursion suite")
user_menu="$appdata\\Microsoft\\Windows\\Start Menu\\Programs\\Recursion suite"
machine_menu="$program_data\\Microsoft\\Windows\\Start Menu\\Programs\\Recursion suite"
# Wine's msiexec puts a per-machine MSI's entries (ProgramMenuFolder, with ALLUSERS 1) in the
# user's Start menu, where Windows puts them in the all-users one; the MSI's own tables are checked
# for that above.
declare -A way_menu=([user]="$user_menu" [machine]="$machine_menu" [msi]="$user_menu")
declare -A way_key=([user]="HKCU\\$uninstall_root\\recursion-suite" [machine]="HKLM\\$uninstall_root\\recursion-suite"
  [msi]="HKLM\\$uninstall_root\\$(package product_code)")
# The per-user install runs in Czech, as on a Czech Windows; the others in English (Wine's choice
# for the C locale). Wine names the files of Linux in the locale's character set, so each locale is
# a UTF-8 one that the C library has: the Czech one made here (a locale that is not there leaves
# Wine with ASCII alone, and every Czech Start-menu entry could not be made).
locales=$build/locales
[ -d "$locales/cs_CZ.UTF-8" ] || { mkdir -p "$locales" && localedef -i cs_CZ -f UTF-8 "$locales/cs_CZ.UTF-8"; }
export LOCPATH=$locales LC_ALL=C.UTF-8
declare -A way_locale=([user]=cs_CZ.UTF-8 [machine]=C.UTF-8 [msi]=C.UTF-8)
declare -A way_name=([user]="for the current user, in Czech" [machine]="for all users (/AllUsers)" [msi]="by the MSI")

# Another program installed beside the suite, in each parent folder the suite installs to, and
# listed among the machine's installed apps (among the user's too in the upgrade part, so that here
# the per-user uninstall finds that list as its install left it, and removes it when it is empty).
other_programs=("$local_appdata\\Programs\\Another program" "$program_files\\Another program")
for other in "${other_programs[@]}"; do
  mkdir -p "$(unix "$other")" && echo other > "$(unix "$other")/another.exe"
done
other_entries=("HKLM\\$uninstall_root\\another-program")
for other in "${other_entries[@]}"; do
  winecmd reg add "$other" /v DisplayName /d "Another program" /f > /dev/null
done
user_file_and_others_stay() {
  local other
  [ "$(cat "$instdir/my notes.txt" 2>/dev/null)" = mine ] || { echo "  $instdir/my notes.txt is gone"; return 1; }
  for other in "${other_programs[@]}"; do
    [ "$(cat "$(unix "$other")/another.exe" 2>/dev/null)" = other ] || { echo "  $other/another.exe is gone"; return 1; }
  done
  for other in "${other_entries[@]}"; do
    [ "$(registry_value "$other" DisplayName)" = "Another program" ] || { echo "  $other is gone"; return 1; }
  done
}

# uninstall WAY: runs the uninstaller as the installed-apps list names it, silently.
uninstall() {
  local command
  command=$(registry_value "${way_key[$1]}" UninstallString)
  [ -n "$command" ] || return 1
  if [ "$1" = msi ]; then
    "$wine" msiexec /x "${command##*/X}" /qn > /dev/null 2>&1
  else
    eval "set -- $(printf '%s' "$command" | sed 's/\\/\\\\/g')"
    "$wine" "$1" /S > /dev/null 2>&1
  fi
}
# A suite left by an interrupted run goes first.
for way in user machine msi; do
  if [ -n "$(registry_value "${way_key[$way]}" UninstallString)" ]; then
    uninstall $way
    wait_for 60 test -z "$(registry_value "${way_key[$way]}" UninstallString)"
  fi
done
files_before=$(snapshot_files)
registry_before=$(snapshot_registry)
# as_before [FILE...]: the prefix's files are as before the install, with the given ones (Linux
# paths) besides, and so is the registry; what differs is shown.
files_as_before() { [ "$(snapshot_files)" = "$(files_expected "$@")" ]; }
files_expected() { (printf '%s\n' "$files_before"; [ $# -eq 0 ] || printf '%s\n' "$@") | sort; }
registry_as_before() { [ "$(snapshot_registry)" = "$registry_before" ]; }
show_difference() {
  local registry
  registry=$(snapshot_registry)
  diff <(files_expected "$@") <(snapshot_files)
  diff <(printf '%s\n' "$registry_before") <(printf '%s\n' "$registry")
}

# entry_is NAME TARGET KIND: the Start-menu entry NAME of the current way opens TARGET in the
# install folder; a program's shows the program's first icon and starts it in a normal window.
entry_is() {
  local lines path target=${2//\//\\}
  path="$menu\\$1.lnk"
  # Once in a clean run the last entry made could not be read right after the install and could a
  # few seconds later; so it is read until it answers, and the last answer is what the check shows.
  read_link() {
    mapfile -t lines < <(winecmd "$check_exe" link "$path")
    [ "${#lines[@]}" -ge 4 ]
  }
  wait_for 30 read_link
  [ "${lines[0]:-}" = "$instdir_win\\$target" ] || { echo "  $path: ${lines[*]:-no answer}"; return 1; }
  [ "$3" = program ] || return 0
  [ "${lines[1]:-}" = "$instdir_win\\$target,0" ] && [ "${lines[2]:-0}" -ge 1 ] && [ "${lines[3]:-}" = 1 ] ||
    { echo "  $path: ${lines[*]:-no answer} (target, icon, icons, show command)"; return 1; }
}
# installed_as_built: the install folder holds exactly the packaged files (and the installer's
# uninstaller), each as built.
installed_as_built() {
  local listed expected file
  listed=$(cd "$instdir" && find . -type f | sed 's|^\./||' | sort)
  expected=$( (printf '%s\n' "${files[@]}"; [ "$way" = msi ] || echo uninstall.exe) | sort)
  [ "$listed" = "$expected" ] || { diff <(printf '%s\n' "$expected") <(printf '%s\n' "$listed"); return 1; }
  for file in "${files[@]}"; do
    cmp -s "$instdir/$file" "$(source_of "$file")" || { echo "  $file differs"; return 1; }
  done
}
# The Start-menu folder holds exactly the entries.
menu_holds_the_entries() {
  local listed expected
  listed=$(cd "$(unix "$menu")" && ls | sort)
  expected=$(for entry in "${entries[@]}"; do IFS='|' read -r _ _ en cs _ <<< "$entry"; echo "$(entry_name "$en" "$cs").lnk"; done | sort)
  [ "$listed" = "$expected" ] || { diff <(printf '%s\n' "$expected") <(printf '%s\n' "$listed"); return 1; }
}
entry_name() { if [ "$way" = user ]; then echo "$2"; else echo "$1"; fi; }
# The installed-apps entry: name, version, uninstaller, and an icon that is a file holding one.
listed_for_uninstall() {
  local icon uninstall
  uninstall=$(registry_value "$key" UninstallString)
  case $way in
  msi) [ "$uninstall" = "MsiExec.exe /X$(package product_code)" ] ;;
  *) [ "$uninstall" = "\"$instdir_win\\uninstall.exe\"" ] && [ -f "$instdir/uninstall.exe" ] ;;
  esac || { echo "  UninstallString $uninstall"; return 1; }
  [ "$(registry_value "$key" DisplayName)" = "Recursion suite" ] && [ "$(registry_value "$key" DisplayVersion)" = "$version" ] ||
    { echo "  $(registry_value "$key" DisplayName) $(registry_value "$key" DisplayVersion)"; return 1; }
}
# Wine's msiexec writes no DisplayIcon for an MSI (Windows writes the cached ARPPRODUCTICON there):
# then the icon the MSI names is what is checked, an .ico of at least one picture.
shows_an_icon() {
  local icon streams=$build/installer-msi-streams
  icon=$(registry_value "$key" DisplayIcon)
  if [ -z "$icon" ] && [ "$way" = msi ]; then
    icon=$(msiinfo export "$msi" Property | tr -d '\r' | sed -n 's/^ARPPRODUCTICON\t//p')
    rm -rf "$streams" && mkdir -p "$streams" && msidump -s -d "$streams" "$msi" > /dev/null
    [ -n "$icon" ] && [[ $(od -An -tx1 -N6 "$streams/_Streams/Icon.$icon" 2>/dev/null | tr -d ' ') =~ ^00000100(0[1-9a-f]|[1-9a-f].)00$ ]] ||
      { echo "  ARPPRODUCTICON ${icon:-unset} is no icon"; return 1; }
    return 0
  fi
  icon=${icon%,*}
  [ -n "$icon" ] && [ -f "$(unix "$icon")" ] && [ "$(winecmd "$check_exe" icons "$icon")" -ge 1 ] ||
    { echo "  DisplayIcon: ${icon:-none}"; return 1; }
}
# starts_and_closes ENTRY: the program, started as its entry starts it, shows its window normally
# and ends with exit code 0; what installcheck says is shown only if the check fails.
starts_and_closes() {
  local out
  out=$("$wine" "$check_exe" run "$menu\\$1.lnk" 2>&1) || { echo "  $out"; return 1; }
}

# While a program runs, the uninstaller removes nothing and says so by its exit code (run in place,
# _?=, so that its own exit code is the one seen); once the program is closed, it ends with 0.
refuses_while_running() {
  local entry=$1 go="$instdir/go" log=$build/installer-running.log code before
  rm -f "$go" "$log"
  "$wine" "$check_exe" run "$menu\\$entry.lnk" "$instdir_win\\go" > "$log" 2>&1 &
  local runner=$!
  wait_for 60 grep -q ' shown ' "$log" || { cat "$log"; touch "$go"; wait $runner; rm -f "$go"; return 1; }
  before=$(snapshot_files)
  "$wine" "$check_exe" exec "\"$instdir_win\\uninstall.exe\" /S _?=$instdir_win" > /dev/null 2>&1
  code=$?
  touch "$go"
  wait $runner || { cat "$log"; rm -f "$go"; return 1; }
  rm -f "$go"
  [ "$code" -ne 0 ] && [ "$(snapshot_files)" = "$before" ] && [ -n "$(registry_value "$key" UninstallString)" ] ||
    { echo "  the uninstaller ended with $code while $entry ran"; diff <(printf '%s\n' "$before") <(snapshot_files); return 1; }
}

for way in user machine msi; do
  [[ $parts == *" $way "* ]] || continue
  echo "  -- installed ${way_name[$way]}"
  eval "command=(\"\${way_command_$way[@]}\")"
  instdir_win=${way_instdir[$way]}
  instdir=$(unix "$instdir_win")
  menu=${way_menu[$way]}
  key=${way_key[$way]}
  check "the install ${way_name[$way]} ends with exit code 0" env LC_ALL=${way_locale[$way]} "${command[@]}"
  check "every file installed ${way_name[$way]} as built" installed_as_built
  for entry in "${entries[@]}"; do
    IFS='|' read -r en_target cs_target en cs kind <<< "$entry"
    if [ "$way" = user ]; then target=$cs_target; else target=$en_target; fi
    check "the Start-menu entry $(entry_name "$en" "$cs")" entry_is "$(entry_name "$en" "$cs")" "$target" "$kind"
  done
  check "the Start-menu folder holds exactly the entries" menu_holds_the_entries
  [ "$way" = msi ] ||
    check "the uninstaller's manifest asks for the highest rights the user has" asks_for "$instdir/uninstall.exe" highestAvailable
  check "the suite is listed with its uninstaller among the installed apps" listed_for_uninstall
  check "the installed-apps entry's icon is a file that holds one" shows_an_icon
  for entry in "${entries[@]}"; do
    IFS='|' read -r _ _ en cs kind <<< "$entry"
    [ "$kind" = program ] || continue
    check "$(entry_name "$en" "$cs") starts from its entry normally and ends with exit code 0" \
      starts_and_closes "$(entry_name "$en" "$cs")"
  done
  if [ "$way" != msi ]; then
    IFS='|' read -r _ _ en cs _ <<< "${entries[0]}"
    check "the uninstaller refuses while $(entry_name "$en" "$cs") runs, and removes nothing" \
      refuses_while_running "$(entry_name "$en" "$cs")"
  fi
  # The user's own file in the install folder stays, and with it the folder.
  echo mine > "$instdir/my notes.txt"
  uninstall $way
  if wait_for 60 files_as_before "$instdir" "$instdir/my notes.txt" && wait_for 30 registry_as_before; then
    passed=$((passed + 1))
  else
    check "the uninstall leaves the files and the registry as before" false
    show_difference "$instdir" "$instdir/my notes.txt"
  fi
  check "the user's own file and another program's folder and entry stay" user_file_and_others_stay
  rm -f "$instdir/my notes.txt" && rmdir "$instdir"
done

# Over the previous version (the same programs packaged as another version), this one leaves one.
one_version() {
  [ "$(entries_named 'Recursion suite')" = 1 ] && [ "$(registry_value "$1" DisplayVersion)" = "$version" ] ||
    { echo "  $(entries_named 'Recursion suite') entries, $1 at $(registry_value "$1" DisplayVersion)"; return 1; }
}
upgrade_part() {
  echo "  -- installed over version $(package previous_version)"
  local other_entry="HKCU\\$uninstall_root\\another-program" had_list
  had_list=$(winecmd reg query "HKCU\\$uninstall_root" > /dev/null 2>&1 && echo yes)
  winecmd reg add "$other_entry" /v DisplayName /d "Another program" /f > /dev/null
  "$wine" "$(package previous_installer)" /S
  check "the installer over version $(package previous_version) ends with exit code 0" "$wine" "$installer" /S
  check "the installer over version $(package previous_version) leaves one version" one_version "${way_key[user]}"
  uninstall user
  wait_for 60 files_as_before
  check "another program's entry among the user's installed apps stays" \
    test "$(registry_value "$other_entry" DisplayName)" = "Another program"
  winecmd reg delete "$other_entry" /f > /dev/null
  [ -n "$had_list" ] || winecmd reg delete "HKCU\\$uninstall_root" /f > /dev/null
  "$wine" msiexec /i "$(package previous_msi)" /qn
  check "the MSI over version $(package previous_version) ends with exit code 0" "$wine" msiexec /i "$msi" /qn
  check "the MSI over version $(package previous_version) leaves one version" one_version "${way_key[msi]}"
  uninstall msi
  if wait_for 60 files_as_before && wait_for 30 registry_as_before; then
    passed=$((passed + 1))
  else
    check "the uninstall after the upgrades leaves the files and the registry as before" false
    show_difference
  fi
}
[[ $parts != *" upgrade "* ]] || upgrade_part

# A step that fails is reported: where the Start-menu folder cannot be made (a file stands in its
# place), the installer ends with a non-zero code, and what it installed can be uninstalled.
failure_part() {
  echo "  -- an install that fails"
  blocker=$(unix "$user_menu")
  echo blocker > "$blocker"
  "$wine" "$installer" /S
  code=$?
  check "an installer that cannot make its Start-menu folder ends with a non-zero code ($code)" test "$code" -ne 0
  way=user
  uninstall user
  if wait_for 60 files_as_before "$blocker" && wait_for 30 registry_as_before; then
    passed=$((passed + 1))
  else
    check "the failed install is uninstalled whole" false
    show_difference "$blocker"
  fi
  rm -f "$blocker"
}
[[ $parts != *" failure "* ]] || failure_part

for other in "${other_programs[@]}"; do
  rm -r "$(unix "$other")" && rmdir --ignore-fail-on-non-empty "$(dirname "$(unix "$other")")"
done
for other in "${other_entries[@]}"; do
  winecmd reg delete "$other" /f > /dev/null
done

echo "  installer check: $((SECONDS - started)) s"
echo "installer: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
