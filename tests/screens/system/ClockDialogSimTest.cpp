// The Clock dialog against the simulator: OK sends the board clock (SMC 42, BCD) and the board's echo
// moves the device clock; a year past 2098 is refused; a silent SMC's tries never hold the dialog and
// end with the program's board work.

#include "tests/screens/system/SimDeviceFixture.h"

#include "screens/system/DBSysClock.h"
#include "ui/DlgMessageOK.h"

#include "core/model/BoardScheduler.h"

#include "platform/base/DeviceClock.h"
#include "platform/gui/ScriptedModalRunner.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <utility>
#include <vector>

namespace {

class ClockDialogSimTest : public dialogs_test::SimDialogTest<> {
protected:
    // Opens the dialog, enters the date and time, presses OK.
    // `pressed`, when given, gets the time OK was pressed.
    int setClock(int year, int month, int day, int hour, int minute, int second, bool refused = false,
                 std::chrono::steady_clock::time_point* pressed = nullptr) {
        DBSysClock dialog([this](const std::function<SmcClock::Setting()>& now,
                                 plat::Event* cancel) { return device().clock.set(now, 5, cancel); },
                          clockLine, nullptr);
        runner.push([&](plat::Dialog& d) {
            auto& clock = static_cast<DBSysClock&>(d);
            clock.calendar().setDate(year, month, day);
            clock.timePicker().setTime(hour, minute, second);
            if (pressed) *pressed = std::chrono::steady_clock::now();
            clock.onOK();
            return d.ended() ? d.result() : plat::IDCANCEL;
        });
        if (refused) runner.pushResult(plat::IDOK); // the "Invalid year." box
        return dialog.doModal();
    }
    BoardScheduler clockLine; // the Clock's sets, as the main screen's clock line
};

TEST_F(ClockDialogSimTest, OkSetsTheBoardClockWhoseEchoMovesTheDeviceClock) {
    const plat::SystemTime saved = plat::DeviceClock::instance().getSystemTime();
    const std::size_t before = framesTo("SMC", 42);
    // The device clock follows an echo that differs from the board's last time: a run of this test
    // before, in this process, left that time.
    const int second = device().clock.time().wSecond == 7 ? 8 : 7;
    ASSERT_EQ(setClock(2098, 3, 4, 5, 6, second), plat::IDOK);
    ASSERT_TRUE(clockLine.waitIdle(60000));
    EXPECT_EQ(framesTo("SMC", 42), before + 1);
    ASSERT_TRUE(
        guitest::pumpUntil([] { return plat::DeviceClock::instance().getLocalTime().wYear == 2098; }));
    const plat::SystemTime t = plat::DeviceClock::instance().getLocalTime();
    EXPECT_EQ(t.wMonth, 3);
    EXPECT_EQ(t.wDay, 4);
    EXPECT_EQ(t.wHour, 5);
    // 2099 is refused with a message; nothing is sent.
    EXPECT_EQ(setClock(2099, 1, 1, 0, 0, 0, true), plat::IDCANCEL);
    EXPECT_EQ(runner.templatesSeen().size(), 3u); // two clocks and the box
    EXPECT_EQ(framesTo("SMC", 42), before + 1);
    plat::DeviceClock::instance().setSystemTime(saved);
}

// The SMC answers only the last of OK's tries, whose reply the request does not wait for: the board took
// the time, so the device clock follows its echo and nothing says the clock was not set.
TEST_F(ClockDialogSimTest, WithTheSmcAnsweringOnlyTheLastTryNothingSaysTheClockWasNotSet) {
    const plat::SystemTime saved = plat::DeviceClock::instance().getSystemTime();
    constexpr std::size_t kSends = 6; // five tries, then the last send
    std::atomic<std::size_t> seen{0};
    const sim::Board::Handler own = sim.smc().setHandler(42, nullptr);
    struct OwnBack {
        sim::Board& board;
        const sim::Board::Handler& own;
        ~OwnBack() { board.setHandler(42, own); }
    } ownBack{sim.smc(), own};
    sim.smc().setHandler(42,
                         [&seen, own](std::uint8_t code, sim::Board::Data data) -> std::optional<sim::Reply> {
                             if (++seen < kSends) return std::nullopt;
                             return own(code, data);
                         });
    // The device clock follows an echo that differs from the board's last time: a run of this test
    // before, in this process, left the time its echo carries.
    const int minute = device().clock.time().wMinute == 8 ? 9 : 8;
    ASSERT_EQ(setClock(2091, 5, 6, 7, minute, 9), plat::IDOK);
    ASSERT_TRUE(clockLine.waitIdle(60000));
    EXPECT_EQ(seen.load(), kSends);
    ASSERT_TRUE(
        guitest::pumpUntil([] { return plat::DeviceClock::instance().getLocalTime().wYear == 2091; }));
    ASSERT_TRUE(guitest::drainPosted());
    EXPECT_EQ(runner.templatesSeen().size(), 1u) << "a message came after the clock";
    EXPECT_EQ(runner.unscripted(), 0);
    plat::DeviceClock::instance().setSystemTime(saved);
}

// With the SMC silent, OK ends the dialog without waiting for the board, and the clock's tries end as
// the clock's line is closed (the exit's bound).
TEST_F(ClockDialogSimTest, WithTheSmcSilentOkEndsAtOnceAndTheExitCutsTheTries) {
    const plat::SystemTime saved = plat::DeviceClock::instance().getSystemTime();
    sim.smc().setSilent(true);
    const std::size_t before = framesTo("SMC", 42);
    using Clock = std::chrono::steady_clock;
    Clock::time_point pressed, closed;
    EXPECT_EQ(setClock(2090, 1, 2, 3, 4, 5, false, &pressed), plat::IDOK);
    closed = Clock::now();
    // Goal: at once; the bound holds on a busy machine, and OK waiting for the board's five tries
    // (400 ms each) would pass it.
    EXPECT_LT(closed - pressed, std::chrono::milliseconds(1000)) << "OK waited for the board";
    ASSERT_TRUE(guitest::pumpUntil([&] { return framesTo("SMC", 42) > before; }));
    const Clock::time_point exit = Clock::now();
    clockLine.closeBy(exit);
    EXPECT_TRUE(clockLine.waitIdle(60000));
    // The try under way ends at the cancel: well within one try's time.
    EXPECT_LT(Clock::now() - exit, std::chrono::milliseconds(1000)) << "the exit waited for the tries";
    clockLine.reopen();
    EXPECT_LT(framesTo("SMC", 42) - before, 5u) << "the tries went on past the exit";
    sim.smc().setSilent(false);
    plat::DeviceClock::instance().setSystemTime(saved);
}

// With the SMC silent, each of OK's tries carries the time set moved on to its own send, and once the
// tries have ended a message says the clock was not set.
TEST_F(ClockDialogSimTest, WithTheSmcSilentEachTryCarriesItsOwnTimeAndAMessageSaysTheClockWasNotSet) {
    sim.smc().setSilent(true);
    const std::size_t before = logSize();
    ASSERT_EQ(setClock(2090, 1, 2, 3, 4, 5), plat::IDOK);
    std::string told;
    runner.push([&told](plat::Dialog& box) {
        told = box.itemText(DlgMessageOK::kTextId);
        return plat::IDOK;
    });
    ASSERT_TRUE(guitest::pumpUntil([&] { return !told.empty(); }, 30000)) << "nothing said";
    EXPECT_EQ(told, DBSysClock::kNotSetText);
    EXPECT_EQ(runner.unscripted(), 0);

    // The tries: when each went and the time of day it carried (packed BCD: second, minute, hour).
    const auto bcd = [](std::uint8_t b) { return (b >> 4) * 10 + (b & 0x0F); };
    std::vector<std::pair<double, int>> tries;
    const auto entries = sim.frameLog().entries();
    for (std::size_t i = before; i < entries.size(); ++i) {
        const sim::FrameLogEntry& e = entries[i];
        if (e.board != "SMC" || e.code != 42 || e.direction != sim::FrameLogEntry::Direction::ToBoard ||
            e.head.size() < 3)
            continue;
        tries.emplace_back(static_cast<double>(e.timeUs) / 1e6,
                           bcd(e.head[2]) * 3600 + bcd(e.head[1]) * 60 + bcd(e.head[0]));
    }
    ASSERT_GE(tries.size(), 2u);
    EXPECT_GT(tries.back().first - tries.front().first, 1.0) << "the tries took less than a second";
    for (const auto& [at, carried] : tries) {
        const double sent = at - tries.front().first;
        const int moved = carried - tries.front().second;
        EXPECT_LT(std::abs(moved - sent), 1.1)
            << "a try " << sent << " s after the first carried +" << moved << " s";
    }
    sim.smc().setSilent(false);
}

} // namespace
