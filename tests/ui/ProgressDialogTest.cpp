/*
 * Checks the progress dialogs that wait on a worker thread, the busy bar's geometry and the
 * posting of a progress task. Each modal run takes the next handler pushed onto a
 * ScriptedModalRunner, which either spins a real nested event loop or answers at once. The tests
 * then compare the doModal result, 1 for success and 2 for cancel or failure, and check that the
 * worker body has finished. Fixture joins a WorkerThread, a Body holding the worker's code and a
 * DlgProgressDatabase bound to that worker, so a test only fills in body.fn before running the
 * dialog.
 */
#include "tests/ui/UiTestSupport.h"

#include "platform/gui/ScriptedModalRunner.h"
#include "ui/DlgProgressCopySequence.h"
#include "ui/DlgProgressDatabase.h"
#include "ui/DlgProgressUpdateFile.h"

#include <QElapsedTimer>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

// A worker body given as a function.
struct Body : ThreadProxy {
    // Set before the dialog runs; proxyThreadProc calls it on the worker thread and ignores its
    // argument.
    std::function<void()> fn;
    void proxyThreadProc(std::uintptr_t) override { fn(); }
};

struct Fixture {
    WorkerThread worker;
    Body body;
    // Declared after worker, so the worker is already constructed when the dialog takes its
    // address, and it is destroyed only after the dialog.
    DlgProgressDatabase dialog{&worker, nullptr};
    // Points the worker at body once both members exist.
    Fixture() { worker.setTarget(&body, 0); }
};

// Runs the dialog in a real nested loop; `during` runs on the UI thread once it is open.
int runWith(plat::ScriptedModalRunner& runner, DlgProgress& d, std::function<void(DlgProgress&)> during) {
    runner.push([&d, during](plat::Dialog&) {
        // The zero-delay timer is queued before the loop starts, so `during` first runs from
        // inside the nested loop, with the dialog already open.
        if (during) QTimer::singleShot(0, [&d, during] { during(d); });
        // doModal returns what this handler returns; the runLoop callable keeps the dialog up in a
        // nested loop until the dialog itself ends.
        return plat::ScriptedModalRunner::runLoop()(d);
    });
    return d.doModal();
}

void cancel(DlgProgress& d) {
    // Sends the dialog what a click on its Cancel button sends: WM_COMMAND with IDCANCEL and
    // BN_CLICKED packed into the WParam.
    d.windowProc(plat::WM_COMMAND, plat::makeWParam(plat::IDCANCEL, plat::BN_CLICKED), 0);
}

} // namespace

// With no worker, shouldStop answers true at once, the first Cancel closes the dialog with 2, and
// finishOk closes it with 1.
TEST_F(UiTest, ProgressWithoutWorkerEndsAtFirstCancelOrOnSuccess) {
    plat::ScriptedModalRunner runner;
    DlgProgressDatabase a(nullptr, nullptr);
    EXPECT_TRUE(a.shouldStop(0));
    EXPECT_EQ(runWith(runner, a, [](DlgProgress& d) { cancel(d); }), 2);
    DlgProgressDatabase b(nullptr, nullptr);
    EXPECT_EQ(runWith(runner, b, [](DlgProgress& d) { d.finishOk(); }), 1);
    // Without a window a report goes nowhere.
    b.finishOk();
    // Runs through whatever the late finishOk queued, after the dialog's window has gone.
    QApplication::processEvents();
}

// Each block builds its own Fixture, so the first worker has ended and been destroyed before the
// second runs. A report sent from the worker thread closes the dialog: onSuccess with 1, onFailure
// with 2.
TEST_F(UiTest, ProgressClosesWithTheWorkersReport) {
    plat::ScriptedModalRunner runner;
    {
        Fixture f;
        f.body.fn = [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            f.dialog.onSuccess(); // from the worker thread
        };
        EXPECT_EQ(runWith(runner, f.dialog, {}), 1);
        EXPECT_FALSE(f.worker.bodyRunning());
    }
    {
        Fixture f;
        f.body.fn = [&] { f.dialog.onFailure(); };
        EXPECT_EQ(runWith(runner, f.dialog, {}), 2);
        EXPECT_FALSE(f.worker.bodyRunning());
    }
}

// The worker loops on shouldStop(10) until Cancel asks it to stop. The dialog ends with 2 only
// after that, and a second Cancel adds no poll of its own.
TEST_F(UiTest, ProgressCancelStopsTheWorkerAndClosesWhenItHasEnded) {
    plat::ScriptedModalRunner runner;
    Fixture f;
    std::atomic<bool> sawStop{false};
    f.body.fn = [&] {
        while (!f.dialog.shouldStop(10)) {
        }
        sawStop = true;
    };
    bool pollingAfterTwo = false;
    EXPECT_EQ(runWith(runner, f.dialog,
                      [&](DlgProgress& d) {
                          cancel(d);
                          cancel(d); // twice: one poll
                          // Read 50 ms later from inside the loop, the dialog is expected still to
                          // be polling rather than closed.
                          QTimer::singleShot(50, [&] { pollingAfterTwo = d.polling(); });
                      }),
              2);
    EXPECT_TRUE(sawStop.load());
    EXPECT_TRUE(pollingAfterTwo);
    EXPECT_FALSE(f.worker.bodyRunning());
}

// A worker that ignores Cancel keeps the dialog open. Neither the Cancel click nor an outside
// endDialog(2) ends it, and it closes with 2 only after release lets the body return.
TEST_F(UiTest, ProgressNeverEndsWhileItsWorkerRuns) {
    plat::ScriptedModalRunner runner;
    Fixture f;
    std::atomic<bool> release{false};
    f.body.fn = [&] {
        while (!release.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    bool openAfterCancel = false;
    bool openAfterOutsideClose = false;
    QElapsedTimer clock;
    clock.start();
    const int result = runWith(runner, f.dialog, [&](DlgProgress& d) {
        cancel(d);
        // 1200 ms after the click the dialog must still be open and polling. endDialog is tried
        // next, and release is set last, so the worker can finish only after both checks.
        QTimer::singleShot(1200, [&] {
            openAfterCancel = !d.ended() && d.polling();
            d.endDialog(2); // a close from outside counts as Cancel
            openAfterOutsideClose = !d.ended();
            release = true;
        });
    });
    EXPECT_EQ(result, 2);
    EXPECT_TRUE(openAfterCancel);
    EXPECT_TRUE(openAfterOutsideClose);
    // The modal run lasted at least as long as the 1200 ms timer, so it did not end before the
    // worker was released.
    EXPECT_GE(clock.elapsed(), 1200);
    EXPECT_FALSE(f.worker.bodyRunning());
}

// The success report comes first, then the body outlasts the 3 s wait. The result stays 1, and
// doModal returns only once the body has finished.
TEST_F(UiTest, ProgressSuccessWhoseWorkerEndsLateWaitsForItAndClosesWithOne) {
    plat::ScriptedModalRunner runner;
    Fixture f;
    f.body.fn = [&] {
        f.dialog.onSuccess();
        // Ignores the stop request for longer than the 3 s the dialog waits.
        std::this_thread::sleep_for(std::chrono::milliseconds(3400));
    };
    EXPECT_EQ(runWith(runner, f.dialog, {}), 1);
    EXPECT_FALSE(f.worker.bodyRunning());
}

// look runs each dialog with a handler that returns 2 at once, without a loop, after reading the
// title item, the busy bar's rectangle, the client width and whether the bar's spinner timer is
// set.
TEST_F(UiTest, ProgressTitlesAndBusyBar) {
    plat::ScriptedModalRunner runner;
    struct Seen {
        std::string title;
        plat::Rect bar;
        int client = 0;
        bool ticking = false;
    };
    auto look = [&](DlgProgressTitled& d) {
        Seen s;
        runner.push([&](plat::Dialog& dlg) {
            s.title = dlg.item(DlgBase::kTitleId)->windowText();
            s.bar = d.busyBar().windowRect();
            s.client = dlg.clientRect().width();
            s.ticking = d.busyBar().hasTimer(ProgressSpinner::kTimerId);
            return 2;
        });
        d.doModal();
        return s;
    };
    DlgProgressDatabase db(nullptr, nullptr);
    DlgProgressCopySequence copy(nullptr, nullptr);
    DlgProgressUpdateFile update(nullptr, nullptr);
    EXPECT_EQ(look(db).title, "Accessing Database");
    EXPECT_EQ(look(copy).title, "Copying Sequence Data");
    const Seen u = look(update);
    EXPECT_EQ(u.title, "Processing Update File");
    // The bar sits 10 pixels in from each side: for a client width w it spans x 10 to w - 10, at y
    // 37 and 36 pixels high.
    EXPECT_EQ(u.bar, plat::Rect::fromXywh(10, 37, u.client - 20, 36));
    EXPECT_TRUE(u.ticking);
}

// The figures fit 20 segments over the width less 4, with half the leftover plus 2 as the margin.
// For 304: 300 / 20 = 15 with margin 2. For 330: 326 / 20 = 16, leftover 6, margin 5.
TEST(ProgressSpinner, SegmentGeometryAndTheSweep) {
    EXPECT_EQ(ProgressSpinner::pitch(304), 15);
    EXPECT_EQ(ProgressSpinner::margin(304), 2);
    EXPECT_EQ(ProgressSpinner::pitch(330), 16);
    EXPECT_EQ(ProgressSpinner::margin(330), (326 - 320) / 2 + 2);
    auto segments = [](int frame) {
        std::vector<std::pair<int, int>> out;
        for (const auto& l : ProgressSpinner::litSegments(frame))
            out.emplace_back(l.segment, l.shade);
        return out;
    };
    // Frame 0 lights only the head, segment 0 at full shade 5. Frame 7 puts the head at 7 with a
    // five-segment tail on 2 to 6, fading to shade 0.
    EXPECT_EQ(segments(0), (std::vector<std::pair<int, int>>{{0, 5}}));
    EXPECT_EQ(segments(7),
              (std::vector<std::pair<int, int>>{{2, 0}, {3, 1}, {4, 2}, {5, 3}, {6, 4}, {7, 5}}));
    EXPECT_EQ(segments(19).back(), (std::pair<int, int>{19, 5}));
    EXPECT_EQ(segments(20).back(), (std::pair<int, int>{19, 5})); // head 39 - 20, tail to the right
    EXPECT_EQ(segments(20).size(), 1u);
    // On the way back, frame 25 puts the head at 39 - 25 = 14 with its tail on 15 to 19, listed
    // from the far end.
    EXPECT_EQ(segments(25),
              (std::vector<std::pair<int, int>>{{19, 0}, {18, 1}, {17, 2}, {16, 3}, {15, 4}, {14, 5}}));
    EXPECT_EQ(segments(39).back(), (std::pair<int, int>{0, 5}));
    // The sweep repeats every 40 frames.
    EXPECT_EQ(segments(40), segments(0));
}

// post sends a WM_APP_RUN_MODAL request to the main window, whose recording windowProc runs it at
// once. Each post shows the task's dialog through one pushed runLoop and returns runTask's
// outcome, 1 or 0.
TEST_F(UiTest, ProgressTaskPostsItsDialogThroughTheMainWindow) {
    struct Task : ProgressTask {
        int outcome = 1;
        std::atomic<bool> ran{false};
        DlgProgressDatabase dialog{nullptr, nullptr};
        int runTask(std::uintptr_t) override {
            ran = true;
            return outcome;
        }
        ProgressDialogBase* progressDialog() override { return &dialog; }
    };
    plat::ScriptedModalRunner runner;
    runner.push(plat::ScriptedModalRunner::runLoop());
    runner.push(plat::ScriptedModalRunner::runLoop());
    Task ok;
    EXPECT_EQ(ok.post(), 1);
    EXPECT_TRUE(ok.ran.load());
    Task failing;
    failing.outcome = 0;
    EXPECT_EQ(failing.post(), 0);
    EXPECT_EQ(main.count(plat::WM_APP_RUN_MODAL), 2);
    // Both posts opened template 202, the one the runner recorded for the database dialog both
    // tasks hold.
    EXPECT_EQ(runner.templatesSeen(), (std::vector<int>{202, 202}));
}
