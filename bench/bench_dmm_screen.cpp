// The manual DMM screen: one redraw of the pair list after all 28 pair rows changed (scales recomputed,
// every cell drawn), and the time from a DMM reply with a new value on the reader thread to that value in
// the large reading display. A value is stored once another reply confirms it, so the time runs from the
// first reply through its confirmation (counted: "replies" a reading) to the display; the board's pace
// between the two replies is the run's poll, which bench_dmm_reply_to_cell shows. Both against a 60 Hz
// screen's frame budget. Each iteration's reply carries another of a few values, all within the range's
// readings; the smoke run goes once through them and back to the first.
#include "core/codecs/DmmCodes.h"
#include "core/model/Observable.h"
#include "core/startup/Device.h"
#include "jobdb/ManualResults.h"
#include "platform/gui/GuiBridge.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/Surface.h"
#include "screens/manual/dmm/DlgManualDMM.h"
#include "ui/AppFonts.h"
#include "ui/ShellValues.h"

#include <QApplication>

#include "bench/BenchGui.h"
#include "bench/BenchReference.h"
#include "bench/BenchSmoke.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using jobdb::ManualResults;

using benchgui::app;

using MainWindow = benchgui::NotifyingMainWindow;

struct Screen {
    plat::GuiBridge bridge;
    MainWindow main;
    DlgManualDMM screen{nullptr};
    Screen() {
        AppFonts::create();
        plat::Surface::widget();
        main.createMessageOnly();
        plat::setMainWindow(main.hwnd());
        displayModeValue().set(2, 0); // chart: bars on every cell
        Device::instance().wirePairs.setPair(4, 5, 0);
        screen.create();
        screen.show();
        QApplication::processEvents();
    }
    ~Screen() {
        screen.hide();
        screen.destroyWindow();
        plat::setMainWindow(0);
        main.destroyWindow();
    }
};

void BM_RedrawAllPairRows(benchmark::State& state) {
    app();
    Screen s;
    ManualResults& store = ManualResults::global();
    std::uint16_t step = 0;
    const auto start = benchref::Clock::now();
    for (auto _ : state) {
        ++step;
        store.write(ManualResults::Live, [step](ManualResults::Parts& p) {
            for (std::size_t pair = 0; pair < p.dmm.pairs.size(); ++pair)
                for (std::size_t row = 0; row < 4; ++row)
                    p.dmm.pairs[pair][row] = {0, 3,
                                              static_cast<std::uint16_t>(1000 + pair * 37 + row + step)};
        });
        s.screen.update(DlgManualDMM::kResultsEvent); // the scales, then the lists invalidated
        s.screen.pairList().updateNow();
    }
    const double perRedraw = benchref::secondsSince(start) / static_cast<double>(state.iterations());
    benchref::report(state, "redraw_ms", 1000 * perRedraw, "frame_budget_ms",
                     1000 * benchref::kFrameBudgetSeconds);
}
BENCHMARK(BM_RedrawAllPairRows)->Unit(benchmark::kMillisecond);

// A VDC reply parsed on another thread, as the reader thread does, then the same reading again until the
// DMM stores it, then until the reading display shows it.
constexpr int kReplyValues = 16;

void BM_ReplyToReadingDisplay(benchmark::State& state) {
    constexpr int kMostReplies = 8; // a reading not stored by then is a fault, not a slow machine
    constexpr auto kMostWait = std::chrono::seconds(10);
    app();
    Screen s;
    AnalogDMM& dmm = Device::instance().dmm;
    double total = 0;
    std::int64_t replies = 0;
    std::int64_t iteration = 0;
    for (auto _ : state) {
        // Each value differs from the one before, the turn back to the first included.
        const auto raw = static_cast<std::uint16_t>(1000 + 7 * (iteration++ % kReplyValues));
        const std::uint8_t reply[7] = {static_cast<std::uint8_t>(0x80 | dmm::kVDC | 3),
                                       static_cast<std::uint8_t>(raw >> 8),
                                       static_cast<std::uint8_t>(raw),
                                       0,
                                       4,
                                       5,
                                       1};
        const std::wstring before = s.screen.readingDisplay().field();
        const DmmReading stored = dmm.getReading();
        const auto start = Clock::now();
        int sent = 0;
        std::thread reader([&] {
            while (sent < kMostReplies && dmm.getReading() == stored) {
                dmm.parse(AnalogDMM::kQuery, sizeof reply, reply);
                ++sent;
            }
        });
        reader.join();
        if (dmm.getReading() == stored) {
            state.SkipWithError("the DMM stored no reading from the same reply repeated");
            break;
        }
        while (s.screen.readingDisplay().field() == before && Clock::now() - start < kMostWait)
            QApplication::processEvents(QEventLoop::AllEvents, 1);
        if (s.screen.readingDisplay().field() == before) {
            state.SkipWithError("the reading display did not show the stored reading");
            break;
        }
        s.screen.updateNow();
        const double took = std::chrono::duration<double>(Clock::now() - start).count();
        total += took;
        replies += sent;
        state.SetIterationTime(took);
    }
    if (state.iterations() == 0) return;
    const auto n = static_cast<double>(state.iterations());
    state.counters["replies"] = static_cast<double>(replies) / n;
    benchref::report(state, "reply_to_display_ms", 1000 * total / n, "frame_budget_ms",
                     1000 * benchref::kFrameBudgetSeconds);
}
BENCHMARK(BM_ReplyToReadingDisplay)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Apply([](benchmark::internal::Benchmark* b) {
        if (benchsmoke::on()) b->Iterations(kReplyValues + 1);
    });

} // namespace
