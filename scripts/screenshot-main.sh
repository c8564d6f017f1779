#!/usr/bin/env bash
# Makes docs/images/main-window.png: the main window connected to a virtual display
# (TQ410-MK at 38400 baud), drawn offscreen. Usage: screenshot-main.sh [BUILD_DIR]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
"$top/scripts/build.sh" "$build"
shot="$build/tests/app/gui/zoptra-main-window-shot"
vdisplay="$build/tools/vdisplay/zoptra-vdisplay"
out="$top/docs/images/main-window.png"
mkdir -p "$(dirname "$out")"

# The display registers its port in a runtime folder of its own, so that the port box shows it
# as the operator sees a virtual display beside the tool, and no other display is listed.
export XDG_RUNTIME_DIR
XDG_RUNTIME_DIR=$(mktemp -d)
vout=$XDG_RUNTIME_DIR/vdisplay.out
vpid=""
trap '[ -z "$vpid" ] || kill "$vpid" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$XDG_RUNTIME_DIR"' EXIT
# shellcheck source=vdisplay.sh
. "$top/scripts/vdisplay.sh"
vdisplay_start "$vout" "$vdisplay" --model TQ410-MK --baud 38400 ||
  { echo "The virtual display did not start." >&2; exit 1; }
vpid=$VDISPLAY_PID
port=$(vdisplay_value "$vout" link)

# Liberation Sans stands in for Arial where Arial is not installed.
QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 "$shot" "$port" "$out"
echo "Wrote $out"
