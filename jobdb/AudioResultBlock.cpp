#include "jobdb/AudioResultBlock.h"

#include "jobdb/DualLock.h"

namespace jobdb {

int AudioResultBlock::get(int pair, std::uint32_t* level, std::int32_t* correlation) const {
    return withLockRead([&] {
        const bool ok = ResultsLayout::validPair(pair);
        const Entry e = ok ? entries_[pair] : Entry{};
        if (level) *level = e.level;
        if (correlation) *correlation = e.correlation;
        return ok ? 1 : 0;
    });
}

int AudioResultBlock::set(int pair, std::uint32_t level, std::int32_t correlation, int notify) {
    if (!ResultsLayout::validPair(pair)) return 0;
    return withLock([&](PendingNotifications& p) {
        const Entry e{level, correlation};
        const bool changed = !(entries_[pair] == e);
        entries_[pair] = e;
        return finishValueSet(changed, changed, e.holdsValue(), notify, p);
    });
}

void AudioResultBlock::copyTo(AudioResultBlock& other) const {
    if (&other == this) return;
    DualLock lock(mutex(), other.mutex());
    copyDataLocked(other);
}

void AudioResultBlock::copyDataLocked(ResultBlock& other) const {
    if (auto* o = dynamic_cast<AudioResultBlock*>(&other); o && o != this) {
        o->entries_ = entries_;
    }
}

void AudioResultBlock::resetDataLocked() {
    entries_.fill(Entry{});
}

bool AudioResultBlock::holdsNoValueLocked() const {
    for (const auto& e : entries_)
        if (e.holdsValue()) return false;
    return true;
}

} // namespace jobdb
