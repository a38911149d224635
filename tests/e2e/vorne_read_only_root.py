#!/usr/bin/env python3
"""Starts vorne without a display and without a runtime folder (XDG_RUNTIME_DIR unset) on a device root
it may not write to: it ends with 1, and the terminal holds only the program's own words: the one line
that names the read-only folder. The superuser writes through read-only permissions, so as the
superuser the program runs as the user nobody.

usage: vorne_read_only_root.py VORNE"""

import os
import shutil
import stat
import subprocess
import sys
import tempfile


def main():
    vorne = sys.argv[1]
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "QT_QPA_PLATFORM")}
    env["QT_QPA_PLATFORM"] = "offscreen"
    prefix = []
    if os.geteuid() == 0:
        setpriv = shutil.which("setpriv")
        if not setpriv:
            print("setpriv is missing: the superuser cannot be made to meet a read-only root")
            return 1
        prefix = [setpriv, "--reuid=65534", "--regid=65534", "--clear-groups"]
    with tempfile.TemporaryDirectory(prefix="vorne-ro-") as top:
        os.chmod(top, 0o755)
        root = os.path.join(top, "root")
        for folder in ("kzo", "windows", "CF", "USB"):
            os.makedirs(os.path.join(root, folder))
        read_only = stat.S_IRUSR | stat.S_IXUSR | stat.S_IRGRP | stat.S_IXGRP | stat.S_IROTH | stat.S_IXOTH
        for folder in ("kzo", "windows", "CF", "USB", ""):
            os.chmod(os.path.join(root, folder), read_only)
        try:
            proc = subprocess.run(prefix + [vorne, "--root", root], capture_output=True, text=True, env=env,
                                  timeout=60)
        finally:
            for folder in ("", "kzo", "windows", "CF", "USB"):
                os.chmod(os.path.join(root, folder), 0o755)
        expected = (f"vorne: device root {root}: The folder {root}/windows is read-only: the registry registry.db "
                    f"cannot be made or written there\n")
        failures = []
        if proc.returncode != 1:
            failures.append(f"exit {proc.returncode}")
        if proc.stderr != expected or proc.stdout:
            failures.append(f"the terminal holds more or other than the program's message:\n"
                            f"stdout {proc.stdout!r}\nstderr {proc.stderr!r}\nexpected {expected!r}")
        for f in failures:
            print(f)
        return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
