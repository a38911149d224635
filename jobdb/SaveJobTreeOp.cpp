/*
 * Writes a location tree into the location, target and wire tables of the operation's database.
 * doWork creates all three tables, then saveLocations walks the tree; for each location,
 * saveTargets writes its targets and calls saveWires for targets that report a wire list. Each
 * insert is given its parent's new row id, so a parent row is always written before its children.
 * Any failed create or insert ends the save with 0.
 */
#include "jobdb/SaveJobTreeOp.h"

#include "core/model/LocationNode.h"
#include "core/model/WireListTarget.h"
#include "core/model/WireMaskTarget.h"
#include "jobdb/LocationTable.h"
#include "jobdb/TargetTable.h"
#include "jobdb/WireTable.h"

#include <vector>

namespace jobdb {

int SaveJobTreeOp::doWork() {
    // A null root counts as success with nothing written, not even the empty tables.
    if (!root_) return 1;
    // Each table exists in the new file even when the tree leaves it empty.
    if (!LocationTable::create(db_, this) || !TargetTable::create(db_, this) || !WireTable::create(db_, this))
        return 0;
    return saveLocations(root_, 0) ? 1 : 0;
}

bool SaveJobTreeOp::saveLocations(const LocationNode* location, std::int64_t parentId) {
    // Depth first with an explicit stack, so a deep tree cannot exhaust the thread's stack: each
    // location's child locations (each with everything below it) are written, then its targets.
    struct Frame {
        const LocationNode* location;
        std::int64_t rowId;
        int next;
    };
    std::vector<Frame> stack{{location, parentId, 0}};
    while (!stack.empty()) {
        // top refers into the vector and is used only before push_back, which may reallocate it.
        Frame& top = stack.back();
        if (top.next < top.location->getLocationCount()) {
            const LocationNode* child = top.location->getLocation(top.next++);
            if (!child) continue;
            std::int64_t rowId = 0;
            if (!LocationTable::insertRow(db_, this, top.rowId, child->nameRef(), rowId)) return false;
            stack.push_back({child, rowId, 0});
            continue;
        }
        // A location's targets are written after all its child locations, just before its frame is
        // popped; the starting location's targets get the parentId passed in.
        if (!saveTargets(top.location, top.rowId)) return false;
        stack.pop_back();
    }
    return true;
}

bool SaveJobTreeOp::saveTargets(const LocationNode* location, std::int64_t parentId) {
    for (int i = 0; i < location->getTargetCount(); ++i) {
        const JobTreeNode* target = location->getTarget(i);
        if (!target) continue;
        // Type 1 marks a wire-list target. The mask stays 255 unless a type 0 target is a
        // WireMaskTarget, in which case its available wires are stored; wire-list targets always
        // get 255.
        const int type = target->hasWireList() ? 1 : 0;
        int mask = 255;
        if (type == 0)
            if (const auto* masked = dynamic_cast<const WireMaskTarget*>(target))
                mask = masked->getAvailableWires();
        std::int64_t rowId = 0;
        if (!TargetTable::insertRow(db_, this, parentId, target->nameRef(), type, mask, rowId)) return false;
        if (type == 1 && !saveWires(target, rowId)) return false;
    }
    return true;
}

bool SaveJobTreeOp::saveWires(const JobTreeNode* target, std::int64_t targetId) {
    const auto* list = dynamic_cast<const WireListTarget*>(target);
    // A target that reports a wire list but is no WireListTarget writes no wires and counts as
    // success.
    if (!list) return true;
    for (int i = 0; i < list->getWireCount(); ++i) {
        const WireNode* wire = list->getWire(i);
        if (!wire) continue;
        std::int64_t rowId = 0;
        if (!WireTable::insertRow(db_, this, targetId, wire->nameRef(), rowId)) return false;
    }
    return true;
}

} // namespace jobdb
