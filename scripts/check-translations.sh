#!/usr/bin/env bash
# Fails when a translatable text of the window has no finished Chinese entry: lupdate reads the
# window's sources and forms into a temporary copy of ui/main/i18n/zoptra_zh_CN.ts, and the copy
# is searched for entries that are unfinished (a text lupdate found new) or empty. The file in
# the tree is left as it is.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
ts=$top/ui/main/i18n/zoptra_zh_CN.ts
lupdate=""
for candidate in lupdate /usr/lib/qt6/bin/lupdate; do
  if command -v "$candidate" >/dev/null 2>&1; then
    lupdate=$(command -v "$candidate")
    break
  fi
done
if [ -z "$lupdate" ]; then
  echo "check-translations.sh: lupdate not found (Debian package qt6-l10n-tools)" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$ts" "$work/zoptra_zh_CN.ts"
# Without -no-obsolete the texts the sources no longer hold stay as "vanished" and are not
# counted; what counts is every text the sources hold today.
"$lupdate" -silent -locations none -extensions cpp,h,ui "$top/ui" -ts "$work/zoptra_zh_CN.ts" \
  >"$work/lupdate.log" 2>&1 || { cat "$work/lupdate.log" >&2; exit 1; }
# Each message on one line: source, then its translation element.
python3 - "$work/zoptra_zh_CN.ts" <<'PY'
import sys
import xml.etree.ElementTree as ET

root = ET.parse(sys.argv[1]).getroot()
missing = []
count = 0
for context in root.iter("context"):
    name = context.findtext("name")
    for message in context.iter("message"):
        translation = message.find("translation")
        kind = translation.get("type") if translation is not None else "missing"
        if kind in ("vanished", "obsolete"):
            continue
        count += 1
        texts = [t.text or "" for t in translation.iter("numerusform")] or [translation.text or ""]
        if kind == "unfinished" or not all(t.strip() for t in texts):
            missing.append(f"{name}: {message.findtext('source')!r}")
if missing:
    print(f"check-translations.sh: {len(missing)} of {count} texts of the window have no finished "
          "Chinese entry in ui/main/i18n/zoptra_zh_CN.ts:")
    for line in missing:
        print("  " + line)
    sys.exit(1)
print(f"translations: all {count} texts of the window have a finished Chinese entry")
PY
