#pragma once
// A location of the job tree: it owns its child locations and its targets, each list in insertion
// order with names unique within it. Names compare exactly (letter case counts), as the job file's
// UNIQUE (P_LOCATION, NAME) does: a rule looser than the file's would refuse rows the file legally holds.
//
// Inserts take a unique_ptr by reference: an accepted node moves into the list; a refused one stays
// with the caller, who decides what becomes of it. Nothing ever points to a node the list refused.

#include "core/model/JobTreeNode.h"
#include "core/model/TreeNode.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class LocationNode : public TreeNode {
public:
    LocationNode(std::string_view name, std::int64_t rowId) : name_(name), rowId_(rowId) {}
    LocationNode(const LocationNode&) = delete;
    LocationNode& operator=(const LocationNode&) = delete;
    // Targets go first, then child locations, each emptied before it goes.
    ~LocationNode() override;
    int kind() const override { return 0; }

    void getName(std::string& out) const { out = name_; }
    const std::string& nameRef() const { return name_; }
    void setName(const char* name) { name_ = name ? name : ""; }
    void setName(std::string_view name) { name_ = name; }
    std::int64_t getRowId() const { return rowId_; }
    void setRowId(std::int64_t rowId) { rowId_ = rowId; }
    LocationNode* getParent() const { return parent_; }

    int getLocationCount() const { return static_cast<int>(locations_.size()); }
    LocationNode* getLocation(int index) const;
    int getTargetCount() const { return static_cast<int>(targets_.size()); }
    JobTreeNode* getTarget(int index) const;

    // Refused (false, the node stays with the caller) for a null node, an index outside 0..count,
    // or a name the list already has.
    bool insertLocation(std::unique_ptr<LocationNode>& child, int index);
    bool addLocation(std::unique_ptr<LocationNode>& child);
    bool insertTarget(std::unique_ptr<JobTreeNode>& target, int index);
    bool addTarget(std::unique_ptr<JobTreeNode>& target);
    // For a load that has checked the names itself: appended without the search among siblings
    // (a linear one) and, for a location, without the check against ancestors. The caller vouches that
    // the name is new in the list and that the location holds none of this one's ancestors.
    void appendCheckedLocation(std::unique_ptr<LocationNode> child);
    void appendCheckedTarget(std::unique_ptr<JobTreeNode> target);
    // Room for this many child locations or targets in all, for a load that knows how many come:
    // each list is then allocated once rather than grown.
    void reserveLocations(int count) { locations_.reserve(static_cast<std::size_t>(count)); }
    void reserveTargets(int count) { targets_.reserve(static_cast<std::size_t>(count)); }

    // Take the node out (parent cleared); destroyed when destroy is set, else handed back. Absent
    // nodes are ignored (null result).
    std::unique_ptr<LocationNode> removeLocation(LocationNode* child, bool destroy);
    std::unique_ptr<JobTreeNode> removeTarget(JobTreeNode* target, bool destroy);
    std::unique_ptr<LocationNode> removeLocationAt(int index, bool destroy);
    std::unique_ptr<JobTreeNode> removeTargetAt(int index, bool destroy);
    // Every target, then every child location.
    void removeAll();
    // Out of the parent's list, handed to the caller; null when the location has no parent.
    std::unique_ptr<LocationNode> detach();
    // A target out of its location's list, handed to the caller.
    static std::unique_ptr<JobTreeNode> detach(JobTreeNode* target);

    LocationNode* findLocation(std::string_view name) const;
    JobTreeNode* findTargetByName(std::string_view name) const;
    // Depth first: this location's targets in order, then each child location in order.
    JobTreeNode* findTarget(std::int64_t rowId) const;

private:
    std::string name_;
    std::int64_t rowId_;
    LocationNode* parent_ = nullptr;
    std::vector<std::unique_ptr<LocationNode>> locations_;
    std::vector<std::unique_ptr<JobTreeNode>> targets_;
};
