/*
 * A node's location is its parent only when that parent reports kind 0, a location.
 */
#include "core/model/JobTreeNode.h"

#include "core/model/LocationNode.h"

LocationNode* JobTreeNode::parentLocation() const {
    return parent_ && parent_->kind() == 0 ? static_cast<LocationNode*>(parent_) : nullptr;
}
