// The program's end: one bound from the first ask, and a signal heard until the process goes. The cut
// here only notes why (the program's own cut ends the process).

#include "platform/base/ProgramEnd.h"

#include "platform/base/WriteLog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>

using plat::ProgramEnd;
using namespace std::chrono_literals;

namespace {

// A bound no test waits for: a cut seen before it came from a signal.
constexpr auto kNever = 600s;
// Generous: a cut that comes at all comes within this on a busy machine.
constexpr auto kSafetyNet = 60s;

class EndWatch : public ::testing::Test {
protected:
    void SetUp() override { plat::WriteLog::reset(); }
    void TearDown() override { plat::WriteLog::reset(); }

    std::unique_ptr<ProgramEnd> watch(std::chrono::milliseconds bound) {
        auto end = std::make_unique<ProgramEnd>([this](const char* why) { cut.set_value(why); }, bound);
        EXPECT_TRUE(end->watching());
        return end;
    }
    // Why the cut came, or "none" after the safety net.
    std::string cutWhy(std::chrono::seconds wait = kSafetyNet) {
        auto future = cut.get_future();
        return future.wait_for(wait) == std::future_status::ready ? future.get() : "none";
    }
    std::promise<std::string> cut;
};

} // namespace

struct SignalCase {
    const char* name;
    bool askedFirst; // Power Off's Yes or the exit before the signal
    int signals;
};

class EndBySignal : public EndWatch, public ::testing::WithParamInterface<SignalCase> {};

// Once the end was asked for, by the program or by a first signal, a signal ends the process at once,
// long before the bound.
TEST_P(EndBySignal, ASignalOnceTheEndWasAskedForCutsAtOnce) {
    auto end = watch(std::chrono::duration_cast<std::chrono::milliseconds>(kNever));
    if (GetParam().askedFirst) ProgramEnd::ask();
    for (int i = 0; i < GetParam().signals; ++i)
        ProgramEnd::signalled();
    EXPECT_EQ(cutWhy(), "asked to end again while the end waits");
    EXPECT_TRUE(plat::WriteLog::ending());
    end->finish();
}

INSTANTIATE_TEST_SUITE_P(Cases, EndBySignal,
                         ::testing::Values(SignalCase{"SecondSignal", false, 2},
                                           SignalCase{"SignalAfterYes", true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first ask starts the bound, a signal as much as the program's own ask; the cut comes once it ran
// out, never before.
TEST_F(EndWatch, TheBoundRunsFromTheFirstAskAndCutsWhenItRunsOut) {
    for (const bool bySignal : {false, true}) {
        SCOPED_TRACE(bySignal ? "signal" : "ask");
        cut = {};
        const auto bound = 200ms;
        auto end = watch(bound);
        const auto asked = ProgramEnd::Clock::now();
        if (bySignal)
            ProgramEnd::signalled();
        else
            ProgramEnd::ask(asked);
        // A later ask does not move the bound.
        ProgramEnd::ask(asked + kNever);
        EXPECT_EQ(cutWhy(), "the end's bound ran out");
        EXPECT_GE(ProgramEnd::Clock::now() - asked, bound);
        end->finish();
    }
}

// An end done within the bound stops the watch: no cut, and a signal afterwards cuts nothing.
TEST_F(EndWatch, AnEndDoneInTimeIsNotCut) {
    auto end = watch(std::chrono::duration_cast<std::chrono::milliseconds>(kNever));
    ProgramEnd::ask();
    end->finish();
    ProgramEnd::signalled();
    EXPECT_EQ(cutWhy(0s), "none");
}

// The libraries' tests run without a watch: asking changes nothing there.
TEST_F(EndWatch, WithoutAWatchAskingChangesNothing) {
    ProgramEnd::ask();
    ProgramEnd::signalled();
    EXPECT_FALSE(plat::WriteLog::ending());
}

// The program's own handling of a signal (the exit it asks for) may come before the watch reads the
// signal: that is the same ask, not a second one, and the end keeps its bound.
TEST_F(EndWatch, TheProgramsHandlingOfASignalIsNoSecondAsk) {
    auto end = watch(std::chrono::duration_cast<std::chrono::milliseconds>(kNever));
    ProgramEnd::signalled();
    ProgramEnd::ask();
    end->finish(); // read after the signal: a cut would have come first
    EXPECT_EQ(cutWhy(0s), "none");
}
