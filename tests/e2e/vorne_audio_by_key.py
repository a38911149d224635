#!/usr/bin/env python3
"""The audio screen with the real programs: vorne-boardsim on pseudo-terminals with its line audio,
vorne offscreen on a device root of its own with pair 4-5 selected, menus told on stderr (--trace-ui).
The Manual tab's "Audio" item brings up the audio screen: the analog board is asked for DC volts on
range 3 (code 28, function byte 0x83). The Start key listens to pair 4-5: the capture connects to the
simulator's line audio, the pass logs its pair and the DC reading is polled (code 29) while the run goes on; the key again
stops it and the polls end. Then vorne is asked to quit and must end cleanly.

usage: vorne_audio_by_key.py VORNE VORNE-BOARDSIM OUT-DIR"""

import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from vorne_dmm_by_key import DMM_POLL  # noqa: E402
from vorne_job_by_key import DOWN, MANUAL_TAB, START, Failure, by_key  # noqa: E402

# The Manual menu's Audio item from a menu just opened: Classify Pairs, DMM, Audio.
AUDIO = [DOWN] * 3
DC_VOLTS = re.compile(r"^\d+\.\d+ AUC <- 1C \(\d+\) 83 ")


def run(s, audio_socket):
    mark = len(s.sim_log.snapshot())
    s.menu(MANUAL_TAB, AUDIO)
    if not s.wait_sim(lambda l: DC_VOLTS.match(l) is not None, 20, mark):
        raise Failure("the audio screen did not ask for DC volts on range 3")
    # A Start pressed while the screen's board set-up runs waits for its end: one press begins the pass.
    before = len(s.sim_log.snapshot())
    s.press(START)
    s.expect(r".*getValues\(Audio\):: tpri=4,tsec=5", "the listening pass on pair 4-5")
    if not s.wait_sim(lambda l: DMM_POLL.match(l) is not None, 20, before):
        raise Failure("no DC reading polled while listening")
    if not any(("line audio from the simulator (%s)" % audio_socket) in l for l in s.log.snapshot()):
        raise Failure("the capture is not on the simulator's line audio")
    s.press(START)
    time.sleep(3)  # the worker ends within its 3000 ms stop wait
    settled = len(s.sim_log.snapshot())
    time.sleep(2)
    late = [l for l in s.sim_log.snapshot()[settled:] if DMM_POLL.match(l)]
    if late:
        raise Failure("DC polls went on after Stop: %s" % late[:3])


def main():
    return by_key("audio_by_key", ["--select-pair", "4-5", "--trace-ui"], lambda s, root: run(s, s.sim.ports["Audio"]),
                  "the audio screen by the Manual tab, DC volts asked for, listening with Start, no polls after Stop",
                  select_pair=True, cards=False)


if __name__ == "__main__":
    sys.exit(main())
