#include "jobdb/RfLevelResultBlock.h"

#include "jobdb/DualLock.h"

namespace jobdb {

std::array<std::uint16_t, ResultsLayout::kPairCount> RfLevelResultBlock::filled() {
    std::array<std::uint16_t, ResultsLayout::kPairCount> a{};
    a.fill(ResultsLayout::kNoLevel);
    return a;
}

int RfLevelResultBlock::get(int pair, std::uint16_t* level) const {
    return withLockRead([&] {
        const bool ok = ResultsLayout::validPair(pair);
        if (level) *level = ok ? levels_[pair] : ResultsLayout::kNoLevel;
        return ok ? 1 : 0;
    });
}

int RfLevelResultBlock::set(int pair, std::uint16_t level, int notify) {
    if (!ResultsLayout::validPair(pair)) return 0;
    return withLock([&](PendingNotifications& p) {
        const bool changed = levels_[pair] != level;
        levels_[pair] = level;
        return finishValueSet(changed, changed, level != ResultsLayout::kNoLevel, notify, p);
    });
}

void RfLevelResultBlock::copyTo(RfLevelResultBlock& other) const {
    if (&other == this) return;
    DualLock lock(mutex(), other.mutex());
    copyDataLocked(other);
}

void RfLevelResultBlock::copyDataLocked(ResultBlock& other) const {
    if (auto* o = dynamic_cast<RfLevelResultBlock*>(&other); o && o != this) {
        o->levels_ = levels_;
    }
}

void RfLevelResultBlock::resetDataLocked() {
    levels_.fill(ResultsLayout::kNoLevel);
}

bool RfLevelResultBlock::holdsNoValueLocked() const {
    for (auto l : levels_)
        if (l != ResultsLayout::kNoLevel) return false;
    return true;
}

} // namespace jobdb
