#!/usr/bin/env python3
"""A screen left while the analog board is silent, with the real programs: vorne-boardsim on
pseudo-terminals (its command input silences a board), vorne offscreen on a device root of its own with
pair 4-5 selected, menus told on stderr (--trace-ui). The manual DMM screen is shown; the analog board
falls silent; the Manual tab's "Audio" item brings up the audio screen, whose set-up asks the DMM for DC
volts on range 3 (code 28, function byte 0x83) while the DMM screen's put-back (the DMM off, function
byte 0x00) is still owed. The board answers again and Start listens to pair 4-5: what the board ends
with is the audio screen's DMM function, polled while the run goes on, and no put-back of the DMM
screen reaches it after the audio screen's set-up but that this set-up goes again after it. Then vorne
is asked to quit and must end cleanly.

usage: vorne_screen_change_silent.py VORNE VORNE-BOARDSIM OUT-DIR"""

import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from vorne_audio_by_key import AUDIO  # noqa: E402
from vorne_dmm_by_key import DMM_POLL  # noqa: E402
from vorne_job_by_key import MANUAL_TAB, START, Failure, by_key  # noqa: E402

DMM_FUNCTION = re.compile(r"^\d+\.\d+ AUC <- 1C \(\d+\) ([0-9A-F]{2})")


def functions(lines):
    """The DMM functions the analog board was sent, in order."""
    return [m.group(1) for m in (DMM_FUNCTION.match(l) for l in lines) if m]


def silent(s, state):
    before = len(s.sim_log.snapshot())
    s.sim.command("silent auc %s" % state)
    if not s.wait_sim(lambda l: "done 'silent auc %s'" % state in l, 10, before):
        raise Failure("the simulator did not take 'silent auc %s'" % state)


def run(s):
    if not s.wait_sim(lambda l: DMM_FUNCTION.match(l) is not None, 20):
        raise Failure("the DMM screen did not set the DMM up")
    silent(s, "on")
    mark = len(s.sim_log.snapshot())
    s.menu(MANUAL_TAB, AUDIO)
    # The audio screen's set-up reaches the silent board after the DMM screen's put-back was tried.
    if not s.wait_sim(lambda l: (DMM_FUNCTION.match(l) or [None, None])[1] == "83", 30, mark):
        raise Failure("the audio screen did not ask for DC volts on range 3; sent: %s"
                      % functions(s.sim_log.snapshot()[mark:]))
    silent(s, "off")
    before = len(s.sim_log.snapshot())
    s.press(START)
    s.expect(r".*getValues\(Audio\):: tpri=4,tsec=5", "the listening pass on pair 4-5")
    if not s.wait_sim(lambda l: DMM_POLL.match(l) is not None, 20, before):
        raise Failure("no DC reading polled while listening")
    # What was owed has had its time: the board is heard at every poll.
    polls = len(s.sim_log.snapshot())
    if not s.wait_sim(lambda l: DMM_POLL.match(l) is not None, 20, polls):
        raise Failure("the DC polls stopped")
    s.press(START)
    lines = s.sim_log.snapshot()[mark:]
    sent = functions(lines)
    print("the analog board's DMM and path frames from the screen change on:")
    print("\n".join(l for l in lines if re.match(r"^\d+\.\d+ (AUC <- (1C|18|24) |.*silent)", l)))
    if not sent or sent[-1] != "83":
        raise Failure("the board was left on DMM function %s, not the audio screen's 83: %s"
                      % (sent[-1] if sent else "none", " ".join(sent)))
    last_set_up = len(sent) - 1 - sent[::-1].index("83")
    if "00" in sent[last_set_up:]:
        raise Failure("the DMM screen's put-back came after the audio screen's set-up: %s" % " ".join(sent))


def main():
    return by_key("screen_change_silent", ["--select-pair", "4-5", "--trace-ui"], lambda s, root: run(s),
                  "the DMM screen left for Audio on a silent analog board: the board ends on the audio screen's "
                  "DMM function", select_pair=True, cards=False)


if __name__ == "__main__":
    sys.exit(main())
