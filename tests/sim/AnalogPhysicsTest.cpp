#include "sim/AnalogPhysics.h"
#include "sim/FdrBridge.h"

#include <cmath>

#include <gtest/gtest.h>

#include <algorithm>

using sim::AnalogPhysics;

TEST(AnalogPhysics, DmmWordsOfTheDefaultLine) {
    struct {
        std::uint8_t function, range;
        double value;
        bool plusHW;
        std::uint8_t generation;
        std::uint16_t raw;
        bool negative;
    } cases[] = {
        {AnalogPhysics::VDC, 3, -48.0, false, 1, 4800, true},
        {AnalogPhysics::VDC, 2, -48.0, false, 1, 44000, false}, // over range carries no sign
        {AnalogPhysics::VDC, 1, -48.0, false, 1, 44000, false},
        {AnalogPhysics::VDC, 1, 0.002, false, 1, 20, false},
        {AnalogPhysics::VAC, 3, 90.0, false, 1, 9000, false},
        {AnalogPhysics::RES, 5, 25e6, false, 1, 25000, false},
        {AnalogPhysics::RES, 4, 25e6, false, 1, 42000, false},
        {AnalogPhysics::RES, 0, 12.5, false, 1, 1250, false},
        {AnalogPhysics::RES, 5, 1e9, false, 1, 42000, false},
        {AnalogPhysics::CAP, 0, 5.2e-9, false, 1, 42000, false},
        {AnalogPhysics::CAP, 1, 5.2e-9, false, 1, 5200, false},
        {AnalogPhysics::CAP, 4, 5.2e-9, false, 1, 5, false},
        {AnalogPhysics::CAP, 4, 50e-6, false, 1, 40000, false},
        {AnalogPhysics::CAP, 4, 10e-6, false, 0, 2000, false},
        {AnalogPhysics::CAP, 4, 50e-6, false, 0, 8000, false},
        {AnalogPhysics::IDC, 1, -0.025, false, 1, 975, true},
        {AnalogPhysics::IDC, 1, 0.028, true, 1, 109, false},
        {AnalogPhysics::IAC, 1, 0.5, false, 1, 19500, false},
        {AnalogPhysics::IAC, 1, 2.0, false, 1, 44000, false},
    };
    for (const auto& c : cases) {
        const auto w = AnalogPhysics::dmmWord(c.function, c.range, c.value, c.plusHW, c.generation);
        EXPECT_EQ(w.raw, c.raw) << int(c.function) << " " << int(c.range) << " " << c.value;
        EXPECT_EQ(w.negative, c.negative) << int(c.function) << " " << int(c.range) << " " << c.value;
    }
}

TEST(AnalogPhysics, FdrSamples) {
    // 5 nF at 100 kHz against 100 ohms: the bytes (210, 71).
    const auto g = AnalogPhysics::capacitorGamma(5e-9, 100e3);
    EXPECT_EQ(AnalogPhysics::sampleByte(g.real()), 210);
    EXPECT_EQ(AnalogPhysics::sampleByte(g.imag()), 71);
    EXPECT_EQ(AnalogPhysics::sampleByte(5.0), 255);
    EXPECT_EQ(AnalogPhysics::sampleByte(-5.0), 0);
    EXPECT_DOUBLE_EQ(AnalogPhysics::pointHertz(1, 4, 1), 100e3);
    // A matched line without echoes reflects nothing; 180 ohms about 0.29.
    EXPECT_NEAR(std::abs(AnalogPhysics::lineGamma(1e6, 100, {})), 0.0, 1e-12);
    EXPECT_NEAR(AnalogPhysics::lineGamma(1e6, 180, {}).real(), 0.2857, 1e-4);
    // An echo 100 m away at 1 MHz: 200 m of cable at 10 dB/km, 2 dB down.
    EXPECT_NEAR(std::abs(AnalogPhysics::lineGamma(1e6, 100, {{100, 0.4}})), 0.4 * std::pow(10.0, -0.1), 1e-12);
}

TEST(AnalogPhysics, CableLossGrowsWithFrequencyAndDistance) {
    EXPECT_DOUBLE_EQ(AnalogPhysics::echoLoss(0.0, 100), 1.0);
    EXPECT_DOUBLE_EQ(AnalogPhysics::echoLoss(1e6, 0.0), 1.0);
    // Four times the frequency: twice the decibels; twice the distance: twice the decibels.
    const auto db = [](double hz, double m) { return -20.0 * std::log10(AnalogPhysics::echoLoss(hz, m)); };
    EXPECT_NEAR(db(1e6, 100), 2.0, 1e-9);
    EXPECT_NEAR(db(4e6, 100), 4.0, 1e-9);
    EXPECT_NEAR(db(1e6, 200), 4.0, 1e-9);
    // An end 1,300 m away is almost gone above 1 MHz, so its fold-back in a sweep with 80 kHz between
    // points is no full-strength echo.
    EXPECT_LT(AnalogPhysics::echoLoss(1e6, 1300), 0.06);
    EXPECT_GT(AnalogPhysics::echoLoss(20e3, 30), 0.95);
}

TEST(AnalogPhysics, FactoryCalibrationBlocksAreTheBridgeReadingTheStandards) {
    // Blocks in pairs (real, imaginary): open, short, load; Short range 0-5, Long range 6-11.
    const double gamma[3] = {1.0, -1.0, 0.0};
    for (std::uint8_t i = 0; i < 12; ++i) {
        const auto block = AnalogPhysics::factoryCalibrationBlock(i);
        ASSERT_EQ(block.size(), 1024u);
        EXPECT_NE(block.front(), 0xFF) << "the host takes a block starting 0xFF for a missing one";
        const unsigned step = i < 6 ? 4 : 1;
        for (unsigned k : {0u, 1u, 511u, 1023u}) {
            const auto m = sim::FdrBridge::reading(gamma[(i % 6) / 2], AnalogPhysics::pointHertz(1, step, k));
            const double part = i % 2 == 0 ? m.real() : m.imag();
            EXPECT_NEAR((block[k] - 128.0) / 100.0, part, 0.0051) << int(i) << " " << k;
        }
    }
    // A real bridge: the load does not read 0 and the open's reading turns with frequency.
    EXPECT_GT(std::abs(sim::FdrBridge::leakage(1e6)), 0.02);
    const auto open = AnalogPhysics::factoryCalibrationBlock(0);
    EXPECT_GT(*std::max_element(open.begin(), open.end()) - *std::min_element(open.begin(), open.end()), 150);
}
