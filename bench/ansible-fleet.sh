#!/bin/sh
# The Ansible roll-out over a fleet of virtual tills, with its figures: tills, models, speeds,
# forks and the seconds of the first run, the second run and check mode. The suite runs the
# same script with 20 tills (examples_ansible_fleet); this runs it at other sizes, and with
# "paced" three of the displays pace their lines at the real baud rate (one behind an adapter's
# 16 ms turnaround).
#   bench/ansible-fleet.sh BUILD_DIR [TILLS] [FORKS] [paced]
set -eu
build=${1:?usage: $0 BUILD_DIR [TILLS] [FORKS] [paced]}
top=$(cd "$(dirname "$0")/.." && pwd)
[ "${4:-}" = paced ] && export ZOPTRA_FLEET_PACED=1
exec bash "$top/tests/examples/ansible/fleet_test.sh" "$build/app/cli/zoptra-cli" \
  "$build/tools/vdisplay/zoptra-vdisplay" "$top/examples/ansible" "${2:-20}" "${3:-10}"
