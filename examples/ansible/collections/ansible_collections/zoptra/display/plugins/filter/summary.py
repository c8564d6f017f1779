# -*- coding: utf-8 -*-
# Copyright: 2026 The Zoptra developers
# SPDX-License-Identifier: Apache-2.0
"""The roll-out's summary: one row a till, from what the role kept in each till's variables."""

from __future__ import absolute_import, division, print_function

__metaclass__ = type

import posixpath

DOCUMENTATION = r"""
---
name: summary
short_description: One row a till of a roll-out
version_added: "1.0.0"
description:
  - Turns the variables the role M(zoptra.display.till) keeps on each till into rows with
    C(till), C(model), C(firmware), C(port), C(outcome) (C(changed), C(ok), C(failed),
    C(unreachable)) and C(detail).
  - A till that never ran the role (its host could not be reached) is C(unreachable).
options:
  _input:
    description: The tills, for example C(ansible_play_batch).
    type: list
    elements: str
    required: true
  hostvars:
    description: C(hostvars).
    type: dict
    required: true
"""

EXAMPLES = r"""
- ansible.builtin.debug:
    msg: "{{ ansible_play_batch | zoptra.display.summary(hostvars) | zoptra.display.summary_lines }}"
"""

RETURN = r"""
_value:
  description: One dict a till.
  type: list
  elements: dict
"""


def summary(hosts, hostvars):
    rows = []
    for host in hosts or []:
        hv = hostvars.get(host, {}) if hostvars else {}
        outcome = hv.get("zoptra_outcome")
        firmware = hv.get("zoptra_firmware")
        if outcome:
            sent = list(hv.get("zoptra_sent") or [])
            detail = hv.get("zoptra_message") or ", ".join(sent) or "nothing to change"
            if outcome == "failed" and sent:
                detail = "%s (went in before: %s)" % (detail, ", ".join(sent))
            notes = hv.get("zoptra_notes") or []
            if notes:
                detail = "%s; %s" % (detail, "; ".join(notes))
        else:
            outcome = "unreachable"
            detail = "the till could not be reached; nothing was sent"
        rows.append({
            "till": host,
            "model": hv.get("zoptra_model") or "-",
            "firmware": ("V%s" % firmware) if firmware not in (None, "", 0) else "-",
            "port": hv.get("zoptra_found_port") or "-",
            "outcome": outcome,
            "detail": detail,
        })
    return rows


def summary_lines(rows):
    cols = ("till", "model", "firmware", "outcome", "detail")
    widths = dict((c, max([len(c)] + [len(str(r[c])) for r in rows])) for c in cols[:-1])
    lines = ["  ".join(c.ljust(widths.get(c, 0)) for c in cols).rstrip()]
    for row in rows:
        lines.append("  ".join(str(row[c]).ljust(widths.get(c, 0)) for c in cols).rstrip())
    return lines


def on_till(pictures, work_dir):
    """Where the role copies each picture on the till: WORK_DIR/picture-SLOT.EXT. Takes one
    {slot, file} or a list of them."""
    def placed(picture):
        extension = posixpath.splitext(str(picture["file"]))[1]
        return {"slot": int(picture["slot"]),
                "file": posixpath.join(work_dir, "picture-%s%s" % (picture["slot"], extension))}
    if isinstance(pictures, dict):
        return placed(pictures)
    return [placed(picture) for picture in pictures or []]


class FilterModule(object):
    def filters(self):
        return {"summary": summary, "summary_lines": summary_lines, "on_till": on_till}
