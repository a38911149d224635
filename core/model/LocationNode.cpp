/*
 * Manages a location's two owning lists, child locations and targets. Inserts check the index, a
 * unique name and, for locations, the ancestor chain, while the checked appends skip those tests
 * for a load that has done them. Removals clear the parent link and either destroy the node or
 * hand it back, and detach goes through the parent's removal. removeAll and findTarget walk the
 * subtree with explicit lists rather than recursion.
 */
#include "core/model/LocationNode.h"

#include <algorithm>

LocationNode::~LocationNode() {
    // Emptying first means the child vectors' destructors meet only empty locations, so
    // destruction stays flat.
    removeAll();
}

LocationNode* LocationNode::getLocation(int index) const {
    // A negative index or one at the count gives null rather than failing.
    if (index < 0 || index >= getLocationCount()) return nullptr;
    return locations_[static_cast<std::size_t>(index)].get();
}

JobTreeNode* LocationNode::getTarget(int index) const {
    if (index < 0 || index >= getTargetCount()) return nullptr;
    return targets_[static_cast<std::size_t>(index)].get();
}

LocationNode* LocationNode::findLocation(std::string_view name) const {
    for (const auto& l : locations_)
        if (l->nameRef() == name) return l.get();
    return nullptr;
}

JobTreeNode* LocationNode::findTargetByName(std::string_view name) const {
    for (const auto& t : targets_)
        if (t->nameRef() == name) return t.get();
    return nullptr;
}

bool LocationNode::insertLocation(std::unique_ptr<LocationNode>& child, int index) {
    // Nothing is moved until every check passes, so on any refusal child is left untouched in the
    // caller's hands.
    if (!child || index < 0 || index > getLocationCount() || findLocation(child->nameRef())) return false;
    // Example: inserting the root under its own grandchild walks grandchild, child, root and finds
    // root on the chain.
    for (const LocationNode* up = this; up; up = up->parent_)
        if (up == child.get()) return false; // a location cannot hold its own ancestor
    // The parent link is set before the move, because child is null after it.
    child->parent_ = this;
    locations_.insert(locations_.begin() + index, std::move(child));
    return true;
}

bool LocationNode::addLocation(std::unique_ptr<LocationNode>& child) {
    return insertLocation(child, getLocationCount());
}

bool LocationNode::insertTarget(std::unique_ptr<JobTreeNode>& target, int index) {
    // Unlike insertLocation there is no ancestor walk: a target is a JobTreeNode, never a
    // location, so it cannot create a cycle.
    if (!target || index < 0 || index > getTargetCount() || findTargetByName(target->nameRef())) return false;
    target->setParent(this);
    targets_.insert(targets_.begin() + index, std::move(target));
    return true;
}

bool LocationNode::addTarget(std::unique_ptr<JobTreeNode>& target) {
    return insertTarget(target, getTargetCount());
}

void LocationNode::appendCheckedLocation(std::unique_ptr<LocationNode> child) {
    // The caller must pass a non-null child; it is dereferenced without a check.
    child->parent_ = this;
    locations_.push_back(std::move(child));
}

void LocationNode::appendCheckedTarget(std::unique_ptr<JobTreeNode> target) {
    target->setParent(this);
    targets_.push_back(std::move(target));
}

std::unique_ptr<LocationNode> LocationNode::removeLocationAt(int index, bool destroy) {
    if (index < 0 || index >= getLocationCount()) return nullptr;
    // The pointer is moved out before the erase, so erasing destroys only an empty slot.
    std::unique_ptr<LocationNode> taken = std::move(locations_[static_cast<std::size_t>(index)]);
    locations_.erase(locations_.begin() + index);
    taken->parent_ = nullptr;
    if (destroy) {
        // removeAll empties the subtree iteratively before taken is dropped at the return, so
        // deleting a deep subtree does not recurse.
        taken->removeAll();
        return nullptr;
    }
    return taken;
}

std::unique_ptr<JobTreeNode> LocationNode::removeTargetAt(int index, bool destroy) {
    if (index < 0 || index >= getTargetCount()) return nullptr;
    std::unique_ptr<JobTreeNode> taken = std::move(targets_[static_cast<std::size_t>(index)]);
    targets_.erase(targets_.begin() + index);
    taken->clearParent();
    // With destroy set, taken goes out of scope here and deletes the target.
    if (destroy) return nullptr;
    return taken;
}

std::unique_ptr<LocationNode> LocationNode::removeLocation(LocationNode* child, bool destroy) {
    auto it =
        std::find_if(locations_.begin(), locations_.end(), [&](const auto& l) { return l.get() == child; });
    if (it == locations_.end()) return nullptr;
    // The found position goes back through the indexed removal, so both paths share one way of
    // clearing the parent and destroying.
    return removeLocationAt(static_cast<int>(it - locations_.begin()), destroy);
}

std::unique_ptr<JobTreeNode> LocationNode::removeTarget(JobTreeNode* target, bool destroy) {
    auto it =
        std::find_if(targets_.begin(), targets_.end(), [&](const auto& t) { return t.get() == target; });
    if (it == targets_.end()) return nullptr;
    return removeTargetAt(static_cast<int>(it - targets_.begin()), destroy);
}

void LocationNode::removeAll() {
    targets_.clear();
    // Descendants are taken out level by level into one flat list and destroyed empty, so a deep
    // tree (a long parent chain in a damaged file) cannot exhaust the stack.
    std::vector<std::unique_ptr<LocationNode>> doomed;
    const auto takeChildren = [&doomed](LocationNode& node) {
        for (auto& child : node.locations_) {
            child->parent_ = nullptr;
            doomed.push_back(std::move(child));
        }
        node.locations_.clear();
    };
    takeChildren(*this);
    // An index is used, not an iterator, because takeChildren appends to doomed and may reallocate
    // it. Example: root holds A, and A holds B. doomed starts as [A], and A's turn appends B,
    // giving [A, B]. All of them are destroyed empty when doomed leaves scope.
    for (std::size_t i = 0; i < doomed.size(); ++i) {
        doomed[i]->targets_.clear();
        takeChildren(*doomed[i]);
    }
}

std::unique_ptr<LocationNode> LocationNode::detach() {
    if (!parent_) return nullptr;
    // If the caller drops the returned pointer, this location itself is destroyed, so nothing of
    // it may be used afterwards.
    return parent_->removeLocation(this, false);
}

std::unique_ptr<JobTreeNode> LocationNode::detach(JobTreeNode* target) {
    if (!target) return nullptr;
    // parentLocation gives null for a wire or a node in no list, so only targets held by a
    // location are detached.
    LocationNode* owner = target->parentLocation();
    if (!owner) return nullptr;
    return owner->removeTarget(target, false);
}

JobTreeNode* LocationNode::findTarget(std::int64_t rowId) const {
    // Depth first without recursion: a location's own targets, then its child locations in order.
    std::vector<const LocationNode*> pending{this};
    while (!pending.empty()) {
        const LocationNode* at = pending.back();
        pending.pop_back();
        for (const auto& t : at->targets_)
            if (t->getRowId() == rowId) return t.get();
        // Children are pushed in reverse so they pop in list order. Example: with children A, B
        // and C, the pushes go C, B, A, and A with its whole subtree is searched before B. The
        // first match wins, so a row id shared by two targets finds the earlier one.
        for (auto it = at->locations_.rbegin(); it != at->locations_.rend(); ++it)
            pending.push_back(it->get());
    }
    return nullptr;
}
