#include "passes/rflevel/RfLevelStep.h"

#include "core/feature/BoardCommand.h"
#include "platform/base/Tick.h"

bool RfLevelStep::streams(const RfLevelConfig::Setup& setup, bool antenna, std::uint8_t a, std::uint8_t b) {
    const std::uint8_t mode = antenna ? RfLevelConfig::kAntennaMode : RfLevelConfig::kLineMode;
    return (setup.flags & RfLevelConfig::kModeMask) == mode && setup.primary == a && setup.secondary == b &&
           setup.p1 == kP1 && setup.p2 == kP2 && setup.p3 == kP3;
}

bool RfLevelStep::answers(const RfLevelHistory::Report& report, bool antenna, std::uint8_t a, std::uint8_t b) {
    return ((report.flags & kAntennaBit) != 0) == antenna && report.primary == a && report.secondary == b;
}

bool RfLevelStep::configure(std::uint8_t flags, std::uint8_t a, std::uint8_t b) {
    const std::uint32_t tries = a == 0 && b == 0 ? kNoPairTries : BoardCommand::kRunTries;
    return config_.write(flags, a, b, kP1, kP2, kP3, tries, &worker_.stopEvent()) == 1;
}

void RfLevelStep::close(std::uint8_t flags, std::uint8_t a, std::uint8_t b) {
    config_.write(flags, a, b, kP1, kP2, kP3, kClosingTries, &worker_.putBackCancel());
}

bool RfLevelStep::ensureStreaming(bool antenna, std::uint8_t a, std::uint8_t b) {
    if (streams(config_.get(), antenna, a, b)) return true;
    return configure(antenna ? kAntennaStream : kLineStream, a, b);
}

RfLevelStep::Outcome RfLevelStep::measure(bool antenna, std::uint8_t a, std::uint8_t b) {
    if (!ensureStreaming(antenna, a, b)) {
        if (worker_.shouldStop(0)) return {Result::Stopped, 0};
        // The board refuses a set-up on no pair; one on a pair it does not confirm is given up.
        return {a == 0 && b == 0 ? Result::Failed : Result::NoReading, 0};
    }
    // Only a report that came during this measurement is a reading: a silent board's last one is not.
    // Counted before the settle, so that a report the board sent during it is read at once when the
    // settle ends rather than one poll later.
    const std::uint32_t before = history_.reportsTaken();
    if (worker_.shouldStop(kSettleMs)) return {Result::Stopped, 0};
    const std::uint32_t since = plat::tickCount();
    for (;;) {
        const RfLevelHistory::Report report = history_.getLastReport();
        if (history_.reportsTaken() != before && answers(report, antenna, a, b)) return {Result::Reading, report.peak};
        if (plat::tickCount() - since >= kReportWaitMs) return {Result::NoReading, 0};
        if (worker_.shouldStop(kPollMs)) return {Result::Stopped, 0};
    }
}
