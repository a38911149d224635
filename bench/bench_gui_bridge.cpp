// The UI bridge under load: 100,000 posts from a worker thread (throughput, and how long the last one
// waited), and a 1 kHz stream of WM_APP+3 notifications while a test screen with its pair strip and
// pair list redraws on every one: the UI thread keeps up when the queue stays short. References: the
// last post's wait against a 60 Hz frame budget; the flood's UI updates against the notifications sent.
#include "core/model/ObservableValues.h"
#include "platform/gui/GuiBridge.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/Surface.h"
#include "platform/gui/Window.h"
#include "ui/AppFonts.h"
#include "ui/PairsStrip.h"

#include <QApplication>

#include "bench/BenchGui.h"
#include "bench/BenchReference.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

using benchgui::app;

struct Counter : plat::Window {
    std::atomic<std::int64_t> count{0};
    Clock::time_point lastHandled;
    plat::LResult windowProc(std::uint32_t, plat::WParam w, plat::LParam) override {
        ++count;
        if (w == 1) lastHandled = Clock::now();
        return 0;
    }
};

using MainWindow = benchgui::NotifyingMainWindow;

// A strip that redraws on every UI notification.
struct Redrawn : Observer {
    plat::Window* target = nullptr;
    std::int64_t updates = 0;
    void update(std::int32_t) override {
        ++updates;
        target->invalidate();
    }
};

} // namespace

static void BM_CrossThreadPosts(benchmark::State& state) {
    app();
    plat::GuiBridge bridge;
    Counter c;
    c.createMessageOnly();
    constexpr int kPosts = 100000;
    double lastLatencyUs = 0;
    for (auto _ : state) {
        c.count = 0;
        Clock::time_point lastPosted;
        std::thread worker([&] {
            for (int i = 0; i < kPosts - 1; ++i)
                plat::postMessage(c.hwnd(), plat::WM_APP + 3, 0, i);
            lastPosted = Clock::now();
            plat::postMessage(c.hwnd(), plat::WM_APP + 3, 1, kPosts);
        });
        while (c.count.load() < kPosts)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        worker.join();
        lastLatencyUs = std::chrono::duration<double, std::micro>(c.lastHandled - lastPosted).count();
    }
    state.SetItemsProcessed(state.iterations() * kPosts);
    benchref::report(state, "last_latency_ms", lastLatencyUs / 1000, "frame_budget_ms",
                     1000 * benchref::kFrameBudgetSeconds);
}
BENCHMARK(BM_CrossThreadPosts)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_NotifyFloodWhileRedrawing(benchmark::State& state) {
    app();
    AppFonts::create();
    plat::GuiBridge bridge;
    MainWindow main;
    main.createMessageOnly();
    plat::setMainWindow(main.hwnd());
    PairsStrip strip;
    strip.create(plat::WS_VISIBLE, plat::Rect::fromXywh(0, 0, 40, 510), nullptr, 1);
    ObservableInt value;
    Redrawn observer;
    observer.target = &strip;
    value.attach(&observer, 1, 1);
    std::size_t maxQueue = 0;
    std::int64_t sent = 0;
    for (auto _ : state) {
        std::atomic<bool> done{false};
        std::thread reader([&] {
            auto next = Clock::now();
            for (int i = 0; i < 1000; ++i) { // one second at 1 kHz, from a reader thread
                value.set(i + 1 + static_cast<int>(sent), 1);
                next += std::chrono::milliseconds(1);
                std::this_thread::sleep_until(next);
            }
            done = true;
        });
        while (!done.load()) {
            QApplication::processEvents(QEventLoop::AllEvents, 1);
            maxQueue = std::max(maxQueue, bridge.pendingPosts());
        }
        reader.join();
        QApplication::processEvents();
        sent += 1000;
    }
    value.detach(&observer);
    state.counters["max_queue"] = static_cast<double>(maxQueue);
    benchref::report(state, "ui_updates", static_cast<double>(observer.updates), "notifications",
                     static_cast<double>(sent));
    plat::setMainWindow(0);
}
BENCHMARK(BM_NotifyFloodWhileRedrawing)->Unit(benchmark::kMillisecond)->Iterations(3);
