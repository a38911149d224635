// Opening a job as Open Job does (the device path to a usable tree, wires included) at about 1.4k,
// 14k and 140k rows; loading the tree of a job of 5,000 locations and 20,000 targets; exporting that
// tree into a new file; and inserting one location: through the job database layer and through a
// minimal libsqlite3 program doing the same reads and writes on the same file. Each ratio benchmark
// prints the layer's time, the minimal program's (the reference) and their ratio.
// Run by hand: build/release/bench/bench_jobdb_tree.

#include "bench/BenchReference.h"
#include "bench/BenchSmoke.h"
#include "bench/BenchTempDir.h"
#include "bench/MinimalJobReader.h"
#include "bench/SiteJob.h"
#include "jobdb/DBUtility.h"
#include "jobdb/InsertLocationOp.h"
#include "jobdb/JobDatabase.h"
#include "jobdb/JobTree.h"
#include "jobdb/LoadJobTreeOp.h"
#include "jobdb/LocationTable.h"
#include "jobdb/SaveJobTreeOp.h"
#include "jobdb/SetSchemaVersionOp.h"
#include "jobdb/TargetTable.h"
#include "jobdb/WireTable.h"
#include "platform/base/DeviceFileSystem.h"
#include "platform/base/FakeUiLoop.h"
#include "platform/base/Messages.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kLocations = 5000;
constexpr int kTargets = 20000;

// A job file made once in a folder removed at the end (bench/SiteJob.h).
template <class Fill> std::string makeJobFile(const char* name, Fill fill) {
    static const BenchTempDir dir;
    const std::string file = (dir.path / name).string();
    benchjob::writeJobFile(file, fill);
    return file;
}

const std::string& jobFile() {
    static const std::string path = makeJobFile("big.VRN", [](sqlite3* db) {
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
    });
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

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

void report(benchmark::State& state, double layer, double minimal) {
    const double n = static_cast<double>(state.iterations());
    state.counters["layer_ms"] = 1000 * layer / n;
    state.counters["minimal_ms"] = 1000 * minimal / n;
    state.counters["ratio"] = minimal > 0 ? layer / minimal : 0;
}

// Jobs of about 1.4k, 14k and 140k rows in the shape of a site (bench/SiteJob.h).
const std::string& siteJobFile(int rooms) {
    static const BenchTempDir dir;
    static std::map<int, std::string> files;
    auto [it, fresh] = files.try_emplace(rooms);
    if (!fresh) return it->second;
    it->second = (dir.path / ("site" + std::to_string(rooms) + ".VRN")).string();
    benchjob::writeSiteJob(it->second, rooms);
    return it->second;
}

std::int64_t countRows(const std::string& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    std::int64_t n = 0;
    for (const char* sql : {"SELECT COUNT(*) FROM T_LOCATIONS;", "SELECT COUNT(*) FROM T_TARGETS;",
                            "SELECT COUNT(*) FROM T_WIRES;"}) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        if (sqlite3_step(s) == SQLITE_ROW) n += sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return n;
}

// The first open after start-up of `side` ("ours", "minimal" or "same-flags"), in a process of its own
// (first_job_open): its seconds, 0 when it did not run.
double firstOpen(const std::string& side, const std::string& arguments) {
    double seconds = 0;
    const std::string command = std::string(FIRST_JOB_OPEN) + " " + side + " " + arguments;
    if (FILE* out = ::popen(command.c_str(), "r")) {
        if (std::fscanf(out, "%lf", &seconds) != 1) seconds = 0;
        if (::pclose(out) != 0) seconds = 0;
    }
    return seconds;
}

// The open the program runs when a file is chosen in Open Job: from the device path to a usable tree
// (wires included), through the job database, against the minimal reader on the same file
// (bench/MinimalJobReader.h). Two opens a user meets: the first after start-up, each side in a fresh
// process (first_job_open: nothing of it opened a job or touched SQLite before; the file is in the
// system's file cache, as the warm opens before left it), against the reader as SQLite opens a file by
// default and against it opened with our reads' flags, the sides taking turns at going first; and a
// further open in a process that opened jobs before (the job open before closed outside the clock, as
// the operator's previous job was).
void BM_OpenJobRatio(benchmark::State& state) {
    const int rooms = static_cast<int>(state.range(0));
    static const BenchTempDir root;
    static const bool deviceSet = [] {
        auto device = std::make_shared<plat::DeviceFileSystem>(root.path);
        device->prepare();
        plat::DeviceFileSystem::setCurrent(device);
        // The main window runs the open's "Accessing Database" dialog modally, as the program's does;
        // here the dialog without a screen, its work on the same worker thread.
        static plat::FakeUiLoop loop;
        plat::setMainWindow(loop.createWindow([](std::uint32_t message, plat::WParam, plat::LParam l) {
            return message == plat::WM_APP_RUN_MODAL ? reinterpret_cast<plat::ModalRequest*>(l)->runModal()
                                                     : plat::LResult{0};
        }));
        return true;
    }();
    benchmark::DoNotOptimize(deviceSet);
    const std::string name = "site" + std::to_string(rooms) + ".VRN";
    const std::string file = (root.path / "CF" / name).string();
    if (!std::filesystem::exists(file)) std::filesystem::copy_file(siteJobFile(rooms), file);
    const std::string devicePath = "\\CF\\" + name;
    jobdb::JobDatabase& job = jobdb::JobDatabase::instance();
    std::vector<double> ratios, firstRatios, sameFlagsRatios;
    double ours = 0, minimal = 0, firstOurs = 0, firstMinimal = 0, firstSameFlags = 0;
    int iteration = 0;
    for (auto _ : state) {
        job.close();
        auto t0 = Clock::now();
        if (job.open(devicePath, 0, 0) != 1) {
            state.SkipWithError("the job did not open");
            break;
        }
        const double one = seconds(t0);
        benchmark::DoNotOptimize(jobdb::JobTree::instance().root()->getLocationCount());
        t0 = Clock::now();
        benchmark::DoNotOptimize(benchjob::openMinimal(file));
        const double ref = seconds(t0);
        ours += one;
        minimal += ref;
        ratios.push_back(one / ref);

        state.PauseTiming();
        job.close(); // the fresh processes open a file no other holds open
        // Ours, the reader and the reader opened with our reads' flags, each round in another order.
        const int shift = iteration++ % 3;
        double first = 0, firstRef = 0, sameFlagsRef = 0;
        for (int turn = 0; turn < 3; ++turn) {
            const int side = (turn + shift) % 3;
            if (side == 0)
                first = firstOpen("ours", root.path.string() + " " + name);
            else if (side == 1)
                firstRef = firstOpen("minimal", file);
            else
                sameFlagsRef = firstOpen("same-flags", file);
        }
        state.ResumeTiming();
        if (first <= 0 || firstRef <= 0 || sameFlagsRef <= 0) {
            state.SkipWithError("first_job_open did not run");
            break;
        }
        firstOurs += first;
        firstMinimal += firstRef;
        firstSameFlags += sameFlagsRef;
        firstRatios.push_back(first / firstRef);
        sameFlagsRatios.push_back(first / sameFlagsRef);
    }
    job.close();
    const double n = static_cast<double>(state.iterations());
    state.counters["rows"] = static_cast<double>(countRows(file));
    benchref::report(state, "open_ms", 1000 * ours / n, "minimal_reader_ms", 1000 * minimal / n);
    benchref::reportSpread(state, "ratio", ratios);
    state.counters["first_open_ms"] = 1000 * firstOurs / n;
    state.counters["ref_first_minimal_reader_ms"] = 1000 * firstMinimal / n;
    state.counters["first_open_ratio"] = firstMinimal > 0 ? firstOurs / firstMinimal : 0;
    benchref::reportSpread(state, "first_open_ratio", firstRatios);
    state.counters["ref_first_same_flags_reader_ms"] = 1000 * firstSameFlags / n;
    state.counters["first_open_same_flags_ratio"] = firstSameFlags > 0 ? firstOurs / firstSameFlags : 0;
    benchref::reportSpread(state, "first_open_same_flags_ratio", sameFlagsRatios);
}
// 108, 1,077 and 10,770 rooms: 1.4k, 14k and 140k rows (the smoke run opens the smallest only).
BENCHMARK(BM_OpenJobRatio)
    ->Arg(108)
    ->Arg(benchsmoke::pick(1077, 108))
    ->Arg(benchsmoke::pick(10770, 108))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(benchsmoke::iterations(15));

// Export: a new file with the version and the whole tree, as the job database makes one.
void exportThroughLayer(const jobdb::JobTree& tree, const std::string& file) {
    std::filesystem::remove(file);
    sqlite3* db = jobdb::DBUtility::open(file);
    jobdb::DBUtility::begin(db);
    jobdb::SetSchemaVersionOp(jobdb::kSchemaVersion).runSync(db, 0);
    jobdb::SaveJobTreeOp(tree.root()).runSync(db, 0);
    jobdb::DBUtility::commit(db);
    jobdb::DBUtility::close(db);
}

struct PlainRows {
    std::vector<std::string> schema; // the CREATE statements of the layer's file
    jobdb::LocationRowArray locations;
    jobdb::TargetRowArray targets;
};

void exportMinimal(const PlainRows& rows, const std::string& file) {
    std::filesystem::remove(file);
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "PRAGMA encoding = 'UTF-16le'; BEGIN;", nullptr, nullptr, nullptr);
    for (const std::string& create : rows.schema)
        sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, "INSERT INTO T_VERSION (VERSION) VALUES (2002);", nullptr, nullptr, nullptr);
    sqlite3_stmt *location = nullptr, *target = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO T_LOCATIONS (ROWID, P_LOCATION, NAME) VALUES (?, ?, ?);", -1,
                       &location, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO T_TARGETS (P_LOCATION, NAME, TYPE, AVAIL_WIRES) VALUES (?, ?, ?, ?);",
                       -1, &target, nullptr);
    for (const jobdb::LocationRow& r : rows.locations) {
        sqlite3_bind_int64(location, 1, r.rowId);
        sqlite3_bind_int64(location, 2, r.parentLocationId);
        sqlite3_bind_text(location, 3, r.name.c_str(), -1, SQLITE_STATIC);
        sqlite3_step(location);
        sqlite3_reset(location);
    }
    for (const jobdb::TargetRow& r : rows.targets) {
        sqlite3_bind_int64(target, 1, r.locationId);
        sqlite3_bind_text(target, 2, r.name.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_int(target, 3, r.type);
        sqlite3_bind_int(target, 4, r.availableWires);
        sqlite3_step(target);
        sqlite3_reset(target);
    }
    sqlite3_finalize(location);
    sqlite3_finalize(target);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void BM_ExportJobRatio(benchmark::State& state) {
    sqlite3* source = jobdb::DBUtility::open(jobFile());
    PlainRows rows;
    jobdb::WireRowArray wires;
    jobdb::LoadJobTreeOp(rows.locations, rows.targets, wires).runSync(source, 0);
    jobdb::DBUtility::close(source);
    jobdb::JobTree tree;
    tree.build(rows.locations, rows.targets, wires);
    const std::string ours = jobFile() + ".export";
    const std::string plain = jobFile() + ".plain";
    exportThroughLayer(tree, ours);
    {
        sqlite3* db = nullptr;
        sqlite3_open(ours.c_str(), &db);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE type='table';", -1, &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW)
            rows.schema.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
        sqlite3_close(db);
    }
    double layer = 0, minimal = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        exportThroughLayer(tree, ours);
        layer += seconds(t0);
        t0 = Clock::now();
        exportMinimal(rows, plain);
        minimal += seconds(t0);
    }
    report(state, layer, minimal);
}
BENCHMARK(BM_ExportJobRatio)->Unit(benchmark::kMillisecond)->Iterations(benchsmoke::iterations(10));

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
