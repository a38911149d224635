/*
 * Keeps a target's wires as owned pointers in list order. insertWire is the only way in and keeps
 * names unique; removeWire clears the wire's parent and then either deletes it or hands it back.
 */
#include "core/model/WireListTarget.h"

#include <algorithm>

WireNode* WireListTarget::getWire(int index) const {
    if (index < 0 || index >= getWireCount()) return nullptr;
    return wires_[static_cast<std::size_t>(index)].get();
}

WireNode* WireListTarget::findWire(std::string_view name) const {
    for (const auto& w : wires_)
        if (w->nameRef() == name) return w.get();
    return nullptr;
}

int WireListTarget::insertWire(std::unique_ptr<WireNode>& wire, int index) {
    // The duplicate check happens before the move, so on -1 the caller's pointer still owns the
    // wire.
    if (!wire || index < 0 || index > getWireCount() || findWire(wire->nameRef())) return -1;
    wire->setParent(this);
    wires_.insert(wires_.begin() + index, std::move(wire));
    return index;
}

int WireListTarget::addWire(std::unique_ptr<WireNode>& wire) {
    if (!wire) return 0;
    return insertWire(wire, getWireCount());
}

std::unique_ptr<WireNode> WireListTarget::removeWire(WireNode* wire, bool destroy) {
    auto it = std::find_if(wires_.begin(), wires_.end(), [&](const auto& w) { return w.get() == wire; });
    if (it == wires_.end()) return nullptr;
    std::unique_ptr<WireNode> taken = std::move(*it);
    wires_.erase(it);
    // Cleared in both cases, so a returned wire no longer names this target as its parent.
    taken->clearParent();
    // Returning null lets taken go out of scope, which deletes the wire here.
    if (destroy) return nullptr;
    return taken;
}
