#!/usr/bin/env python3
"""One program a device root: with vorne running on a root (offscreen, in-process simulator), a second
vorne started on the same root says the root is in use and ends by itself without touching anything
below it: a temporary and a New Job's build file that the sweep of a start-up would take stay as they
are, the root's tree unchanged to the last modification time, and the first program runs on and ends
cleanly. Once it has ended, a start on the root goes ahead and its sweep takes both files.

usage: vorne_second_start.py VORNE"""

import os
import signal
import subprocess
import sys
import tempfile

from vorne_e2e import SAFETY_NET_S, Reader

# What a killed paste and a killed New Job left: the shapes the start-up's sweep removes.
LEFTOVERS = ("CF/.vorne-tmpAbC123", "CF/jobs/.site.VRN.new-Ab3dE9")


def tree(root):
    """Every entry below the root with its kind, size and modification time."""
    found = {}
    for folder, dirs, files in os.walk(root):
        for name in dirs + files:
            path = os.path.join(folder, name)
            st = os.lstat(path)
            found[os.path.relpath(path, root)] = (st.st_mode, st.st_size, st.st_mtime_ns)
    st = os.lstat(root)
    found["."] = (st.st_mode, st.st_mtime_ns)
    return found


def start(vorne, root):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    proc = subprocess.Popen([vorne, "-platform", "offscreen", "--root", root], stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, env=env, text=True, errors="replace")
    return proc, Reader(proc.stderr)


def quit_cleanly(proc, log, who, failures):
    proc.send_signal(signal.SIGTERM)
    try:
        rc = proc.wait(SAFETY_NET_S)
    except subprocess.TimeoutExpired:
        proc.kill()
        rc = proc.wait()
    log.thread.join(10)
    if rc != 0 or not any("vorne: ended (0)" in l for l in log.snapshot()):
        failures.append("%s: no clean end (exit %s)" % (who, rc))


def main():
    vorne = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory(prefix="vorne-two-") as root:
        first, first_log = start(vorne, root)
        if not first_log.wait_for(lambda l: "application screen painted" in l, 120):
            first.kill()
            print("the first program never showed its screen")
            return 1
        for leftover in LEFTOVERS:
            os.makedirs(os.path.dirname(os.path.join(root, leftover)), exist_ok=True)
            with open(os.path.join(root, leftover), "w") as f:
                f.write("in the making")
        before = tree(root)

        second, second_log = start(vorne, root)
        try:
            rc = second.wait(SAFETY_NET_S)
        except subprocess.TimeoutExpired:
            second.kill()
            rc = "killed: it ran on"
        second_log.thread.join(10)
        said = "\n".join(second_log.snapshot())
        if rc == 0 or rc == "killed: it ran on":
            failures.append("second start: exit %s" % rc)
        if "in use" not in said:
            failures.append("second start did not say the root is in use: %r" % said[-600:])
        after = tree(root)
        if after != before:
            changed = sorted(k for k in set(before) | set(after) if before.get(k) != after.get(k))
            failures.append("second start touched the root: %s" % changed[:10])
        if first.poll() is not None:
            failures.append("the first program ended (%s)" % first.returncode)
        quit_cleanly(first, first_log, "first program", failures)

        third, third_log = start(vorne, root)
        if not third_log.wait_for(lambda l: "application screen painted" in l, 120):
            failures.append("a start after the first had ended did not go ahead")
        for leftover in LEFTOVERS:
            if os.path.exists(os.path.join(root, leftover)):
                failures.append("the sweep of a start on a free root left %s" % leftover)
        quit_cleanly(third, third_log, "start on the free root", failures)
    print("\n".join(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
