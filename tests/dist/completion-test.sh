#!/usr/bin/env bash
# Drives the bash completion of zoptra-cli as bash does on <TAB>: COMP_WORDS and COMP_CWORD
# set, the function called, COMPREPLY read. Checks a table of completions, the ports of a
# running virtual display, and that the commands and options offered are exactly those of
# zoptra-cli --help.
# Usage: completion-test.sh COMPLETION_FILE ZOPTRA_CLI ZOPTRA_VDISPLAY
set -uo pipefail
export LC_ALL=C
completion=$1
cli=$2
vdisplay=$3
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR source=help-words.sh
source "$here/help-words.sh"
# shellcheck source-path=SCRIPTDIR source=../../scripts/vdisplay.sh
source "$here/../../scripts/vdisplay.sh"
# shellcheck source=/dev/null
source "$completion"
status=0

# complete LINE: the sorted words offered for the last word of LINE (a line that ends in a
# blank completes an empty word).
complete_line() {
  local line=$1
  read -r -a COMP_WORDS <<<"$line"
  [[ $line == *' ' ]] && COMP_WORDS+=('')
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE=$line
  COMP_POINT=${#line}
  COMPREPLY=()
  _zoptra_cli
  printf '%s\n' "${COMPREPLY[@]}" | grep . | sort | tr '\n' ' ' | sed 's/ $//'
}

expect() {
  local line=$1 want=$2 got
  got=$(complete_line "$line")
  if [ "$got" != "$want" ]; then
    echo "FAIL [$line]: got [$got], want [$want]"
    status=1
  fi
}

# line | the words offered ("" leaves the word to bash's file name completion)
cases=(
  'zoptra-cli dow|download download-fonts download-picture'
  'zoptra-cli --js|--json'
  'zoptra-cli --ver|--verbose --version'
  'zoptra-cli -b |115200 19200 38400 57600 9600'
  'zoptra-cli --baud 9600 -v ide|identify'
  'zoptra-cli text hello --codepage CP86|CP860 CP863 CP864 CP865 CP866 CP866_AT'
  'zoptra-cli text hello --codepage=WCP125|--codepage=WCP1250 --codepage=WCP1251 --codepage=WCP1252 --codepage=WCP1253 --codepage=WCP1255 --codepage=WCP1256 --codepage=WCP1257 --codepage=WCP1258'
  'zoptra-cli text hello --codepage au|auto'
  'zoptra-cli text --|--at --baud --codepage --help --json --port --verbose --version --yes'
  'zoptra-cli text --at 2,1 hello |'
  'zoptra-cli download mini_D|mini_DENMARK_I mini_DENMARK_II'
  'zoptra-cli download big|big52gbk'
  'zoptra-cli download CP850 |'
  'zoptra-cli download-picture 7|73 74 75 76 77 78 79'
  'zoptra-cli download-picture 76 |'
  'zoptra-cli -p /dev/ttyUSB0 brightness |1 2 3 4'
  'zoptra-cli show-picture 1|1 10'
  'zoptra-cli charset-test 0xE|0xE0-0xFF'
  'zoptra-cli qr hello --align |center left right'
  'zoptra-cli qr --picture 9 hello --align c|center'
  'zoptra-cli doctor -p /dev/ttyUSB0 --js|--json'
  'zoptra-cli apply shop.ini -b |115200 19200 38400 57600 9600'
  'zoptra-cli -p /dev/ttyUSB0 apply -b 9600 -|--all --baud --changed-only --help --json --port --verbose --version --yes -b -h -p -v -y'
  'zoptra-cli diff --a|--all'
  'zoptra-cli apply --all |folder shop.ini'
  'zoptra-cli get-settings -o |folder shop.ini'
  'zoptra-cli apply |folder shop.ini'
  'zoptra-cli diff -p /dev/ttyUSB0 s|shop.ini'
)
# The file cases run in a folder of their own: settings files are the .ini files and folders.
work=$(mktemp -d)
vpid=""
trap '[ -z "$vpid" ] || kill "$vpid" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
mkdir "$work/files" "$work/files/folder"
touch "$work/files/shop.ini" "$work/files/notes.txt"
cd "$work/files" || exit 1
for c in "${cases[@]}"; do
  expect "${c%%|*}" "${c#*|}"
done
cd - >/dev/null || exit 1

# Ports: the first column of the program's own "ports", here a virtual display's link.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
link=""
if vdisplay_start "$work/vdisplay.out" "$vdisplay" --model TQ410-MK; then
  vpid=$VDISPLAY_PID
  link=$(vdisplay_value "$work/vdisplay.out" link)
fi
if [ -z "$link" ]; then
  echo "FAIL: the virtual display did not register its port"
  cat "$work/vdisplay.out"
  status=1
else
  PATH=$(dirname "$cli"):$PATH
  offered=$(complete_line "zoptra-cli -p ")
  [[ " $offered " == *" $link "* ]] || { echo "FAIL [-p ]: [$offered] lacks $link"; status=1; }
  offered=$(complete_line "zoptra-cli --port $(dirname "$link")/")
  [ "$offered" = "$link" ] || { echo "FAIL [--port folder/]: [$offered], want [$link]"; status=1; }
fi

# The commands and options offered are those of the usage text.
help=$("$cli" --help)
same() {
  local what=$1 want=$2 got=$3
  want=$(printf '%s\n' "$want" | grep . | sort | tr '\n' ' ' | sed 's/ $//')
  if [ "$got" != "$want" ]; then
    echo "FAIL $what: completion offers [$got], --help lists [$want]"
    status=1
  fi
}
same commands "$(help_names <<<"$help")" "$(complete_line 'zoptra-cli ')"
same "global options" "$(help_global_options <<<"$help")" "$(complete_line 'zoptra-cli -')"
for command in $(help_names <<<"$help"); do
  same "options of $command" "$(help_command_options "$command" <<<"$help"
    help_global_options <<<"$help")" \
    "$(complete_line "zoptra-cli $command -")"
done

[ $status -eq 0 ] && echo "completion: ${#cases[@]} cases, ports and --help in step"
exit $status
