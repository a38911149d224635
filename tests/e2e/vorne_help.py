#!/usr/bin/env python3
"""Asks vorne for its usage with --help and -h, without a display and without a platform chosen: both
print the usage on standard output and end with 0.

usage: vorne_help.py VORNE"""

import os
import subprocess
import sys


def main():
    vorne = sys.argv[1]
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    failures = []
    for flag in ("--help", "-h"):
        proc = subprocess.run([vorne, flag], capture_output=True, text=True, env=env, timeout=30)
        if proc.returncode != 0 or not proc.stdout.startswith("usage: vorne"):
            failures.append(f"{flag}: exit {proc.returncode}, stdout {proc.stdout!r}, stderr {proc.stderr[-300:]!r}")
    for f in failures:
        print(f)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
