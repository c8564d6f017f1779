# -*- coding: utf-8 -*-
# Copyright: 2026 The Zoptra developers
# SPDX-License-Identifier: Apache-2.0
"""Runs zoptra-cli --json and reads its JSON lines; the record of what was sent to a display."""

from __future__ import absolute_import, division, print_function

__metaclass__ = type

import json
import os
import tempfile


class CliRun(object):
    """One zoptra-cli run: its exit status, the JSON objects of its stdout and its stderr."""

    def __init__(self, rc, stdout, stderr):
        self.rc = rc
        self.stdout = stdout or ""
        self.stderr = stderr or ""
        self.objects = list(json_objects(self.stdout))

    @property
    def result(self):
        """The run's `result` object (the last line of a run), or {} when there is none."""
        results = [o for o in self.objects if o.get("type") == "result"]
        return results[-1] if results else {}

    @property
    def ok(self):
        return self.rc == 0 and self.result.get("ok") is True

    def of_type(self, kind):
        return [o for o in self.objects if o.get("type") == kind]

    def failure(self):
        """The tool's own words for a failed run: the result's error, else the last error
        line, else the final message, else stderr's last line, else the exit status."""
        errors = [o.get("text") for o in self.of_type("error") if o.get("text")]
        for text in (self.result.get("error"), errors[-1] if errors else None,
                     self.result.get("message")):
            if text:
                return str(text).strip()
        lines = [line for line in self.stderr.splitlines() if line.strip()]
        if lines:
            return lines[-1].strip()
        return "zoptra-cli ended with status %s" % self.rc


def json_objects(stdout):
    for line in (stdout or "").splitlines():
        line = line.strip()
        if not line.startswith("{"):
            continue
        try:
            obj = json.loads(line)
        except ValueError:
            continue
        if isinstance(obj, dict):
            yield obj


def run_cli(module, cli, args, key_file=None):
    """Runs `cli --json ARGS` on the till; never raises for a failed run."""
    environ = {}
    if key_file:
        environ["ZOPTRA_KEY_FILE"] = key_file
    rc, stdout, stderr = module.run_command([cli, "--json"] + list(args),
                                            environ_update=environ, check_rc=False)
    return CliRun(rc, stdout, stderr)


def port_paths(ports_result):
    """The device paths of `zoptra-cli --json ports`."""
    paths = []
    for entry in (ports_result or {}).get("ports", []):
        if isinstance(entry, dict):
            entry = entry.get("path")
        if entry:
            paths.append(str(entry))
    return paths


class Record(object):
    """What the till has sent to which display, kept in a JSON file on the till:
    {identity: {"picture 76": checksum, "fonts": version, "firmware": version}}.
    The display cannot hand pictures or fonts back, so this is how a second run knows them.
    Each entry is written as soon as its item has gone in, so a run that fails later keeps it."""

    def __init__(self, path, identity):
        self.path = path
        self.identity = identity
        self.entries = {}
        if path and os.path.exists(path):
            with open(path) as stream:
                try:
                    loaded = json.load(stream)
                except ValueError:
                    loaded = {}
            if isinstance(loaded, dict):
                self.entries = loaded

    def get(self, item):
        return (self.entries.get(self.identity) or {}).get(item)

    def put(self, item, value):
        self.entries.setdefault(self.identity, {})[item] = value
        self._write()

    def _write(self):
        folder = os.path.dirname(os.path.abspath(self.path))
        handle, temporary = tempfile.mkstemp(prefix=".record-", dir=folder)
        try:
            with os.fdopen(handle, "w") as stream:
                json.dump(self.entries, stream, indent=2, sort_keys=True)
                stream.write("\n")
            os.chmod(temporary, 0o600)
            os.rename(temporary, self.path)
        except Exception:
            if os.path.exists(temporary):
                os.unlink(temporary)
            raise
