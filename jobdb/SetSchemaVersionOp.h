#pragma once
// Writes the schema version in place of any earlier one.

#include "jobdb/DBOperation.h"
#include "jobdb/VersionTable.h"

namespace jobdb {

class SetSchemaVersionOp : public DBOperation {
public:
    explicit SetSchemaVersionOp(std::int32_t version) : version_(version) {}

protected:
    int doWork() override { return VersionTable().set(db_, this, version_); }

private:
    const std::int32_t version_;
};

} // namespace jobdb
