// The RF spectrum screens: one full-band sweep of one pair through the passes' pair sweep (its 200 ms
// polls and block bookkeeping) over the simulator's link paced at 115,200 baud, against the line's time
// for the sweep's reply bytes; and one repaint of the sweep graph with 28 stored pairs of 8,498 points
// each (with and without taking the records from the results store first, as a block's arrival does),
// against a 60 Hz screen's frame budget.

#include "bench/BenchGui.h"
#include "bench/BenchReference.h"
#include "bench/BenchSmoke.h"
#include "core/boards/analog/RfSpectrumConfig.h"
#include "core/boards/analog/RfSpectrumResult.h"
#include "core/boards/analog/WirePairSelection.h"
#include "core/model/WorkerThread.h"
#include "core/startup/Device.h"
#include "jobdb/ManualResults.h"
#include "passes/rfspectrum/RfPairSweep.h"
#include "passes/rfspectrum/SpectrumRecords.h"
#include "platform/gui/DrawContext.h"
#include "platform/gui/GuiBridge.h"
#include "screens/manual/rfspectrum/PairShowList.h"
#include "screens/manual/rfspectrum/SpectrumGraph.h"
#include "tests/sim_link/SimLinkFixture.h"
#include "ui/AppFonts.h"
#include "ui/ShellSettings.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <random>

namespace {

using benchgui::app;

void BM_FullBandSweepThroughThePass(benchmark::State& state) {
    sim::SimulatorOptions options;
    options.com7Faults.pace = true;
    SimLinks links(options);
    std::string error;
    if (!links.start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // The board sends its blocks back to back; the line is the limit.
    links.simulator.analogRf().setBlockGapMs(0, 1);
    WirePairSelection pairs(links.analogPbx);
    pairs.setLimits(11, 12);
    RfSpectrumConfig config(links.analogPbx, pairs);
    RfSpectrumResult result(links.analogPbx, config);
    // The sweep runs on a worker, as in the screens: its stop event is the set-ups' cancel object.
    WorkerThread worker;
    RfPairSweep sweep(worker, {config, result});
    RfPairSweep::Record record{};
    struct Body : ThreadProxy {
        RfPairSweep* sweep = nullptr;
        RfPairSweep::Record* record = nullptr;
        bool done = false;
        void proxyThreadProc(std::uintptr_t) override {
            done = sweep->sweep(4, 5, RfSpan{30, 30, 85000}, *record, [](const RfPairSweep::Record&) {}) ==
                   RfPairSweep::Outcome::Done;
        }
    } body;
    body.sweep = &sweep;
    body.record = &record;
    double ours = 0;
    for (auto _ : state) {
        const auto start = benchref::Clock::now();
        if (worker.start(&body, 0, 3000) != 1 || !worker.waitDone(60000) || !body.done) {
            state.SkipWithError("sweep not done");
            break;
        }
        ours += benchref::secondsSince(start);
    }
    constexpr std::size_t kBlocks = 9;
    const double line = benchref::lineSeconds(RfSpectrumResult::kSweepEntries + kBlocks * (6 + benchref::kFrameOverhead));
    benchref::report(state, "sweep_ms", 1000 * ours / static_cast<double>(state.iterations()), "line_ms",
                     1000 * line);
    state.counters["re_requests"] = sweep.reRequests();
}
BENCHMARK(BM_FullBandSweepThroughThePass)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(benchsmoke::iterations(5));

void BM_SweepGraphRepaint28Pairs(benchmark::State& state) {
    const bool take = state.range(0) != 0;
    app();
    plat::GuiBridge bridge;
    AppFonts::create();
    using jobdb::ManualResults;
    ManualResults& store = ManualResults::global();
    std::mt19937 random(7);
    store.write(ManualResults::Live, [&](ManualResults::Parts& p) {
        for (auto& r : p.rfSpectrum) {
            for (auto& b : r.spectrum)
                b = static_cast<std::uint8_t>(20 + random() % 160);
            r.status = 1;
        }
    });
    SpectrumRecords records;
    records.takeManual(store);
    PairShowList list(records);
    SpectrumGraph graph(records, list);
    ShellSettings::instance().compareMode.set(0, 0);
    QImage image(517, 236, QImage::Format_RGB32);
    const plat::Rect client{0, 0, 517, 236};
    double ours = 0;
    for (auto _ : state) {
        const auto start = benchref::Clock::now();
        if (take) records.takeManual(store);
        plat::DrawContext dc(&image);
        graph.draw(dc, client);
        dc.flush();
        ours += benchref::secondsSince(start);
    }
    benchref::report(state, "repaint_ms", 1000 * ours / static_cast<double>(state.iterations()), "frame_ms",
                     1000 * benchref::kFrameBudgetSeconds);
}
BENCHMARK(BM_SweepGraphRepaint28Pairs)->Arg(0)->Arg(1)->ArgName("take")->Unit(benchmark::kMillisecond);

} // namespace
