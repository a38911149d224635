#!/usr/bin/env python3
"""Every test screen with an analog board that falls silent and answers again, with the real programs:
vorne-boardsim on pseudo-terminals (its command input silences the board: "silent auc on|off"), vorne
offscreen on a device root of its own with pair 4-5 selected, menus and every new status line told on
stderr (--trace-ui), the screen saved as a PNG at each new status line. One table of screens, manual or
sequence as the first argument after the programs says. For each, a program of its own, the screen
chosen by its menu, Start pressed (where it runs without more set-up: the sequence DMM screen needs its
test types, so it stays idle), then:

- the board falls silent: the status line must say that the analog board does not answer, in place of
  "Running" or the idle state;
- the board answers again: the status line must come back by itself;
- the board falls silent again, and once the screen says so the program is told to end (SIGTERM): the
  message loop must end within QUIT_LIMIT_MS (its restore requests go unanswered), the program cleanly.

The figures are printed; the PNGs of each new status line are in OUT-DIR/silent_screens_<group>/<screen>.

usage: vorne_silent_screens.py VORNE VORNE-BOARDSIM manual|sequence OUT-DIR"""

import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from vorne_dmm_by_key import PAIR_4_5  # noqa: E402
from vorne_e2e import BoardSim, Vorne, fresh_pictures, report  # noqa: E402
from vorne_job_by_key import DOWN, ENTER, MANUAL_TAB, START, Failure, Session  # noqa: E402
from vorne_sequence_by_key import RIGHT, SEQUENCE_TAB, UP  # noqa: E402

NOTICE = "The analog board does not answer"
# The goal is 1 s; the limits leave room for a loaded machine under the sanitizers on two busy cores
# (before the bounded restore, quitting on a silent board took 2.1 to 6.2 s on most screens).
QUIT_LIMIT_MS = 2000
# A silent board is known after eight unanswered frames and a second without a word from it; an idle
# screen sends little, the link's keep-alive then speaks after five quiet seconds.
NOTICE_LIMIT_S = 12
RECOVER_LIMIT_S = 10
RUN_S = 1.5  # a run shows live values before the board falls silent


def manual(downs):
    return lambda s: s.menu(MANUAL_TAB, [DOWN] * downs)


def stage(stage_downs, item_downs):
    """Sequence > Stage > the stage (On-hook + stage_downs) > its item (DMM + item_downs)."""
    def go(s):
        s.open_menu(SEQUENCE_TAB)
        s.press(UP, RIGHT)  # the first Up lands on the last item, the Stage sub-menu
        s.expect(r"^vorne: menu levels 2$", "Stage menu")
        s.press(*([DOWN] * stage_downs + [RIGHT]))
        s.expect(r"^vorne: menu levels 3$", "stage's menu")
        s.press(*([DOWN] * item_downs + [ENTER]))
    return go


DISCONNECTED, OPEN_CIRCUIT = 2, 3
SCREENS = {
    "manual": [
        ("Manual_Classify", manual(1)),
        ("Manual_DMM", manual(2)),
        ("Manual_Audio", manual(3)),
        ("Manual_RF_Level", manual(4)),
        ("Manual_RF_Spectrum", manual(5)),
        ("Manual_Antenna", manual(6)),
        ("Manual_NLJD", manual(7)),
        ("Manual_FDR", manual(8)),
        ("Manual_Tracer", manual(11)),
    ],
    "sequence": [
        ("Seq_DMM", stage(OPEN_CIRCUIT, 0)),
        ("Seq_Audio", stage(OPEN_CIRCUIT, 1)),
        ("Seq_RF_Spectrum", stage(OPEN_CIRCUIT, 2)),
        ("Seq_RF_Level", stage(OPEN_CIRCUIT, 3)),
        ("Seq_Antenna", stage(OPEN_CIRCUIT, 4)),
        ("Seq_FDR", stage(OPEN_CIRCUIT, 5)),
        ("Seq_NLJD", stage(OPEN_CIRCUIT, 6)),
        ("Seq_Classify", stage(DISCONNECTED, 6)),
    ],
}


def status_after(s, name, predicate, timeout, start):
    """The first status line of the screen after log line start that predicate takes: (time, text)."""
    prefix = "vorne: status %s: " % name
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        for t, line in s.log.timed()[start:]:
            if line.startswith(prefix) and predicate(line[len(prefix):]):
                return t, line[len(prefix):]
        time.sleep(0.05)
    return None, None


def last_status(s, name):
    prefix = "vorne: status %s: " % name
    texts = [l[len(prefix):] for l in s.log.snapshot() if l.startswith(prefix)]
    return texts[-1] if texts else None


def silence(s, on):
    s.sim.command("silent auc %s" % ("on" if on else "off"))
    state = "on" if on else "off"
    if not s.wait_sim(lambda l: "done 'silent auc %s'" % state in l, 10):
        raise Failure("the simulator did not take 'silent auc %s'" % state)


def wait_notice(s, name, mark, what):
    t0 = time.monotonic()
    said, text = status_after(s, name, lambda t: t.startswith(NOTICE), NOTICE_LIMIT_S, mark)
    if said is None:
        raise Failure("%s: %s kept %r on a silent board" % (name, what, last_status(s, name)))
    return text, said - t0


def visit(s, name, go, figures):
    go(s)
    end = time.monotonic() + 30
    while last_status(s, name) is None:  # the first application screen is shown already
        if time.monotonic() > end:
            raise Failure("%s: no status line after it was chosen" % name)
        time.sleep(0.05)
    # A run, where Start runs one without more set-up (a sequence DMM screen needs its test types).
    mark = len(s.log.snapshot())
    s.press(START)
    running = status_after(s, name, lambda t: "Running" in t, 3, mark)[0] is not None
    time.sleep(RUN_S)

    mark = len(s.log.snapshot())
    silence(s, True)
    text, took = wait_notice(s, name, mark, "a run" if running else "the idle screen")
    figures.append("%s: %r %.1f s after the board fell silent%s" % (name, text, took, " during a run" if running else ""))

    mark = len(s.log.snapshot())
    silence(s, False)
    t0 = time.monotonic()
    back, text = status_after(s, name, lambda t: not t.startswith(NOTICE), RECOVER_LIMIT_S, mark)
    if back is None:
        raise Failure("%s: the screen did not recover once the board answered: %r" % (name, last_status(s, name)))
    figures.append("%s: back to %r %.1f s after the board answered" % (name, text, back - t0))

    # Silent again, and known to be so: the program is told to end.
    mark = len(s.log.snapshot())
    silence(s, True)
    wait_notice(s, name, mark, "the screen")


def quit_ms(vorne):
    lines = vorne.log.timed()
    asked = next((t for t, l in lines if l.startswith("vorne: asked to quit")), None)
    ended = next((t for t, l in lines if l.startswith("vorne: message loop ended")), None)
    return round((ended - asked) * 1000) if asked and ended else None


def main():
    vorne_path, boardsim, group = sys.argv[1], sys.argv[2], sys.argv[3]
    pictures = fresh_pictures(os.environ.get("VORNE_TEST_OUT") or sys.argv[4], "silent_screens_" + group)
    failures, figures = [], []
    vorne = sim = None
    for name, go in SCREENS[group]:
        shots = os.path.join(pictures, name)
        os.makedirs(shots, exist_ok=True)
        sim = BoardSim(boardsim)
        with tempfile.TemporaryDirectory(prefix="vorne-e2e-") as root:
            vorne = Vorne(vorne_path, root, sim, ["--select-pair", "4-5", "--trace-ui", "--screenshots", shots, "5"])
            s = Session(sim, vorne, shots)
            try:
                s.expect(r"^vorne: application screen painted", "application screen", 90)
                if not s.wait_sim(lambda l: PAIR_4_5.match(l), 20):
                    raise Failure("pair 4-5 was not selected on the analog board")
                visit(s, name, go, figures)
            except Failure as e:
                failures.append(str(e))
            vorne.finish(failures)
        sim.stop()
        took = quit_ms(vorne)
        figures.append("%s: the quit on a silent board ended the message loop in %s ms" % (name, took))
        if took is None or took > QUIT_LIMIT_MS:
            failures.append("%s: the quit took %s ms (limit %d)" % (name, took, QUIT_LIMIT_MS))
        if failures:
            break
    print("\n".join(figures))
    return report(failures, vorne, sim, "every %s test screen told of the silent board, recovered and quit "
                  "in time" % group, 40)


if __name__ == "__main__":
    sys.exit(main())
