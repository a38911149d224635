#!/usr/bin/env python3
"""The menus under a finger, with the real programs: vorne serves its screen over VNC (as on the bench
with a touch panel) next to vorne-boardsim, and every step is a tap, a pointer press and release at the
screen's coordinates: Manual > NLJD; the Job menu with no job open, whose disabled entries stay put
under a tap and which a tap outside closes; Job > New Job; Sequence > Stage > Open Circuit > NLJD
through two sub-menus; Config > Line bias; System > About; the page selector's list. Where a menu's
entries are comes from the program's --trace-ui lines; screenshots are read back over VNC.

usage: vorne_menu_by_touch.py VORNE VORNE-BOARDSIM OUT-DIR"""

import os
import re
import socket
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from vorne_job_by_key import ENTER, ESCAPE, Failure, by_key  # noqa: E402
from vnc_screen import VncScreen  # noqa: E402

# The tabs along the bottom of the first layout: (3 + 132 i, 563), 124 x 34 (the last 134 wide).
TABS = {name: (65 + 132 * i, 580) for i, name in enumerate(["Job", "Sequence", "Manual", "Options", "Config"])}
TABS["System"] = (730, 580)
PAGE_SELECTOR = (730, 54)
ENTRY = re.compile(r"^vorne: menu level (\d+) entry (\d+) at (-?\d+),(-?\d+) (\d+)x(\d+)$")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


PORT = free_port()


class Touch:
    def __init__(self, session, port=PORT):
        self.s = session
        self.screen = VncScreen(port)

    def shoot(self, name):
        self.screen.save_png(os.path.join(self.s.pictures, "touch-" + name + ".png"))

    def level(self, level, entries):
        """Waits for the menu level to open; the centres of its entries, by index."""
        self.s.expect(r"^vorne: menu levels %d$" % level, "menu level %d" % level)
        centres = {}
        while len(centres) < entries:
            m = ENTRY.match(self.s.expect(ENTRY.pattern, "entries of menu level %d" % level).group(0))
            if int(m.group(1)) == level:
                x, y, w, h = (int(v) for v in m.groups()[2:])
                centres[int(m.group(2))] = (x + w // 2, y + h // 2)
        return centres

    def menu(self, tab, path, shot=None):
        """Taps the tab, then along path: (index, entry count of its level) for each level. The time the
        finger left the last entry."""
        self.screen.tap(*TABS[tab])
        for depth, (index, entries) in enumerate(path, start=1):
            centres = self.level(depth, entries)
            if shot and depth == len(path):
                self.shoot(shot)
            self.screen.tap(*centres[index])
        return time.monotonic()


def run(s, root):
    t = Touch(s)
    t.shoot("first-screen")

    # Manual > NLJD (seventh of fifteen entries).
    t.menu("Manual", [(6, 15)], "manual-menu")
    s.expect(r"^vorne: menu levels 0$", "the Manual menu closing")
    s.expect(r"^vorne: status Manual_NLJD: ", "the manual NLJD screen")
    t.shoot("manual-nljd")

    # The Job menu without a job: a tap on Job Notes (disabled) leaves it open; a tap outside, on the
    # Options tab, closes it and reaches nothing else.
    t.screen.tap(*TABS["Job"])
    centres = t.level(1, 8)
    t.screen.tap(*centres[5])
    t.shoot("job-menu-disabled-entries")
    t.screen.tap(*TABS["Options"])
    s.expect(r"^vorne: menu levels 0$", "the Job menu closing on a tap outside")

    # Job > New Job: the file browser; Escape on the front panel closes it.
    t.menu("Job", [(0, 8)])
    if s.dialog("New Job dialog") != 175:
        raise Failure("New Job did not open the file browser")
    t.shoot("new-job")
    s.press(ESCAPE)
    s.ended("end of the New Job dialog")

    # Sequence > Stage > Open Circuit > NLJD.
    t.menu("Sequence", [(12, 13), (3, 5), (7, 8)], "sequence-stage")
    s.expect(r"^vorne: menu levels 0$", "the Sequence menu closing")
    s.expect(r"^vorne: status Seq_NLJD: ", "the sequence NLJD screen")
    t.shoot("sequence-nljd")

    # Config > Line bias; System > About.
    t.menu("Config", [(1, 3)])
    s.expect(r"^vorne: menu levels 0$", "the Config menu closing")
    t.shoot("line-bias")
    t.menu("System", [(9, 10)], "system-menu")
    if s.dialog("About dialog") != 172:
        raise Failure("About did not open")
    t.shoot("about")
    s.press(ENTER)
    s.ended("end of the About dialog")

    # The page selector's list drops below the box.
    t.screen.tap(*PAGE_SELECTOR)
    t.shoot("page-selector")
    t.screen.tap(*PAGE_SELECTOR)
    t.screen.close()


def main():
    # The host's VNC platform keeps its screen buffers to the end of the process: not the program's leak.
    suppressions = os.path.join(tempfile.mkdtemp(prefix="vorne-lsan-"), "vnc.supp")
    with open(suppressions, "w") as f:
        f.write("leak:libqvnc.so\n")
    os.environ["LSAN_OPTIONS"] = ":".join(
        filter(None, [os.environ.get("LSAN_OPTIONS"), "suppressions=" + suppressions, "print_suppressions=0"]))
    return by_key("menu_by_touch", ["--trace-ui", "-platform", "vnc:size=800x600:port=%d" % PORT], run,
                  "Manual, Job, Sequence, Config and System menus and the page selector by touch")


if __name__ == "__main__":
    sys.exit(main())
