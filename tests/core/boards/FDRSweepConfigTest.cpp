#include "core/boards/analog/FDRSweepConfig.h"

#include "core/util/AccessCodes.h"

#include "tests/core/boards/ModelTestSupport.h"

#include <vector>

#include <gtest/gtest.h>

TEST(FDRSweepConfig, NotifiesOnceOnlyWhenSomethingChanged) {
    FDRSweepConfig config;
    boards_test::CountingObserver counter;
    config.attach(&counter, 0, 0);
    EXPECT_EQ(config.setShort(1, 4, 1, 10), 0); // the defaults
    EXPECT_EQ(counter.count, 0);
    EXPECT_EQ(config.setLong(1, 1, 3, 11), 1); // only the dwell
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(config.getLong(), (FdrRangeSettings{1, 1, 3, 11}));
    EXPECT_EQ(config.getShort(), (FdrRangeSettings{1, 4, 1, 10}));
    config.detach(&counter);
}

TEST(FDRSweepConfigKeys, FiveKeySequenceAnswersOnlyOnCompletion) {
    FDRSweepConfig config;
    const std::vector<std::uint32_t> keys = {41, 41, 45, 45, 41};
    ASSERT_EQ(keys.size(), core::access::fdrSweepDetector().length());
    std::vector<int> answers;
    // A wrong key that is the first key restarts at position 1; then the full sequence completes.
    for (std::uint32_t k : {41u, 41u, 45u, 41u, 41u, 45u, 45u, 41u}) answers.push_back(config.onKey(k));
    EXPECT_EQ(answers, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 1}));
    // The settings themselves are untouched by keys.
    EXPECT_EQ(config.getShort(), (FdrRangeSettings{1, 4, 1, 10}));
}
