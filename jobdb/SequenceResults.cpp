/*
 * Holds one sequence's five stage result objects and its identity behind a single mutex. Methods
 * that change data collect notifications in a PendingNotifications while holding the lock, and
 * fire them only once it is released. Operations over the whole sequence loop stageAt over 0..4.
 * The summary flags unsaved_ and empty_ are derived from the stages by refreshFlagsLocked.
 */
#include "jobdb/SequenceResults.h"

#include "jobdb/DualLock.h"
#include "jobdb/SequenceGlobals.h"
#include "platform/base/DeviceClock.h"

namespace jobdb {

SequenceResults::SequenceResults()
    : dmmDisplay_(&DmmDataChanged), onHook_(0, this), offHook_(1, this), disconnected_(this),
      openCircuit_(this), endOfLine_(this) {}

SequenceResults::~SequenceResults() = default;

StageResults& SequenceResults::stageAt(int stage) {
    switch (stage) {
    case 0:
        return onHook_;
    case 1:
        return offHook_;
    case 2:
        return disconnected_;
    case 3:
        return openCircuit_;
    default:
        return endOfLine_;
    }
}

const StageResults& SequenceResults::stageAt(int stage) const {
    // The const overload reuses the non-const one, which only selects a member.
    return const_cast<SequenceResults*>(this)->stageAt(stage);
}

int SequenceResults::clear(int notify) {
    PendingNotifications pending;
    {
        std::lock_guard lock(mutex_);
        for (int s = 0; s < 5; ++s)
            stageAt(s).clearLocked(notify, pending);
    }
    // Fired after the lock_guard's scope ends, so observers run without the mutex held.
    pending.fire();
    return 0;
}

void SequenceResults::resetData() {
    std::lock_guard lock(mutex_);
    // No PendingNotifications is kept here, which is why nobody is notified.
    for (int s = 0; s < 5; ++s)
        stageAt(s).resetDataLocked();
}

void SequenceResults::renewData() {
    PendingNotifications pending;
    {
        std::lock_guard lock(mutex_);
        for (int s = 0; s < 5; ++s) {
            StageResults& stage = stageAt(s);
            // Clears with notify 0, then has each block renew its data. Whatever clearLocked still
            // queued fires after the lock is released.
            stage.clearLocked(0, pending);
            for (ResultBlock* block : stage.blocks())
                block->renewDataLocked();
        }
    }
    pending.fire();
}

void SequenceResults::copyTo(SequenceResults& other) const {
    // Copying onto itself returns early; locking the same std::mutex twice from one thread is
    // undefined.
    if (&other == this) return;
    DualLock lock(mutex_, other.mutex_);
    for (int s = 0; s < 5; ++s)
        stageAt(s).copyAllLocked(other.stageAt(s));
}

int SequenceResults::refreshFlags(int notify) {
    PendingNotifications pending;
    int changed;
    {
        std::lock_guard lock(mutex_);
        changed = refreshFlagsLocked(notify, pending);
    }
    pending.fire();
    return changed;
}

int SequenceResults::refreshFlagsLocked(int notify, PendingNotifications& pending) {
    bool unsaved = false;
    bool empty = true;
    for (int s = 0; s < 5; ++s) {
        const StageResults& stage = stageAt(s);
        if (stage.isUnsaved()) unsaved = true;
        if (!stage.isEmpty()) empty = false;
    }
    // exchange stores the new value and returns the old one. For example, stages where one is
    // unsaved and all are empty, after a previous unsaved false, give unsavedChanged true: the
    // method queues this once and returns 1.
    const bool unsavedChanged = unsaved_.exchange(unsaved) != unsaved;
    const bool emptyChanged = empty_.exchange(empty) != empty;
    const bool changed = unsavedChanged || emptyChanged;
    if (changed && notify) pending.add(this);
    return changed ? 1 : 0;
}

std::string SequenceResults::getName() const {
    std::lock_guard lock(mutex_);
    return name_;
}

std::int64_t SequenceResults::getSequenceId() const {
    std::lock_guard lock(mutex_);
    return sequenceId_;
}

JobTreeNode* SequenceResults::getTarget() const {
    std::lock_guard lock(mutex_);
    return target_;
}

plat::SystemTime SequenceResults::getDate() const {
    std::lock_guard lock(mutex_);
    return date_;
}

int SequenceResults::setIdentity(const std::string& name, std::int64_t sequenceId,
                                 const plat::SystemTime& date, JobTreeNode* target, int notify) {
    bool changed = false;
    {
        std::lock_guard lock(mutex_);
        if (name_ != name) {
            name_ = name;
            changed = true;
        }
        if (sequenceId_ != sequenceId) {
            sequenceId_ = sequenceId;
            changed = true;
        }
        // The date is always copied but does not by itself count as a change.
        date_ = date;
        if (target_ != target) {
            target_ = target;
            changed = true;
        }
    }
    // this->notify refers to the member function, because the parameter is also named notify; it
    // runs after the lock is released.
    if (changed && notify) this->notify(0);
    return changed ? 1 : 0;
}

void SequenceResults::resetIdentity() {
    const plat::SystemTime now = plat::DeviceClock::instance().getLocalTime();
    {
        std::lock_guard lock(mutex_);
        note_.clear();
    }
    // noteLoaded_ is atomic and is cleared outside the lock.
    noteLoaded_ = false;
    // A sequence already at an empty name, id 0 and no target notifies nobody here, even though
    // its date moves.
    setIdentity(std::string(), 0, now, nullptr, 1);
}

std::string SequenceResults::getNote() const {
    std::lock_guard lock(mutex_);
    return note_;
}

void SequenceResults::setNote(const std::string& note) {
    std::lock_guard lock(mutex_);
    note_ = note;
}

void SequenceResults::replaceDataFrom(const SequenceResults& source) {
    // This early return guards the DualLock against a self-copy, as in copyTo.
    if (&source == this) return;
    PendingNotifications pending;
    {
        DualLock lock(mutex_, source.mutex_);
        for (int s = 0; s < 5; ++s) {
            StageResults& mine = stageAt(s);
            const StageResults& theirs = source.stageAt(s);
            theirs.copyAllLocked(mine);
            const auto& blocks = mine.blocks();
            const auto& from = theirs.blocks();
            // Blocks are paired by position; if the counts differ, the extra ones are skipped.
            for (std::size_t i = 0; i < blocks.size() && i < from.size(); ++i) {
                blocks[i]->recomputeEmptyLocked(1, pending);
                blocks[i]->setUnsavedLocked(from[i]->isUnsaved(), 1, pending);
                pending.add(blocks[i]); // the data changed even where no flag did
            }
            // After its blocks are updated, the stage's own flags are refreshed from them.
            mine.refreshFlagsLocked(1, pending);
        }
    }
    pending.fire();
    // The DMM display is told once, outside the lock; a staging sequence with no display tells
    // nobody.
    if (Observable* display = dmmDisplay()) display->notify(0);
}

} // namespace jobdb
