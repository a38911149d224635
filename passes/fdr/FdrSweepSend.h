#pragma once
// One FDR sweep of a range on a pair, sent until its result is complete, but a bounded number of
// times: each send is tried kWriteTries times, its result waited for in polls, and after kSends sends
// without a result the pair is given up, so a silent board or a line that loses frames never holds a
// pass on one pair. Both FDR passes send their sweeps through it.

#include "core/boards/analog/AnalogFDR.h"
#include "core/boards/analog/AnalogFDRSweep.h"
#include "core/model/WorkerThread.h"

#include <atomic>
#include <cstdint>

class FdrSweepSend {
public:
    static constexpr std::uint32_t kSends = 3;
    static constexpr std::uint32_t kWriteTries = 5;

    enum class Outcome { Done, GaveUp, Stopped };

    struct Sweep {
        int range = 0; // 0 Short (the 80K trace), 1 Long (the 20K trace)
        std::uint8_t a = 0, b = 0;
        std::uint16_t start = 0, stop = 0;
        std::uint8_t step = 0, dwell = 0;
    };
    struct Waits {
        std::uint32_t resultMs; // for one send's result
        std::uint32_t pollMs;
    };

    // The result processed or not (a calibration keeps the raw result) is the caller's business.
    // resent counts the sends after the first.
    static Outcome send(AnalogFDR& fdr, AnalogFDRSweep& sweep, WorkerThread& worker, const Sweep& s, Waits waits,
                        std::atomic<std::uint32_t>& resent);
};
