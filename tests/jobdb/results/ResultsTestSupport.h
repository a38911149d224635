#pragma once
// Small helpers shared by the results tests.

#include "core/model/Observable.h"
#include "core/model/Observer.h"

#include <atomic>
#include <functional>
#include <utility>

namespace jobdb::test {

// Counts notifications, and may run something inside update() (an observer that reads the store).
struct Counter : Observer {
    std::atomic<int> n{0};
    std::function<void()> onUpdate;
    void update(std::int32_t) override {
        ++n;
        if (onUpdate) onUpdate();
    }
};

// Attaches a counter on the direct list for the lifetime of the guard.
struct Watch {
    Observable& target;
    Counter counter;
    explicit Watch(Observable& t) : target(t) { target.attach(&counter, 0, 0); }
    ~Watch() { target.detach(&counter); }
    int count() const { return counter.n.load(); }
    void reset() { counter.n = 0; }
};

// Stops after a number of questions, as the progress dialog's Cancel would part-way.
template <typename Op> struct CancelAfter : Op {
    template <typename... A>
    explicit CancelAfter(int questions, A&&... a) : Op(std::forward<A>(a)...), left(questions) {}
    bool shouldStop(std::uint32_t) override { return --left < 0; }
    int left;
};

} // namespace jobdb::test
