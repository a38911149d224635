/*
 * Exercises WorkerThread and ProgressTask. A Body target counts its runs and the most copies of
 * itself running at once, and ends either on the worker's stop or on a release flag. The worker
 * tests drive start, stop, waitDone and shouldStop to show that a body is never run twice at once,
 * and that a worker with its own threadMain needs no target. The ProgressTask test has post()
 * called from a second thread while the UI loop is pumped, and also from the UI thread itself.
 */
#include "core/model/WorkerThread.h"
#include "core/model/ProgressTask.h"

#include "platform/base/FakeUiLoop.h"
#include "platform/base/Messages.h"

#include "tests/core/model/FakeProgressDialog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

struct Body : ThreadProxy {
    WorkerThread* worker = nullptr;
    std::atomic<int> runs{0};
    std::atomic<int> concurrent{0};
    std::atomic<int> maxConcurrent{0};
    bool ignoreStop = false;
    std::atomic<bool> release{false};
    void proxyThreadProc(std::uintptr_t) override {
        const int now = ++concurrent;
        int seen = maxConcurrent.load();
        // compare_exchange_weak reloads seen when it fails, so the loop ends once maxConcurrent is
        // at least now. For example, with seen 0 and now 1 it stores 1, while a second body
        // arriving with now 2 raises it to 2.
        while (now > seen && !maxConcurrent.compare_exchange_weak(seen, now)) {
        }
        ++runs;
        if (ignoreStop) {
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } else {
            // Without ignoreStop, the body returns only once the worker reports a stop, so only
            // stop() or a restart ends it.
            while (!worker->shouldStop(5)) {
            }
        }
        --concurrent;
    }
};

} // namespace

// Before any start, both shouldStop and waitDone report true. Three starts (one with the body, two
// reusing the stored target) give runs 3, and maxConcurrent 1 shows that a restart never overlaps
// the body it replaces.
TEST(WorkerThread, IdleBeforeStartThenStartStopRestart) {
    WorkerThread w;
    EXPECT_TRUE(w.shouldStop(0));
    EXPECT_TRUE(w.waitDone(0));
    Body body;
    body.worker = &w;
    ASSERT_EQ(w.start(&body, 0, 3000), 1);
    // The body polls for its stop until stop() is called, so it cannot be done after 20 ms.
    EXPECT_FALSE(w.waitDone(20));
    w.stop(3000);
    EXPECT_TRUE(w.waitDone(0));
    EXPECT_FALSE(w.bodyRunning());
    ASSERT_EQ(w.start(nullptr, 0, 3000), 1); // keeps the stored target
    ASSERT_EQ(w.start(nullptr, 0, 3000), 1); // a running body is stopped first
    w.stop(3000);
    EXPECT_EQ(body.runs, 3);
    EXPECT_EQ(body.maxConcurrent, 1);
}

TEST(WorkerThread, PriorityOutOfRangeIsIgnored) {
    WorkerThread w;
    // The default is 3. Setting 8 leaves it unchanged, while setting 5 is taken.
    EXPECT_EQ(w.getPriority(), 3);
    w.setPriority(8);
    EXPECT_EQ(w.getPriority(), 3);
    w.setPriority(5);
    EXPECT_EQ(w.getPriority(), 5);
    EXPECT_EQ(w.getStackSize(), 0x10000u);
}

TEST(WorkerThread, BodyThatIgnoresItsStopIsNeverRunTwice) {
    Body body; // outlives the worker, which joins its body
    WorkerThread w;
    body.worker = &w;
    body.ignoreStop = true;
    ASSERT_EQ(w.start(&body, 0, 100), 1);
    // This stop times out: the body spins on release and never looks at its stop.
    w.stop(20);
    EXPECT_TRUE(w.bodyRunning());
    EXPECT_FALSE(w.waitDone(0)); // not reported as done while it still runs
    // A start returns 0 while the old body still runs, rather than starting a second copy.
    EXPECT_EQ(w.start(&body, 0, 20), 0);
    EXPECT_TRUE(w.shouldStop(0)); // the late body still sees its stop
    body.release = true;
    // Once released, the old body ends and the start succeeds. maxConcurrent 1 shows the second
    // run began only after the first returned.
    ASSERT_EQ(w.start(&body, 0, 3000), 1);
    EXPECT_EQ(body.maxConcurrent, 1);
}

TEST(WorkerThread, OwnThreadMainRunsWithoutTarget) {
    struct Own : WorkerThread {
        std::atomic<std::uintptr_t> seen{0};
        void threadMain(std::uintptr_t arg) override { seen = arg; }
    } w;
    // With no target, start runs the overridden threadMain with the argument 77. After it returns,
    // shouldStop reports true.
    ASSERT_EQ(w.start(nullptr, 77, 1000), 1);
    EXPECT_TRUE(w.waitDone(3000));
    EXPECT_EQ(w.seen, 77u);
    EXPECT_TRUE(w.shouldStop(0));
}

namespace {

struct Task : ProgressTask {
    int outcome = 1;
    progress_test::FakeProgressDialog dialog;
    int runTask(std::uintptr_t) override { return outcome; }
    ProgressDialogBase* progressDialog() override { return &dialog; }
};

} // namespace

TEST(ProgressTask, PostRunsTheDialogModallyAndGivesItsResult) {
    plat::FakeUiLoop loop;
    progress_test::installModalMainWindow(loop);
    for (int outcome : {1, 0}) {
        Task task;
        task.outcome = outcome;
        std::atomic<int> posted{-1};
        // posted starts at -1 as a "not yet" mark, which neither outcome (1 or 0) can be.
        std::thread caller([&] { posted = task.post(); }); // a worker's post blocks until the UI ran it
        // The caller's post cannot finish unless this thread pumps the UI loop.
        ASSERT_TRUE(loop.pumpUntil([&] { return posted != -1; }, 60000));
        caller.join();
        EXPECT_EQ(posted, outcome);
        EXPECT_EQ(task.post(), outcome); // on the UI thread the dialog runs at once
    }
    plat::setMainWindow(0);
    Task orphan;
    EXPECT_EQ(orphan.post(), 0); // no main window: nothing shown, not a success
}
