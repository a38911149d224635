/*
 * Gathers observers without duplicates, first in a fixed array of eight and then in a vector, and
 * calls notify(0) on each when fired.
 */
#include "jobdb/PendingNotifications.h"

#include "core/model/Observable.h"

namespace jobdb {

bool PendingNotifications::contains(const Observable* target) const {
    for (std::size_t i = 0; i < count_; ++i)
        if (items_[i] == target) return true;
    for (const Observable* o : more_)
        if (o == target) return true;
    return false;
}

void PendingNotifications::add(Observable* target) {
    // Null and already gathered targets are dropped, so each object appears once per batch however
    // often it is added.
    if (!target || contains(target)) return;
    if (count_ < items_.size())
        items_[count_++] = target;
    else
        more_.push_back(target);
}

void PendingNotifications::fire() {
    // The count and the vector are taken and reset before the first notify call.
    const std::size_t n = count_;
    count_ = 0;
    std::vector<Observable*> more;
    more.swap(more_);
    for (std::size_t i = 0; i < n; ++i)
        items_[i]->notify(0);
    for (Observable* o : more)
        o->notify(0);
}

} // namespace jobdb
