#include "jobdb/NljdResultBlock.h"

#include "jobdb/DualLock.h"

namespace jobdb {

int NljdResultBlock::get(int pair, std::uint8_t* power, std::uint16_t* second, std::uint16_t* third) const {
    return withLockRead([&] {
        const bool ok = ResultsLayout::validPair(pair);
        const Entry e = ok ? entries_[pair] : Entry{};
        if (power) *power = e.power;
        if (second) *second = e.second;
        if (third) *third = e.third;
        return ok ? 1 : 0;
    });
}

int NljdResultBlock::set(int pair, std::uint8_t power, std::uint16_t second, std::uint16_t third,
                         int notify) {
    if (!ResultsLayout::validPair(pair)) return 0;
    return withLock([&](PendingNotifications& p) {
        const Entry e{power, second, third};
        const bool changed = !(entries_[pair] == e);
        entries_[pair] = e;
        return finishValueSet(changed, changed, e.holdsValue(), notify, p);
    });
}

void NljdResultBlock::copyTo(NljdResultBlock& other) const {
    if (&other == this) return;
    DualLock lock(mutex(), other.mutex());
    copyDataLocked(other);
}

void NljdResultBlock::copyDataLocked(ResultBlock& other) const {
    if (auto* o = dynamic_cast<NljdResultBlock*>(&other); o && o != this) {
        o->entries_ = entries_;
    }
}

void NljdResultBlock::resetDataLocked() {
    for (auto& e : entries_)
        e.second = e.third = ResultsLayout::kNoLevel;
}

bool NljdResultBlock::holdsNoValueLocked() const {
    for (const auto& e : entries_)
        if (e.holdsValue()) return false;
    return true;
}

} // namespace jobdb
