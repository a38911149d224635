/*
 * Tests the per-board answering state a link keeps. A board turns silent only once enough
 * unanswered frames have gone out (kSilentAfterSends) and the oldest of them has waited
 * kSilentAfterMs. Any frame heard from the board, whole or garbled, brings it back, and closing
 * the link does the same. AnsweringFixture records the analog link and attaches a Turns observer
 * to count the turns. Tests make time pass by moving the platform tick offset, which the fixture's
 * destructor sets back to zero. Windows of garbled frames drive the separate losing-frames state,
 * which ends only after kQuietEndMs without a garbled frame.
 */
#include "core/comm/BoardAnswering.h"
#include "core/comm/SmcComm.h"
#include "core/feature/BoardRequest.h"
#include "core/feature/BoardResult.h"
#include "platform/base/Tick.h"

#include "tests/core/comm/TestLinks.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace testlinks;

// Counts each call of update; the tests read the count as the number of turns between answering
// and silent.
class Turns : public Observer {
public:
    void update(std::int32_t) override { ++count; }
    int count = 0;
};

struct AnsweringFixture {
    AnsweringFixture() {
        link.recordAll(kAnalog, recorder);
        link.answering(kAnalog).attach(&turns, 1, 0);
    }
    // Detaches before the link is destroyed and resets the tick offset, so the next test starts at
    // time zero.
    ~AnsweringFixture() {
        link.answering(kAnalog).detach(&turns);
        plat::setTickOffsetForTest(0);
    }
    // Every frame carries the same command as hear's reply and no payload.
    void send(int board, int times) {
        for (int i = 0; i < times; ++i)
            link.sendToBoard(board, 0x17, 0, nullptr);
    }
    void hear() {
        // Feeding bytes into the comm buffer is how a frame reaches the link's reader, exactly as
        // if the board had sent it.
        const Bytes reply = frame("HCA", 0x17, {1, 2});
        link.addToCommBuffer(reply.data(), reply.size());
    }
    // A reply whose sum the line changed.
    void hearGarbled() {
        Bytes reply = frame("HCA", 0x17, {1, 2});
        // Flipping the lowest bit of the final byte is enough for the frame to fail its check.
        reply.back() ^= 0x01;
        link.addToCommBuffer(reply.data(), reply.size());
    }
    bool answers(int board) const { return link.answers(board); }
    // Frames enough for a board not to answer: the first, then the rest a second after it.
    void silence(int board) {
        // The first frame goes out at time zero and the rest at kSilentAfterMs, so the count and
        // the age are both met by the last one.
        send(board, 1);
        plat::setTickOffsetForTest(BoardAnswering::kSilentAfterMs);
        send(board, BoardAnswering::kSilentAfterSends - 1);
    }

    CapturingLink<AnalogPbxComm> link;
    Recorder recorder{kAnalog};
    Turns turns;
};

TEST(BoardAnswering,
     TheEighthUnansweredFrameASecondAfterTheFirstMakesTheBoardSilentAndItsNextFrameBringsItBack) {
    AnsweringFixture f;
    // All kSilentAfterSends frames go out at time zero, so the count is reached but no frame has
    // aged yet.
    f.send(kAnalog, BoardAnswering::kSilentAfterSends);
    EXPECT_TRUE(f.answers(kAnalog)) << "the first frame has waited less than a second";
    plat::setTickOffsetForTest(BoardAnswering::kSilentAfterMs);
    // This frame goes out with the first one kSilentAfterMs old, so the age condition is met and
    // the board turns silent.
    f.send(kAnalog, 1);
    EXPECT_FALSE(f.answers(kAnalog));
    EXPECT_TRUE(f.answers(kPbx)) << "each board of the link is counted alone";
    // These frames go out while the board is already silent, so they cause no further turns.
    f.send(kAnalog, 5);
    EXPECT_EQ(f.turns.count, 1) << "observers are told at the turn, not at every frame";

    f.hear();
    EXPECT_TRUE(f.answers(kAnalog));
    EXPECT_EQ(f.turns.count, 2);
    // No time passes after the reply, so these frames are not enough to silence the board again.
    f.send(kAnalog, BoardAnswering::kSilentAfterSends - 1);
    EXPECT_TRUE(f.answers(kAnalog)) << "a reply starts the count again";
}

TEST(BoardAnswering, AClosedLinkTakesItsBoardsToAnswerAgain) {
    AnsweringFixture f;
    f.silence(kAnalog);
    ASSERT_FALSE(f.answers(kAnalog));
    // Closing the link brings a silent board back at once and notifies the observer.
    f.link.close();
    EXPECT_TRUE(f.answers(kAnalog));
    EXPECT_EQ(f.turns.count, 2) << "observers are told of the turn back";
    f.link.reopen();
    // Time restarts at zero for the reopened link, so the age check begins again from there.
    plat::setTickOffsetForTest(0);
    f.send(kAnalog, BoardAnswering::kSilentAfterSends - 1);
    EXPECT_TRUE(f.answers(kAnalog)) << "the count starts again on the new link";
    plat::setTickOffsetForTest(BoardAnswering::kSilentAfterMs);
    // This frame brings the total to kSilentAfterSends, with the first one aged kSilentAfterMs, so
    // the board turns silent.
    f.send(kAnalog, 1);
    EXPECT_FALSE(f.answers(kAnalog));
}

// A board whose replies come late but within a request's reply window: after a quiet while, a burst of
// frames goes out before its first reply, and it still answers.
TEST(BoardAnswering, ABoardWhoseRepliesComeWithinTheReplyWindowAnswersAfterAQuietWhile) {
    AnsweringFixture f;
    // The reply at time zero is the last time the board was heard.
    f.hear();
    plat::setTickOffsetForTest(5 * BoardAnswering::kSilentAfterMs); // quiet for a while
    // The burst exceeds the send count, but every frame in it is newly sent.
    f.send(kAnalog, 3 * BoardAnswering::kSilentAfterSends);
    plat::setTickOffsetForTest(5 * BoardAnswering::kSilentAfterMs + 400); // as late as a reply may be
    // The oldest unanswered frame is only 400 ms old, so the age condition is not met.
    f.send(kAnalog, 1);
    EXPECT_TRUE(f.answers(kAnalog)) << "its frames have waited less than a second";
    f.hear();
    EXPECT_TRUE(f.answers(kAnalog));
    EXPECT_EQ(f.turns.count, 0) << "never said silent";
}

TEST(BoardAnswering, ABoardHeardWithinTheLastSecondStillAnswersHoweverManyFramesWentOut) {
    AnsweringFixture f;
    f.hear();
    // The burst goes out at the same tick as the reply.
    f.send(kAnalog, 3 * BoardAnswering::kSilentAfterSends);
    EXPECT_TRUE(f.answers(kAnalog)) << "a burst of requests is no silence";
    plat::setTickOffsetForTest(BoardAnswering::kSilentAfterMs);
    // The frames sent right after the reply are now kSilentAfterMs old, so the board turns silent.
    f.send(kAnalog, 1);
    EXPECT_FALSE(f.answers(kAnalog));
}

TEST(BoardAnswering, ARequestToASilentBoardIsSentOnceAndWaitedForBriefly) {
    AnsweringFixture f;
    f.silence(kAnalog);
    ASSERT_FALSE(f.answers(kAnalog));
    BoardResult result;
    BoardRequest request(f.link, kAnalog, 0x17);
    const auto before = f.link.sent().size();
    const auto start = std::chrono::steady_clock::now();
    // Five tries and a 400 ms reply wait are asked for, yet only one frame goes out and the call
    // returns early.
    EXPECT_EQ(request.run(result, 5, nullptr, 400), 0);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(f.link.sent().size(), before + 1) << "no retries to a board known to be silent";
    EXPECT_LT(took, std::chrono::milliseconds(400)) << "not the full reply wait";
    EXPECT_EQ(request.outcome(), RequestOutcome::TimedOut);
}

} // namespace

TEST(BoardAnswering, AWindowWithGarbledFramesMakesTheLineLoseFramesUntilFramesComeWholeForAWhile) {
    AnsweringFixture f;
    BoardAnswering& analog = f.link.answering(kAnalog);
    // Each window is kWindowFrames frames, and its first `garbled` frames arrive spoiled.
    const auto window = [&](std::uint32_t garbled) {
        for (std::uint32_t i = 0; i < BoardAnswering::kWindowFrames; ++i)
            i < garbled ? f.hearGarbled() : f.hear();
    };
    window(1);
    EXPECT_FALSE(analog.losingFrames()) << "one garbled frame in a window is chance";
    // A window with kLosingFrames garbled frames is enough to start the losing state, which counts
    // as one turn.
    window(BoardAnswering::kLosingFrames);
    EXPECT_TRUE(analog.losingFrames());
    EXPECT_EQ(f.turns.count, 1);
    window(1);
    EXPECT_TRUE(analog.losingFrames()) << "it goes on while frames still come garbled";
    window(0);
    EXPECT_TRUE(analog.losingFrames()) << "a whole window soon after a garbled frame is chance";
    // A whole frame heard kQuietEndMs after the last garbled one ends the state.
    plat::setTickOffsetForTest(BoardAnswering::kQuietEndMs);
    f.hear();
    EXPECT_FALSE(analog.losingFrames()) << "a whole frame long after the last garbled one";
    EXPECT_EQ(f.turns.count, 2);
    EXPECT_TRUE(f.answers(kAnalog)) << "a garbling line is no silent board";
    // Losing frames is tracked per board; the PBX on the same link is untouched.
    EXPECT_FALSE(f.link.answering(kPbx).losingFrames());
}

TEST(BoardAnswering, AGarbledFrameFromASilentBoardBringsItBack) {
    // The board speaks; only the line spoils its frames: "does not answer" would name the wrong fault.
    AnsweringFixture f;
    f.silence(kAnalog);
    ASSERT_FALSE(f.answers(kAnalog));
    // The garbled frame is both counted as lost and taken as a sign the board is speaking.
    const std::uint32_t lostBefore = f.link.answering(kAnalog).framesLost();
    f.hearGarbled();
    EXPECT_TRUE(f.answers(kAnalog));
    EXPECT_EQ(f.link.answering(kAnalog).framesLost(), lostBefore + 1);
    f.send(kAnalog, BoardAnswering::kSilentAfterSends - 1);
    EXPECT_TRUE(f.answers(kAnalog)) << "the garbled frame starts the count again";
}

TEST(BoardAnswering, TheSmcLinkFollowsItsBoardAsTheAnalogLinkDoes) {
    CapturingLink<SmcComm> link;
    Turns turns;
    // The SMC link has a single answering state, so it is reached without a board number.
    link.answering().attach(&turns, 1, 0);
    link.sendToBoard(0, 0x1D, 0, nullptr);
    plat::setTickOffsetForTest(BoardAnswering::kSilentAfterMs);
    for (std::uint32_t i = 1; i < BoardAnswering::kSilentAfterSends; ++i)
        link.sendToBoard(0, 0x1D, 0, nullptr);
    // Setting the offset back to zero does not undo the silence, which was already reached at
    // kSilentAfterMs.
    plat::setTickOffsetForTest(0);
    EXPECT_FALSE(link.answers(0));
    EXPECT_EQ(turns.count, 1);
    BoardResult result;
    BoardRequest request(link, 0, 0x1D);
    const auto before = link.sent().size();
    // Five tries are asked for, but the known-silent board gets one frame.
    EXPECT_EQ(request.run(result, 5, nullptr, 400), 0);
    EXPECT_EQ(link.sent().size(), before + 1) << "no retries to an SMC board known to be silent";

    Bytes garbled = frame("SM", 0x1D, {7});
    garbled.back() ^= 0x01;
    link.addToCommBuffer(garbled.data(), garbled.size());
    // The garbled frame is counted as lost and brings the board back, the second turn.
    EXPECT_TRUE(link.answers(0)) << "a frame from the board, even garbled, is an answer";
    EXPECT_EQ(link.answering().framesLost(), 1u);
    EXPECT_EQ(turns.count, 2);
    link.answering().detach(&turns);
}
