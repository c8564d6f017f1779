#!/bin/sh
# The layer check against a small tree of its own: a clean tree passes; an upward include, a Qt
# header in a layer without Qt and an include of the tests are each reported, with file and line.
#   tests/layers/layers-test.sh CHECK_SCRIPT
set -eu
check=${1:?usage: $0 CHECK_SCRIPT}
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT INT TERM
mkdir -p "$tree/docs" "$tree/core" "$tree/comm" "$tree/engine" "$tree/ui" "$tree/tests/core"
cat >"$tree/docs/ARCHITECTURE.md" <<'TABLE'
| folder | what it holds | uses |
|---|---|---|
| `core/` | helpers | C++ |
| `comm/` | the port | core |
| `engine/` | jobs | everything above, plain C++ |
| `ui/` | the window | everything above, QtWidgets |
TABLE
printf '#pragma once\n#include <string>\n' >"$tree/core/Hex.h"
printf '#include "comm/Port.h"\n#include "core/Hex.h"\n' >"$tree/comm/Port.cpp"
printf '#pragma once\n#include "core/Hex.h"\n' >"$tree/comm/Port.h"
printf '#include "engine/Job.h"\n#include "comm/Port.h"\n' >"$tree/engine/Job.cpp"
printf '#pragma once\n' >"$tree/engine/Job.h"
printf '#include <QWidget>\n#include "engine/Job.h"\n' >"$tree/ui/Window.cpp"
printf '#include "ui/Window.h"\n#include <QTest>\n' >"$tree/tests/core/Test.cpp"

fail() { echo "layers-test: $*" >&2; exit 1; }
out=$("$check" "$tree" 2>&1) || fail "a clean tree was refused: $out"

printf '#include "engine/Job.h"\n' >>"$tree/comm/Port.h"
printf '  #  include <QImage>\n' >>"$tree/engine/Job.cpp"
printf '#include "tests/core/Fixture.h"\n' >>"$tree/core/Hex.h"
status=0
out=$("$check" "$tree" 2>&1) || status=$?
[ "$status" = 1 ] || fail "planted includes gave status $status: $out"
for expected in "comm/Port.h:3: includes engine/Job.h: engine/, which comm/ does not use" \
  "engine/Job.cpp:3: includes QImage: Qt, which this layer does not use" \
  "core/Hex.h:3: includes tests/core/Fixture.h: tests/, which no layer may include" \
  "check-layers: 3 includes run against the layer table"; do
  case "$out" in
    *"$expected"*) ;;
    *) fail "missing \"$expected\" in: $out" ;;
  esac
done
echo "layers-test: the clean tree passes, each planted include is named"
