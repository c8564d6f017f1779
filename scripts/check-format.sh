#!/usr/bin/env bash
# Every tracked C++ source is formatted as .clang-format says; prints the places that are not.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
echo "clang-format: every tracked source is formatted"
