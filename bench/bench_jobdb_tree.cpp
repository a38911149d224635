// Loading a job tree of 5,000 locations and 20,000 targets, and inserting one location, through the
// job database layer and through a minimal sqlite3 program over the same file. The ratio of the two
// is the layer's cost. Run by hand.

#include "jobdb/DBUtility.h"
#include "jobdb/InsertLocationOp.h"
#include "jobdb/JobTree.h"
#include "jobdb/LoadJobTreeOp.h"
#include "jobdb/LocationTable.h"
#include "jobdb/TargetTable.h"
#include "jobdb/WireTable.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kLocations = 5000;
constexpr int kTargets = 20000;

const std::string& jobFile() {
    static const std::string path = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorne-bench-XXXXXX").string();
        const std::string file = std::string(::mkdtemp(pattern.data())) + "/big.VRN";
        sqlite3* db = jobdb::DBUtility::open(file);
        jobdb::LocationTable::create(db, nullptr);
        jobdb::TargetTable::create(db, nullptr);
        jobdb::WireTable::create(db, nullptr);
        jobdb::DBUtility::begin(db);
        // A realistic shape: 50 buildings of 99 rooms, 4 targets to a room.
        std::int64_t building = 0;
        for (int i = 0; i < kLocations; ++i) {
            std::int64_t id = 0;
            const bool top = i % 100 == 0;
            jobdb::LocationTable::insert(db, nullptr, top ? 0 : building, "Location " + std::to_string(i),
                                         id);
            if (top) building = id;
        }
        for (int i = 0; i < kTargets; ++i) {
            std::int64_t id = 0;
            jobdb::TargetTable::insert(db, nullptr, 1 + i % kLocations, "Target " + std::to_string(i), 0,
                                       0xFF, id);
        }
        jobdb::DBUtility::commit(db);
        jobdb::DBUtility::close(db);
        return file;
    }();
    return path;
}

void BM_LoadTreeThroughLayer(benchmark::State& state) {
    sqlite3* db = jobdb::DBUtility::open(jobFile());
    for (auto _ : state) {
        jobdb::LocationRowArray locations;
        jobdb::TargetRowArray targets;
        jobdb::WireRowArray wires;
        jobdb::LoadJobTreeOp op(locations, targets, wires);
        op.runSync(db, 0);
        jobdb::JobTree tree;
        tree.build(locations, targets, wires);
        benchmark::DoNotOptimize(tree.root()->getLocationCount());
    }
    jobdb::DBUtility::close(db);
}
BENCHMARK(BM_LoadTreeThroughLayer)->Unit(benchmark::kMillisecond);

void BM_LoadRowsMinimalSqlite(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open(jobFile().c_str(), &db);
    struct Row {
        sqlite3_int64 id, parent;
        std::string name;
    };
    for (auto _ : state) {
        std::vector<Row> rows;
        for (const char* sql : {"SELECT ROWID, P_LOCATION, NAME FROM T_LOCATIONS ORDER BY NAME;",
                                "SELECT ROWID, P_LOCATION, NAME FROM T_TARGETS ORDER BY NAME;",
                                "SELECT ROWID, P_TARGET, NAME FROM T_WIRES ORDER BY NAME;"}) {
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
            while (sqlite3_step(s) == SQLITE_ROW)
                rows.push_back({sqlite3_column_int64(s, 0), sqlite3_column_int64(s, 1),
                                reinterpret_cast<const char*>(sqlite3_column_text(s, 2))});
            sqlite3_finalize(s);
        }
        benchmark::DoNotOptimize(rows.size());
    }
    sqlite3_close(db);
}
BENCHMARK(BM_LoadRowsMinimalSqlite)->Unit(benchmark::kMillisecond);

void BM_InsertThroughLayer(benchmark::State& state) {
    sqlite3* db = jobdb::DBUtility::open(jobFile());
    int n = 0;
    for (auto _ : state) {
        std::int64_t id = 0;
        jobdb::InsertLocationOp op(1, "Layer insert " + std::to_string(n++), id);
        op.runSync(db, 1);
    }
    jobdb::DBUtility::close(db);
}
BENCHMARK(BM_InsertThroughLayer)->Unit(benchmark::kMicrosecond);

void BM_InsertMinimalSqlite(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open(jobFile().c_str(), &db);
    int n = 0;
    for (auto _ : state) {
        const std::string name = "Plain insert " + std::to_string(n++);
        sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO T_LOCATIONS (NAME, P_LOCATION) VALUES (?, ?);", -1, &s, nullptr);
        sqlite3_bind_text(s, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(s, 2, 1);
        sqlite3_step(s);
        sqlite3_finalize(s);
        sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
}
BENCHMARK(BM_InsertMinimalSqlite)->Unit(benchmark::kMicrosecond);

} // namespace
