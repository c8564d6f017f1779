#!/bin/bash
# N virtual displays (a process each), then ROUNDS rounds in which N zoptra-cli identify runs
# start at once, one per display; counts the runs that failed and how, per round. Each failed
# run is shown with both sides of its line on one clock: the tool's verbose log (each try and
# each answer) and the display's trace (each message in, each answer out), so that a display
# that answered late can be told from an answer the tool missed.
#   bench/parallel-identify.sh BUILD_DIR [N] [ROUNDS] [KEEP_DIR]
set -eu
build=${1:?usage: $0 BUILD_DIR [N] [ROUNDS] [KEEP_DIR]}
count=${2:-128}
rounds=${3:-5}
keep=${4:-}
cli=$build/app/cli/zoptra-cli
vdisplay=$build/tools/vdisplay/zoptra-vdisplay
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  if [ -n "$keep" ]; then
    mkdir -p "$keep" && cp "$work"/out-* "$work"/trace-* "$keep"/ 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

# shellcheck source=../scripts/vdisplay.sh
. "$(dirname "$0")/../scripts/vdisplay.sh"
models=(TQ410--MKA TQ410--MKB TQ410-MKC TQ410-MKD TQ630--MK TQ410-MK TQ630-MK)
speeds=(9600 19200 38400 57600 115200)
ports=()
for ((i = 0; i < count; i++)); do
  vdisplay_start "$work/display-$i" "$vdisplay" --model "${models[i % 7]}" \
    --baud "${speeds[i % 5]}" --no-register --trace "$work/trace-$i"
  pids+=("$VDISPLAY_PID")
  ports+=("$(vdisplay_value "$work/display-$i" port)")
done
echo "$count displays started; load average: $(cut -d' ' -f1-3 /proc/loadavg)"

total_failed=0
for ((round = 1; round <= rounds; round++)); do
  jobs=()
  start=$(date +%s%N)
  for ((i = 0; i < count; i++)); do
    echo "round $round" >>"$work/trace-$i"
    "$cli" -v -p "${ports[i]}" identify >"$work/out-$round-$i" 2>&1 &
    jobs+=("$!")
  done
  failed=0
  for ((i = 0; i < count; i++)); do
    if ! wait "${jobs[i]}"; then
      failed=$((failed + 1))
      echo "  round $round display $i (${models[i % 7]} at ${speeds[i % 5]}): $(tail -1 "$work/out-$round-$i")"
      echo "    tool:"
      sed 's/^/      /' "$work/out-$round-$i"
      echo "    display:"
      awk -v r="round $round" '$0 == r { on = 1; next } /^round / { on = 0 } on' \
        "$work/trace-$i" | sed 's/^/      /'
    fi
  done
  end=$(date +%s%N)
  total_failed=$((total_failed + failed))
  echo "round $round: $failed of $count failed, $(((end - start) / 1000000)) ms," \
    "load average $(cut -d' ' -f1-3 /proc/loadavg)"
done
echo "all rounds: $total_failed of $((count * rounds)) failed"
