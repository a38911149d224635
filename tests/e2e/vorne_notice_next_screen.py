#!/usr/bin/env python3
"""A board's notice does not carry over to the next screen, with the real programs: vorne-boardsim on
pseudo-terminals (its command input silences a board, "silent auc|pbx on|off", and garbles a link,
"garble com7 RATE"), vorne offscreen on a device root of its own with pair 4-5 selected, every new
status line told on stderr (--trace-ui). Each screen is chosen by its menu with the front-panel keys the
simulator presses. One table of cases, each on the screen shown, then on the next screen chosen:

- the PBX board silent from the start (a board asked nothing at run time until a screen uses it): the
  audio screen names it; the DMM screen, which does not use it, never does while the board stays silent;
- the analog board silent during a DMM run: the screen says so; the board answers again and the screen
  has taken that; the FDR screen chosen then never says the board does not answer;
- the line to the analog board garbling its frames during a DMM run: the screen says the line is
  losing frames; the line whole again, the FDR screen chosen at once (the line still counts as losing
  frames for ten seconds) never says so: only frames garbled while a screen is shown count.

"Never" is the next screen's status lines from its choice until NOT_SHOWN_S after its first one, past
the notices' two-second hold: a time of its own, with no safety net. Every other wait is for the state
the next step needs; one that gives up says what it saw last.

usage: vorne_notice_next_screen.py VORNE VORNE-BOARDSIM OUT-DIR"""

import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from vorne_e2e import BoardSim, Vorne, fresh_pictures, report  # noqa: E402
from vorne_job_by_key import START, Failure, Session  # noqa: E402
from vorne_silent_screens import SCREENS, last_status, status_after  # noqa: E402

ANALOG_SILENT = "The analog board does not answer"
PBX_SILENT = "The PBX board does not answer"
LOSING = "The line is losing frames"
NOTICE_LIMIT_S = 30  # a safety net: a silent board is known within about a second of frames
NOT_SHOWN_S = 4
GARBLE_RATE = 0.05
CHOOSE = {name: go for name, go, _runs in SCREENS["manual"]}


def sim_command(s, line):
    before = len(s.sim_log.snapshot())
    s.sim.command(line)
    if not s.wait_sim(lambda l: "done '%s'" % line in l, 10, before):
        raise Failure("the simulator did not take '%s'" % line)


def statuses(s, name, start):
    prefix = "vorne: status %s: " % name
    return [(t, l[len(prefix):]) for t, l in s.log.timed()[start:] if l.startswith(prefix)]


def current_screen(s):
    lines = [l for l in s.log.snapshot() if l.startswith("vorne: status ")]
    return lines[-1][len("vorne: status "):].split(":")[0] if lines else None


def show(s, name, run):
    """The screen chosen by its menu (unless it is shown) and its first status line; Start pressed when
    asked."""
    if current_screen(s) != name:
        mark = len(s.log.snapshot())
        CHOOSE[name](s)
        if status_after(s, name, lambda t: True, 30, mark)[0] is None:
            raise Failure("%s: no status line after it was chosen" % name)
    if run:
        mark = len(s.log.snapshot())
        s.press(START)
        if status_after(s, name, lambda t: "Running" in t, 10, mark)[0] is None:
            raise Failure("%s: Start did not run: %r" % (name, last_status(s, name)))


def wait_status(s, name, predicate, what, mark):
    if status_after(s, name, predicate, NOTICE_LIMIT_S, mark)[0] is None:
        raise Failure("%s: %s; the status line kept %r" % (name, what, last_status(s, name)))


def stop_run(s, name):
    if "Running" in (last_status(s, name) or ""):
        mark = len(s.log.snapshot())
        s.press(START)
        wait_status(s, name, lambda t: "Running" not in t, "Stop did not end the run", mark)


def pbx_silent(s):
    mark = len(s.log.snapshot())
    show(s, "Manual_Audio", False)
    wait_status(s, "Manual_Audio", lambda t: t.startswith(PBX_SILENT), "the silent PBX board was not named", mark)
    return "Manual_DMM", PBX_SILENT, "silent pbx off"


def analog_answers_again(s):
    show(s, "Manual_DMM", True)
    mark = len(s.log.snapshot())
    sim_command(s, "silent auc on")
    wait_status(s, "Manual_DMM", lambda t: t.startswith(ANALOG_SILENT), "the silent analog board was not said", mark)
    mark = len(s.log.snapshot())
    sim_command(s, "silent auc off")
    wait_status(s, "Manual_DMM", lambda t: not t.startswith(ANALOG_SILENT), "the answering board was not taken", mark)
    stop_run(s, "Manual_DMM")
    return "Manual_FDR", ANALOG_SILENT, None


def line_whole_again(s):
    show(s, "Manual_DMM", True)
    mark = len(s.log.snapshot())
    sim_command(s, "garble com7 %g" % GARBLE_RATE)
    wait_status(s, "Manual_DMM", lambda t: t.startswith(LOSING), "the garbling line was not said", mark)
    sim_command(s, "garble com7 0")
    stop_run(s, "Manual_DMM")
    return "Manual_FDR", LOSING, None


CASES = [("the PBX board silent", pbx_silent),
         ("the analog board answers again", analog_answers_again),
         ("the line whole again", line_whole_again)]


def main():
    vorne_path, boardsim = sys.argv[1], sys.argv[2]
    pictures = fresh_pictures(os.environ.get("VORNE_TEST_OUT") or sys.argv[3], "notice_next_screen")
    failures = []
    sim = BoardSim(boardsim, ["--log", "--commands", "--silent", "pbx"])
    with tempfile.TemporaryDirectory(prefix="vorne-e2e-") as root:
        vorne = Vorne(vorne_path, root, sim, ["--select-pair", "4-5", "--trace-ui", "--screenshots", pictures, "5"])
        s = Session(sim, vorne, pictures)
        try:
            s.painted_on_pair_4_5()
            for what, case in CASES:
                nxt, notice, afterwards = case(s)
                mark, chosen = len(s.log.snapshot()), time.monotonic()
                show(s, nxt, False)
                first = statuses(s, nxt, mark)[0][0]
                print("%s: %s came up %.1f s after the screen before was done" % (what, nxt, first - chosen))
                time.sleep(max(0.0, first + NOT_SHOWN_S - time.monotonic()))  # the time "never" is given
                said = [t for _, t in statuses(s, nxt, mark) if t.startswith(notice)]
                if said:
                    failures.append("%s: %s came up with %r from the screen before" % (what, nxt, said[0]))
                else:
                    print("%s: %s never said %r; its status lines: %s"
                          % (what, nxt, notice, [t for _, t in statuses(s, nxt, mark)]))
                if afterwards:
                    sim_command(s, afterwards)
        except Failure as e:
            failures.append(str(e))
        vorne.finish(failures)
    sim.stop()
    return report(failures, vorne, sim, "no board's notice carried over to the next screen", 40)


if __name__ == "__main__":
    sys.exit(main())
