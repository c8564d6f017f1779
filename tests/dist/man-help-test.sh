#!/usr/bin/env bash
# A program's manual page and its --help name the same things: every option (-x, --name) and
# every command or switch value that --help lists on a line of its own (help-words.sh) is
# described in the page (".It Cm NAME", ".Fl NAME"), and the page describes nothing that --help
# does not list.
# It also checks that the program answers --version with its name and the project's version,
# without a screen.
# Usage: man-help-test.sh PROGRAM PAGE.1.in VERSION
set -uo pipefail
program=$1
page=$2
version=$3
name=$(basename "$program")
status=0

help=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --help) || {
  echo "$name --help failed"
  exit 1
}

# shellcheck source-path=SCRIPTDIR source=help-words.sh
source "$(dirname "$0")/help-words.sh"
help_options=$(help_options <<<"$help")
help_names=$(help_names <<<"$help")

page_options=$(grep -E '^\.' "$page" | grep -oE '(^\.| )Fl \\?-?[A-Za-z][A-Za-z0-9-]*' |
  sed -E 's/^\.?( )?Fl //; s/^\\//; s/^/-/' | sort -u)
page_names=$(grep -oE '^\.It Cm [a-z][a-z0-9-]*' "$page" | sed 's/^\.It Cm //' | sort -u)

compare() {
  local what=$1 from_help=$2 from_page=$3
  local missing extra
  missing=$(comm -23 <(printf '%s\n' "$from_help") <(printf '%s\n' "$from_page") | grep . )
  extra=$(comm -13 <(printf '%s\n' "$from_help") <(printf '%s\n' "$from_page") | grep . )
  if [ -n "$missing" ]; then
    echo "$name: $what in --help but not in $(basename "$page"):" "${missing//$'\n'/ }"
    status=1
  fi
  if [ -n "$extra" ]; then
    echo "$name: $what in $(basename "$page") but not in --help:" "${extra//$'\n'/ }"
    status=1
  fi
}
compare options "$help_options" "$page_options"
compare names "$help_names" "$page_names"
if [ -z "$help_options" ]; then
  echo "$name: no option found in --help"
  status=1
fi

answer=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --version)
if [ "$answer" != "$name $version" ]; then
  echo "$name --version: [$answer], expected [$name $version]"
  status=1
fi
[ $status -eq 0 ] && echo "$name: $(wc -l <<<"$help_options") options, $(grep -c . <<<"$help_names") names in step"
exit $status
