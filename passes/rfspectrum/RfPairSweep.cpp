/*
 * Runs one pair's sweep on the worker thread against the shared receiver config and result. sweep
 * sends the idle set-up, lends the caller's record to the result as its sweep buffer, derives the
 * expected block mask, then sends the run set-up and hands over to awaitBlocks. awaitBlocks polls,
 * forwards a copy on each new block and asks again for missing ones. Every path after startSweep
 * calls endSweep before it returns.
 */
#include "passes/rfspectrum/RfPairSweep.h"

#include "core/feature/BoardCommand.h"
#include "platform/base/DebugOutput.h"
#include "platform/base/Tick.h"

// Only the flags, pair, span and tries vary; step, divisor, spare and point count are fixed. sweep
// reads a zero return as an unconfirmed set-up.
int RfPairSweep::configure(RfSpectrumConfig& config, std::uint8_t flags, std::uint8_t a, std::uint8_t b,
                           const RfSpan& span, std::uint32_t tries, plat::Event* cancel) {
    return config.write(flags, a, b, RfSpectrumConfig::kSweepStep, static_cast<std::uint32_t>(span.value),
                        static_cast<std::uint32_t>(span.low), static_cast<std::uint32_t>(span.high),
                        RfSpectrumConfig::kSweepDivisor, RfSpectrumConfig::kSpare, RfSpectrumConfig::kPoints,
                        tries, cancel);
}

RfPairSweep::Outcome RfPairSweep::setUpFailed() {
    // A zero wait only checks the stop event, so a set-up cut by a stop ends as Stopped and gives
    // the worker no end cause.
    if (worker_.shouldStop(0)) return Outcome::Stopped;
    worker_.endBecause(WorkerThread::EndCause::SetUpNotConfirmed); // the pass ends on it
    return Outcome::Failed;
}

RfPairSweep::Outcome RfPairSweep::sweep(std::uint8_t a, std::uint8_t b, const RfSpan& span, Record& record,
                                        const Arrived& arrived) {
    plat::Event* cancel = &worker_.stopEvent();
    plat::debugf("", "RF spectrum sweep loading\r\n");
    if (!configure(parts_.config, RfSpectrumConfig::kSweepIdle, a, b, span, BoardCommand::kRunTries, cancel))
        return setUpFailed();
    RfSpectrumResult& result = parts_.result;
    result.setSweepBuffer(record);
    // expected is the mask receivedMask must reach, derived from the same low, high, points, step
    // and divisor the set-up sent.
    const std::uint32_t expected = result.startSweep(
        static_cast<std::uint32_t>(span.low), static_cast<std::uint32_t>(span.high),
        RfSpectrumConfig::kPoints, RfSpectrumConfig::kSweepStep, RfSpectrumConfig::kSweepDivisor);
    result.reset();
    plat::debugf("", "RF spectrum sweep starting\r\n");
    if (!configure(parts_.config, RfSpectrumConfig::kSweepRun, a, b, span, BoardCommand::kRunTries, cancel)) {
        result.endSweep();
        return setUpFailed();
    }
    const bool stopped = !awaitBlocks(expected, record, arrived);
    result.endSweep();
    if (stopped) return Outcome::Stopped;
    plat::debugf("", "Expectation = %8X\r\n", static_cast<unsigned>(result.receivedMask()));
    // Nothing writes into the record any more.
    arrived(record);
    return Outcome::Done;
}

// lastTick starts at now, so quiet time before the first block counts from the start. requesting
// turns true once 2,000 ms pass and stays true, so later gaps need only 800 ms. With a silent
// board, lastTick never moves: the first request goes out after about 2,000 ms, then one in each
// 200 ms cycle, and after ten requests the next cycle returns true.
bool RfPairSweep::awaitBlocks(std::uint32_t expected, Record& record, const Arrived& arrived) {
    RfSpectrumResult& result = parts_.result;
    std::uint32_t lastTick = plat::tickCount();
    bool requesting = false;
    std::uint32_t unanswered = 0; // requests since the last block came
    const auto complete = [&] {
        const std::uint32_t mask = result.receivedMask();
        plat::debugf("", "Expectation = %8X\r\n", static_cast<unsigned>(mask));
        return mask == expected;
    };
    for (;;) {
        if (complete()) return true;
        if (worker_.shouldStop(kPollMs)) return false;
        // Checked again after the wait, so a block that completed the sweep during it returns true
        // rather than being handled as a new arrival.
        if (complete()) return true;
        const RfSpectrumResult::Block last = result.getLastBlock();
        // A tick of 0 means no block yet, and a tick unlike lastTick means a new arrival. The
        // arrival resets the count and skips requesting in this cycle.
        if (last.tick != 0 && last.tick != lastTick) {
            lastTick = last.tick;
            unanswered = 0;
            result.copySweep(record, copy_);
            arrived(copy_);
            continue;
        }
        const std::uint32_t quiet = plat::tickCount() - lastTick;
        if (quiet < kFirstRequestMs && !requesting) continue;
        requesting = true;
        if (quiet < kRequestGapMs) continue;
        const std::uint32_t missing = result.firstMissingBlock();
        if (missing == 0) continue;
        // A block asked for so often without one coming is given up: the sweep keeps what came.
        if (++unanswered > kRequestsWithoutBlock) return true;
        plat::debugf("", "Requesting buffer beginning with %d\r\n", static_cast<int>(missing));
        ++reRequests_;
        // A failed request ends the wait: false if a stop caused it, else true with what came.
        if (!result.requestBlock(missing, kRequestTries, &worker_.stopEvent())) return !worker_.shouldStop(0);
    }
}
