#!/usr/bin/env python3
"""How long a silent board holds the operator, per test screen, with the real programs (run by hand on
the release build, never by CI): vorne-boardsim on pseudo-terminals, its boards silenced at run time
through its command input, vorne offscreen with pair 4-5 selected and every new status line told
(--trace-ui, polled every 20 ms on the UI thread, so a line is told only while that thread turns).

Per screen, two programs:
- quit: the screen chosen, Start, then all three boards fall silent; 1 s later SIGTERM. The figure is
  from "asked to quit" to "message loop ended" in the program's own log.
- arrive and leave: the analog board falls silent on the idle DMM start screen (the classify screen
  for the DMM screen itself); 1 s later the screen is chosen (arrive: from the simulator's Enter to the
  screen's first status line); the board answers again, Start, the board falls silent again and 1 s
  later the DMM screen is chosen (the classify screen from the DMM screen) (leave: from that Enter to
  the next screen's first status line).

usage: silent_screen_times.py VORNE VORNE-BOARDSIM [manual|sequence ...] [--only NAME ...]"""

import os
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
from vorne_e2e import BoardSim, Vorne  # noqa: E402
from vorne_job_by_key import ENTER, START, Failure, Session  # noqa: E402
from vorne_silent_screens import SCREENS, manual, silence, start, status_after  # noqa: E402

SILENT_BEFORE_S = 1.0  # the scenario: the boards have been silent this long when the operator acts
START_SCREEN = "Manual_DMM"  # the program comes up on it: another screen is chosen before it
OTHER_SCREEN = ("Manual_Classify", manual(1))


def program(vorne_path, boardsim, root):
    sim = BoardSim(boardsim)
    vorne = Vorne(vorne_path, root, sim, ["--select-pair", "4-5", "--trace-ui", "5"])
    s = Session(sim, vorne, None)
    s.painted_on_pair_4_5()
    return sim, vorne, s


def enter_time(s, since):
    """The time the simulator pressed the last Enter after sim log line since."""
    times = [t for t, l in s.sim_log.timed()[since:] if "done 'key %d'" % ENTER in l]
    return times[-1] if times else None


def choose(s, name, go):
    """Goes to the screen; the seconds from the Enter to its first status line."""
    mark, since = len(s.log.snapshot()), len(s.sim_log.snapshot())
    go(s)
    shown, _ = status_after(s, name, lambda t: True, 30, mark)
    pressed = enter_time(s, since)
    if shown is None or pressed is None:
        raise Failure("%s did not come up" % name)
    return shown - pressed


def late_bodies(vorne, name):
    """A worker body that outlived its stop's time-out is a fault: it is told on stderr."""
    for line in vorne.log.snapshot():
        if "did not end within" in line:
            print("%s: %s" % (name, line), file=sys.stderr)


def quit_time(vorne_path, boardsim, name, go, runs):
    with tempfile.TemporaryDirectory(prefix="vorne-bench-") as root:
        sim, vorne, s = program(vorne_path, boardsim, root)
        try:
            if name != START_SCREEN:
                choose(s, name, go)
            running = runs and start(s, name)
            silence(s, True, ("auc", "smc", "pbx"))
            time.sleep(SILENT_BEFORE_S)
            failures = []
            vorne.finish(failures)
        finally:
            if vorne.proc.poll() is None:  # a step gave up: the program still goes
                vorne.finish([])
            sim.stop()
    late_bodies(vorne, name)
    lines = vorne.log.timed()
    asked = next((t for t, l in lines if l.startswith("vorne: asked to quit")), None)
    ended = next((t for t, l in lines if l.startswith("vorne: message loop ended")), None)
    return (ended - asked if asked and ended else None), running


def arrive_leave_times(vorne_path, boardsim, name, go, runs):
    with tempfile.TemporaryDirectory(prefix="vorne-bench-") as root:
        sim, vorne, s = program(vorne_path, boardsim, root)
        try:
            if name == START_SCREEN:
                choose(s, *OTHER_SCREEN)
            silence(s, True)
            time.sleep(SILENT_BEFORE_S)
            arrive = choose(s, name, go)
            silence(s, False)
            if runs:
                start(s, name)
            silence(s, True)
            time.sleep(SILENT_BEFORE_S)
            away = OTHER_SCREEN if name == START_SCREEN else (START_SCREEN, manual(2))
            leave = choose(s, *away)
            vorne.finish([])
        finally:
            if vorne.proc.poll() is None:  # a step gave up: the program still goes
                vorne.finish([])
            sim.stop()
    late_bodies(vorne, name)
    return arrive, leave


def ms(seconds):
    return "%d" % round(seconds * 1000) if seconds is not None else "-"


def main():
    args = sys.argv[1:]
    vorne_path, boardsim = args[0], args[1]
    only = args[args.index("--only") + 1:] if "--only" in args else []
    groups = [a for a in args[2:args.index("--only") if "--only" in args else len(args)]] or ["manual", "sequence"]
    print("| Screen | Quit 1 s after all three fell silent during a run (ms) | Arrive with the analog board silent (ms) "
          "| Leave 1 s after it fell silent during a run (ms) |")
    print("|---|---|---|---|")
    for group in groups:
        for name, go, runs in SCREENS[group]:
            if only and name not in only:
                continue
            try:
                quit_s, running = quit_time(vorne_path, boardsim, name, go, runs)
                arrive, leave = arrive_leave_times(vorne_path, boardsim, name, go, runs)
            except Failure as e:
                print("| %s | %s | | |" % (name, e))
                continue
            print("| %s | %s%s | %s | %s |" % (name, ms(quit_s), "" if running else " (idle)", ms(arrive), ms(leave)),
                  flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
