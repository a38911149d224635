// A test screen's board work without the screen: each board's set-up and put-back on its own line, a
// run's readiness, and a set-up the board did not confirm told again. The boards are stand-ins that
// answer or stay silent; the owner's thread is a UI thread without Qt.

#include "core/model/ScreenBoardWork.h"

#include "platform/base/FakeUiLoop.h"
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

// A board that answers, or does not (its request then ends unconfirmed after a short try).
struct StandInBoard {
    std::atomic<bool> answers{true};
    std::atomic<bool> refuses{false}; // answers, with a state other than the one asked
    std::atomic<std::uint32_t> heard{1};
    int request(plat::Event* cancel) {
        if (refuses.load()) {
            heard.fetch_add(1);
            return 0;
        }
        if (answers.load()) {
            heard.fetch_add(1);
            return 1;
        }
        if (cancel) cancel->wait(20);
        return 0;
    }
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
        if (plat::Event::waitAny(&analogGate, &worker->putBackCancel(), plat::kInfinite) == 0)
            trace->add("body analog put-back");
        else
            trace->add("body analog put-back cut");
    }
};

struct ScreenBoardWorkTest : ::testing::Test {
    plat::FakeUiLoop ui;
    BoardScheduler lines;
    plat::Hwnd inbox = 0;
    std::unique_ptr<BoardRequests> requests;
    WorkerThread worker;
    std::array<StandInBoard, BoardLines::kCount> boards;
    StepTrace trace;
    std::unique_ptr<ScreenBoardWork> work;
    Body body;

    StandInBoard& board(BoardLines::Line line) { return boards[BoardLines::index(line)]; }

    void SetUp() override {
        inbox = ui.createWindow([this](std::uint32_t message, plat::WParam, plat::LParam) {
            if (message == kAnswersMessage) requests->deliver();
            return plat::LResult{0};
        });
        requests =
            std::make_unique<BoardRequests>([this] { ui.postMessage(inbox, kAnswersMessage, 0, 0); }, lines);
        work = std::make_unique<ScreenBoardWork>(
            *requests, worker,
            ScreenBoardWork::Screen{[this](BoardLines::Line line, plat::Event* cancel) {
                                        trace.add(std::string(BoardLines::name(line)) + " set-up");
                                        return board(line).request(cancel);
                                    },
                                    [this](BoardLines::Line line, plat::Event* cancel) {
                                        trace.add(std::string(BoardLines::name(line)) + " put-back");
                                        board(line).request(cancel);
                                    },
                                    [this](BoardLines::Line line) { return board(line).heard.load(); }});
        body.worker = &worker;
        body.trace = &trace;
    }
    void TearDown() override {
        worker.stopEvent().set();
        worker.cancelPutBack();
        worker.stop(10000);
        requests->cancelAll();
        work.reset();
        requests.reset();
    }
    bool settled() {
        return ui.pumpUntil([&] { return !requests->busy(); }, 20000);
    }
};

} // namespace screen_board_work_test

using screen_board_work_test::ScreenBoardWorkTest;

TEST_F(ScreenBoardWorkTest, ASetUpTheAnalogBoardDidNotConfirmIsSentAgainBeforeARunWhichIsNotToMeasureOnIt) {
    board(BoardLines::kAnalog).answers = false;
    work->arrive();
    ASSERT_TRUE(settled());
    EXPECT_TRUE(work->owes(BoardLines::kAnalog));
    EXPECT_FALSE(work->owes(BoardLines::kSmc));

    // Still silent at the Start: tried again, and the run is told not to measure.
    auto refused = work->runStarting();
    ASSERT_TRUE(settled());
    ASSERT_TRUE(refused->ready().isSet());
    EXPECT_FALSE(refused->setUpConfirmed());
    EXPECT_EQ(trace.count("analog set-up"), 2);

    // Back at the next Start: the set-up goes first, and the run may measure.
    board(BoardLines::kAnalog).answers = true;
    bool told = false;
    auto ready = work->runStarting([&] { told = true; });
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
    work->retell(false);
    ASSERT_TRUE(settled());
    EXPECT_EQ(trace.count("SMC set-up"), 1) << "told again before the board was heard";

    board(BoardLines::kSmc).answers = true;
    board(BoardLines::kSmc).heard.fetch_add(1); // the keep-alive's query answered
    work->retell(true);
    ASSERT_TRUE(settled());
    EXPECT_EQ(trace.count("SMC set-up"), 1) << "told again under a run's body";
    work->retell(false);
    ASSERT_TRUE(settled());
    EXPECT_EQ(trace.count("SMC set-up"), 2);
    EXPECT_FALSE(work->owes(BoardLines::kSmc));
}

TEST_F(ScreenBoardWorkTest, ABoardThatAnswersAndRefusesIsToldAgainEverLessOften) {
    board(BoardLines::kAnalog).refuses = true;
    work->arrive();
    ASSERT_TRUE(settled());
    const auto from = std::chrono::steady_clock::now();
    // A screen looks every second; here far more often, for a second and a half.
    while (std::chrono::steady_clock::now() - from < std::chrono::milliseconds(1500)) {
        board(BoardLines::kAnalog).heard.fetch_add(1); // the board answers the keep-alive meanwhile
        work->retell(false);
        ui.pumpUntil([] { return false; }, 20);
    }
    ASSERT_TRUE(settled());
    const long told = trace.count("analog set-up") - 1;
    EXPECT_GE(told, 1) << "never told again";
    EXPECT_LE(told, 2) << "told again without waiting longer each time";
}

TEST_F(ScreenBoardWorkTest, EachBoardIsPutBackOnceTheBodyHasLetGoOfItAndAfterTheBodysOwnPutBack) {
    body.analogGate.reset(); // the body's analog put-back is being tried
    auto readiness = work->runStarting();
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
    auto readiness = work->runStarting();
    ASSERT_EQ(worker.start(&body, 1, 3000), 1);
    ASSERT_TRUE(ui.pumpUntil([&] { return trace.has("body began"); }, 20000));
    worker.stopEvent().set();
    work->leave();
    ASSERT_TRUE(settled());
    EXPECT_TRUE(trace.has("body analog put-back cut"));
    EXPECT_FALSE(trace.has("analog put-back")) << "sent after the bound ran out";
    EXPECT_TRUE(trace.has("SMC put-back"));
    EXPECT_TRUE(trace.has("PBX put-back"));
}

TEST_F(ScreenBoardWorkTest, LeavingEndsASetUpStillTriedAtOnce) {
    board(BoardLines::kAnalog).answers = false;
    // A set-up that would be tried until its bound.
    ScreenBoardWork slow(*requests, worker,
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
    auto first = work->runStarting(); // Start, then Stop: this run never measures
    requests->post(BoardLines::kAnalog, [&](plat::Event* cancel) {
        plat::Event::waitAny(&pickGate, cancel, plat::kInfinite);
        trace.add("pick");
        return 1;
    });
    auto second = work->runStarting(); // Start again
    ASSERT_TRUE(first->ready().wait(20000));
    EXPECT_FALSE(second->ready().wait(100)) << "ready before the pick posted before its Start";
    pickGate.set();
    ASSERT_TRUE(second->ready().wait(20000));
    EXPECT_TRUE(trace.has("pick"));
    ASSERT_TRUE(settled());
}
