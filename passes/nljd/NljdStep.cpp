#include "passes/nljd/NljdStep.h"

#include "passes/common/TryPace.h"

#include "core/feature/BoardCommand.h"
#include "platform/base/DebugOutput.h"
#include "platform/base/Tick.h"

std::uint8_t NljdStep::flagsFor(bool second, bool third) {
    return static_cast<std::uint8_t>(kMeasure + (second ? kSecondBit : 0) + (third ? kThirdBit : 0));
}

void NljdStep::setIdle(std::uint8_t flags, std::uint8_t a, std::uint8_t b) {
    config_.write(flags, a, b, 0, kTone, kLevel, kLast, kIdleTries, &worker_.putBackCancel());
}

NljdStep::Outcome NljdStep::measure(std::uint8_t a, std::uint8_t b, std::uint8_t power, bool second, bool third,
                                    std::uint32_t settleMs) {
    if (second) result_.setSecond(NljdResult::kKeepLevel, NljdResult::kNoSecond, 0);
    if (third) result_.setThird(NljdResult::kKeepLevel, NljdResult::kNoThird, 0);
    // A set-up the board does not confirm is given up as a reading that never came: no reading. A try
    // interval passes first, so a run that goes on does not ask a silent board again at once.
    if (!config_.write(flagsFor(second, third), a, b, power, kTone, kLevel, kLast, BoardCommand::kRunTries,
                       &worker_.stopEvent()))
        return {TryPace::pauseAfterUnconfirmed(worker_) ? Result::Stopped : Result::Done, {}, {}};
    if (settleMs && worker_.shouldStop(settleMs)) return {Result::Stopped, {}, {}};
    std::uint16_t s = 0, t = 0;
    std::uint8_t flags = 0;
    for (std::uint32_t poll = 0;; ++poll) {
        plat::debugRaw("%08X ::\t\tLooking for an NLJD value\r\n", plat::tickCount());
        result_.get(s, t, flags);
        const bool missing = (second && (flags & NljdResult::kNoSecond)) || (third && (flags & NljdResult::kNoThird));
        if (!missing || poll >= kReadingPolls) break;
        result_.query(0, nullptr);
        if (worker_.shouldStop(kPollMs)) return {Result::Stopped, {}, {}};
    }
    plat::debugRaw("%08X ::\t\tHave NLJD value(s)\r\n", plat::tickCount());
    Outcome o;
    if (second && !(flags & NljdResult::kNoSecond)) o.second = s;
    if (third && !(flags & NljdResult::kNoThird)) o.third = t;
    return o;
}
