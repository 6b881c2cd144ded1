#!/usr/bin/env bash
# Runs one program of the Windows cross-build under Wine, in the build folder's prefix, as the
# build does to draw the programs' icons:
#   scripts/wine-run.sh BUILD_DIR PROGRAM.exe [ARGUMENT...]
# Ends with the program's exit code.
set -uo pipefail
source "$(dirname "$0")/wine-env.sh" "${1:?usage: wine-run.sh BUILD_DIR PROGRAM [ARGUMENT...]}"
shift
"$WINELOADER" "$@"
