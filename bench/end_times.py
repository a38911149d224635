#!/usr/bin/env python3
"""How long the program's end takes, with the real programs (run by hand on the release build, never by
CI): vorne-boardsim on pseudo-terminals, vorne offscreen on a fresh device root (--trace-ui), one program
a run. Four ends, each with the card's syncs answering at once and held HOLD_MS (VORNE_TEST_SYNC_HOLD_MS:
each sync begun once the end was asked for waits that long first):
- quit: all three boards silenced, then SIGTERM; from the signal to the end of the process;
- power-off: Power by key, Yes by Enter; from the simulator's "done" for Enter to the end of the process;
- power-off, signal: the same, and SIGTERM once the SMC has the switch-off's command;
- quit, answering: SIGTERM with the boards answering.
Per end: the times (min, median, max) and how the process went (its orderly end, the end's bound, or a
second ask).

usage: end_times.py VORNE VORNE-BOARDSIM [RUNS] [HOLD_MS]
Two busy cores, as CI runs: for c in 0 1; do taskset -c $c sh -c 'while :; do :; done' & done; then
taskset -c 0,1 bench/end_times.py ..."""

import os
import signal
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from vorne_e2e import BoardSim, Vorne  # noqa: E402
from vorne_job_by_key import ENTER, Session  # noqa: E402

POWER = 50


def how_it_went(vorne):
    lines = vorne.log.snapshot()
    if any("asked to end again" in l for l in lines):
        return "second ask"
    if any("the end's bound ran out" in l for l in lines):
        return "bound"
    return "orderly"


def quit(s, vorne, silent):
    if silent:
        for board in ("smc", "auc", "pbx"):
            before = len(s.sim_log.snapshot())
            s.sim.command("silent %s on" % board)
            s.wait_sim(lambda l: "done 'silent %s on'" % board in l, 10, before)
    time.sleep(0.5)
    vorne.proc.send_signal(signal.SIGTERM)
    return time.monotonic()


def power_off(s, vorne, then_signal):
    sim_from = len(s.sim_log.snapshot())
    s.press(POWER)
    s.dialog("the power-off question")
    s.press(ENTER)
    yes = time.monotonic()
    if then_signal:
        s.wait_sim(lambda l: l.split(" <- ")[-1].startswith("26 ") and " SMC " in l, 10, sim_from)
        if vorne.proc.poll() is None:
            vorne.proc.send_signal(signal.SIGTERM)
    return yes


ENDS = (("quit, boards silent", lambda s, v: quit(s, v, True)),
        ("power-off", lambda s, v: power_off(s, v, False)),
        ("power-off, signal", lambda s, v: power_off(s, v, True)),
        ("quit, boards answering", lambda s, v: quit(s, v, False)))


def one(vorne_path, boardsim, end, hold):
    os.environ["VORNE_TEST_SYNC_HOLD_MS"] = str(hold)
    sim = BoardSim(boardsim)
    try:
        with tempfile.TemporaryDirectory(prefix="vorne-bench-") as root:
            vorne = Vorne(vorne_path, root, sim, ["--trace-ui"])
            s = Session(sim, vorne, None)
            s.expect(r"^vorne: application screen painted", "application screen", 90)
            since = end(s, vorne)
            vorne.proc.wait(120)
            took = time.monotonic() - since
            vorne.log.thread.join(5)
            return took, how_it_went(vorne)
    finally:
        sim.stop()


def main():
    vorne_path, boardsim = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    hold_ms = int(sys.argv[4]) if len(sys.argv) > 4 else 10000
    for hold in (0, hold_ms):
        for name, end in ENDS:
            results = [one(vorne_path, boardsim, end, hold) for _ in range(runs)]
            times = sorted(t for t, _ in results)
            hows = sorted(set(h for _, h in results))
            print("%-24s syncs held %5d ms: %4.0f / %4.0f / %4.0f ms (min / median / max of %d), by %s"
                  % (name, hold, times[0] * 1000, statistics.median(times) * 1000, times[-1] * 1000, runs,
                     ", ".join(hows)), flush=True)


if __name__ == "__main__":
    sys.exit(main())
