// A test screen's board work without the screen: each board's set-up and put-back on its own line, a
// run's readiness, and what a board did not confirm told again. The boards are stand-ins that answer or
// stay silent, and note each request they get with its time; the owner's thread is a UI thread without
// Qt.

#include "core/model/ScreenBoardWork.h"

#include "platform/base/FakeUiLoop.h"
#include "platform/base/Tick.h"
#include "tests/core/model/StepTrace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

namespace screen_board_work_test {

constexpr std::uint32_t kAnswersMessage = 0x8001;

using Clock = std::chrono::steady_clock;

// A board that answers, or does not (its request then ends unconfirmed after a short try).
struct StandInBoard {
    std::atomic<bool> answers{true};
    std::atomic<bool> refuses{false};    // answers, with a state other than the one asked
    std::atomic<std::uint32_t> heard{0}; // the tick it was last heard
    void hear() { heard.store(std::max<std::uint32_t>(plat::tickCount(), 1)); }
    int request(plat::Event* cancel) {
        if (refuses.load()) {
            hear();
            return 0;
        }
        if (answers.load()) {
            hear();
            return 1;
        }
        if (cancel) cancel->wait(20);
        return 0;
    }
};

// What the boards got, each request with its time.
struct Frames {
    struct Frame {
        std::string what;
        Clock::time_point at;
    };
    void add(const std::string& what) {
        std::lock_guard lock(mutex);
        frames.push_back({what, Clock::now()});
    }
    std::vector<Frame> all() const {
        std::lock_guard lock(mutex);
        return frames;
    }
    mutable std::mutex mutex;
    std::vector<Frame> frames;
};

// A run's body: it holds the boards until stopped, then puts each back and lets it go; the analog
// board's put-back waits at a gate (a board being tried) unless the test opens it.
struct Body : ThreadProxy {
    WorkerThread* worker = nullptr;
    StepTrace* trace = nullptr;
    plat::Event analogGate{plat::Event::Reset::Manual, true};
    void proxyThreadProc(std::uintptr_t) override {
        worker->releaseBoards(BoardLines::kPbx); // as a run's body that does not use the PBX board
        trace->add("body began");
        worker->stopEvent().wait(plat::kInfinite);
        trace->add("body smc put-back");
        worker->releaseBoards(BoardLines::kSmc);
        if (!worker->putBackCancel().isSet() &&
            plat::Event::waitAny(&analogGate, &worker->putBackCancel(), plat::kInfinite) == 0)
            trace->add("body analog put-back");
        else
            trace->add("body analog put-back cut");
    }
};

// A run's body as a screen starts it: it begins once its run is ready, and a stop meanwhile ends it.
struct WaitingBody : ThreadProxy {
    WorkerThread* worker = nullptr;
    std::shared_ptr<ScreenBoardWork::Readiness> readiness;
    void proxyThreadProc(std::uintptr_t) override {
        plat::Event::waitAny(&readiness->ready(), &worker->stopEvent(), plat::kInfinite);
    }
};

struct ScreenBoardWorkTest : ::testing::Test {
    plat::FakeUiLoop ui;
    BoardScheduler lines;
    plat::Hwnd inbox = 0;
    std::array<StandInBoard, BoardLines::kCount> boards;
    // Looks at the boards far more often than the program's, so the tests need not wait.
    OwedWork owed{[this](BoardLines::Line line) { return board(line).heard.load(); }, lines, 20};
    std::unique_ptr<BoardRequests> requests;
    WorkerThread worker;
    StepTrace trace;
    Frames frames;
    std::unique_ptr<ScreenBoardWork> work;
    Body body;

    StandInBoard& board(BoardLines::Line line) { return boards[BoardLines::index(line)]; }
    // A screen's board work on the stand-in boards; `who` names its frames.
    ScreenBoardWork::Screen screenOf(StepTrace& steps, const std::string& who) {
        return {[this, &steps, who](BoardLines::Line line, plat::Event* cancel) {
                    const std::string what = who + BoardLines::name(line) + " set-up";
                    steps.add(what);
                    frames.add(what);
                    if (holdSetUp.load() && line == BoardLines::kAnalog && !setUpHeld.exchange(true)) {
                        // The board's last try is under way; it ends as the board's time-out would, not
                        // at the cancel.
                        setUpUnderWay.set();
                        lastTryEnds.wait(plat::kInfinite);
                        return 0;
                    }
                    return board(line).request(cancel);
                },
                [this, &steps, who](BoardLines::Line line, plat::Event* cancel) {
                    const std::string what = who + BoardLines::name(line) + " put-back";
                    steps.add(what);
                    frames.add(what);
                    return board(line).request(cancel);
                },
                {}};
    }
    std::atomic<bool> holdSetUp{false};
    std::atomic<bool> setUpHeld{false};
    plat::Event setUpUnderWay;
    plat::Event lastTryEnds;

    void SetUp() override {
        inbox = ui.createWindow([this](std::uint32_t message, plat::WParam, plat::LParam) {
            if (message == kAnswersMessage) requests->deliver();
            return plat::LResult{0};
        });
        requests =
            std::make_unique<BoardRequests>([this] { ui.postMessage(inbox, kAnswersMessage, 0, 0); }, lines);
        work = std::make_unique<ScreenBoardWork>(*requests, worker, owed, screenOf(trace, ""));
        body.worker = &worker;
        body.trace = &trace;
    }
    void TearDown() override {
        lastTryEnds.set();
        worker.stopEvent().set();
        worker.cancelPutBack();
        worker.stop(10000);
        requests->cancelAll();
        work.reset();
        requests.reset();
        owed.stop();
    }
    // A run's board work as its Start posts it (the body, if any, started by the test).
    static std::shared_ptr<ScreenBoardWork::Readiness> runStarting(ScreenBoardWork& w,
                                                                   std::function<void()> ready = {}) {
        auto readiness = ScreenBoardWork::newReadiness();
        w.runStarting(readiness, std::move(ready));
        return readiness;
    }
    bool settled() {
        return ui.pumpUntil([&] { return !requests->busy(); }, 20000);
    }
};

} // namespace screen_board_work_test

using screen_board_work_test::Clock;
using screen_board_work_test::kAnswersMessage;
using screen_board_work_test::ScreenBoardWorkTest;
using screen_board_work_test::WaitingBody;

TEST_F(ScreenBoardWorkTest, ASetUpTheAnalogBoardDidNotConfirmIsSentAgainBeforeARunWhichIsNotToMeasureOnIt) {
    board(BoardLines::kAnalog).answers = false;
    work->arrive();
    ASSERT_TRUE(settled());
    EXPECT_TRUE(work->owes(BoardLines::kAnalog));
    EXPECT_FALSE(work->owes(BoardLines::kSmc));

    // Still silent at the Start: tried again, and the run is told not to measure.
    auto refused = runStarting(*work);
    ASSERT_TRUE(settled());
    ASSERT_TRUE(refused->ready().isSet());
    EXPECT_FALSE(refused->setUpConfirmed());
    EXPECT_EQ(trace.count("analog set-up"), 2);

    // Back at the next Start: the set-up goes first, and the run may measure.
    board(BoardLines::kAnalog).answers = true;
    bool told = false;
    auto ready = runStarting(*work, [&] { told = true; });
    ASSERT_TRUE(settled());
    EXPECT_TRUE(ready->setUpConfirmed());
    EXPECT_TRUE(told);
    EXPECT_EQ(trace.count("analog set-up"), 3);
    EXPECT_EQ(trace.count("SMC set-up"), 1) << "a confirmed set-up is not sent again";
    EXPECT_FALSE(work->owesAny());
}

TEST_F(ScreenBoardWorkTest, ASetUpNotConfirmedGoesAgainOnceTheBoardIsHeardAndNotWhileABodyHasTheBoards) {
    board(BoardLines::kSmc).answers = false;
    work->arrive();
    ASSERT_TRUE(settled());
    ASSERT_TRUE(work->owes(BoardLines::kSmc));
    // A run's body holds the SMC; the board is heard meanwhile (the keep-alive's query answered).
    auto readiness = runStarting(*work);
    ASSERT_TRUE(settled());
    ASSERT_EQ(worker.start(&body, 1, 3000), 1);
    ASSERT_TRUE(ui.pumpUntil([&] { return trace.has("body began"); }, 20000));
    const long before = trace.count("SMC set-up");
    board(BoardLines::kSmc).answers = true;
    board(BoardLines::kSmc).hear();
    const std::uint64_t looked = owed.looks();
    ASSERT_TRUE(ui.pumpUntil([&] { return owed.looks() >= looked + 3; }, 20000));
    ASSERT_TRUE(settled());
    EXPECT_EQ(trace.count("SMC set-up"), before) << "told again under a run's body";
    // The body lets the SMC go: the set-up goes.
    worker.stopEvent().set();
    ASSERT_TRUE(ui.pumpUntil([&] { return !work->owes(BoardLines::kSmc); }, 20000));
    EXPECT_EQ(trace.count("SMC set-up"), before + 1);
}

// A board heard in the very tick a try ended counts as heard after it.
TEST_F(ScreenBoardWorkTest, ASetUpNotConfirmedGoesAgainWhenTheBoardIsHeardInTheTickItsTryEnded) {
    plat::Event told;
    const std::uint32_t ended = std::max<std::uint32_t>(plat::tickCount(), 1);
    owed.owe(
        BoardLines::kSmc, this, 1,
        [&](plat::Event*) {
            told.set();
            return 1;
        },
        ended);
    board(BoardLines::kSmc).heard.store(ended);
    EXPECT_TRUE(told.wait(20000)) << "waited for the board to be heard once more";
}

TEST_F(ScreenBoardWorkTest, ABoardThatAnswersAndRefusesIsToldAgainEverLessOften) {
    board(BoardLines::kAnalog).refuses = true;
    work->arrive();
    ASSERT_TRUE(settled());
    const auto from = std::chrono::steady_clock::now();
    // The owed place looks far more often than the program's, for a second and a half.
    while (std::chrono::steady_clock::now() - from < std::chrono::milliseconds(1500)) {
        board(BoardLines::kAnalog).hear(); // the board answers the keep-alive meanwhile
        ui.pumpUntil([] { return false; }, 20);
    }
    ASSERT_TRUE(settled());
    const long told = trace.count("analog set-up") - 1;
    EXPECT_GE(told, 1) << "never told again";
    EXPECT_LE(told, 2) << "told again without waiting longer each time";
}

TEST_F(ScreenBoardWorkTest, EachBoardIsPutBackOnceTheBodyHasLetGoOfItAndAfterTheBodysOwnPutBack) {
    body.analogGate.reset(); // the body's analog put-back is being tried
    auto readiness = runStarting(*work);
    ASSERT_EQ(worker.start(&body, 1, 3000), 1);
    ASSERT_TRUE(ui.pumpUntil([&] { return trace.has("body began"); }, 20000));
    worker.stopEvent().set();
    work->leave();
    // The SMC's put-back comes while the body still tries the analog board.
    ASSERT_TRUE(ui.pumpUntil([&] { return trace.has("SMC put-back"); }, 20000));
    EXPECT_FALSE(trace.has("analog put-back"));
    body.analogGate.set();
    ASSERT_TRUE(settled());
    const auto steps = trace.steps();
    auto at = [&](const std::string& s) { return std::find(steps.begin(), steps.end(), s) - steps.begin(); };
    EXPECT_LT(at("body smc put-back"), at("SMC put-back"));
    EXPECT_LT(at("body analog put-back"), at("analog put-back"));
}

TEST_F(ScreenBoardWorkTest,
       ABodyThatHoldsABoardPastTheBoundHasItsPutBackCutAndTheOtherBoardsAreStillPutBack) {
    body.analogGate.reset(); // never opened: a board that stays silent
    auto readiness = runStarting(*work);
    ASSERT_EQ(worker.start(&body, 1, 3000), 1);
    ASSERT_TRUE(ui.pumpUntil([&] { return trace.has("body began"); }, 20000));
    worker.stopEvent().set();
    work->leave();
    ASSERT_TRUE(settled());
    EXPECT_TRUE(trace.has("body analog put-back cut"));
    EXPECT_FALSE(trace.has("analog put-back")) << "sent after the bound ran out";
    EXPECT_TRUE(trace.has("SMC put-back"));
    EXPECT_TRUE(trace.has("PBX put-back"));
    // The board owes it: heard again, it gets it.
    board(BoardLines::kAnalog).hear();
    EXPECT_TRUE(ui.pumpUntil([&] { return trace.has("analog put-back"); }, 20000));
    ASSERT_TRUE(settled());
    EXPECT_EQ(trace.count("analog put-back"), 1);
}

TEST_F(ScreenBoardWorkTest, LeavingEndsASetUpStillTriedAtOnce) {
    board(BoardLines::kAnalog).answers = false;
    // A set-up that would be tried until its bound.
    ScreenBoardWork slow(*requests, worker, owed,
                         {[](BoardLines::Line line, plat::Event* cancel) {
                              if (line == BoardLines::kAnalog) cancel->wait(plat::kInfinite);
                              return 0;
                          },
                          {},
                          {}});
    slow.arrive();
    const auto left = std::chrono::steady_clock::now();
    slow.leave();
    ASSERT_TRUE(settled());
    EXPECT_LT(std::chrono::steady_clock::now() - left,
              std::chrono::milliseconds(ScreenBoardWork::kSetUpLimitMs))
        << "the set-up kept the analog board's line for its tries";
}

TEST_F(ScreenBoardWorkTest, ARunIsReadyOnlyAfterTheRequestsPostedBeforeItsOwnStart) {
    plat::Event pickGate;
    auto first = runStarting(*work); // Start, then Stop: this run never measures
    requests->post(BoardLines::kAnalog, [&](plat::Event* cancel) {
        plat::Event::waitAny(&pickGate, cancel, plat::kInfinite);
        trace.add("pick");
        return 1;
    });
    auto second = runStarting(*work); // Start again
    ASSERT_TRUE(first->ready().wait(20000));
    EXPECT_FALSE(second->ready().wait(100)) << "ready before the pick posted before its Start";
    pickGate.set();
    ASSERT_TRUE(second->ready().wait(20000));
    EXPECT_TRUE(trace.has("pick"));
    ASSERT_TRUE(settled());
}

// Arrive, Start, Stop and leave while the analog board's set-up is still tried: the board holds that
// try until the leaving has returned. Nothing of the left screen's set-up goes after the leaving (no
// run's marker sends it), every board is put back, and the next screen's set-up follows within the
// bound.
TEST_F(ScreenBoardWorkTest,
       AScreenLeftWhileItsSetUpIsTriedSendsNothingOfItAfterwardsAndIsPutBackWithinTheBound) {
    board(BoardLines::kAnalog).answers = false; // just silent
    holdSetUp = true;
    work->arrive();
    ASSERT_TRUE(setUpUnderWay.wait(20000));
    // The other boards' set-ups went before the leaving; only the analog board's is still tried.
    ASSERT_TRUE(ui.pumpUntil([&] { return trace.has("PBX set-up") && trace.has("SMC set-up"); }, 20000));
    WaitingBody run;
    run.worker = &worker;
    run.readiness = runStarting(*work);
    ASSERT_EQ(worker.start(&run, 1, 3000), 1);
    worker.stopEvent().set();
    const auto left = Clock::now();
    work->leave();
    StepTrace nextTrace;
    BoardRequests nextRequests([this] { ui.postMessage(inbox, kAnswersMessage, 0, 0); }, lines);
    ScreenBoardWork next(nextRequests, worker, owed, screenOf(nextTrace, "next "));
    next.arrive();
    board(BoardLines::kAnalog).answers = true; // the board answers from the next try on
    lastTryEnds.set();
    ASSERT_TRUE(ui.pumpUntil([&] { return nextTrace.has("next analog set-up"); }, 20000));
    ASSERT_TRUE(ui.pumpUntil(
        [&] {
            nextRequests.deliver();
            return !requests->busy() && !nextRequests.busy();
        },
        20000));

    Clock::time_point nextSetUp{};
    for (const auto& f : frames.all()) {
        if (f.what == "next analog set-up") nextSetUp = f.at;
        if (f.what.starts_with("next ")) continue;
        EXPECT_FALSE(f.what.ends_with("set-up") && f.at > left) << f.what << " after the leaving";
    }
    for (BoardLines::Line line : BoardLines::kEach)
        EXPECT_TRUE(trace.has(std::string(BoardLines::name(line)) + " put-back")) << BoardLines::name(line);
    EXPECT_FALSE(work->owesAny()) << "a set-up of a screen left is owed";
    EXPECT_LE(nextSetUp - left, std::chrono::milliseconds(ScreenBoardWork::kRestoreLimitMs + 100));
    nextRequests.cancelAll();
}

// A screen left and chosen again, its new run started at once while the old put-back still waits on the
// line: that put-back never cuts the new run's, which the new run's body still sends when stopped.
TEST_F(ScreenBoardWorkTest, AScreenChosenAgainAndStartedAtOnceKeepsItsNewRunsOwnPutBack) {
    auto first = runStarting(*work);
    ASSERT_EQ(worker.start(&body, 1, 3000), 1);
    ASSERT_TRUE(ui.pumpUntil([&] { return trace.has("body began"); }, 20000));
    // The analog line is busy with an earlier request while the screen is left.
    plat::Event lineFree;
    requests->post(BoardLines::kAnalog, [&](plat::Event*) {
        lineFree.wait(plat::kInfinite);
        return 1;
    });
    worker.stopEvent().set();
    work->leave();
    ASSERT_TRUE(worker.waitDone(20000));
    // Chosen again and started at once: the new run's body holds the analog board.
    work->arrive();
    auto second = runStarting(*work);
    ASSERT_EQ(worker.start(&body, 2, 3000), 1);
    lineFree.set();
    ASSERT_TRUE(ui.pumpUntil([&] { return trace.count("analog put-back") == 1; }, 20000));
    ASSERT_TRUE(ui.pumpUntil([&] { return trace.count("body began") == 2; }, 20000));
    // Let the old put-back's bound run out before the new run is stopped.
    ASSERT_TRUE(settled());
    worker.stopEvent().set();
    work->leave();
    ASSERT_TRUE(settled());
    EXPECT_EQ(trace.count("body analog put-back"), 2);
    EXPECT_FALSE(trace.has("body analog put-back cut")) << "the old put-back cut the new run's";
    EXPECT_EQ(trace.count("analog put-back"), 2);
}
