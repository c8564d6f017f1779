#!/bin/sh
# Runs test programs, each with a temporary folder of its own (TMPDIR), and fails when any of
# them leaves a file or folder there: a test cleans up what it made, key files included.
set -u
status=0
for program in "$@"; do
    folder=$(mktemp -d) || exit 1
    if ! TMPDIR=$folder "$program" >/dev/null 2>&1; then
        echo "$program failed"
        status=1
    fi
    if [ -n "$(find "$folder" -mindepth 1 -maxdepth 1)" ]; then
        echo "$program left behind:"
        find "$folder" -mindepth 1
        status=1
    fi
    rm -rf "$folder"
done
exit $status
