# -*- coding: utf-8 -*-
# Copyright: 2026 The Zoptra developers
# SPDX-License-Identifier: Apache-2.0
"""The summary rows of a roll-out in batches, and where the pictures go on the till."""

from __future__ import absolute_import, division, print_function

__metaclass__ = type

import unittest

from ansible_collections.zoptra.display.plugins.filter.summary import on_till, summary


class SummaryTest(unittest.TestCase):
    def test_rows_of_the_tills_so_far(self):
        hostvars = {
            "a": {"zoptra_outcome": "changed", "zoptra_sent": ["settings"],
                  "zoptra_display": {"model": "TQ410-MK", "firmware": 14, "port": "/dev/ttyUSB0"}},
            "b": {"zoptra_outcome": "failed", "zoptra_message": "Find the display: no display",
                  "zoptra_sent": []},
            "c": {},
            "d": {},
        }
        # c dropped out of the play (unreachable); d waits for a later batch.
        rows = summary(["a", "b", "c", "d"], hostvars, ["a", "b", "d"])
        self.assertEqual([(r["till"], r["outcome"], r["model"], r["firmware"], r["detail"])
                          for r in rows],
                         [("a", "changed", "TQ410-MK", "V14", "settings"),
                          ("b", "failed", "-", "-", "Find the display: no display"),
                          ("c", "unreachable", "-", "-",
                           "the till could not be reached; nothing was sent")])
        # Without the active tills every till without an outcome is unreachable.
        self.assertEqual([r["outcome"] for r in summary(["c", "d"], hostvars)],
                         ["unreachable", "unreachable"])

    def test_pictures_on_the_till_and_those_check_mode_would_replace(self):
        pictures = [{"slot": 76, "file": "files/logo.png"}, {"slot": "77", "file": "a b.jpg"}]
        self.assertEqual(on_till(pictures, "/w"), [{"slot": 76, "file": "/w/picture-76.png"},
                                                   {"slot": 77, "file": "/w/picture-77.jpg"}])
        copies = [{"changed": False}, {"changed": True}]
        self.assertEqual([p["replaced"] for p in on_till(pictures, "/w", copies)], [False, True])
        self.assertEqual(on_till(pictures[0], "/w"), {"slot": 76, "file": "/w/picture-76.png"})


if __name__ == "__main__":
    unittest.main()
