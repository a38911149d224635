"""What every end-to-end script shares: vorne-boardsim started on its pseudo-terminals, vorne started
offscreen on a device root and connected to it, their logs read on threads, and the clean end that
every run must show (exit status 0, "vorne: ended (0)", no sanitizer report)."""

import glob
import os
import signal
import subprocess
import threading
import time

SANITIZERS = ("AddressSanitizer", "runtime error:", "LeakSanitizer", "ThreadSanitizer")


# Every wait's deadline is a safety net only: a sanitized program on a busy machine may take many times
# as long as on a quiet one, so no wait gives up sooner than this.
SAFETY_NET_S = 180


def deadline(seconds):
    """The time a wait of `seconds` gives up at, never sooner than the safety net."""
    return time.monotonic() + max(seconds, SAFETY_NET_S)


class Reader:
    """Collects a stream's lines on a thread; wait_for polls them."""

    def __init__(self, stream):
        self.lines = []
        self.times = []  # time.monotonic() as each line came
        self.lock = threading.Lock()
        self.thread = threading.Thread(target=self._read, args=(stream,), daemon=True)
        self.thread.start()

    def _read(self, stream):
        for line in stream:
            with self.lock:
                self.lines.append(line.rstrip("\n"))
                self.times.append(time.monotonic())

    def snapshot(self):
        with self.lock:
            return list(self.lines)

    def timed(self):
        """The lines with the time each came."""
        with self.lock:
            return list(zip(self.times, self.lines))

    def wait_for(self, predicate, timeout, start=0):
        """Whether a line from `start` on meets the predicate before the deadline."""
        end = deadline(timeout)
        while time.monotonic() < end:
            if any(predicate(l) for l in self.snapshot()[start:]):
                return True
            time.sleep(0.05)
        return any(predicate(l) for l in self.snapshot()[start:])


def _terminate(proc, timeout):
    """SIGTERM, then a kill after timeout seconds; the exit status or "killed"."""
    proc.send_signal(signal.SIGTERM)
    try:
        return proc.wait(timeout)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
        return "killed"


class BoardSim:
    """vorne-boardsim with its ports read from its first three lines. With commands, its command input
    is open (key presses and state changes); with log, its frame log is read."""

    def __init__(self, program, args=("--log", "--commands")):
        args = list(args)
        commands, logged = "--commands" in args, "--log" in args
        self.proc = subprocess.Popen([program] + args,
                                     stdin=subprocess.PIPE if commands else subprocess.DEVNULL,
                                     stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE if logged else subprocess.DEVNULL,
                                     text=True, bufsize=1)
        self.ports = {}
        for _ in range(3):
            key, _, value = self.proc.stdout.readline().strip().partition(": ")
            self.ports[key] = value
        self.log = Reader(self.proc.stderr) if logged else None

    def command(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def press(self, code):
        self.command("key %d" % code)

    def tail(self, n):
        return "\n".join(self.log.snapshot()[-n:]) if self.log else ""

    def stop(self):
        _terminate(self.proc, 10)


class Vorne:
    """vorne offscreen on root, connected to the simulator's ports, with more arguments after them."""

    def __init__(self, program, root, sim, args=()):
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        self.proc = subprocess.Popen([program, "-platform", "offscreen", "--root", root,
                                      "--com6", sim.ports["COM6"], "--com7", sim.ports["COM7"],
                                      "--audio", sim.ports["Audio"]] + list(args),
                                     stderr=subprocess.PIPE, stdout=subprocess.DEVNULL, env=env, text=True)
        self.log = Reader(self.proc.stderr)
        self.text = ""
        self.asked_at = None  # time.monotonic() as finish() sent the host's ask

    def painted(self, timeout=90):
        return self.log.wait_for(lambda l: "application screen painted" in l, timeout)

    def finish(self, failures, timeout=30):
        """Asks vorne to quit and adds what was not a clean end to failures; the log as text."""
        self.asked_at = time.monotonic()
        rc = _terminate(self.proc, timeout)
        self.log.thread.join(5)
        self.text = "\n".join(self.log.snapshot())
        if "vorne: ended (0)" not in self.text:
            failures.append("vorne did not report a clean end")
        failures.extend(_sanitizer_reports(self.text))
        if rc != 0:
            failures.append("exit status %s" % rc)
        return self.text

    def quit_ms(self):
        """From the host's ask (the signal finish() sent) to the message loop's end, or to the end's bound
        where that came first; None where neither came. The time runs from the signal, not from the
        program's "asked to quit": a UI thread still busy when the bound runs out never says that line,
        and the bound is what ends the process then."""
        ended = next((t for t, l in self.log.timed() if l.startswith("vorne: message loop ended") or
                      "the process goes now" in l), None)
        return round((ended - self.asked_at) * 1000) if self.asked_at and ended else None

    def kill(self, failures):
        """The program dies without a word (no stop, no restore); only a sanitizer report fails."""
        self.proc.kill()
        self.proc.wait(30)
        self.log.thread.join(5)
        self.text = "\n".join(self.log.snapshot())
        failures.extend(_sanitizer_reports(self.text))
        return self.text


def fresh_pictures(out, name):
    """The folder out/name for a run's screenshots, made if missing and without the last run's PNGs."""
    pictures = os.path.join(out, name)
    os.makedirs(pictures, exist_ok=True)
    for old in glob.glob(os.path.join(pictures, "*.png")):
        os.remove(old)
    return pictures


def _sanitizer_reports(text):
    return ["sanitizer report: " + bad for bad in SANITIZERS if bad in text]


def report(failures, vorne, sim, success, sim_lines=60):
    """Prints the logs and failures, or the success line; the exit status."""
    if failures:
        print((vorne.text if vorne else "")[-20000:])
        if sim:
            print(sim.tail(sim_lines))
        print("\n".join(failures))
        return 1
    if success:
        print(success)
    return 0
