#pragma once
// The target the operator has selected in the job tree (null = none), observed with event 35.
// Selecting a target also tells the wire map which wires are available: the target's mask for a
// wire-mask target, else all eight (255).

#include "core/model/Observable.h"

#include <atomic>
#include <cstdint>
#include <functional>

class JobTreeNode;

class CurrentTarget : public Observable {
public:
    static CurrentTarget& instance();
    JobTreeNode* get() const { return target_.load(); }
    // The same target: 1 at once. Otherwise stores it, notifies when asked, then hands the available
    // wires to the wire map (always notifying there). Always 1.
    int set(JobTreeNode* target, int notifyObservers);

    // The wire map's setter (WireMap::setAvailableWires(mask, notify)); installed by the wire map.
    using AvailableWiresSink = std::function<void(std::uint8_t mask)>;
    static void setAvailableWiresSink(AvailableWiresSink sink);
    // Hands the current target's available wires to the sink again (after its mask changed).
    void applyAvailableWires() const;
    static std::uint8_t availableWiresOf(const JobTreeNode* target);

private:
    std::atomic<JobTreeNode*> target_{nullptr};
};
