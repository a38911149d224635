#include "jobdb/RfSpectrumResultBlock.h"

#include "jobdb/DualLock.h"

#include <cstring>

namespace jobdb {

RfSpectrumResultBlock::RfSpectrumResultBlock(int stage, SequenceResults* owner)
    : ResultBlock(stage, owner), slots_(std::make_unique<Slots>()) {
    resetDataLocked();
}

int RfSpectrumResultBlock::get(int pair, std::uint8_t* flag, Record* record) const {
    return withLockRead([&] {
        if (!ResultsLayout::validPair(pair)) {
            if (flag) *flag = ResultsLayout::kNoRecord;
            return 0;
        }
        if (flag) *flag = slots_->flags[pair];
        if (record) *record = slots_->records[pair];
        return 1;
    });
}

int RfSpectrumResultBlock::set(int pair, std::uint8_t flag, const std::uint8_t* record, int notify) {
    if (!ResultsLayout::validPair(pair)) return 0;
    return withLock([&](PendingNotifications& p) {
        const bool flagChanged = slots_->flags[pair] != flag;
        slots_->flags[pair] = flag;
        if (record) std::memcpy(slots_->records[pair].data(), record, ResultsLayout::kSpectrumBytes);
        return finishRecordSet(flagChanged, flag != ResultsLayout::kNoRecord, notify, p);
    });
}

void RfSpectrumResultBlock::copyTo(RfSpectrumResultBlock& other) const {
    if (&other == this) return;
    DualLock lock(mutex(), other.mutex());
    copyDataLocked(other);
}

void RfSpectrumResultBlock::copyDataLocked(ResultBlock& other) const {
    if (auto* o = dynamic_cast<RfSpectrumResultBlock*>(&other); o && o != this) {
        *o->slots_ = *slots_;
    }
}

void RfSpectrumResultBlock::resetDataLocked() {
    slots_->flags.fill(ResultsLayout::kNoRecord);
    for (auto& r : slots_->records)
        r.fill(0);
}

bool RfSpectrumResultBlock::holdsNoValueLocked() const {
    for (auto f : slots_->flags)
        if (f != ResultsLayout::kNoRecord) return false;
    return true;
}

} // namespace jobdb
