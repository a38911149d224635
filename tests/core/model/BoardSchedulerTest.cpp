#include "core/model/BoardScheduler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// What the jobs did, in order.
class Trace {
public:
    void add(const std::string& step) {
        std::lock_guard lock(mutex_);
        steps_.push_back(step);
    }
    std::vector<std::string> steps() const {
        std::lock_guard lock(mutex_);
        return steps_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> steps_;
};

// A job that stands for a board that never answers: it ends when its cancel is set.
BoardScheduler::Work silentBoard(Trace& trace, const std::string& name) {
    return [&trace, name](plat::Event* cancel) {
        trace.add(name + " sent");
        cancel->wait(plat::kInfinite);
        trace.add(name + " given up");
        return 0;
    };
}

BoardScheduler::Work answeringBoard(Trace& trace, const std::string& name) {
    return [&trace, name](plat::Event*) {
        trace.add(name);
        return 1;
    };
}

const int kLeaving = 0; // owners: only their addresses count
const int kArriving = 0;

} // namespace

TEST(BoardScheduler, APutBackIsDoneBeforeTheNextOwnersSetUpAndEachBoundCutsOnlyItsJob) {
    BoardScheduler line;
    Trace trace;
    plat::Event gate;
    // Held at a gate until the test has posted everything.
    line.post({&kLeaving,
               [&](plat::Event*) { return gate.wait(plat::kInfinite) ? 1 : 0; },
               {},
               0,
               plat::kInfinite});
    line.post({&kLeaving, silentBoard(trace, "put-back"), {}, 0, 50});
    std::atomic<bool> setUpCancelled{true};
    line.post({&kArriving,
               [&](plat::Event* cancel) {
                   setUpCancelled = cancel->isSet();
                   trace.add("set-up");
                   return 1;
               },
               {},
               0,
               plat::kInfinite});
    gate.set();
    ASSERT_TRUE(line.waitIdle(10000));
    EXPECT_EQ(trace.steps(), (std::vector<std::string>{"put-back sent", "put-back given up", "set-up"}));
    EXPECT_FALSE(setUpCancelled.load()) << "the put-back's bound is its own";
}

TEST(BoardScheduler, EndedComesOnceTheWorkHasEndedWithItsResultAndTheOwnerIsBusyUntilThen) {
    BoardScheduler line;
    plat::Event gate;
    std::atomic<int> result{-1};
    std::atomic<bool> busyInEnded{false};
    line.post({&kLeaving, [&](plat::Event*) { return gate.wait(plat::kInfinite) ? 7 : 0; },
               [&](int r) {
                   busyInEnded = line.busy(&kLeaving);
                   result = r;
               },
               0, plat::kInfinite});
    EXPECT_TRUE(line.busy(&kLeaving));
    gate.set();
    ASSERT_TRUE(line.waitIdle(10000));
    EXPECT_EQ(result.load(), 7);
    EXPECT_TRUE(busyInEnded.load());
    EXPECT_FALSE(line.busy(&kLeaving));
}

TEST(BoardScheduler, ANewerJobOfAKindReplacesTheOneWaitingOfTheSameOwnerOnly) {
    BoardScheduler line;
    Trace trace;
    plat::Event gate;
    const int other = 0;
    line.post({&kLeaving,
               [&](plat::Event*) { return gate.wait(plat::kInfinite) ? 1 : 0; },
               {},
               0,
               plat::kInfinite});
    line.post({&kLeaving, answeringBoard(trace, "level 1"), {}, 5, plat::kInfinite});
    line.post({&kLeaving, answeringBoard(trace, "level 2"), {}, 5, plat::kInfinite});
    line.post({&other, answeringBoard(trace, "other's level"), {}, 5, plat::kInfinite});
    line.post({&kLeaving, answeringBoard(trace, "level 3"), {}, 5, plat::kInfinite});
    gate.set();
    ASSERT_TRUE(line.waitIdle(10000));
    EXPECT_EQ(trace.steps(), (std::vector<std::string>{"level 2", "other's level", "level 3"}));
}

TEST(BoardScheduler, ForgetDropsWhatWaitsAndCancelsWhatRunsBeforeItReturns) {
    BoardScheduler line;
    Trace trace;
    line.post({&kLeaving, silentBoard(trace, "running"), {}, 0, plat::kInfinite});
    line.post({&kLeaving, answeringBoard(trace, "waiting"), {}, 0, plat::kInfinite});
    ASSERT_TRUE(line.busy(&kLeaving));
    // Wait for the first job to be under way.
    for (int i = 0; i < 10000 && trace.steps().empty(); ++i)
        std::this_thread::sleep_for(1ms);
    line.forget(&kLeaving);
    EXPECT_EQ(trace.steps(), (std::vector<std::string>{"running sent", "running given up"}));
    EXPECT_FALSE(line.busy(&kLeaving));
    EXPECT_TRUE(line.waitIdle(10000));
}

TEST(BoardScheduler, TheClosingDeadlineCutsWhatRunsWhatFollowsAndWhatRunsBeside) {
    BoardScheduler line;
    Trace trace;
    std::atomic<bool> laterCancelled{false};
    line.post({&kLeaving, silentBoard(trace, "put-back"), {}, 0, plat::kInfinite});
    line.post({&kArriving,
               [&](plat::Event* cancel) {
                   laterCancelled = cancel->isSet();
                   return 0;
               },
               {},
               0,
               plat::kInfinite});
    line.runBeside(silentBoard(trace, "switch-off"));
    const auto start = BoardScheduler::Clock::now();
    line.closeBy(start + 50ms);
    line.closeBy(start + 10s); // a later deadline does not put the first off
    ASSERT_TRUE(line.waitIdle(10000));
    EXPECT_GE(BoardScheduler::Clock::now() - start, 50ms);
    EXPECT_TRUE(laterCancelled.load());
    const auto steps = trace.steps();
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "put-back given up"), 1);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "switch-off given up"), 1);
}
