#include "core/model/BoardScheduler.h"

#include "tests/core/model/StepTrace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

using Trace = StepTrace;

// A job that stands for a board that never answers: it ends when its cancel is set.
BoardScheduler::Work silentBoard(Trace& trace, const std::string& name) {
    // The trace is captured by reference, so it must outlive the job. The job returns 0 only after
    // its cancel is set, so "given up" in the trace shows that a cancel, bound or deadline reached
    // it.
    return [&trace, name](plat::Event* cancel) {
        trace.add(name + " sent");
        cancel->wait(plat::kInfinite);
        trace.add(name + " given up");
        return 0;
    };
}

BoardScheduler::Work answeringBoard(Trace& trace, const std::string& name) {
    // The job ignores its cancel and returns 1 at once, so each name appears in the trace exactly
    // once if the job ran and is absent if it was dropped.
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
    // Starting at true means the check below passes only if the set-up really ran and found its
    // cancel unset.
    std::atomic<bool> setUpCancelled{true};
    line.post({&kArriving,
               [&](plat::Event* cancel) {
                   // The cancel is read as the job starts, just after the put-back's 50 bound
                   // fired. A bound that leaked onto the next job would show here.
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
                   // busy is read inside ended, so the test can check that the owner still counts
                   // as busy while its ended callback runs.
                   busyInEnded = line.busy(&kLeaving);
                   result = r;
               },
               0, plat::kInfinite});
    // The gate holds the work, so the owner must be busy here whatever the thread timing.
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
    // All four jobs share kind 5 and queue behind the gated job. The expected trace shows level 1
    // replaced by level 2, while level 3, posted after the other owner's job, runs after that job
    // instead of replacing level 2.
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
    // The loop above waits for "running sent", so the job is surely under way. The trace checked
    // right after forget returns already holds "given up", which shows that forget waits for the
    // running job to end. "waiting" never appears because it was dropped.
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
    // Both silent jobs end only by cancel, so the elapsed time of at least 50ms shows that neither
    // was cut before the first deadline. The 10s deadline would leave them running, so passing
    // waitIdle shows the first deadline held.
    line.closeBy(start + 50ms);
    line.closeBy(start + 10s); // a later deadline does not put the first off
    ASSERT_TRUE(line.waitIdle(10000));
    EXPECT_GE(BoardScheduler::Clock::now() - start, 50ms);
    // This job ran after the deadline had passed, and it found its cancel already set.
    EXPECT_TRUE(laterCancelled.load());
    const auto steps = trace.steps();
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "put-back given up"), 1);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "switch-off given up"), 1);
}

TEST(BoardScheduler, EachBoardHasItsOwnLineAndKeepsItsOwnOrder) {
    BoardScheduler lines;
    Trace trace;
    plat::Event analogHeld;
    // The analog board being tried; an SMC job posted after it goes at once, a second analog job and a
    // job for both boards wait for it.
    lines.post({&kLeaving,
                [&](plat::Event* cancel) {
                    trace.add("analog set-up sent");
                    // The job ends on either event: analogHeld, set by the test, or a cancel.
                    plat::Event::waitAny(&analogHeld, cancel, plat::kInfinite);
                    trace.add("analog set-up ended");
                    return 1;
                },
                {},
                0,
                plat::kInfinite,
                BoardLines::kAnalog});
    lines.post(
        {&kArriving, answeringBoard(trace, "analog pick"), {}, 0, plat::kInfinite, BoardLines::kAnalog});
    lines.post({&kArriving,
                answeringBoard(trace, "both boards"),
                {},
                0,
                plat::kInfinite,
                BoardLines::kAnalog | BoardLines::kSmc});
    plat::Event smcDone;
    lines.post({&kArriving,
                [&](plat::Event*) {
                    trace.add("smc volume");
                    smcDone.set();
                    return 1;
                },
                {},
                0,
                plat::kInfinite,
                BoardLines::kSmc});
    lines.post({&kArriving, answeringBoard(trace, "pbx channels"), {}, 0, plat::kInfinite, BoardLines::kPbx});
    // The SMC's job must not wait behind a job for both boards that waits for the analog board: it goes
    // after it on the SMC's line, as posted.
    EXPECT_FALSE(smcDone.wait(300)) << "the SMC job overtook a job for both boards posted before it";
    analogHeld.set();
    ASSERT_TRUE(lines.waitIdle(10000));
    const auto steps = trace.steps();
    // A step missing from the trace gets the trace's size as its index, so it sorts after every
    // step that is present.
    auto at = [&](const std::string& s) { return std::find(steps.begin(), steps.end(), s) - steps.begin(); };
    EXPECT_LT(at("analog set-up ended"), at("analog pick"));
    EXPECT_LT(at("analog pick"), at("both boards"));
    EXPECT_LT(at("both boards"), at("smc volume"));
    // The PBX job has no line in common with the held analog job, so it must appear before the
    // analog set-up ends.
    EXPECT_LT(at("pbx channels"), at("analog set-up ended"))
        << "the PBX board's job waited for the analog board";
}

TEST(BoardScheduler, AnSmcJobGoesAtOnceWhileTheAnalogBoardIsTried) {
    BoardScheduler lines;
    Trace trace;
    lines.post({&kLeaving, silentBoard(trace, "analog set-up"), {}, 0, plat::kInfinite, BoardLines::kAnalog});
    plat::Event smcDone;
    lines.post({&kArriving,
                [&](plat::Event*) {
                    smcDone.set();
                    return 1;
                },
                {},
                0,
                plat::kInfinite,
                BoardLines::kSmc});
    EXPECT_TRUE(smcDone.wait(10000));
    EXPECT_TRUE(lines.busy(&kLeaving)) << "the analog board is still tried";
    // Kind 0 is passed here, and the silent analog set-up has to end from this call for the trace
    // to reach "given up".
    lines.cancel(&kLeaving, 0);
    ASSERT_TRUE(lines.waitIdle(10000));
    EXPECT_EQ(trace.steps(), (std::vector<std::string>{"analog set-up sent", "analog set-up given up"}));
}

TEST(BoardScheduler, CancellingAKindEndsOnlyThatKindOfTheOwner) {
    BoardScheduler lines;
    Trace trace;
    constexpr int kSetUp = 1, kPick = 2;
    // The other owner's set-up of the same kind runs on until the test lets it end, and another of its
    // set-ups waits behind the leaving owner's on the analog board.
    plat::Event othersEnd;
    auto others = [&trace, &othersEnd](const std::string& name) {
        return [&trace, &othersEnd, name](plat::Event* cancel) {
            trace.add(name + " sent");
            // Index 0 is othersEnd. Any other index is taken as the cancel.
            const bool cancelled = plat::Event::waitAny(&othersEnd, cancel, plat::kInfinite) != 0;
            trace.add(name + (cancelled ? " cancelled" : " answered"));
            return cancelled ? 0 : 1;
        };
    };
    lines.post({&kLeaving, silentBoard(trace, "set-up"), {}, kSetUp, plat::kInfinite, BoardLines::kAnalog});
    // This SMC set-up has its own bound of 100, so it may end by that bound or by the kind's
    // cancel. The checks below do not depend on which.
    lines.post({&kLeaving, silentBoard(trace, "smc set-up"), {}, kSetUp, 100, BoardLines::kSmc});
    lines.post({&kLeaving, answeringBoard(trace, "pick"), {}, kPick, plat::kInfinite, BoardLines::kAnalog});
    lines.post({&kArriving, others("other's set-up"), {}, kSetUp, plat::kInfinite, BoardLines::kPbx});
    lines.post({&kArriving, others("other's next set-up"), {}, kSetUp, plat::kInfinite, BoardLines::kAnalog});
    // The loop waits for three "sent" steps, so that the set-up jobs on different lines are under
    // way before the cancel.
    for (int i = 0; i < 10000 && trace.steps().size() < 3; ++i)
        std::this_thread::sleep_for(1ms);
    lines.cancel(&kLeaving, kSetUp);
    // The leaving owner's set-up has ended before the other's is let go.
    for (int i = 0; i < 10000 && std::ranges::count(trace.steps(), std::string("set-up given up")) == 0; ++i)
        std::this_thread::sleep_for(1ms);
    // othersEnd is set only once the leaving owner's set-up has given up. The other owner's set-up
    // is still waiting then, so if the cancel had reached it, the trace would read "cancelled",
    // not "answered".
    othersEnd.set();
    ASSERT_TRUE(lines.waitIdle(10000));
    const auto steps = trace.steps();
    // The pick is of kind 2 and on the same analog line, so it must still run after the kind 1
    // set-up is cancelled.
    EXPECT_NE(std::find(steps.begin(), steps.end(), "pick"), steps.end())
        << "the pick was cancelled with the set-up";
    EXPECT_NE(std::find(steps.begin(), steps.end(), "other's set-up answered"), steps.end())
        << "the other owner's running job was cancelled";
    EXPECT_NE(std::find(steps.begin(), steps.end(), "other's next set-up answered"), steps.end())
        << "the other owner's waiting job was dropped";
}
