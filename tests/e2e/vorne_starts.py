#!/usr/bin/env python3
"""Starts the real vorne offscreen on a fresh device root with the in-process simulator, waits for the
application screen, asks it to quit with SIGTERM and checks that it ends cleanly. It runs without a
runtime folder (XDG_RUNTIME_DIR unset), as a service or a terminal over ssh does, and Qt says nothing
about that on the terminal.

usage: vorne_starts.py VORNE OUT-DIR"""

import os
import signal
import subprocess
import sys
import tempfile
import threading
import time


def main():
    vorne, out = sys.argv[1], os.environ.get("VORNE_TEST_OUT") or sys.argv[2]
    os.makedirs(out, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="vorne-e2e-") as root:
        env = {k: v for k, v in os.environ.items() if k != "XDG_RUNTIME_DIR"}
        env["QT_QPA_PLATFORM"] = "offscreen"
        started = time.monotonic()
        proc = subprocess.Popen([vorne, "-platform", "offscreen", "--root", root, "--screenshots", out, "5"],
                                stderr=subprocess.PIPE, stdout=subprocess.DEVNULL, env=env, text=True)
        lines = []
        shown = threading.Event()
        painted_at = []

        def read():
            for line in proc.stderr:
                lines.append(line)
                if "application screen painted" in line:
                    painted_at.append(time.monotonic() - started)
                    shown.set()

        reader = threading.Thread(target=read)
        reader.start()
        ok = shown.wait(60)
        proc.send_signal(signal.SIGTERM)
        try:
            rc = proc.wait(30)
        except subprocess.TimeoutExpired:
            proc.kill()
            rc = "killed"
        reader.join()
        text = "".join(lines)
        failures = []
        if not ok:
            failures.append("no application screen within 60 s")
        # The splash log: steps that went well, none that failed, then the hand-over.
        log_lines = [l.strip() for l in lines]
        if "Starting application ..." not in log_lines:
            failures.append("no \"Starting application ...\" in the start-up log")
        elif "OK" not in log_lines[:log_lines.index("Starting application ...")]:
            failures.append("no start-up step reported OK")
        if "Failed" in log_lines:
            failures.append("a start-up step failed")
        for needle in ("application screen Manual_DMM shown with panel 209 and the tab bar",
                       "SignalStarted(5)", "vorne: ended (0)"):
            if needle not in text:
                failures.append("missing in the log: " + needle)
        if "XDG_RUNTIME_DIR" in text or "QStandardPaths" in text:
            failures.append("Qt's runtime folder warning on the terminal")
        for bad in ("AddressSanitizer", "runtime error:", "LeakSanitizer", "ThreadSanitizer"):
            if bad in text:
                failures.append("sanitizer report: " + bad)
        if rc != 0:
            failures.append("exit status %s" % rc)
        for shot in ("splash.png", "application.png"):
            if not os.path.getsize(os.path.join(out, shot)):
                failures.append("empty " + shot)
        if not os.path.exists(os.path.join(root, "windows", "registry.db")):
            failures.append("the device root was not made")
        if painted_at:
            print("application screen painted %.0f ms after the process started" % (painted_at[0] * 1000))
        if failures:
            print(text)
            print("\n".join(failures))
            return 1
        return 0


if __name__ == "__main__":
    sys.exit(main())
