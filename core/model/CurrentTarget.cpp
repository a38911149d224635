/*
 * Keeps one process-wide selected target and, on each change, hands that target's available-wire
 * mask to a single installed sink that a mutex guards. The sink is called whether or not observers
 * were notified.
 */
#include "core/model/CurrentTarget.h"

#include "core/model/WireMaskTarget.h"

#include <mutex>

namespace {
std::mutex sinkMutex;
CurrentTarget::AvailableWiresSink& sink() {
    static CurrentTarget::AvailableWiresSink s;
    return s;
}
} // namespace

CurrentTarget& CurrentTarget::instance() {
    static CurrentTarget value;
    return value;
}

std::uint8_t CurrentTarget::availableWiresOf(const JobTreeNode* target) {
    // Only a wire-mask target narrows the wires; null or any other node gives 255, all eight bits
    // set.
    if (const auto* masked = dynamic_cast<const WireMaskTarget*>(target)) return masked->getAvailableWires();
    return 255;
}

int CurrentTarget::set(JobTreeNode* target, int notifyObservers) {
    if (target_.exchange(target) == target) return 1;
    if (notifyObservers) notify(0);
    // The sink is copied under the lock and called after the lock is released, so a sink that
    // installs another sink cannot deadlock on the mutex.
    AvailableWiresSink s;
    {
        std::lock_guard lock(sinkMutex);
        s = sink();
    }
    if (s) s(availableWiresOf(target));
    return 1;
}

void CurrentTarget::applyAvailableWires() const {
    AvailableWiresSink s;
    {
        std::lock_guard lock(sinkMutex);
        s = sink();
    }
    if (s) s(availableWiresOf(target_.load()));
}

void CurrentTarget::setAvailableWiresSink(AvailableWiresSink s) {
    std::lock_guard lock(sinkMutex);
    sink() = std::move(s);
}
