#pragma once
// The location and target mapping without its widgets: every change of the open job's tree (add,
// rename, change, delete, move) is written to the job file first and applied to the in-memory tree
// only when the write succeeded, so a failing database leaves tree and view as they were. The current
// location and target, the wire map's available wires and the live sequence follow each change:
// the live sequence is emptied only after a delete that removed its target succeeded, and the wire map
// takes a new mask only for the current target and only after the update succeeded.

#include "core/model/JobTreeNode.h"
#include "core/model/LocationNode.h"
#include "core/model/WireNode.h"

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;

namespace jobdb {

class TargetMappingModel {
public:
    enum class Move { Moved, Refused, Failed };

    TargetMappingModel(LocationNode* root, sqlite3* db);

    LocationNode* root() const { return root_; }

    // Each returns the new node, or null after a failed write (message() says what to show).
    LocationNode* addLocation(LocationNode* parent, const std::string& name);
    JobTreeNode* addTarget(LocationNode* location, const std::string& name, bool wireList, std::uint8_t mask);
    WireNode* addWire(JobTreeNode* target, const std::string& name);

    // False after a failed write; true also when nothing changed (the same name and mask).
    bool renameLocation(LocationNode* location, const std::string& name);
    bool editTarget(JobTreeNode* target, const std::string& name, std::uint8_t mask);
    bool renameWire(WireNode* wire, const std::string& name);

    // The prompt for a delete: "Delete location 'x' and all associated test data?" and its kin.
    static std::string deletePrompt(const TreeNode* node);
    // Deletes the node with everything below it (never the root). The target of the live sequence
    // (sequenceTarget, forgotten here when it goes) is emptied only after the delete succeeded.
    bool remove(TreeNode* node, JobTreeNode*& sequenceTarget);

    // A drag of a location or target onto another node; refusals show nothing.
    Move move(TreeNode* dragged, TreeNode* dropOn);
    // The location a drop on that node means: the node itself, a target's location, null for a wire.
    static LocationNode* dropLocation(TreeNode* dropOn);
    // Whether the node may be dragged at all (a location other than the root, or a target).
    bool canDrag(const TreeNode* node) const;

    // Whether another node of the list the named node lives in has that name (the edited one skipped).
    static bool locationNameTaken(const LocationNode* parent, std::string_view name, const LocationNode* skip);
    static bool targetNameTaken(const LocationNode* location, std::string_view name, const JobTreeNode* skip);
    static bool wireNameTaken(const JobTreeNode* target, std::string_view name, const WireNode* skip);

    const std::string& message() const { return message_; }

private:
    bool fail(const char* text);
    std::int64_t rowIdOf(const LocationNode* location) const { return location == root_ ? 0 : location->getRowId(); }
    static std::uint8_t maskOf(const JobTreeNode* target);

    LocationNode* root_;
    sqlite3* db_;
    std::string message_;
};

} // namespace jobdb
