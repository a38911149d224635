#pragma once
// Writes a whole in-memory tree into the database it runs on (Export into a new job file). The
// root gets no row: its locations and targets are written with parent 0. New row ids are not
// written back into the nodes.

#include "jobdb/DBOperation.h"

class LocationNode;
class JobTreeNode;

namespace jobdb {

class SaveJobTreeOp : public DBOperation {
public:
    explicit SaveJobTreeOp(const LocationNode* root) : root_(root) {}

protected:
    int doWork() override;

private:
    bool saveLocations(const LocationNode* location, std::int64_t parentId);
    bool saveTargets(const LocationNode* location, std::int64_t parentId);
    bool saveWires(const JobTreeNode* target, std::int64_t targetId);

    const LocationNode* root_;
};

} // namespace jobdb
