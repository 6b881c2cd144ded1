#!/usr/bin/env bash
# Runs the Windows build's bench_cores under Wine, in the Wine prefix of the Windows test build:
#   scripts/bench-windows.sh WINDOWS_TEST_BUILD WINDOWS_BENCH_BUILD
# Its figures go to WINDOWS_BENCH_BUILD/bench/bench_cores.txt (with Linux line ends) and are shown.
set -euo pipefail
mkdir -p "$1"
source "$(dirname "$0")/wine-env.sh" "$1"
out=$2/bench/bench_cores.txt
/usr/lib/wine/wine64 "$2/bench/bench_cores.exe" > "$out" || { cat "$out"; exit 1; }
sed -i 's/\r$//' "$out"
cat "$out"
