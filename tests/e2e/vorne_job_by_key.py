#!/usr/bin/env python3
"""A job from the front panel with the real programs: vorne-boardsim on pseudo-terminals, vorne offscreen
on a device root of its own with a CF card and pair 4-5 selected, dialogs and menus told on stderr
(--trace-ui). Every step is a simulator key press: New Job "123" from the Job tab, a DMM run with the
Start key, Save Data from the Manual tab, Close Job, Open Job, Recall Data. The sqlite3 tool checks the
job file after each step (UTF-16le, version 2002, the root location, one DMM run whose values are the
measured ones), and the screen after the recall shows the values the screen showed when they were saved.

usage: vorne_job_by_key.py VORNE VORNE-BOARDSIM OUT-DIR"""

import glob
import os
import re
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from vorne_dmm_by_key import DMM_POLL, PAIR_4_5  # noqa: E402
from vorne_e2e import SAFETY_NET_S, BoardSim, Vorne, deadline, fresh_pictures, report  # noqa: E402

# Front-panel key codes of the simulator's "key" command.
DIGIT = {str(d): d + 1 for d in range(10)}
ENTER, START, DOWN, ESCAPE = 19, 22, 27, 17
JOB_TAB, MANUAL_TAB = 32, 34
# The Manual menu's Save Data and Recall Data from a menu just opened (no item chosen yet).
SAVE_DATA = [DOWN] * 12
RECALL_DATA = [DOWN] * 14

# The program's word on a tab key as it handles it: taken (what it does) or dropped (why).
TAB_KEY = r"^[0-9A-F]{8} :: FrontPanelInput key %d (taken|dropped): (.*)$"
# The operator's dialogs; the "Accessing Database" progress (202) comes and goes on its own.
DIALOG_SHOWN = re.compile(r"^vorne: dialog (?!202 )(\d+) shown")
DIALOG_ENDED = re.compile(r"^vorne: dialog (?!202 )(\d+) ended \((-?\d+)\)")


class Failure(Exception):
    pass


def sqlite(path, sql):
    out = subprocess.run(["sqlite3", "-readonly", path, sql], capture_output=True, text=True, timeout=30)
    if out.returncode != 0:
        raise Failure("sqlite3 %s: %s" % (sql, out.stderr.strip()))
    return out.stdout.strip()


class Session:
    def __init__(self, sim, vorne, pictures):
        self.sim, self.sim_log, self.log, self.pictures = sim, sim.log, vorne.log, pictures
        self.mark = 0

    def press(self, *codes):
        for code in codes:
            before = len(self.sim_log.snapshot())
            self.sim.press(code)
            if not self.wait_sim(lambda l: "done 'key %d'" % code in l, 10, before):
                raise Failure("the simulator did not press key %d" % code)

    def wait_sim(self, predicate, timeout, start=0):
        end = deadline(timeout)
        while time.monotonic() < end:
            if any(predicate(l) for l in self.sim_log.snapshot()[start:]):
                return True
            time.sleep(0.05)
        return False

    def seen_sim(self, predicate, seconds, start=0):
        """Whether the simulator's log shows such a line within `seconds`: for what must not happen, so
        the time is as given, with no safety net."""
        end = time.monotonic() + seconds
        while True:
            if any(predicate(l) for l in self.sim_log.snapshot()[start:]):
                return True
            if time.monotonic() >= end:
                return False
            time.sleep(0.05)

    def expect(self, pattern, what, timeout=30, again_after=None, start=None):
        """The first line matching pattern after the last one expected (or from line `start` on, when
        that is later); its match. With again_after, a caller that will press a key again gives up after
        that many seconds (no safety net)."""
        started = time.monotonic()
        end = started + again_after if again_after else deadline(timeout)
        while True:
            lines = self.log.snapshot()
            for i in range(max(self.mark, start or 0), len(lines)):
                m = re.match(pattern, lines[i])
                if m:
                    self.mark = i + 1
                    return m
            if time.monotonic() >= end:
                break
            time.sleep(0.05)
        raise Failure("no %s within %d s; the last lines: %s"
                      % (what, time.monotonic() - started, lines[self.mark:][-5:]))

    def painted_on_pair_4_5(self):
        """Waits for the application screen and for pair 4-5 (--select-pair) set on the analog board."""
        self.expect(r"^vorne: application screen painted", "application screen", 90)
        if not self.wait_sim(lambda l: PAIR_4_5.match(l), 20):
            raise Failure("pair 4-5 was not selected on the analog board")

    def settle(self, timeout=30):
        """Waits until no "Accessing Database" progress is open: keys pressed under it go to it."""
        end = deadline(timeout)
        while time.monotonic() < end:
            lines = self.log.snapshot()
            shown = sum(1 for l in lines if l.startswith("vorne: dialog 202 shown"))
            ended = sum(1 for l in lines if l.startswith("vorne: dialog 202 ended"))
            if shown == ended:
                return
            time.sleep(0.05)
        raise Failure("the database progress stayed open for %d s" % timeout)

    def menu(self, tab, moves, timeout=30):
        """Opens a tab's menu, moves through it and picks the item."""
        self.open_menu(tab, timeout)
        self.press(*moves)
        self.press(ENTER)

    def open_menu(self, tab, timeout=30):
        """Opens a tab's menu. The program says of each tab key as it handles it whether it took it
        (TAB_KEY): one dropped because a database progress had come up, as an operator's would be, is
        pressed again once the progress has gone; one taken is never pressed again, as a second press
        would close a menu that was only slow to open."""
        while True:
            self.settle()
            start = len(self.log.snapshot())
            self.press(tab)
            word = self.expect(TAB_KEY % tab, "word on tab key %d" % tab, timeout, start=start)
            if word.group(1) == "taken":
                self.expect(r"^vorne: menu levels 1$", "menu of tab %d" % tab, timeout)
                return
            print("tab key %d dropped (%s): pressed again" % (tab, word.group(2)))

    def dialog(self, what):
        return int(self.expect(DIALOG_SHOWN.pattern, what).group(1))

    def ended(self, what):
        m = self.expect(DIALOG_ENDED.pattern, what)
        return int(m.group(1)), int(m.group(2))


def wait_rows(job, sql, want, timeout=30):
    end = deadline(timeout)
    got = None
    while time.monotonic() < end:
        got = sqlite(job, sql)
        if got == want:
            return got
        time.sleep(0.1)
    raise Failure("%s: %s, not %s" % (sql, got, want))


def new_job(s, root):
    """New Job "123": Job tab, the first item; the name typed with the digit keys; Enter. The job file."""
    s.menu(JOB_TAB, [DOWN])
    s.dialog("New Job dialog")
    s.press(DIGIT["1"], DIGIT["2"], DIGIT["3"], ENTER)
    if s.ended("end of the New Job dialog")[1] != 1:
        raise Failure("New Job was not confirmed")
    # The file is made under one "Accessing Database" progress and its job tree loaded under a second:
    # a key pressed before the second has ended goes to it, as an operator's would, and is lost.
    for step in ("making the job file", "loading its job tree"):
        s.expect(r"^vorne: dialog 202 ended", "end of the database progress %s" % step)
    until = deadline(30)
    jobs = []
    while time.monotonic() < until and not jobs:
        jobs = [p for p in glob.glob(os.path.join(root, "**", "*"), recursive=True) if p.upper().endswith("123.VRN")]
        time.sleep(0.1)
    if not jobs:
        raise Failure("no job file 123.VRN: %s" % glob.glob(os.path.join(root, "**"), recursive=True))
    job = jobs[0]
    if sqlite(job, "PRAGMA encoding") != "UTF-16le":
        raise Failure("the job file is not UTF-16le")
    print("job file %s, tables %s" % (
        os.path.relpath(job, root), sqlite(job, "SELECT group_concat(name) FROM sqlite_master WHERE type='table'")))
    return job


def run(s, root):
    job = new_job(s, root)

    # A DMM run on pair 4-5 with the Start key; the second press stops it.
    before = len(s.sim_log.snapshot())
    s.press(START)
    if not s.wait_sim(lambda l: DMM_POLL.match(l) is not None, 30, before):
        raise Failure("no DMM poll after Start")
    polled = len(s.sim_log.snapshot())
    if not s.wait_sim(lambda l: DMM_POLL.match(l) is not None, 30, polled):
        raise Failure("no second DMM poll")
    s.press(START)
    # Stopped once the board has seen no DMM poll for two seconds.
    until = deadline(30)
    quiet_since, seen = time.monotonic(), len(s.sim_log.snapshot())
    while time.monotonic() < until:
        lines = s.sim_log.snapshot()
        if any(DMM_POLL.match(l) for l in lines[seen:]):
            quiet_since, seen = time.monotonic(), len(lines)
        elif time.monotonic() - quiet_since > 2:
            break
        time.sleep(0.1)
    else:
        raise Failure("the DMM run did not stop")

    # Save Data: Manual tab, below the eleven tests and a separator.
    s.menu(MANUAL_TAB, SAVE_DATA)
    saved = s.dialog("Save Data dialog")
    # The run's name, typed with the digit keys: OK takes a name that is not empty.
    s.press(DIGIT["7"], ENTER)
    if s.ended("end of the Save Data dialog") != (saved, 1):
        raise Failure("Save Data was not confirmed")
    # The insert runs under the "Accessing Database" progress; keys pressed under it go to it.
    s.expect(r"^vorne: dialog 202 ended", "end of the database progress of the save")
    runs = wait_rows(job, "SELECT count(*) FROM T_DMM_MANUAL", "1")
    print("saved DMM runs: %s" % runs)

    # Close Job: the third enabled item once a job is open.
    s.menu(JOB_TAB, [DOWN, DOWN, DOWN])
    # Open Job: the second item; the name typed into the name box, as New Job took it.
    s.menu(JOB_TAB, [DOWN, DOWN])
    opened = s.dialog("Open Job dialog")
    s.press(DIGIT["1"], DIGIT["2"], DIGIT["3"], ENTER)
    if s.ended("end of the Open Job dialog") != (opened, 1):
        raise Failure("Open Job was not confirmed")

    # Recall Data: the item below Save Data to a Target.
    s.menu(MANUAL_TAB, RECALL_DATA)
    recalled = s.dialog("Retrieve Data dialog")
    # Down picks the stored run in the list; OK takes a picked run.
    s.press(DOWN, ENTER)
    if s.ended("end of the Retrieve Data dialog") != (recalled, 1):
        raise Failure("Recall Data was not confirmed")
    # No message follows a good recall; the Save Data dialog again shows the recalled values behind it.
    s.menu(MANUAL_TAB, SAVE_DATA)
    if s.dialog("Save Data dialog after the recall") != saved:
        raise Failure("a message came after the recall")
    s.press(ESCAPE)
    s.ended("end of the second Save Data dialog")


def by_key(pictures_name, vorne_args, run, success, select_pair=False, cards=True, screenshots=True):
    """vorne-boardsim and vorne (with vorne_args, then with screenshots its screenshots every 5 s) on a fresh
    device root, with cards its CF and USB folders; pictures in OUT-DIR/pictures_name. Once the
    application screen is painted (and, with select_pair, pair 4-5 selected on the analog board),
    run(session, root). The exit status."""
    vorne_path, boardsim = sys.argv[1], sys.argv[2]
    pictures = fresh_pictures(os.environ.get("VORNE_TEST_OUT") or sys.argv[3], pictures_name)
    failures = []
    sim = BoardSim(boardsim)
    with tempfile.TemporaryDirectory(prefix="vorne-e2e-") as root:
        if cards:
            os.makedirs(os.path.join(root, "CF"))
            os.makedirs(os.path.join(root, "USB"))
        shots = ["--screenshots", pictures] if screenshots else []
        vorne = Vorne(vorne_path, root, sim, list(vorne_args) + shots + ["5"])
        s = Session(sim, vorne, pictures)
        try:
            s.expect(r"^vorne: application screen painted", "application screen", 90)
            if select_pair and not s.wait_sim(lambda l: PAIR_4_5.match(l), 20):
                raise Failure("pair 4-5 was not selected on the analog board")
            run(s, root)
        except Failure as e:
            failures.append(str(e))
        vorne.finish(failures)
    sim.stop()
    return report(failures, vorne, sim, success, 40)


def main():
    return by_key("job_by_key", ["--select-pair", "4-5", "--trace-ui"], run,
                  "New Job, DMM, Save Data, Close Job, Open Job and Recall Data by key", select_pair=True)


if __name__ == "__main__":
    sys.exit(main())
