// A full sequence (five stages, every family, 28 pairs) saved to and loaded from a job file, against
// a minimal sqlite3 program. The minimal save writes exactly what the layer's save left in the file
// (the same CREATE statements, the same rows with their ROWIDs, blobs included) in one transaction,
// into a copy of the same file on a connection opened before the clock starts, as ours is: first into
// a job that holds only the sequence row (a new file), then again over the saved rows. The minimal
// load reads the sequence back from the very job file the layer wrote (same tables, same rows, same
// key lookups) in one read transaction; each load, ours and the minimal program's, opens a fresh
// connection on that file: a read on the connection that just wrote the rows would find every page
// still in its cache. Run by hand: build/release/bench/bench_jobdb_results; the "ratio" counters are
// ours / minimal.

#include "bench/BenchTempDir.h"
#include "jobdb/CreateSequenceOp.h"
#include "jobdb/DBUtility.h"
#include "jobdb/LoadSequenceOp.h"
#include "jobdb/PairLabels.h"
#include "jobdb/ResultTableNames.h"
#include "jobdb/SaveSequenceOp.h"
#include "jobdb/SequenceResults.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace jobdb;

namespace {


void fillFull(SequenceResults& s) {
    std::vector<std::uint8_t> bytes(ResultsLayout::kSpectrumBytes, 0x33);
    for (int st = 0; st < 5; ++st) {
        StageResults& stage = s.stageAt(st);
        for (int p = 0; p < 28; ++p) {
            for (int row = 0; row < 5; ++row)
                stage.getDmm()->setPairCell(p, row, 100 + p, 1, 'V', 0);
            stage.getAudio()->set(p, 70 + p, p, 0);
            stage.getRfLevel()->set(p, 64, 0);
            stage.getRfSpectrum()->set(p, 1, bytes.data(), 0);
            if (auto* fdr = static_cast<FdrResultBlock*>(stage.block(TestFamily::Fdr)))
                fdr->set(p, 3, bytes.data(), bytes.data(), 0);
        }
        for (int w = 0; w < 8; ++w)
            stage.getDmm()->setWireCell(w, 0, 5, 1, 'I', 0);
        stage.getRfAntenna()->set(1, 2, 0);
    }
    for (int p = 0; p < 28; ++p) {
        s.getStageDisconnected()->getClassify()->setCell(p, 0, 1, 1, 'C', 0);
        s.getStageOpenCircuit()->getNljd()->set(p, 1, 2, 3, 0);
    }
}

// Processor time of the whole process (every thread), in seconds: a save's wall time on this disk is
// mostly the syncs, which both sides make alike; the processor time shows the work around them.
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// What a save left in a job file beyond what was there before it: each new table's CREATE text and
// every row of it (its ROWID first), values as SQLite holds them.
struct SavedRows {
    struct Table {
        std::string name;
        std::string insert; // INSERT OR REPLACE with the ROWID and every column
        std::vector<std::vector<sqlite3_value*>> rows;
    };
    std::vector<std::string> schema;
    std::vector<Table> tables;

    SavedRows() = default;
    SavedRows(const SavedRows&) = delete;
    SavedRows& operator=(const SavedRows&) = delete;
    ~SavedRows() {
        for (Table& t : tables)
            for (auto& row : t.rows)
                for (sqlite3_value* v : row)
                    sqlite3_value_free(v);
    }
};

// The names of the file's tables and indexes.
std::vector<std::string> tableNames(sqlite3* db) {
    std::vector<std::string> names;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master;", -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW)
        names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    return names;
}

// Reads from `path` the tables and indexes that are not among `before`, with the tables' rows.
void readSavedRows(const std::string& path, const std::vector<std::string>& before, SavedRows& out) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    struct Entry {
        std::string type, name, sql;
    };
    std::vector<Entry> entries;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT type, name, sql FROM sqlite_master WHERE sql NOT NULL ORDER BY rowid;", -1,
                       &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW)
        entries.push_back({reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                           reinterpret_cast<const char*>(sqlite3_column_text(s, 1)),
                           reinterpret_cast<const char*>(sqlite3_column_text(s, 2))});
    sqlite3_finalize(s);
    for (const Entry& e : entries) {
        if (std::find(before.begin(), before.end(), e.name) != before.end()) continue;
        // The schema keeps "CREATE TABLE x" / "CREATE INDEX x"; the minimal save adds IF NOT EXISTS.
        std::string create = e.sql;
        create.insert(create.find(' ', std::string("CREATE ").size()) + 1, "IF NOT EXISTS ");
        out.schema.push_back(create);
        if (e.type != "table") continue;
        SavedRows::Table table{e.name, {}, {}};
        sqlite3_prepare_v2(db, ("SELECT ROWID, * FROM " + e.name + ";").c_str(), -1, &s, nullptr);
        const int columns = sqlite3_column_count(s);
        table.insert = "INSERT OR REPLACE INTO " + e.name + " (ROWID";
        for (int c = 1; c < columns; ++c)
            table.insert += std::string(", ") + sqlite3_column_name(s, c);
        table.insert += ") VALUES (?";
        for (int c = 1; c < columns; ++c)
            table.insert += ", ?";
        table.insert += ");";
        while (sqlite3_step(s) == SQLITE_ROW) {
            std::vector<sqlite3_value*> row;
            for (int c = 0; c < columns; ++c)
                row.push_back(sqlite3_value_dup(sqlite3_column_value(s, c)));
            table.rows.push_back(std::move(row));
        }
        sqlite3_finalize(s);
        out.tables.push_back(std::move(table));
    }
    sqlite3_close(db);
}

// The minimal program's save on an open connection: the same CREATE statements (a no-op once the
// tables exist) and the same rows in the same tables, in one transaction.
double minimalSave(sqlite3* db, const SavedRows& saved) {
    const auto start = std::chrono::steady_clock::now();
    sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr);
    for (const std::string& create : saved.schema)
        sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr);
    for (const SavedRows::Table& t : saved.tables) {
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, t.insert.c_str(), -1, &insert, nullptr);
        for (const auto& row : t.rows) {
            for (std::size_t c = 0; c < row.size(); ++c)
                sqlite3_bind_value(insert, static_cast<int>(c + 1), row[c]);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
    }
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Every stage table of a sequence with the data tables that hang off its rows.
struct StageTables {
    const char* stage;
    std::vector<const char*> data;
};

// The minimal program's recall of one sequence from the job file the layer wrote: a fresh connection,
// one read transaction, each stage row found by its key and each of its data rows read whole.
double minimalLoad(const std::string& path, std::int64_t sequenceId) {
    using namespace ResultTableNames;
    static const StageTables kTables[] = {
        {kDmmSequence, {kDmmSequenceVcrData, kDmmSequenceShieldData, kDmmSequenceEgData, kDmmSequenceIData}},
        {kAudioSequence, {kAudioSequenceData}},
        {kRfSpectrumSequence, {kRfSpectrumSequenceData}},
        {kRfLevelSequence, {kRfLevelSequenceData}},
        {kRfAntennaSequence, {kRfAntennaSequenceData}},
        {kFdrSequence, {kFdrSequenceData}},
        {kClassifySequence, {kClassifySequenceData}},
        {kNljdSequence, {kNljdSequenceData}},
    };
    const auto start = std::chrono::steady_clock::now();
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr);
    std::int64_t sum = 0;
    for (const StageTables& t : kTables) {
        sqlite3_stmt* find = nullptr;
        sqlite3_prepare_v2(db, (std::string("SELECT ROWID FROM ") + t.stage + " WHERE SEQIID=? AND STAGE=?;").c_str(),
                           -1, &find, nullptr);
        std::vector<sqlite3_stmt*> reads;
        for (const char* data : t.data) {
            sqlite3_stmt* q = nullptr;
            sqlite3_prepare_v2(db, (std::string("SELECT * FROM ") + data + " WHERE RIID=?;").c_str(), -1, &q,
                               nullptr);
            reads.push_back(q);
        }
        for (int stage = 0; stage < 5; ++stage) {
            sqlite3_bind_int64(find, 1, sequenceId);
            sqlite3_bind_int(find, 2, stage);
            const sqlite3_int64 stageRow = sqlite3_step(find) == SQLITE_ROW ? sqlite3_column_int64(find, 0) : 0;
            sqlite3_reset(find);
            if (!stageRow) continue;
            for (sqlite3_stmt* q : reads) {
                sqlite3_bind_int64(q, 1, stageRow);
                const int columns = sqlite3_column_count(q);
                while (sqlite3_step(q) == SQLITE_ROW) {
                    // Every value of the row, as a load hands each one to its block.
                    for (int c = 0; c < columns; ++c)
                        sum += sqlite3_column_type(q, c) == SQLITE_BLOB ? sqlite3_column_bytes(q, c)
                                                                         : sqlite3_column_int(q, c);
                }
                sqlite3_reset(q);
            }
        }
        for (sqlite3_stmt* q : reads)
            sqlite3_finalize(q);
        sqlite3_finalize(find);
    }
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    benchmark::DoNotOptimize(sum);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_FullSequenceSaveAndLoad(benchmark::State& state) {
    PairLabels::setPlusHW(true);
    BenchTempDir dir;
    const std::string empty = (dir.path / "empty.VRN").string(); // the sequence row only
    const std::string path = (dir.path / "job.VRN").string();
    const std::string rawPath = (dir.path / "raw.VRN").string();
    auto live = std::make_unique<SequenceResults>();
    auto loaded = std::make_unique<SequenceResults>();
    fillFull(*live);
    std::int64_t id = 0;
    std::vector<std::string> before;
    {
        sqlite3* db = DBUtility::open(empty);
        CreateSequenceOp(std::string("bench"), 1, id, *live).runSync(db, 1);
        before = tableNames(db);
        DBUtility::close(db);
    }
    // The rows a save writes, read back from a file the layer saved into.
    SavedRows saved;
    std::filesystem::copy_file(empty, path, std::filesystem::copy_options::overwrite_existing);
    {
        sqlite3* db = DBUtility::open(path);
        SaveSequenceOp(id, 0, 0, *live).runSync(db, 1);
        DBUtility::close(db);
    }
    readSavedRows(path, before, saved);

    // Both sides start from a copy of the same file on a connection opened before the clock starts:
    // a new file (the sequence row only) is saved into, then saved into again.
    double newSave = 0, reSave = 0, loadTime = 0, minimalNew = 0, minimalRe = 0, minimalLoadTime = 0;
    double newSaveCpu = 0, minimalNewCpu = 0;
    int iteration = 0;
    for (auto _ : state) {
        for (const std::string& file : {path, rawPath})
            std::filesystem::copy_file(empty, file, std::filesystem::copy_options::overwrite_existing);
        sqlite3* db = DBUtility::open(path);
        sqlite3* raw = nullptr;
        sqlite3_open(rawPath.c_str(), &raw);
        // The writes of the side that ran first may still be on their way to the disk when the other
        // side syncs: the sides take turns at going first.
        const bool minimalFirst = (iteration++ % 2) == 1;
        const auto minimalSide = [&] {
            const double c0 = cpuSeconds();
            minimalNew += minimalSave(raw, saved);
            minimalNewCpu += cpuSeconds() - c0;
            minimalRe += minimalSave(raw, saved);
        };
        if (minimalFirst) minimalSide();
        const double c0 = cpuSeconds();
        auto t0 = std::chrono::steady_clock::now();
        if (!SaveSequenceOp(id, 0, 0, *live).runSync(db, 1)) state.SkipWithError("save failed");
        auto t1 = std::chrono::steady_clock::now();
        newSaveCpu += cpuSeconds() - c0;
        if (!SaveSequenceOp(id, 0, 0, *live).runSync(db, 1)) state.SkipWithError("save failed");
        auto t2 = std::chrono::steady_clock::now();
        newSave += std::chrono::duration<double>(t1 - t0).count();
        reSave += std::chrono::duration<double>(t2 - t1).count();
        if (!minimalFirst) minimalSide();
        DBUtility::close(db);
        sqlite3_close(raw);

        t0 = std::chrono::steady_clock::now();
        sqlite3* reader = DBUtility::open(path);
        if (!LoadSequenceOp(id, *loaded).runSync(reader, 0)) state.SkipWithError("load failed");
        DBUtility::close(reader);
        loadTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        minimalLoadTime += minimalLoad(path, id);
    }
    const double n = static_cast<double>(state.iterations());
    // Each measure's time a run in ms, the minimal program's, and the ratio of the two.
    const auto report = [&](const std::string& name, double ours, double minimal) {
        state.counters[name + "_ms"] = 1000 * ours / n;
        state.counters["ref_minimal_" + name + "_ms"] = 1000 * minimal / n;
        state.counters[name + "_ratio"] = minimal > 0 ? ours / minimal : 0;
    };
    report("new_save", newSave, minimalNew);
    report("new_save_cpu", newSaveCpu, minimalNewCpu);
    report("resave", reSave, minimalRe);
    report("load", loadTime, minimalLoadTime);
    PairLabels::setPlusHW(false);
}
BENCHMARK(BM_FullSequenceSaveAndLoad)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
