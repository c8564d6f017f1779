#!/usr/bin/env bash
# The CPU that the window program zoptra spends on the big font (the 4.8 MB CP936_GBK item, sent
# through the Download File tab) beside what zoptra-cli spends on the same download, in one run,
# each against an unpaced virtual display (TQ410-MK). The window runs under a virtual X server
# with a window manager (twm) and is driven as an operator drives it, with xdotool; its CPU is
# the user and system time of its process from the click on "Download" until the "Done!" box.
#   bench/window-font-cpu.sh BUILD_DIR [RUNS]
# Needs Xvfb, xdotool and twm. Prints one line per run and the ratio.
set -euo pipefail
build=$(cd "${1:?usage: $0 BUILD_DIR [RUNS]}" && pwd)
runs=${2:-3}
here=$(cd "$(dirname "$0")" && pwd)
gui=$build/app/gui/zoptra
cli=$build/app/cli/zoptra-cli
vdisplay=$build/tools/vdisplay/zoptra-vdisplay
for tool in Xvfb xdotool xwininfo twm bc; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is missing" >&2; exit 1; }
done
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT INT TERM
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
# The points clicked below are those of the window in Chinese (the tab captions set the tabs'
# places).
export LANG=zh_CN.UTF-8
# shellcheck source=../scripts/vdisplay.sh
. "$here/../scripts/vdisplay.sh"

# The item's bytes: as large as the built-in GBK font (126 x 191 cells of 40 x 40 dots).
font=$work/gbk.bin
head -c $((126 * 191 * 200)) /dev/zero | tr '\0' 'U' >"$font"

ticks() { # user + system time of a process, in clock ticks
  awk '{ print $14 + $15 }' "/proc/$1/stat"
}
hz=$(getconf CLK_TCK)
seconds() { echo "scale=2; $1 / $hz" | bc; }

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
twm >/dev/null 2>&1 &
pids+=($!)

# Clicks at a point of the window's client area (the window is centred and of fixed size).
# (xwininfo: xdotool counts a reparenting window manager's title bar twice.)
click() {
  local left top
  left=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ { print $4 }')
  top=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ { print $4 }')
  xdotool mousemove $((left + $1)) $((top + $2)) click 1
}
wait_box() { # waits for a box captioned "Zoptra" and answers it with Return
  for _ in $(seq 3000); do
    if xdotool search --onlyvisible --name '^Zoptra$' >/dev/null 2>&1; then
      sleep 0.3
      xdotool key Return # the box has the focus
      return 0
    fi
    sleep 0.02
  done
  echo "$0: no box appeared" >&2
  return 1
}

# The window's other visible windows (a dialog, a box).
dialogs() {
  xdotool search --onlyvisible --pid "$gpid" 2>/dev/null | grep -vx "$window" || true
}

run=1
window_total=0
cli_total=0
while [ "$run" -le "$runs" ]; do
  vdisplay_start "$work/display" "$vdisplay" --model TQ410-MK --baud 115200
  vpid=$VDISPLAY_PID
  pids+=("$vpid")
  key=$(vdisplay_value "$work/display" key_file)
  port=$(vdisplay_value "$work/display" link)

  # zoptra-cli: the whole run, connect and authentication included, as zoptra-cli time.
  start=$(date +%s%N)
  ZOPTRA_KEY_FILE=$key "$cli" -p "$port" -b 115200 download CP936_GBK "$font" >"$work/cli.out" &
  cpid=$!
  cli_ticks=0
  while kill -0 "$cpid" 2>/dev/null; do
    cli_ticks=$(ticks "$cpid" 2>/dev/null || echo "$cli_ticks")
    sleep 0.02
  done
  wait "$cpid"
  # The window: connect, reveal the service tabs, choose the item and the file, then Download.
  ZOPTRA_KEY_FILE=$key "$gui" >"$work/gui.out" 2>&1 &
  gpid=$!
  pids+=("$gpid")
  window=$(xdotool search --sync --pid "$gpid" --name '^Zoptra v' | head -1)
  sleep 1
  click 780 40 # Connect
  wait_box
  sleep 0.5
  click 365 82 # the Display Testing tab
  sleep 0.5
  click 256 173 # its text
  xdotool key ctrl+a
  xdotool type --delay 20 2705392
  sleep 0.5
  click 444 82 # the Download File tab
  sleep 0.5
  click 148 116 # the item list
  sleep 0.5
  xdotool type --delay 50 CP936_G
  xdotool key Return
  sleep 0.5
  click 345 116 # Select File
  for _ in $(seq 200); do
    [ -n "$(dialogs)" ] && break
    sleep 0.05
  done
  sleep 1
  xdotool type --delay 10 "$font"
  # Return until the dialog has gone (the first may only close the name completer's list).
  for _ in $(seq 10); do
    [ -z "$(dialogs)" ] && break
    sleep 0.5
    xdotool key Return
  done
  sleep 1
  before=$(ticks "$gpid")
  click 78 191 # Download
  wait_box
  after=$(ticks "$gpid")
  kill "$gpid"
  wait "$gpid" 2>/dev/null || true
  kill "$vpid"
  wait "$vpid" 2>/dev/null || true
  grep -q "Succeed" "$work/cli.out" || { echo "$0: the CLI's download failed" >&2; cat "$work/cli.out" >&2; exit 1; }
  echo "run $run: window $(seconds $((after - before))) s CPU, zoptra-cli $(seconds "$cli_ticks") s CPU"
  window_total=$((window_total + after - before))
  cli_total=$((cli_total + cli_ticks))
  run=$((run + 1))
done
echo "window / zoptra-cli: $(echo "scale=2; $window_total / $cli_total" | bc)"
