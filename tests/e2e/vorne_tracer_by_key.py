#!/usr/bin/env python3
"""The line tracer with the real programs: vorne-boardsim on pseudo-terminals with a short transmitter
time-out, vorne offscreen on a fresh device root with pair 4-5 selected. Every step is a simulator key
press or knob turn: the Line Tracer from the Manual tab (the board sees the idle set-up, 32 with flags
160), Start (the tracer set-up, flags 242 on relays 4-5), the "+" key raising the power (a new set-up
with that power). Then vorne dies without a word to the board: the simulator's transmitter must fall idle
after its time-out.

usage: vorne_tracer_by_key.py VORNE VORNE-BOARDSIM OUT-DIR"""

import os
import re
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from vorne_e2e import BoardSim, Vorne, report  # noqa: E402

ENTER, START, DOWN, PLUS = 19, 22, 27, 25
MANUAL_TAB = 34
LINE_TRACER = [DOWN] * 11  # the Manual menu's eleventh item
TIMEOUT_MS = 1500
# A transmitter set-up (32 = 0x20) as the simulator logs it: flags, relays, power.
SETUP = re.compile(r"^\d+\.\d+ AUC <- 20 \(7\) ([0-9A-F]{2}) ([0-9A-F]{2}) ([0-9A-F]{2}) ([0-9A-F]{2})")


def setups(lines):
    out = []
    for line in lines:
        m = SETUP.match(line)
        if m:
            out.append(tuple(int(x, 16) for x in m.groups()))
    return out


def main():
    vorne_path, boardsim = sys.argv[1], sys.argv[2]
    failures = []
    sim = BoardSim(boardsim, ["--log", "--commands", "--transmitter-timeout", str(TIMEOUT_MS)])
    sim_log = sim.log
    with tempfile.TemporaryDirectory(prefix="vorne-e2e-") as root:
        vorne = Vorne(vorne_path, root, sim, ["--select-pair", "4-5", "--trace-ui"])
        log = vorne.log

        def send(command):
            sim.command(command)
            if not sim_log.wait_for(lambda l: "done '%s'" % command in l, 5):
                failures.append("the simulator did not do '%s'" % command)

        def press(*codes):
            for code in codes:
                send("key %d" % code)

        def wait_setup(predicate, what, timeout=20):
            if not sim_log.wait_for(lambda l: any(predicate(s) for s in setups([l])), timeout):
                failures.append(what + ": " + str(setups(sim_log.snapshot())[-5:]))
                return False
            return True

        if not log.wait_for(lambda l: "application screen painted" in l, 90):
            failures.append("no application screen within 90 s")
        else:
            press(MANUAL_TAB)
            if not log.wait_for(lambda l: l == "vorne: menu levels 1", 10):
                failures.append("the Manual menu did not open")
            press(*LINE_TRACER)
            press(ENTER)
            if wait_setup(lambda s: s[0] == 160, "no idle set-up (160) from the tracer screen"):
                press(START)
                if wait_setup(lambda s: s == (242, 4, 5, 0), "no tracer set-up (242) on relays 4-5 after Start"):
                    press(PLUS, PLUS, PLUS)  # each acts as two knob steps on the power bar: one more
                    wait_setup(lambda s: s[0] == 242 and s[3] == 3, "the raised power (3) was not sent")
        # The program dies: no stop, no idle set-up.
        vorne.kill(failures)
        if not failures and not sim_log.wait_for(lambda l: "transmitter idle: the host sent nothing" in l, 30):
            failures.append("the transmitter stayed on after vorne died")
    sim.stop()
    return report(failures, vorne, sim, "Line Tracer from the Manual tab: idle, transmit on 4-5, the raised power; "
                  "idle again after vorne died")


if __name__ == "__main__":
    sys.exit(main())
