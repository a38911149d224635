#pragma once
// Notifications gathered while a results store is locked and sent once the lock is released, so an
// observer that reads the store from its update() never meets the lock held by its own notifier.
// The same object is notified once per change, however many steps of the flag chain asked for it.

#include <array>
#include <cstddef>
#include <vector>

class Observable;

namespace jobdb {

class PendingNotifications {
public:
    PendingNotifications() = default;
    PendingNotifications(const PendingNotifications&) = delete;
    PendingNotifications& operator=(const PendingNotifications&) = delete;

    void add(Observable* target);
    // notify(0) on each gathered object, in the order first asked for.
    void fire();
    bool contains(const Observable* target) const;
    std::size_t size() const { return count_ + more_.size(); }

private:
    // A block, its stage, the sequence and the DMM display: a single change reaches no more than
    // these; a whole-sequence change spills into the vector.
    std::array<Observable*, 8> items_{};
    std::size_t count_ = 0;
    std::vector<Observable*> more_;
};

} // namespace jobdb
