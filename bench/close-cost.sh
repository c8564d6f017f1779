#!/bin/sh
# Wall time of `identify` and `text ABC` against two virtual displays paced at 9600 baud: one
# whose line the tool finds at 38400, so that every close gives the line back at another speed
# (drain and hold), and one found at 9600, whose close changes nothing on the wire. The
# difference is what the close costs; it should stay within the last write's wire time plus a
# character (`text ABC`: 4 bytes at 9600, 4.2 ms; identify ends with the 1-byte screen clear:
# 2.1 ms).
#   bench/close-cost.sh BUILD_DIR [RUNS] [CLI]
# CLI: another zoptra-cli to measure with the same displays (an older build, for a before/after).
set -eu
build=${1:?usage: $0 BUILD_DIR [RUNS] [CLI]}
runs=${2:-10}
cli=${3:-$build/app/cli/zoptra-cli}
vdisplay=$build/tools/vdisplay/zoptra-vdisplay
work=$(mktemp -d)
moved=
still=
trap '[ -z "$moved" ] || kill "$moved" 2>/dev/null; [ -z "$still" ] || kill "$still" 2>/dev/null; rm -rf "$work"' EXIT INT TERM

# shellcheck source=../scripts/vdisplay.sh
. "$(dirname "$0")/../scripts/vdisplay.sh"
vdisplay_start "$work/moved" "$vdisplay" --model TQ410-MKD --baud 9600 --found-baud 38400 \
  --pace --fault read-late=5 --no-register
moved=$VDISPLAY_PID
vdisplay_start "$work/still" "$vdisplay" --model TQ410-MKD --baud 9600 --found-baud 9600 \
  --pace --fault read-late=5 --no-register
still=$VDISPLAY_PID
moved_port=$(vdisplay_value "$work/moved" port)
still_port=$(vdisplay_value "$work/still" port)
# Each run remembers nothing: both displays are found by the same sweep.
export XDG_STATE_HOME="$work/state"

micros() { # the wall time of one run of the CLI, in microseconds
  start=$(date +%s%N)
  "$cli" "$@" >/dev/null 2>&1 || true
  end=$(date +%s%N)
  echo $(((end - start) / 1000))
}

median() { sort -n | awk '{ v[NR] = $1 } END { printf "%.1f", v[int((NR + 1) / 2)] / 1000 }'; }

for name in identify-moved identify-still text-moved text-still; do : >"$work/$name"; done
i=1
while [ "$i" -le "$runs" ]; do
  micros -p "$moved_port" identify >>"$work/identify-moved"
  micros -p "$still_port" identify >>"$work/identify-still"
  micros -p "$moved_port" -b 9600 text ABC >>"$work/text-moved"
  micros -p "$still_port" -b 9600 text ABC >>"$work/text-still"
  i=$((i + 1))
done
report() { # what, bound in ms
  a=$(median <"$work/$1-moved")
  b=$(median <"$work/$1-still")
  echo "$1: median $a ms found at 38400, $b ms found at 9600: the close costs $(echo "$a $b" |
    awk '{ printf "%.1f", $1 - $2 }') ms (bound $2 ms), $runs runs"
}
report identify 2.1
report text 4.2
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
