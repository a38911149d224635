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
    struct Entry {
        Observer* observer;
        std::atomic<std::int32_t> eventId;
        std::atomic<bool> removed{false};
        std::atomic<int> inFlight{0};
        Entry(Observer* o, std::int32_t id) : observer(o), eventId(id) {}
    };
    using List = std::vector<std::shared_ptr<Entry>>;

    void walk(const List& list);
    void attachTo(List& list, Observer* observer, std::int32_t eventId);
    std::shared_ptr<Entry> removeFrom(List& list, Observer* observer);
    static void waitUntilIdle(const std::shared_ptr<Entry>& entry);

    List direct_;
    List ui_;
    mutable std::mutex mutex_;
};
