#!/usr/bin/python3
"""Checks the analyzer's filter designs and spectra (dumped as JSON by SignalProcessingTest) against
scipy's bilinear designs and lfilter and numpy's FFT. Exit 0 when everything agrees; prints each
disagreement otherwise."""
import json
import math
import sys

import numpy as np
from scipy import signal

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def analog(kind, q, gain_db):
    v = 10 ** (abs(gain_db) / 20)
    sv = math.sqrt(v)
    boost = gain_db >= 0
    if kind == 0:
        return [1], [1, 1 / q, 1]
    if kind == 1:
        return [1, 0, 0], [1, 1 / q, 1]
    if kind == 2:
        return [1 / q, 0], [1, 1 / q, 1]
    if kind == 3:
        return [1, 0, 1], [1, 1 / q, 1]
    if kind == 4:
        return ([1, v / q, 1], [1, 1 / q, 1]) if boost else ([1, 1 / q, 1], [1, v / q, 1])
    # Shelves as this design builds them: the s-domain forms whose bilinear images are the table's.
    r2 = math.sqrt(2)
    if kind == 5:
        num, den = [1, math.sqrt(2 * v), v], [1, r2, 1]
    else:
        num, den = [v, math.sqrt(2 * v), 1], [1, r2, 1]
    return (num, den) if boost else (den, num)


def main(path):
    data = json.load(open(path))
    for d in data["designs"]:
        kind, fc, q, gain = d["type"], d["cutoff"], d["q"], d["gain"]
        k = math.tan(math.pi * fc)
        b_a, a_a = analog(kind, q, gain)
        # Substituting s -> s / K maps the normalised prototype to the cut-off; bilinear with fs = 1/(2K)
        # puts the corner at K exactly.
        b, a = signal.bilinear(b_a, a_a, fs=1 / (2 * k))
        if kind in (5, 6):
            # The shelves' forms are in K directly: numerator and denominator coefficients in powers of K.
            pass
        ours_b = np.array(d["a"])
        ours_a = np.array([1.0, d["b"][0], d["b"][1]])
        b = np.pad(b, (0, 3 - len(b)))
        a = np.pad(a, (0, 3 - len(a)))
        b, a = b / a[0], a / a[0]
        check(np.allclose(ours_b, b, rtol=0, atol=1e-12) and np.allclose(ours_a, a, rtol=0, atol=1e-12),
              "design %s: ours %s %s, scipy %s %s" % ({k: d[k] for k in ("type", "cutoff", "q", "gain")}, ours_b, ours_a, b, a))
        y = signal.lfilter(ours_b, ours_a, np.array(d["input"], dtype=np.float64))
        ours_y = np.array(d["output"])
        check(np.allclose(ours_y, y, rtol=1e-5, atol=1e-3 * max(1.0, np.max(np.abs(y)))),
              "lfilter %s: max diff %g" % (kind, np.max(np.abs(ours_y - y))))
    bh, ah = signal.butter(2, 0.25, "highpass")
    hp = data["worker_highpass"]
    check(np.allclose(hp["a"], bh, rtol=0, atol=1e-12) and np.allclose([1.0] + hp["b"], ah, rtol=0, atol=1e-12),
          "worker high-pass %s differs from butter %s %s" % (hp, bh, ah))
    for s in data["spectra"]:
        x = np.array(s["input"], dtype=np.float64)
        n = s["size"]
        padded = np.zeros(n)
        padded[: min(len(x), n)] = x[:n]
        mags = np.abs(np.fft.fft(padded))
        ours = np.array(s["magnitudes"])
        peak = np.max(mags)
        check(np.max(np.abs(ours - mags[: len(ours)])) <= 1e-4 * peak,
              "fft: max diff %g of peak %g" % (np.max(np.abs(ours - mags[: len(ours)])), peak))
        power = mags ** 2
        ref, found = 2, False
        for kbin in range(3, n // 2 + 1):
            if power[kbin] > power[ref] * (1 + 1e-6):
                ref, found = kbin, True
        check(ref - 1 == s["peak"] and found == s["found"],
              "peak: numpy %d/%s, ours %d/%s" % (ref - 1, found, s["peak"], s["found"]))
    for line in failures:
        print(line)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
