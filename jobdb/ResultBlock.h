#pragma once
// One test family's results in one sequence stage. The block keeps an unsaved and an empty flag and
// passes every change of them up the flag chain: block -> stage -> sequence.
//
// Screen workers write blocks while the UI thread reads them, so every block of a sequence works
// under that sequence's one lock: data is copied in and out under it and the flags are set under it.
// Notifications are sent after the lock is released. A block built without an owner (tests) uses a
// lock of its own.

#include "core/model/Observable.h"
#include "jobdb/PendingNotifications.h"
#include "jobdb/ResultCell.h"

#include <atomic>
#include <mutex>

namespace jobdb {

class SequenceResults;

class ResultBlock : public Observable {
public:
    ResultBlock(int stage, SequenceResults* owner);
    ~ResultBlock() override = default;

    virtual int isUnsaved() const { return unsaved_.load() ? 1 : 0; }
    // 0 when unchanged; else stores, refreshes the owner's flags (notifying them), notifies when asked.
    virtual int setUnsaved(int value, int notify);
    virtual int isEmpty() const { return empty_.load() ? 1 : 0; }
    // Every value back to its no-value mark, the block empty and saved; 1 when a flag changed.
    virtual int clear(int notify);
    // Both only mark the block saved; the data stays.
    virtual int markSaved();
    virtual int markStored();
    // The owning stage recomputes its flags (and the sequence after it); 0 for a stage outside 0..4.
    virtual int refreshOwner(int notify);
    // Tests the data for values; stores the result without notifying and, when it changed, notifies
    // when asked. 1 when the flag changed.
    virtual int recomputeEmpty(int notify);
    virtual int setEmpty(int value, int notify);
    // Every value to its no-value mark; flags untouched, nobody notified.
    virtual void resetData();

    int stage() const { return stage_; }
    SequenceResults* owner() const { return owner_; }

    // The lock all of the owner's blocks share.
    std::mutex& mutex() const;

    // The same steps with the lock already held; notifications go to the pending list.
    int setUnsavedLocked(int value, int notify, PendingNotifications& pending);
    int setEmptyLocked(int value, int notify, PendingNotifications& pending);
    int recomputeEmptyLocked(int notify, PendingNotifications& pending);
    int refreshOwnerLocked(int notify, PendingNotifications& pending);
    virtual int clearLocked(int notify, PendingNotifications& pending);
    virtual void resetDataLocked() = 0;
    // Every value as a new block holds it, also what a reset keeps (the FDR traces, the NLJD power);
    // flags untouched, nobody notified.
    virtual void renewDataLocked() = 0;
    // Copies the data into a block of the same kind (nothing for another kind); flags untouched.
    virtual void copyDataLocked(ResultBlock& other) const = 0;
    virtual bool holdsNoValueLocked() const = 0;

protected:
    // Steps 2 to 4 of every value setter, after the fields were compared and stored:
    // emptiness (when a field that decides it changed), unsaved, the owner's flags, the notification.
    int finishValueSet(bool changed, bool emptinessField, bool holdsValue, int notify,
                       PendingNotifications& pending);
    // Steps 1 to 3 of the record setters after the record was copied: always 1.
    int finishRecordSet(bool flagChanged, bool holdsValue, int notify, PendingNotifications& pending);

    // A DMM or classify cell: emptiness follows the state character.
    int setCellLocked(ResultCell& cell, const ResultCell& value, int notify, PendingNotifications& pending);

    // Runs f(pending) under the lock, then sends what it gathered.
    template <typename F> int withLock(F&& f) {
        PendingNotifications pending;
        int result;
        {
            std::lock_guard lock(mutex());
            result = f(pending);
        }
        pending.fire();
        return result;
    }
    template <typename F> auto withLockRead(F&& f) const {
        std::lock_guard lock(mutex());
        return f();
    }

private:
    const int stage_;
    SequenceResults* const owner_;
    std::atomic<bool> unsaved_{false};
    std::atomic<bool> empty_{true};
    mutable std::mutex ownMutex_;
};

} // namespace jobdb
