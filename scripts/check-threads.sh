#!/usr/bin/env bash
# The engine's tests, the fault matrix and the window's live tests under ThreadSanitizer: the
# engine has a receive thread and a worker beside its line thread, and the window hands every
# job to its line session and takes the reports back. Builds the tsan preset (only those test
# programs) and runs each program in shards at once, as most of their time is waiting on a line.
# Qt is not instrumented: scripts/qt-tsan.supp suppresses the reports that pass through Qt.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$top/build-tsan
# Eight shards a program: on two cores the run took 19 s with four, 14 s with eight, 16-19 s
# with twelve or sixteen.
shards=${ZOPTRA_TSAN_SHARDS:-8}

"$top/scripts/ensure-deps.sh"
cmake --preset tsan -S "$top" -B "$dir" >/dev/null
cmake --build "$dir" --parallel "$(nproc)" --target engine_tests engine_integration_tests \
  fault_matrix_tests ui_main_tests
# --build-only: scripts/test.sh builds first and runs the tests later.
[ "${1:-}" = --build-only ] && exit 0

export QT_QPA_PLATFORM=offscreen
export TSAN_OPTIONS="suppressions=$top/scripts/qt-tsan.supp history_size=7 halt_on_error=0"
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
pids=()
# The window's live tests: Connect, the setting buttons, All Download, the jobs, a close during a
# job, the hazards of a second command and of the window's end (the test that runs a shell
# command forks, which ThreadSanitizer does not follow). Their lock-step clock has one
# suppression of its own.
cat "$top/scripts/qt-tsan.supp" "$top/tests/ui/main/window-tsan.supp" >"$logs/window.supp"
window_tests='LiveWindowTest.*:LineHazardsTest.*:*Connect*:*AllDownload*:*Clos*:Flows/*'
window_tests+=':Buttons/*:-WindowTest.TheAdviceOfAFailedConnectRunsAsShown'
for ((shard = 0; shard < shards; shard++)); do
  log="$logs/ui_main_tests-$shard.log"
  TSAN_OPTIONS="suppressions=$logs/window.supp history_size=7 halt_on_error=0" \
    XDG_STATE_HOME=/dev/null/zoptra-test-state GTEST_TOTAL_SHARDS=$shards \
    GTEST_SHARD_INDEX=$shard "$dir/tests/ui/main/ui_main_tests" --gtest_filter="$window_tests" \
    >"$log" 2>&1 &
  pids+=("$!:$log")
done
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
echo "ThreadSanitizer: the engine, fault-matrix and window live tests ran clean"
