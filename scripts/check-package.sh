#!/usr/bin/env bash
# Builds the Debian package from a build directory and checks it as a user would meet it:
# lintian, the desktop entry, the AppStream metadata and the manual pages as installed, then
# the programs run from the package's files alone (dpkg-deb -x into a temporary root):
# --version of each, and zoptra-cli identifying the package's own virtual display.
# Usage: check-package.sh BUILD_DIR
set -euo pipefail
build=$1
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb=$build/zoptra_${version}_amd64.deb

cmake --build "$build" --target package >/dev/null
[ -f "$deb" ] || { echo "no package $deb" >&2; exit 1; }
echo "package: $(basename "$deb") ($(du -k "$deb" | cut -f1) KiB)"

work=$(mktemp -d)
vpid=""
cleanup() {
  if [ -n "$vpid" ]; then kill "$vpid" 2>/dev/null || true; wait "$vpid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# Warnings fail as errors do: the package is kept at none of either.
lintian_status=0
lintian --fail-on error,warning --tag-display-limit 0 "$deb" >"$work/lintian.out" 2>&1 ||
  lintian_status=$?
grep -v 'root privileges' "$work/lintian.out" || true
[ "$lintian_status" -eq 0 ] || { echo "lintian: errors or warnings" >&2; exit 1; }

root=$work/root
dpkg-deb -x "$deb" "$root"
share=$root/usr/share
desktop-file-validate "$share"/applications/*.desktop
appstreamcli validate --no-net "$share"/metainfo/*.metainfo.xml
for page in "$share"/man/man1/*.1.gz; do
  mandoc -T lint -W warning "$page"
done
echo "desktop entry, metadata and the manual pages valid"

for program in zoptra zoptra-cli zoptra-vdisplay zoptra-fontsheet; do
  answer=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/$program" --version)
  [ "$answer" = "$program $version" ] || { echo "$program --version: $answer" >&2; exit 1; }
done

# The extracted virtual display and zoptra-cli, in a runtime folder of their own.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
"$root/usr/bin/zoptra-vdisplay" --model TQ410-MK --baud 19200 >"$work/vdisplay.out" &
vpid=$!
for _ in $(seq 100); do
  grep -q '^link=' "$work/vdisplay.out" && break
  sleep 0.05
done
link=$(sed -n 's/^link=//p' "$work/vdisplay.out")
[ -n "$link" ] || { echo "the extracted virtual display did not start" >&2; exit 1; }
"$root/usr/bin/zoptra-cli" -p "$link" identify | tee "$work/identify.out"
grep -qx 'model: TQ410-MK' "$work/identify.out"
echo "the extracted programs run: $(head -n 1 "$work/identify.out")"
