#include "jobdb/RfAntennaResultBlock.h"

#include "jobdb/DualLock.h"

namespace jobdb {

int RfAntennaResultBlock::get(std::uint16_t* low, std::uint16_t* high) const {
    return withLockRead([&] {
        if (low) *low = low_;
        if (high) *high = high_;
        return 1;
    });
}

int RfAntennaResultBlock::set(std::uint16_t low, std::uint16_t high, int notify) {
    return withLock([&](PendingNotifications& p) {
        const bool changed = low_ != low || high_ != high;
        low_ = low;
        high_ = high;
        const bool holds = low != ResultsLayout::kNoLevel || high != ResultsLayout::kNoLevel;
        return finishValueSet(changed, changed, holds, notify, p);
    });
}

void RfAntennaResultBlock::copyTo(RfAntennaResultBlock& other) const {
    if (&other == this) return;
    DualLock lock(mutex(), other.mutex());
    copyDataLocked(other);
}

void RfAntennaResultBlock::copyDataLocked(ResultBlock& other) const {
    if (auto* o = dynamic_cast<RfAntennaResultBlock*>(&other); o && o != this) {
        o->low_ = low_;
        o->high_ = high_;
    }
}

void RfAntennaResultBlock::resetDataLocked() {
    low_ = high_ = ResultsLayout::kNoLevel;
}

bool RfAntennaResultBlock::holdsNoValueLocked() const {
    return low_ == ResultsLayout::kNoLevel && high_ == ResultsLayout::kNoLevel;
}

} // namespace jobdb
