/*
 * Holds the Short and Long sweep settings under one mutex and tells observers only when a value
 * really changes. Key presses are passed to the service key-sequence detector.
 */
#include "core/boards/analog/FDRSweepConfig.h"

#include "core/util/AccessCodes.h"

FDRSweepConfig::FDRSweepConfig() : detector_(core::access::fdrSweepDetector()) {}

// The detector's result is returned unchanged, which is 1 when the five-key sequence completes.
int FDRSweepConfig::onKey(std::uint32_t keyCode) { return detector_.feed(keyCode); }

int FDRSweepConfig::store(FdrRangeSettings& target, const FdrRangeSettings& value) {
    {
        std::lock_guard lock(mutex_);
        // The four values are compared as one struct; an identical set returns 0 and sends no
        // notification.
        if (target == value) return 0;
        target = value;
    }
    // notify runs after the lock is released, so an observer that calls getShort or getLong does
    // not block on mutex_.
    notify(0);
    return 1;
}

int FDRSweepConfig::setShort(std::uint16_t start, std::uint8_t step, std::uint8_t skip, std::uint8_t dwell) {
    return store(short_, {start, step, skip, dwell});
}

int FDRSweepConfig::setLong(std::uint16_t start, std::uint8_t step, std::uint8_t skip, std::uint8_t dwell) {
    return store(long_, {start, step, skip, dwell});
}

FdrRangeSettings FDRSweepConfig::getShort() const {
    std::lock_guard lock(mutex_);
    return short_;
}

FdrRangeSettings FDRSweepConfig::getLong() const {
    std::lock_guard lock(mutex_);
    return long_;
}
