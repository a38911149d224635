// A full sequence (five stages, every family, 28 pairs) saved to and loaded from a job file, against
// minimal sqlite3 programs doing the same work in this process (bench/MinimalSequenceSave.h for the saves).
// The minimal save writes exactly what the layer's save left in the file (the same CREATE statements, the
// same rows with their ROWIDs, blobs included) in one transaction into a copy of the same file, then
// writes it again as the layer's second save does (each stage row's date updated, its data rows deleted
// and inserted again); its connection, as ours, is opened before the clock starts. Both sides save in
// every iteration, in turns, so both save warm, as the operator's saves after the first one do.
// Ours runs set up as the program is (the heap keeps what it frees), and each save and load takes the
// program's path: the operation on its worker under the "Accessing Database" dialog (DlgProgressDatabase,
// offscreen), run modally by the main window on the UI thread. The minimal load reads the sequence back
// from the very job file the layer wrote (same tables, same rows, same key lookups) in one read
// transaction; each load, ours and the minimal program's, opens a fresh connection on that file: a read
// on the connection that just wrote the rows would find every page still in its cache. Run by hand:
// build/release/bench/bench_jobdb_results; the "ratio" counters are ours / minimal, each with its min,
// median and max over the iterations.

#include "bench/BenchGui.h"
#include "bench/BenchReference.h"
#include "bench/BenchTempDir.h"
#include "bench/MinimalSequenceSave.h"
#include "jobdb/CreateSequenceOp.h"
#include "jobdb/DBUtility.h"
#include "jobdb/LoadSequenceOp.h"
#include "jobdb/PairLabels.h"
#include "jobdb/ProgressDialogFactory.h"
#include "jobdb/ResultTableNames.h"
#include "jobdb/SaveSequenceOp.h"
#include "jobdb/SequenceResults.h"
#include "platform/base/Messages.h"
#include "platform/gui/GuiBridge.h"
#include "ui/AppFonts.h"
#include "ui/DlgProgressDatabase.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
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

// The minimal program's two saves into `target` (a copy of the job before the save), each in wall and
// processor seconds: {new wall, new cpu, resave wall, resave cpu}.
std::array<double, 4> minimalSaves(const benchjob::MinimalSequenceSave& minimal, const std::string& target) {
    std::array<double, 4> times{};
    sqlite3* db = nullptr;
    if (sqlite3_open(target.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return times;
    }
    double c0 = cpuSeconds();
    auto t0 = std::chrono::steady_clock::now();
    minimal.newSave(db);
    auto t1 = std::chrono::steady_clock::now();
    times[0] = std::chrono::duration<double>(t1 - t0).count();
    times[1] = cpuSeconds() - c0;
    c0 = cpuSeconds();
    minimal.resave(db);
    times[2] = std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();
    times[3] = cpuSeconds() - c0;
    sqlite3_close(db);
    return times;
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
        sqlite3_prepare_v2(
            db, (std::string("SELECT ROWID FROM ") + t.stage + " WHERE SEQIID=? AND STAGE=?;").c_str(), -1,
            &find, nullptr);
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
            const sqlite3_int64 stageRow =
                sqlite3_step(find) == SQLITE_ROW ? sqlite3_column_int64(find, 0) : 0;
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

// The program's main window as far as a database operation needs it: it runs the operation's progress
// dialog modally.
struct ModalMainWindow : plat::Window {
    plat::LResult windowProc(std::uint32_t message, plat::WParam, plat::LParam l) override {
        if (message == plat::WM_APP_RUN_MODAL) return reinterpret_cast<plat::ModalRequest*>(l)->runModal();
        return 0;
    }
};

void BM_FullSequenceSaveAndLoad(benchmark::State& state) {
    // The UI as the program sets it up for its database operations (shell/App.cpp).
    benchgui::app();
    plat::GuiBridge bridge;
    AppFonts::create();
    ModalMainWindow main;
    if (!main.createMessageOnly()) {
        state.SkipWithError("the main window did not open");
        return;
    }
    plat::setMainWindow(main.hwnd());
    ProgressDialogFactory::setMaker([](ProgressKind) -> std::unique_ptr<ProgressDialogBase> {
        return std::make_unique<DlgProgressDatabase>(nullptr, nullptr);
    });
    PairLabels::setPlusHW(true);
    BenchTempDir dir;
    const std::string empty = (dir.path / "empty.VRN").string(); // the sequence row only
    const std::string saved = (dir.path / "saved.VRN").string(); // what the layer's save writes
    const std::string path = (dir.path / "job.VRN").string();
    const std::string rawPath = (dir.path / "raw.VRN").string();
    auto live = std::make_unique<SequenceResults>();
    auto loaded = std::make_unique<SequenceResults>();
    fillFull(*live);
    std::int64_t id = 0;
    {
        sqlite3* db = DBUtility::open(empty);
        CreateSequenceOp(std::string("bench"), 1, id, *live).runSync(db, 1);
        DBUtility::close(db);
    }
    std::filesystem::copy_file(empty, saved, std::filesystem::copy_options::overwrite_existing);
    {
        sqlite3* db = DBUtility::open(saved);
        SaveSequenceOp(id, 0, 0, *live).runSync(db, 1);
        DBUtility::close(db);
    }

    const benchjob::MinimalSequenceSave minimalSave(saved, empty);
    if (!minimalSave.loaded()) {
        state.SkipWithError("the saved sequence's tables were not read");
        return;
    }
    // Both sides start from a copy of the same file on a connection opened before the clock starts:
    // a new file (the sequence row only) is saved into, then saved into again.
    double newSave = 0, reSave = 0, loadTime = 0, minimalNew = 0, minimalRe = 0, minimalLoadTime = 0;
    double newSaveCpu = 0, minimalNewCpu = 0;
    std::vector<double> newRatios, newCpuRatios, reRatios, loadRatios;
    int iteration = 0;
    for (auto _ : state) {
        for (const std::string& file : {path, rawPath})
            std::filesystem::copy_file(empty, file, std::filesystem::copy_options::overwrite_existing);
        // The writes of the side that ran first may still be on their way to the disk when the other
        // side syncs: the sides take turns at going first.
        const bool minimalFirst = (iteration++ % 2) == 1;
        std::array<double, 4> minimal{};
        if (minimalFirst) minimal = minimalSaves(minimalSave, rawPath);
        sqlite3* db = DBUtility::open(path);
        const double c0 = cpuSeconds();
        auto t0 = std::chrono::steady_clock::now();
        if (SaveSequenceOp(id, 0, 0, *live).run(db, 1) != 1) state.SkipWithError("save failed");
        auto t1 = std::chrono::steady_clock::now();
        const double cpu = cpuSeconds() - c0;
        if (SaveSequenceOp(id, 0, 0, *live).run(db, 1) != 1) state.SkipWithError("save failed");
        auto t2 = std::chrono::steady_clock::now();
        DBUtility::close(db);
        if (!minimalFirst) minimal = minimalSaves(minimalSave, rawPath);
        if (minimal[0] <= 0) {
            state.SkipWithError("the minimal save did not run");
            break;
        }
        const double one = std::chrono::duration<double>(t1 - t0).count();
        const double again = std::chrono::duration<double>(t2 - t1).count();
        newSave += one;
        newSaveCpu += cpu;
        reSave += again;
        minimalNew += minimal[0];
        minimalNewCpu += minimal[1];
        minimalRe += minimal[2];
        newRatios.push_back(one / minimal[0]);
        newCpuRatios.push_back(cpu / minimal[1]);
        reRatios.push_back(again / minimal[2]);

        // The loads take turns at going first as well: the one after the other reads a file whose pages
        // the first just brought back into the processor's caches.
        double minimalLoadOne = minimalFirst ? minimalLoad(path, id) : 0;
        t0 = std::chrono::steady_clock::now();
        sqlite3* reader = DBUtility::openExisting(path);
        if (LoadSequenceOp(id, *loaded).run(reader, 0) != 1) state.SkipWithError("load failed");
        DBUtility::close(reader);
        const double load = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (!minimalFirst) minimalLoadOne = minimalLoad(path, id);
        loadTime += load;
        minimalLoadTime += minimalLoadOne;
        loadRatios.push_back(load / minimalLoadOne);
    }
    const double n = static_cast<double>(state.iterations());
    // Each measure's time a run in ms, the minimal program's, and the ratio of the two (of the sums,
    // and per iteration its min, median and max).
    const auto report = [&](const std::string& name, double ours, double minimal,
                            std::vector<double> ratios) {
        state.counters[name + "_ms"] = 1000 * ours / n;
        state.counters["ref_minimal_" + name + "_ms"] = 1000 * minimal / n;
        state.counters[name + "_ratio"] = minimal > 0 ? ours / minimal : 0;
        benchref::reportSpread(state, name + "_ratio", std::move(ratios));
    };
    report("new_save", newSave, minimalNew, newRatios);
    report("new_save_cpu", newSaveCpu, minimalNewCpu, newCpuRatios);
    report("resave", reSave, minimalRe, reRatios);
    report("load", loadTime, minimalLoadTime, loadRatios);
    PairLabels::setPlusHW(false);
    ProgressDialogFactory::setMaker({});
    plat::setMainWindow(0);
    main.destroyWindow();
}
BENCHMARK(BM_FullSequenceSaveAndLoad)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
