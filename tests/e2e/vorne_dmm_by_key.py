#!/usr/bin/env python3
"""The operator's first measurement with the real programs: vorne-boardsim on pseudo-terminals, vorne
offscreen connected to it on a fresh device root with pair 4-5 selected. The simulator presses the
front-panel Start key (22): the analog board must see DMM requests (code 28) on relays 4 and 5. The
key again stops the test: the DMM requests end, the set-function requests and the polls (code 29)
alike. Then vorne is asked to quit and must end cleanly.

usage: vorne_dmm_by_key.py VORNE VORNE-BOARDSIM OUT-DIR"""

import os
import re
import signal
import subprocess
import sys
import tempfile
import threading
import time

DMM_SET = re.compile(r"^\d+\.\d+ AUC <- 1C \(\d+\) ([0-9A-F]{2}) ([0-9A-F]{2}) ([0-9A-F]{2})")
DMM_POLL = re.compile(r"^\d+\.\d+ AUC <- 1D \(")
SANITIZERS = ("AddressSanitizer", "runtime error:", "LeakSanitizer", "ThreadSanitizer")


class Reader:
    """Collects a stream's lines on a thread; wait_for polls them."""

    def __init__(self, stream):
        self.lines = []
        self.lock = threading.Lock()
        self.thread = threading.Thread(target=self._read, args=(stream,), daemon=True)
        self.thread.start()

    def _read(self, stream):
        for line in stream:
            with self.lock:
                self.lines.append(line.rstrip("\n"))

    def snapshot(self):
        with self.lock:
            return list(self.lines)

    def wait_for(self, predicate, timeout):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if any(predicate(l) for l in self.snapshot()):
                return True
            time.sleep(0.05)
        return False


def dmm_requests(lines, start=0):
    """(function byte, primary relay, secondary relay) of every DMM set request from index start."""
    out = []
    for line in lines[start:]:
        m = DMM_SET.match(line)
        if m:
            out.append(tuple(int(x, 16) for x in m.groups()))
    return out


def dmm_polls(lines, start=0):
    """The DMM poll requests from index start."""
    return [line for line in lines[start:] if DMM_POLL.match(line)]


def main():
    vorne, boardsim = sys.argv[1], sys.argv[2]
    out = os.environ.get("VORNE_TEST_OUT") or sys.argv[3]
    os.makedirs(out, exist_ok=True)
    failures = []
    sim = subprocess.Popen([boardsim, "--log", "--commands"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE, text=True, bufsize=1)
    ports = {}
    for _ in range(3):
        key, _, value = sim.stdout.readline().strip().partition(": ")
        ports[key] = value
    sim_log = Reader(sim.stderr)
    with tempfile.TemporaryDirectory(prefix="vorne-e2e-") as root:
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        proc = subprocess.Popen([vorne, "-platform", "offscreen", "--root", root, "--com6", ports["COM6"],
                                 "--com7", ports["COM7"], "--audio", ports["Audio"], "--select-pair", "4-5", "5"],
                                stderr=subprocess.PIPE, stdout=subprocess.DEVNULL, env=env, text=True)
        log = Reader(proc.stderr)

        def press(code):
            sim.stdin.write("key %d\n" % code)
            sim.stdin.flush()

        if not log.wait_for(lambda l: "application screen painted" in l, 90):
            failures.append("no application screen within 90 s")
        # The pair request of the hook reaches the board as code 20 (0x14) with relays 4 and 5.
        elif not sim_log.wait_for(lambda l: re.match(r"^\d+\.\d+ AUC <- 14 \(2\) 04 05", l), 20):
            failures.append("pair 4-5 was not selected on the analog board")
        else:
            before = len(sim_log.snapshot())
            press(22)
            if not sim_log.wait_for(lambda l: "done 'key 22'" in l, 5):
                failures.append("the simulator did not press the key")
            deadline = time.monotonic() + 20
            while time.monotonic() < deadline and not any(
                    p == 4 and s == 5 and f & 0x80 for f, p, s in dmm_requests(sim_log.snapshot(), before)):
                time.sleep(0.1)
            running = dmm_requests(sim_log.snapshot(), before)
            if not any(p == 4 and s == 5 and f & 0x80 for f, p, s in running):
                failures.append("no DMM request on relays 4-5 after Start: %s" % running[:5])
            # The polls follow once the reading has settled.
            sim_log.wait_for(lambda l: DMM_POLL.match(l) is not None, 20)
            press(22)
            time.sleep(3)  # the worker ends within its 3000 ms stop wait
            settled = len(sim_log.snapshot())
            time.sleep(2)
            if not dmm_polls(sim_log.snapshot(), before):
                failures.append("no DMM poll during the run: the check below would prove nothing")
            late = [r for r in dmm_requests(sim_log.snapshot(), settled) if r[0] & 0x80]
            if late:
                failures.append("DMM requests went on after Stop: %s" % late[:5])
            late_polls = dmm_polls(sim_log.snapshot(), settled)
            if late_polls:
                failures.append("DMM polls went on after Stop: %s" % late_polls[:5])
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
        print("\n".join(sim_log.snapshot()[-60:]))
        print("\n".join(failures))
        return 1
    print("DMM requests and polls on relays 4-5 after the Start key; none after the second press")
    return 0


if __name__ == "__main__":
    sys.exit(main())
