/*
 * Holds one sequence stage's result blocks in two parallel lists, blocks_ and families_, filled in
 * construction order, and keeps two summary flags derived from them: unsaved and empty. Each
 * public operation takes the stage's mutex, runs its Locked counterpart to collect notifications
 * into a PendingNotifications, and fires them only after the lock is released. Recomputing the
 * flags always goes on to ask the owning sequence to recompute its own, under the same lock.
 * Copies between two stages hold both mutexes at once through DualLock.
 */
#include "jobdb/StageResults.h"

#include "jobdb/DualLock.h"
#include "jobdb/SequenceResults.h"

namespace jobdb {

StageResults::StageResults(int stage, SequenceResults* owner)
    : stage_(stage), dmm_(stage, owner), audio_(stage, owner), rfSpectrum_(stage, owner),
      rfLevel_(stage, owner), rfAntenna_(stage, owner), owner_(owner) {
    // The five common blocks are registered first, so indices 0 to 4 hold the same families in
    // every stage; copyTo pairs blocks by exactly these indices.
    addBlock(&dmm_, TestFamily::Dmm);
    addBlock(&audio_, TestFamily::Audio);
    addBlock(&rfSpectrum_, TestFamily::RfSpectrum);
    addBlock(&rfLevel_, TestFamily::RfLevel);
    addBlock(&rfAntenna_, TestFamily::RfAntenna);
}

void StageResults::addBlock(ResultBlock* block, TestFamily family) {
    blocks_.push_back(block);
    families_.push_back(family);
}

std::mutex& StageResults::mutex() const {
    // With an owner, every stage of the sequence shares the sequence's mutex, so a stage and its
    // sequence are guarded together; ownMutex_ serves only a stage built without an owner.
    return owner_ ? owner_->mutex() : ownMutex_;
}

ResultBlock* StageResults::block(TestFamily family) {
    for (std::size_t i = 0; i < families_.size(); ++i)
        if (families_[i] == family) return blocks_[i];
    return nullptr;
}

const ResultBlock* StageResults::block(TestFamily family) const {
    // The non-const overload only searches, so casting away const here just reuses it.
    return const_cast<StageResults*>(this)->block(family);
}

int StageResults::clear(int notify) {
    PendingNotifications pending;
    int changed;
    {
        std::lock_guard lock(mutex());
        changed = clearLocked(notify, pending);
    }
    // Firing outside the lock lets observers call back into this stage or its sequence without
    // blocking on the non-recursive mutex still being held.
    pending.fire();
    return changed;
}

int StageResults::clearLocked(int notify, PendingNotifications& pending) {
    bool any = false;
    for (ResultBlock* b : blocks_)
        if (b->clearLocked(notify, pending)) any = true;
    // Notify is passed as 1 whatever the caller asked, so flag observers always hear when a clear
    // changes the flags.
    if (refreshFlagsLocked(1, pending)) any = true;
    if (any && notify) pending.add(this);
    return any ? 1 : 0;
}

void StageResults::resetData() {
    std::lock_guard lock(mutex());
    resetDataLocked();
}

void StageResults::resetDataLocked() {
    for (ResultBlock* b : blocks_)
        b->resetDataLocked();
}

void StageResults::copyTo(StageResults& other) const {
    // Copying a stage onto itself does nothing.
    if (&other == this) return;
    DualLock lock(mutex(), other.mutex());
    for (std::size_t i = 0; i < 5; ++i)
        blocks_[i]->copyDataLocked(*other.blocks_[i]);
}

void StageResults::copyAllLocked(StageResults& other) const {
    for (std::size_t i = 0; i < blocks_.size(); ++i)
        if (ResultBlock* target = other.block(families_[i])) blocks_[i]->copyDataLocked(*target);
}

int StageResults::refreshFlags(int notify) {
    PendingNotifications pending;
    int changed;
    {
        std::lock_guard lock(mutex());
        changed = refreshFlagsLocked(notify, pending);
    }
    pending.fire();
    return changed;
}

int StageResults::refreshFlagsLocked(int notify, PendingNotifications& pending) {
    bool unsaved = false;
    bool empty = true;
    for (const ResultBlock* b : blocks_) {
        if (b->isUnsaved()) unsaved = true;
        if (!b->isEmpty()) empty = false;
    }
    // exchange stores the new value and returns the old one, so a change is found in one step;
    // e.g. empty was true and a block now holds data: exchange(false) returns true, and true !=
    // false marks emptyChanged.
    const bool unsavedChanged = unsaved_.exchange(unsaved) != unsaved;
    const bool emptyChanged = empty_.exchange(empty) != empty;
    const bool changed = unsavedChanged || emptyChanged;
    if (changed && notify) pending.add(this);
    // Runs even when this stage's flags did not change, so the sequence's flags always reflect the
    // latest block state.
    if (owner_) owner_->refreshFlagsLocked(notify, pending);
    return changed ? 1 : 0;
}

} // namespace jobdb
