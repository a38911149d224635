// A full sequence (five stages, every family, 28 pairs) saved to and loaded from a job file, against
// a minimal sqlite3 program that writes and reads the same rows and blobs in one transaction.
// Run by hand: build/release/bench/bench_jobdb_results. The save and the load are each timed against
// the minimal program's write and read; the "ratio" counters are ours / minimal.

#include "jobdb/CreateSequenceOp.h"
#include "jobdb/DBUtility.h"
#include "jobdb/LoadSequenceOp.h"
#include "jobdb/PairLabels.h"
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

struct Dir {
    std::filesystem::path path;
    Dir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorne-bench-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~Dir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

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
struct MinimalTimes {
    double save = 0; // open, create, write the rows, commit
    double load = 0; // read them all back
};

MinimalTimes minimalProgram(const std::string& path) {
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
    const auto saved = std::chrono::steady_clock::now();
    // Read everything back, in one read transaction.
    sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr);
    std::int64_t sum = 0;
    for (const char* sql :
         {"SELECT * FROM S;", "SELECT * FROM N;", "SELECT RIID, PRI, SEC, FLAGS, DATA FROM B;"}) {
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &q, nullptr);
        while (sqlite3_step(q) == SQLITE_ROW) {
            sum += sqlite3_column_int(q, 1);
            if (sqlite3_column_count(q) == 5) sum += sqlite3_column_bytes(q, 4);
        }
        sqlite3_finalize(q);
    }
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    benchmark::DoNotOptimize(sum);
    const auto end = std::chrono::steady_clock::now();
    return {std::chrono::duration<double>(saved - start).count(),
            std::chrono::duration<double>(end - saved).count()};
}

void BM_FullSequenceSaveAndLoad(benchmark::State& state) {
    PairLabels::setPlusHW(true);
    Dir dir;
    const std::string path = (dir.path / "job.VRN").string();
    const std::string rawPath = (dir.path / "raw.db").string();
    sqlite3* db = DBUtility::open(path);
    auto live = std::make_unique<SequenceResults>();
    auto loaded = std::make_unique<SequenceResults>();
    fillFull(*live);
    std::int64_t id = 0;
    CreateSequenceOp(std::string("bench"), 1, id, *live).runSync(db, 1);
    double saveTime = 0, loadTime = 0, minimalSave = 0, minimalLoad = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        if (!SaveSequenceOp(id, 0, 0, *live).runSync(db, 1)) state.SkipWithError("save failed");
        const auto t1 = std::chrono::steady_clock::now();
        if (!LoadSequenceOp(id, *loaded).runSync(db, 0)) state.SkipWithError("load failed");
        const auto t2 = std::chrono::steady_clock::now();
        saveTime += std::chrono::duration<double>(t1 - t0).count();
        loadTime += std::chrono::duration<double>(t2 - t1).count();
        const MinimalTimes minimal = minimalProgram(rawPath);
        minimalSave += minimal.save;
        minimalLoad += minimal.load;
    }
    DBUtility::close(db);
    const double n = static_cast<double>(state.iterations());
    state.counters["save_ms"] = 1000 * saveTime / n;
    state.counters["ref_minimal_save_ms"] = 1000 * minimalSave / n;
    state.counters["save_ratio"] = minimalSave > 0 ? saveTime / minimalSave : 0;
    state.counters["load_ms"] = 1000 * loadTime / n;
    state.counters["ref_minimal_load_ms"] = 1000 * minimalLoad / n;
    state.counters["load_ratio"] = minimalLoad > 0 ? loadTime / minimalLoad : 0;
    PairLabels::setPlusHW(false);
}
BENCHMARK(BM_FullSequenceSaveAndLoad)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
