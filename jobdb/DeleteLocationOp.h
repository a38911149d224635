#pragma once
// Deletes a location with everything below it in the file: sub-locations, targets, wires and
// sequences.

#include "jobdb/CancelSource.h"
#include "jobdb/DBOperation.h"

namespace jobdb {

class DeleteLocationOp : public DBOperation {
public:
    explicit DeleteLocationOp(std::int64_t rowId) : rowId_(rowId) {}
    static bool removeLocation(sqlite3* db, CancelSource* cancel, std::int64_t locationId);

protected:
    int doWork() override;

private:
    const std::int64_t rowId_;
};

} // namespace jobdb
