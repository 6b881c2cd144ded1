#!/usr/bin/env bash
# Runs the Windows build's benchmarks under Wine, in the Wine prefix of the Windows test build:
#   scripts/bench-windows.sh WINDOWS_TEST_BUILD WINDOWS_BENCH_BUILD [LINUX_BENCH_BUILD]
# bench_cores' figures go to WINDOWS_BENCH_BUILD/bench/bench_cores.txt (with Linux line ends). With
# the Linux benchmark build named, inkpour's press through the real window (bench_press) is timed
# by each build in turn on one private X server, the Linux one on Qt's X11 platform; their figures
# go to bench_press.txt in each build's press/ folder. Every figure is shown.
set -euo pipefail
mkdir -p "$1"
source "$(dirname "$0")/wine-env.sh" "$1"
out=$2/bench/bench_cores.txt
/usr/lib/wine/wine64 "$2/bench/bench_cores.exe" > "$out" || { cat "$out"; exit 1; }
sed -i 's/\r$//' "$out"
cat "$out"
[ -n "${3:-}" ] || exit 0

# The X server: the first free display, whose number Xvfb writes once it accepts connections.
coproc XVFB { exec Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -noreset 2> "$2/press-xvfb.log"; }
xvfb_pid=$XVFB_PID
trap 'kill $xvfb_pid 2>/dev/null; "$wineserver" -k 2>/dev/null' EXIT
read -r -t 30 display <&"${XVFB[0]}" || { echo "bench: Xvfb did not start"; cat "$2/press-xvfb.log"; exit 1; }
export DISPLAY=:$display
# Three rounds, the two builds in turn, so that a busy moment of the machine falls on both; one
# line of figures per round.
linux=$3/press/bench_press.txt
windows=$2/press/bench_press.txt
: > "$linux"
: > "$windows"
for round in 1 2 3; do
  QT_QPA_PLATFORM=xcb "$3/press/bench_press" 2> /dev/null >> "$linux" || { cat "$linux"; exit 1; }
  /usr/lib/wine/wine64 "$2/press/bench_press.exe" 2> /dev/null > "$windows.part" || { cat "$windows.part"; exit 1; }
  sed 's/\r$//' "$windows.part" >> "$windows"
done
rm -f "$windows.part"
echo "bench_press, Linux:"; cat "$linux"
echo "bench_press, Windows under Wine:"; cat "$windows"
