#!/usr/bin/env bash
# Runs the programs of a package extracted into ROOT: --version of each, then zoptra-cli
# identifies the package's own virtual display, in a runtime folder of their own.
# Usage: run-extracted.sh ROOT VERSION
set -euo pipefail
# shellcheck source=vdisplay.sh
. "$(dirname "$0")/vdisplay.sh"
root=$1
version=$2
work=$(mktemp -d)
vpid=""
cleanup() {
  if [ -n "$vpid" ]; then kill "$vpid" 2>/dev/null || true; wait "$vpid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

for program in zoptra zoptra-cli zoptra-vdisplay zoptra-fontsheet; do
  answer=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/$program" --version)
  [ "$answer" = "$program $version" ] || { echo "$program --version: $answer" >&2; exit 1; }
done

# The shipped programs read the real /sys and /dev: ZOPTRA_SYSTEM_ROOT, a switch of the test
# builds, would let whoever starts them choose the files a transfer writes (as root too).
mkdir -p "$work/fake/sys/class/tty/ttyZOPTRA7/device"
ZOPTRA_SYSTEM_ROOT=$work/fake "$root/usr/bin/zoptra-cli" ports >"$work/ports.out" 2>&1 || true
if grep -q ttyZOPTRA7 "$work/ports.out"; then
  echo "the shipped zoptra-cli takes its /sys from ZOPTRA_SYSTEM_ROOT" >&2
  exit 1
fi

mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime XDG_STATE_HOME=$work/state
vdisplay_start "$work/vdisplay.out" "$root/usr/bin/zoptra-vdisplay" --model TQ410-MK --baud 19200 ||
  { echo "the extracted virtual display did not start" >&2; exit 1; }
vpid=$VDISPLAY_PID
link=$(vdisplay_value "$work/vdisplay.out" link)
"$root/usr/bin/zoptra-cli" -p "$link" identify | tee "$work/identify.out"
grep -qx 'model: TQ410-MK' "$work/identify.out"
echo "the extracted programs run: $(head -n 1 "$work/identify.out")"
