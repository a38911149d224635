/*
 * Measures one pair in up to kSweeps attempts. Each attempt clears the FDR scalar, sends the
 * sweep, and polls the shared scalar result until it is no longer -1. Every attempt after the
 * first counts as a resend. A stop during any wait gives Stopped, and attempts that all run out
 * without a value give NoAnswer.
 */
#include "passes/classify/LineBalanceMeter.h"

#include "core/boards/analog/AnalogSettings.h"
#include "core/feature/BoardCommand.h"

LineBalanceMeter::LineBalanceMeter(Parts parts, StopCheck& waits, plat::Event* cancel,
                                   std::uint32_t resendPauseMs)
    : parts_(parts), waits_(waits), cancel_(cancel), resendPauseMs_(resendPauseMs) {}

LineBalanceMeter::Result LineBalanceMeter::measure(std::uint8_t a, std::uint8_t b, std::uint16_t& value) {
    for (int sweep = 0; sweep < kSweeps; ++sweep) {
        if (sweep > 0) {
            ++resent_;
            if (resendPauseMs_ != 0 && waits_.shouldStop(resendPauseMs_)) return Result::Stopped;
        }
        // Cleared before each send so that a value left over from an earlier sweep is not taken as
        // this sweep's answer.
        parts_.fdr.resetScalar();
        // A sweep the board does not confirm counts as one without an answer.
        if (!parts_.sweep.write(AnalogFDRSweep::kSweep, a, b, kStart, kStop, kStep, kDwell,
                                BoardCommand::kRunTries, cancel_)) {
            // After a failed send the stop is checked without waiting, so a stop ends the
            // measurement instead of starting another attempt.
            if (waits_.shouldStop(0)) return Result::Stopped;
            continue;
        }
        for (int poll = 0; poll < kPolls; ++poll) {
            const std::int32_t scalar = FdrScalarResult.get();
            if (scalar != -1) {
                value = static_cast<std::uint16_t>(scalar & 0xFFFF);
                return Result::Measured;
            }
            if (waits_.shouldStop(kPollMs)) return Result::Stopped;
        }
        // One last read after the final 200 ms wait, so a result that arrived during it is kept
        // rather than lost to a resend.
        const std::int32_t late = FdrScalarResult.get();
        if (late != -1) {
            value = static_cast<std::uint16_t>(late & 0xFFFF);
            return Result::Measured;
        }
    }
    return Result::NoAnswer;
}
