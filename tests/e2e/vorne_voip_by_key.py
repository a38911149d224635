#!/usr/bin/env python3
"""The VoIP screens from the front panel with the real programs: vorne-boardsim on pseudo-terminals,
vorne offscreen on a device root of its own whose CF card holds a capture file, dialogs and menus told
on stderr (--trace-ui). The launcher (Manual tab, "VoIP Analysis") is reached by keys, then the
analyzer ("ReRU Zovi+"), where the Start key runs the capture file chosen beforehand (the
--pcap-choice hook stands for the "Open PCAP File" chooser). The analyzer's stream count at the run's end must be
tshark's count of the same file's streams, grouped the analyzer's way.

usage: vorne_voip_by_key.py VORNE VORNE-BOARDSIM TSHARK-STREAMS-SCRIPT OUT-DIR"""

import os
import re
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from vorne_e2e import BoardSim, Vorne, deadline, fresh_pictures, report  # noqa: E402
from vorne_job_by_key import DOWN, MANUAL_TAB, START, Failure, Session  # noqa: E402

VOIP_LAUNCHER = [DOWN] * 9
VOIP_ANALYZER = [DOWN] * 10


def frame(src, dst, sport, dport, payload, proto=17):
    """An Ethernet II frame with IPv4 and UDP (or TCP) before the payload."""
    transport = struct.pack(">HHHH", sport, dport, 8 + len(payload), 0) if proto == 17 else \
        struct.pack(">HHIIBBHHH", sport, dport, 0, 0, 0x50, 0x18, 0, 0, 0)
    ip = struct.pack(">BBHHHBBH4s4s", 0x45, 0, 20 + len(transport) + len(payload), 0, 0, 64, proto, 0,
                     bytes(src), bytes(dst))
    return bytes(range(0x10, 0x16)) + bytes(range(0x20, 0x26)) + b"\x08\x00" + ip + transport + payload


def write_capture(path):
    """A call: RTP both ways for 3 s at 50 packets/s, SIP, DNS and HTTP beside it."""
    records = []
    a, b, dns, web = [10, 0, 0, 1], [10, 0, 0, 2], [10, 0, 0, 53], [10, 0, 0, 80]
    records.append((0.0, frame(a, b, 5060, 5060, b"INVITE sip:x SIP/2.0\r\n")))
    records.append((0.001, frame(b, a, 5060, 5060, b"SIP/2.0 200 OK\r\n")))
    records.append((0.002, frame(a, dns, 40500, 53, b"\x12\x34\x01\x00")))
    records.append((0.003, frame(dns, a, 53, 40500, b"\x12\x34\x81\x80")))
    records.append((0.004, frame(a, web, 41000, 80, b"GET / HTTP/1.1\r\n", proto=6)))
    for n in range(150):
        rtp = bytes([0x80, 0]) + struct.pack(">HII", n, n * 160, 1234) + bytes(160)
        records.append((0.01 + n * 0.02, frame(a, b, 40000, 40002, rtp)))
        records.append((0.011 + n * 0.02, frame(b, a, 40002, 40000, rtp)))
    with open(path, "wb") as f:
        f.write(struct.pack("<IHHiIII", 0xA1B2C3D4, 2, 4, 0, 0, 65535, 1))
        for t, data in records:
            sec = 1000 + int(t)
            usec = int(round((t - int(t)) * 1e6))
            f.write(struct.pack("<IIII", sec, usec, len(data), len(data)) + data)


def wait_all(s, patterns, timeout):
    """Every pattern matched by a line after the last one expected; the mark moves past them all."""
    end = deadline(timeout)
    while time.monotonic() < end:
        lines = s.log.snapshot()
        found = [next((i for i in range(s.mark, len(lines)) if re.match(p, lines[i])), None) for p in patterns]
        if all(i is not None for i in found):
            s.mark = max(found) + 1
            return
        time.sleep(0.05)
    raise Failure("not all of %s within %d s" % (patterns, timeout))


def run(s, capture, streams_script):
    # The launcher: reached, shown, and left as it stands (its program is not on this device).
    s.menu(MANUAL_TAB, VOIP_LAUNCHER)
    wait_all(s, [r"^vorne: menu levels 0$", r".*DlgManualVoIP shown"], 30)
    # The analyzer; the Start key runs the chosen file.
    s.menu(MANUAL_TAB, VOIP_ANALYZER)
    # The key waits for both the menu gone and the analyzer shown, which come in either order.
    wait_all(s, [r"^vorne: menu levels 0$", r".*DlgManualVoIPPlus shown"], 30)
    # A key pressed as the menu's last event is handled may find the menu still tracked and be
    # dropped: pressed again until the analyzer tells it has it.
    for attempt in range(5):
        s.press(START)
        try:
            s.expect(r".*DlgManualVoIPPlus Start key: Load File", "the Start key on the analyzer", again_after=10)
            break
        except Failure:
            if attempt == 4:
                raise
    m = s.expect(r".*DlgManualVoIPPlus run ended: (\d+) packets, (\d+) streams listed", "the replay's end", 60)
    packets, listed = int(m.group(1)), int(m.group(2))
    out = subprocess.run([sys.executable, streams_script, "streams", capture], capture_output=True, text=True,
                         timeout=120)
    expected = len([l for l in out.stdout.splitlines() if l.strip()])
    if packets != 305:
        raise Failure("the replay saw %d packets, not the file's 305" % packets)
    if listed != expected:
        raise Failure("%d streams on screen, tshark groups %d" % (listed, expected))
    print("replayed %d packets; %d streams on screen, as tshark groups them" % (packets, listed))


def main():
    vorne_path, boardsim, streams_script = sys.argv[1], sys.argv[2], sys.argv[3]
    out = os.environ.get("VORNE_TEST_OUT") or sys.argv[4]
    pictures = fresh_pictures(out, "voip_by_key")
    if subprocess.run(["sh", "-c", "command -v tshark"], capture_output=True).returncode != 0:
        print("skipped: tshark is not installed")
        return 0
    failures = []
    sim = BoardSim(boardsim)
    with tempfile.TemporaryDirectory(prefix="vorne-e2e-") as root:
        os.makedirs(os.path.join(root, "CF"))
        capture = os.path.join(root, "CF", "1call.pcap")
        write_capture(capture)
        vorne = Vorne(vorne_path, root, sim, ["--trace-ui", "--pcap-choice", "\\CF\\1call.pcap",
                                              "--screenshots", pictures, "5"])
        s = Session(sim, vorne, pictures)
        try:
            s.expect(r"^vorne: application screen painted", "application screen", 90)
            run(s, capture, streams_script)
        except Failure as e:
            failures.append(str(e))
        vorne.finish(failures)
    sim.stop()
    return report(failures, vorne, None, None)


if __name__ == "__main__":
    sys.exit(main())
