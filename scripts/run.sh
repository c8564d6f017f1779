#!/usr/bin/env bash
# Builds the tool and starts it. Without hardware it starts a virtual display beside it: a
# file-storing model (TQ410-MK) at 38400 baud, so that Connect has to sweep past 9600 and
# 19200 before it finds the display. Without an X display the window runs under a virtual X
# server.
#
# ZOPTRA_NO_VIRTUAL_DISPLAY=1   do not start the virtual display
# ZOPTRA_VIRTUAL_MODEL, ZOPTRA_VIRTUAL_BAUD, ZOPTRA_VIRTUAL_VERSION   what it plays
# ZOPTRA_BUILD_DIR              the build directory (default: build)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ZOPTRA_BUILD_DIR:-$top/build}
# shellcheck source=vdisplay.sh
. "$top/scripts/vdisplay.sh"
# Only the two programs it runs: the tests are the test command's.
ZOPTRA_BUILD_TARGETS="zoptra zoptra-vdisplay" "$top/scripts/build.sh" "$build"

# Without a session (ssh, a container) Qt and the virtual display need a runtime folder of
# their own; both use the same one, so the window lists the display.
if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -d "$XDG_RUNTIME_DIR" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d)
  chmod 700 "$XDG_RUNTIME_DIR"
  export XDG_RUNTIME_DIR
  runtime_made=$XDG_RUNTIME_DIR
fi

gui="$build/app/gui/zoptra"
vdisplay="$build/tools/vdisplay/zoptra-vdisplay"
if [ ! -x "$gui" ]; then
  echo "The main window ($gui) is not built; nothing to run." >&2
  exit 1
fi

vpid=""
vout=""
cleanup() {
  if [ -n "$vpid" ]; then kill "$vpid" 2>/dev/null || true; wait "$vpid" 2>/dev/null || true; fi
  if [ -n "$vout" ]; then rm -f "$vout" "$vout.err"; fi
  if [ -n "${runtime_made:-}" ]; then rm -rf "$runtime_made"; fi
}
trap cleanup EXIT

if [ -x "$vdisplay" ] && [ "${ZOPTRA_NO_VIRTUAL_DISPLAY:-0}" != 1 ]; then
  vout=$(mktemp)
  args=(--model "${ZOPTRA_VIRTUAL_MODEL:-TQ410-MK}" --baud "${ZOPTRA_VIRTUAL_BAUD:-38400}"
        --firmware-version "${ZOPTRA_VIRTUAL_VERSION:-14}")
  # The tool and the display must share the authentication keys: an existing key file is
  # handed to the display, else the display writes fresh keys and the tool is pointed at them.
  if [ -n "${ZOPTRA_KEY_FILE:-}" ]; then args+=(--key-file "$ZOPTRA_KEY_FILE"); fi
  vdisplay_start "$vout" "$vdisplay" "${args[@]}" || { echo "The virtual display did not start." >&2; exit 1; }
  vpid=$VDISPLAY_PID
  export ZOPTRA_KEY_FILE=${ZOPTRA_KEY_FILE:-$(vdisplay_value "$vout" key_file)}
  echo "Virtual display: $(vdisplay_value "$vout" port) ${ZOPTRA_VIRTUAL_MODEL:-TQ410-MK} at ${ZOPTRA_VIRTUAL_BAUD:-38400} baud"
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != offscreen ]; then
  echo "No screen: the window runs on a virtual X server (xvfb-run), where nobody sees it." \
    "End it with Ctrl-C here; run this from a desktop session to see the window."
  xvfb-run -a "$gui"
else
  "$gui"
fi
