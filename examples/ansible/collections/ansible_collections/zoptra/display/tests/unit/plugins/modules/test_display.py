# -*- coding: utf-8 -*-
# Copyright: 2026 The Zoptra developers
# SPDX-License-Identifier: Apache-2.0
"""The display module against a scripted zoptra-cli: what it runs, what it reports, what it
keeps in the record. Run with python3 -m unittest from the folder holding ansible_collections."""

from __future__ import absolute_import, division, print_function

__metaclass__ = type

import json
import os
import shutil
import tempfile
import unittest

from ansible_collections.zoptra.display.plugins.module_utils.cli import CliRun, Record
from ansible_collections.zoptra.display.plugins.modules import display


def lines(*objects):
    return "".join(json.dumps(o) + "\n" for o in objects)


def result(command, ok=True, exit_status=0, **members):
    out = {"type": "result", "command": command, "ok": ok, "exit": exit_status}
    out.update(members)
    return out


def difference(member, on_display, in_file):
    return {"type": "difference", "member": member, "display": on_display, "file": in_file}


class FakeModule(object):
    """The part of AnsibleModule the module uses; zoptra-cli answers from a script of
    (command word, rc, stdout) taken in order."""

    def __init__(self, params, answers, check_mode=False, diff=False, tmpdir=None):
        defaults = dict(cli="zoptra-cli", key_file=None, settings=None, settings_content=None,
                        baud_rate="ignore", pictures=[], fonts=False, firmware=False,
                        firmware_version=14, firmware_models=["TQ410-MK"], record=None,
                        identity=None, display=None, force=False)
        defaults.update(params)
        self.params = defaults
        self.answers = list(answers)
        self.check_mode = check_mode
        self._diff = diff
        self.tmpdir = tmpdir
        self.ran = []
        self.settings_seen = []

    def run_command(self, argv, environ_update=None, check_rc=False):
        self.ran.append(argv)
        if argv[-1].endswith(".ini") and os.path.exists(argv[-1]):
            with open(argv[-1], "rb") as stream:
                self.settings_seen.append(stream.read().decode("utf-8"))
        words = [a for a in argv[1:] if not a.startswith("-") and a != self.params["port"]]
        command = words[0] if words else argv[-1]
        expected, rc, stdout = self.answers.pop(0)
        assert command == expected, "ran %s, the script expected %s" % (argv, expected)
        return rc, stdout, ""

    def commands(self):
        return [[a for a in argv[1:] if a != "--json"] for argv in self.ran]


class ModuleTest(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.work)
        self.settings = os.path.join(self.work, "settings.ini")
        self.picture = os.path.join(self.work, "picture-76.png")
        self.record = os.path.join(self.work, "sent.json")
        for path in (self.settings, self.picture):
            with open(path, "w") as stream:
                stream.write(path)

    def converge(self, params, answers, check_mode=False, diff=False):
        params = dict(params, port="/dev/ttyUSB0")
        module = FakeModule(params, answers, check_mode, diff, tmpdir=self.work)
        converger = display.Converger(module)
        failure = None
        try:
            converger.run()
        except display.Failed as failed:
            failure = str(failed)
        self.assertEqual(module.answers, [], "zoptra-cli runs the script expected were not made")
        return module, converger.outcome(), failure

    def test_what_counts_as_a_difference(self):
        diffs = [dict(difference("Baud_Rate", 2, 0), sent_by_apply=False),
                 dict(difference("tp_font_rgb", 1, 2), sent_by_apply=True),
                 dict(difference("main_str", "a", "b"), sent_by_apply=False),
                 difference("line_mode", 1, 2)]
        cases = [("ignore", ["tp_font_rgb", "line_mode"]),
                 ("converge", ["Baud_Rate", "tp_font_rgb", "main_str", "line_mode"])]
        for baud_rate, members in cases:
            kept = display.sendable(diffs, baud_rate)
            self.assertEqual([d["member"] for d in kept], members, baud_rate)

    def test_settings_are_sent_only_when_they_differ_and_are_compared_again(self):
        equal = lines(result("diff", differences=0))
        speed = dict(difference("Baud_Rate", 2, 0), sent_by_apply=False)
        differs = lines(dict(difference("tp_font_rgb", 2016, 65535), sent_by_apply=True), speed,
                        result("diff", ok=False, exit_status=1, differences=1,
                               not_sent_by_apply=["Baud_Rate"]))
        speed_only = lines(speed, result("diff", ok=True, exit_status=0, differences=0,
                                         not_sent_by_apply=["Baud_Rate"]))
        applied = lines(result("apply", succeeded=2, failed=0, skipped=12))
        cases = [
            ("equal", [("diff", 0, equal)], [], ["diff"]),
            ("only the speed differs", [("diff", 1, speed_only)], [], ["diff"]),
            ("a colour differs",
             [("diff", 1, differs), ("apply", 0, applied), ("diff", 1, speed_only)],
             ["settings"], ["diff", "apply", "diff"]),
        ]
        for name, answers, sent, commands in cases:
            module, out, failure = self.converge({"settings": self.settings}, answers)
            self.assertIsNone(failure, name)
            self.assertEqual(out["sent"], sent, name)
            self.assertEqual(out["changed"], bool(sent), name)
            self.assertEqual([c[2] for c in module.commands()], commands, name)
        self.assertEqual(module.commands()[1], ["-p", "/dev/ttyUSB0", "apply", "--changed-only",
                                                self.settings])

    def test_converging_the_speed_compares_and_sends_every_member(self):
        speed = difference("Baud_Rate", 2, 0)
        differs = lines(speed, result("diff", ok=False, exit_status=1, differences=1))
        applied = lines(result("apply", succeeded=2, failed=0, skipped=18, baud=9600))
        equal = lines(result("diff", differences=0))
        module, out, failure = self.converge(
            {"settings": self.settings, "baud_rate": "converge"},
            [("diff", 1, differs), ("apply", 0, applied), ("diff", 0, equal)])
        self.assertIsNone(failure)
        self.assertEqual(out["sent"], ["settings"])
        self.assertEqual(module.commands(), [
            ["-p", "/dev/ttyUSB0", "diff", "--all", self.settings],
            ["-p", "/dev/ttyUSB0", "apply", "--changed-only", "--all", self.settings],
            ["-p", "/dev/ttyUSB0", "diff", "--all", self.settings]])
        # A display that does not take the speed: the comparison after it names the member.
        module, out, failure = self.converge(
            {"settings": self.settings, "baud_rate": "converge"},
            [("diff", 1, differs), ("apply", 0, applied), ("diff", 1, differs)])
        self.assertEqual(failure, "settings: the display still differs after they were sent: "
                                  "Baud_Rate")

    def test_check_mode_reads_and_reports_without_sending(self):
        differs = lines(difference("tp_font_rgb", 2016, 65535),
                        result("diff", ok=False, exit_status=1, differences=1))
        module, out, failure = self.converge(
            {"settings": self.settings, "pictures": [{"slot": 76, "file": self.picture}],
             "record": self.record, "identity": "usb-A|TQ410-MK"},
            [("diff", 1, differs)], check_mode=True, diff=True)
        self.assertIsNone(failure)
        self.assertEqual(out["sent"], ["settings", "picture 76"])
        self.assertTrue(out["changed"])
        self.assertEqual(out["diff"][0]["before"], "tp_font_rgb: 2016\n")
        self.assertEqual(out["diff"][0]["after"], "tp_font_rgb: 65535\n")
        self.assertEqual(out["diff"][1]["before"], "not sent\n")
        self.assertFalse(os.path.exists(self.record))

    def test_the_settings_text_from_the_controller_is_what_is_compared_and_sent(self):
        # UTF-8 whatever the till's locale (collection_test.sh runs these tests under an ASCII one)
        text = u'{"tp_font_rgb": 2016, "wel_mess1": "r\u00e9glages \u8bbe\u7f6e"}'
        differs = lines(difference("tp_font_rgb", 65535, 2016),
                        result("diff", ok=False, exit_status=1, differences=1))
        applied = lines(result("apply", succeeded=1, failed=0, skipped=13))
        equal = lines(result("diff", differences=0))
        cases = [(False, [("diff", 1, differs), ("apply", 0, applied), ("diff", 0, equal)], 3),
                 (True, [("diff", 1, differs)], 1)]
        for check_mode, answers, runs in cases:
            module, out, failure = self.converge({"settings_content": text}, answers,
                                                 check_mode=check_mode, diff=True)
            self.assertIsNone(failure, check_mode)
            self.assertEqual(out["sent"], ["settings"], check_mode)
            self.assertEqual(module.settings_seen, [text] * runs, check_mode)
            self.assertEqual(out["diff"][0]["after"], "tp_font_rgb: 2016\n", check_mode)

    def test_check_mode_counts_a_picture_about_to_be_replaced(self):
        missing = os.path.join(self.work, "picture-77.png")
        params = {"pictures": [{"slot": 76, "file": self.picture},
                               {"slot": 77, "file": missing, "replaced": True}],
                  "record": self.record, "identity": "usb-A|TQ410-MK"}
        with open(self.record, "w") as stream:
            json.dump({"usb-A|TQ410-MK": {"picture 76": display.file_checksum(self.picture)}},
                      stream)
        module, out, failure = self.converge(params, [], check_mode=True)
        self.assertIsNone(failure)
        self.assertEqual(out["sent"], ["picture 77"])
        # Outside check mode a file that is not on the till is named, not a traceback.
        params["pictures"][1]["replaced"] = False
        module, out, failure = self.converge(params, [])
        self.assertEqual(failure, "picture 77: %s: no such file on the till" % missing)

    def test_a_failure_keeps_the_tools_message_and_what_went_in(self):
        second = os.path.join(self.work, "picture-86.png")
        shutil.copy(self.picture, second)
        done = lines(result("download-picture", end="done", succeeded=1, failed=0))
        refused = lines({"type": "error", "text": "slot 86 is not offered by TQ410--MKA"},
                        result("download-picture", ok=False, exit_status=2,
                               error="slot 86 is not offered by TQ410--MKA"))
        params = {"pictures": [{"slot": 76, "file": self.picture}, {"slot": 86, "file": second}],
                  "record": self.record, "identity": "usb-A|TQ410--MKA"}
        module, out, failure = self.converge(
            params, [("download-picture", 0, done), ("download-picture", 2, refused)])
        self.assertEqual(failure, "picture 86: slot 86 is not offered by TQ410--MKA")
        self.assertEqual(out["sent"], ["picture 76"])
        # The healing run, with slot 86 taken out, sends nothing: 76 is in the record.
        params["pictures"] = params["pictures"][:1]
        module, out, failure = self.converge(params, [])
        self.assertIsNone(failure)
        self.assertEqual(out["sent"], [])
        # Another display on the same port gets the picture.
        params["identity"] = "usb-A|TQ630-MK"
        module, out, failure = self.converge(params, [("download-picture", 0, done)])
        self.assertEqual(out["sent"], ["picture 76"])

    def test_fonts_go_once_per_display_and_version(self):
        fonts = lines(result("download-fonts", end="done", succeeded=77, failed=0))
        params = {"fonts": True, "record": self.record, "identity": "usb-A|TQ410-MK"}
        version = ("--version", 0, "zoptra-cli 3.3\n")
        cases = [([version, ("download-fonts", 0, fonts)], ["fonts"]),
                 ([version], [])]
        for answers, sent in cases:
            module, out, failure = self.converge(params, answers)
            self.assertIsNone(failure)
            self.assertEqual(out["sent"], sent)
        module, out, failure = self.converge(
            params, [("--version", 0, "zoptra-cli 3.4\n"), ("download-fonts", 0, fonts)])
        self.assertEqual(out["sent"], ["fonts"])

    def test_firmware_follows_the_reported_version_and_the_model(self):
        def doctor(model, firmware):
            found = {"model": model, "baud": 9600}
            if firmware is not None:
                found["firmware"] = firmware
            return lines(result("doctor", ports=[{"path": "/dev/ttyUSB0", "display": found}]))
        updated = lines(result("update-firmware", end="done", succeeded=1, failed=0))
        params = {"firmware": True, "record": self.record, "identity": "usb-A|M",
                  "firmware_models": ["TQ410-MK", "TQ410--MKA"]}
        cases = [
            ("another version", [("doctor", 0, doctor("TQ410-MK", 12)),
                                 ("update-firmware", 0, updated)], ["firmware"], []),
            ("the same version", [("doctor", 0, doctor("TQ410-MK", 14))], [], []),
            ("no image for the model", [("doctor", 0, doctor("TQ630-MK", 14))], [],
             ["no firmware image for TQ630-MK: the firmware is left as it is"]),
            ("no version reported, none sent", [("doctor", 0, doctor("TQ410--MKA", None)),
                                                ("update-firmware", 0, updated)],
             ["firmware"], []),
            ("no version reported, sent before", [("doctor", 0, doctor("TQ410--MKA", None))],
             [], []),
        ]
        for name, answers, sent, notes in cases:
            # The models that report no version are judged by the record, which the last
            # case shares with the one before it.
            params["identity"] = "usb-B|TQ410--MKA" if "reported" in name else "usb-A|" + name
            module, out, failure = self.converge(params, answers)
            self.assertIsNone(failure, name)
            self.assertEqual(out["sent"], sent, name)
            self.assertEqual(out["notes"], notes, name)
        # With the display's fact the module does not identify it again; its identity keys
        # the record.
        found = {"identity": "usb-C|TQ410-MK", "model": "TQ410-MK", "firmware": 12}
        module, out, failure = self.converge(
            {"firmware": True, "record": self.record, "display": found},
            [("update-firmware", 0, updated)])
        self.assertEqual(out["sent"], ["firmware"])
        self.assertEqual(Record(self.record, "usb-C|TQ410-MK").get("firmware"), 14)

    def test_the_failure_text_is_the_tools_own(self):
        cases = [
            (lines({"type": "error", "text": "first"}, result("x", ok=False, exit_status=1,
                                                              error="the error")), "", "the error"),
            (lines({"type": "error", "text": "Check failed !"},
                   result("x", ok=False, exit_status=1)), "", "Check failed !"),
            (lines(result("x", ok=False, exit_status=1, message="Done! [Succeed 0 / Failed 1]")),
             "", "Done! [Succeed 0 / Failed 1]"),
            ("", "zoptra-cli: cannot start\n", "zoptra-cli: cannot start"),
            ("", "", "zoptra-cli ended with status 3"),
        ]
        for stdout, stderr, text in cases:
            self.assertEqual(CliRun(3, stdout, stderr).failure(), text)

    def test_the_record_survives_a_corrupt_file_and_keeps_displays_apart(self):
        with open(self.record, "w") as stream:
            stream.write("{not json")
        record = Record(self.record, "a|TQ410-MK")
        self.assertIsNone(record.get("fonts"))
        record.put("fonts", "zoptra-cli 3.3")
        self.assertEqual(Record(self.record, "a|TQ410-MK").get("fonts"), "zoptra-cli 3.3")
        self.assertIsNone(Record(self.record, "b|TQ410-MK").get("fonts"))
        self.assertEqual(oct(os.stat(self.record).st_mode & 0o777), "0o600")


if __name__ == "__main__":
    unittest.main()
