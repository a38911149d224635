#include "passes/fdr/FdrSweepSend.h"

#include "passes/common/TryPace.h"

#include "platform/base/DebugOutput.h"

FdrSweepSend::Outcome FdrSweepSend::send(AnalogFDR& fdr, AnalogFDRSweep& sweep, WorkerThread& worker,
                                         const Sweep& s, Waits waits, std::atomic<std::uint32_t>& resent) {
    for (std::uint32_t sends = 0; sends < kSends; ++sends) {
        if (sends > 0) ++resent; // the result never came: the sweep is sent again
        if (s.range == 0)
            fdr.reset80K();
        else
            fdr.reset20K();
        if (!sweep.write(AnalogFDRSweep::kSweep, s.a, s.b, s.start, s.stop, s.step, s.dwell, kWriteTries,
                         &worker.stopEvent())) {
            // Not confirmed: counts as a send without a result, and a try interval passes before the next.
            if (TryPace::pauseAfterUnconfirmed(worker)) return Outcome::Stopped;
            continue;
        }
        for (std::uint32_t waited = 0; fdr.isBusy() && waited < waits.resultMs; waited += waits.pollMs)
            if (worker.shouldStop(waits.pollMs)) return Outcome::Stopped;
        if (!fdr.isBusy()) return Outcome::Done;
        if (worker.shouldStop(0)) return Outcome::Stopped;
    }
    plat::debugRaw("FDR sweep on %u-%u: no result after %u sends, the pair is given up\r\n", s.a, s.b, kSends);
    return Outcome::GaveUp;
}
