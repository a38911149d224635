#pragma once
// The open job's tree in memory: a root location (never stored) holding the top-level locations,
// each location holding child locations and targets, wire-list targets holding their wires.
// The current location and target (CurrentLocation, CurrentTarget) point into it.

#include "core/model/LocationNode.h"
#include "jobdb/LocationRow.h"
#include "jobdb/TargetRow.h"
#include "jobdb/WireRow.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;

namespace jobdb {

class JobTree {
public:
    static constexpr const char* kInitialRootName = "Add Locations and Targets Below";

    JobTree();
    ~JobTree();
    static JobTree& instance();

    LocationNode* root() const { return root_.get(); }

    // Loads the open job (JobDatabase) under the progress dialog. 1 on success; on failure the tree
    // is left empty.
    int load();
    // The same from a given database and job path; syncRun runs the list without a dialog.
    int load(sqlite3* db, std::string_view jobPath, bool syncRun = false);
    // Builds the tree from the three row lists. Every row ends up in the tree or in the debug
    // output: duplicate names and parent cycles of a damaged file never leave a dangling node.
    void build(const LocationRowArray& locations, const TargetRowArray& targets, const WireRowArray& wires);
    // Resets the current target and location, then destroys every node below the root.
    void clear();

    // The job name of a path: after the last backslash, without the last extension; "Unnamed job"
    // for an empty path.
    static std::string jobName(std::string_view path);

    JobTreeNode* findTarget(std::int64_t rowId) const;
    // 1 when location is start or one of start's ancestors.
    static int locationContains(const LocationNode* location, const LocationNode* start);
    static int locationContainsTarget(const LocationNode* location, const JobTreeNode* target);
    void locationContainsCurrent(const LocationNode* location, int& containsLocation,
                                 int& containsTarget) const;
    static void locationContainsEither(const LocationNode* location, const LocationNode* otherLocation,
                                       const JobTreeNode* target, int& containsLocation, int& containsTarget);

private:
    std::unique_ptr<LocationNode> root_;
};

} // namespace jobdb
