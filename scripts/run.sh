#!/usr/bin/env bash
# Sets up, builds and starts the tool. Without hardware it starts a virtual display
# beside it; without an X display it runs under a virtual X server.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/build.sh" "$top/build"
bin="$top/build"

if [ ! -x "$bin/app/zoptra" ]; then
  echo "The main window is not built yet; nothing to run." >&2
  exit 1
fi

vpid=""
if [ -x "$bin/tools/zoptra-vdisplay" ] && [ "${ZOPTRA_NO_VIRTUAL_DISPLAY:-0}" != 1 ]; then
  "$bin/tools/zoptra-vdisplay" --model "${ZOPTRA_VIRTUAL_MODEL:-TQ630-MK}" --baud "${ZOPTRA_VIRTUAL_BAUD:-38400}" &
  vpid=$!
  trap '[ -n "$vpid" ] && kill "$vpid" 2>/dev/null || true' EXIT
  sleep 0.5
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec_cmd=(xvfb-run -a "$bin/app/zoptra")
else
  exec_cmd=("$bin/app/zoptra")
fi
"${exec_cmd[@]}"
