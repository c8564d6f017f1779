#!/bin/sh
# apply against apply --changed-only, for a settings file that differs from the display in one
# colour, on a virtual display paced at 9600 baud (each byte ten bit times, as on the line).
#   bench/apply-changed-only.sh BUILD_DIR [RUNS]
set -eu
build=${1:?usage: $0 BUILD_DIR [RUNS]}
runs=${2:-3}
cli=$build/app/cli/zoptra-cli
vdisplay=$build/tools/vdisplay/zoptra-vdisplay
work=$(mktemp -d)
pid=
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT INT TERM

# shellcheck source=../scripts/vdisplay.sh
. "$(dirname "$0")/../scripts/vdisplay.sh"
vdisplay_start "$work/display" "$vdisplay" --model TQ410-MK --baud 9600 --pace --no-register
pid=$VDISPLAY_PID
port=$(vdisplay_value "$work/display" port)

"$cli" -p "$port" get-settings -o "$work/base.ini" >/dev/null
sed 's/"tp_font_rgb": [0-9]*/"tp_font_rgb": 2016/' "$work/base.ini" >"$work/one-colour.ini"

seconds() { # the run's wall time, after the display was put back to base.ini
  "$cli" -p "$port" apply "$work/base.ini" >/dev/null
  start=$(date +%s%N)
  "$cli" -p "$port" "$@" >/dev/null
  end=$(date +%s%N)
  echo "scale=2; ($end - $start) / 1000000000" | bc
}

i=1
while [ "$i" -le "$runs" ]; do
  full=$(seconds apply "$work/one-colour.ini")
  changed=$(seconds apply --changed-only "$work/one-colour.ini")
  echo "run $i: apply ${full} s, apply --changed-only ${changed} s"
  i=$((i + 1))
done
