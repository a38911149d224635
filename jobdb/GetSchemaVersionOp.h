#pragma once
// Reads the schema version; fails on a file without a version row.

#include "jobdb/DBOperation.h"
#include "jobdb/VersionTable.h"

namespace jobdb {

class GetSchemaVersionOp : public DBOperation {
public:
    explicit GetSchemaVersionOp(std::int32_t& version) : version_(version) {}

protected:
    int doWork() override { return VersionTable().get(db_, this, version_); }

private:
    std::int32_t& version_;
};

} // namespace jobdb
