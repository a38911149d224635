#!/usr/bin/env python3
"""The operator's first measurement with the real programs: vorne-boardsim on pseudo-terminals, vorne
offscreen connected to it on a fresh device root with pair 4-5 selected. The simulator presses the
front-panel Start key (22): the analog board must see DMM requests (code 28) on relays 4 and 5. The
key again stops the test: the DMM requests end, the set-function requests and the polls (code 29)
alike. Then vorne is asked to quit and must end cleanly.

usage: vorne_dmm_by_key.py VORNE VORNE-BOARDSIM OUT-DIR"""

import os
import re
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from vorne_e2e import BoardSim, Vorne, deadline, report  # noqa: E402

DMM_SET = re.compile(r"^\d+\.\d+ AUC <- 1C \(\d+\) ([0-9A-F]{2}) ([0-9A-F]{2}) ([0-9A-F]{2})")
DMM_POLL = re.compile(r"^\d+\.\d+ AUC <- 1D \(")
PAIR_4_5 = re.compile(r"^\d+\.\d+ AUC <- 14 \(2\) 04 05")


def dmm_requests(lines, start=0):
    """(function byte, primary relay, secondary relay) of every DMM set request from index start."""
    out = []
    for line in lines[start:]:
        m = DMM_SET.match(line)
        if m:
            out.append(tuple(int(x, 16) for x in m.groups()))
    return out


def dmm_polls(lines, start=0):
    """The DMM poll requests from index start."""
    return [line for line in lines[start:] if DMM_POLL.match(line)]


def main():
    vorne_path, boardsim = sys.argv[1], sys.argv[2]
    out = os.environ.get("VORNE_TEST_OUT") or sys.argv[3]
    os.makedirs(out, exist_ok=True)
    failures = []
    sim = BoardSim(boardsim)
    with tempfile.TemporaryDirectory(prefix="vorne-e2e-") as root:
        vorne = Vorne(vorne_path, root, sim, ["--select-pair", "4-5", "5"])
        if not vorne.painted():
            failures.append("no application screen within 90 s")
        # The pair request of the hook reaches the board as code 20 (0x14) with relays 4 and 5.
        elif not sim.log.wait_for(lambda l: PAIR_4_5.match(l), 20):
            failures.append("pair 4-5 was not selected on the analog board")
        else:
            before = len(sim.log.snapshot())
            sim.press(22)
            if not sim.log.wait_for(lambda l: "done 'key 22'" in l, 5):
                failures.append("the simulator did not press the key")
            until = deadline(20)
            while time.monotonic() < until and not any(
                    p == 4 and s == 5 and f & 0x80 for f, p, s in dmm_requests(sim.log.snapshot(), before)):
                time.sleep(0.1)
            running = dmm_requests(sim.log.snapshot(), before)
            if not any(p == 4 and s == 5 and f & 0x80 for f, p, s in running):
                failures.append("no DMM request on relays 4-5 after Start: %s" % running[:5])
            # The polls follow once the reading has settled.
            sim.log.wait_for(lambda l: DMM_POLL.match(l) is not None, 20)
            stop_at = len(sim.log.snapshot())
            sim.press(22)
            # Until the DMM requests have stopped for a second and a half: the run ends on its stop.
            until, last_seen, count = deadline(20), time.monotonic(), 0
            while time.monotonic() < until:
                now = len(dmm_requests(sim.log.snapshot(), stop_at))
                if now != count:
                    count, last_seen = now, time.monotonic()
                elif time.monotonic() - last_seen >= 1.5:
                    break
                time.sleep(0.1)
            settled = len(sim.log.snapshot())
            time.sleep(2)
            if not dmm_polls(sim.log.snapshot(), before):
                failures.append("no DMM poll during the run: the check below would prove nothing")
            late = [r for r in dmm_requests(sim.log.snapshot(), settled) if r[0] & 0x80]
            if late:
                failures.append("DMM requests went on after Stop: %s" % late[:5])
            late_polls = dmm_polls(sim.log.snapshot(), settled)
            if late_polls:
                failures.append("DMM polls went on after Stop: %s" % late_polls[:5])
        vorne.finish(failures)
    sim.stop()
    return report(failures, vorne, sim,
                  "DMM requests and polls on relays 4-5 after the Start key; none after the second press")


if __name__ == "__main__":
    sys.exit(main())
