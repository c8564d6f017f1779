#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite: the format check first; then once plainly, with
# warnings as errors (and checks the Debian package made from that build); once under
# AddressSanitizer and UndefinedBehaviorSanitizer; and the engine and fault-matrix tests under
# ThreadSanitizer. The builds are unoptimised: the suite's time goes into compiling, and most of
# its tests wait on a line rather than compute. The builds take their settings from
# CMakePresets.json (ci, asan, tsan).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
# Many tests wait on pseudo-terminals rather than compute: the plain run takes two a core. The
# sanitizer run takes one a core: slowed down further, a virtual display would answer late.
parallel=$((jobs * 2 > 4 ? jobs * 2 : 4))

"$top/scripts/check-format.sh"

"$top/scripts/build.sh" "$top/build-tests" --preset ci
(cd "$top/build-tests" && ctest --output-on-failure --parallel "$parallel" --timeout 300)
# The Debian package, made from the plain build (stripped): lintian, the desktop entry, the
# metadata and the manual pages, and its programs run from its files alone.
"$top/scripts/check-package.sh" "$top/build-tests"

if [ "${ZOPTRA_SKIP_SANITIZERS:-0}" != 1 ]; then
  "$top/scripts/build.sh" "$top/build-asan" --preset asan
  (cd "$top/build-asan" && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
      ctest --output-on-failure --parallel "$jobs" --timeout 600)
  "$top/scripts/check-threads.sh"
fi
