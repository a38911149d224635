#!/usr/bin/env python3
"""A quit asked at any moment of the start-up ends the program: vorne started offscreen on a fresh device
root with the in-process simulator gets SIGTERM (or Ctrl-C's SIGINT) as soon as a given start-up line
shows (the time zone's database step, which runs a loop of its own before the message loop; the first
step; a board's check; a step of each board group; the hand-over), and must end by itself, cleanly,
without going on to its first screen. Its end ("vorne: ended") must come within ENDED_WITHIN_S of the
signal; the process's exit after it (with a sanitized build, the leak check and the teardown of its
memory, up to half a second more on two busy cores) within EXITED_WITHIN_S. Both times are printed.

usage: vorne_quit_in_start_up.py VORNE"""

import os
import signal
import subprocess
import sys
import tempfile
import time

from vorne_e2e import SANITIZERS, SAFETY_NET_S, Reader

# From the signal to the program's end, and (generous: the sanitizers' own work at exit) to the exit.
ENDED_WITHIN_S = 1.0
EXITED_WITHIN_S = 10.0

# The line after which the signal goes, and the signal.
MOMENTS = (("Could not read AutoDST from settings.db", signal.SIGTERM),
           ("Initializing", signal.SIGTERM),
           ("Checking SMC firmware version ... ", signal.SIGINT),
           ("Setting system time ... ", signal.SIGTERM),
           ("Gathering AUC numbers ... ", signal.SIGTERM),
           ("Starting application ...", signal.SIGTERM))


def quit_at(vorne, moment, signum):
    """The failures of one start quit at the moment."""
    with tempfile.TemporaryDirectory(prefix="vorne-quit-") as root:
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        proc = subprocess.Popen([vorne, "-platform", "offscreen", "--root", root], stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE, env=env, text=True, errors="replace")
        log = Reader(proc.stderr)
        if not log.wait_for(lambda l: l.strip().endswith(moment.strip()), 120):
            proc.kill()
            proc.wait()
            return ["%r never showed" % moment]
        proc.send_signal(signum)
        sent = time.monotonic()
        try:
            rc = proc.wait(SAFETY_NET_S)
            took = time.monotonic() - sent
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
            rc, took = "killed", None
        log.thread.join(10)
        lines = log.snapshot()
        ended = next((t - sent for t, l in log.timed() if l.startswith("vorne: ended (")), None)
        failures = []
        if rc != 0:
            failures.append("exit status %s" % rc)
        if ended is not None and ended > ENDED_WITHIN_S:
            failures.append("ended %.2f s after the signal, not within %.1f s" % (ended, ENDED_WITHIN_S))
        if took is not None and took > EXITED_WITHIN_S:
            failures.append("exited %.2f s after the signal, not within %.1f s" % (took, EXITED_WITHIN_S))
        # (a library may leave its own line without its end: the word is looked for anywhere in a line)
        # Heard by the message loop, or, while the UI thread was still busy, by the end's own bound.
        asked = [i for i, l in enumerate(lines) if "vorne: asked to quit" in l or "the end's bound ran out" in l]
        if not asked:
            failures.append("the quit was not heard")
        elif any("application screen" in l for l in lines[asked[0]:]):
            failures.append("went on to its first screen after the quit")
        if not any("vorne: ended (0)" in l for l in lines):
            failures.append("no clean end")
        for bad in SANITIZERS:
            if any(bad in l for l in lines):
                failures.append("sanitizer report: " + bad)
        print("%-45r %-7s ended %s" % (moment, signal.Signals(signum).name,
                                       "%.2f s after the signal, exited %.2f s after it" % (ended, took)
                                       if ended is not None and took is not None else "never"))
        if failures:
            print("\n".join(l for l in lines if l.startswith("vorne:") or not l.startswith(("0", "\t", " "))))
        return ["%r, %s: %s" % (moment, signal.Signals(signum).name, f) for f in failures]


def main():
    vorne = sys.argv[1]
    failures = []
    for moment, signum in MOMENTS:
        failures += quit_at(vorne, moment, signum)
    print("\n".join(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
