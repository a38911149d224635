/*
 * Tests AnalogFDRSweep and AnalogFDRResult, sharing one capturing link, an AnalogFDR and a
 * WirePairSelection. A sweep set-up goes out as command 48 and the board echoes it. Only halves
 * arriving after that echo count toward the FDR's two 1,024-byte buffers. The real half comes as
 * code 50, and the other as 58 or 59. A one- or two-byte code-50 reply is a scalar result instead
 * of a half. The echoed relay pair becomes the selected pair.
 */
#include "core/boards/analog/AnalogFDRSweep.h"

#include "core/boards/analog/AnalogFDR.h"
#include "core/boards/analog/AnalogFDRResult.h"
#include "core/boards/analog/AnalogSettings.h"
#include "core/boards/analog/FDRSweepConfig.h"
#include "core/boards/analog/WirePairSelection.h"

#include "tests/core/comm/TestLinks.h"

#include <gtest/gtest.h>

#include <thread>

using namespace testlinks;

namespace {

// Members initialise in declaration order, which is why fdr follows sweepConfig and sweep and
// result follow what they are built from.
struct SweepFixture : ::testing::Test {
    CapturingLink<AnalogPbxComm> link;
    FDRSweepConfig sweepConfig;
    AnalogFDR fdr{sweepConfig};
    WirePairSelection selection{link};
    AnalogFDRSweep sweep{link, selection, fdr};
    AnalogFDRResult result{link, fdr};

    // FdrScalarResult is shared state; -1 is reset so no result leaks into another test.
    void TearDown() override { FdrScalarResult.set(-1, 0); }
    void reply(std::uint8_t code, const Bytes& data) {
        const Bytes f = frame("HCA", code, data);
        link.addToCommBuffer(f.data(), f.size());
    }
    // Lays out a set-up as FdrSweepSetup holds it: op, pairs, step, 10, then start and stop, high
    // byte first.
    static Bytes echo(std::uint8_t op, std::uint8_t pr, std::uint8_t sr, std::uint8_t step,
                      std::uint16_t start, std::uint16_t stop) {
        return {op,
                pr,
                sr,
                step,
                10,
                std::uint8_t(start >> 8),
                std::uint8_t(start),
                std::uint8_t(stop >> 8),
                std::uint8_t(stop)};
    }
};

} // namespace

TEST_F(SweepFixture, EchoMatchesOnTheComparedOperationBits) {
    const FdrSweepSetup asked{208, 4, 5, 4, 10, 1, 4093};
    // 208 is 0xD0. Flipping 0x40, 0x08, 0x04 or 0x02 still answers, while flipping 0x80, 0x20,
    // 0x10 or 0x01 does not.
    for (std::uint8_t op : {208, 208 ^ 0x40, 208 ^ 0x08, 208 ^ 0x04, 208 ^ 0x02})
        EXPECT_TRUE((FdrSweepSetup{op, 4, 5, 4, 10, 1, 4093}.answers(asked))) << int(op);
    for (std::uint8_t op : {208 ^ 0x80, 208 ^ 0x20, 208 ^ 0x10, 208 ^ 0x01})
        EXPECT_FALSE((FdrSweepSetup{op, 4, 5, 4, 10, 1, 4093}.answers(asked))) << int(op);
    EXPECT_FALSE((FdrSweepSetup{208, 4, 5, 4, 10, 1, 4092}.answers(asked)));
    EXPECT_FALSE((FdrSweepSetup{208, 4, 6, 4, 10, 1, 4093}.answers(asked)));
}

TEST_F(SweepFixture, HalvesCountOnlyAfterTheNewestSetUpWasEchoed) {
    const Bytes late(1024, 1), real(1024, 2), imag(1024, 3);
    fdr.reset80K();
    // The board thread waits for the set-up frame, then sends a stale half before the echo. The
    // FDR must drop that half.
    std::thread board([&] {
        // A half of the previous sweep is still on its way when the new set-up goes out.
        while (link.sent().empty())
            std::this_thread::yield();
        reply(58, late);
        reply(48, echo(208, 4, 5, 4, 1, 4093));
    });
    // write returns 1 once the matching echo has arrived.
    ASSERT_EQ(sweep.write(208, 4, 5, 1, 4093, 4, 10, 5, nullptr), 1);
    board.join();
    EXPECT_EQ(link.sent()[0], frame("AUH", 48, echo(208, 4, 5, 4, 1, 4093)));
    EXPECT_TRUE(fdr.isBusy());
    reply(58, imag);
    // One half is not enough: the FDR stays busy until the real half arrives too.
    EXPECT_TRUE(fdr.isBusy());
    reply(50, real);
    EXPECT_FALSE(fdr.isBusy());
    std::array<std::uint8_t, 1024> a, b;
    fdr.getRawBuffers(a, b);
    // The buffers hold the 2s and 3s sent after the echo, not the stale 1s.
    EXPECT_EQ(a[0], 2);
    EXPECT_EQ(b[0], 3);
    std::uint8_t p, s;
    selection.getPair(p, s);
    EXPECT_EQ(p, 4);
    EXPECT_EQ(s, 5);
}

TEST_F(SweepFixture, ResultLengths) {
    EXPECT_EQ(result.parse(50, 1, Bytes{7}.data()), 1);
    // Two bytes are read high first: 1·256 + 44 = 300.
    EXPECT_EQ(result.parse(50, 2, Bytes{1, 44}.data()), 1);
    EXPECT_EQ(FdrScalarResult.get(), 300);
    // Code-58 halves of 3, 129 or 1,023 bytes are shorter than a half and are refused. A
    // 1,500-byte code-59 reply is accepted and its tail is cut at index 1,023.
    EXPECT_EQ(result.parse(58, 3, Bytes{1, 2, 3}.data()), 0);
    EXPECT_EQ(result.parse(58, 129, Bytes(129, 1).data()), 0);
    EXPECT_EQ(result.parse(58, 1023, Bytes(1023, 1).data()), 0);
    EXPECT_EQ(result.parse(52, 2, Bytes{1, 2}.data()), 0);
    EXPECT_EQ(result.parse(59, 1500, Bytes(1500, 9).data()), 1);
    std::array<std::uint8_t, 1024> a, b;
    fdr.getRawBuffers(a, b);
    EXPECT_EQ(b[1023], 9);
}

TEST_F(SweepFixture, InvalidRelayPairInTheEchoIsRefused) {
    // Relay 12 is not a valid primary, and 8 bytes is one short of a set-up. Only the full code-49
    // echo is stored.
    selection.noteAsked(1, 2);
    EXPECT_EQ(sweep.parse(48, 9, echo(208, 12, 0, 4, 1, 13).data()), 0);
    EXPECT_EQ(sweep.parse(48, 8, echo(208, 1, 2, 4, 1, 13).data()), 0);
    EXPECT_EQ(sweep.parse(49, 9, echo(208, 1, 2, 4, 1, 13).data()), 1);
    EXPECT_EQ(sweep.get(), (FdrSweepSetup{208, 1, 2, 4, 10, 1, 13}));
}
