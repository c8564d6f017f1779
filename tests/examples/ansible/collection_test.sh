#!/usr/bin/env bash
# Checks the collection zoptra.display as Ansible's own tools see it, without network: it is
# built with ansible-galaxy and installed by path, ansible-doc reads every module and filter of
# the installed copy, ansible-test runs the sanity tests that need no network, pycodestyle
# stands in for the pep8 test (with its settings: lines up to 160, imports after the
# documentation), and the unit tests of the module and the filters run.
# ansible-test's ansible-doc, import, pep8, pylint, runtime-metadata, validate-modules and
# yamllint tests are skipped: each installs its pinned tools with pip into a virtual
# environment of its own, which needs the network.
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
check "pycodestyle" /usr/bin/python3 -m pycodestyle --max-line-length 160 --ignore E402,E741,W503,W504 "$collection/plugins" "$collection/tests"

units() {
  cd "$collection/../../.." &&
    /usr/bin/python3 -B -m unittest -v ansible_collections.zoptra.display.tests.unit.plugins.modules.test_display \
      ansible_collections.zoptra.display.tests.unit.plugins.filter.test_summary
}
check "the unit tests of the module and the filters" units

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
