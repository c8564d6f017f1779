#!/usr/bin/python
# -*- coding: utf-8 -*-
# Copyright: 2026 The Zoptra developers
# SPDX-License-Identifier: Apache-2.0

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
---
module: display
short_description: Bring a till's customer display to a settings file, pictures, fonts and firmware
version_added: "1.0.0"
description:
  - Runs C(zoptra-cli --json) on the till against one display and sends only what the display
    does not hold yet.
  - Settings are compared with C(zoptra-cli diff); only the commands whose values differ are sent
    (C(zoptra-cli apply --changed-only)), and the display is compared again afterwards, so
    C(changed) follows from the display's own answers.
  - Pictures, fonts and firmware cannot be read back from a display. What was sent is kept in a
    record file on the till, per display (O(identity)), and each item is written there as soon
    as it has gone in, so a run that fails half-way does not send it again next time.
    Firmware is compared with the version the display reports where it reports one.
  - In check mode the display is only read (identify and settings); the result says what a run
    would send and nothing is sent. With C(--diff) the display's values are shown against the
    settings file's.
author:
  # no GitHub handle: Ansible's form for such an author
  - The Zoptra developers (!UNKNOWN)
options:
  port:
    description:
      - The display's serial port on the till (a device path, a C(/dev/serial/by-id/) link or a
        virtual display's link), as M(zoptra.display.display_facts) finds it.
    type: str
    required: true
  cli:
    description: The zoptra-cli program on the till.
    type: str
    default: zoptra-cli
  key_file:
    description:
      - The display keys for the transfers (pictures, fonts, firmware); passed as
        E(ZOPTRA_KEY_FILE). Empty, the till user's own key file.
    type: path
  settings:
    description: A settings file on the till whose values the display should hold.
    type: path
  settings_content:
    description:
      - The text of the settings file instead of O(settings), for instance read on the controller
        with C(lookup('ansible.builtin.file', ...)); the module keeps it in its own temporary
        folder on the till for zoptra-cli. The role M(zoptra.display.till) passes the shop's
        file this way, so check mode compares the display with the file as it is now, not with
        an older copy on the till.
    type: str
    version_added: "1.1.0"
  baud_rate:
    description:
      - What to do when the display's speed differs from the settings file's C(Baud_Rate).
      - C(ignore) compares and sends what C(zoptra-cli apply) sends; the members only
        C(apply --all) sends (the speed, the main text, the picture show, the command set) are
        left out of the comparison, and the display stays at its speed.
      - C(converge) compares every member (C(zoptra-cli diff --all)) and sends those that differ
        with C(zoptra-cli apply --all --changed-only), the speed last; zoptra-cli then finds the
        display at the new speed and remembers it for the port.
    type: str
    choices: [ignore, converge]
    default: ignore
  pictures:
    description: Pictures on the till to download into picture slots.
    type: list
    elements: dict
    default: []
    suboptions:
      slot:
        description: The slot, 73 to 86 (the model must offer it).
        type: int
        required: true
      file:
        description: A PNG, JPEG or BMP file on the till.
        type: path
        required: true
      replaced:
        description:
          - In check mode, the file on the till is about to be replaced (the task that copies it
            reports a change), so the picture counts as to be sent whatever the till holds now.
        type: bool
        default: false
        version_added: "1.1.0"
  fonts:
    description:
      - Download the built-in fonts and the character table when the record does not show that
        this version of zoptra-cli already sent them to this display.
    type: bool
    default: false
  firmware:
    description:
      - Update the firmware when the display holds another version than O(firmware_version).
        Models outside O(firmware_models) are skipped with a note.
    type: bool
    default: false
  firmware_version:
    description: The version of the firmware image that zoptra-cli sends.
    type: int
    default: 14
  firmware_models:
    description: The models for which zoptra-cli holds a firmware image.
    type: list
    elements: str
    default: [TQ410--MKA, TQ410--MKB, TQ410-MKC, TQ410-MKD, TQ410-MK]
  record:
    description:
      - The record file on the till of what was sent to which display. Needed for pictures,
        fonts and firmware.
    type: path
  identity:
    description:
      - The display's identity in the record (its port's stable name and its model), as
        M(zoptra.display.display_facts) returns it in C(zoptra_display.identity).
    type: str
  display:
    description:
      - The fact C(zoptra_display) of M(zoptra.display.display_facts). Its identity stands in
        for O(identity), and its model and firmware version are used for the firmware, so the
        display is not identified a second time.
    type: dict
    version_added: "1.1.0"
  force:
    description: Send the pictures, fonts and firmware even when the record shows them sent.
    type: bool
    default: false
attributes:
  check_mode:
    description: Reads the display and reports what a run would send; sends nothing.
    support: full
  diff_mode:
    description: Shows the display's settings against the file's, and the pictures by checksum.
    support: full
notes:
  - Each call sends what its options name, in this order, settings, pictures, fonts, firmware;
    the role M(zoptra.display.till) calls it once a till and leaves out what its tags leave out.
seealso:
  - module: zoptra.display.display_facts
"""

EXAMPLES = r"""
- name: Find the display
  zoptra.display.display_facts:

- name: The shop's settings
  zoptra.display.display:
    port: "{{ zoptra_display.port }}"
    settings: /var/tmp/zoptra-rollout/settings.ini

- name: The shop's logo in slot 76
  zoptra.display.display:
    port: "{{ zoptra_display.port }}"
    key_file: /var/tmp/zoptra-rollout/display-keys.conf
    pictures:
      - {slot: 76, file: /var/tmp/zoptra-rollout/picture-76.png}
    record: /var/tmp/zoptra-rollout/sent.json
    identity: "{{ zoptra_display.identity }}"
"""

RETURN = r"""
sent:
  description: What went in during this run ("settings", "picture 76", "fonts", "firmware"); in
    check mode, what would go in. Also returned when the run failed.
  returned: always
  type: list
  elements: str
  sample: [settings, picture 76]
differences:
  description: The settings that differ, before they were sent (display and file values).
  returned: when O(settings) or O(settings_content) is given
  type: list
  elements: dict
  sample: [{member: tp_font_rgb, display: 2016, file: 65535}]
notes:
  description: What was left out and why (a model without a firmware image, a speed left alone).
  returned: always
  type: list
  elements: str
"""

import hashlib
import os

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.zoptra.display.plugins.module_utils.cli import Record, run_cli


class Failed(Exception):
    """A step that failed, with the tool's own message."""


def sendable(differences, baud_rate):
    """The differences a run converges. zoptra-cli marks those that only `apply --all` sends
    (the speed among them) with sent_by_apply false; they count only when the speed is
    converged, for which the comparison is `diff --all`."""
    if baud_rate == "converge":
        return list(differences)
    return [d for d in differences if d.get("sent_by_apply", True) is not False]


def diff_text(differences, side):
    return "".join("%s: %s\n" % (d.get("member"), _value(d.get(side))) for d in differences)


def _value(value):
    return value if not isinstance(value, str) else '"%s"' % value


class Converger(object):
    def __init__(self, module):
        self.module = module
        self.p = module.params
        self.sent = []
        self.notes = []
        self.diffs = []
        self.differences = None
        self._record = None

    def cli(self, *args):
        return run_cli(self.module, self.p["cli"], ["-p", self.p["port"]] + list(args),
                       key_file=self.p["key_file"])

    def identity(self):
        return self.p["identity"] or (self.p["display"] or {}).get("identity")

    def record(self):
        if self._record is None:
            if not self.p["record"] or not self.identity():
                raise Failed("record and identity are needed for pictures, fonts and firmware")
            self._record = Record(self.p["record"], self.identity())
        return self._record

    def settings_file(self):
        if self.p["settings_content"] is None:
            return self.p["settings"]
        path = os.path.join(self.module.tmpdir, "settings.ini")
        with open(path, "wb") as stream:
            stream.write(self.p["settings_content"].encode("utf-8"))
        return path

    def all_members(self):
        return ["--all"] if self.p["baud_rate"] == "converge" else []

    def compare(self, what, path):
        run = self.cli("diff", *(self.all_members() + [path]))
        if run.rc not in (0, 1):
            raise Failed("%s: %s" % (what, run.failure()))
        return sendable(run.of_type("difference"), self.p["baud_rate"])

    def settings(self):
        path = self.settings_file()
        wanted = self.compare("compare the settings", path)
        self.differences = wanted
        if not wanted:
            return
        self.diffs.append({"before_header": "display on %s" % self.p["port"],
                           "after_header": self.p["settings"] or "the settings file",
                           "before": diff_text(wanted, "display"),
                           "after": diff_text(wanted, "file")})
        if self.module.check_mode:
            self.sent.append("settings")
            return
        run = self.cli("apply", "--changed-only", *(self.all_members() + [path]))
        if not run.ok:
            raise Failed("settings: %s" % run.failure())
        self.sent.append("settings")
        left = self.compare("compare the settings after sending them", path)
        if left:
            raise Failed("settings: the display still differs after they were sent: %s"
                         % ", ".join(d.get("member") for d in left))

    def pictures(self):
        for picture in self.p["pictures"]:
            item = "picture %d" % picture["slot"]
            held = self.record().get(item)
            if self.module.check_mode and picture.get("replaced"):
                checksum = "the file that replaces %s" % picture["file"]
            elif not os.path.isfile(picture["file"]):
                raise Failed("%s: %s: no such file on the till" % (item, picture["file"]))
            else:
                checksum = file_checksum(picture["file"])
            if held == checksum and not self.p["force"]:
                continue
            self.diffs.append({"before_header": "%s on the display" % item,
                               "after_header": picture["file"],
                               "before": "%s\n" % (held or "not sent"),
                               "after": "%s\n" % checksum})
            if not self.module.check_mode:
                run = self.cli("download-picture", str(picture["slot"]), picture["file"])
                if not run.ok:
                    raise Failed("%s: %s" % (item, run.failure()))
                self.record().put(item, checksum)
            self.sent.append(item)

    def fonts(self):
        version = self.cli_version()
        if self.record().get("fonts") == version and not self.p["force"]:
            return
        if not self.module.check_mode:
            run = self.cli("download-fonts")
            if not run.ok:
                raise Failed("fonts: %s" % run.failure())
            self.record().put("fonts", version)
        self.sent.append("fonts")

    def firmware(self):
        display = self.found_display()
        model = display.get("model")
        if model not in self.p["firmware_models"]:
            self.notes.append("no firmware image for %s: the firmware is left as it is" % model)
            return
        held = display.get("firmware")
        if held is None:
            held = self.record().get("firmware")
        wanted = self.p["firmware_version"]
        if held == wanted and not self.p["force"]:
            return
        if not self.module.check_mode:
            run = self.cli("--yes", "update-firmware")
            if not run.ok:
                raise Failed("firmware: %s" % run.failure())
            self.record().put("firmware", wanted)
        self.sent.append("firmware")

    def found_display(self):
        if self.p["display"] and self.p["display"].get("model"):
            return self.p["display"]
        run = self.cli("doctor")
        ports = run.result.get("ports") or [{}]
        display = ports[0].get("display")
        if not display:
            raise Failed("firmware: %s" % (ports[0].get("display_error") or run.failure()))
        return display

    def cli_version(self):
        rc, stdout, stderr = self.module.run_command([self.p["cli"], "--version"])
        if rc != 0:
            raise Failed("fonts: %s --version: %s" % (self.p["cli"], (stderr or stdout).strip()))
        return stdout.strip()

    def run(self):
        if self.p["settings"] or self.p["settings_content"] is not None:
            self.settings()
        if self.p["pictures"]:
            self.pictures()
        if self.p["fonts"]:
            self.fonts()
        if self.p["firmware"]:
            self.firmware()

    def outcome(self):
        out = {"changed": bool(self.sent), "sent": self.sent, "notes": self.notes}
        if self.differences is not None:
            out["differences"] = self.differences
        if self.module._diff and self.diffs:
            out["diff"] = self.diffs
        return out


def file_checksum(path):
    digest = hashlib.sha256()
    with open(path, "rb") as stream:
        for block in iter(lambda: stream.read(65536), b""):
            digest.update(block)
    return digest.hexdigest()


def main():
    module = AnsibleModule(
        argument_spec=dict(
            port=dict(type="str", required=True),
            cli=dict(type="str", default="zoptra-cli"),
            key_file=dict(type="path"),
            settings=dict(type="path"),
            settings_content=dict(type="str"),
            baud_rate=dict(type="str", choices=["ignore", "converge"], default="ignore"),
            pictures=dict(type="list", elements="dict", default=[], options=dict(
                slot=dict(type="int", required=True),
                file=dict(type="path", required=True),
                replaced=dict(type="bool", default=False),
            )),
            fonts=dict(type="bool", default=False),
            firmware=dict(type="bool", default=False),
            firmware_version=dict(type="int", default=14),
            firmware_models=dict(type="list", elements="str",
                                 default=["TQ410--MKA", "TQ410--MKB", "TQ410-MKC",
                                          "TQ410-MKD", "TQ410-MK"]),
            record=dict(type="path"),
            identity=dict(type="str"),
            display=dict(type="dict"),
            force=dict(type="bool", default=False),
        ),
        mutually_exclusive=[("settings", "settings_content")],
        supports_check_mode=True,
    )
    converger = Converger(module)
    try:
        converger.run()
    except Failed as failure:
        out = converger.outcome()
        module.fail_json(msg=str(failure), **out)
    module.exit_json(**converger.outcome())


if __name__ == "__main__":
    main()
