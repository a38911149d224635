/*
 * Keeps the spectrum receiver matched to the window held in RfRanges. Each cycle, run reads the
 * window and the hooks and calls setUp when the bounds changed or a retune is pending. When only
 * the centre moved, it sends just a frequency request. setUp sends the idle setting, then the run
 * setting, resets the result and waits for a block. It counts set-ups and re-requests in atomics
 * that other threads can read.
 */
#include "passes/rfspectrum/RfAnalyzeLoop.h"

#include "passes/rfspectrum/RfSpanRules.h"

#include "core/feature/BoardCommand.h"
#include "platform/base/Tick.h"

int RfAnalyzeLoop::configure(RfSpectrumConfig& config, std::uint8_t flags, std::uint16_t pair,
                             const RfSpan& window, std::uint32_t tries, plat::Event* cancel) {
    return config.write(flags, static_cast<std::uint8_t>(pair >> 8), static_cast<std::uint8_t>(pair & 0xFF),
                        RfSpectrumConfig::kAnalyzeStep, static_cast<std::uint32_t>(window.value),
                        static_cast<std::uint32_t>(window.low), static_cast<std::uint32_t>(window.high),
                        RfSpectrumConfig::kAnalyzeDivisor, RfSpectrumConfig::kSpare,
                        RfSpectrumConfig::kPoints, tries, cancel);
}

bool RfAnalyzeLoop::setUp(std::uint16_t pair, const RfSpan& window) {
    plat::Event* cancel = &worker_.stopEvent();
    // The run setting is sent only after the idle one was confirmed; either refusal ends the
    // analysis.
    if (!configure(parts_.config, RfSpectrumConfig::kAnalyzeIdle, pair, window, BoardCommand::kRunTries,
                   cancel) ||
        !configure(parts_.config, RfSpectrumConfig::kAnalyzeRun, pair, window, BoardCommand::kRunTries,
                   cancel)) {
        worker_.endBecause(WorkerThread::EndCause::SetUpNotConfirmed); // the analysis ends on it
        return false;
    }
    ++setups_;
    parts_.result.reset();
    if (worker_.shouldStop(kSettleMs)) return false;
    std::uint32_t asked = plat::tickCount();
    // The wait ends only when the last block reports a non-zero count, or on a stop.
    while (parts_.result.getLastBlock().count == 0) {
        if (worker_.shouldStop(kPollMs)) return false;
        if (plat::tickCount() - asked >= kRequestMs) {
            // Sent once, not awaited: the window's block answers it.
            ++reRequests_;
            parts_.result.requestBlock(0, 0, cancel);
            asked = plat::tickCount();
        }
    }
    return true;
}

void RfAnalyzeLoop::run(const Hooks& hooks) {
    const RfSpan f = RfRanges::get(parts_.ranges.frequency);
    // expected starts as the window around the frequency range, so the first cycle sets up only if
    // the window differs from it or a retune is pending.
    RfSpan expected = RfSpanRules::windowAround(f.value, f.low, f.high);
    // A starting value of -1 makes the first centre count as moved unless a set-up tuned it
    // already.
    std::int32_t tuned = -1;
    while (!worker_.shouldStop(0)) {
        const std::uint16_t pair = hooks.pair();
        const RfSpan window = RfRanges::get(parts_.ranges.window);
        const bool retune = hooks.takeRetune();
        if (retune || window.low != expected.low || window.high != expected.high) {
            if (!setUp(pair, window)) return;
            expected = window;
            tuned = window.value;
        }
        // After a set-up, tuned equals the centre, so this request goes out only when the centre
        // moved within unchanged bounds.
        if (window.value != tuned) {
            if (!parts_.result.requestFrequency(static_cast<std::uint32_t>(window.value), 0,
                                                &worker_.stopEvent())) {
                worker_.endBecause(WorkerThread::EndCause::SetUpNotConfirmed);
                return;
            }
            tuned = window.value;
        }
        hooks.windowDrawn();
        // A stop during the cycle wait returns at once instead of waiting for the check at the top
        // of the loop.
        if (worker_.shouldStop(kCycleMs)) return;
    }
}
