#!/usr/bin/env bash
# Configures and builds one build directory: build.sh DIR [extra cmake arguments].
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
"$top/scripts/ensure-deps.sh"
cmake -S "$top" -B "$dir" -G Ninja "$@" >/dev/null
cmake --build "$dir" --parallel "$(nproc)"
