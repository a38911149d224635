#!/usr/bin/env python3
"""The front-panel knob on the side panels' sliders, with the real programs: vorne-boardsim on
pseudo-terminals, vorne offscreen on a device root of its own with a USB stick, menus told on stderr
(--trace-ui). Every step is a simulator key press or knob report:
- System > Backlight by key; the knob turned one way: the SMC gets a backlight set-up one level down per
  three knob steps (32: the level), turned the other way: one level up;
- the board's line bias switched on (DC 128) by the simulator; Line Bias by its key (B); the knob turned:
  the analog board gets a DC bias set-up a level up per four knob steps (24: mode 1, the level).
Before and after each turn the screen is taken by the screen-capture keys: the side panel's picture
changes with the slider. The pictures are saved as knob_*.png.

usage: vorne_knob_by_key.py VORNE VORNE-BOARDSIM OUT-DIR"""

import glob
import os
import re
import struct
import sys
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from vorne_e2e import deadline  # noqa: E402
from vorne_job_by_key import DOWN, Failure, by_key  # noqa: E402

SYSTEM_TAB, LINE_BIAS_KEY = 37, 14
BACKLIGHT = [DOWN] * 3  # Power, Touch Screen, Backlight
CAPTURE = [38, 39]
BACKLIGHT_SET = re.compile(r"^\d+\.\d+ SMC <- 20 \(1\) ([0-9A-F]{2})")
BIAS_SET = re.compile(r"^\d+\.\d+ AUC <- 18 \(7\) ([0-9A-F]{2}) ([0-9A-F]{2})")
BIAS_REPORT = re.compile(r"^\d+\.\d+ AUC -> 19 \(7\) 01 80")
# The side panels stand right of the 658-pixel main pane of the 800 x 600 screen.
PANEL_LEFT, WIDTH, HEIGHT = 658, 800, 600


def read_ppm(path):
    """The pixels of a binary 800 x 600 PPM as rows of bytes."""
    with open(path, "rb") as f:
        data = f.read()
    fields, at = [], 0
    while len(fields) < 4:  # P6, width, height, maximum; then one blank
        while data[at:at + 1].isspace():
            at += 1
        start = at
        while not data[at:at + 1].isspace():
            at += 1
        fields.append(data[start:at])
    if fields[0] != b"P6" or int(fields[1]) != WIDTH or int(fields[2]) != HEIGHT:
        raise Failure("%s is not an %d x %d picture" % (path, WIDTH, HEIGHT))
    pixels = data[at + 1:]
    return [pixels[y * WIDTH * 3:(y + 1) * WIDTH * 3] for y in range(HEIGHT)]


def write_png(rows, path):
    """The rows of RGB pixels as a PNG file, for a person to look at."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    raw = b"".join(b"\0" + row for row in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def side_panel_changed(before, after):
    return any(b[PANEL_LEFT * 3:] != a[PANEL_LEFT * 3:] for b, a in zip(before, after))


class Knob:
    def __init__(self, s, root):
        self.s, self.usb, self.captures = s, os.path.join(root, "USB"), 0

    def capture(self, name):
        """The screen taken by the capture keys (its grab beside the pictures): its rows."""
        count = len(glob.glob(os.path.join(self.usb, "*")))
        self.s.press(*CAPTURE)
        end = deadline(15)
        while len(glob.glob(os.path.join(self.usb, "*"))) <= count:
            if time.monotonic() > end:
                raise Failure("the screen capture for %s wrote no picture" % name)
            time.sleep(0.1)
        rows = read_ppm(os.path.join(self.s.pictures, "capture_grab.ppm"))
        write_png(rows, os.path.join(self.s.pictures, "knob_%s.png" % name))
        return rows

    def turn(self, steps, pattern, what, timeout=10):
        """The knob turned by steps; the first frame matching pattern after it: its match."""
        before = len(self.s.sim_log.snapshot())
        self.s.sim.command("knob %d" % steps)
        found = []

        def seen(line):
            m = pattern.match(line)
            if m:
                found.append(m)
            return m is not None

        if not self.s.wait_sim(seen, timeout, before):
            raise Failure("the knob (%d) sent no %s" % (steps, what))
        return found[0]


def last_match(lines, pattern):
    for line in reversed(lines):
        m = pattern.match(line)
        if m:
            return m
    return None


def run(s, root):
    knob = Knob(s, root)

    # Backlight: the level the board holds, then six knob steps (two levels down) and three back (one up).
    s.menu(SYSTEM_TAB, BACKLIGHT)
    s.expect(r"^vorne: menu levels 0$", "the System menu's end")
    time.sleep(0.3)
    level = s.sim_log.snapshot()
    held = last_match(level, BACKLIGHT_SET)
    before = knob.capture("backlight_before")
    down = int(knob.turn(-6, BACKLIGHT_SET, "backlight set-up").group(1), 16)
    if held and down != int(held.group(1), 16) - 2:
        raise Failure("six knob steps set backlight %d, not %d" % (down, int(held.group(1), 16) - 2))
    after = knob.capture("backlight_after")
    if not side_panel_changed(before, after):
        raise Failure("the Backlight panel did not change with the knob")
    up = int(knob.turn(3, BACKLIGHT_SET, "backlight set-up").group(1), 16)
    if up != down + 1:
        raise Failure("three knob steps back set backlight %d, not %d" % (up, down + 1))
    print("backlight by knob: %s -> %d -> %d" % (int(held.group(1), 16) if held else "?", down, up))

    # Line Bias: the board's DC bias at 128 heard first, then the panel by its key and eight knob steps.
    reported = len(s.sim_log.snapshot())
    s.sim.command("bias dc 128")
    if not s.wait_sim(lambda l: BIAS_REPORT.match(l) is not None, 10, reported):
        raise Failure("the simulator sent no bias report")
    time.sleep(0.3)
    s.press(LINE_BIAS_KEY)
    time.sleep(0.5)
    before = knob.capture("line_bias_before")
    m = knob.turn(-8, BIAS_SET, "bias set-up")
    mode, dc = int(m.group(1), 16), int(m.group(2), 16)
    if (mode, dc) != (1, 130):
        raise Failure("the knob up set bias mode %d level %d, not DC 130" % (mode, dc))
    after = knob.capture("line_bias_after")
    if not side_panel_changed(before, after):
        raise Failure("the Line Bias panel did not change with the knob")
    print("line bias by knob: DC 128 -> %d" % dc)


def main():
    return by_key("knob_by_key", ["--trace-ui"], run,
                  "The knob moves the Backlight and Line Bias sliders: the boards' set-ups follow, the panels change")


if __name__ == "__main__":
    sys.exit(main())
