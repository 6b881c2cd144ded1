#!/usr/bin/env bash
# Installs the build into a scratch prefix, stripped as `make install` does, and checks that every
# built program arrived stripped and without a run path, with its menu entry, icon and manual page,
# and that each entry starts the installed program by its full path; and that the suite's
# software-centre entry passes AppStream's validator, composes into a catalogue without a hint (as
# a software centre's catalogue is built, without the network) and launches each program by its
# menu entry, with the README's picture of it.
# Usage: check_install.sh <build folder> <scratch prefix> <program>...
set -euo pipefail
build=$1
prefix=$2
shift 2
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" --strip >/dev/null
# An empty run-path entry makes the loader search the current directory: none anywhere in the build.
while IFS= read -r -d '' file; do
  dynamic=$(readelf -d "$file" 2>/dev/null) || continue
  runpath=$(sed -n 's/.*(R[UN]*PATH).*\[\(.*\)\]/\1/p' <<<"$dynamic")
  if [ -n "$runpath" ] && [[ ":$runpath:" == *::* ]]; then
    echo "empty run-path entry in $file: [$runpath]"; exit 1
  fi
done < <(find "$build" -path "$prefix" -prune -o -type f -perm -u+x -print0)
srcdir=$(cd "$(dirname "$0")/.." && pwd)
metainfo=("$prefix"/share/metainfo/*.metainfo.xml)
[ ${#metainfo[@]} -eq 1 ] && [ -f "${metainfo[0]}" ] || { echo "not one metainfo file: ${metainfo[*]}"; exit 1; }
appstreamcli validate --no-net --strict --pedantic "${metainfo[0]}" >/dev/null ||
  { appstreamcli validate --no-net --strict --pedantic "${metainfo[0]}"; exit 1; }
# Its id names its file, as software centres look it up.
id=$(sed -n 's|^ *<id>\(.*\)</id>$|\1|p' "${metainfo[0]}")
[ "$(basename "${metainfo[0]}")" = "$id.metainfo.xml" ] || { echo "${metainfo[0]} holds the id $id"; exit 1; }
case "$id" in org.example.*|com.example.*) echo "$id is a placeholder id"; exit 1;; esac
# What a software centre's catalogue is built by, everything but the network: every menu entry
# validated, then the install tree composed into a catalogue (appstreamcli compose, as the
# distributions' generators do), which joins the entry with its menu entries and icons and
# reports every hint of what a catalogue would drop or show badly. A clean run reports none.
for desktop in "$prefix"/share/applications/*.desktop; do
  desktop-file-validate "$desktop" || { echo "$desktop is not a valid menu entry"; exit 1; }
done
catalogue="$prefix.catalogue"
rm -rf "$catalogue"
report=$(appstreamcli compose --no-net --no-color --prefix=/ --origin=recursion-suite --print-report=full \
  --result-root="$catalogue" --hints-dir="$catalogue/hints" "$prefix" 2>&1) &&
  [ "$(grep -cv -e '^Processing directory: ' -e '^Composing metadata\.\.\.$' -e '^Success!$' <<<"$report")" -eq 0 ] ||
  { echo "the catalogue of the install tree has hints:"; echo "$report"; exit 1; }
composed=$(zcat "$catalogue"/share/swcatalog/xml/recursion-suite.xml.gz)
grep -qF "<id>$id</id>" <<<"$composed" || { echo "the catalogue lacks $id"; exit 1; }
grep -qF '<name xml:lang="cs">' <<<"$composed" || { echo "the catalogue lacks the Czech name"; exit 1; }
icon=$(sed -n 's|.*<icon type="cached" width="64" height="64">\(.*\)</icon>.*|\1|p' <<<"$composed")
[ -n "$icon" ] && [ -f "$catalogue/share/swcatalog/icons/recursion-suite/64x64/$icon" ] ||
  { echo "the catalogue shows no icon of $id"; exit 1; }
# Every menu entry the catalogue names is installed.
for id in $(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "${metainfo[0]}"); do
  test -f "$prefix/share/applications/$id" || { echo "${metainfo[0]} launches $id, which is not installed"; exit 1; }
done
found=0
for app in "$@"; do
  [ -x "$build/$app/$app" ] || continue
  found=$((found + 1))
  bin="$prefix/bin/$app"
  test -x "$bin" || { echo "missing bin/$app"; exit 1; }
  sections=$(readelf -S "$bin")
  dynamic=$(readelf -d "$bin")
  if grep -q '\.debug_' <<<"$sections"; then echo "$bin is not stripped"; exit 1; fi
  if grep -q -E '\((RUNPATH|RPATH)\)' <<<"$dynamic"; then echo "$bin has a run path"; exit 1; fi
  desktop="$prefix/share/applications/$app.desktop"
  # The entry starts the installed program by its full path, also where bin/ is not in PATH.
  grep -qx "Exec=$(realpath "$prefix")/bin/$app" "$desktop" || { echo "bad $desktop"; exit 1; }
  for key in 'Name' 'Name\[cs\]' 'Comment' 'Comment\[cs\]'; do
    grep -q "^$key=." "$desktop" || { echo "no $key in $desktop"; exit 1; }
  done
  # The icon at every size desktops look up (a dock, a software centre, a HiDPI menu), each a PNG
  # of its own size.
  for size in 16 24 32 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x$size/apps/$app.png"
    head -c 8 "$icon" | od -An -c | grep -q 'P   N   G' || { echo "bad icon $icon"; exit 1; }
    read -r w0 w1 w2 w3 h0 h1 h2 h3 < <(od -An -tu1 -j16 -N8 "$icon")
    [ $(((w0 << 24) | (w1 << 16) | (w2 << 8) | w3)) -eq "$size" ] && [ $(((h0 << 24) | (h1 << 16) | (h2 << 8) | h3)) -eq "$size" ] ||
      { echo "$icon is not $size x $size pixels"; exit 1; }
  done
  man="$prefix/share/man/man1/$app.1.gz"
  page=$(zcat "$man")
  grep -q "^$app \\\\- ." <<<"$page" || { echo "bad manual page $man"; exit 1; }
  # The manual page names the guide's pages of the program, and they are installed.
  for lang in en cs; do
    grep -qxF "share/doc/recursion-suite/guide/$lang/$app.html" <<<"$(sed -n 's/^\.I //p' <<<"$page")" ||
      { echo "$man does not name the guide's $lang page"; exit 1; }
    test -f "$prefix/share/doc/recursion-suite/guide/$lang/$app.html" || { echo "no guide page $lang/$app.html"; exit 1; }
  done
  grep -qF "<launchable type=\"desktop-id\">$app.desktop</launchable>" "${metainfo[0]}" ||
    { echo "${metainfo[0]} does not launch $app"; exit 1; }
  shot=$(grep -o "<image>[^<]*/docs/guide/pictures/$app.png</image>" "${metainfo[0]}") ||
    { echo "${metainfo[0]} shows no picture of $app"; exit 1; }
  test -f "$srcdir/docs/guide/pictures/$app.png" || { echo "$shot names a picture the README lacks"; exit 1; }
done
[ "$found" -gt 0 ] || { echo "no program built"; exit 1; }
echo "installed $found programs"
