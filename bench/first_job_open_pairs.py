#!/usr/bin/env python3
"""The first job open after start-up against the minimal reader's first read, in alternated rounds of
fresh processes (run by hand on the release build, never by CI): first_job_open writes a site job of
the given rooms into a device root of its own, then each round runs every side once on the given cores
(taskset), the side going first taking turns. The sides: ours, the minimal reader as SQLite opens a file
by default (its lock in every call), and the same reader opened with the flags of our open's reads
(without that lock). Prints the medians of each side and of the rounds' ratios against either reader,
of the wall-clock time and of the processor time of the process during the open (all its threads), which
a loaded machine inflates less.

With --busy N, N busy loops run on the same cores for the whole measurement: the machine of an operator
whose other programs keep the processor busy.

usage: first_job_open_pairs.py FIRST_JOB_OPEN ROOMS CORES PAIRS [--busy N]
  e.g. first_job_open_pairs.py build/release/bench/first_job_open 10770 6,7 25 --busy 2"""

import os
import statistics
import subprocess
import sys
import tempfile


def main(argv):
    if len(argv) not in (5, 7) or (len(argv) == 7 and argv[5] != "--busy"):
        print(__doc__, file=sys.stderr)
        return 2
    program, rooms, cores, pairs = argv[1], argv[2], argv[3], int(argv[4])
    busy = int(argv[6]) if len(argv) == 7 else 0
    with tempfile.TemporaryDirectory(prefix="vorne-first-open-") as root:
        os.makedirs(os.path.join(root, "CF"))
        name = "site%s.VRN" % rooms
        path = os.path.join(root, "CF", name)
        subprocess.run([program, "make", path, rooms], check=True)
        sides = {"ours": [program, "ours", root, name], "minimal": [program, "minimal", path],
                 "same-flags": [program, "same-flags", path]}
        order = list(sides)

        def once(side):
            out = subprocess.run(["taskset", "-c", cores] + sides[side], check=True, capture_output=True,
                                 text=True)
            wall, processor = out.stdout.split()
            return float(wall), float(processor)

        once("ours")  # the file into the system's file cache, as the further opens leave it
        loops = [subprocess.Popen(["taskset", "-c", cores, "sh", "-c", "while :; do :; done"])
                 for _ in range(busy)]
        try:
            times = {side: [] for side in sides}
            for i in range(pairs):
                shift = i % len(order)
                for side in order[shift:] + order[:shift]:
                    times[side].append(once(side))
        finally:
            for loop in loops:
                loop.kill()
                loop.wait()

    def column(side, which):
        return [t[which] for t in times[side]]

    def ratios(reader, which):
        return [o / r for o, r in zip(column("ours", which), column(reader, which))]

    print("%s rooms on cores %s, %d busy loops, %d rounds: ours %.1f ms, minimal reader %.1f ms, same flags "
          "%.1f ms (medians)" % (rooms, cores, busy, pairs, 1000 * statistics.median(column("ours", 0)),
                                 1000 * statistics.median(column("minimal", 0)),
                                 1000 * statistics.median(column("same-flags", 0))))
    for reader in ("minimal", "same-flags"):
        wall, cpu = ratios(reader, 0), ratios(reader, 1)
        print("  against %s: ratio median %.2f (rounds %.2f-%.2f); fastest %.2f; processor time %.2f "
              "(rounds %.2f-%.2f)" % (reader, statistics.median(wall), min(wall), max(wall),
                                      min(column("ours", 0)) / min(column(reader, 0)), statistics.median(cpu),
                                      min(cpu), max(cpu)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
