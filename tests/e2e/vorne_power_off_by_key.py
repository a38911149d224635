#!/usr/bin/env python3
"""A question only the operator answers, with the real programs: vorne-boardsim on pseudo-terminals, vorne
offscreen on a device root of its own with a CF card, dialogs told on stderr (--trace-ui). Every step is a
simulator key press. With job "123" open, a service-keypad code whose Enter shows a message box; a key
pressed while the box is open asks for something that takes the box's place. The keypad's Enter still
waiting behind the box must not answer what comes next:
- Power: "Turn device off?" stays up, the SMC gets no power-off command (64, then 38), the program runs on;
- the target-mapping key: the mapping dialog stays up (it opens only with a job open: the job stayed open);
- the debug access code typed while the box is open: the debug dialog stays up;
- Power behind the help-removal code, whose two boxes come one after the other: the question stays up.
Escape answers each with No. Last, an Enter pressed once the question is up answers it Yes: the SMC gets
the power-off command and the program ends by itself.

usage: vorne_power_off_by_key.py VORNE VORNE-BOARDSIM OUT-DIR"""

import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from vorne_job_by_key import DIGIT, ENTER, ESCAPE, Failure, by_key, new_job  # noqa: E402

POWER, TARGET_MAPPING = 50, 23
MESSAGE_OK, POWER_OFF, MAPPING, DEBUG = 9101, 167, 166, 229
# The service keypad: its prefix, then the kind of entry (2: a service command, 8: help removal), the
# number in digits and Enter.
PREFIX = [18, 18, 40]
SERVICE_COMMAND, HELP_REMOVAL = DIGIT["2"], DIGIT["8"]
LINE_SENSE = [SERVICE_COMMAND, DIGIT["8"], DIGIT["9"], DIGIT["3"], ENTER]  # one box with the sense lines
REMOVE_HELP = [HELP_REMOVAL, DIGIT["7"], DIGIT["3"], DIGIT["1"], DIGIT["9"], ENTER]  # two boxes in a row
DEBUG_CODE = [18, 42, 18, 43, 18, 44]
# The SMC's power-off: the announcement (64) and the command (38).
SMC_POWER_OFF = re.compile(r"^\d+\.\d+ SMC <- (40|26) \(")
# How long a question must stay up with nobody answering it.
UNANSWERED_S = 1.5


def box_then(s, entry, keys, opened, what):
    """The keypad entry's box; keys pressed while it is open; the box ends (Cancel) and the dialog
    opened takes its place (after the boxes ended, more of them with a longer entry)."""
    s.press(*PREFIX, *entry)
    if s.dialog("message box of the keypad entry") != MESSAGE_OK:
        raise Failure("the keypad entry showed no message box")
    s.press(*keys)
    while True:
        ended, result = s.ended("end of the message box under " + what)
        if ended != MESSAGE_OK or result != 2:
            raise Failure("the message box ended with %d (dialog %d) under %s" % (result, ended, what))
        shown = s.dialog(what)
        if shown == opened:
            return
        if shown != MESSAGE_OK:
            raise Failure("dialog %d opened in place of %s" % (shown, what))


def stays_unanswered(s, dialog, what, sim_from):
    """Nobody answers the dialog for UNANSWERED_S; the SMC gets no power-off command; Escape says No."""
    time.sleep(UNANSWERED_S)
    lines = s.log.snapshot()[s.mark:]
    answered = [l for l in lines if re.match(r"^vorne: dialog %d ended" % dialog, l)]
    if answered:
        raise Failure("%s was answered by a key pressed before it appeared: %s" % (what, answered[0]))
    if s.seen_sim(lambda l: SMC_POWER_OFF.match(l) is not None, 0.1, sim_from):
        raise Failure("the SMC got the power-off command under %s" % what)
    s.press(ESCAPE)
    if s.ended("end of " + what) != (dialog, 2):
        raise Failure("Escape did not answer %s with No" % what)


def run(s, root):
    new_job(s, root)
    s.settle()
    sim_from = len(s.sim_log.snapshot())

    box_then(s, LINE_SENSE, [POWER], POWER_OFF, "the power-off question")
    stays_unanswered(s, POWER_OFF, "the power-off question", sim_from)

    box_then(s, LINE_SENSE, [TARGET_MAPPING], MAPPING, "the mapping dialog")
    stays_unanswered(s, MAPPING, "the mapping dialog", sim_from)

    box_then(s, LINE_SENSE, DEBUG_CODE, DEBUG, "the debug dialog")
    stays_unanswered(s, DEBUG, "the debug dialog", sim_from)

    box_then(s, REMOVE_HELP, [POWER], POWER_OFF, "the power-off question behind two boxes")
    stays_unanswered(s, POWER_OFF, "the power-off question behind two boxes", sim_from)

    # An Enter pressed once the question is up is the operator's Yes.
    s.press(POWER)
    if s.dialog("the power-off question") != POWER_OFF:
        raise Failure("Power did not ask")
    s.press(ENTER)
    if s.ended("end of the power-off question") != (POWER_OFF, 1):
        raise Failure("Enter did not answer the power-off question with Yes")
    if not s.wait_sim(lambda l: SMC_POWER_OFF.match(l) is not None, 10, sim_from):
        raise Failure("Yes sent the SMC no power-off command")
    s.expect(r"^vorne: ended \(0\)", "end of the program after Yes")


def main():
    return by_key("power_off_by_key", ["--trace-ui"], run,
                  "Power, the mapping key and the debug code under a keypad box: nothing answered by the "
                  "keypad's Enter; Enter after the question: powered off")


if __name__ == "__main__":
    sys.exit(main())
