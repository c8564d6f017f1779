#!/usr/bin/env bash
# zoptra-cli.exe end to end, against the native zoptra-cli's session:
#   windows-cli-test.sh EMULATOR ZOPTRA-CLI.EXE NATIVE-ZOPTRA-CLI VDISPLAY
# Two virtual displays (Linux programs) with one key file: the native CLI talks to the first on
# its pty, the Windows CLI to the second through wine's COM1 (the prefix's stable link pointed at
# that pty; the machine's own serial ports are never opened). Both run the same commands from
# the same folder: identify, apply a settings file, read the settings back, download a picture
# with the keys, send a text in a code page. Every --json output (the port's name aside), each
# display's trace of the messages it took in and gave out (the challenge of the authentication
# and its answer aside: random bytes) and its log must be the same, byte for byte. The names
# of the settings file and the picture and the text are beyond ASCII, so the Windows program's
# UTF-16 arguments, its UTF-8 output and its binary stdout (no CR before a line end) are on
# trial too.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../../.." && pwd)
# shellcheck source=../../../scripts/vdisplay.sh
. "$top/scripts/vdisplay.sh"
emulator=$1 exe=$2 native=$3 vdisplay=$4
prefix=${ZOPTRA_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/zoptra/wine-prefix}
"$emulator"  # makes the prefix and its COM1 map when there is none yet

work=$(mktemp -d)
display_pid=
native_pid=
cleanup() {
  [ -z "$display_pid" ] || kill "$display_pid" 2>/dev/null || true
  [ -z "$native_pid" ] || kill "$native_pid" 2>/dev/null || true
  # ZOPTRA_KEEP_FAILED=DIR keeps a failed run's files there.
  if [ "${failed:-0}" != 0 ] && [ -n "${ZOPTRA_KEEP_FAILED:-}" ]; then
    cp -r "$work" "$ZOPTRA_KEEP_FAILED"
  fi
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 700 "$work/run" "$work/state"
export XDG_RUNTIME_DIR=$work/run
keys=$work/keys.conf
key() { head -c 600 /dev/urandom | tr -dc 'A-Za-z0-9' | head -c 16; }
printf 'challenge_key=%s\nanswer_key=%s\niv=%s\n' "$(key)" "$(key)" "$(key)" >"$keys"
chmod 600 "$keys"
settings='réglages 设置.json'
picture='logo ü.png'
cp "$top/examples/ansible/files/shop-settings.ini" "$work/$settings"
cp "$top/examples/ansible/files/shop-logo.png" "$work/$picture"
# What the Windows program remembers lives in the prefix's %LOCALAPPDATA%\Zoptra.
local_appdata=$(find "$prefix/drive_c/users" -mindepth 3 -maxdepth 3 -path '*/AppData/Local' | head -1)
[ -n "$local_appdata" ] || { echo "no AppData\Local in $prefix" >&2; exit 1; }

# An underscore stands for a blank inside one argument.
commands=(
  "identify"
  "apply --yes ${settings// /_}"
  "get-settings"
  "download-picture 73 ${picture// /_} --yes"
  "text Grüße_€_1 --codepage WCP1252"
)

# session SIDE PORT RUNNER...: every command against a fresh display; SIDE.N.json and
# SIDE.N.status for each, and the display's SIDE.trace and SIDE.log.
session() {
  local side=$1 runner=$2
  vdisplay_start "$work/$side.out" "$vdisplay" --baud 38400 --no-register --key-file "$keys" \
    --log "$work/$side.log" --trace "$work/$side.trace"
  display_pid=$VDISPLAY_PID
  local pty n=0 status
  pty=$(vdisplay_value "$work/$side.out" port)
  # The line starts at the display's speed, and that speed is remembered for the port, so that
  # every open finds it, tries it first and leaves it as it found it. Under wine a display that
  # reads the last bytes of a run only after the close has put back another speed found at the
  # open would take them at that speed, where a wire would have carried them at the right one
  # (the close holds the speed for their wire time, no longer).
  stty -F "$pty" 38400
  if [ "$side" = native ]; then
    mkdir -p "$work/state/zoptra"
    printf '{"ports": {"%s": 38400}}\n' "$pty" >"$work/state/zoptra/port-speeds.json"
  else
    ln -sfn "$pty" "$prefix/../zoptra-com1"
    mkdir -p "$local_appdata/Zoptra"
    printf '{"ports": {"COM1": 38400}}\n' >"$local_appdata/Zoptra/port-speeds.json"
  fi
  for command in "${commands[@]}"; do
    n=$((n + 1))
    read -r -a words <<<"$command"
    words=("${words[@]//_/ }")
    status=0
    (cd "$work" && "$runner" "$pty" "${words[@]}") >"$work/$side.$n.json" 2>"$work/$side.$n.err" ||
      status=$?
    echo "$status" >"$work/$side.$n.status"
  done
  kill "$display_pid"
  wait "$display_pid" 2>/dev/null || true
  display_pid=
}
run_native() {
  local pty=$1; shift
  XDG_STATE_HOME=$work/state ZOPTRA_KEY_FILE=$keys "$native" -p "$pty" --json "$@"
}
run_windows() {
  shift
  ZOPTRA_KEY_FILE="Z:${keys//\//\\}" "$emulator" "$exe" -p COM1 --json "$@"
}

failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }
ms() { echo $(($(date +%s%N) / 1000000)); }
# The two sessions at once, each with its own display: most of their time is the displays'
# waits.
start=$(ms)
(
  session native run_native
  echo $(($(ms) - start)) >"$work/native.ms"
) &
native_pid=$!
session windows run_windows
windows_ms=$(($(ms) - start))
wait "$native_pid" || fail "the native session did not run to its end"
native_pid=
native_ms=$(cat "$work/native.ms" 2>/dev/null || echo '?')

n=0
for command in "${commands[@]}"; do
  n=$((n + 1))
  [ "$(cat "$work/native.$n.status")" = 0 ] || fail "native zoptra-cli $command: status $(cat "$work/native.$n.status"): $(cat "$work/native.$n.err")"
  cmp -s "$work/native.$n.status" "$work/windows.$n.status" ||
    fail "zoptra-cli.exe $command: status $(cat "$work/windows.$n.status") (native 0): $(cat "$work/windows.$n.err")"
  if ! cmp -s <(sed 's#"port":"/dev/pts/[0-9]*"#"port":PORT#' "$work/native.$n.json") \
              <(sed 's#"port":"COM1"#"port":PORT#' "$work/windows.$n.json"); then
    fail "zoptra-cli.exe $command: its --json output differs from the native one's:"
    diff <(sed 's#"port":"/dev/pts/[0-9]*"#"port":PORT#' "$work/native.$n.json") \
         <(sed 's#"port":"COM1"#"port":PORT#' "$work/windows.$n.json") | cat -A | head -20 >&2 || true
  fi
done
# What each display took in and gave out, as one stream of bytes each way: the trace cuts it
# where the display's reads happened to end, which the two systems' timing moves. The challenge
# of the authentication and its answer are random bytes.
stream() {
  sed -nE "s/^\[[0-9.]+\] $2 //p" "$1" | tr -d '\n' | sed -E 's/../& /g' |
    sed -E 's/02 07 13( [0-9A-F]{2}){32}/02 07 13 (challenge)/g'
}
for way in in out; do
  if ! cmp -s <(stream "$work/native.trace" "$way") <(stream "$work/windows.trace" "$way"); then
    fail "the bytes the Windows session's display took $way differ from the native session's:"
    diff <(stream "$work/native.trace" "$way" | tr ' ' '\n') \
         <(stream "$work/windows.trace" "$way" | tr ' ' '\n') | head -20 >&2 || true
  fi
done
maskedlog() { sed -E 's/^02 07 13 .*\(35 bytes\)$/02 07 13 (challenge)/' "$1"; }
if ! cmp -s <(maskedlog "$work/native.log") <(maskedlog "$work/windows.log"); then
  fail "the displays' logs differ:"
  diff <(maskedlog "$work/native.log") <(maskedlog "$work/windows.log") | head -20 >&2 || true
fi
grep -q '^stored file Picture_logo.jpg' "$work/windows.log" || fail "the Windows session stored no picture"
# The remembered speed was read (the first identify of each run answered: nothing came at
# another speed) and a speed found is written to %LOCALAPPDATA%\Zoptra by the COM name: a sweep
# with nothing remembered.
for side in native windows; do
  ! grep -q garbled "$work/$side.trace" || fail "the $side session tried another speed than the remembered one"
done
rm -f "$local_appdata/Zoptra/port-speeds.json"
vdisplay_start "$work/sweep.out" "$vdisplay" --baud 38400 --no-register --key-file "$keys"
display_pid=$VDISPLAY_PID
ln -sfn "$(vdisplay_value "$work/sweep.out" port)" "$prefix/../zoptra-com1"
ZOPTRA_KEY_FILE="Z:${keys//\//\\}" "$emulator" "$exe" -p COM1 identify >"$work/sweep.txt" 2>&1 ||
  fail "zoptra-cli.exe identify without a remembered speed: $(cat "$work/sweep.txt")"
remembered=$(cat "$local_appdata/Zoptra/port-speeds.json" 2>/dev/null || true)
grep -q '"COM1": 38400' <<<"$remembered" ||
  fail "no speed remembered for COM1 in %LOCALAPPDATA%\\Zoptra\\port-speeds.json: $remembered"
# doctor says what Windows can tell and nothing of Linux's: the port opens and a display answers
# on COM1; COM200, which no port of the prefix is (wine gives the machine's own serial ports the
# COM numbers after COM1), is no such port. A port another program holds cannot be shown: wine
# opens a COM port a second time.
doctor=$(ZOPTRA_KEY_FILE="Z:${keys//\//\\}" "$emulator" "$exe" -p COM1 doctor 2>&1) ||
  fail "zoptra-cli.exe doctor -p COM1: $doctor"
grep -q 'access: this user may open it' <<<"$doctor" || fail "doctor -p COM1 says no access: $doctor"
grep -q 'display: TQ410-MK at 38400 baud' <<<"$doctor" || fail "doctor -p COM1 found no display: $doctor"
status=0
missing=$("$emulator" "$exe" -p COM200 doctor 2>&1) || status=$?
[ "$status" = 3 ] || fail "zoptra-cli.exe doctor -p COM200: status $status (3 expected)"
grep -q 'device: missing: There is no such port' <<<"$missing" ||
  fail "doctor -p COM200 does not say there is no such port: $missing"
if grep -Eiq 'dialout|udev|ModemManager|/dev/|chmod' <<<"$doctor$missing"; then
  fail "doctor on Windows speaks of Linux: $doctor $missing"
fi

echo "windows-cli-test: ${#commands[@]} commands, $(stream "$work/windows.trace" in | wc -w) bytes in," \
  "the same on both sides: $([ "$failed" = 0 ] && echo yes || echo NO)" \
  "(native session $native_ms ms, Windows session $windows_ms ms)"
exit "$failed"
