#!/usr/bin/env bash
# Runs a Windows program of the cross build under wine: wine-run.sh PROGRAM.exe [ARGS...];
# without arguments it only makes the prefix.
# The Windows build's emulator (CMAKE_CROSSCOMPILING_EMULATOR), so CTest and the test discovery
# run every .exe through it.
#
# The prefix is the project's own (ZOPTRA_WINEPREFIX, else ~/.cache/zoptra/wine-prefix), made
# once, with COM1 mapped (HKLM\Software\Wine\Ports) onto the stable link zoptra-com1 beside it:
# a test points that link at a virtual display's pty, so no COM port ever reaches the machine's
# own /dev/ttyS*.
set -euo pipefail
prefix=${ZOPTRA_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/zoptra/wine-prefix}
export WINEPREFIX=$prefix
export WINEDEBUG=${WINEDEBUG:--all}
# No window system for the tests, and no dialog offering to install Mono or Gecko.
export DISPLAY=
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

mkdir -p "$(dirname "$prefix")"
exec 9>"$prefix.lock"
flock 9
if [ ! -f "$prefix/.zoptra-ready" ]; then
  wineboot -i >/dev/null 2>&1 9>&- || true
  wine reg add 'HKLM\Software\Wine\Ports' /v COM1 /d "$prefix/../zoptra-com1" /f \
    >/dev/null 2>&1 9>&-
  # The port map is read when the prefix's services start: start them afresh.
  wineserver -w 9>&-
  touch "$prefix/.zoptra-ready"
fi
# One wine server for a run of programs, kept a minute after the last (a wine start-up costs
# more than most tests). The first program of a server starts wine's services, which would
# keep the caller's output open after the program ended (a test runner reading it would wait
# for ever): they are started here, with no output of anybody's. Neither the server nor the
# services may keep the lock's descriptor.
if wineserver "-p${ZOPTRA_WINESERVER_PERSIST:-60}" 2>/dev/null 9>&-; then
  wine cmd /c exit </dev/null >/dev/null 2>&1 9>&- || true
fi
exec 9>&-
[ $# -gt 0 ] || exit 0
exec wine "$@"
