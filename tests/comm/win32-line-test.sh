#!/usr/bin/env bash
# The Win32 port against a virtual display through wine's COM1:
#   win32-line-test.sh EMULATOR TEST.exe VDISPLAY
# Starts the (Linux) virtual display, points the prefix's stable COM1 link at its pty, runs the
# Windows test program and, when the program asks for it, kills the display as a pulled
# adapter would vanish.
set -euo pipefail
# shellcheck source=../../scripts/vdisplay.sh
. "$(dirname "$0")/../../scripts/vdisplay.sh"
emulator=$1 program=$2 vdisplay=$3
prefix=${ZOPTRA_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/zoptra/wine-prefix}
"$emulator"  # makes the prefix and its COM1 map when there is none yet

work=$(mktemp -d)
display_pid=
cleanup() {
  [ -z "$display_pid" ] || kill "$display_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run

baud=38400
model=TQ410-MK
vdisplay_start "$work/display.out" "$vdisplay" --baud "$baud" --model "$model" --no-register
display_pid=$VDISPLAY_PID
pty=$(vdisplay_value "$work/display.out" port)
ln -sfn "$pty" "$prefix/../zoptra-com1"

# The program sees the machine's / as its drive Z:.
hangup=$work/hang-up
(
  while [ ! -e "$hangup" ]; do sleep 0.05; done
  kill "$display_pid" 2>/dev/null
) &
watcher=$!
status=0
ZOPTRA_TEST_COM_PORT=COM1 ZOPTRA_TEST_DISPLAY_BAUD=$baud ZOPTRA_TEST_DISPLAY_MODEL=$model \
  ZOPTRA_TEST_HANGUP_FILE="Z:${hangup//\//\\}" \
  "$emulator" "$program" || status=$?
kill "$watcher" 2>/dev/null || true
exit "$status"
