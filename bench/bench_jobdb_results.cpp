// A full sequence (five stages, every family, 28 pairs) saved to and loaded from a job file, against
// a minimal sqlite3 program that writes the same rows and blobs in one transaction, and that reads the
// sequence back from the very job file the layer wrote (same tables, same rows, same key lookups) in
// one read transaction. Each load, ours and the minimal program's, opens a fresh connection on that
// file: a read on the connection that just wrote the rows would find every page still in its cache.
// Run by hand: build/release/bench/bench_jobdb_results. The save and the load are each timed against
// the minimal program's write and read; the "ratio" counters are ours / minimal.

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

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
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

// The same rows as a full save: 40 stage rows; per stage 52 DMM, 28 audio, 28 spectrum (8,498 bytes),
// 28 RF level and 1 antenna row; 84 FDR rows (8,192 bytes), 28 classify and 28 NLJD rows.
// The minimal program's save: open, create, write the rows, commit.
double minimalSave(const std::string& path) {
    const auto start = std::chrono::steady_clock::now();
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(
        db,
        "CREATE TABLE IF NOT EXISTS S (SEQ INTEGER, STAGE INTEGER, DATE TEXT);"
        "CREATE TABLE IF NOT EXISTS N (RIID INTEGER, PRI INTEGER, SEC INTEGER, A INTEGER, B INTEGER, "
        "C INTEGER, D INTEGER, E INTEGER, F INTEGER, G INTEGER, H INTEGER, I INTEGER, J INTEGER, K INTEGER, "
        "L INTEGER, M INTEGER, O INTEGER, P INTEGER);"
        "CREATE TABLE IF NOT EXISTS B (RIID INTEGER, PRI INTEGER, SEC INTEGER, FLAGS INTEGER, DATA BLOB);"
        "BEGIN; DELETE FROM S; DELETE FROM N; DELETE FROM B;",
        nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr, *num = nullptr, *blob = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO S VALUES (?, ?, '20240101000000000');", -1, &st, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO N VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);", -1,
                       &num, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO B VALUES (?, ?, ?, ?, ?);", -1, &blob, nullptr);
    std::vector<std::uint8_t> bytes(ResultsLayout::kSpectrumBytes, 0x33);
    auto numeric = [&](int riid, int n) {
        for (int i = 0; i < n; ++i) {
            for (int c = 1; c <= 18; ++c)
                sqlite3_bind_int(num, c, c == 1 ? riid : i + c);
            sqlite3_step(num);
            sqlite3_reset(num);
        }
    };
    auto blobs = [&](int riid, int n, int size) {
        for (int i = 0; i < n; ++i) {
            sqlite3_bind_int(blob, 1, riid);
            sqlite3_bind_int(blob, 2, i);
            sqlite3_bind_int(blob, 3, i);
            sqlite3_bind_int(blob, 4, 1);
            sqlite3_bind_blob(blob, 5, bytes.data(), size, SQLITE_STATIC);
            sqlite3_step(blob);
            sqlite3_reset(blob);
        }
    };
    for (int row = 0; row < 40; ++row) {
        sqlite3_bind_int(st, 1, 1);
        sqlite3_bind_int(st, 2, row);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    for (int stage = 0; stage < 5; ++stage) {
        numeric(stage, 52 + 28 + 28 + 1);
        blobs(stage, 28, 8498);
    }
    blobs(9, 84, 8192);
    numeric(9, 56);
    sqlite3_finalize(st);
    sqlite3_finalize(num);
    sqlite3_finalize(blob);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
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
    const std::string path = (dir.path / "job.VRN").string();
    const std::string rawPath = (dir.path / "raw.db").string();
    sqlite3* db = DBUtility::open(path);
    auto live = std::make_unique<SequenceResults>();
    auto loaded = std::make_unique<SequenceResults>();
    fillFull(*live);
    std::int64_t id = 0;
    CreateSequenceOp(std::string("bench"), 1, id, *live).runSync(db, 1);
    double saveTime = 0, loadTime = 0, minimalSaveTime = 0, minimalLoadTime = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        if (!SaveSequenceOp(id, 0, 0, *live).runSync(db, 1)) state.SkipWithError("save failed");
        const auto t1 = std::chrono::steady_clock::now();
        sqlite3* reader = DBUtility::open(path);
        if (!LoadSequenceOp(id, *loaded).runSync(reader, 0)) state.SkipWithError("load failed");
        DBUtility::close(reader);
        const auto t2 = std::chrono::steady_clock::now();
        saveTime += std::chrono::duration<double>(t1 - t0).count();
        loadTime += std::chrono::duration<double>(t2 - t1).count();
        minimalSaveTime += minimalSave(rawPath);
        minimalLoadTime += minimalLoad(path, id);
    }
    DBUtility::close(db);
    const double n = static_cast<double>(state.iterations());
    state.counters["save_ms"] = 1000 * saveTime / n;
    state.counters["ref_minimal_save_ms"] = 1000 * minimalSaveTime / n;
    state.counters["save_ratio"] = minimalSaveTime > 0 ? saveTime / minimalSaveTime : 0;
    state.counters["load_ms"] = 1000 * loadTime / n;
    state.counters["ref_minimal_load_ms"] = 1000 * minimalLoadTime / n;
    state.counters["load_ratio"] = minimalLoadTime > 0 ? loadTime / minimalLoadTime : 0;
    PairLabels::setPlusHW(false);
}
BENCHMARK(BM_FullSequenceSaveAndLoad)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
