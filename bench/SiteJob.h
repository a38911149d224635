#pragma once
// Job files for the open benchmarks, written through the job database layer: the location, target and
// wire tables, the rows a fill inserts in one transaction, and the schema version. A site job has the
// shape of a site: buildings of 100 rooms, each room with two wire-mask targets and two wire-list
// targets of four wires (13 rows a room; 108, 1,077 and 10,770 rooms make about 1.4k, 14k and 140k rows).

#include "jobdb/DBUtility.h"
#include "jobdb/LocationTable.h"
#include "jobdb/SetSchemaVersionOp.h"
#include "jobdb/TargetTable.h"
#include "jobdb/WireTable.h"

#include <sqlite3.h>

#include <cstdint>
#include <string>

namespace benchjob {

template <class Fill> void writeJobFile(const std::string& file, Fill fill) {
    sqlite3* db = jobdb::DBUtility::open(file);
    jobdb::LocationTable::create(db, nullptr);
    jobdb::TargetTable::create(db, nullptr);
    jobdb::WireTable::create(db, nullptr);
    jobdb::DBUtility::begin(db);
    fill(db);
    jobdb::DBUtility::commit(db);
    jobdb::SetSchemaVersionOp(jobdb::kSchemaVersion).runSync(db, 1);
    jobdb::DBUtility::close(db);
}

inline void writeSiteJob(const std::string& file, int rooms) {
    writeJobFile(file, [rooms](sqlite3* db) {
        std::int64_t building = 0;
        for (int r = 0; r < rooms; ++r) {
            if (r % 100 == 0)
                jobdb::LocationTable::insertRow(db, nullptr, 0, "Building " + std::to_string(r / 100),
                                                building);
            std::int64_t room = 0;
            jobdb::LocationTable::insertRow(db, nullptr, building, "Room " + std::to_string(r), room);
            for (int t = 0; t < 4; ++t) {
                const bool list = t >= 2;
                std::int64_t target = 0;
                jobdb::TargetTable::insertRow(db, nullptr, room, "Jack " + std::to_string(t), list ? 1 : 0,
                                              list ? 0 : 0xFF, target);
                for (int w = 0; list && w < 4; ++w) {
                    std::int64_t wire = 0;
                    jobdb::WireTable::insertRow(db, nullptr, target, "Wire " + std::to_string(w), wire);
                }
            }
        }
    });
}

} // namespace benchjob
