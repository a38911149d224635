#include "tests/passes/rfspectrum/RfPassFixture.h"

#include "passes/rfspectrum/RfSpanRules.h"

#include "platform/base/Tick.h"

#include <cstdlib>

using rfpass_test::levelOf;
using rfpass_test::peakIndex;
using rfpass_test::RfPassSim;

namespace {

std::size_t indexOf(int kHz) {
    return static_cast<std::size_t>((kHz - 30) / 10);
}

} // namespace

class RfSpectrumPassTest : public RfPassSim {};

TEST_F(RfSpectrumPassTest, AnEntireSpanSweepFindsTheCarriersAtTheirFrequenciesAndLevels) {
    struct Case {
        int a, b, kHz;
        double dBm;
    };
    for (const Case c : {Case{1, 2, 7000, -60}, Case{4, 5, 27125, -55}}) {
        screen.pair = static_cast<std::uint16_t>(c.a << 8 | c.b);
        runToEnd(body);
        const auto r = record(c.a, c.b);
        EXPECT_EQ(r.status, 1u);
        const std::size_t peak = peakIndex(r.spectrum.data(), indexOf(c.kHz - 500), indexOf(c.kHz + 500));
        // The marker on the peak reads the carrier within one sweep step; the 10 kHz bandwidth reads
        // a carrier between two steps at its full level.
        EXPECT_LE(std::abs(static_cast<int>(30 + 10 * peak) - c.kHz), 10) << c.kHz;
        EXPECT_NEAR(r.spectrum[peak], levelOf(c.dBm), 1) << c.kHz;
        // The whole band, up to its last byte at 85,000 kHz, came in.
        EXPECT_GT(r.spectrum[8497], 0);
        EXPECT_EQ(std::count(r.spectrum.begin(), r.spectrum.end(), 0), 0);
    }
    EXPECT_EQ(screen.finishedCount.load(), 2);
    EXPECT_EQ(pass->pairSweep().reRequests(), 0u);
    // The sweep buffer was given back: a late block lands nowhere.
    EXPECT_FALSE(device->rfSpectrumResult.hasSweepBuffer());
}

TEST_F(RfSpectrumPassTest, ASelectedSpanStartsWhereBlocksCanAndOverlaysTheOldRecord) {
    screen.pair = 0x0405;
    runToEnd(body);
    const auto before = record(4, 5);
    // A span whose low edge is not 30 + 10k kHz (after "Go 27125" at width 1,280).
    RfRanges::set(ranges.frequency, RfSpan{26485 + 5, 27125, 27765 + 5});
    sim.analogRf().setBlockGapMs(5, 15);
    results.write(jobdb::ManualResults::Live, [](jobdb::ManualResults::Parts& p) {
        int natural = 0;
        WireMap::wiresToNaturalPair(4, 5, &natural);
        p.rfSpectrum[static_cast<std::size_t>(natural)].spectrum.fill(1);
    });
    screen.selected = true;
    runToEnd(body, 20000);
    EXPECT_EQ(pass->pairSweep().reRequests(), 0u);
    const auto after = record(4, 5);
    EXPECT_EQ(after.spectrum[indexOf(26480)], 1);    // outside the span: the old bytes stay
    EXPECT_EQ(after.spectrum[indexOf(27780)], 1);
    EXPECT_EQ(after.spectrum[indexOf(27120)], before.spectrum[indexOf(27120)]);
    EXPECT_EQ(after.spectrum[indexOf(26490)], before.spectrum[indexOf(26490)]);
}

TEST_F(RfSpectrumPassTest, AMissingBlockIsAskedForAgain) {
    screen.pair = 0x0102;
    sim.analogRf().skipSweepBlock(3);
    const std::uint32_t started = plat::tickCount();
    runToEnd(body);
    // Asked for after 2,000 ms without a block.
    EXPECT_GE(plat::tickCount() - started, RfPairSweep::kFirstRequestMs);
    EXPECT_GE(pass->pairSweep().reRequests(), 1u);
    const auto r = record(1, 2);
    EXPECT_EQ(std::count(r.spectrum.begin(), r.spectrum.end(), 0), 0);
}

TEST_F(RfSpectrumPassTest, AllPairsSweepsEveryPresentPairOnceAndStopsByItself) {
    screen.choice = RfSpectrumPass::kAllPairs;
    runToEnd(body);
    EXPECT_EQ(screen.rows().size(), 28u);
    for (int a = 1; a <= 8; ++a)
        for (int b = a + 1; b <= 8; ++b)
            EXPECT_EQ(record(a, b).status, 1u) << a << "-" << b;
}

TEST_F(RfSpectrumPassTest, AnalyzeCentredOnACarrierShowsItAtOneKilohertz) {
    screen.pair = 0x0405;
    screen.analyze = true;
    RfRanges::set(ranges.frequency, RfSpan{30, 27125, 85000});
    ranges.centreWindow();
    start(body);
    ASSERT_TRUE(waitFor([&] { return screen.windows.load() >= 2; }));
    const RfSpan window = RfRanges::get(ranges.window);
    EXPECT_EQ(window, (RfSpan{26614, 27125, 27637}));
    const auto block = device->rfSpectrumResult.buffer();
    const std::size_t peak = peakIndex(block.data(), 0, 1024);
    EXPECT_EQ(window.low + static_cast<std::int32_t>(peak), 27125);
    EXPECT_NEAR(block[peak], levelOf(-55), 1);
    // 1 kHz apart the level already falls (a 1 kHz bandwidth): 3 kHz off, 7.5 dB (15 bytes) less.
    EXPECT_NEAR(block[peak + 3], levelOf(-55) - 7.5, 1.5);
    EXPECT_EQ(pass->analyzeLoop().setups(), 1u);

    // Moving the centre tunes the receiver; a new window sets it up again.
    ranges.window.setValue(27130, 1);
    ASSERT_TRUE(waitFor([&] { return device->rfSpectrumResult.lastSingleFrequency() == 27130; }));
    RfRanges::set(ranges.window, RfSpan{6489, 7000, 7511});
    screen.pair = 0x0102;
    ASSERT_TRUE(waitFor([&] { return pass->analyzeLoop().setups() >= 2; }));
    worker.stop(5000);
    ASSERT_TRUE(worker.waitDone(10000));
    EXPECT_EQ(screen.finishedCount.load(), 1);
    // The run ends with the default set-up.
    const RfSpectrumConfig::Setup s = device->rfSpectrumConfig.get();
    EXPECT_EQ(s.flags, RfSpectrumConfig::kSweepIdle);
    EXPECT_EQ(s.high, 85000u);
}

TEST_F(RfSpectrumPassTest, ASequencePassFillsTheStageForAll28Pairs) {
    seqScreen.stageNumber = 2;
    runToEnd(seqBody);
    const jobdb::RfSpectrumResultBlock* block = SeqRfSpectrumPass::blockOf(sequence, 2);
    ASSERT_NE(block, nullptr);
    for (int pair = 0; pair < 28; ++pair) {
        std::uint8_t flag = 0;
        jobdb::RfSpectrumResultBlock::Record bytes{};
        ASSERT_EQ(block->get(pair, &flag, &bytes), 1);
        EXPECT_EQ(flag, 1) << pair;
        EXPECT_GT(bytes[8497], 0) << pair;
    }
    int natural = 0;
    WireMap::wiresToNaturalPair(1, 2, &natural);
    jobdb::RfSpectrumResultBlock::Record bytes{};
    block->get(natural, nullptr, &bytes);
    const std::size_t peak = peakIndex(bytes.data(), indexOf(6500), indexOf(7500));
    EXPECT_EQ(30 + 10 * static_cast<int>(peak), 7000);
    EXPECT_EQ(seqScreen.finishedCount.load(), 1);
}
