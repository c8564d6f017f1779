#!/usr/bin/env bash
# Runs the roll-out playbook twice against three "tills" on this machine (local connection),
# each with its own virtual display. The third display answers nothing. The first run must
# provision the two good tills (their settings read back equal to the shop's file) and fail the
# silent one with its message; the second run must change nothing on the good ones.
#   rollout_test.sh ZOPTRA_CLI ZOPTRA_VDISPLAY PLAYBOOK_DIR
set -uo pipefail
# shellcheck source=../../../scripts/vdisplay.sh
source "$(dirname "$0")/../../../scripts/vdisplay.sh"
cli=$(realpath "$1") vdisplay=$(realpath "$2") playbook_dir=$(realpath "$3")
command -v ansible-playbook >/dev/null || { echo "ansible-playbook is missing (Debian: ansible-core)"; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/zoptra-rollout-test.XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=checks.sh
source "$(dirname "$0")/checks.sh"

mkdir -m 700 "$work/run" "$work/run-2"
# A machine without serial ports of its own, for the till that names no port.
mkdir -p "$work/no-serial/sys/class/tty" "$work/no-serial/dev"
export XDG_RUNTIME_DIR=$work/run XDG_STATE_HOME=$work/state XDG_CONFIG_HOME=$work/config
export ANSIBLE_HOME=$work/ansible ANSIBLE_LOCAL_TEMP=$work/ansible/tmp ANSIBLE_REMOTE_TEMP=$work/ansible/tmp
export ANSIBLE_CONFIG=$work/ansible.cfg ANSIBLE_NOCOLOR=1 ANSIBLE_FORCE_COLOR=0
printf '[defaults]\nforks = 5\n' > "$ANSIBLE_CONFIG"

# start_display NAME RUNTIME_DIR ARGS...: a virtual display whose port= link= key_file= lines
# end up in $work/NAME.env
start_display() {
  local name=$1 runtime=$2; shift 2
  XDG_RUNTIME_DIR=$runtime vdisplay_start "$work/$name.out" "$vdisplay" "$@" && pids+=("$VDISPLAY_PID")
  grep -E '^(port|link|key_file|model)=' "$work/$name.out" | sed "s/^/${name}_/" > "$work/$name.env"
}
start_display till1 "$work/run" --model TQ630-MK
start_display till2 "$work/run-2" --model TQ410-MK
start_display till3 "$work/run" --model TQ410-MK --fault silent
for t in till1 till2 till3; do . "$work/$t.env"; done
[ -n "${till1_link:-}" ] && [ -n "${till2_link:-}" ] && [ -n "${till3_link:-}" ] ||
  { echo "a virtual display did not start"; cat "$work"/*.err; exit 1; }

# till-2 names no port: its runtime folder holds one display and its system no serial port, so
# the display is the only port it lists.
cat > "$work/inventory.yml" <<INV
tills:
  hosts:
    till-1:
      zoptra_port: "$till1_link"
      zoptra_key_file: "$till1_key_file"
      zoptra_work_dir: "$work/till-1"
    till-2:
      zoptra_environment: {XDG_RUNTIME_DIR: "$work/run-2", ZOPTRA_SYSTEM_ROOT: "$work/no-serial"}
      zoptra_key_file: "$till2_key_file"
      zoptra_work_dir: "$work/till-2"
    till-3:
      zoptra_port: "$till3_link"
      zoptra_key_file: "$till3_key_file"
      zoptra_work_dir: "$work/till-3"
  vars:
    ansible_connection: local
    ansible_python_interpreter: /usr/bin/python3
    zoptra_install_package: false
    zoptra_cli: "$cli"
    zoptra_settings_file: "$playbook_dir/files/shop-settings.ini"
    zoptra_pictures: [{slot: 76, file: "$playbook_dir/files/shop-logo.png"}]
INV

run_playbook() { # run_playbook N [PLAYBOOK [INVENTORY [ARGS...]]]: the Nth run, its log and summary in $work
  local n=$1 playbook=${2:-rollout.yml} inventory=${3:-$work/inventory.yml}
  shift $(($# < 3 ? $# : 3))
  ansible-playbook -i "$inventory" "$playbook_dir/$playbook" \
    -e "zoptra_summary_file=$work/summary-$n.jsonl" "$@" > "$work/run-$n.log" 2>&1
  echo $? > "$work/run-$n.rc"
  cat "$work/run-$n.log"
}

# summary_field N TILL FIELD: one field of a till's row in the Nth run's summary
summary_field() {
  python3 - "$work/summary-$1.jsonl" "$2" "$3" <<'PY'
import json, sys
for line in open(sys.argv[1]):
    row = json.loads(line)
    if row["till"] == sys.argv[2]:
        print(row[sys.argv[3]])
PY
}
# recap N TILL KEY: a count of the PLAY RECAP line (ok, changed, failed ...)
recap() { sed -n "s/^$2 *: .*\b$3=\([0-9]*\).*/\1/p" "$work/run-$1.log"; }
# same_settings LINK [RUNTIME]: the display's settings read back equal the shop's file
same_settings() {
  XDG_RUNTIME_DIR=${2:-$work/run} "$cli" -p "$1" get-settings -o "$work/readback.ini" >/dev/null &&
    python3 -c 'import json,sys; sys.exit(json.load(open(sys.argv[1])) != json.load(open(sys.argv[2])))' \
      "$work/readback.ini" "$playbook_dir/files/shop-settings.ini"
}

echo "== first run"
run_playbook 1
check "the run fails because one till failed" equals "$(cat "$work/run-1.rc")" 2
check "till-1 provisioned" equals "$(summary_field 1 till-1 outcome)" changed
check "till-2 provisioned through the only port it lists" equals "$(summary_field 1 till-2 outcome)" changed
check "till-1's model" equals "$(summary_field 1 till-1 model)" TQ630-MK
check "till-2's model and firmware" equals "$(summary_field 1 till-2 model) $(summary_field 1 till-2 firmware)" "TQ410-MK V14"
check "till-1 got the settings and the picture" equals "$(summary_field 1 till-1 detail)" "settings, picture 76"
check "the silent till failed" equals "$(summary_field 1 till-3 outcome)" failed
check "the silent till's host failed" equals "$(recap 1 till-3 failed)" 1
check "the silent till failed with the display's message" contains "$(summary_field 1 till-3 detail)" "Find the display: ${till3_link}: Not found Device : Time out !"
check "the good tills did not fail" equals "$(recap 1 till-1 failed) $(recap 1 till-2 failed)" "0 0"
check "till-1's settings read back equal" same_settings "$till1_link"
check "till-2's settings read back equal" same_settings "$till2_link" "$work/run-2"

echo "== second run"
run_playbook 2
check "the second run fails the silent till again" equals "$(cat "$work/run-2.rc")" 2
check "nothing changed on till-1" equals "$(recap 2 till-1 changed) $(summary_field 2 till-1 outcome)" "0 ok"
check "nothing changed on till-2" equals "$(recap 2 till-2 changed) $(summary_field 2 till-2 outcome)" "0 ok"
check "till-3 still failed" equals "$(summary_field 2 till-3 outcome)" failed

echo "== one tag: the settings only"
# till-1's display is changed behind the role's back; with --tags settings and zoptra_force the
# settings go in again and the pictures, fonts and firmware are left alone.
sed 's/"tp_font_rgb": [0-9]*/"tp_font_rgb": 2016/' "$playbook_dir/files/shop-settings.ini" > "$work/other.ini"
"$cli" -p "$till1_link" apply "$work/other.ini" >/dev/null || echo "could not change till-1's display"
run_playbook tags rollout.yml "$work/inventory.yml" --tags settings -e zoptra_force=true -e zoptra_update_firmware=true
check "--tags settings: only the settings went in" equals "$(summary_field tags till-1 detail) / $(summary_field tags till-2 detail)" \
  "settings / nothing to change"

echo "== in batches, the silent till second"
# The same tills in batches of one (serial 1, 25 %, the rest) with till-3 second: till-1's batch
# goes through, till-3's batch of one fails, more than max_fail_percentage, and the roll-out
# stops before till-2. The summary file holds every batch so far.
python3 - "$work/inventory.yml" "$work/inventory-batches.yml" <<'PY'
import sys, yaml
inventory = yaml.safe_load(open(sys.argv[1]))
hosts = inventory["tills"]["hosts"]
inventory["tills"]["hosts"] = {name: hosts[name] for name in ["till-1", "till-3", "till-2"]}
yaml.safe_dump(inventory, open(sys.argv[2], "w"), sort_keys=False)
PY
run_playbook 3 rollout-in-batches.yml "$work/inventory-batches.yml"
check "the roll-out in batches fails" equals "$(cat "$work/run-3.rc")" 2
check "the summary file holds the first batch's till and the failed second one" \
  equals "$(summary_field 3 till-1 outcome) $(summary_field 3 till-3 outcome)" "ok failed"
check "the later batch did not run" equals "$(wc -l < "$work/summary-3.jsonl") $(recap 3 till-2 ok)" "2 "

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
