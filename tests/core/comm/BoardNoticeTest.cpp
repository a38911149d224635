// Which notice a test screen's status line shows: the boards' states in their order, the line losing
// frames counted from the screen's arrival, the end of a run on a set-up not confirmed, and the hold.

#include "core/comm/BoardNotice.h"
#include "platform/base/Tick.h"
#include "tests/support/SilentBoard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {

using Notice = BoardNotice::Notice;
using Clock = BoardNotice::Clock;
using std::chrono::milliseconds;

using testsupport::silence;

void garble(BoardAnswering& board) {
    // Two windows: at least one whole window falls inside, wherever the count stood.
    for (std::uint32_t i = 0; i < 2 * BoardAnswering::kWindowFrames; ++i)
        board.lost();
}

struct BoardNoticeTest : ::testing::Test {
    ~BoardNoticeTest() override { plat::setTickOffsetForTest(0); }
    BoardNotice::Boards all() { return {&analog, &pbx, &smc}; }
    BoardAnswering analog, pbx, smc;
    BoardNotice notice;
    const Clock::time_point t0 = Clock::now();
};

struct OrderCase {
    bool analogSilent, smcSilent, pbxSilent, losing, usesAnalog, usesPbx;
    Notice expected;
};

TEST_F(BoardNoticeTest, TheFirstOfTheBoardsStatesInItsOrderIsShownOnArrival) {
    const std::vector<OrderCase> cases = {
        {false, false, false, false, true, true, Notice::None},
        {true, true, true, false, true, true, Notice::AnalogSilent},
        {true, true, true, false, false, true, Notice::SmcSilent}, // a screen measuring nothing there
        {false, false, true, false, true, true, Notice::PbxSilent},
        {false, false, true, false, true, false, Notice::None}, // a screen that does not use the PBX
        {false, false, true, true, true, true, Notice::PbxSilent},
        {false, true, false, true, true, false, Notice::SmcSilent},
    };
    for (const OrderCase& c : cases) {
        BoardAnswering a, p, s;
        if (c.analogSilent) silence(a);
        if (c.smcSilent) silence(s);
        if (c.pbxSilent) silence(p);
        if (c.losing) garble(a);
        BoardNotice n;
        n.arrive({c.usesAnalog ? &a : nullptr, c.usesPbx ? &p : nullptr, &s}, t0);
        EXPECT_EQ(n.shown(), c.expected) << "case " << (&c - cases.data());
        EXPECT_EQ(n.analogAnswering(), c.expected != Notice::AnalogSilent);
    }
}

TEST_F(BoardNoticeTest, ALineLosingFramesAsTheScreenComesIsSaidOnItsFirstFrameGarbledHere) {
    garble(analog);
    ASSERT_TRUE(analog.losingFrames());
    // The frames garbled for the last screen do not count here; the screen looks again while it loses.
    const BoardNotice::Turn arrived = notice.arrive(all(), t0);
    EXPECT_EQ(notice.shown(), Notice::None);
    EXPECT_EQ(arrived.lookAgainMs, BoardNotice::kLookAgainMs);
    const BoardNotice::Turn still = notice.follow(t0 + milliseconds(BoardNotice::kLookAgainMs));
    EXPECT_FALSE(still.changed);
    EXPECT_EQ(still.lookAgainMs, BoardNotice::kLookAgainMs);
    // One frame garbled on this screen: said at the next look, without a turn of the board's state.
    analog.lost();
    const BoardNotice::Turn said = notice.follow(t0 + milliseconds(2 * BoardNotice::kLookAgainMs));
    EXPECT_TRUE(said.changed);
    EXPECT_EQ(notice.shown(), Notice::LosingFrames);
    EXPECT_STREQ(BoardNotice::text(notice.shown()), "The line is losing frames");
    EXPECT_EQ(said.lookAgainMs, 0u) << "counted: only a turn of the board's state is looked at now";
}

TEST_F(BoardNoticeTest, ALineThatStoppedLosingFramesIsNotSaidOnTheNextScreen) {
    garble(analog);
    notice.arrive(all(), t0);
    analog.lost();
    notice.follow(t0);
    ASSERT_EQ(notice.shown(), Notice::LosingFrames);
    // The next screen comes while the line still counts as losing frames but loses none any more.
    BoardNotice next;
    next.arrive(all(), t0);
    EXPECT_EQ(next.shown(), Notice::None);
    analog.heard();
    EXPECT_FALSE(next.follow(t0 + milliseconds(BoardNotice::kNoticeHoldMs)).changed);
    plat::setTickOffsetForTest(BoardAnswering::kQuietEndMs); // long after the last garbled frame
    analog.heard();
    ASSERT_FALSE(analog.losingFrames());
    const BoardNotice::Turn quiet = next.follow(t0 + milliseconds(2 * BoardNotice::kNoticeHoldMs));
    EXPECT_EQ(next.shown(), Notice::None);
    EXPECT_EQ(quiet.lookAgainMs, 0u) << "no longer losing: nothing to look at";
}

TEST_F(BoardNoticeTest, ARunEndedOnASetUpNotConfirmedIsSaidUntilTheNextRunOrShowing) {
    notice.arrive(all(), t0);
    notice.runStarted(t0);
    const BoardNotice::Turn ended = notice.runEnded(true, t0 + milliseconds(10));
    EXPECT_TRUE(ended.changed) << "a run's end is shown at once, not held";
    EXPECT_EQ(notice.shown(), Notice::SetUpNotConfirmed);
    EXPECT_STREQ(BoardNotice::text(notice.shown()), "The analog board did not confirm the set-up");
    // A board's state comes first; the board answering again, the set-up is told again, and the run's
    // end is said again only once that telling fails.
    silence(analog);
    notice.follow(t0 + milliseconds(10 + BoardNotice::kNoticeHoldMs));
    EXPECT_EQ(notice.shown(), Notice::AnalogSilent);
    analog.heard();
    notice.follow(t0 + milliseconds(10 + 2 * BoardNotice::kNoticeHoldMs));
    EXPECT_EQ(notice.shown(), Notice::None) << "while the set-up is told again";
    EXPECT_TRUE(notice.setUpRefused(t0 + milliseconds(15 + 2 * BoardNotice::kNoticeHoldMs)).changed);
    EXPECT_EQ(notice.shown(), Notice::SetUpNotConfirmed);
    EXPECT_TRUE(notice.runStarted(t0 + milliseconds(20 + 2 * BoardNotice::kNoticeHoldMs)).changed);
    EXPECT_EQ(notice.shown(), Notice::None);
    // A run that ended as it should, or was stopped, says nothing; a showing drops an old end.
    EXPECT_FALSE(notice.runEnded(false, t0 + milliseconds(30 + 2 * BoardNotice::kNoticeHoldMs)).changed);
    notice.runEnded(true, t0 + milliseconds(40 + 2 * BoardNotice::kNoticeHoldMs));
    notice.arrive(all(), t0 + milliseconds(50 + 2 * BoardNotice::kNoticeHoldMs));
    EXPECT_EQ(notice.shown(), Notice::None);
}

// A run ended on a set-up the silent analog board did not confirm; each time the board answers again,
// the set-up told again is confirmed: the line never says the set-up was not confirmed meanwhile.
TEST_F(BoardNoticeTest, ASetUpThatTheTellingAgainConfirmsIsNeverSaidNotConfirmed) {
    notice.arrive(all(), t0);
    notice.runStarted(t0);
    silence(analog);
    notice.follow(t0);
    ASSERT_EQ(notice.shown(), Notice::AnalogSilent);
    notice.runEnded(true, t0 + milliseconds(10));
    EXPECT_EQ(notice.shown(), Notice::AnalogSilent);
    std::vector<Notice> shown;
    for (int turn = 1; turn <= 2; ++turn) {
        const auto at = t0 + milliseconds(turn * 2 * BoardNotice::kNoticeHoldMs);
        analog.heard();
        notice.follow(at);
        shown.push_back(notice.shown());
        // A telling on its way fails as the board falls silent once more; the board's state is said.
        if (turn == 1) {
            silence(analog);
            notice.setUpRefused(at + milliseconds(10));
            shown.push_back(notice.shown());
            notice.follow(at + milliseconds(BoardNotice::kNoticeHoldMs));
            shown.push_back(notice.shown());
        }
    }
    notice.setUpConfirmed(t0 + milliseconds(5 * BoardNotice::kNoticeHoldMs));
    shown.push_back(notice.shown());
    EXPECT_EQ(shown, (std::vector<Notice>{Notice::None, Notice::AnalogSilent, Notice::AnalogSilent,
                                          Notice::None, Notice::None}));
}

TEST_F(BoardNoticeTest, ANoticeAndItsEndStandTheirHold) {
    notice.arrive(all(), t0);
    silence(smc);
    EXPECT_TRUE(notice.follow(t0).changed) << "what the screen came to is not held";
    smc.heard();
    const BoardNotice::Turn held = notice.follow(t0 + milliseconds(500));
    EXPECT_FALSE(held.changed);
    EXPECT_EQ(notice.shown(), Notice::SmcSilent);
    EXPECT_EQ(held.lookAgainMs, BoardNotice::kNoticeHoldMs - 500);
    EXPECT_TRUE(notice.follow(t0 + milliseconds(BoardNotice::kNoticeHoldMs)).changed);
    EXPECT_EQ(notice.shown(), Notice::None);
}

} // namespace
