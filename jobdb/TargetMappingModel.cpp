/*
 * Edits the job tree of locations, targets and wires, writing the database first and changing the
 * in-memory tree only after the operation's run returns 1. Each editing method clears message_ on
 * entry and sets it through fail when a database step fails, so a caller reads the text after a
 * false or null result. After a change it moves the current-location and current-target selections
 * onto what was added, or away from what was deleted, and empties the live sequence when its
 * target goes. Moving by drag reuses the update operations that renaming uses, with a new parent
 * row id.
 */
#include "jobdb/TargetMappingModel.h"

#include "core/model/CurrentLocation.h"
#include "core/model/CurrentTarget.h"
#include "core/model/WireListTarget.h"
#include "core/model/WireMaskTarget.h"
#include "jobdb/DeleteLocationOp.h"
#include "jobdb/DeleteTargetOp.h"
#include "jobdb/DeleteWireOp.h"
#include "jobdb/InsertLocationOp.h"
#include "jobdb/InsertTargetOp.h"
#include "jobdb/InsertWireOp.h"
#include "jobdb/JobTree.h"
#include "jobdb/RenameWireOp.h"
#include "jobdb/SequenceGlobals.h"
#include "jobdb/UpdateLocationOp.h"
#include "jobdb/UpdateTargetOp.h"

namespace jobdb {

namespace {

constexpr const char* kUpdateFailed = "Error updating job database.";

// Used when the sequence on screen belongs to a removed target: its identity is reset and its data
// cleared with notification.
void emptyLiveSequence() {
    LiveSequence.resetIdentity();
    LiveSequence.clear(1);
}

} // namespace

TargetMappingModel::TargetMappingModel(LocationNode* root, sqlite3* db) : root_(root), db_(db) {}

bool TargetMappingModel::fail(const char* text) {
    message_ = text;
    return false;
}

// Gives the current mask of any target, so a move can rewrite the target row without changing its
// wires.
std::uint8_t TargetMappingModel::maskOf(const JobTreeNode* target) {
    return CurrentTarget::availableWiresOf(target);
}

// skip excludes the node being checked, so a location never clashes with its own name; a null
// parent has no names taken.
bool TargetMappingModel::locationNameTaken(const LocationNode* parent, std::string_view name, const LocationNode* skip) {
    for (int i = 0; parent && i < parent->getLocationCount(); ++i)
        if (parent->getLocation(i) != skip && parent->getLocation(i)->nameRef() == name) return true;
    return false;
}

bool TargetMappingModel::targetNameTaken(const LocationNode* location, std::string_view name, const JobTreeNode* skip) {
    for (int i = 0; location && i < location->getTargetCount(); ++i)
        if (location->getTarget(i) != skip && location->getTarget(i)->nameRef() == name) return true;
    return false;
}

bool TargetMappingModel::wireNameTaken(const JobTreeNode* target, std::string_view name, const WireNode* skip) {
    // A target that is not a wire list holds no wires, so no wire name is taken there.
    const auto* list = dynamic_cast<const WireListTarget*>(target);
    for (int i = 0; list && i < list->getWireCount(); ++i)
        if (list->getWire(i) != skip && list->getWire(i)->nameRef() == name) return true;
    return false;
}

LocationNode* TargetMappingModel::addLocation(LocationNode* parent, const std::string& name) {
    message_.clear();
    std::int64_t rowId = 0;
    // A null parent or a failed insert produces no node; the row id comes back through rowId only
    // from a successful run.
    if (!parent || InsertLocationOp(rowIdOf(parent), name, rowId).run(db_, 1) != 1) {
        fail("Error adding location to job database.");
        return nullptr;
    }
    auto node = std::make_unique<LocationNode>(name, rowId);
    LocationNode* added = node.get();
    if (!parent->addLocation(node)) return nullptr;
    // The new location becomes the current one, with notification.
    CurrentLocation::instance().set(added, 1);
    return added;
}

JobTreeNode* TargetMappingModel::addTarget(LocationNode* location, const std::string& name, bool wireList,
                                           std::uint8_t mask) {
    message_.clear();
    std::int64_t rowId = 0;
    // Targets cannot sit directly under root_. A wire-list target is stored with mask 255 and the
    // mask argument is ignored; e.g. a mask target with mask 0x0F stores 0x0F.
    if (!location || location == root_ ||
        InsertTargetOp(location->getRowId(), name, wireList ? 1 : 0, wireList ? 255 : mask, rowId).run(db_, 1) != 1) {
        fail("Error adding target to job database.");
        return nullptr;
    }
    std::unique_ptr<JobTreeNode> node;
    if (wireList) node = std::make_unique<WireListTarget>(name, rowId);
    else node = std::make_unique<WireMaskTarget>(name, mask, rowId);
    JobTreeNode* added = node.get();
    if (!location->addTarget(node)) return nullptr;
    // Both selections follow the new target: the target itself and its location.
    CurrentTarget::instance().set(added, 1);
    CurrentLocation::instance().set(location, 1);
    return added;
}

WireNode* TargetMappingModel::addWire(JobTreeNode* target, const std::string& name) {
    message_.clear();
    // Only wire-list targets accept wires; a null or mask target fails with the message.
    auto* list = dynamic_cast<WireListTarget*>(target);
    std::int64_t rowId = 0;
    if (!list || InsertWireOp(list->getRowId(), name, rowId).run(db_, 1) != 1) {
        fail("Error adding wire to job database.");
        return nullptr;
    }
    auto wire = std::make_unique<WireNode>(name, rowId);
    WireNode* added = wire.get();
    if (list->addWire(wire) < 0) return nullptr;
    CurrentTarget::instance().set(list, 1);
    CurrentLocation::instance().set(list->parentLocation(), 1);
    return added;
}

bool TargetMappingModel::renameLocation(LocationNode* location, const std::string& name) {
    message_.clear();
    if (!location || location == root_) return false;
    // An unchanged name counts as success with no database write.
    if (location->nameRef() == name) return true;
    // The parent row id is passed unchanged, so the location stays where it is; move uses this
    // same operation with a new parent.
    if (UpdateLocationOp(rowIdOf(location->getParent()), name, location->getRowId()).run(db_, 1) != 1)
        return fail(kUpdateFailed);
    location->setName(name);
    // Only observers of the current location hear about the rename.
    if (CurrentLocation::instance().get() == location) CurrentLocation::instance().notify(0);
    return true;
}

bool TargetMappingModel::editTarget(JobTreeNode* target, const std::string& name, std::uint8_t mask) {
    message_.clear();
    // Only kind-1 nodes are edited here; wires are renamed through renameWire.
    if (!target || target->kind() != 1) return false;
    auto* masked = dynamic_cast<WireMaskTarget*>(target);
    // A wire-list target always keeps 255, so for it only a name change leads to a write.
    const std::uint8_t newMask = masked ? mask : 255;
    if (target->nameRef() == name && maskOf(target) == newMask) return true;
    LocationNode* location = target->parentLocation();
    if (!location || UpdateTargetOp(location->getRowId(), name, newMask, target->getRowId()).run(db_, 1) != 1)
        return fail(kUpdateFailed);
    target->setName(name);
    if (masked) masked->setAvailableWires(newMask);
    // When the edited target is the current one, its available wires are applied again before
    // observers are notified.
    if (CurrentTarget::instance().get() == target) {
        CurrentTarget::instance().applyAvailableWires();
        CurrentTarget::instance().notify(0);
    }
    return true;
}

bool TargetMappingModel::renameWire(WireNode* wire, const std::string& name) {
    message_.clear();
    if (!wire) return false;
    if (wire->nameRef() == name) return true;
    if (RenameWireOp(name, wire->getRowId()).run(db_, 1) != 1) return fail(kUpdateFailed);
    wire->setName(name);
    return true;
}

// Kind defaults to "wire" for any node that is neither a location nor a kind-1 leaf; e.g. a
// location named Lab gives "Delete location 'Lab' and all associated test data?".
std::string TargetMappingModel::deletePrompt(const TreeNode* node) {
    if (!node) return {};
    std::string name;
    const char* kind = "wire";
    if (const auto* location = dynamic_cast<const LocationNode*>(node)) {
        name = location->nameRef();
        kind = "location";
    } else if (const auto* leaf = dynamic_cast<const JobTreeNode*>(node)) {
        name = leaf->nameRef();
        if (leaf->kind() == 1) kind = "target";
    }
    return std::string("Delete ") + kind + " '" + name + "' and all associated test data?";
}

// sequenceTarget is in and out: it is set to null when it is deleted or lies inside a deleted
// location.
bool TargetMappingModel::remove(TreeNode* node, JobTreeNode*& sequenceTarget) {
    message_.clear();
    if (!node || node == root_) return false;
    if (auto* location = dynamic_cast<LocationNode*>(node)) {
        // On failure the tree and the selections stay as they were.
        if (DeleteLocationOp(location->getRowId()).run(db_, 1) != 1) return fail(kUpdateFailed);
        JobTreeNode* current = CurrentTarget::instance().get();
        const bool holdsCurrent = current && JobTree::locationContainsTarget(location, current);
        // The current target is cleared before the location check, so the read below sees null
        // when it was inside; e.g. a current target outside the deleted location, with the current
        // location inside it, moves the current location to that target's parent.
        if (holdsCurrent) CurrentTarget::instance().set(nullptr, 1);
        LocationNode* currentLocation = CurrentLocation::instance().get();
        if (currentLocation && JobTree::locationContains(location, currentLocation)) {
            JobTreeNode* target = CurrentTarget::instance().get();
            CurrentLocation::instance().set(target ? target->parentLocation() : nullptr, 1);
        }
        JobTreeNode* live = LiveSequence.getTarget();
        if (live && JobTree::locationContainsTarget(location, live)) emptyLiveSequence();
        if (sequenceTarget && JobTree::locationContainsTarget(location, sequenceTarget)) sequenceTarget = nullptr;
        // The subtree is taken out of the tree last, after every check that walks it has run.
        if (LocationNode* parent = location->getParent()) parent->removeLocation(location, true);
        return true;
    }
    auto* leaf = dynamic_cast<JobTreeNode*>(node);
    if (!leaf) return false;
    if (leaf->kind() == 1) {
        if (DeleteTargetOp(leaf->getRowId()).run(db_, 1) != 1) return fail(kUpdateFailed);
        if (CurrentTarget::instance().get() == leaf) CurrentTarget::instance().set(nullptr, 1);
        if (LiveSequence.getTarget() == leaf) emptyLiveSequence();
        if (sequenceTarget == leaf) sequenceTarget = nullptr;
        if (LocationNode* location = leaf->parentLocation()) location->removeTarget(leaf, true);
        return true;
    }
    // Anything else must be a wire under a wire-list target; otherwise nothing is deleted.
    auto* wire = dynamic_cast<WireNode*>(leaf);
    auto* list = wire ? dynamic_cast<WireListTarget*>(wire->getParent()) : nullptr;
    if (!list) return false;
    if (DeleteWireOp(wire->getRowId()).run(db_, 1) != 1) return fail(kUpdateFailed);
    list->removeWire(wire, true);
    return true;
}

bool TargetMappingModel::canDrag(const TreeNode* node) const {
    if (!node || node == root_) return false;
    // Only nodes of kind 0 or 1 can be dragged, and never the root.
    return node->kind() == 0 || node->kind() == 1;
}

LocationNode* TargetMappingModel::dropLocation(TreeNode* dropOn) {
    if (auto* location = dynamic_cast<LocationNode*>(dropOn)) return location;
    // Dropping on a target means dropping on its location.
    if (auto* leaf = dynamic_cast<JobTreeNode*>(dropOn); leaf && leaf->kind() == 1) return leaf->parentLocation();
    return nullptr;
}

TargetMappingModel::Move TargetMappingModel::move(TreeNode* dragged, TreeNode* dropOn) {
    message_.clear();
    if (!canDrag(dragged) || !dropOn || dragged == dropOn) return Move::Refused;
    LocationNode* to = dropLocation(dropOn);
    if (!to) return Move::Refused;
    if (auto* location = dynamic_cast<LocationNode*>(dragged)) {
        // Not into itself or below it, not where it already is.
        if (JobTree::locationContains(location, to) || location->getParent() == to) return Move::Refused;
        // A name clash in the destination refuses the move without a message, since nothing was
        // tried in the database.
        if (locationNameTaken(to, location->nameRef(), location)) return Move::Refused;
        // The name stays the same; only the parent row id changes to the destination's.
        if (UpdateLocationOp(rowIdOf(to), location->nameRef(), location->getRowId()).run(db_, 1) != 1) {
            fail(kUpdateFailed);
            return Move::Failed;
        }
        // The node is detached and handed to its new parent, so its ownership moves with it.
        std::unique_ptr<LocationNode> node = location->detach();
        to->addLocation(node);
        return Move::Moved;
    }
    auto* target = dynamic_cast<JobTreeNode*>(dragged);
    // A target cannot go under root_, stay in its own location, or join a location that already
    // has a target with its name.
    if (to == root_ || target->parentLocation() == to || targetNameTaken(to, target->nameRef(), target))
        return Move::Refused;
    // maskOf keeps the target's wires unchanged while its parent row id is rewritten.
    if (UpdateTargetOp(to->getRowId(), target->nameRef(), maskOf(target), target->getRowId()).run(db_, 1) != 1) {
        fail(kUpdateFailed);
        return Move::Failed;
    }
    std::unique_ptr<JobTreeNode> node = LocationNode::detach(target);
    to->addTarget(node);
    return Move::Moved;
}

} // namespace jobdb
