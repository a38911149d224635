// One owner's board requests, answered on the owner's thread (a UI thread without Qt here).

#include "core/model/BoardRequests.h"

#include "platform/base/FakeUiLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace board_requests_test {

// The message posted to the inbox when answers are ready for delivery.
constexpr std::uint32_t kAnswers = 0x8001;

// A UI thread and an owner whose answers come back through it.
struct Owner {
    plat::FakeUiLoop ui;
    BoardScheduler lines;
    plat::Hwnd inbox = 0;
    std::unique_ptr<BoardRequests> requests;
    std::vector<std::string> answered; // the UI thread's only

    Owner() {
        // deliver runs only when the UI loop pumps this window's messages, so answers run on the
        // UI thread.
        inbox = ui.createWindow([this](std::uint32_t message, plat::WParam, plat::LParam) {
            if (message == kAnswers) requests->deliver();
            return plat::LResult{0};
        });
        // The callback only posts a message and can run on any thread; delivery waits for the
        // pump.
        requests = std::make_unique<BoardRequests>([this] { ui.postMessage(inbox, kAnswers, 0, 0); }, lines);
    }
    // Resetting here destroys the requests before answered, which their answers write into.
    ~Owner() { requests.reset(); }
    BoardRequests::Answer note(const std::string& name) {
        return [this, name](int result) {
            EXPECT_TRUE(ui.isUiThread());
            answered.push_back(name + "=" + std::to_string(result));
        };
    }
};

BoardRequests::Work answering(int result) {
    return [result](plat::Event*) { return result; };
}

BoardRequests::Work silent() {
    // Blocks until the request is cancelled, then answers 0.
    return [](plat::Event* cancel) {
        cancel->wait(plat::kInfinite);
        return 0;
    };
}

} // namespace board_requests_test

using namespace board_requests_test;

TEST(BoardRequests, AnswersComeOnTheOwnersThreadAndTheQueueIsBusyUntilTheyHave) {
    Owner o;
    o.requests->post(BoardLines::kAnalog, answering(1), o.note("bias"));
    o.requests->post(BoardLines::kAnalog, answering(0), o.note("pick"));
    EXPECT_TRUE(o.requests->busy());
    // The board lines are idle, but answers stay pending until the UI loop is pumped.
    ASSERT_TRUE(o.lines.waitIdle(10000));
    EXPECT_TRUE(o.requests->busy()) << "the answers are still to be delivered";
    ASSERT_TRUE(o.ui.pumpUntil([&] { return !o.requests->busy(); }, 10000));
    EXPECT_EQ(o.answered, (std::vector<std::string>{"bias=1", "pick=0"}));
}

TEST(BoardRequests, APartForEachBoardAnswersOnceWithAllTheirResults) {
    struct Case {
        const char* name;
        int smc, analog, expected;
    };
    // Across these cases the combined answer is 1 only when every part answers 1.
    for (const Case c : {Case{"both confirm", 1, 1, 1}, Case{"the SMC refuses", 0, 1, 0},
                         Case{"the analog board refuses", 1, 0, 0}}) {
        SCOPED_TRACE(c.name);
        Owner o;
        o.requests->postEach(
            {{BoardLines::kSmc, answering(c.smc)}, {BoardLines::kAnalog, answering(c.analog)}},
            o.note("switch"));
        ASSERT_TRUE(o.ui.pumpUntil([&] { return !o.requests->busy(); }, 10000));
        EXPECT_EQ(o.answered, (std::vector<std::string>{"switch=" + std::to_string(c.expected)}));
    }
}

TEST(BoardRequests, CancellingAKindEndsTheOneSentAtOnceWithItsAnswerAndDropsTheOneWaiting) {
    Owner o;
    constexpr int kSetUp = 7;
    plat::Event sent;
    o.requests->post(
        BoardLines::kAnalog,
        [&](plat::Event* cancel) {
            sent.set();
            cancel->wait(plat::kInfinite);
            return 0;
        },
        o.note("set-up"), kSetUp);
    o.requests->post(BoardLines::kAnalog, answering(1), o.note("put-back"));
    o.requests->post(BoardLines::kAnalog, answering(1), o.note("second set-up"), kSetUp);
    ASSERT_TRUE(sent.wait(10000));
    // The running set-up is ended and answers 0. The queued set-up of the same kind is dropped,
    // and put-back still runs.
    o.requests->cancel(kSetUp);
    ASSERT_TRUE(o.ui.pumpUntil([&] { return !o.requests->busy(); }, 10000));
    EXPECT_EQ(o.answered, (std::vector<std::string>{"set-up=0", "put-back=1"}));
}

TEST(BoardRequests, CancelAllEndsWhatIsSentAndDropsEveryAnswer) {
    Owner o;
    o.requests->post(BoardLines::kSmc, silent(), o.note("volume"));
    o.requests->post(BoardLines::kSmc, answering(1), o.note("backlight"));
    // Cancelling at once leaves nothing busy, and pumping afterwards delivers no answer at all.
    o.requests->cancelAll();
    EXPECT_FALSE(o.requests->busy());
    o.ui.pump();
    EXPECT_TRUE(o.answered.empty());
}
