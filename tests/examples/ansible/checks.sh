# shellcheck shell=bash
# The named assertions of the Ansible example tests (rollout_test.sh, fleet_test.sh). Source it;
# the test ends with: echo "$passes passed, $failures failed"; [ "$failures" -eq 0 ]
passes=0 failures=0
check() { # check DESCRIPTION COMMAND...: one named assertion
  local what=$1
  shift
  if "$@"; then
    echo "ok: $what"
    passes=$((passes + 1))
  else
    echo "FAILED: $what"
    failures=$((failures + 1))
  fi
}
equals() { [ "$1" = "$2" ] || { echo "  expected '$2', got '$1'"; return 1; }; }
contains() { case "$1" in *"$2"*) return 0 ;; esac; echo "  '$1' lacks '$2'"; return 1; }
