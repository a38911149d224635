#pragma once
// One line-balance measurement: the scalar result cleared, a single-point sweep (op 208, start 1,
// stop 512, step 4, dwell 10) sent on the pair, and the scalar polled every 200 ms up to 20 times;
// without a result the sweep is sent again (after a pause, when one is given). A pair whose result
// never comes is given up after a few sweeps, so one dead pair never holds up a pass.
//
// Runs on a screen's worker; the waits are the caller's (a stop ends them early).

#include "core/boards/analog/AnalogFDR.h"
#include "core/boards/analog/AnalogFDRSweep.h"
#include "core/model/ThreadProxy.h"

#include <atomic>
#include <cstdint>

namespace plat {
class Event;
}

class LineBalanceMeter {
public:
    struct Parts {
        AnalogFDR& fdr;
        AnalogFDRSweep& sweep;
    };
    enum class Result { Measured, NoAnswer, Stopped };

    static constexpr std::uint16_t kStart = 1, kStop = 512;
    static constexpr std::uint8_t kStep = 4, kDwell = 10;
    static constexpr int kPolls = 20;
    static constexpr std::uint32_t kPollMs = 200;
    static constexpr int kSweeps = 3; // a pair gets this many sweeps before it counts as not answering

    // resendPauseMs: the wait before a sweep is sent again (0: none).
    LineBalanceMeter(Parts parts, StopCheck& waits, plat::Event* cancel, std::uint32_t resendPauseMs);

    // Measures the pair; `value` holds the scalar (its low 16 bits) when Measured.
    Result measure(std::uint8_t a, std::uint8_t b, std::uint16_t& value);

    // Sweeps sent again because their result did not come in time (read by tests while a run goes on).
    std::uint32_t resentSweeps() const { return resent_.load(); }

private:
    Parts parts_;
    StopCheck& waits_;
    plat::Event* cancel_;
    std::uint32_t resendPauseMs_;
    std::atomic<std::uint32_t> resent_{0};
};
