/*
 * Checks the radio side of the simulator: mapping relay numbers to wire numbers, splitting the
 * band from 30 to 85000 into sweep blocks of points 10 apart, and turning scenario carriers into
 * spectrum and RF level bytes. The sweep checks cover the full band and selected spans, including
 * spans clipped at either band edge.
 */
#include "sim/RadioModel.h"
#include "sim/AnalogRf.h"
#include "sim/RelayMap.h"

#include <gtest/gtest.h>

namespace {

TEST(RadioModel, RelaysToWires) {
    struct Case {
        std::uint8_t a, b;
        bool ok;
        int wireA, wireB;
    };
    // Relays up to 9 map to the same wire numbers; the pairs with 10 and 11 map to other wires,
    // and 12 on either side is refused.
    const Case cases[] = {{4, 5, true, 4, 5},     {9, 8, true, 9, 8},   {10, 9, true, 10, 11},
                          {11, 10, true, 12, 11}, {1, 11, true, 1, 12}, {12, 1, false, 0, 0},
                          {1, 12, false, 0, 0}};
    for (const Case& c : cases) {
        int a = 0, b = 0;
        EXPECT_EQ(sim::relaysToWires(c.a, c.b, a, b), c.ok) << int(c.a) << "," << int(c.b);
        if (c.ok) {
            EXPECT_EQ(a, c.wireA);
            EXPECT_EQ(b, c.wireB);
        }
    }
}

TEST(RadioModel, SweepBlocksCoverTheBandExactly) {
    unsigned total = 0;
    for (unsigned i = 0; i < sim::AnalogRf::kSweepBlocks; ++i) {
        // Each block starts 10 times the points counted so far above 30, so blocks follow one
        // another with no gap or overlap.
        EXPECT_EQ(sim::AnalogRf::blockStart(i), total * 10 + 30) << i;
        total += sim::AnalogRf::blockCount(i);
    }
    EXPECT_EQ(sim::AnalogRf::blockCount(8), 306);
    EXPECT_EQ(sim::AnalogRf::blockStart(8) + 10u * (sim::AnalogRf::blockCount(8) - 1), 85000u);
    // 8498 points is (85000 - 30) / 10 + 1, every point of the band.
    EXPECT_EQ(total, 8498u);
    EXPECT_EQ(sim::AnalogRf::blockTotal(30, 85000), 9u);
    // A selected span starts its blocks at its own low edge.
    EXPECT_EQ(sim::AnalogRf::blockTotal(20030, 30270), 2u);
    EXPECT_EQ(sim::AnalogRf::blockStart(1, 20030), 30270u);
    EXPECT_EQ(sim::AnalogRf::blockCount(1, 20030, 30270), 1);
    EXPECT_EQ(sim::AnalogRf::blockTotal(84990, 90000), 1u);
    // A span past the top of the band is clipped: only 84990 and 85000 remain.
    EXPECT_EQ(sim::AnalogRf::blockCount(0, 84990, 90000), 2);
    // A span starting below 30 gives no blocks.
    EXPECT_EQ(sim::AnalogRf::blockTotal(20, 1000), 0u);
}

TEST(RadioModel, LevelsFromTheScenario) {
    sim::LineModel line;
    std::string error;
    ASSERT_TRUE(line.parse("carrier freq=1000 level=-30 pair=4-5\n"
                           "carrier freq=2000 level=-45\n"
                           "junction pair=4-5 distance=3 second=-60 third=-70\n",
                           error))
        << error;
    const sim::RadioModel radio(line);
    // The mapping is 2 bytes per dB: -110 gives 20, -30 gives 180 (80 dB, 160 bytes), 0 gives 240,
    // and 20 would give 280 but is clamped to 255.
    EXPECT_EQ(sim::RadioModel::levelOf(-110), 20);
    EXPECT_EQ(sim::RadioModel::levelOf(-30), 180);
    EXPECT_EQ(sim::RadioModel::levelOf(0), 240);
    EXPECT_EQ(sim::RadioModel::levelOf(20), 255);
    EXPECT_EQ(radio.spectrumLevel(4, 5, 1000, 10, 0), 180);
    // A carrier with no pair is read from the antenna, 30 dB below its -45 level.
    EXPECT_EQ(radio.spectrumLevel(1, 2, 2000, 10, 0), sim::RadioModel::levelOf(-75)); // from the antenna
    // The bandwidth follows the step: within half of it a carrier reads in full, beyond it the level
    // falls 1.5 dB (3 bytes) a kHz.
    struct Case {
        double kHz, bandwidth;
        int level;
    };
    // At bandwidth 10, 1010 lies 5 beyond half the bandwidth, so 180 - 5 × 3 = 165; at bandwidth
    // 1, 1005 lies 4.5 beyond, giving 166.5, about 167.
    for (const Case c : {Case{1005, 10, 180}, Case{995, 10, 180}, Case{1010, 10, 165}, Case{1000, 1, 180},
                         Case{1005, 1, 167}, Case{1010, 1, 152}})
        EXPECT_NEAR(radio.spectrumLevel(5, 4, c.kHz, c.bandwidth, 0), c.level, 1) << c.kHz << " " << c.bandwidth;
    // Far from any carrier the reading is noise within 4 of levelOf(-110).
    const std::uint8_t noise = radio.spectrumLevel(1, 2, 50000, 10, 7);
    EXPECT_GE(noise, 16);
    EXPECT_LE(noise, 24);
    // Across 200 time values the live pair stays at or below 128 and an idle pair stays between 8
    // and 15.
    for (std::uint32_t t = 0; t < 200; ++t) {
        EXPECT_LE(radio.rfLevel(4, 5, false, t), 128);
        EXPECT_GE(radio.rfLevel(1, 2, false, t), 8);
        EXPECT_LE(radio.rfLevel(1, 2, false, t), 15);
    }
}

} // namespace
