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

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from vorne_dmm_by_key import DMM_POLL, DMM_SET  # noqa: E402
from vorne_job_by_key import DOWN, ENTER, START, Failure, by_key, new_job, sqlite  # noqa: E402

SEQUENCE_TAB, UP, RIGHT = 33, 25, 26


def dmm_requests(lines):
    return [l for l in lines if DMM_SET.match(l) or DMM_POLL.match(l)]


def run(s, root):
    job = new_job(s, root)
    # The Sequence tab: the page and the menu. Up lands on the last item before the Stage sub-menu,
    # Down on the sub-menu; Right opens it on On-hook, Right again on its DMM; Enter.
    s.settle()
    before = len(s.sim_log.snapshot())
    s.open_menu(SEQUENCE_TAB)
    s.press(UP, DOWN, RIGHT)
    s.expect(r"^vorne: menu levels 2$", "Stage menu")
    s.press(RIGHT)
    s.expect(r"^vorne: menu levels 3$", "On-hook menu")
    s.press(ENTER)
    s.expect(r"^vorne: menu levels 0$", "the menu's end")
    if not s.wait_sim(lambda l: DMM_SET.match(l) is not None, 30, before):
        raise Failure("the sequence DMM screen sent no DMM set request as it came up")

    # No test type chosen: Start starts nothing.
    quiet = len(s.sim_log.snapshot())
    s.press(START)
    if s.wait_sim(lambda l: DMM_SET.match(l) is not None or DMM_POLL.match(l) is not None, 3, quiet):
        raise Failure("Start ran with no test type chosen: %s" % dmm_requests(s.sim_log.snapshot()[quiet:])[:5])
    tables = sqlite(job, "SELECT count(*) FROM sqlite_master WHERE name='T_SEQUENCE'")
    if tables != "0" and sqlite(job, "SELECT count(*) FROM T_SEQUENCE") != "0":
        raise Failure("a sequence was stored without a run")


def main():
    return by_key("sequence_by_key", ["--trace-ui"], run,
                  "New Job, the sequence DMM screen by the Sequence tab; Start without a test type starts nothing")


if __name__ == "__main__":
    sys.exit(main())
