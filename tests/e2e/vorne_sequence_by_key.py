#!/usr/bin/env python3
"""The sequence DMM screen from the front panel with the real programs: vorne-boardsim on pseudo-terminals,
vorne offscreen on a device root of its own with a CF card, dialogs and menus told on stderr (--trace-ui).
Every step is a simulator key press: New Job "123" from the Job tab; the Sequence tab opens the sequence
page and its menu, whose Stage > On-hook > DMM shows the sequence DMM screen (its DMM set request reaches
the analog board). The test types of a run are chosen on that screen's ALL, NONE, Custom and preset
buttons, which take a tap and no key; with none chosen, the Start key starts nothing: no DMM request
reaches the board, and the job file holds no sequence.

usage: vorne_sequence_by_key.py VORNE VORNE-BOARDSIM OUT-DIR"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from vorne_dmm_by_key import DMM_POLL, DMM_SET  # noqa: E402
from vorne_e2e import deadline  # noqa: E402
from vorne_job_by_key import ENTER, START, Failure, by_key, new_job, sqlite  # noqa: E402

SEQUENCE_TAB, UP, RIGHT = 33, 25, 26


VDC_RANGE_3 = "83"
QUIET_S = 0.5


def dmm_requests(lines):
    return [l for l in lines if DMM_SET.match(l) or DMM_POLL.match(l)]


def measuring(line):
    """A DMM set request that selects a function (00 switches the DMM off)."""
    m = DMM_SET.match(line)
    return m is not None and m.group(1) != "00"


def wait_quiet(s, timeout=30):
    """Waits until the simulator's log has stood still for QUIET_S; its length then."""
    end = deadline(timeout)
    count = len(s.sim_log.snapshot())
    still_since = time.monotonic()
    while time.monotonic() < end:
        time.sleep(0.05)
        now = len(s.sim_log.snapshot())
        if now != count:
            count, still_since = now, time.monotonic()
        elif time.monotonic() - still_since >= QUIET_S:
            return count
    raise Failure("the boards' lines never fell quiet after the screen came up")


def run(s, root):
    job = new_job(s, root)
    # The Sequence tab: the page and the menu. Up lands on the last item, the Stage sub-menu; Right
    # opens it on On-hook, Right again on its DMM; Enter.
    s.settle()
    before = len(s.sim_log.snapshot())
    s.open_menu(SEQUENCE_TAB)
    s.press(UP, RIGHT)
    s.expect(r"^vorne: menu levels 2$", "Stage menu")
    s.press(RIGHT)
    s.expect(r"^vorne: menu levels 3$", "On-hook menu")
    s.press(ENTER)
    s.expect(r"^vorne: menu levels 0$", "the menu's end")
    # The screen's own set request (DC volts, range 3: function byte 83) ends its set-up; the one before
    # it switches the DMM off as the previous screen takes its leave.
    if not s.wait_sim(lambda l: measuring(l) and DMM_SET.match(l).group(1) == VDC_RANGE_3, 30, before):
        raise Failure("the sequence DMM screen sent no DMM set request as it came up")
    quiet = wait_quiet(s)

    # No test type chosen: Start starts nothing: no measuring set request, no poll.
    s.press(START)
    if s.seen_sim(lambda l: measuring(l) or DMM_POLL.match(l) is not None, 3, quiet):
        raise Failure("Start ran with no test type chosen: %s" % dmm_requests(s.sim_log.snapshot()[quiet:])[:5])
    tables = sqlite(job, "SELECT count(*) FROM sqlite_master WHERE name='T_SEQUENCE'")
    if tables != "0" and sqlite(job, "SELECT count(*) FROM T_SEQUENCE") != "0":
        raise Failure("a sequence was stored without a run")


def main():
    return by_key("sequence_by_key", ["--trace-ui"], run,
                  "New Job, the sequence DMM screen by the Sequence tab; Start without a test type starts nothing")


if __name__ == "__main__":
    sys.exit(main())
