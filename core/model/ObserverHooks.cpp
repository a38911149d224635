/*
 * Hooks one observer to each watched observable on the UI list, or unhooks it from each;
 * attached_, flipped before the walk, makes a repeated call do nothing.
 */
#include "core/model/ObserverHooks.h"

ObserverHooks& ObserverHooks::watch(Observable& subject, std::int32_t eventId) {
    hooks_.push_back({&subject, eventId});
    return *this;
}

void ObserverHooks::attach() {
    if (attached_) return;
    attached_ = true;
    for (const Hook& h : hooks_) h.subject->attach(observer_, h.eventId, 1);
}

void ObserverHooks::detach() {
    if (!attached_) return;
    attached_ = false;
    for (const Hook& h : hooks_) h.subject->detach(observer_);
}
