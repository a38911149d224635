#include "jobdb/FdrResultBlock.h"

#include "jobdb/DualLock.h"

#include <cstring>

namespace jobdb {

FdrResultBlock::FdrResultBlock(int stage, SequenceResults* owner)
    : ResultBlock(stage, owner), slots_(std::make_unique<Slots>()) {
    slots_->flags.fill(ResultsLayout::kNoRecord);
    for (auto& r : slots_->records)
        r.fill(0);
}

int FdrResultBlock::get(int pair, std::uint8_t* flag, Record* record) const {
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

int FdrResultBlock::set(int pair, std::uint8_t flag, const std::uint8_t* first, const std::uint8_t* second,
                        int notify) {
    if (!ResultsLayout::validPair(pair)) return 0;
    return withLock([&](PendingNotifications& p) {
        const bool flagChanged = slots_->flags[pair] != flag;
        slots_->flags[pair] = flag;
        std::uint8_t* dst = slots_->records[pair].data();
        if (first) std::memcpy(dst, first, ResultsLayout::kFdrTraceBytes);
        if (second) std::memcpy(dst + ResultsLayout::kFdrTraceBytes, second, ResultsLayout::kFdrTraceBytes);
        return finishRecordSet(flagChanged, flag != ResultsLayout::kNoRecord, notify, p);
    });
}

void FdrResultBlock::copyTo(FdrResultBlock& other) const {
    if (&other == this) return;
    DualLock lock(mutex(), other.mutex());
    copyDataLocked(other);
}

void FdrResultBlock::copyDataLocked(ResultBlock& other) const {
    if (auto* o = dynamic_cast<FdrResultBlock*>(&other); o && o != this) {
        *o->slots_ = *slots_;
    }
}

void FdrResultBlock::resetDataLocked() {
    slots_->flags.fill(ResultsLayout::kNoRecord);
}

bool FdrResultBlock::holdsNoValueLocked() const {
    for (auto f : slots_->flags)
        if (f != ResultsLayout::kNoRecord) return false;
    return true;
}

} // namespace jobdb
