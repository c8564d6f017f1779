#!/usr/bin/env bash
# The Windows build and its tests: check-windows.sh [NATIVE_BUILD_DIR]
# Cross-compiles with mingw-w64 (the mingw preset, in build-mingw) and runs every Windows test
# under wine (scripts/wine-run.sh), in a prefix of the build's own; its wine server is ended
# with the run. Given a native build, its resource generator is used, the Win32 port is also
# tried on a line (its virtual display behind wine's COM1) and zoptra-cli.exe's session is
# compared with its zoptra-cli's (tests/app/cli/windows-cli-test.sh).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
native=${1:-}
build=$top/build-mingw
export ZOPTRA_WINEPREFIX=${ZOPTRA_WINEPREFIX:-$build/wine/prefix}
export WINEPREFIX=$ZOPTRA_WINEPREFIX WINEDEBUG=-all

args=()
if [ -n "$native" ]; then
  args+=(-DZOPTRA_HOST_RESGEN="$native/tools/resgen/zoptra-resgen"
         -DZOPTRA_HOST_CODEPAGEGEN="$native/tools/codepagegen/zoptra-codepagegen"
         -DZOPTRA_HOST_VDISPLAY="$native/tools/vdisplay/zoptra-vdisplay"
         -DZOPTRA_HOST_CLI="$native/app/cli/zoptra-cli")
fi

start=$(date +%s)
mkdir -p "$(dirname "$ZOPTRA_WINEPREFIX")"
"$top/scripts/ensure-deps.sh"
trap 'wineserver -k 2>/dev/null || true' EXIT
"$top/scripts/wine-run.sh"
"$top/scripts/build.sh" "$build" --preset mingw "${args[@]}"
(cd "$build" && ctest --output-on-failure --parallel "$(nproc)" --timeout 120)
echo "check-windows.sh: the Windows build and its tests under wine took $(($(date +%s) - start)) s"
