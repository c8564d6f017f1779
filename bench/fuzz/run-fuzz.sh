#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a set time.
#
#   bench/fuzz/run-fuzz.sh [SECONDS_PER_TARGET] [TARGET ...]
#
# Environment: BUILD_DIR (default build-fuzz-bench beside the sources), JOBS (default 4).
# Each target starts from its seeds and regression inputs (tests/fuzz/seeds/<t>/,
# tests/fuzz/regressions/<t>/) and keeps its growing corpus in $BUILD_DIR/corpus/<t>/.
# Crashes, leaks and hangs land in $BUILD_DIR/findings/<t>/; copy the smallest one
# (libFuzzer's -minimize_crash=1) into tests/fuzz/regressions/<t>/ once the fault is fixed.
# Each target runs with a temporary folder of its own (TMPDIR), removed after it, so a run
# leaves nothing in /tmp. Prints one line per target: runs, executions per second, findings.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
source_dir="$(cd "$here/../.." && pwd)"
build_dir="${BUILD_DIR:-$source_dir/build-fuzz-bench}"
jobs="${JOBS:-4}"
seconds="${1:-60}"
shift || true
# Every target of tests/fuzz/CMakeLists.txt (ZOPTRA_FUZZ_TARGETS).
read -r -a ours <<<"$(sed -n '/^set(ZOPTRA_FUZZ_TARGETS/,/)/p' "$source_dir/tests/fuzz/CMakeLists.txt" |
  tr -d '()\n' | sed 's/^setZOPTRA_FUZZ_TARGETS//')"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=("${ours[@]}")
fi

instrument="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer"
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$source_dir" -B "$build_dir" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOPTRA_FUZZ=ON \
    -DCMAKE_C_FLAGS="$instrument" -DCMAKE_CXX_FLAGS="$instrument" >/dev/null
fi
cmake --build "$build_dir" -j"$jobs" --target $(printf 'fuzz_%s ' "${targets[@]}") >/dev/null

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1:suppressions=$here/ubsan-known.supp}"
export QT_QPA_PLATFORM=offscreen

printf '%-10s %8s %12s %10s %9s\n' target seconds runs exec/s findings
status=0
for t in "${targets[@]}"; do
  corpus="$build_dir/corpus/$t"
  findings="$build_dir/findings/$t"
  mkdir -p "$corpus" "$findings"
  for seedDir in "$source_dir/tests/fuzz/seeds/$t" "$source_dir/tests/fuzz/regressions/$t"; do
    if [ -d "$seedDir" ] && [ -n "$(ls -A "$seedDir")" ]; then
      cp -n "$seedDir"/* "$corpus"/ 2>/dev/null || true
    fi
  done
  log="$build_dir/fuzz-$t.log"
  temp="$build_dir/tmp-$t"
  rm -rf "$temp"
  mkdir -p "$temp"
  set +e
  TMPDIR="$temp" "$build_dir/tests/fuzz/fuzz_$t" "$corpus" -max_total_time="$seconds" \
    -timeout=10 -rss_limit_mb=2048 -max_len=8192 -print_final_stats=1 \
    -artifact_prefix="$findings/" >"$log" 2>&1
  rc=$?
  set -e
  rm -rf "$temp"
  runs="$(grep -Eo 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -Eo '[0-9]+$' | tail -1)"
  rate="$(grep -Eo 'stat::average_exec_per_sec: *[0-9]+' "$log" | grep -Eo '[0-9]+$' | tail -1)"
  found="$(find "$findings" -type f | wc -l)"
  printf '%-10s %8s %12s %10s %9s\n' "$t" "$seconds" "${runs:-?}" "${rate:-?}" "$found"
  if [ "$rc" -ne 0 ]; then
    status=1
    echo "  $t stopped with status $rc; see $log" >&2
  fi
done
exit $status
