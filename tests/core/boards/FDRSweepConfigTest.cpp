#include "core/boards/analog/FDRSweepConfig.h"

#include <gtest/gtest.h>

namespace {
struct Counter : Observer {
    int calls = 0;
    void update(std::int32_t) override { ++calls; }
};
} // namespace

TEST(FDRSweepConfig, NotifiesOnceOnlyWhenSomethingChanged) {
    FDRSweepConfig config;
    Counter counter;
    config.attach(&counter, 0, 0);
    EXPECT_EQ(config.setShort(1, 4, 1, 10), 0); // the defaults
    EXPECT_EQ(counter.calls, 0);
    EXPECT_EQ(config.setLong(1, 1, 3, 11), 1); // only the dwell
    EXPECT_EQ(counter.calls, 1);
    EXPECT_EQ(config.getLong(), (FdrRangeSettings{1, 1, 3, 11}));
    EXPECT_EQ(config.getShort(), (FdrRangeSettings{1, 4, 1, 10}));
    config.detach(&counter);
}
