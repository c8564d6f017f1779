#!/usr/bin/env bash
# The engine's tests and the fault matrix under ThreadSanitizer: the engine has a receive thread
# and a worker beside the event loop. Builds the tsan preset (only those test programs) and runs
# each program in shards at once, as most of their time is waiting on a line.
# Qt is not instrumented: scripts/qt-tsan.supp suppresses the reports that pass through Qt.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$top/build-tsan
shards=${ZOPTRA_TSAN_SHARDS:-4}

"$top/scripts/ensure-deps.sh"
cmake --preset tsan -S "$top" -B "$dir" >/dev/null
cmake --build "$dir" --parallel "$(nproc)" --target engine_tests engine_integration_tests \
  fault_matrix_tests

export QT_QPA_PLATFORM=offscreen
export TSAN_OPTIONS="suppressions=$top/scripts/qt-tsan.supp history_size=7 halt_on_error=0"
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
pids=()
for program in tests/engine/engine_tests tests/engine/engine_integration_tests \
               tests/faults/fault_matrix_tests; do
  for ((shard = 0; shard < shards; shard++)); do
    log="$logs/$(basename "$program")-$shard.log"
    GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$shard "$dir/$program" >"$log" 2>&1 &
    pids+=("$!:$log")
  done
done
failed=0
for entry in "${pids[@]}"; do
  if ! wait "${entry%%:*}"; then
    failed=1
    cat "${entry#*:}"
  fi
done
if [ "$failed" != 0 ]; then
  echo "ThreadSanitizer: a report or a failed test above" >&2
  exit 1
fi
echo "ThreadSanitizer: the engine and fault-matrix tests ran clean"
