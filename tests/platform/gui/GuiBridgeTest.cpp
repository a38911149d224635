#include "tests/platform/gui/GuiTestApp.h"

#include "platform/gui/GuiMessages.h"
#include "platform/gui/Window.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

using guitest::GuiTest;

namespace {

// A message-only window that records what reaches it and on which thread.
class Recorder : public plat::Window {
public:
    plat::LResult windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) override {
        std::lock_guard lock(mutex);
        received.push_back({message, w, l});
        if (!plat::isUiThread()) offUiThread = true;
        return static_cast<plat::LResult>(w) * 2 + 1;
    }
    struct Msg {
        std::uint32_t message;
        plat::WParam w;
        plat::LParam l;
    };
    std::mutex mutex;
    std::vector<Msg> received;
    std::atomic<bool> offUiThread{false};
    std::size_t count() {
        std::lock_guard lock(mutex);
        return received.size();
    }
};

} // namespace

TEST_F(GuiTest, PostsFromManyThreadsArriveOnTheUiThreadInOrderPerThread) {
    Recorder r;
    ASSERT_TRUE(r.createMessageOnly());
    constexpr int kThreads = 4;
    constexpr int kEach = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                EXPECT_TRUE(plat::postMessage(r.hwnd(), plat::WM_APP + 3, static_cast<plat::WParam>(t), i));
        });
    for (auto& th : threads)
        th.join();
    ASSERT_TRUE(guitest::pumpUntil([&] { return r.count() == kThreads * kEach; }));
    EXPECT_FALSE(r.offUiThread.load());
    std::vector<plat::LParam> last(kThreads, -1);
    for (const auto& m : r.received) {
        EXPECT_EQ(m.l, last[m.w] + 1) << "thread " << m.w;
        last[m.w] = m.l;
    }
}

TEST_F(GuiTest, SendFromAWorkerBlocksUntilHandledAndReturnsTheResult) {
    Recorder r;
    ASSERT_TRUE(r.createMessageOnly());
    std::atomic<plat::LResult> result{-1};
    std::atomic<bool> returned{false};
    std::thread worker([&] {
        result = plat::sendMessage(r.hwnd(), plat::WM_APP + 16, 20, 0);
        returned = true;
    });
    guitest::pumpFor(30);
    ASSERT_TRUE(guitest::pumpUntil([&] { return returned.load(); }));
    worker.join();
    EXPECT_EQ(result.load(), 41);
    EXPECT_EQ(r.count(), 1u);
    EXPECT_FALSE(r.offUiThread.load());
    // On the UI thread a send is a direct call.
    EXPECT_EQ(plat::sendMessage(r.hwnd(), plat::WM_APP + 16, 3, 0), 7);
}

TEST_F(GuiTest, SendDuringShutDownReturnsZeroWithoutHanging) {
    Recorder r;
    ASSERT_TRUE(r.createMessageOnly());
    std::atomic<plat::LResult> result{-1};
    std::thread worker([&] { result = plat::sendMessage(r.hwnd(), plat::WM_APP + 16, 5, 0); });
    // The UI thread does not pump: the sender waits until shut-down begins.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    bridge_->shutdown();
    worker.join();
    EXPECT_EQ(result.load(), 0);
    std::thread late([&] { result = plat::sendMessage(r.hwnd(), plat::WM_APP + 16, 5, 0); });
    late.join();
    EXPECT_EQ(result.load(), 0);
    EXPECT_FALSE(plat::postMessage(r.hwnd(), plat::WM_APP + 3, 0, 0));
    QApplication::processEvents();
    EXPECT_EQ(r.count(), 0u);
}

TEST_F(GuiTest, PostToADestroyedWindowIsANoOp) {
    Recorder r;
    ASSERT_TRUE(r.createMessageOnly());
    const plat::Hwnd h = r.hwnd();
    EXPECT_TRUE(plat::postMessage(h, plat::WM_APP + 3, 1, 0)); // queued while alive
    r.destroyWindow();
    EXPECT_FALSE(plat::postMessage(h, plat::WM_APP + 3, 2, 0));
    EXPECT_EQ(plat::sendMessage(h, plat::WM_APP + 3, 2, 0), 0);
    ASSERT_TRUE(guitest::drainPosted()); // the post queued while the window lived has come, or never will
    EXPECT_EQ(r.count(), 0u);
    EXPECT_FALSE(plat::postMessage(0, plat::WM_APP + 3, 0, 0));
}

TEST_F(GuiTest, InvalidateFromAnotherThreadRepaintsOnTheUiThread) {
    struct Painted : plat::Window {
        std::atomic<int> paints{0};
        std::atomic<bool> offUi{false};
        void onPaint(plat::DrawContext&, const plat::Rect&) override {
            if (!plat::isUiThread()) offUi = true;
            ++paints;
        }
    } w;
    ASSERT_TRUE(w.create(nullptr, plat::Rect::fromXywh(10, 10, 50, 50), plat::WS_VISIBLE));
    guitest::pumpFor(20);
    const int before = w.paints.load();
    std::thread t([&] { w.invalidate(); });
    t.join();
    ASSERT_TRUE(guitest::pumpUntil([&] { return w.paints.load() > before; }));
    EXPECT_FALSE(w.offUi.load());
}

// Threads that post and ask for repaints go on while bridges are destroyed and made anew (as between
// two tests, or at the program's exit with a run still ending): none reaches a bridge that is gone, and
// nothing queued for one is delivered after it.
TEST_F(GuiTest, BridgesComeAndGoWhileOtherThreadsPostAndRepaint) {
    struct Target : Recorder {
        void onPaint(plat::DrawContext&, const plat::Rect&) override {}
    };
    std::atomic<plat::Hwnd> handle{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
        threads.emplace_back([&, t] {
            while (!stop.load()) {
                plat::postMessage(handle.load(), plat::WM_APP + 3, static_cast<plat::WParam>(t), 0);
                if (t == 0) (void)plat::isUiThread();
                std::this_thread::yield();
            }
        });
    for (int round = 0; round < 200; ++round) {
        bridge_.reset();
        bridge_ = std::make_unique<plat::GuiBridge>();
        Target r;
        ASSERT_TRUE(r.create(nullptr, plat::Rect::fromXywh(0, 0, 10, 10), plat::WS_VISIBLE));
        handle = r.hwnd();
        std::thread repaint([&r] { r.invalidate(); });
        QApplication::processEvents();
        repaint.join();
        handle = 0;
        r.destroyWindow();
    }
    // The last bridge still carries the threads' posts to a live window (a round above may pass before a
    // busy machine gives the threads a turn).
    Target live;
    ASSERT_TRUE(live.create(nullptr, plat::Rect::fromXywh(0, 0, 10, 10), plat::WS_VISIBLE));
    handle = live.hwnd();
    EXPECT_TRUE(guitest::pumpUntil([&] { return live.count() > 0; }))
        << "the threads' posts reach a live window";
    handle = 0;
    stop = true;
    for (auto& th : threads)
        th.join();
    live.destroyWindow();
    QApplication::processEvents();
}
