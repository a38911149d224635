#!/usr/bin/env python3
"""The real programs with an analog board that never answers: vorne-boardsim --silent auc on
pseudo-terminals, vorne offscreen connected to it. The first application screen must paint soon after
the start-up hands over (its board requests run behind the painted screen), and a quit must end the
program within its bound although the restore requests go unanswered.

usage: vorne_silent_board.py VORNE VORNE-BOARDSIM"""

import os
import re
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from vorne_dmm_by_key import Reader, SANITIZERS  # noqa: E402

# From "Starting application ..." to the painted screen, and from the quit request to the end of the
# message loop (the restore requests are bounded at 800 ms), with room for a loaded machine under the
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
    vorne, boardsim = sys.argv[1], sys.argv[2]
    failures = []
    sim = subprocess.Popen([boardsim, "--silent", "auc"], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                           stderr=subprocess.DEVNULL, text=True, bufsize=1)
    ports = {}
    for _ in range(3):
        key, _, value = sim.stdout.readline().strip().partition(": ")
        ports[key] = value
    text = ""
    with tempfile.TemporaryDirectory(prefix="vorne-e2e-") as root:
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        proc = subprocess.Popen([vorne, "-platform", "offscreen", "--root", root, "--com6", ports["COM6"],
                                 "--com7", ports["COM7"], "--audio", ports["Audio"], "5"],
                                stderr=subprocess.PIPE, stdout=subprocess.DEVNULL, env=env, text=True)
        log = Reader(proc.stderr)
        if not log.wait_for(lambda l: "application screen painted" in l, 90):
            failures.append("no application screen within 90 s")
        else:
            handed = after_ms(log.snapshot(), '"Starting application ..."')
            painted = after_ms(log.snapshot(), "application screen painted")
            paint_ms = painted - handed if handed is not None and painted is not None else None
            print("application screen painted %s ms after the start-up handed over" % paint_ms)
            if paint_ms is None or paint_ms > PAINT_LIMIT_MS:
                failures.append("the first screen painted %s ms after the hand-over (limit %d)"
                                % (paint_ms, PAINT_LIMIT_MS))
            time.sleep(1)  # the screen's own board requests are under way and go unanswered
        proc.send_signal(signal.SIGTERM)
        try:
            rc = proc.wait(TEARDOWN_LIMIT_S)
        except subprocess.TimeoutExpired:
            proc.kill()
            rc = "killed"
        log.thread.join(5)
        asked = after_ms(log.snapshot(), "vorne: asked to quit")
        ended = after_ms(log.snapshot(), "vorne: message loop ended")
        quit_ms = ended - asked if asked is not None and ended is not None else None
        print("the quit ended the message loop %s ms after it was asked" % quit_ms)
        text = "\n".join(log.snapshot())
        if quit_ms is None or quit_ms > QUIT_LIMIT_MS:
            failures.append("the quit took %s ms (limit %d)" % (quit_ms, QUIT_LIMIT_MS))
        if "vorne: ended (0)" not in text:
            failures.append("vorne did not report a clean end")
        for bad in SANITIZERS:
            if bad in text:
                failures.append("sanitizer report: " + bad)
        if rc != 0:
            failures.append("exit status %s" % rc)
    sim.send_signal(signal.SIGTERM)
    try:
        sim.wait(10)
    except subprocess.TimeoutExpired:
        sim.kill()
    if failures:
        print(text[-20000:])
        print("\n".join(failures))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
