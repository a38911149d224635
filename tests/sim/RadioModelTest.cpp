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
        EXPECT_EQ(sim::AnalogRf::blockStart(i), total * 10 + 30) << i;
        total += sim::AnalogRf::blockCount(i);
    }
    EXPECT_EQ(sim::AnalogRf::blockCount(8), 306);
    EXPECT_EQ(sim::AnalogRf::blockStart(8) + 10u * (sim::AnalogRf::blockCount(8) - 1), 85000u);
    EXPECT_EQ(total, 8498u);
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
    EXPECT_EQ(sim::RadioModel::levelOf(-110), 20);
    EXPECT_EQ(sim::RadioModel::levelOf(-30), 180);
    EXPECT_EQ(sim::RadioModel::levelOf(0), 240);
    EXPECT_EQ(sim::RadioModel::levelOf(20), 255);
    EXPECT_EQ(radio.spectrumLevel(4, 5, 1000, 0), 180);
    EXPECT_EQ(radio.spectrumLevel(5, 4, 1010, 0), 150);
    EXPECT_EQ(radio.spectrumLevel(1, 2, 2000, 0), sim::RadioModel::levelOf(-75)); // from the antenna
    const std::uint8_t noise = radio.spectrumLevel(1, 2, 50000, 7);
    EXPECT_GE(noise, 16);
    EXPECT_LE(noise, 24);
    for (std::uint32_t t = 0; t < 200; ++t) {
        EXPECT_LE(radio.rfLevel(4, 5, false, t), 128);
        EXPECT_GE(radio.rfLevel(1, 2, false, t), 8);
        EXPECT_LE(radio.rfLevel(1, 2, false, t), 15);
    }
}

} // namespace
