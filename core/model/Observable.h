#pragma once
// Every piece of state that more than one part of the system looks at is an Observable. Direct
// observers are called on the thread that notifies; UI observers always on the UI thread: from any
// other thread the notification is posted to the main window (WM_APP+3, wParam 0, lParam the object),
// whose handler calls dispatchUiNotify(). Before the main window exists, UI observers miss the change.
//
// Observers may attach and detach from any thread, also from inside their own update(). Once detach()
// returns, the observer is not being called on any other thread and will not be called again.

#include "core/model/Observer.h"

#include "platform/base/UiBridge.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class Observable {
public:
    Observable();
    Observable(const Observable&) = delete;
    Observable& operator=(const Observable&) = delete;
    virtual ~Observable();

    // Null observer: nothing. When the list already holds the observer only its event id changes.
    virtual void attach(Observer* observer, std::int32_t eventId, int uiThread);
    // Removes the observer from the UI list and from the direct list.
    virtual void detach(Observer* observer);
    // fromUiDispatch 0: direct observers, then the UI observers (at once on the UI thread, else posted).
    // fromUiDispatch 1: the UI observers only (the main window's WM_APP+3 handler).
    virtual void notify(int fromUiDispatch);

    // The main window's WM_APP+3 (wParam 0) handler: notify(1) of the object in lParam, if it still lives.
    static void dispatchUiNotify(plat::LParam object);

    std::size_t observerCount(bool uiList) const;

private:
    // An observer's membership, shared by every list that holds it; removed once detached.
    struct Entry {
        std::atomic<bool> removed{false};
    };
    struct Slot {
        Observer* observer;
        std::int32_t eventId;
        std::shared_ptr<Entry> entry;
    };
    // A list is never changed once published: attach and detach publish a changed copy, so a walk
    // holds its list by one reference and reads it without a lock.
    using List = std::vector<Slot>;
    using ListRef = std::shared_ptr<const List>;
    // A walk in progress: its thread and the entry it is calling (or about to call), which detach()
    // looks at to wait for the call to end. Lives on the walking thread's stack.
    struct Walk;

    // False when an observer destroyed the object during the walk: the caller must not touch it.
    bool walk(bool uiList);
    void attachTo(ListRef& list, Observer* observer, std::int32_t eventId);
    std::shared_ptr<Entry> removeFrom(ListRef& list, Observer* observer);
    void waitUntilIdle(const Entry* entry);

    ListRef direct_;
    ListRef ui_;
    std::atomic<bool> anyUi_{false};
    std::atomic<std::uint64_t> removals_{0}; // detaches so far: a walk looks at removed flags only after one
    std::vector<Walk*> walks_;
    mutable std::mutex mutex_;
};
