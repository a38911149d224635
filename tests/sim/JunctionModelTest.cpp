#include "sim/JunctionModel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

void load(sim::LineModel& line, const std::string& text) {
    std::string error;
    EXPECT_TRUE(line.parse(text, error)) << error;
}

TEST(JunctionModel, HarmonicsFollowPowerAndDistance) {
    sim::LineModel line;
    load(line, "junction pair=4-5 distance=0 second=-60 third=-70\n"
               "junction pair=1-2 distance=50 second=-60 third=-70\n");
    const sim::JunctionModel model(line);
    // At full power and no cable: the scenario's levels.
    EXPECT_NEAR(model.harmonicDbm(4, 5, 2, 255), -60, 1e-9);
    EXPECT_NEAR(model.harmonicDbm(5, 4, 3, 255), -70, 1e-9);
    // 6.02 dB less power: the 2nd falls twice that, the 3rd three times.
    EXPECT_NEAR(model.harmonicDbm(4, 5, 2, 128), -60 - 2 * 5.99, 0.05);
    EXPECT_NEAR(model.harmonicDbm(4, 5, 3, 128), -70 - 3 * 5.99, 0.05);
    // 50 m of cable: out n times, back sqrt(n) times 0.2 dB a metre.
    EXPECT_NEAR(model.harmonicDbm(1, 2, 2, 255), -60 - 10 * (2 + 1.41421), 0.01);
    EXPECT_NEAR(model.harmonicDbm(1, 2, 3, 255), -70 - 10 * (3 + 1.73205), 0.01);
    // No junction on the pair, or nothing transmitted: nothing comes back.
    EXPECT_LT(model.harmonicDbm(3, 6, 2, 255), -200);
    EXPECT_LT(model.harmonicDbm(4, 5, 2, 0), -200);
}

TEST(JunctionModel, ReadingsRiseOutOfTheNoiseFloor) {
    sim::LineModel line;
    load(line, "junction pair=4-5 distance=3 second=-60 third=-70\n");
    const sim::JunctionModel model(line);
    for (std::uint32_t seed = 0; seed < 50; ++seed) {
        // The floor alone reads 4 to 9.
        const unsigned floor = model.reading(3, 6, 2, 255, seed);
        EXPECT_GE(floor, 4u);
        EXPECT_LE(floor, 9u);
        // A response far below the floor leaves the floor; one far above it reads its own level.
        EXPECT_LE(model.reading(4, 5, 3, 8, seed), 10u);
        EXPECT_NEAR(model.reading(4, 5, 2, 255, seed), sim::JunctionModel::readingOf(-60 - 0.6 * 3.41421), 1.0);
    }
    // Readings grow with power, the 3rd faster than the 2nd.
    unsigned lastSecond = 0, lastThird = 0;
    for (int power : {128, 192, 255}) {
        const unsigned second = model.reading(4, 5, 2, static_cast<std::uint8_t>(power), 1);
        const unsigned third = model.reading(4, 5, 3, static_cast<std::uint8_t>(power), 1);
        EXPECT_GT(second, lastSecond);
        EXPECT_GT(third, lastThird);
        if (power > 128) {
            EXPECT_GT(third - lastThird, (second - lastSecond) * 5 / 4) << power;
        }
        lastSecond = second;
        lastThird = third;
    }
}

} // namespace
