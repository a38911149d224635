"""What the boards were sent and answered, read from vorne-boardsim's frame log (--log: time, board, "<-"
to the board or "->" from it, code in hex, data length, the first data bytes), and the speaker keys
timed by it: bench/silent_screen_times.py uses them."""

import os
import re
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from vorne_job_by_key import Failure  # noqa: E402
from vorne_silent_screens import last_status  # noqa: E402

FRAME = re.compile(r"^(\d+\.\d+) (SMC|AUC|PBX) (<-|->) ([0-9A-F]{2}) \((\d+)\)((?: [0-9A-F]{2})*)")
SENT, ANSWERED = "<-", "->"
KEY_REPORT = 0x15  # a front-panel key the SMC tells (21), its code the data
VOLUME_SET, VOLUME_QUERY = 0x1C, 0x1D  # the SMC's speaker level (28, 29): 0 mutes
MODE_SELECT = 0x24  # the analog board's front-end mode (36): a screen's input path
# The speaker keys of the front panel, which the SMC sends; the FDR and line tracer screens take none.
MUTE, VOLUME_DOWN, VOLUME_UP = 47, 48, 49
NO_VOLUME_KEYS = ("Manual_FDR", "Manual_Tracer", "Seq_FDR")
# Each speaker key of --key, with the one that undoes it pressed next.
SPEAKER_KEYS = {"mute": (MUTE, MUTE), "volume-up": (VOLUME_UP, VOLUME_DOWN)}
MUTE_SUFFIX = " - MUTE"
WAIT_S = 30  # no figure here comes near it: a wait that reaches it is a fault to look at


def frames(s, since, board, codes, direction=None):
    """The frames from simulator log line since, of codes (None: all): (time read, the simulator's time,
    direction, code, data bytes). Between two frames the simulator's own times hold, not the times read:
    its log may come in bursts."""
    found = []
    for t, line in s.sim_log.timed()[since:]:
        if board not in line:
            continue
        m = FRAME.match(line)
        if (m and m.group(2) == board and (codes is None or int(m.group(4), 16) in codes)
                and direction in (None, m.group(3))):
            found.append((t, float(m.group(1)), m.group(3), int(m.group(4), 16), [int(b, 16) for b in m.group(6).split()]))
    return found


def frame_after(s, since, board, codes, direction, predicate, what, limit=WAIT_S):
    """(time read, the simulator's time) of the first such frame from simulator log line since whose data
    predicate takes."""
    end = time.monotonic() + limit
    while True:
        for t, sim_t, _, _, data in frames(s, since, board, codes, direction):
            if predicate(data):
                return t, sim_t
        if time.monotonic() > end:
            raise Failure("no %s within %d s" % (what, limit))
        time.sleep(0.005)


def status_line_after(s, name, predicate, since, what, limit=WAIT_S):
    """The time of the screen's first status line from program log line since that predicate takes."""
    prefix = "vorne: status %s: " % name
    end = time.monotonic() + limit
    while True:
        for t, line in s.log.timed()[since:]:
            if line.startswith(prefix) and predicate(line[len(prefix):]):
                return t
        if time.monotonic() > end:
            raise Failure("no %s within %d s; the status line: %r" % (what, limit, last_status(s, name)))
        time.sleep(0.005)


def speaker_settled(s, name, quiet_s=0.05):
    """Waits until the SMC has answered the last speaker frame it was sent and the screen's status line
    shows what it answered, a little after (the line is polled every 20 ms): whether it is muted. A key
    pressed then toggles what the operator sees, not a screen's own silencing still on its way."""
    end = time.monotonic() + WAIT_S
    while True:
        told = frames(s, 0, "SMC", (VOLUME_SET, VOLUME_QUERY))
        last = told[-1] if told else None
        muted = last is not None and last[4][:1] == [0]
        text = last_status(s, name)
        if (text is not None and (last is None or (last[2] == ANSWERED and time.monotonic() - last[0] > quiet_s))
                and (MUTE_SUFFIX in text) == muted):
            return muted
        if time.monotonic() > end:
            raise Failure("%s: the speaker did not settle: the SMC's last word %s, the status line %r"
                          % (name, last, text))
        time.sleep(0.005)


def speaker_key(s, name, code, press):
    """One speaker key once the speaker has settled: (what it did, seconds from the key (the simulator's
    "done" for it) to the status line showing it or None where the line does not change, seconds from
    the SMC telling the key to its receiving the level, in the simulator's own times)."""
    muted = speaker_settled(s, name)
    since, since_sim = len(s.log.snapshot()), len(s.sim_log.snapshot())
    sent = press(code)
    if code == MUTE:
        did, shows = ("unmute", False) if muted else ("mute", True)
    else:  # a volume key unmutes with its level; it shows only then
        did, shows = ("up" if code == VOLUME_UP else "down"), (False if muted else None)
    asked_mute = did == "mute"
    _, key_at = frame_after(s, since_sim, "SMC", (KEY_REPORT,), ANSWERED, lambda d: d[:1] == [code],
                            "key %d from the SMC" % code)
    _, received = frame_after(s, since_sim, "SMC", (VOLUME_SET,), SENT, lambda d: (d[:1] == [0]) == asked_mute,
                              "speaker level frame after key %d" % code)
    shown = None
    if shows is not None:
        shown = status_line_after(s, name, lambda t: (MUTE_SUFFIX in t) == shows, since,
                                  "status line after key %d" % code) - sent
    return did, shown, received - key_at
