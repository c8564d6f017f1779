#!/usr/bin/env bash
# Configures and builds one build directory: build.sh DIR [extra cmake arguments].
# ZOPTRA_BUILD_TARGETS="a b" builds those targets only (scripts/run.sh: the programs it runs).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
"$top/scripts/ensure-deps.sh"
cmake -S "$top" -B "$dir" -G Ninja "$@" >/dev/null
targets=()
for target in ${ZOPTRA_BUILD_TARGETS:-}; do
  targets+=(--target "$target")
done
cmake --build "$dir" --parallel "$(nproc)" "${targets[@]}"
