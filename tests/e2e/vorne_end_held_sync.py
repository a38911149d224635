#!/usr/bin/env python3
"""An end no card can hold, with the real programs: vorne-boardsim on pseudo-terminals, vorne offscreen on
a device root of its own, dialogs told on stderr (--trace-ui), and every sync of the card held 30 s from
the moment the program's end was asked for (VORNE_TEST_SYNC_HOLD_MS, the program's test seam: a card that
stalls the writes the end waits for). Three ends:
- SIGTERM with all three boards silent: the registry's close is held;
- Power Off's Yes by key: the balanced pairs, the test types and the registry's close are held, the SMC
  still gets the switch-off;
- Power Off's Yes, then SIGTERM once the SMC got the switch-off, while the end waits for the card (when
  the process is still there: the end's own bound may have come first).
Each time the process must end by itself, well before the card lets a sync go: within ENDED_WITHIN_S
(generous: the program's own bound is under a second, docs/benchmarks.md has the figures; the time is
printed), with "vorne: ended (0)"; each write of the end logged as written, not written or still being
written; and the card whole: the balanced pairs and test types absent or complete with their checksums,
the registry passing its integrity check with its journal played back.

usage: vorne_end_held_sync.py VORNE VORNE-BOARDSIM OUT-DIR"""

import glob
import os
import re
import signal
import sqlite3
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from vorne_e2e import SAFETY_NET_S, BoardSim, Vorne, fresh_pictures, report  # noqa: E402
from vorne_job_by_key import ENTER, Failure, Session  # noqa: E402

HOLD_MS = 30000
ENDED_WITHIN_S = 10
POWER, POWER_OFF = 50, 167
SMC_POWER_OFF = re.compile(r"^\d+\.\d+ SMC <- (40|26) \(")
# A write of the end, as logged: its name, then what became of it.
WRITE_LOGGED = re.compile(r"WriteLog (.*): (written|NOT written \(.*\)|still being written at the end \(.*\))$")
WRITE_BEGUN = re.compile(r"WriteLog (.*): being written$")
# The card's files the Power Off writes, with their sizes (each ends in a checksum: the bytes sum to 0).
DEVICE_FILES = {"BPAIRS.DAT": 14, "TTYPES.DAT": 33}


def ended_by_itself(s, vorne, since, what):
    """Waits for the process to end; the seconds it took from `since`, printed."""
    try:
        rc = vorne.proc.wait(SAFETY_NET_S)
    except Exception:
        vorne.proc.kill()
        vorne.proc.wait()
        raise Failure("%s: the process did not end within %d s" % (what, SAFETY_NET_S))
    took = time.monotonic() - since
    vorne.log.thread.join(10)
    lines = vorne.log.snapshot()
    how = next((l for l in lines if "the process goes now" in l), "the orderly end")
    print("%-50s ended %.2f s after it (%s)" % (what, took, how))
    if rc != 0:
        raise Failure("%s: exit status %s" % (what, rc))
    if not any(l.startswith("vorne: ended (0)") for l in lines):
        raise Failure("%s: no \"vorne: ended (0)\"" % what)
    if took > ENDED_WITHIN_S:
        raise Failure("%s: the process ended %.2f s after it, not within %d s" % (what, took, ENDED_WITHIN_S))
    return lines


def writes_logged(lines, what):
    """Each write the end began (it says so) is logged once with its outcome: written, not written, or
    still being written at the end; the names of the writes with their outcomes."""
    begun, outcomes = [], {}
    for line in lines:
        m = WRITE_BEGUN.search(line)
        if m:
            begun.append(m.group(1))
            continue
        m = WRITE_LOGGED.search(line)
        if m:
            if m.group(1) in outcomes:
                raise Failure("%s: %s logged twice: %s, %s" % (what, m.group(1), outcomes[m.group(1)], m.group(2)))
            outcomes[m.group(1)] = m.group(2)
    print("  " + "\n  ".join("%s: %s" % kv for kv in sorted(outcomes.items())))
    for name in begun:
        if name not in outcomes:
            raise Failure("%s: %s was begun at the end, and nothing says what became of it" % (what, name))
    return outcomes


def card_whole(root, what):
    """The balanced pairs and test types absent or whole; the registry sound once its journal is played."""
    for name, size in DEVICE_FILES.items():
        path = os.path.join(root, "kzo", name)
        if os.path.exists(path):
            data = open(path, "rb").read()
            if len(data) != size or sum(data) % 256 != 0:
                raise Failure("%s: %s is torn (%d bytes)" % (what, name, len(data)))
    left = [os.path.basename(p) for p in glob.glob(os.path.join(root, "kzo", ".vorne-tmp*"))]
    if left:
        print("  temporaries left for the next start: %s" % ", ".join(left))
    db = sqlite3.connect(os.path.join(root, "windows", "registry.db"))
    try:
        check = db.execute("PRAGMA integrity_check").fetchall()
        zones = db.execute("SELECT count(*) FROM reg_keys WHERE fold = 'TIME ZONES'").fetchone()[0]
    finally:
        db.close()
    if check != [("ok",)] or zones != 1:
        raise Failure("%s: the registry is not sound: %s, %d time-zone keys" % (what, check, zones))


def silent_quit(s, vorne, root):
    what = "SIGTERM with the boards silent"
    for board in ("smc", "auc", "pbx"):
        before = len(s.sim_log.snapshot())
        s.sim.command("silent %s on" % board)
        if not s.wait_sim(lambda l: "done 'silent %s on'" % board in l, 10, before):
            raise Failure("the simulator did not silence %s" % board)
    vorne.proc.send_signal(signal.SIGTERM)
    lines = ended_by_itself(s, vorne, time.monotonic(), what)
    writes_logged(lines, what)
    card_whole(root, what)


def power_off(s, vorne, root, signal_while_waiting):
    what = "Power Off's Yes" + (", then SIGTERM" if signal_while_waiting else "")
    sim_from = len(s.sim_log.snapshot())
    s.press(POWER)
    if s.dialog("the power-off question") != POWER_OFF:
        raise Failure("Power did not ask")
    s.press(ENTER)
    yes = time.monotonic()
    if s.ended("end of the power-off question") != (POWER_OFF, 1):
        raise Failure("Enter did not answer the power-off question with Yes")
    if signal_while_waiting:
        # The switch-off's command (38, after the announcement) is what the end waited for on the boards.
        s.wait_sim(lambda l: l.split(" <- ")[-1].startswith("26 ") and " SMC " in l, 10, sim_from)
        if vorne.proc.poll() is None:
            vorne.proc.send_signal(signal.SIGTERM)
    lines = ended_by_itself(s, vorne, yes, what)
    if not s.wait_sim(lambda l: SMC_POWER_OFF.match(l) is not None, 10, sim_from):
        raise Failure("%s: the SMC got no power-off command" % what)
    writes_logged(lines, what)
    card_whole(root, what)


def one_end(vorne_path, boardsim, pictures, end):
    failures = []
    sim = BoardSim(boardsim)
    vorne = None
    with tempfile.TemporaryDirectory(prefix="vorne-e2e-") as root:
        vorne = Vorne(vorne_path, root, sim, ["--trace-ui", "--screenshots", pictures, "5"])
        s = Session(sim, vorne, pictures)
        try:
            s.expect(r"^vorne: application screen painted", "application screen", 90)
            end(s, vorne, root)
        except Failure as e:
            failures.append(str(e))
            if vorne.proc.poll() is None:
                vorne.proc.kill()
                vorne.proc.wait()
        vorne.log.thread.join(5)
        vorne.text = "\n".join(vorne.log.snapshot())
    sim.stop()
    return report(failures, vorne, sim, None, 40)


def main():
    vorne_path, boardsim = sys.argv[1], sys.argv[2]
    pictures = fresh_pictures(os.environ.get("VORNE_TEST_OUT") or sys.argv[3], "end_held_sync")
    os.environ["VORNE_TEST_SYNC_HOLD_MS"] = str(HOLD_MS)
    ends = (silent_quit,
            lambda s, vorne, root: power_off(s, vorne, root, False),
            lambda s, vorne, root: power_off(s, vorne, root, True))
    failed = 0
    for end in ends:
        failed |= one_end(vorne_path, boardsim, pictures, end)
    if not failed:
        print("each end within %d s with the card's syncs held %d s, the card whole" % (ENDED_WITHIN_S,
                                                                                      HOLD_MS // 1000))
    return failed


if __name__ == "__main__":
    sys.exit(main())
