#pragma once
// Base of the job tree's targets and wires: the owner (a target's location, a wire's target), the
// name and the row id in the job file (0 = not stored).

#include "core/model/TreeNode.h"

#include <cstdint>
#include <string>
#include <string_view>

class LocationNode;

class JobTreeNode : public TreeNode {
public:
    JobTreeNode(std::string_view name, std::int64_t rowId) : name_(name), rowId_(rowId) {}
    JobTreeNode(const JobTreeNode&) = delete;
    JobTreeNode& operator=(const JobTreeNode&) = delete;
    int kind() const override { return 1; }
    virtual int hasWireList() const = 0;

    void getName(std::string& out) const { out = name_; }
    const std::string& nameRef() const { return name_; }
    // A null text gives the empty name.
    void setName(const char* name) { name_ = name ? name : ""; }
    void setName(std::string_view name) { name_ = name; }
    std::int64_t getRowId() const { return rowId_; }
    void setRowId(std::int64_t rowId) { rowId_ = rowId; }
    TreeNode* getParent() const { return parent_; }
    // The location of a target (null for a wire or a node in no list).
    LocationNode* parentLocation() const;
    void setParent(TreeNode* parent) { parent_ = parent; }
    // Takes the node out of its owner's list without destroying it; the caller receives ownership
    // through the owner's remove call, so this is for targets held by a location.
    void clearParent() { parent_ = nullptr; }

private:
    TreeNode* parent_ = nullptr;
    std::string name_;
    std::int64_t rowId_;
};
