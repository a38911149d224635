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

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from vorne_job_by_key import DOWN, MANUAL_TAB, START, Failure, by_key  # noqa: E402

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
    return by_key("nljd_by_key", ["--select-pair", "4-5", "--trace-ui"], lambda s, root: run(s),
                  "NLJD screen by the Manual tab; 214 set-ups and 35 queries after Start, idle after Stop",
                  select_pair=True, cards=False, screenshots=False)


if __name__ == "__main__":
    sys.exit(main())
