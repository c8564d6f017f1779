#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite: the format check; the Debian package, built
# with warnings as errors and checked as a user meets it; the Windows build and its tests under
# wine (scripts/check-windows.sh); every test under AddressSanitizer and
# UndefinedBehaviorSanitizer (their build also treats warnings as errors); and the engine and
# fault-matrix tests under ThreadSanitizer. The builds are unoptimised and take their settings
# from CMakePresets.json (ci, asan, tsan); the ASan build is compiled by clang (an eighth
# quicker on two cores, and its warnings beside gcc's of the other builds), the others by gcc.
# The test build starts first, in the background at the lowest priority, and takes what the
# checks before the tests leave of the machine.
# The package's build compiles the programs only: compiling the tests there as well and running
# them once more without the sanitizers took a third of the suite's time on two cores and found
# nothing the sanitizer run does not. ZOPTRA_SKIP_SANITIZERS=1 runs the tests in a plain build
# instead, for a quicker run by hand.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
# Most tests wait on pseudo-terminals rather than compute: on a few cores three a core keep them
# busy (at two a core, two cores were idle half the time once the fleet test had ended; that
# test counts for three while it runs); on many, one a core, as a virtual display slowed down
# further would answer late.
parallel=$((jobs < 4 ? jobs * 3 : jobs))

"$top/scripts/ensure-deps.sh"
export ZOPTRA_DEPS_READY=1
# The test build (ASan, or the plain one) is started at once, in the background at the lowest
# priority: the checks before the tests leave a core idle for long stretches (the package's
# checks, making the wine prefix, the wine tests), which it takes without slowing them. It is
# waited for before any test of it runs; its output follows when it is done.
if [ "${ZOPTRA_SKIP_SANITIZERS:-0}" = 1 ]; then
  test_build=$top/build-tests test_preset=ci
else
  test_build=$top/build-asan test_preset=asan
fi
test_build_log=$(mktemp)
set -m  # a process group of its own, ended if the run stops before it is waited for
nice -n 19 "$top/scripts/build.sh" "$test_build" --preset "$test_preset" >"$test_build_log" 2>&1 &
test_build_pid=$!
set +m
# shellcheck disable=SC2064  # the process group and the log are known now
trap "kill -- -$test_build_pid 2>/dev/null || true; rm -f '$test_build_log'" EXIT

"$top/scripts/check-format.sh"
"$top/scripts/check-translations.sh"

"$top/scripts/build.sh" "$top/build-package" --preset ci -DZOPTRA_BUILD_TESTS=OFF
"$top/scripts/check-package.sh" "$top/build-package"
# The ThreadSanitizer build here, where the background build takes whatever it leaves idle; after
# the ASan tests it ran on alone, its last steps on one core (its tests run after them, below).
# Beside the ASan tests, at the lowest priority, it made them twice as long.
if [ "${ZOPTRA_SKIP_SANITIZERS:-0}" != 1 ]; then
  "$top/scripts/check-threads.sh" --build-only
fi
# The Windows build, its tests under wine, the Win32 port against the package build's display.
"$top/scripts/check-windows.sh" "$top/build-package"

test_build_status=0
wait "$test_build_pid" || test_build_status=$?
# Reaped: its number may soon be another process group's, which the trap must not kill.
# shellcheck disable=SC2064
trap "rm -f '$test_build_log'" EXIT
cat "$test_build_log"
[ "$test_build_status" = 0 ] || { echo "the build in $test_build failed" >&2; exit 1; }

if [ "${ZOPTRA_SKIP_SANITIZERS:-0}" = 1 ]; then
  (cd "$top/build-tests" && ctest --output-on-failure --parallel "$((jobs * 2))" --timeout 300)
  exit 0
fi

(cd "$top/build-asan" && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --output-on-failure --parallel "$parallel" --timeout 600)
"$top/scripts/check-threads.sh"
