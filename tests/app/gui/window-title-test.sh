#!/usr/bin/env bash
# The window program under a real X server: the title the window system shows is exactly the
# window's caption "Zoptra v3.3" (nothing of the application's name appended).
# Usage: window-title-test.sh ZOPTRA_PROGRAM. Exits 77 (skipped) without Xvfb or xdotool.
set -uo pipefail
program=$1
for tool in xvfb-run Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"

# Runs inside the X server: start the window, wait until it is mapped, read its title.
cat >"$work/inside.sh" <<'INSIDE'
"$1" >"$2/program.log" 2>&1 &
pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Zoptra v' | head -n 1)
[ -n "$window" ] && xdotool getwindowname "$window" >"$2/title"
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
exit 0
INSIDE

env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$work/runtime" LANG=C.UTF-8 \
  xvfb-run -a bash "$work/inside.sh" "$program" "$work"
if [ ! -s "$work/title" ]; then
  echo "the window did not appear"
  cat "$work/program.log"
  exit 1
fi
title=$(cat "$work/title")
echo "title: [$title]"
[ "$title" = "Zoptra v3.3" ]
