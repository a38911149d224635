#include "core/boards/analog/AnalogDMM.h"

#include "core/boards/analog/AnalogFDR.h"
#include "core/boards/analog/AnalogFDRSweep.h"
#include "core/boards/analog/AnalogSettings.h"
#include "core/boards/analog/FDRSweepConfig.h"
#include "core/boards/analog/WirePairSelection.h"

#include "tests/core/boards/ModelTestSupport.h"
#include "tests/core/comm/TestLinks.h"

#include <gtest/gtest.h>

using namespace testlinks;
using namespace dmm;

namespace {

using F = DmmFunction;

struct DmmFixture : ::testing::Test {
    CapturingLink<AnalogPbxComm> link;
    FDRSweepConfig sweepConfig;
    AnalogFDR fdr{sweepConfig};
    WirePairSelection selection{link};
    AnalogFDRSweep sweep{link, selection, fdr};
    AnalogDMM dmm{link, selection, sweep, fdr, sweepConfig};

    void TearDown() override { ReplyHold.set(0, 0); }
    void reply(std::uint8_t code, const Bytes& data) {
        const Bytes f = frame("HCA", code, data);
        link.addToCommBuffer(f.data(), f.size());
    }
    // One command 28 for the function and range on the pair, as a measurement loop sends it.
    void ask(DmmFunction f, std::uint8_t range, std::uint8_t primary, std::uint8_t secondary) {
        struct Once : StopCheck {
            bool shouldStop(std::uint32_t) override { return true; }
        } once;
        dmm.setReading(DmmReading::pending(f), 0);
        dmm.selectFunctionOnPair(primary, secondary, f, range, once, 1);
    }
};

} // namespace

TEST_F(DmmFixture, ReplyStoresTheReadingMovesThePairAndTakesAGenerationTwoRepliesReport) {
    ask(F::Vdc, 3, 4, 5);
    boards_test::CountingObserver pairCounter, vdcCounter;
    selection.attach(&pairCounter, 10, 0);
    dmm.reading(F::Vdc).attach(&vdcCounter, 0, 0);
    reply(29, {0x80 | kVDC | 3, 0x12, 0xC0, 0x20, 4, 5, 0});
    EXPECT_EQ(dmm.getReading(), DmmReading::pending(F::Vdc)) << "a value is taken once a reply confirms it";
    reply(29, {0x80 | kVDC | 3, 0x12, 0xC0, 0x20, 4, 5, 0});
    EXPECT_EQ(dmm.getReading(), (DmmReading{4800, kNegative, 3, F::Vdc}));
    EXPECT_EQ(dmm.reading(F::Vdc).get(), (DmmReading{4800, kNegative, 3, F::Vdc}));
    std::uint8_t p, s;
    selection.getPair(p, s);
    EXPECT_EQ(p, 4);
    EXPECT_EQ(s, 5);
    EXPECT_EQ(pairCounter.count, 1);
    EXPECT_EQ(vdcCounter.count, 1);
    // A generation is taken when two replies in a row report it; once one is known, a reply that
    // reports another is no reading.
    reply(29, {0x80 | kVDC | 3, 0x00, 0x10, 0x00, 4, 5, 1});
    EXPECT_EQ(dmm.getHardwareGeneration(), 0);
    reply(29, {0x80 | kVDC | 3, 0x00, 0x10, 0x00, 4, 5, 1});
    EXPECT_EQ(dmm.getHardwareGeneration(), 1);
    EXPECT_EQ(dmm.getReading().value, 16);
    reply(29, {0x80 | kVDC | 3, 0x00, 0x20, 0x00, 4, 5, 0}); // generation 0 is no news
    reply(29, {0x80 | kVDC | 3, 0x00, 0x20, 0x00, 4, 5, 0});
    EXPECT_EQ(dmm.getReading().value, 32);
    reply(29, {0x80 | kVDC | 3, 0x00, 0x30, 0x00, 4, 5, 2});
    reply(29, {0x80 | kVDC | 3, 0x00, 0x40, 0x00, 4, 5, 3});
    EXPECT_EQ(dmm.getHardwareGeneration(), 1) << "two different claims confirm neither";
    EXPECT_EQ(dmm.getReading().value, 32);
    EXPECT_EQ(vdcCounter.count, 3);
    selection.detach(&pairCounter);
    dmm.reading(F::Vdc).detach(&vdcCounter);
}

// The frame's one-byte sum lets a garbled reply through now and then: a reply is a reading only when its
// function byte echoes the measurement asked for, and its pair is the one asked for or one that the
// next reply confirms.
TEST_F(DmmFixture, AReplyThatDoesNotEchoTheMeasurementAskedForIsNoReading) {
    ask(F::Vdc, 3, 4, 5);
    const DmmReading before = dmm.getReading();
    const struct {
        const char* what;
        Bytes data;
    } cases[] = {
        {"another function", {0x80 | kRES | 3, 0x12, 0xC0, 0x00, 4, 5, 0}},
        {"another range", {0x80 | kVDC | 2, 0x12, 0xC0, 0x20, 4, 5, 0}},
        {"no measurement", {0x00, 0x12, 0xC0, 0x20, 4, 5, 0}},
        {"a pair not asked for", {0x80 | kVDC | 3, 0x12, 0xC0, 0x20, 1, 2, 0}},
        {"a byte slipped in before the sign", {0x80 | kVDC | 3, 0x12, 0xC0, 0x77, 0x20, 4, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(dmm.parse(29, static_cast<std::uint16_t>(c.data.size()), c.data.data()), 0);
        EXPECT_EQ(dmm.getReading(), before);
        std::uint8_t p, s;
        selection.getPair(p, s);
        EXPECT_EQ(p * 16 + s, 0x00) << "the pair stays";
        reply(29, {0x80 | kVDC | 3, 0x12, 0xC0, 0x20, 4, 5, 0}); // the echoing reply in between
        dmm.setReading(before, 0);
        selection.setPair(0, 0, 0);
    }
    // An unasked pair that the next reply reports too is the board's: it is selected and read.
    reply(29, {0x80 | kVDC | 3, 0x12, 0xC0, 0x20, 1, 2, 0});
    EXPECT_EQ(dmm.getReading(), before);
    reply(29, {0x80 | kVDC | 3, 0x01, 0x00, 0x00, 1, 2, 0});
    std::uint8_t p, s;
    selection.getPair(p, s);
    EXPECT_EQ(p * 16 + s, 0x12);
    EXPECT_EQ(dmm.getReading(), before) << "the pair is the board's; its value is not yet confirmed";
    reply(29, {0x80 | kVDC | 3, 0x01, 0x00, 0x00, 1, 2, 0});
    EXPECT_EQ(dmm.getReading(), (DmmReading{256, 0, 3, F::Vdc}));
    // Any range asked for: the board's range is taken.
    ask(F::Res, AnalogDMM::kAnyRange, 1, 2);
    reply(29, {0x80 | kRES | 4, 0x00, 0x10, 0x00, 1, 2, 0});
    reply(29, {0x80 | kRES | 4, 0x00, 0x10, 0x00, 1, 2, 0});
    EXPECT_EQ(dmm.getReading(), (DmmReading{16, 0, 4, F::Res}));
}

// A reply whose value waits for its confirmation still shows what the DMM measures, so the selection is
// not sent again for it; a pending reading set by the host asks for the selection (and its relays) again.
TEST_F(DmmFixture, AnUnconfirmedReplyAnswersTheSelectionUntilTheHostAsksAgain) {
    ask(F::Vdc, 3, 4, 5);
    reply(29, {0x80 | kVDC | 3, 0x12, 0xC0, 0x20, 4, 5, 0});
    struct Once : StopCheck {
        bool shouldStop(std::uint32_t) override { return true; }
    } once;
    const std::size_t sent = link.sent().size();
    EXPECT_EQ(dmm.selectFunctionOnPair(4, 5, F::Vdc, 3, once, 1), 1);
    EXPECT_EQ(link.sent().size(), sent);
    ask(F::Vdc, 3, 4, 5);
    EXPECT_EQ(link.sent().size(), sent + 1);
}

TEST_F(DmmFixture, NoMeasurementMarksAllSixReadings) {
    reply(29, {0x00, 0, 0, 0});
    for (DmmFunction f : {F::Vdc, F::Vac, F::Res, F::Cap, F::Idc, F::Iac})
        EXPECT_EQ(dmm.reading(f).get().flags, 0xC0) << int(f);
}

TEST_F(DmmFixture, RefusedRepliesAndTheHeldPair) {
    EXPECT_EQ(dmm.parse(29, 4, Bytes{0x80 | kVDC | 1, 0xAB, 0xE1, 0}.data()), 0);  // 44,001
    EXPECT_EQ(dmm.parse(29, 6, Bytes{0x80 | kVDC | 1, 0, 1, 0, 12, 1}.data()), 0); // no such relays
    EXPECT_EQ(dmm.parse(29, 3, Bytes{0x80, 0, 1}.data()), 0);
    EXPECT_EQ(dmm.parse(30, 4, Bytes{0x80, 0, 1, 0}.data()), 0);

    // While the knob moves the pair, readings are consumed but neither stored nor moving the pair.
    ask(F::Res, 5, 1, 2);
    ReplyHold.set(1, 0);
    EXPECT_EQ(dmm.parse(29, 7, Bytes{0x80 | kRES | 5, 0x61, 0xA8, 0, 1, 2, 1}.data()), 1);
    EXPECT_EQ(dmm.reading(F::Res).get().value, 0);
    std::uint8_t p, s;
    selection.getPair(p, s);
    EXPECT_EQ(p, 0);
    ReplyHold.set(0, 0);
    for (int twice = 0; twice < 2; ++twice)
        EXPECT_EQ(dmm.parse(29, 7, Bytes{0x80 | kRES | 5, 0x61, 0xA8, 0, 1, 2, 1}.data()), 1);
    EXPECT_EQ(dmm.reading(F::Res).get().value, 25000);
}

TEST_F(DmmFixture, CurrentUsesTheMatrixHardwareScale) {
    const auto confirmed = [this](const Bytes& data) {
        reply(29, data);
        reply(29, data);
    };
    confirmed({0x80 | kIDC | 1, 0x03, 0xCF, 0x20}); // raw 975
    EXPECT_EQ(dmm.reading(F::Idc).get(), (DmmReading{250, kNegative, 1, F::Idc}));
    selection.applyHardwareVersion('G');
    confirmed({0x80 | kIDC | 1, 0x00, 0x61, 0x00}); // raw 97
    EXPECT_EQ(dmm.reading(F::Idc).get().value, 248);
    confirmed({0x80 | kIDC | 1, 0x63, 0xD8, 0x00}); // raw 25,560: 65,538 does not fit
    EXPECT_EQ(dmm.reading(F::Idc).get().flags, kOverRange);
}

TEST_F(DmmFixture, WriteSendsTheSelectedPairsRelays) {
    selection.setPair(10, 11, 0);
    dmm.write(F::Cap, 1, 0, nullptr);
    ASSERT_EQ(link.sent().size(), 1u);
    EXPECT_EQ(link.sent()[0], frame("AUH", 28, {0x80 | kCAP | 1, 10, 9}));
}

namespace {
// Lets a loop go round a given number of times, then stops it.
struct StopAfter : StopCheck {
    explicit StopAfter(int rounds) : left(rounds) {}
    bool shouldStop(std::uint32_t) override { return --left < 0; }
    int left;
};
} // namespace

TEST_F(DmmFixture, UnansweredMeasurementFramesMakeItSilentUntilTheNextReply) {
    boards_test::CountingObserver told;
    dmm.attach(&told, 7, 0);
    selection.setPair(4, 5, 0);
    dmm.setReading(DmmReading{0, kPending, 0, F::Res}, 0); // not the function asked for: frames go out
    StopAfter almost(static_cast<int>(AnalogDMM::kSilentAfterSends) - 2);
    dmm.selectFunction(F::Vdc, 3, almost, 1); // one frame a round, the last round included
    EXPECT_EQ(link.sent().size(), AnalogDMM::kSilentAfterSends - 1);
    EXPECT_TRUE(dmm.answering());
    EXPECT_EQ(told.count, 0);
    StopAfter once(0);
    dmm.selectFunction(F::Vdc, 3, once, 1);
    EXPECT_FALSE(dmm.answering());
    EXPECT_EQ(told.count, 1) << "observers hear of the silence once";
    dmm.selectFunction(F::Vdc, 3, once, 1);
    EXPECT_EQ(told.count, 1);
    // Any DMM reply, even one the held pair refuses, shows the board answers.
    ReplyHold.set(1, 0);
    reply(29, {0x80 | kVDC | 3, 0x12, 0xC0, 0x20, 4, 5, 1});
    EXPECT_TRUE(dmm.answering());
    EXPECT_EQ(told.count, 2);
    dmm.detach(&told);
}
