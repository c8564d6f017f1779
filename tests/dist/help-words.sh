# shellcheck shell=bash
# Words of a program's usage text (--help), for the tests that keep the manual pages and the
# bash completion in step with it. Sourced; each function reads the text on stdin.
#
# The usage text's layout: a line indented by one to six blanks that begins with a lower-case
# word names a command (or a switch value), with alternatives after " | "; lines indented
# further go on with the line before; every other line is about the program as a whole. An
# option is a dash word that begins the text or follows a blank, a bracket, a bar, a comma or
# a parenthesis ("TQ410--MKA" and "0x20-0x3F" are none).

# Every line's options, each as "NAMES<TAB>OPTION": NAMES are the names of the command line
# it belongs to, blank-separated, or empty for the program as a whole.
help_owned_options() {
  awk '
    { match($0, /^ */); indent = RLENGTH; first = substr($0, indent + 1, 1) }
    indent >= 1 && indent <= 6 && first ~ /[a-z]/ {
      text = $0; sub(/^ +/, "", text); sub(/  .*/, "", text)
      owner = ""
      n = split(text, parts, / \| /)
      for (k = 1; k <= n; k++) { split(parts[k], w, /[ [=]/); owner = owner " " w[1] }
      sub(/^ /, "", owner)
    }
    indent == 0 || (indent <= 6 && first !~ /[a-z]/) { owner = "" }
    {
      line = " " $0
      while (match(line, /[][ |(,]--?[A-Za-z][A-Za-z0-9-]*/)) {
        print owner "\t" substr(line, RSTART + 1, RLENGTH - 1)
        line = substr(line, RSTART + RLENGTH)
      }
    }'
}

help_options() {
  help_owned_options | cut -f2 | sort -u
}

help_names() {
  grep -E '^ {1,6}[a-z]' | sed -E 's/^ +//; s/  .*//' |
    grep -oE '(^|\| )[a-z][a-z0-9-]*' | sed -E 's/^\| //' | sort -u
}

# help_command_options COMMAND: the options on the command's lines.
help_command_options() {
  help_owned_options | awk -F '\t' -v c="$1" '(" " $1 " ") ~ (" " c " ") { print $2 }' | sort -u
}

# The options on the lines about the program as a whole.
help_global_options() {
  help_owned_options | awk -F '\t' '$1 == "" { print $2 }' | sort -u
}
