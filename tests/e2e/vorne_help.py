#!/usr/bin/env python3
"""Asks vorne for its usage with --help and -h, without a display and without a platform chosen: both
print the usage on standard output, then each option on a line of its own with what it does, and end
with 0; the help gives every place the device root may come from. A wrong option (Qt's own without its
value too) or a launch number that is not one (a stray word, a negative number, one out of range, a
second one) ends with 2 and names what is at fault before the usage on standard error, with and without
a display, wherever it stands among Qt's own options. A valid command line without a display, or with
one that does not answer, and a platform that is not one end with 2 and a message that names what to do
(scripts/run, -platform offscreen, the VNC platform), never in the toolkit's abort.

usage: vorne_help.py VORNE"""

import os
import re
import subprocess
import sys
import tempfile

# Every option the program takes, as its help line starts.
OPTIONS = ("-h, --help", "-platform NAME", "--root DIR", "--com6 PATH", "--com7 PATH", "--audio SOCKET",
           "--sim-scenario FILE", "--screenshots DIR", "--select-pair A-B", "--trace-ui", "--pcap-choice PATH",
           "LAUNCH-NUMBER")


def main():
    vorne = sys.argv[1]
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    failures = []
    for flag in ("--help", "-h"):
        proc = subprocess.run([vorne, flag], capture_output=True, text=True, env=env, timeout=30)
        if proc.returncode != 0 or not proc.stdout.startswith("usage: vorne"):
            failures.append(f"{flag}: exit {proc.returncode}, stdout {proc.stdout!r}, stderr {proc.stderr[-300:]!r}")
        if proc.stderr:
            failures.append(f"{flag}: more than the help on the terminal: {proc.stderr!r}")
        lines = proc.stdout.splitlines()
        for option in OPTIONS:
            # "  --root DIR   what it does": the option, a gap, at least two words.
            said = [l for l in lines if re.match(r"\s+" + re.escape(option) + r"\s{2,}\S+ \S+", l)]
            if len(said) != 1:
                failures.append(f"{flag}: no line of its own says what {option} does")
        if lines != sorted(set(lines), key=lines.index) or any(len(l) > 100 for l in lines):
            failures.append(f"{flag}: repeated or overlong lines in {proc.stdout!r}")
        for root in ("--root DIR", "$VORNE_ROOT", "$XDG_DATA_HOME/vorne", "~/.local/share/vorne"):
            if root not in proc.stdout:
                failures.append(f"{flag}: the help leaves out {root}")
    offscreen = dict(env, QT_QPA_PLATFORM="offscreen")
    for where, run_env in (("offscreen", offscreen), ("without a display", env)):
        for args, named in ((["--bogus"], "unknown option --bogus"),
                            (["--root"], "option --root needs a value"),
                            (["--select-pair", "13-1"], "option --select-pair"),
                            (["-platform", "offscreen", "--bogus"], "unknown option --bogus"),
                            (["--platform", "offscreen", "7", "--bogus"], "unknown option --bogus"),
                            (["-platform"], "option -platform needs a value"),
                            (["7", "-platform"], "option -platform needs a value"),
                            (["-bogus"], "unknown option -bogus"),
                            (["stray"], 'the launch number "stray" is not a whole number from 0 to 4294967295'),
                            (["-5"], 'the launch number "-5" is not a whole number'),
                            (["+5"], 'the launch number "+5" is not a whole number'),
                            (["12abc"], 'the launch number "12abc" is not a whole number'),
                            (["4294967296"], 'the launch number "4294967296" is not a whole number'),
                            (["7", "stray"], 'the launch number "stray" is not a whole number'),
                            (["7", "8"], '"8" after the launch number 7: one launch number only')):
            try:
                proc = subprocess.run([vorne] + args, capture_output=True, text=True, env=run_env, timeout=30)
            except subprocess.TimeoutExpired:
                failures.append(f"{args} {where}: the program started")
                continue
            if proc.returncode != 2 or f"vorne: {named}" not in proc.stderr or "usage: vorne" not in proc.stderr:
                failures.append(f"{args} {where}: exit {proc.returncode}, stderr {proc.stderr[-300:]!r}")
    failures += no_display(vorne, env)
    for f in failures:
        print(f)
    sys.exit(1 if failures else 0)


def no_display(vorne, env):
    """A valid command line the display fails: exit 2 with what to do, whatever the display's fault."""
    failures = []
    with tempfile.TemporaryDirectory(prefix="vorne-nodisplay-") as root:
        for args, extra in (([], {}),
                            (["7"], {}),
                            (["-platform", "xcb"], {}),
                            ([], {"DISPLAY": ":77"}),
                            (["-platform", "--bogus"], {}),
                            (["-platform", ""], {}),
                            (["--platform", "nothing-such"], {"DISPLAY": ":77"}),
                            ([], {"QT_QPA_PLATFORM": "nothing-such"})):
            run_env = dict(env, **extra)
            what = f"{args} {extra or 'without a display'}"
            try:
                proc = subprocess.run([vorne, "--root", root] + args, capture_output=True, text=True, env=run_env,
                                      timeout=60)
            except subprocess.TimeoutExpired:
                failures.append(f"{what}: the program started")
                continue
            said = proc.stderr
            if proc.returncode != 2 or not said.startswith("vorne: no display to draw on: "):
                failures.append(f"{what}: exit {proc.returncode}, stderr {said[-400:]!r}")
                continue
            for remedy in ("scripts/run", "-platform offscreen", "-platform vnc"):
                if remedy not in said:
                    failures.append(f"{what}: the message does not name {remedy}: {said!r}")
            if "Reinstalling" in said or "Aborted" in said:
                failures.append(f"{what}: the toolkit's abort: {said!r}")
    return failures


if __name__ == "__main__":
    main()
