#!/usr/bin/env python3
"""The NLJD screen from the front panel with the real programs: vorne-boardsim on pseudo-terminals, vorne
offscreen on a device root of its own with pair 4-5 selected, menus told on stderr (--trace-ui). The
Manual tab's NLJD item shows the screen, which sets the transmitter idle (command 32, flags 128) on
relays 4-5; the Start key transmits for both harmonics (flags 214) and asks for the readings (command
35); the key again stops the run and the transmitter goes idle. Then vorne must end cleanly.

usage: vorne_nljd_by_key.py VORNE VORNE-BOARDSIM OUT-DIR"""

import os
import re
import signal
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from vorne_dmm_by_key import SANITIZERS, Reader  # noqa: E402
from vorne_job_by_key import DOWN, MANUAL_TAB, START, Failure, Session  # noqa: E402

# The Manual menu's NLJD item from a menu just opened: Classify, DMM, Audio, RF Level, RF Spectrum,
# RF Antenna Level, NLJD.
NLJD_ITEM = [DOWN] * 7
SETUP = re.compile(r"^\d+\.\d+ AUC <- 20 \(7\) ([0-9A-F]{2}) 04 05")
QUERY = re.compile(r"^\d+\.\d+ AUC <- 23 \(0\)")


def setups(lines, start=0):
    return [int(m.group(1), 16) for m in (SETUP.match(l) for l in lines[start:]) if m]


def run(s):
    before = len(s.sim_log.snapshot())
    s.menu(MANUAL_TAB, NLJD_ITEM)
    if not s.wait_sim(lambda l: (SETUP.match(l) or [None, None])[1] == "80", 20, before):
        raise Failure("the NLJD screen did not set the transmitter idle on 4-5: %s"
                      % setups(s.sim_log.snapshot(), before))
    before = len(s.sim_log.snapshot())
    s.press(START)
    if not s.wait_sim(lambda l: (SETUP.match(l) or [None, None])[1] == "D6", 20, before):
        raise Failure("no set-up for both harmonics (214) after Start: %s" % setups(s.sim_log.snapshot(), before))
    if not s.wait_sim(lambda l: QUERY.match(l) is not None, 20, before):
        raise Failure("no reading query (35) during the run")
    running = len(s.sim_log.snapshot())
    s.press(START)
    if not s.wait_sim(lambda l: (SETUP.match(l) or [None, None])[1] == "80", 20, running):
        raise Failure("the transmitter was not set idle after Stop: %s" % setups(s.sim_log.snapshot(), running))


def main():
    vorne, boardsim = sys.argv[1], sys.argv[2]
    out = os.environ.get("VORNE_TEST_OUT") or sys.argv[3]
    pictures = os.path.join(out, "nljd_by_key")
    os.makedirs(pictures, exist_ok=True)
    failures = []
    sim = subprocess.Popen([boardsim, "--log", "--commands"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE, text=True, bufsize=1)
    ports = {}
    for _ in range(3):
        key, _, value = sim.stdout.readline().strip().partition(": ")
        ports[key] = value
    sim_log = Reader(sim.stderr)
    text = ""
    with tempfile.TemporaryDirectory(prefix="vorne-e2e-") as root:
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        proc = subprocess.Popen([vorne, "-platform", "offscreen", "--root", root, "--com6", ports["COM6"],
                                 "--com7", ports["COM7"], "--audio", ports["Audio"], "--select-pair", "4-5",
                                 "--trace-ui", "5"],
                                stderr=subprocess.PIPE, stdout=subprocess.DEVNULL, env=env, text=True)
        log = Reader(proc.stderr)
        s = Session(sim, sim_log, log, pictures)
        try:
            s.expect(r"^vorne: application screen painted", "application screen", 90)
            if not s.wait_sim(lambda l: re.match(r"^\d+\.\d+ AUC <- 14 \(2\) 04 05", l), 20):
                raise Failure("pair 4-5 was not selected on the analog board")
            run(s)
        except Failure as e:
            failures.append(str(e))
        proc.send_signal(signal.SIGTERM)
        try:
            rc = proc.wait(30)
        except subprocess.TimeoutExpired:
            proc.kill()
            rc = "killed"
        log.thread.join(5)
        text = "\n".join(log.snapshot())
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
        print("\n".join(sim_log.snapshot()[-40:]))
        print("\n".join(failures))
        return 1
    print("NLJD screen by the Manual tab; 214 set-ups and 35 queries after Start, idle after Stop")
    return 0


if __name__ == "__main__":
    sys.exit(main())
