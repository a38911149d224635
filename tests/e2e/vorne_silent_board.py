#!/usr/bin/env python3
"""The real programs with an analog board that never answers: vorne-boardsim --silent auc on
pseudo-terminals, vorne offscreen connected to it. The first application screen must paint soon after
the start-up hands over (its board requests run behind the painted screen), and a quit must end the
program within its bound although the restore requests go unanswered.

usage: vorne_silent_board.py VORNE VORNE-BOARDSIM"""

import os
import re
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from vorne_e2e import BoardSim, Vorne, report  # noqa: E402

# From "Starting application ..." to the painted screen, and from the quit's signal to the end of the
# message loop or the end's bound (the restore requests are bounded at 800 ms), with room for a loaded machine under the
# sanitizers on two busy cores (an unbounded restore held the quit for over 4 s, a reset on the UI
# thread the first paint for 6 s); the process's own tear-down after the loop only has to end.
PAINT_LIMIT_MS = 4000
QUIT_LIMIT_MS = 3000
TEARDOWN_LIMIT_S = 30

AFTER_MS = re.compile(r"after (\d+) ms")


def after_ms(lines, needle):
    for line in lines:
        if needle in line:
            m = AFTER_MS.search(line)
            if m:
                return int(m.group(1))
    return None


def main():
    vorne_path, boardsim = sys.argv[1], sys.argv[2]
    failures = []
    sim = BoardSim(boardsim, ["--silent", "auc"])
    with tempfile.TemporaryDirectory(prefix="vorne-e2e-") as root:
        vorne = Vorne(vorne_path, root, sim, ["5"])
        if not vorne.painted():
            failures.append("no application screen within 90 s")
        else:
            handed = after_ms(vorne.log.snapshot(), '"Starting application ..."')
            painted = after_ms(vorne.log.snapshot(), "application screen painted")
            paint_ms = painted - handed if handed is not None and painted is not None else None
            print("application screen painted %s ms after the start-up handed over" % paint_ms)
            if paint_ms is None or paint_ms > PAINT_LIMIT_MS:
                failures.append("the first screen painted %s ms after the hand-over (limit %d)"
                                % (paint_ms, PAINT_LIMIT_MS))
            time.sleep(1)  # the screen's own board requests are under way and go unanswered
        vorne.finish(failures, TEARDOWN_LIMIT_S)
        quit_ms = vorne.quit_ms()
        print("the quit ended the program %s ms after the signal" % quit_ms)
        if quit_ms is None or quit_ms > QUIT_LIMIT_MS:
            failures.append("the quit took %s ms (limit %d)" % (quit_ms, QUIT_LIMIT_MS))
    sim.stop()
    return report(failures, vorne, None, None)


if __name__ == "__main__":
    sys.exit(main())
