#include "passes/common/PairRounds.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

struct Screen : PairRounds::Screen {
    std::uint16_t pair = 0x0405;
    std::uint8_t mode = PairRounds::kAllPairs;
    bool continuous = false;
    std::uint16_t testPair() const override { return pair; }
    void setTestPair(std::uint16_t p) override { pair = p; }
    std::uint8_t pairsMode() const override { return mode; }
    bool continuousMode() const override { return continuous; }
};

struct NeverStop : StopCheck {
    bool shouldStop(std::uint32_t) override { return false; }
};

TEST(PairRounds, APairsChoiceChangedMidRoundStartsARoundInTheNewChoice) {
    Screen screen;
    NeverStop stop;
    WireMap wires;
    BalancedPairs balanced;
    ASSERT_EQ(wires.setAvailableWires(0x0F, 0), 1); // wires 1-4: six pairs
    PairRounds rounds(screen, stop, wires, balanced);
    std::vector<std::pair<int, int>> measured;
    rounds.run([&](std::uint8_t a, std::uint8_t b) {
        measured.emplace_back(a, b);
        if (measured.size() == 2) screen.mode = PairRounds::kSinglePair; // the operator picks one pair
        return true;
    });
    // Two pairs of the first round, then one round of the single (last measured) pair; not continuous.
    ASSERT_EQ(measured.size(), 3u);
    EXPECT_EQ(measured[2], measured[1]);

    // Continuous on a single pair: rounds until a measurement fails; the hook runs between rounds.
    measured.clear();
    screen.continuous = true;
    int between = 0;
    rounds.run([&](std::uint8_t a, std::uint8_t b) {
        measured.emplace_back(a, b);
        return measured.size() < 4;
    }, [&] { return ++between > 0; });
    EXPECT_EQ(measured.size(), 4u);
    EXPECT_EQ(between, 3);

    // Balanced pairs without any: no measurement.
    measured.clear();
    screen.mode = PairRounds::kBalancedPairs;
    rounds.run([&](std::uint8_t a, std::uint8_t b) {
        measured.emplace_back(a, b);
        return true;
    });
    EXPECT_TRUE(measured.empty());
}

} // namespace
