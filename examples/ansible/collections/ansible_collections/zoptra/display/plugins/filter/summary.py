# -*- coding: utf-8 -*-
# Copyright: 2026 The Zoptra developers
# SPDX-License-Identifier: Apache-2.0
"""The roll-out's summary: one row a till, from what the role kept in each till's variables."""

from __future__ import absolute_import, division, print_function

__metaclass__ = type

import posixpath

# The documentation of each filter is in the file named after it (summary.yml, summary_lines.yml,
# on_till.yml): Ansible reads a file's DOCUMENTATION for every filter the file holds.


def summary(hosts, hostvars, active=None):
    """One row a till. A till without an outcome is unreachable when it dropped out of the play;
    with ACTIVE (ansible_play_hosts) given, one still in it has not had its turn yet (a later
    batch) and is left out."""
    rows = []
    for host in hosts or []:
        hv = hostvars.get(host, {}) if hostvars else {}
        outcome = hv.get("zoptra_outcome")
        display = hv.get("zoptra_display") or {}
        firmware = display.get("firmware")
        if outcome:
            sent = list(hv.get("zoptra_sent") or [])
            detail = hv.get("zoptra_message") or ", ".join(sent) or "nothing to change"
            if outcome == "failed" and sent:
                detail = "%s (went in before: %s)" % (detail, ", ".join(sent))
            notes = hv.get("zoptra_notes") or []
            if notes:
                detail = "%s; %s" % (detail, "; ".join(notes))
        elif active is not None and host in active:
            continue
        else:
            outcome = "unreachable"
            detail = "the till could not be reached; nothing was sent"
        rows.append({
            "till": host,
            "model": display.get("model") or "-",
            "firmware": ("V%s" % firmware) if firmware not in (None, "", 0) else "-",
            "port": display.get("port") or "-",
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


def on_till(pictures, work_dir, copies=None):
    """Where the role copies each picture on the till: WORK_DIR/picture-SLOT.EXT. Takes one
    {slot, file} or a list of them; with COPIES, the results of the task that copied them (in
    check mode), a picture whose copy would change the till's file is marked replaced."""
    def placed(picture, copy=None):
        extension = posixpath.splitext(str(picture["file"]))[1]
        out = {"slot": int(picture["slot"]),
               "file": posixpath.join(work_dir, "picture-%s%s" % (picture["slot"], extension))}
        if copy is not None:
            out["replaced"] = bool(copy.get("changed"))
        return out
    if isinstance(pictures, dict):
        return placed(pictures)
    copies = list(copies or [])
    return [placed(picture, copies[i] if i < len(copies) else None)
            for i, picture in enumerate(pictures or [])]


class FilterModule(object):
    def filters(self):
        return {"summary": summary, "summary_lines": summary_lines, "on_till": on_till}
