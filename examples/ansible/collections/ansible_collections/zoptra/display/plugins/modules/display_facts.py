#!/usr/bin/python
# -*- coding: utf-8 -*-
# Copyright: 2026 The Zoptra developers
# SPDX-License-Identifier: Apache-2.0

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
---
module: display_facts
short_description: Find a till's customer display and read its model, firmware, speed and settings
version_added: "1.0.0"
description:
  - Finds the display on O(port), or on the only port that C(zoptra-cli ports) lists, and reads
    it with C(zoptra-cli doctor) and C(zoptra-cli get-settings). Nothing is sent that changes
    the display, so it runs in check mode as it does otherwise.
  - Sets the fact C(zoptra_display).
author:
  # no GitHub handle: Ansible's form for such an author
  - The Zoptra developers (!UNKNOWN)
options:
  port:
    description:
      - The display's serial port on the till. Empty, the only port that C(zoptra-cli ports)
        lists; with none or several the task fails and names them.
    type: str
    default: ""
  cli:
    description: The zoptra-cli program on the till.
    type: str
    default: zoptra-cli
  settings:
    description: Also read the display's settings.
    type: bool
    default: true
attributes:
  check_mode:
    description: Runs in check mode as it does otherwise; it only reads the display.
    support: full
  diff_mode:
    description: Shows no differences; it changes nothing.
    support: none
  facts:
    description: Sets the fact C(zoptra_display).
    support: full
seealso:
  - module: zoptra.display.display
"""

EXAMPLES = r"""
- name: Find the display (the only port the till lists)
  zoptra.display.display_facts:

- name: The model on a named port
  zoptra.display.display_facts:
    port: /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10KXYZ-if00-port0
- ansible.builtin.debug:
    msg: "{{ zoptra_display.model }} at {{ zoptra_display.baud }} baud"
"""

RETURN = r"""
ansible_facts:
  description: The facts.
  returned: always
  type: dict
  contains:
    zoptra_display:
      description: The display found.
      type: dict
      contains:
        port:
          description: The port it answered on.
          type: str
        identity:
          description: The port's stable name (its C(/dev/serial/by-id/) link when it has one)
            and the model, the key of the record of what was sent to this display.
          type: str
        model:
          description: The model name it identified with.
          type: str
        firmware:
          description: The firmware version, for the models that report one; else null.
          type: int
        baud:
          description: The speed it answered at.
          type: int
        settings:
          description: Its settings in the settings file's members (when O(settings) is true).
          type: dict
"""

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.zoptra.display.plugins.module_utils.cli import port_paths, run_cli


def choose_port(module, cli, port):
    if port:
        return port
    run = run_cli(module, cli, ["ports"])
    if not run.ok:
        module.fail_json(msg="list the ports: %s" % run.failure())
    paths = port_paths(run.result)
    if len(paths) != 1:
        module.fail_json(msg="zoptra-cli ports lists %d ports (%s): set the port for this till"
                         % (len(paths), ", ".join(paths) or "none"), ports=paths)
    return paths[0]


def display_facts(port, doctor, settings_run):
    """The fact from a doctor run and a get-settings run; (facts, failure text)."""
    entries = doctor.result.get("ports") or []
    entry = entries[0] if entries else {}
    display = entry.get("display")
    if not display:
        return None, entry.get("display_error") or doctor.failure()
    facts = {
        "port": port,
        "identity": "%s|%s" % (entry.get("by_id") or entry.get("path") or port,
                               display.get("model")),
        "model": display.get("model"),
        "firmware": display.get("firmware"),
        "baud": display.get("baud"),
    }
    if settings_run is not None:
        if not settings_run.ok:
            return None, "read the settings: %s" % settings_run.failure()
        facts["settings"] = settings_run.result.get("settings")
    return facts, None


def main():
    module = AnsibleModule(
        argument_spec=dict(
            port=dict(type="str", default=""),
            cli=dict(type="str", default="zoptra-cli"),
            settings=dict(type="bool", default=True),
        ),
        supports_check_mode=True,
    )
    cli = module.params["cli"]
    port = choose_port(module, cli, module.params["port"])
    doctor = run_cli(module, cli, ["-p", port, "doctor"])
    settings_run = None
    if module.params["settings"] and doctor.result.get("ports"):
        settings_run = run_cli(module, cli, ["-p", port, "get-settings"])
    facts, failure = display_facts(port, doctor, settings_run)
    if failure:
        module.fail_json(msg="%s: %s" % (port, failure), port=port)
    module.exit_json(changed=False, ansible_facts={"zoptra_display": facts})


if __name__ == "__main__":
    main()
