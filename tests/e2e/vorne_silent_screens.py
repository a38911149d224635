#!/usr/bin/env python3
"""Every test screen with boards that fall silent, with the real programs: vorne-boardsim on
pseudo-terminals (its command input silences a board: "silent smc|auc|pbx on|off"), vorne offscreen on
a device root of its own with pair 4-5 selected, menus and every new status line told on stderr
(--trace-ui), the screen saved as a PNG at each new status line. One table of screens, manual or
sequence as the first argument after the programs says, and of it the part PART/PARTS (every PARTS-th
screen from the PART-th), so that the parts run side by side. For each screen, two programs of its own,
the screen chosen by its menu, Start pressed where it runs (the DMM screens do not: the manual one
measures without a run, the sequence one needs its test types first) and the run proved by what stays of
it, its first measuring frame in the simulator's log (a short run's "Running" may be gone before anyone
looks), then:

- in the first, the analog board falls silent: the status line must say that the analog board does not
  answer, in place of "Running" or the idle state; the board answers again: the status line must come
  back by itself; then all three boards fall silent;
- in the second, the SMC and PBX boards fall silent while the analog board answers (the put-back it
  answers goes on to theirs);
- as soon as the simulator has taken that, the program is told to end (SIGTERM) while its run still
  goes on: the program must end, by its message loop or, where the UI thread was still busy, by the
  end's bound (the run's put-back and the screen's restore go unanswered and are bounded together), and
  cleanly. The time from the signal is printed; bench/silent_screen_times.py
  measures it against its goal on the release build.

Every wait is for the state the next step needs (the status line, a menu); one that gives up says what
it saw last. The figures are printed; the PNGs of each new status line are in
OUT-DIR/silent_screens_<group>_<part>/<screen>/<silent boards>.

usage: vorne_silent_screens.py VORNE VORNE-BOARDSIM manual|sequence PART/PARTS OUT-DIR"""

import os
import re
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from vorne_e2e import BoardSim, Vorne, deadline, fresh_pictures, report  # noqa: E402
from vorne_job_by_key import DOWN, ENTER, MANUAL_TAB, START, Failure, Session  # noqa: E402
from vorne_sequence_by_key import RIGHT, SEQUENCE_TAB, UP  # noqa: E402

NOTICE = "The analog board does not answer"
# A run whose set-up the silent board did not confirm ends and says so; the line gives way to NOTICE while
# the board counts as silent, and goes once the board answers again and confirms the set-up told again, or
# at the next run. The way back is then the set-up's, not the notice's: it is not looked for here.
RUN_ENDED = "The analog board did not confirm the set-up"
# The goal is 1 s (the run's put-back and the screen's restore are bounded together at 800 ms), measured
# by the benchmark; here only a quit that is not bounded at all fails, whatever the machine's load.
QUIT_SAFETY_NET_MS = 20000
# A silent board is known after eight unanswered frames and a second without a word from it; an idle
# screen sends little, the link's keep-alive then speaks after five quiet seconds.
NOTICE_LIMIT_S = 12
RECOVER_LIMIT_S = 10
SCREEN_LIMIT_S = 30
# Start is answered at once, "Running" or, while the board work before it is still under way, "Waiting for
# the boards"; the run's first measuring frame follows once that work is done.
RUN_LIMIT_S = 30
STARTED = ("Running", "Waiting for the boards")
# The boards silent at each program's quit; with the analog board among them, its notice comes first.
QUITS = (("auc", "smc", "pbx"), ("smc", "pbx"))


# A screen's choice goes by keys; its attribute taps is the same choice for a finger: the tab and, per
# menu level, (the entry's index, the level's entry count), separators counted.
MANUAL_ENTRIES, SEQUENCE_ENTRIES, STAGES, STAGE_ENTRIES = 15, 13, 5, 8
STAGE_SEPARATOR = 5  # the line before each stage's FDR, which the keys pass over


def manual(downs):
    def go(s):
        s.menu(MANUAL_TAB, [DOWN] * downs)
    go.taps = ("Manual", [(downs - 1, MANUAL_ENTRIES)])
    return go


def stage(stage_downs, item_downs):
    """Sequence > Stage > the stage (On-hook + stage_downs) > its item (DMM + item_downs)."""
    def go(s):
        s.open_menu(SEQUENCE_TAB)
        s.press(UP, RIGHT)  # the first Up lands on the last item, the Stage sub-menu
        s.expect(r"^vorne: menu levels 2$", "Stage menu")
        s.press(*([DOWN] * stage_downs + [RIGHT]))
        s.expect(r"^vorne: menu levels 3$", "stage's menu")
        s.press(*([DOWN] * item_downs + [ENTER]))
    item = item_downs + (item_downs >= STAGE_SEPARATOR)
    go.taps = ("Sequence", [(SEQUENCE_ENTRIES - 1, SEQUENCE_ENTRIES), (stage_downs, STAGES), (item, STAGE_ENTRIES)])
    return go


DISCONNECTED, OPEN_CIRCUIT = 2, 3
# The first frame a run of the screen sends to measure (board, command), which the screen's set-up does
# not send; None for a screen not started here.
DC_QUERY, PAIR, TRANSMITTER, SPECTRUM, RF_LEVEL, SWEEP = 0x1D, 0x14, 0x20, 0x2C, 0x34, 0x30
SCREENS = {
    "manual": [
        ("Manual_Classify", manual(1), ("AUC", SWEEP)),
        ("Manual_DMM", manual(2), None),
        ("Manual_Audio", manual(3), ("AUC", DC_QUERY)),  # "Read DC Voltage While Testing", on by default
        ("Manual_RF_Level", manual(4), ("AUC", RF_LEVEL)),
        ("Manual_RF_Spectrum", manual(5), ("AUC", SPECTRUM)),
        ("Manual_Antenna", manual(6), ("AUC", RF_LEVEL)),
        ("Manual_NLJD", manual(7), ("AUC", TRANSMITTER)),
        ("Manual_FDR", manual(8), ("AUC", SWEEP)),
        ("Manual_Tracer", manual(11), ("AUC", TRANSMITTER)),  # the tracer's transmitter
    ],
    "sequence": [
        ("Seq_DMM", stage(OPEN_CIRCUIT, 0), None),
        ("Seq_Audio", stage(OPEN_CIRCUIT, 1), ("AUC", PAIR)),
        ("Seq_RF_Spectrum", stage(OPEN_CIRCUIT, 2), ("AUC", SPECTRUM)),
        ("Seq_RF_Level", stage(OPEN_CIRCUIT, 3), ("AUC", RF_LEVEL)),
        ("Seq_Antenna", stage(OPEN_CIRCUIT, 4), ("AUC", RF_LEVEL)),
        ("Seq_FDR", stage(OPEN_CIRCUIT, 5), ("AUC", SWEEP)),
        ("Seq_NLJD", stage(OPEN_CIRCUIT, 6), ("AUC", TRANSMITTER)),
        ("Seq_Classify", stage(DISCONNECTED, 6), ("AUC", SWEEP)),
    ],
}


def status_after(s, name, predicate, timeout, start):
    """The first status line of the screen after log line start that predicate takes: (time, text)."""
    prefix = "vorne: status %s: " % name
    end = deadline(timeout)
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


def silence(s, on, boards=("auc",)):
    state = "on" if on else "off"
    for board in boards:
        before = len(s.sim_log.snapshot())
        s.sim.command("silent %s %s" % (board, state))
        if not s.wait_sim(lambda l: "done 'silent %s %s'" % (board, state) in l, 10, before):
            raise Failure("the simulator did not take 'silent %s %s'" % (board, state))


def wait_notice(s, name, mark, what):
    t0 = time.monotonic()
    said, text = status_after(s, name, lambda t: t.startswith((NOTICE, RUN_ENDED)), NOTICE_LIMIT_S, mark)
    if said is None:
        raise Failure("%s: %s kept %r on a silent board" % (name, what, last_status(s, name)))
    return text, said - t0


def visit(s, name, go, measuring, boards, figures):
    go(s)
    started = time.monotonic()
    end = deadline(SCREEN_LIMIT_S)
    while last_status(s, name) is None:  # the first application screen is shown already
        if time.monotonic() > end:
            raise Failure("%s: no status line %d s after it was chosen; the last one: %r"
                          % (name, time.monotonic() - started, last_line(s, "vorne: status ")))
        time.sleep(0.05)
    running = measuring is not None and start(s, name, measuring)
    if "auc" in boards:
        notice_and_back(s, name, running, figures)
    # The boards fall silent; the program is told to end as soon as the simulator has taken that.
    silence(s, True, boards)
    return running


def notice_and_back(s, name, running, figures):
    mark = len(s.log.snapshot())
    silence(s, True)
    text, took = wait_notice(s, name, mark, "a run" if running else "the idle screen")
    figures.append("%s: %r %.1f s after the board fell silent%s"
                   % (name, text, took, " during a run" if running else ""))
    if text.startswith(RUN_ENDED):
        silence(s, False)
        return

    mark = len(s.log.snapshot())
    silence(s, False)
    t0 = time.monotonic()
    back, text = status_after(s, name, lambda t: not t.startswith(NOTICE), RECOVER_LIMIT_S, mark)
    if back is None:
        raise Failure("%s: the screen did not recover once the board answered: %r" % (name, last_status(s, name)))
    figures.append("%s: back to %r %.1f s after the board answered" % (name, text, back - t0))


def start(s, name, measuring=None):
    """Start pressed once: the screen must answer that it runs (or waits for the boards to), and the run
    must send its first measuring frame (the screen's own in SCREENS unless given)."""
    measuring = measuring or next(m for group in SCREENS.values() for n, _go, m in group if n == name)
    mark, sim_mark = len(s.log.snapshot()), len(s.sim_log.snapshot())
    s.press(START)
    if status_after(s, name, lambda t: any(w in t for w in STARTED), RUN_LIMIT_S, mark)[0] is None:
        raise Failure("%s: Start not answered; the status line: %r" % (name, last_status(s, name)))
    board, command = measuring
    frame = re.compile(r"^\d+\.\d+ %s <- %02X " % (board, command))
    if not s.wait_sim(lambda l: frame.match(l) is not None, RUN_LIMIT_S, sim_mark):
        raise Failure("%s: no %s %02X frame after Start; the status line: %r"
                      % (name, board, command, last_status(s, name)))
    return True


def last_line(s, prefix):
    lines = [l for l in s.log.snapshot() if l.startswith(prefix)]
    return lines[-1] if lines else None


def main():
    vorne_path, boardsim, group, part = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4]
    index, parts = (int(n) for n in part.split("/"))
    run_name = "silent_screens_%s_%d" % (group, index)
    pictures = fresh_pictures(os.environ.get("VORNE_TEST_OUT") or sys.argv[5], run_name)
    failures, figures = [], []
    vorne = sim = None
    for name, go, measuring, boards in [screen + (boards,) for screen in SCREENS[group][index - 1::parts]
                                   for boards in QUITS]:
        shots = os.path.join(pictures, name, "-".join(boards))
        os.makedirs(shots, exist_ok=True)
        sim = BoardSim(boardsim)
        running = False
        with tempfile.TemporaryDirectory(prefix="vorne-e2e-") as root:
            vorne = Vorne(vorne_path, root, sim, ["--select-pair", "4-5", "--trace-ui", "--screenshots", shots, "5"])
            s = Session(sim, vorne, shots)
            try:
                s.painted_on_pair_4_5()
                running = visit(s, name, go, measuring, boards, figures)
            except Failure as e:
                failures.append(str(e))
            vorne.finish(failures)
        sim.stop()
        took = vorne.quit_ms()
        figures.append("%s: the quit right after %s fell silent%s ended the program %s ms after the signal"
                       % (name, "+".join(boards), " during a run" if running else "", took))
        if took is None or took > QUIT_SAFETY_NET_MS:
            failures.append("%s: the quit took %s ms (not bounded: over %d)" % (name, took, QUIT_SAFETY_NET_MS))
        if failures:
            break
    print("\n".join(figures))
    return report(failures, vorne, sim, "every %s test screen of part %s named the silent analog board and quit "
                  "in time right after all three boards, and the SMC and PBX alone, fell silent" % (group, part), 40)


if __name__ == "__main__":
    sys.exit(main())
