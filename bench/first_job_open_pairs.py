#!/usr/bin/env python3
"""The first job open after start-up against the minimal reader's first read, in alternated pairs of
fresh processes (run by hand on the release build, never by CI): first_job_open writes a site job of
the given rooms into a device root of its own, then each pair runs both sides once on the given cores
(taskset), the side going first taking turns. Prints the medians of each side and of the pairs' ratios,
of the wall-clock time and of the processor time of the process during the open (all its threads), which a
loaded machine inflates less.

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
        sides = {"ours": [program, "ours", root, name], "minimal": [program, "minimal", path]}

        def once(side):
            out = subprocess.run(["taskset", "-c", cores] + sides[side], check=True, capture_output=True,
                                 text=True)
            wall, processor = out.stdout.split()
            return float(wall), float(processor)

        once("ours")  # the file into the system's file cache, as the further opens leave it
        loops = [subprocess.Popen(["taskset", "-c", cores, "sh", "-c", "while :; do :; done"])
                 for _ in range(busy)]
        try:
            ours, minimal, ratios, cpuOurs, cpuMinimal, cpuRatios = [], [], [], [], [], []
            for i in range(pairs):
                order = ("minimal", "ours") if i % 2 else ("ours", "minimal")
                seconds = {side: once(side) for side in order}
                ours.append(seconds["ours"][0])
                minimal.append(seconds["minimal"][0])
                ratios.append(seconds["ours"][0] / seconds["minimal"][0])
                cpuOurs.append(seconds["ours"][1])
                cpuMinimal.append(seconds["minimal"][1])
                cpuRatios.append(seconds["ours"][1] / seconds["minimal"][1])
        finally:
            for loop in loops:
                loop.kill()
                loop.wait()
    print("%s rooms on cores %s, %d busy loops, %d pairs: ours %.1f ms, minimal reader %.1f ms (medians); "
          "ratio median %.2f (pairs %.2f-%.2f)" % (rooms, cores, busy, pairs, 1000 * statistics.median(ours),
                                                    1000 * statistics.median(minimal),
                                                    statistics.median(ratios), min(ratios), max(ratios)))
    print("  fastest: ours %.1f ms, minimal reader %.1f ms (%.2f)" % (1000 * min(ours), 1000 * min(minimal),
                                                                  min(ours) / min(minimal)))
    print("  processor time: ours %.1f ms, minimal reader %.1f ms (medians); ratio median %.2f (pairs %.2f-%.2f)" %
          (1000 * statistics.median(cpuOurs), 1000 * statistics.median(cpuMinimal), statistics.median(cpuRatios),
           min(cpuRatios), max(cpuRatios)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
