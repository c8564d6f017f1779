#!/bin/sh
# Wall time of `identify` and `text ABC` against a virtual display paced at 9600 baud whose line
# the tool finds at 38400, so that every close gives the line back at another speed.
# The close's cost is the hold for the last write's wire time plus a character
# (4 bytes at 9600: 4.2 ms for `text ABC`).
#   bench/close-cost.sh BUILD_DIR [RUNS] [CLI]
# CLI: another zoptra-cli to measure with the same display (an older build, for a before/after).
set -eu
build=${1:?usage: $0 BUILD_DIR [RUNS] [CLI]}
runs=${2:-10}
cli=${3:-$build/app/cli/zoptra-cli}
vdisplay=$build/tools/vdisplay/zoptra-vdisplay
work=$(mktemp -d)
pid=
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT INT TERM

# shellcheck source=../scripts/vdisplay.sh
. "$(dirname "$0")/../scripts/vdisplay.sh"
vdisplay_start "$work/display" "$vdisplay" --model TQ410-MKD --baud 9600 --found-baud 38400 \
  --pace --fault read-late=5 --no-register --render-png "$work/screen.png"
pid=$VDISPLAY_PID
port=$(vdisplay_value "$work/display" port)

millis() { # the wall time of one run of the CLI, in milliseconds
  start=$(date +%s%N)
  "$cli" -p "$port" "$@" >/dev/null 2>&1 || true
  end=$(date +%s%N)
  echo $(((end - start) / 1000))
}

median() { sort -n | awk '{ v[NR] = $1 } END { printf "%.1f", v[int((NR + 1) / 2)] / 1000 }'; }

: >"$work/identify"
: >"$work/text"
i=1
while [ "$i" -le "$runs" ]; do
  millis identify >>"$work/identify"
  millis -b 9600 text ABC >>"$work/text"
  i=$((i + 1))
done
echo "identify: median $(median <"$work/identify") ms over $runs runs"
echo "text ABC: median $(median <"$work/text") ms over $runs runs"
