#!/usr/bin/env bash
# Builds the two Debian packages (zoptra-cli, and zoptra, the window, which depends on it) from a
# build directory and checks them as a user would meet them: lintian on each, what zoptra-cli
# depends on (no window system), the desktop entry, the AppStream metadata and the manual pages
# as installed, then the programs run from the packages' files alone (dpkg-deb -x of both into
# one temporary root, scripts/run-extracted.sh).
# Usage: check-package.sh BUILD_DIR
set -euo pipefail
build=$1
top=$(cd "$(dirname "$0")/.." && pwd)
run=$top/scripts/run-extracted.sh
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
cli_deb=$build/zoptra-cli_${version}_amd64.deb
window_deb=$build/zoptra_${version}_amd64.deb

rm -f "$cli_deb" "$window_deb"
cmake --build "$build" --target package >/dev/null
for deb in "$cli_deb" "$window_deb"; do
  [ -f "$deb" ] || { echo "no package $deb" >&2; exit 1; }
  echo "package: $(basename "$deb") ($(du -k "$deb" | cut -f1) KiB)"
done
cli_depends=$(dpkg-deb -f "$cli_deb" Depends)
echo "zoptra-cli depends on: $cli_depends"
# A till without a window system installs zoptra-cli alone: no Qt library may come with it.
case "$cli_depends" in
  *libqt*) echo "zoptra-cli depends on Qt: $cli_depends" >&2; exit 1 ;;
esac
window_depends=$(dpkg-deb -f "$window_deb" Depends)
case ", $window_depends," in
  *", zoptra-cli (= $version),"*) ;;
  *) echo "zoptra does not depend on zoptra-cli (= $version): $window_depends" >&2; exit 1 ;;
esac

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Warnings fail as errors do: the package is kept at none of either.
lintian_status=0
lintian --fail-on error,warning --tag-display-limit 0 "$cli_deb" "$window_deb" \
  >"$work/lintian.out" 2>&1 || lintian_status=$?
grep -v 'root privileges' "$work/lintian.out" || true
[ "$lintian_status" -eq 0 ] || { echo "lintian: errors or warnings" >&2; exit 1; }

root=$work/root
dpkg-deb -x "$cli_deb" "$root"
dpkg-deb -x "$window_deb" "$root"
share=$root/usr/share
desktop-file-validate "$share"/applications/*.desktop
appstreamcli validate --no-net "$share"/metainfo/*.metainfo.xml
for page in "$share"/man/man1/*.1.gz; do
  mandoc -T lint -W warning "$page"
done
echo "desktop entry, metadata and the manual pages valid"

# The extracted programs, with the source and the build tree hidden behind empty folders where
# a mount namespace can be had (root), so that nothing they need can come from there.
# The build tree first: it may lie inside the source tree.
hide=("$(cd "$build" && pwd)" "$top")
cp "$run" "$top/scripts/vdisplay.sh" "$work/"
if unshare -m true 2>/dev/null; then
  # shellcheck disable=SC2016  # expanded by the inner shell
  unshare -m bash -c 'for d in "$1" "$2"; do mount -t tmpfs none "$d"; done; shift 2; exec "$@"' \
    _ "${hide[@]}" bash "$work/run-extracted.sh" "$root" "$version"
  echo "(with the source and the build tree hidden)"
else
  bash "$work/run-extracted.sh" "$root" "$version"
fi
