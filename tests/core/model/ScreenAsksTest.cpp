// What the screens ask of a board, told in the order asked: stand-in boards that keep their own
// registers, and screens whose set-up and put-back write them. What a board ends with is read off the
// board, not off what the host believes.

#include "core/feature/BoardCommand.h"
#include "core/model/ScreenBoardWork.h"

#include "platform/base/FakeUiLoop.h"
#include "platform/base/Tick.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace screen_asks_test {

constexpr std::uint32_t kAnswersMessage = 0x8002;

// A board with registers: a write lands whatever the board answers (the frame reached it); it is
// confirmed only while the board answers.
struct RegisterBoard {
    struct Frame {
        std::string who;
        std::string reg;
        int value;
    };
    std::atomic<bool> answers{true};
    std::atomic<std::uint32_t> heard{0};
    // Called with each frame before it is judged: a test's forced order.
    std::function<void(const Frame&)> onFrame;

    int write(const std::string& who, const std::string& reg, int value, plat::Event* cancel) {
        const Frame frame{who, reg, value};
        if (onFrame) onFrame(frame);
        {
            std::lock_guard lock(mutex);
            frames.push_back(frame);
            registers[reg] = value;
        }
        if (answers.load()) {
            heard.store(std::max<std::uint32_t>(plat::tickCount(), 1));
            return 1;
        }
        if (cancel) cancel->wait(5);
        return 0;
    }
    int reg(const std::string& name) const {
        std::lock_guard lock(mutex);
        const auto it = registers.find(name);
        return it == registers.end() ? -1 : it->second;
    }
    std::vector<Frame> log() const {
        std::lock_guard lock(mutex);
        return frames;
    }
    long count(const std::string& who) const {
        const auto all = log();
        return std::count_if(all.begin(), all.end(), [&](const Frame& f) { return f.who == who; });
    }

    mutable std::mutex mutex;
    std::vector<Frame> frames;
    std::map<std::string, int> registers;
};

// A screen's analog board work: its set-up writes `dmm` (and the bias), its put-back switches both off.
struct StandInScreen {
    StandInScreen(const std::string& name, int dmm, RegisterBoard& analog, plat::FakeUiLoop& ui,
                  BoardScheduler& lines, WorkerThread& worker, OwedWork& owed)
        : name(name), dmm(dmm), board(analog), ui(ui) {
        inbox = ui.createWindow([this](std::uint32_t message, plat::WParam, plat::LParam) {
            if (message == kAnswersMessage) requests->deliver();
            return plat::LResult{0};
        });
        requests = std::make_unique<BoardRequests>([this] { this->ui.postMessage(inbox, kAnswersMessage, 0, 0); },
                                                   lines);
        work = std::make_unique<ScreenBoardWork>(
            *requests, worker, owed,
            ScreenBoardWork::Screen{[this](BoardLines::Line line, plat::Event* cancel) {
                                        if (line != BoardLines::kAnalog) return 1;
                                        return ScreenBoardWork::allConfirmed(
                                            {board.write(this->name + " set-up", "bias", 1, cancel),
                                             board.write(this->name + " set-up", "dmm", this->dmm, cancel)});
                                    },
                                    [this](BoardLines::Line line, plat::Event* cancel) {
                                        if (line != BoardLines::kAnalog) return 1;
                                        putBackEntered();
                                        return ScreenBoardWork::allConfirmed(
                                            {board.write(this->name + " put-back", "bias", 0, cancel),
                                             board.write(this->name + " put-back", "dmm", 0, cancel)});
                                    },
                                    {}});
    }
    ~StandInScreen() {
        requests->cancelAll();
        work.reset();
        requests.reset();
    }
    bool settled() const {
        return ui.pumpUntil([&] { return !requests->busy(); }, 20000);
    }

    std::string name;
    int dmm;
    RegisterBoard& board;
    plat::FakeUiLoop& ui;
    std::function<void()> putBackEntered = [] {};
    plat::Hwnd inbox = 0;
    std::unique_ptr<BoardRequests> requests;
    std::unique_ptr<ScreenBoardWork> work;
};

struct ScreenAsksTest : ::testing::Test {
    plat::FakeUiLoop ui;
    BoardScheduler lines;
    RegisterBoard analog;
    // Looks at the boards far more often than the program's, so the tests need not wait.
    OwedWork owed{[this](BoardLines::Line line) {
                      return line == BoardLines::kAnalog ? analog.heard.load() : plat::tickCount();
                  },
                  lines, 10};
    WorkerThread worker;

    std::unique_ptr<StandInScreen> screen(const std::string& name, int dmm) {
        return std::make_unique<StandInScreen>(name, dmm, analog, ui, lines, worker, owed);
    }
    // At rest: nothing of the board waits to be told again.
    bool atRest(StandInScreen& a, StandInScreen& b) {
        return ui.pumpUntil(
            [&] {
                b.requests->deliver();
                return !a.requests->busy() && !b.requests->busy() && !owed.owing(BoardLines::kAnalog) &&
                       lines.idle();
            },
            20000);
    }
    // The screen shown on an answering board, then left once the board fell silent: its put-back tried.
    bool leftOnASilentBoard(StandInScreen& left) {
        left.work->arrive();
        if (!left.settled()) return false;
        analog.answers = false;
        left.work->leave();
        return left.settled();
    }
    void TearDown() override { owed.stop(); }
};

} // namespace screen_asks_test

using screen_asks_test::RegisterBoard;
using screen_asks_test::ScreenAsksTest;

// The board, silent at the leaving, answers again exactly as the next screen's set-up reaches it: that
// set-up is confirmed while the left screen's put-back is still owed. The put-back told afterwards is
// followed by the set-up again, and the board ends with the screen in front's state.
TEST_F(ScreenAsksTest, APutBackStillOwedNeverEndsOnTheBoardAfterTheNextScreensSetUp) {
    auto dmm = screen("dmm", 0x11);
    auto audio = screen("audio", 0x83);
    dmm->work->arrive();
    ASSERT_TRUE(dmm->settled());
    analog.answers = false;
    analog.onFrame = [this](const RegisterBoard::Frame& f) {
        if (f.who == "audio set-up") analog.answers = true;
    };
    dmm->work->leave();
    ASSERT_TRUE(dmm->settled());
    audio->work->arrive();
    ASSERT_TRUE(atRest(*dmm, *audio));

    EXPECT_EQ(analog.reg("dmm"), 0x83) << "the left screen's put-back undid the set-up of the screen in front";
    EXPECT_EQ(analog.reg("bias"), 1);
    // Per register: no put-back value of the left screen after the set-up of the screen in front but
    // that the set-up went again after it.
    const auto frames = analog.log();
    const auto lastPutBack = std::find_if(frames.rbegin(), frames.rend(),
                                          [](const RegisterBoard::Frame& f) { return f.who == "dmm put-back"; });
    const auto lastSetUp = std::find_if(frames.rbegin(), frames.rend(),
                                        [](const RegisterBoard::Frame& f) { return f.who == "audio set-up"; });
    ASSERT_NE(lastPutBack, frames.rend());
    EXPECT_LT(lastSetUp - frames.rbegin(), lastPutBack - frames.rbegin());
}

// A put-back tried on a silent board goes again only once the board was heard since: the next screen's
// set-up does not wait behind another round of its tries.
TEST_F(ScreenAsksTest, TheNextSetUpDoesNotTryAgainAPutBackTheSilentBoardWasNotHeardSince) {
    auto dmm = screen("dmm", 0x11);
    auto audio = screen("audio", 0x83);
    ASSERT_TRUE(leftOnASilentBoard(*dmm));
    const long putBacks = analog.count("dmm put-back");
    audio->work->arrive();
    ASSERT_TRUE(audio->settled());
    EXPECT_EQ(analog.count("dmm put-back"), putBacks) << "tried again inside the next screen's set-up";
    EXPECT_EQ(analog.reg("dmm"), 0x83);

    // Heard again: the put-back goes, and the set-up after it.
    analog.answers = true;
    analog.heard.store(std::max<std::uint32_t>(plat::tickCount(), 1));
    ASSERT_TRUE(atRest(*dmm, *audio));
    EXPECT_GT(analog.count("dmm put-back"), putBacks);
    EXPECT_EQ(analog.reg("dmm"), 0x83);
    EXPECT_EQ(analog.log().back().who, "audio set-up");
}

// A screen ending while the next screen's set-up job tells its put-back: end() returns only once that
// telling is over, so the screen may go at once.
TEST_F(ScreenAsksTest, AScreenEndedWhileTheNextScreensJobTellsItsPutBackIsNotCalledAfterItsEnd) {
    auto dmm = screen("dmm", 0x11);
    auto audio = screen("audio", 0x83);
    ASSERT_TRUE(leftOnASilentBoard(*dmm));

    // The next screen's set-up waits on the line; the board is heard meanwhile, so that job tells the
    // put-back after the set-up, and holds there.
    plat::Event lineFree;
    audio->requests->post(BoardLines::kAnalog, [&](plat::Event*) {
        lineFree.wait(plat::kInfinite);
        return 1;
    });
    audio->work->arrive();
    plat::Event atGate;
    plat::Event gate;
    std::atomic<bool> ended{false};
    std::atomic<bool> calledAfterEnd{false};
    dmm->putBackEntered = [&] {
        atGate.set();
        gate.wait(plat::kInfinite);
        if (ended.load()) calledAfterEnd = true;
    };
    analog.heard.store(std::max<std::uint32_t>(plat::tickCount(), 1));
    lineFree.set();
    ASSERT_TRUE(atGate.wait(20000));
    std::thread ending([&] {
        dmm->work->end();
        ended = true;
    });
    // Time for an end that does not wait to return before the telling goes on.
    ui.pumpUntil([&] { return ended.load(); }, 200);
    gate.set();
    ending.join();
    EXPECT_FALSE(calledAfterEnd.load()) << "the screen's put-back ran on after its end() returned";
    analog.answers = true;
    ASSERT_TRUE(audio->settled());
}

namespace screen_asks_test {
// A request executed as the boards' requests are (BoardCommand): its frame writes the register board,
// which answers it at once.
struct RegisterRequest : BoardCommand {
    RegisterRequest(RegisterBoard& board, std::string who, int value)
        : board(board), who(std::move(who)), value(value) {}
    bool send() override {
        board.write(who, "dmm", value, nullptr);
        signal(0);
        return true;
    }
    RegisterBoard& board;
    std::string who;
    int value;
};
} // namespace screen_asks_test

// A telling cut by its bound right after an older ask went: what that undid, every newer ask, goes once
// more in the same job, one frame each with no wait; a telling cut before anything went sends nothing.
TEST_F(ScreenAsksTest, ATellingCutAfterAnOlderAskWentSendsEachNewerAskOnceMore) {
    using screen_asks_test::RegisterRequest;
    plat::Event cut(plat::Event::Reset::Manual, false);
    const int older = 0, newer = 0;
    owed.ask(BoardLines::kAnalog, &older, 1, [&](plat::Event*) {
        analog.write("put-back", "dmm", 0, nullptr);
        cut.set(); // the bound runs out as the older value lands
        return 0;
    });
    owed.ask(BoardLines::kAnalog, &newer, 1, [&](plat::Event* cancel) {
        RegisterRequest request(analog, "set-up", 0x83);
        return request.execute(3, cancel, 400);
    });
    owed.tellAsks(BoardLines::kAnalog, &cut, &newer, 1, OwedWork::Own::First);

    std::vector<std::string> order;
    for (const RegisterBoard::Frame& f : analog.log())
        order.push_back(f.who);
    EXPECT_EQ(order, (std::vector<std::string>{"set-up", "put-back", "set-up"}));
    EXPECT_EQ(analog.reg("dmm"), 0x83) << "the older value stayed over the newer one's";
    EXPECT_TRUE(owed.asks(BoardLines::kAnalog, &newer, 1)) << "sent once more, not confirmed: told again later";

    const std::size_t frames = analog.log().size();
    owed.tellAsks(BoardLines::kAnalog, &cut, &newer, 1, OwedWork::Own::First);
    EXPECT_EQ(analog.log().size(), frames) << "cut before anything went";
    owed.withdraw(BoardLines::kAnalog, &older, 1);
    owed.withdraw(BoardLines::kAnalog, &newer, 1);
}
