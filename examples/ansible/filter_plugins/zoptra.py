"""Filters that read zoptra-cli's JSON lines (--json) for the roll-out playbook."""

import json


def _objects(stdout):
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


def zoptra_result(stdout):
    """The run's `result` object (the last line of a run), or {} when there is none."""
    results = [o for o in _objects(stdout) if o.get("type") == "result"]
    return results[-1] if results else {}


def zoptra_failure(failed):
    """The display's own words for a failed task: the run's error or final message, else
    what zoptra-cli wrote on stderr, else Ansible's message."""
    failed = failed or {}
    result = zoptra_result(failed.get("stdout", ""))
    errors = [o.get("text", "") for o in _objects(failed.get("stdout", "")) if o.get("type") == "error"]
    for text in (result.get("error"), errors[-1] if errors else None, result.get("message")):
        if text:
            return str(text)
    stderr = (failed.get("stderr") or "").strip()
    if stderr:
        return stderr.splitlines()[-1]
    msg = str(failed.get("msg") or "failed").strip()
    return msg.splitlines()[0] if msg else "failed"


def zoptra_port_paths(result):
    """The device paths of `zoptra-cli --json ports`: its entries are paths or objects."""
    paths = []
    for entry in (result or {}).get("ports", []):
        if isinstance(entry, dict):
            entry = entry.get("path") or entry.get("port") or entry.get("device")
        if entry:
            paths.append(str(entry))
    return paths


def _sent(runs):
    for run in (runs or {}).get("results", []):
        if run.get("skipped") or run.get("failed"):
            continue
        copied = run.get("item", {})
        yield str(copied.get("item", {}).get("slot")), copied.get("checksum")


def zoptra_sent_slots(runs):
    """The slots whose picture a loop of download-picture runs sent."""
    return [slot for slot, _ in _sent(runs)]


def zoptra_remember_pictures(sent, runs, display):
    """What the till has sent: the checksum of each slot's picture, per display."""
    remembered = dict(sent or {})
    for slot, checksum in _sent(runs):
        remembered["%s|%s" % (display, slot)] = checksum
    return remembered


def zoptra_summary(hosts, hostvars):
    """One row a till: its name, model, firmware, port and outcome."""
    rows = []
    for host in hosts:
        hv = hostvars.get(host, {})
        firmware = hv.get("zoptra_firmware")
        rows.append({
            "till": host,
            "model": hv.get("zoptra_model") or "-",
            "firmware": ("V%s" % firmware) if firmware not in (None, "", 0) else "-",
            "port": hv.get("zoptra_found_port") or "-",
            "outcome": hv.get("zoptra_outcome") or "not reached",
            "detail": hv.get("zoptra_message") or ", ".join(hv.get("zoptra_changes") or []) or "nothing to change",
        })
    return rows


def zoptra_summary_lines(rows):
    """The summary as aligned text lines for the play's output."""
    cols = ("till", "model", "firmware", "outcome", "detail")
    widths = {c: max([len(c)] + [len(str(r[c])) for r in rows]) for c in cols[:-1]}
    lines = ["  ".join(c.ljust(widths.get(c, 0)) for c in cols).rstrip()]
    for r in rows:
        lines.append("  ".join(str(r[c]).ljust(widths.get(c, 0)) for c in cols).rstrip())
    return lines


class FilterModule(object):
    def filters(self):
        return {
            "zoptra_result": zoptra_result,
            "zoptra_failure": zoptra_failure,
            "zoptra_port_paths": zoptra_port_paths,
            "zoptra_summary": zoptra_summary,
            "zoptra_summary_lines": zoptra_summary_lines,
            "zoptra_sent_slots": zoptra_sent_slots,
            "zoptra_remember_pictures": zoptra_remember_pictures,
        }
