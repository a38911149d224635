#!/usr/bin/env python3
"""The NLJD screen from the front panel with the real programs: vorne-boardsim on pseudo-terminals, vorne
offscreen on a device root of its own with pair 4-5 selected, menus told on stderr (--trace-ui). The
Manual tab's NLJD item shows the screen, which sets the transmitter idle (command 32, flags 128) on
relays 4-5; the Start key transmits for both harmonics (flags 214) and asks for the readings (command
35); the key again stops the run and the transmitter goes idle. Then vorne must end cleanly.

usage: vorne_nljd_by_key.py VORNE VORNE-BOARDSIM OUT-DIR"""

import os
import re
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from vorne_dmm_by_key import PAIR_4_5  # noqa: E402
from vorne_e2e import BoardSim, Vorne, report  # noqa: E402
from vorne_job_by_key import DOWN, MANUAL_TAB, START, Failure, Session  # noqa: E402

# The Manual menu's NLJD item from a menu just opened: Classify, DMM, Audio, RF Level, RF Spectrum,
# RF Antenna Level, NLJD.
NLJD_ITEM = [DOWN] * 7
SETUP = re.compile(r"^\d+\.\d+ AUC <- 20 \(7\) ([0-9A-F]{2}) 04 05")
QUERY = re.compile(r"^\d+\.\d+ AUC <- 23 \(0\)")


def setups(lines, start=0):
    return [int(m.group(1), 16) for m in (SETUP.match(l) for l in lines[start:]) if m]


def run(s):
    before = len(s.sim_log.snapshot())
    s.menu(MANUAL_TAB, NLJD_ITEM)
    if not s.wait_sim(lambda l: (SETUP.match(l) or [None, None])[1] == "80", 20, before):
        raise Failure("the NLJD screen did not set the transmitter idle on 4-5: %s"
                      % setups(s.sim_log.snapshot(), before))
    before = len(s.sim_log.snapshot())
    s.press(START)
    if not s.wait_sim(lambda l: (SETUP.match(l) or [None, None])[1] == "D6", 20, before):
        raise Failure("no set-up for both harmonics (214) after Start: %s" % setups(s.sim_log.snapshot(), before))
    if not s.wait_sim(lambda l: QUERY.match(l) is not None, 20, before):
        raise Failure("no reading query (35) during the run")
    running = len(s.sim_log.snapshot())
    s.press(START)
    if not s.wait_sim(lambda l: (SETUP.match(l) or [None, None])[1] == "80", 20, running):
        raise Failure("the transmitter was not set idle after Stop: %s" % setups(s.sim_log.snapshot(), running))


def main():
    vorne_path, boardsim = sys.argv[1], sys.argv[2]
    out = os.environ.get("VORNE_TEST_OUT") or sys.argv[3]
    pictures = os.path.join(out, "nljd_by_key")
    os.makedirs(pictures, exist_ok=True)
    failures = []
    sim = BoardSim(boardsim)
    with tempfile.TemporaryDirectory(prefix="vorne-e2e-") as root:
        vorne = Vorne(vorne_path, root, sim, ["--select-pair", "4-5", "--trace-ui", "5"])
        s = Session(sim, vorne, pictures)
        try:
            s.expect(r"^vorne: application screen painted", "application screen", 90)
            if not s.wait_sim(lambda l: PAIR_4_5.match(l), 20):
                raise Failure("pair 4-5 was not selected on the analog board")
            run(s)
        except Failure as e:
            failures.append(str(e))
        vorne.finish(failures)
    sim.stop()
    return report(failures, vorne, sim,
                  "NLJD screen by the Manual tab; 214 set-ups and 35 queries after Start, idle after Stop", 40)


if __name__ == "__main__":
    sys.exit(main())
