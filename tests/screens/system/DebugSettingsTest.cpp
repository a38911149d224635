/*
 * Checks two static rules of DebugSettings: when a pair of short and long sweep ranges may be
 * applied, and how a microcode string is parsed.
 */
#include "screens/system/DebugSettings.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(DebugSettings, SweepValidity) {
    struct Case {
        FdrRangeSettings shortRange, longRange;
        bool running, valid;
    };
    // The sweep's bound lies between 4,099 (valid) and 5,116 (refused); a running test refuses
    // even the defaults.
    const std::vector<Case> cases = {
        {{1, 4, 1, 10}, {1, 1, 3, 10}, false, true},  // defaults; 1 + 4 x 1023 = 4093
        {{1, 5, 1, 10}, {1, 1, 3, 10}, false, false}, // 1 + 5 x 1023 = 5116
        {{1, 2, 1, 10}, {1, 3, 3, 10}, false, false}, // Long step above Short step
        {{7, 4, 1, 10}, {1, 1, 3, 10}, false, true},  // 140k start: 4099
        {{1, 4, 1, 10}, {1, 1, 3, 10}, true, false},  // a test runs
    };
    for (const Case& c : cases)
        EXPECT_EQ(DebugSettings::sweepValid(c.shortRange, c.longRange, c.running), c.valid);
}

TEST(DebugSettings, MicrocodeIsReadStrictly) {
    EXPECT_EQ(DebugSettings::parseMicrocode("893"), 893u);
    EXPECT_EQ(DebugSettings::parseMicrocode("65535"), 65535u);
    // Refused: empty, zero, signs, stray characters, and values past 65535, including 4294967297,
    // whose low 32 bits are 1.
    for (const char* bad : {"", "0", "abc", "65536", "4294967297", "-1", " 12", "12x", "+5"})
        EXPECT_FALSE(DebugSettings::parseMicrocode(bad).has_value()) << bad;
}

} // namespace
