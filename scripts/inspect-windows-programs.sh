#!/usr/bin/env bash
# What Windows and Explorer read of each packaged program of a Windows build, as a Markdown table:
# its manifest (Common Controls version, DPI awareness, Windows 10 and 11 named, execution level),
# its version information, its icon's sizes and its PE header's subsystem version. Reads the
# stripped programs the packages hold (make package-windows), with icoutils' wrestool and icotool.
#   scripts/inspect-windows-programs.sh build-windows
set -euo pipefail
build=${1:?usage: inspect-windows-programs.sh BUILD_DIR}
stage=$build/packaging/windows/stage
command -v wrestool > /dev/null || { echo "no wrestool: scripts/setup-deps.sh windows installs icoutils"; exit 1; }
printf '| program | manifest | product, version, description | icon sizes | subsystem |\n|---|---|---|---|---|\n'
for app in $(cat "$build/programs.txt"); do
  exe=$stage/$app.exe
  [ -f "$exe" ] || { echo "no $exe (make package-windows makes it)"; exit 1; }
  manifest=$(wrestool -x --raw -t 24 "$exe" 2>/dev/null || true)
  if [ -n "$manifest" ]; then
    controls=$(grep -o 'Common-Controls" version="[0-9.]*"' <<<"$manifest" | grep -o '[0-9][0-9.]*' || echo "none")
    dpi=$(sed -n 's/.*>\([A-Za-z0-9, ]*\)<\/dpiAwareness>.*/\1/p' <<<"$manifest")
    windows=$(grep -q 'supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"' <<<"$manifest" && echo "Windows 10/11" || echo "no Windows 10/11")
    level=$(sed -n 's/.*requestedExecutionLevel level="\([A-Za-z]*\)".*/\1/p' <<<"$manifest")
    manifest="Common Controls $controls, DPI ${dpi:-unaware}, $windows, ${level:-no level}"
  else
    manifest=none
  fi
  # The version resource's strings, each key followed by its value.
  version=$(wrestool -x --raw -t 16 "$exe" 2>/dev/null | iconv -f UTF-16LE -t UTF-8 2>/dev/null | tr '\0' '\n' | tr -s '\n' |
    awk '/ProductName$/ {getline; n=$0} /ProductVersion$/ {getline; v=$0} /FileDescription$/ {getline; d=$0}
      END {if (n != "") printf "%s, %s, %s", n, v, d; else printf "none"}')
  icon=$(mktemp)
  wrestool -x -t 14 "$exe" > "$icon" 2>/dev/null || true
  sizes=$(icotool -l "$icon" 2>/dev/null | sed -n 's/.*--width=\([0-9]*\).*/\1/p' | tr '\n' ' ')
  rm -f "$icon"
  subsystem=$(x86_64-w64-mingw32-objdump -p "$exe" | awk '/MajorSubsystemVersion/ {a = $2} /MinorSubsystemVersion/ {b = $2} END {print a "." b}')
  printf '| %s | %s | %s | %s| %s |\n' "$app" "$manifest" "$version" "${sizes:-none }" "$subsystem"
done
