#!/usr/bin/env bash
# A fleet of virtual tills on this machine (local connection), each with its own virtual
# display: seven models at the five speeds, some found by port discovery, some with faults.
#   fleet_test.sh ZOPTRA_CLI ZOPTRA_VDISPLAY PLAYBOOK_DIR [TILLS] [FORKS]
# Runs the roll-out: first run (everything sent, each fault ends with its own message), second
# run (nothing changed, the faults fail again). Then the faults are removed, one display is
# changed behind the role's back, one till gets another picture and one another settings file:
# check mode names exactly the tills the real run that follows changes, item by item, and sends
# nothing (the displays' logs show only reads); that real run heals the faults without sending
# again what had gone in. Prints the figures of each run (tills, models, speeds, forks, seconds).
set -uo pipefail
cli=$(realpath "$1") vdisplay=$(realpath "$2") playbook_dir=$(realpath "$3")
tills=${4:-20} forks=${5:-10}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../../scripts/vdisplay.sh
source "$here/../../../scripts/vdisplay.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/zoptra-fleet-test.XXXXXX")
pids=()
# Stops a display this script started, only while it is still this script's child: one that
# ended by itself (till 4's drops its line) has been reaped, and its number may by now be
# another process's.
stop_display() {
  local stat ppid
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
  read -r _ ppid _ <<<"${stat##*) }"
  [ "$ppid" = "$$" ] && kill "$1" 2>/dev/null
  return 0
}
cleanup() {
  for pid in "${pids[@]}"; do stop_display "$pid"; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=checks.sh
source "$here/checks.sh"

models=(TQ410--MKA TQ410--MKB TQ410-MKC TQ410-MKD TQ630--MK TQ410-MK TQ630-MK)
speeds=(9600 19200 38400 57600 115200)
mkdir -p "$work/no-serial/sys/class/tty" "$work/no-serial/dev" "$work/state"
# The shop's files, the tills' runtime and work folders have blanks in their names.
shop="$work/shop files"
mkdir -p "$shop"
cp "$playbook_dir/files/shop-settings.ini" "$shop/shop settings.ini"
cp "$playbook_dir/files/shop-logo.png" "$shop/shop logo.png"
export XDG_STATE_HOME=$work/state XDG_CONFIG_HOME=$work/config
export ANSIBLE_HOME=$work/ansible ANSIBLE_LOCAL_TEMP=$work/ansible/tmp ANSIBLE_REMOTE_TEMP=$work/ansible/tmp
export ANSIBLE_CONFIG=$work/ansible.cfg ANSIBLE_NOCOLOR=1 ANSIBLE_FORCE_COLOR=0
printf '[defaults]\nforks = %s\nhost_key_checking = False\n' "$forks" > "$ANSIBLE_CONFIG"

# start_till N [ARGS...]: till N's display in its own runtime folder, its lines in till-N.out
start_till() {
  local n=$1; shift
  local model=${models[$((n % 7))]} baud=${speeds[$((n % 5))]}
  mkdir -p "$work/run $n" && chmod 700 "$work/run $n"
  XDG_RUNTIME_DIR="$work/run $n" vdisplay_start "$work/till-$n.out" "$vdisplay" --model "$model" --baud "$baud" \
    --log "$work/till-$n.log" "$@" || return 1
  pids+=("$VDISPLAY_PID")
}
# Faults: till 1 has no key file, till 2 also wants slot 86 (its model, TQ410-MKC, has none),
# till 3 identifies with a name outside the family, till 4 drops its line in the middle of the
# picture, till 5 cannot be reached.
# Tills 12 and 19 (TQ410-MK) hold firmware version 12, the others what the tool sends (14) or,
# the models that report no version, nothing the record knows of.
# With ZOPTRA_FLEET_PACED=1 (bench/ansible-fleet.sh ... paced), tills 14 and 18 (115200 baud, and
# 57600 converged to 9600) pace their lines at the real rate and till 17 answers after an
# adapter's 16 ms: the same checks, a first run about 80 s longer (the pictures at the line's
# rate), so the suite leaves it out.
fault_args() {
  case $1 in
    3) echo "--fault unknown-model" ;; 4) echo "--fault close-line=3" ;; 12 | 19) echo "--firmware-version 12" ;;
    14 | 18) [ "${ZOPTRA_FLEET_PACED:-0}" = 1 ] && echo "--pace" ;;
    17) [ "${ZOPTRA_FLEET_PACED:-0}" = 1 ] && echo "--turnaround-ms 16" ;;
  esac
  return 0
}
for n in $(seq 0 $((tills - 1))); do
  # shellcheck disable=SC2046
  start_till "$n" $(fault_args "$n") || { echo "till $n's display did not start"; exit 1; }
done

inventory() { # inventory HEALED: the tills, with the faults unless HEALED is 1
  local healed=$1 n
  {
    echo "tills:"
    echo "  hosts:"
    for n in $(seq 0 $((tills - 1))); do
      local link key pictures
      link=$(vdisplay_value "$work/till-$n.out" link)
      key=$(vdisplay_value "$work/till-$n.out" key_file)
      [ "$healed" = 0 ] && [ "$n" = 1 ] && key=$work/no-such-keys.conf
      pictures="[{slot: 76, file: \"$shop/shop logo.png\"}]"
      [ "$healed" = 0 ] && [ "$n" = 2 ] && pictures="[{slot: 76, file: \"$shop/shop logo.png\"}, {slot: 86, file: \"$shop/shop logo.png\"}]"
      # once healed, till 9 shows another logo and till 13 takes another settings file
      [ "$healed" = 1 ] && [ "$n" = 9 ] && pictures="[{slot: 76, file: \"$shop/other logo.png\"}]"
      echo "    till-$n:"
      [ "$healed" = 1 ] && [ "$n" = 13 ] && echo "      zoptra_settings_file: \"$shop/other settings.ini\""
      echo "      zoptra_key_file: \"$key\""
      echo "      zoptra_work_dir: \"$work/till work $n\""
      echo "      zoptra_pictures: $pictures"
      # every fourth till names no port: its display is the only port its system lists
      if [ $((n % 4)) = 0 ]; then
        echo "      zoptra_environment: {XDG_RUNTIME_DIR: \"$work/run $n\", ZOPTRA_SYSTEM_ROOT: \"$work/no-serial\"}"
      else
        echo "      zoptra_port: \"$link\""
        echo "      zoptra_environment: {XDG_RUNTIME_DIR: \"$work/run $n\"}"
      fi
      # firmware is asked for on a few tills only: a firmware transfer is long, and a dozen at
      # once on a loaded machine can time out
      case $n in 1 | 2 | 4 | 6 | 7 | 10 | 12 | 19) echo "      zoptra_update_firmware: true" ;; esac
      # every third till converges its display's speed to the file's (9600) too
      [ $((n % 3)) = 0 ] && echo "      zoptra_baud_rate: converge"
      if [ "$healed" = 0 ] && [ "$n" = 5 ]; then
        echo "      ansible_connection: ssh"
        echo "      ansible_host: 127.0.0.1"
        echo "      ansible_port: 1"
      fi
    done
    echo "  vars:"
    echo "    ansible_connection: local"
    echo "    ansible_python_interpreter: /usr/bin/python3"
    echo "    zoptra_install_package: false"
    echo "    zoptra_cli: \"$cli\""
    echo "    zoptra_settings_file: \"$shop/shop settings.ini\""

  } > "$work/inventory.yml"
}

run_playbook() { # run_playbook NAME [ARGS...]: its log, summary and seconds in $work
  local name=$1; shift
  local start end
  start=$(date +%s%N)
  ansible-playbook -i "$work/inventory.yml" "$playbook_dir/rollout.yml" \
    -e "zoptra_summary_file=$work/summary-$name.jsonl" "$@" > "$work/$name.log" 2>&1
  echo $? > "$work/$name.rc"
  end=$(date +%s%N)
  echo "scale=1; ($end - $start) / 1000000000" | bc > "$work/$name.seconds"
  echo "== $name: $(cat "$work/$name.seconds") s, status $(cat "$work/$name.rc")"
  grep -A$((tills + 3)) "Summary of the batch" "$work/$name.log" | sed -n '/"msg"/,/]/p' | sed 's/^ *//' 
}
field() { python3 -c '
import json, sys
for line in open(sys.argv[1]):
    row = json.loads(line)
    if row["till"] == sys.argv[2]:
        print(row[sys.argv[3]])' "$work/summary-$1.jsonl" "$2" "$3"; }
tills_with() { python3 -c '
import json, sys
print(" ".join(sorted((json.loads(l)["till"] for l in open(sys.argv[1]) if json.loads(l)["outcome"] == sys.argv[2]), key=lambda t: int(t.split("-")[1]))))' "$work/summary-$1.jsonl" "$2"; }
log_sizes() { for n in $(seq 0 $((tills - 1))); do wc -l < "$work/till-$n.log"; done | tr '\n' ' '; }
# writes_since SIZES: the log lines added since SIZES that are not reads (identify, version,
# settings query)
writes_since() {
  local -a before
  read -r -a before <<<"$1"
  local n
  for n in $(seq 0 $((tills - 1))); do
    tail -n +$((before[n] + 1)) "$work/till-$n.log" | grep -v -E '^02 07 16 0[125] \(4 bytes\)$' | sed "s/^/till-$n: /"
  done
}
good_tills() { local n; for n in $(seq 0 $((tills - 1))); do case $n in 1|2|3|4|5) ;; *) printf 'till-%s ' "$n" ;; esac; done; }

inventory 0
run_playbook first
check "the first run fails the faulty tills only" equals "$(tills_with first failed) | $(tills_with first unreachable)" "till-1 till-2 till-3 till-4 | till-5"
check "every good till changed" equals "$(tills_with first changed) " "$(good_tills)"
check "no key file: its own message" contains "$(field first till-1 detail)" "Key file $work/no-such-keys.conf"
check "no key file: the settings went in before" contains "$(field first till-1 detail)" "went in before: settings"
check "slot 86: its own message, picture 76 went in before" contains "$(field first till-2 detail)" "picture 86: "
check "slot 86: picture 76 went in before" contains "$(field first till-2 detail)" "went in before: settings, picture 76"
check "unknown model: its own message" contains "$(field first till-3 detail)" "Find the display: $(vdisplay_value "$work/till-3.out" link): Unknown model ! (a display answered at 57600 baud)"
check "vanished display: it failed in the picture" contains "$(field first till-4 detail)" "picture 76: "
check "unreachable till: said so" contains "$(field first till-5 detail)" "could not be reached"
# at_speed N BAUD: till N's display answers at BAUD (and only there: -b tries that speed alone)
at_speed() {
  XDG_RUNTIME_DIR="$work/run $1" "$cli" -b "$2" -p "$(vdisplay_value "$work/till-$1.out" link)" identify >/dev/null 2>&1
}
check "converged speeds: the displays at 19200, 115200, 38400, 57600 now run at the file's 9600" \
  equals "$(for n in 6 9 12 18; do at_speed "$n" 9600 && echo -n "$n "; done)" "6 9 12 18 "
check "speeds left alone: the displays at 38400, 57600, 115200 keep them" \
  equals "$(at_speed 7 38400 && at_speed 8 57600 && at_speed 14 115200 && echo kept)" "kept"
check "firmware to the TQ410-MK at version 12" equals "$(field first till-12 detail)" "settings, picture 76, firmware"
check "no firmware to the TQ410-MKD at version 14" equals "$(field first till-10 detail)" "settings, picture 76"
check "firmware to the models that report no version" equals "$(field first till-7 detail)" "settings, picture 76, firmware"
check "a model without a firmware image is left with a note" \
  equals "$(field first till-6 detail)" "settings, picture 76; no firmware image for TQ630-MK: the firmware is left as it is"

run_playbook second
check "the second run changes nothing" equals "$(tills_with second changed)" ""
check "the second run: the good tills ok" equals "$(tills_with second ok) " "$(good_tills)"
check "the second run fails the faulty tills again" equals "$(tills_with second failed) | $(tills_with second unreachable)" "till-1 till-2 till-3 till-4 | till-5"
check "the second run: each fault its own message again, nothing went in" equals \
  "$(for n in 1 2 3; do field second "till-$n" detail; done)" \
  "$(for n in 1 2 3; do field first "till-$n" detail | sed 's/ (went in before: [^)]*)//'; done)"

# The faults removed: keys for till 1, slot 86 dropped for till 2, new displays for 3 and 4,
# till 5 reachable (its work folder not made yet). Till 6's display is changed behind the role's
# back (another header colour); till 9 gets another logo, till 13 another settings file.
for n in 3 4; do
  stop_display "$(sed -n 's/^link=.*-\([0-9]*\)$/\1/p' "$work/till-$n.out")"
  start_till "$n" || echo "till $n's new display did not start"
done
sed 's/"tp_font_rgb": [0-9]*/"tp_font_rgb": 2016/' "$shop/shop settings.ini" > "$shop/other settings.ini"
XDG_RUNTIME_DIR="$work/run 6" "$cli" -p "$(vdisplay_value "$work/till-6.out" link)" apply "$shop/other settings.ini" >/dev/null ||
  echo "could not change till-6's display"
python3 - "$shop/other logo.png" <<'PY'
import struct, sys, zlib
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
rows = b"".join(b"\0" + b"\x20\x80\xc0" * 160 for _ in range(80))
open(sys.argv[1], "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 160, 80, 8, 2, 0, 0, 0))
                              + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
PY
inventory 1
sizes=$(log_sizes)
run_playbook check --check --diff
check "check mode names exactly the tills the real run changes" \
  equals "$(tills_with check changed)" "till-1 till-2 till-3 till-4 till-5 till-6 till-9 till-13"
check "check mode sent nothing (the displays' logs hold reads only)" equals "$(writes_since "$sizes")" ""
check "check mode shows the display's value against the file's" contains "$(grep -e "tp_font_rgb" "$work/check.log")" "-tp_font_rgb: 2016"
check "check mode compares with the controller's settings file, not the till's old copy" \
  contains "$(grep -e "tp_font_rgb" "$work/check.log")" "+tp_font_rgb: 2016"

sizes=$(log_sizes)
run_playbook healing
check "the real run after check mode sends what check mode named, till by till" \
  equals "$(for n in $(seq 0 $((tills - 1))); do field healing "till-$n" detail; done)" \
  "$(for n in $(seq 0 $((tills - 1))); do field check "till-$n" detail; done)"
check "the healing run fails nobody" equals "$(tills_with healing failed)$(tills_with healing unreachable)" ""
# What had gone in before the fault is not sent again; what the fault kept back is.
check "no key file healed: the picture and the firmware went in, not the settings" \
  equals "$(field healing till-1 detail)" "picture 76, firmware"
check "slot 86 healed: only the firmware it never reached" equals "$(field healing till-2 detail)" "firmware"
check "the new displays and the reached till got everything" \
  equals "$(field healing till-3 detail) / $(field healing till-4 detail) / $(field healing till-5 detail)" \
  "settings, picture 76 / settings, picture 76; no firmware image for TQ630--MK: the firmware is left as it is / settings, picture 76"
check "the changed display, the new logo and the new settings file: only those went in" \
  equals "$(field healing till-6 detail) / $(field healing till-9 detail) / $(field healing till-13 detail)" \
  "settings; no firmware image for TQ630-MK: the firmware is left as it is / picture 76 / settings"
declare -a before; read -r -a before <<<"$sizes"
check "the other good tills' displays got nothing in the healing run" equals "$(for n in $(good_tills | sed 's/till-//g'); do
  case $n in 6 | 9 | 13) continue ;; esac; tail -n +$((before[n] + 1)) "$work/till-$n.log"; done | grep -v -c -E '^02 07 16 0[125] \(4 bytes\)$')" "0"

echo "figures: $tills tills, ${#models[@]} models, speeds ${speeds[*]}, $((tills / 4)) found by discovery, forks $forks," \
  "$([ "${ZOPTRA_FLEET_PACED:-0}" = 1 ] && echo "3 paced" || echo "none paced");" \
  "first run $(cat "$work/first.seconds") s, second run $(cat "$work/second.seconds") s, check mode $(cat "$work/check.seconds") s"
echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
