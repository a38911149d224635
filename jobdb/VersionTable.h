#pragma once
// T_VERSION: the schema version of the file (new job files get 2002).

#include "jobdb/CancelSource.h"

#include <cstdint>

struct sqlite3;

namespace jobdb {

inline constexpr std::int32_t kSchemaVersion = 2002;

class VersionTable {
public:
    virtual ~VersionTable() = default;
    virtual bool create(sqlite3* db, CancelSource* cancel);
    // Succeeds only when a first row exists and holds an INTEGER of 0 or more.
    virtual bool get(sqlite3* db, CancelSource* cancel, std::int32_t& version);
    // The version replaces any earlier one.
    virtual bool set(sqlite3* db, CancelSource* cancel, std::int32_t version);
};

} // namespace jobdb
