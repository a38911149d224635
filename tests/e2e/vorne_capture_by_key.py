#!/usr/bin/env python3
"""The screen capture with the real programs: vorne-boardsim on pseudo-terminals, vorne offscreen on a
fresh device root. The simulator presses the two capture keys (38, 39); a BMP must appear in the device
root's USB folder. It is read here with nothing but the standard library: a 54-byte header, 800 x 600,
24 bits, bottom-up rows of blue, green, red; its pixels must equal the program's own grab of that
capture (the PPM that vorne's --screenshots hook saves). Then vorne is asked to quit and must end
cleanly.

usage: vorne_capture_by_key.py VORNE VORNE-BOARDSIM OUT-DIR"""

import glob
import os
import shutil
import struct
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from vorne_e2e import BoardSim, Vorne, deadline, report  # noqa: E402

WIDTH, HEIGHT = 800, 600
FILE_SIZE = 54 + WIDTH * HEIGHT * 3


def read_bmp(path):
    """(width, height, bits, rows top-down as bytes of R, G, B) or raises ValueError."""
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 54 or data[:2] != b"BM":
        raise ValueError("not a BMP")
    size, _, offset = struct.unpack_from("<IIi", data, 2)
    hsize, width, height, planes, bits, compression, image_size = struct.unpack_from("<IiiHHII", data, 14)
    if size != len(data) or offset != 54 or hsize != 40 or planes != 1 or compression != 0:
        raise ValueError("header: size %d/%d offset %d hsize %d planes %d compression %d" %
                         (size, len(data), offset, hsize, planes, compression))
    if bits != 24 or height <= 0:
        raise ValueError("bits %d height %d" % (bits, height))
    stride = (width * 3 + 3) & ~3
    if image_size not in (0, stride * height) or len(data) != 54 + stride * height:
        raise ValueError("pixel data of %d bytes" % (len(data) - 54))
    rows = []
    for y in range(height - 1, -1, -1):  # bottom-up on disk
        row = data[54 + y * stride:54 + y * stride + width * 3]
        rgb = bytearray(len(row))
        rgb[0::3], rgb[1::3], rgb[2::3] = row[2::3], row[1::3], row[0::3]
        rows.append(bytes(rgb))
    return width, height, bits, rows


def read_ppm(path):
    """(width, height, rows top-down as RGB bytes) of a binary 8-bit PPM."""
    with open(path, "rb") as f:
        data = f.read()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at)
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    at += 1
    if fields[0] != b"P6" or fields[3] != b"255":
        raise ValueError("not an 8-bit binary PPM")
    width, height = int(fields[1]), int(fields[2])
    return width, height, [data[at + y * width * 3:at + (y + 1) * width * 3] for y in range(height)]


def main():
    vorne_path, boardsim = sys.argv[1], sys.argv[2]
    out = os.environ.get("VORNE_TEST_OUT") or sys.argv[3]
    os.makedirs(out, exist_ok=True)
    failures = []
    sim = BoardSim(boardsim)
    with tempfile.TemporaryDirectory(prefix="vorne-e2e-") as root, \
            tempfile.TemporaryDirectory(prefix="vorne-e2e-shots-") as shots:
        vorne = Vorne(vorne_path, root, sim, ["--screenshots", shots])
        usb = os.path.join(root, "USB")
        if not vorne.painted():
            failures.append("no application screen within 90 s")
        elif glob.glob(os.path.join(usb, "*")):
            failures.append("the USB folder was not empty before the capture")
        else:
            sim.press(38)
            sim.press(39)
            if not sim.log.wait_for(lambda l: "done 'key 39'" in l, 10):
                failures.append("the simulator did not press the keys")
            grab = os.path.join(shots, "capture_grab.ppm")
            until = deadline(30)
            bmps = []
            while time.monotonic() < until:
                bmps = glob.glob(os.path.join(usb, "*"))
                if (len(bmps) == 1 and os.path.getsize(bmps[0]) == FILE_SIZE and os.path.exists(grab)
                        and os.path.getsize(grab) >= WIDTH * HEIGHT * 3):
                    break
                time.sleep(0.1)
            time.sleep(0.5)  # nothing may follow the complete file
            bmps = glob.glob(os.path.join(usb, "*"))
            if len(bmps) != 1 or not bmps[0].lower().endswith(".bmp"):
                failures.append("expected one BMP in the USB folder, found %s" % bmps)
            elif not os.path.exists(grab):
                failures.append("the program's grab of the capture was not saved")
            else:
                shutil.copy(bmps[0], os.path.join(out, "capture.bmp"))
                try:
                    width, height, bits, rows = read_bmp(bmps[0])
                    gw, gh, grows = read_ppm(grab)
                    if (width, height, bits) != (WIDTH, HEIGHT, 24):
                        failures.append("BMP is %d x %d x %d" % (width, height, bits))
                    elif (gw, gh) != (WIDTH, HEIGHT):
                        failures.append("the grab is %d x %d" % (gw, gh))
                    else:
                        bad = [y for y in range(HEIGHT) if rows[y] != grows[y]]
                        if bad:
                            failures.append("%d rows differ from the grab, first %d" % (len(bad), bad[0]))
                        colours = {rows[y][x * 3:x * 3 + 3] for y in range(0, HEIGHT, 20)
                                   for x in range(0, WIDTH, 20)}
                        if len(colours) < 4:
                            failures.append("the capture is nearly blank (%d colours)" % len(colours))
                except ValueError as e:
                    failures.append("BMP: %s" % e)
        vorne.finish(failures)
    sim.stop()
    return report(failures, vorne, sim,
                  "keys 38, 39: one 800 x 600 x 24 BMP in the USB folder, equal to the program's grab")


if __name__ == "__main__":
    sys.exit(main())
