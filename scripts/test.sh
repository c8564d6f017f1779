#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite: the format check; the Debian package, built
# with warnings as errors and checked as a user meets it; the Windows build and its tests under
# wine (scripts/check-windows.sh); every test under AddressSanitizer and
# UndefinedBehaviorSanitizer (their build also treats warnings as errors); and the engine and
# fault-matrix tests under ThreadSanitizer. The builds are unoptimised and take their settings
# from CMakePresets.json (ci, asan, tsan).
# The package's build compiles the programs only: compiling the tests there as well and running
# them once more without the sanitizers took a third of the suite's time on two cores and found
# nothing the sanitizer run does not. ZOPTRA_SKIP_SANITIZERS=1 runs the tests in a plain build
# instead, for a quicker run by hand.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
# Most tests wait on pseudo-terminals rather than compute: on a few cores two a core keep them
# busy; on many, one a core, as a virtual display slowed down further would answer late.
parallel=$((jobs < 4 ? jobs * 2 : jobs))

"$top/scripts/check-format.sh"
"$top/scripts/check-translations.sh"

"$top/scripts/build.sh" "$top/build-package" --preset ci -DZOPTRA_BUILD_TESTS=OFF
"$top/scripts/check-package.sh" "$top/build-package"
# The Windows build, its tests under wine, the Win32 port against the package build's display.
"$top/scripts/check-windows.sh" "$top/build-package"

if [ "${ZOPTRA_SKIP_SANITIZERS:-0}" = 1 ]; then
  "$top/scripts/build.sh" "$top/build-tests" --preset ci
  (cd "$top/build-tests" && ctest --output-on-failure --parallel "$((jobs * 2))" --timeout 300)
  exit 0
fi

"$top/scripts/build.sh" "$top/build-asan" --preset asan
(cd "$top/build-asan" && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --output-on-failure --parallel "$parallel" --timeout 600)
"$top/scripts/check-threads.sh"
