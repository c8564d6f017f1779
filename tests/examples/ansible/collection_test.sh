#!/usr/bin/env bash
# Checks the collection zoptra.display as Ansible's own tools see it, without network: it is
# built with ansible-galaxy and installed by path, ansible-doc reads every module and filter of
# the installed copy, ansible-test runs the sanity tests that need no network, pycodestyle
# stands in for the pep8 test (with its settings: lines up to 160, imports after the
# documentation), and the unit tests of the module and the filters run.
# ansible-test's ansible-doc, import, pep8, pylint, runtime-metadata, validate-modules and
# yamllint tests are skipped: each installs its pinned tools with pip into a virtual
# environment of its own, which needs the network. The programs of validate-modules, yamllint
# and runtime-metadata run instead with Debian's voluptuous and yamllint, and ansible-doc reads
# every plugin; import and pylint are not run.
#   collection_test.sh COLLECTION_DIR
set -uo pipefail
collection=$(realpath "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/zoptra-collection-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
export ANSIBLE_HOME=$work/ansible ANSIBLE_LOCAL_TEMP=$work/ansible/tmp ANSIBLE_NOCOLOR=1
passes=0 failures=0
check() { # check DESCRIPTION COMMAND...: one named step, its output shown when it fails
  local what=$1; shift
  if "$@" >"$work/step.log" 2>&1; then
    echo "ok: $what"; passes=$((passes + 1))
  else
    echo "FAILED: $what"; sed 's/^/  /' "$work/step.log"; failures=$((failures + 1))
  fi
}

build() {
  ansible-galaxy collection build --force --output-path "$work/dist" "$collection" &&
    ansible-galaxy collection install --offline -p "$work/installed" "$work"/dist/zoptra-display-*.tar.gz
}
check "built with ansible-galaxy and installed by path" build

docs() { # every module and filter of the installed collection has its documentation
  local plugin
  for plugin in module:zoptra.display.display module:zoptra.display.display_facts \
    filter:zoptra.display.summary filter:zoptra.display.summary_lines filter:zoptra.display.on_till \
    role:zoptra.display.till; do
    ANSIBLE_COLLECTIONS_PATH=$work/installed ansible-doc -t "${plugin%%:*}" "${plugin#*:}" >"$work/doc.txt" ||
      return 1
    # its own documentation: a file that holds several filters must not lend one's to the others
    grep -q -i "^> ${plugin#*:} " "$work/doc.txt" || { echo "${plugin#*:}: not its own documentation"; head -3 "$work/doc.txt"; return 1; }
  done
}
check "ansible-doc reads every module, filter and the role" docs

sanity() {
  mkdir -p "$work/tree/ansible_collections/zoptra"
  cp -r "$collection" "$work/tree/ansible_collections/zoptra/display"
  cd "$work/tree/ansible_collections/zoptra/display" &&
    ansible-test sanity --python 3.11 --color no \
      --skip-test ansible-doc --skip-test import --skip-test pep8 --skip-test pylint \
      --skip-test runtime-metadata --skip-test validate-modules --skip-test yamllint
}
check "ansible-test sanity (the tests that need no network)" sanity
# validate-modules: each module's documentation against the arguments it declares, and the
# documentation's schema; the program of ansible-test with Debian's voluptuous instead of a
# virtual environment.
# Errors listed in tests/sanity/ignore-2.14.txt are left out, as ansible-test leaves them out.
validate_modules() (
  local tests program version
  tests=$(/usr/bin/python3 -c 'import ansible_test, os; print(os.path.dirname(ansible_test.__file__))') || return 1
  program=$tests/_util/controller/sanity/validate-modules/validate.py
  cd "$work/tree/ansible_collections/zoptra/display" || return 1
  version=$(sed -n 's/^version: *//p' galaxy.yml)
  PYTHONPATH=$work/tree /usr/bin/python3 "$program" --format json --arg-spec \
    --collection ansible_collections/zoptra/display --collection-version "$version" plugins/modules/*.py >"$work/validate.json"
  [ $? -le 3 ] || { cat "$work/validate.json"; return 1; }
  /usr/bin/python3 - "$work/validate.json" tests/sanity/ignore-2.14.txt <<'PY'
import json, sys
ignored = set()
for line in open(sys.argv[2]):
    words = line.split("#")[0].split()
    if len(words) == 2 and words[1].startswith("validate-modules:"):
        ignored.add((words[0], words[1].split(":", 1)[1]))
found = [(path, e["code"], e["msg"]) for path, out in json.load(open(sys.argv[1])).items()
         for e in out["errors"] if (path, e["code"]) not in ignored]
for path, code, msg in found:
    print("%s: %s: %s" % (path, code, msg))
sys.exit(1 if found else 0)
PY
)
check "validate-modules (documentation against the declared arguments)" validate_modules

# yamllint and runtime-metadata: the programs of ansible-test's two tests, with Debian's yamllint
# and voluptuous; each prints what it finds (yamllint as JSON), nothing when all is well.
yaml_and_runtime() (
  local tests found
  tests=$(/usr/bin/python3 -c 'import ansible_test, os; print(os.path.dirname(ansible_test.__file__))') || return 1
  cd "$work/tree/ansible_collections/zoptra/display" || return 1
  found=$({ find . -path ./tests/output -prune -o \( -name '*.yml' -o -name '*.yaml' \) -print; find plugins -name '*.py'; } |
    sed 's|^\./||' | PYTHONPATH=$work/tree /usr/bin/python3 "$tests/_util/controller/sanity/yamllint/yamllinter.py" |
    /usr/bin/python3 -c 'import json, sys; [print("%(path)s:%(line)s: %(code)s: %(message)s" % m) for m in json.load(sys.stdin)["messages"]]') || return 1
  found=$(printf '%s\n%s' "$found" "$(PYTHONPATH=$work/tree /usr/bin/python3 \
    "$tests/_util/controller/sanity/code-smell/runtime-metadata.py" meta/runtime.yml 2>&1)" | sed '/^$/d')
  [ -z "$found" ] || { echo "$found"; return 1; }
)
check "yamllint and runtime-metadata" yaml_and_runtime
check "pycodestyle" /usr/bin/python3 -m pycodestyle --max-line-length 160 --ignore E402,E741,W503,W504 "$collection/plugins" "$collection/tests"

units() { # under an ASCII locale, as on a till without a UTF-8 one
  cd "$collection/../../.." &&
    LC_ALL=C PYTHONUTF8=0 PYTHONCOERCECLOCALE=0 /usr/bin/python3 -B -m unittest -v ansible_collections.zoptra.display.tests.unit.plugins.modules.test_display \
      ansible_collections.zoptra.display.tests.unit.plugins.filter.test_summary
}
check "the unit tests of the module and the filters" units

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
