#!/usr/bin/env bash
# clang-tidy with the project's .clang-tidy over every layer (core, comm, protocol, imaging,
# resources, engine, ui, app, tools), or with --quick over the Qt-free layers only (core, comm,
# protocol). --all is the default and is still accepted. Needs a build folder with a compile
# command per file: the dev preset (cmake --preset dev). Fails when a check reports anything.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ZOPTRA_TIDY_BUILD:-$top/build}
files='^'"$top"'/(core|comm|protocol|imaging|resources|engine|ui|app|tools)/.*\.cpp$'
case "${1:-}" in
  '' | --all) ;;
  --quick) files='^'"$top"'/(core|comm|protocol)/[^/]*\.cpp$' ;;
  *) echo "usage: $0 [--all | --quick]" >&2; exit 2 ;;
esac
[ -f "$build/compile_commands.json" ] || cmake --preset dev -S "$top" -B "$build" >/dev/null
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# Without colours, so that the findings can be counted.
run-clang-tidy -quiet -j "$(nproc)" -p "$build" "$files" 2>&1 | sed -E 's/\x1b\[[0-9;]*m//g' >"$log" || true
findings=$(grep -cE 'warning: .*\[[a-z.,-]+\]$' "$log" || true)
if [ "$findings" != 0 ]; then
  grep -E -A3 'warning: .*\[[a-z.,-]+\]$' "$log"
  echo "clang-tidy: $findings findings" >&2
  exit 1
fi
echo "clang-tidy: no findings"
