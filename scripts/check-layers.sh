#!/bin/sh
# Checks every #include of the layers against the layer table of docs/ARCHITECTURE.md: a file of
# a layer's folder may include its own layer and the layers its "uses" column names ("everything
# above" names every layer of the rows above it), and Qt headers only where that column names Qt
# (or, with "everything above" and no "plain C++", where a row above does). A layer's "uses" that
# says "what each needs" is not checked. tests/ and bench/ may include anything; no layer may
# include them. Folders the table does not list are not looked at, so a new folder is checked
# once the table has its row.
#   scripts/check-layers.sh [SOURCE_DIR]
# Exit status 0: every include follows the table; 1: the offending includes are listed; 2: the
# table could not be read.
set -eu
top=${1:-$(cd "$(dirname "$0")/.." && pwd)}
table=$top/docs/ARCHITECTURE.md
[ -r "$table" ] || { echo "check-layers: cannot read $table" >&2; exit 2; }

# One line per row: folder, the layers it may include (space-separated; * for any), Qt (yes/no).
rules=$(awk -F'|' '
  /^\| `[a-z]+\/` \|/ {
    folder = $2; gsub(/[ `\/]/, "", folder)
    uses = $(NF - 1)
    order[++n] = folder
    allowed = ""
    qt = (uses ~ /Qt/) ? "yes" : "no"
    if (uses ~ /what each needs/) { allowed = "*"; qt = "yes" }
    if (uses ~ /everything above/) {
      for (i = 1; i < n; i++) {
        allowed = allowed " " order[i]
        if (qtOf[order[i]] == "yes" && uses !~ /plain C\+\+/) qt = "yes"
      }
    }
    split("core comm protocol imaging resources engine ui app tools", names, " ")
    for (k in names) if (uses ~ ("(^|[^a-z])" names[k] "([^a-z]|$)")) allowed = allowed " " names[k]
    qtOf[folder] = qt
    print folder "|" allowed "|" qt
  }' "$table")
[ -n "$rules" ] || { echo "check-layers: no layer table in $table" >&2; exit 2; }
layers=$(echo "$rules" | cut -d'|' -f1 | tr '\n' ' ')

# Every include line of the layers' sources, as FILE:LINE:TEXT, judged in one pass.
files=$(for layer in $layers; do
  [ -d "$top/$layer" ] && find "$top/$layer" -type f \( -name '*.h' -o -name '*.hpp' \
    -o -name '*.cpp' -o -name '*.cc' -o -name '*.in' \) -print
done | sort)
[ -n "$files" ] || { echo "check-layers: no sources under $top" >&2; exit 2; }
# shellcheck disable=SC2086 # the file names hold no blanks
bad=$(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' $files | awk -v top="$top/" \
  -v rules="$rules" '
  BEGIN {
    n = split(rules, rows, "\n")
    for (i = 1; i <= n; i++) {
      split(rows[i], f, "|")
      isLayer[f[1]] = 1; allowed[f[1]] = " " f[2] " "; qt[f[1]] = f[3]
    }
  }
  {
    file = $0; sub(/:[0-9]+:.*/, "", file)
    rest = substr($0, length(file) + 2); line = rest; sub(/:.*/, "", line)
    header = rest; sub(/^[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]/, "", header)
    sub(/[">].*/, "", header)
    name = substr(file, length(top) + 1); layer = name; sub(/\/.*/, "", layer)
    first = header; sub(/\/.*/, "", first)
    verdict = ""
    if (header ~ /^Q/ || header ~ /^Qt[A-Za-z]*\//) {
      if (qt[layer] != "yes") verdict = "Qt, which this layer does not use"
    } else if (first == "tests" || first == "bench") {
      verdict = first "/, which no layer may include"
    } else if (header ~ /\// && isLayer[first] && first != layer &&
               index(allowed[layer], " * ") == 0 && index(allowed[layer], " " first " ") == 0) {
      verdict = first "/, which " layer "/ does not use"
    }
    if (verdict != "") print name ":" line ": includes " header ": " verdict
  }')

if [ -n "$bad" ]; then
  echo "$bad"
  echo "check-layers: $(echo "$bad" | wc -l) includes run against the layer table of docs/ARCHITECTURE.md" >&2
  exit 1
fi
echo "check-layers: every include follows the layer table"
