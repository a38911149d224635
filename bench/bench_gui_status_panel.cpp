// The status-button panel while a sequence steps through the 28 pairs: the sequence asks the matrix for
// the next pair, the board's report of it is parsed on another thread (as the reader thread does), its
// notification posted to the UI thread, and the three pair indicators (wire grid, binding posts, lead
// symbols) repainted. A pair nobody asked for is taken only once a second report confirms it; an asked
// one at once: the reports it took are counted ("replies" a step). A sequence changes the pair about 28
// times a second; one step must take well under 1/28 s.
#include "bench/BenchGui.h"
#include "core/model/Observable.h"
#include "core/startup/Device.h"
#include "platform/gui/GuiBridge.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/Surface.h"
#include "screens/panels/PanelStatusButtons.h"
#include "ui/AppFonts.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

using benchgui::app;

using MainWindow = benchgui::NotifyingMainWindow;

// The 28 pairs of the eight wires, in order.
std::pair<std::uint8_t, std::uint8_t> pairAt(int index) {
    int n = 0;
    for (std::uint8_t a = 1; a <= 8; ++a)
        for (std::uint8_t b = static_cast<std::uint8_t>(a + 1); b <= 8; ++b)
            if (n++ == index) return {a, b};
    return {1, 2};
}

void BM_PairStepRepaint(benchmark::State& state) {
    constexpr int kMostReplies = 8; // a pair not selected by then is a fault, not a slow machine
    app();
    plat::GuiBridge bridge;
    AppFonts::create();
    plat::Surface::widget();
    MainWindow main;
    main.createMessageOnly();
    plat::setMainWindow(main.hwnd());
    WirePairSelection& pairs = Device::instance().wirePairs;
    {
        PanelStatusButtons panel(nullptr);
        panel.create();
        panel.reset();
        panel.show();
        QApplication::processEvents();
        int step = 0;
        std::int64_t replies = 0;
        for (auto _ : state) {
            const std::pair<std::uint8_t, std::uint8_t> pair = pairAt(step++ % 28);
            const std::uint8_t a = pair.first, b = pair.second;
            const std::uint8_t reply[2] = {a, b};
            const auto selected = [&] {
                std::uint8_t p = 0, s = 0;
                pairs.getPair(p, s);
                return p == a && s == b;
            };
            pairs.noteAsked(a, b);
            const auto start = Clock::now();
            int sent = 0;
            std::thread reader([&] {
                while (sent < kMostReplies && !selected()) {
                    pairs.parse(WirePairSelection::kQuery, sizeof reply, reply);
                    ++sent;
                }
            });
            reader.join();
            if (!selected()) {
                state.SkipWithError("the pair asked for was not selected from its reports");
                break;
            }
            // Until the notification reached the UI thread and every indicator painted.
            QApplication::processEvents();
            for (int i : {17, 18, 19})
                panel.indicator(i).updateNow();
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
            replies += sent;
        }
        if (state.iterations() > 0)
            state.counters["replies"] =
                static_cast<double>(replies) / static_cast<double>(state.iterations());
        state.counters["steps_per_s"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        // How many times over the sequence's 28 pair changes a second the panel keeps up.
        state.counters["x_28_per_s"] =
            benchmark::Counter(static_cast<double>(state.iterations()) / 28.0, benchmark::Counter::kIsRate);
        panel.hide();
        panel.destroyWindow();
    }
    plat::setMainWindow(0);
    main.destroyWindow();
}
BENCHMARK(BM_PairStepRepaint)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
