#!/usr/bin/python3
"""The 1,024-point inverse transform of bench_fdr_processing's samples with numpy, for comparison with
BM_Fft1024 and BM_FdrTrace (run by hand: /usr/bin/python3 bench/fdr_numpy_fft.py, the Debian python3-numpy)."""
import math
import timeit

import numpy as np

samples = np.array([complex(math.sin(0.1 * i), math.cos(0.3 * i)) for i in range(1024)])
runs = 20000
seconds = timeit.timeit(lambda: np.fft.ifft(samples), number=runs)
print(f"numpy ifft 1024: {seconds / runs * 1e9:.0f} ns per transform")
