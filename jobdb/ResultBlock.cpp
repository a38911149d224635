/*
 * Keeps a result block's unsaved and empty flags and passes their changes up to the owning stage.
 * It locks the owner's mutex when there is an owner and the block's own mutex otherwise. Each
 * public call goes through withLock with a PendingNotifications that its Locked twin fills, and
 * the Locked methods only gather the objects to notify. The Locked flag setters return 0 when the
 * flag already had the value.
 */
#include "jobdb/ResultBlock.h"

#include "jobdb/SequenceResults.h"
#include "jobdb/StageResults.h"

namespace jobdb {

ResultBlock::ResultBlock(int stage, SequenceResults* owner) : stage_(stage), owner_(owner) {}

std::mutex& ResultBlock::mutex() const {
    return owner_ ? owner_->mutex() : ownMutex_;
}

int ResultBlock::setUnsaved(int value, int notify) {
    return withLock([&](PendingNotifications& p) { return setUnsavedLocked(value, notify, p); });
}

int ResultBlock::clear(int notify) {
    return withLock([&](PendingNotifications& p) { return clearLocked(notify, p); });
}

// Always reports 1, even when the block was already saved and nothing changed.
int ResultBlock::markSaved() {
    setUnsaved(0, 1);
    return 1;
}

int ResultBlock::markStored() {
    return markSaved();
}

int ResultBlock::refreshOwner(int notify) {
    return withLock([&](PendingNotifications& p) { return refreshOwnerLocked(notify, p); });
}

int ResultBlock::recomputeEmpty(int notify) {
    return withLock([&](PendingNotifications& p) { return recomputeEmptyLocked(notify, p); });
}

int ResultBlock::setEmpty(int value, int notify) {
    return withLock([&](PendingNotifications& p) { return setEmptyLocked(value, notify, p); });
}

void ResultBlock::resetData() {
    std::lock_guard lock(mutex());
    resetDataLocked();
}

int ResultBlock::setUnsavedLocked(int value, int notify, PendingNotifications& pending) {
    const bool v = value != 0;
    // Only a real change refreshes the owner's flags, and that refresh is asked to notify whatever
    // this call's notify is.
    if (unsaved_.load() == v) return 0;
    unsaved_ = v;
    refreshOwnerLocked(1, pending);
    if (notify) pending.add(this);
    return 1;
}

int ResultBlock::setEmptyLocked(int value, int notify, PendingNotifications& pending) {
    const bool v = value != 0;
    if (empty_.load() == v) return 0;
    empty_ = v;
    if (notify) pending.add(this);
    return 1;
}

int ResultBlock::recomputeEmptyLocked(int notify, PendingNotifications& pending) {
    // setEmptyLocked gets notify 0, so this method adds the block itself, once, and only when the
    // flag changed.
    if (!setEmptyLocked(holdsNoValueLocked() ? 1 : 0, 0, pending)) return 0;
    if (notify) pending.add(this);
    return 1;
}

int ResultBlock::refreshOwnerLocked(int notify, PendingNotifications& pending) {
    // Only stages 0..4 are refreshed; a block without an owner or with another index leaves the
    // owner alone and returns 0.
    if (!owner_ || stage_ < 0 || stage_ > 4) return 0;
    return owner_->stageAt(stage_).refreshFlagsLocked(notify, pending);
}

int ResultBlock::clearLocked(int notify, PendingNotifications& pending) {
    resetDataLocked();
    // Both flags are reset with notify 0, so the block is added at most once below; e.g. a block
    // already empty and saved returns 0 although its data was reset.
    const int emptied = setEmptyLocked(1, 0, pending);
    const int saved = setUnsavedLocked(0, 0, pending);
    if (!emptied && !saved) return 0;
    refreshOwnerLocked(1, pending);
    if (notify) pending.add(this);
    return 1;
}

int ResultBlock::finishValueSet(bool changed, bool emptinessField, bool holdsValue, int notify,
                                PendingNotifications& pending) {
    if (emptinessField) {
        if (holdsValue)
            setEmptyLocked(0, 0, pending);
        else
            recomputeEmptyLocked(1, pending); // the block may now be empty as a whole
    }
    // Any value write marks the block unsaved, which counts as a change when the block was saved
    // before.
    if (setUnsavedLocked(1, 0, pending)) changed = true;
    if (!changed) return 0;
    refreshOwnerLocked(1, pending);
    if (notify) pending.add(this);
    return 1;
}

int ResultBlock::setCellLocked(ResultCell& cell, const ResultCell& value, int notify,
                               PendingNotifications& pending) {
    // Emptiness is reconsidered only when the cell's state changed; a change of value within the
    // same state only marks the block unsaved.
    const bool stateChanged = cell.state != value.state;
    const bool changed = !(cell == value);
    cell = value;
    return finishValueSet(changed, stateChanged, value.holdsValue(), notify, pending);
}

int ResultBlock::finishRecordSet(bool flagChanged, bool holdsValue, int notify,
                                 PendingNotifications& pending) {
    // Unlike finishValueSet, this always marks unsaved, refreshes the owner and returns 1, even
    // when nothing changed.
    if (flagChanged) {
        if (holdsValue)
            setEmptyLocked(0, 0, pending);
        else
            recomputeEmptyLocked(1, pending);
    }
    setUnsavedLocked(1, 0, pending);
    refreshOwnerLocked(1, pending);
    if (notify) pending.add(this);
    return 1;
}

} // namespace jobdb
