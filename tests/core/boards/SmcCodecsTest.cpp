/*
 * Tests three small decoders used with the SMC board. BcdClock turns seven BCD bytes into a
 * SystemTime and back. BatteryLevelFilter holds back sudden level jumps until readings settle.
 * KnobAccumulator sums knob steps and posts at most one message until the sum is taken.
 */
#include "core/codecs/BatteryLevelFilter.h"
#include "core/codecs/BcdClock.h"
#include "core/boards/smc/KnobAccumulator.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct ClockCase {
    std::vector<std::uint8_t> bytes; // sec, min, hour, weekday, day, month, year
    bool ok;
    plat::SystemTime expected;
};

// Only the date and time fields are set, which are the ones the tests compare.
plat::SystemTime at(int y, int mo, int d, int h, int mi, int s) {
    plat::SystemTime t;
    t.wYear = static_cast<std::uint16_t>(y);
    t.wMonth = static_cast<std::uint16_t>(mo);
    t.wDay = static_cast<std::uint16_t>(d);
    t.wHour = static_cast<std::uint16_t>(h);
    t.wMinute = static_cast<std::uint16_t>(mi);
    t.wSecond = static_cast<std::uint16_t>(s);
    return t;
}

TEST(BcdClock, DecodesBoardTimes) {
    // The year byte counts from 2000 (0x26 is 2026). A nibble above 9 in any field, the weekday
    // included, refuses the whole record. Out-of-range hours, minutes, seconds, days and months
    // read as 0 or 1 instead. A date that does not exist in its month, such as 29 February 2023 or
    // 31 April, is refused; 29 February 2024 is accepted.
    const std::vector<ClockCase> cases = {
        {{0x45, 0x30, 0x12, 0x03, 0x15, 0x06, 0x26}, true, at(2026, 6, 15, 12, 30, 45)},
        {{0x59, 0x59, 0x23, 0x07, 0x31, 0x12, 0x99}, true, at(2099, 12, 31, 23, 59, 59)},
        {{0x00, 0x00, 0x25, 0x01, 0x01, 0x01, 0x00}, true, at(2000, 1, 1, 0, 0, 0)},  // hour 25 reads 0
        {{0x60, 0x61, 0x24, 0x00, 0x00, 0x00, 0x24}, true, at(2024, 1, 1, 0, 0, 0)},  // out of range fields
        {{0x00, 0x00, 0x00, 0x09, 0x32, 0x13, 0x24}, true, at(2024, 1, 1, 0, 0, 0)},  // day 32, month 13
        {{0x00, 0x00, 0x00, 0x01, 0x29, 0x02, 0x24}, true, at(2024, 2, 29, 0, 0, 0)}, // leap day
        {{0x0A, 0x00, 0x00, 0x01, 0x01, 0x01, 0x24}, false, {}},                      // digit 10
        {{0x00, 0xA0, 0x00, 0x01, 0x01, 0x01, 0x24}, false, {}},
        {{0x00, 0x00, 0x00, 0x01, 0x01, 0x01, 0xF9}, false, {}},
        {{0x00, 0x00, 0x00, 0x0F, 0x01, 0x01, 0x24}, false, {}}, // weekday digit too
        {{0x00, 0x00, 0x00, 0x01, 0x29, 0x02, 0x23}, false, {}}, // 29 Feb, common year
        {{0x00, 0x00, 0x00, 0x01, 0x31, 0x04, 0x26}, false, {}}, // 31 April
    };
    for (const auto& c : cases) {
        // Starting from a distinct time shows that a refused record leaves the output untouched.
        plat::SystemTime t = at(1999, 9, 9, 9, 9, 9);
        const plat::SystemTime before = t;
        EXPECT_EQ(BcdClock::decode(c.bytes.data(), t), c.ok) << testing::PrintToString(c.bytes);
        EXPECT_EQ(t, c.ok ? c.expected : before) << testing::PrintToString(c.bytes);
    }
}

TEST(BcdClock, EncodesAndRefusesFieldsOutOfRange) {
    std::uint8_t out[7] = {};
    // Arguments run year, month, day, weekday, hour, minute, second, but the bytes come out in
    // wire order: second, minute, hour, weekday, day, month, year.
    ASSERT_TRUE(BcdClock::encode(26, 6, 15, 2, 12, 30, 45, out));
    EXPECT_EQ(std::vector<std::uint8_t>(out, out + 7),
              (std::vector<std::uint8_t>{0x45, 0x30, 0x12, 0x02, 0x15, 0x06, 0x26}));
    plat::SystemTime t;
    ASSERT_TRUE(BcdClock::decode(out, t));
    EXPECT_EQ(t, at(2026, 6, 15, 12, 30, 45));

    struct Bad {
        unsigned y, mo, d, wd, h, mi, s;
    };
    // encode refuses every field decode would tolerate out of range: year 100, month 0 or 13, day
    // 0 or 32, 29 February in a common year, hour 24, minute 60 and second 60. The first byte is
    // checked to show that a refused call writes nothing.
    for (const Bad& b :
         {Bad{100, 1, 1, 1, 0, 0, 0}, Bad{26, 0, 1, 1, 0, 0, 0}, Bad{26, 13, 1, 1, 0, 0, 0},
          Bad{26, 1, 0, 1, 0, 0, 0}, Bad{26, 1, 32, 1, 0, 0, 0}, Bad{26, 2, 29, 1, 0, 0, 0},
          Bad{26, 1, 1, 1, 24, 0, 0}, Bad{26, 1, 1, 1, 0, 60, 0}, Bad{26, 1, 1, 1, 0, 0, 60}}) {
        std::uint8_t keep[7] = {1, 2, 3, 4, 5, 6, 7};
        EXPECT_FALSE(BcdClock::encode(b.y, b.mo, b.d, b.wd, b.h, b.mi, b.s, keep))
            << b.y << "-" << b.mo << "-" << b.d;
        EXPECT_EQ(keep[0], 1);
    }
}

TEST(BatteryLevelFilter, TakesJumpsOnTheThirdCloseReading) {
    struct Case {
        std::vector<std::uint8_t> readings;
        std::vector<std::uint8_t> stored;
    };
    // The first reading is taken as it is. A reading within 3 of the stored level is taken at
    // once, and so are the low levels 1 and 2. A bigger jump is taken only on the third reading of
    // a run in which each reading is close to the one before. A gap such as 21 to 80 or 20 to 25
    // starts the run again.
    const std::vector<Case> cases = {
        {{50, 20, 21, 22}, {50, 50, 50, 22}},
        {{50, 52, 49, 53}, {50, 52, 49, 49}}, // within 3 of the anchor at once; 53 is 4 from 49
        {{50, 1, 2, 60}, {50, 1, 2, 2}},      // low levels at once
        // A reading that does not follow the one before restarts the count: 80, 81 are not enough.
        {{50, 20, 21, 80, 81, 82}, {50, 50, 50, 50, 50, 82}},
        {{50, 20, 25, 26, 27}, {50, 50, 50, 50, 27}},
    };
    for (const auto& c : cases) {
        BatteryLevelFilter f;
        std::vector<std::uint8_t> stored;
        for (auto r : c.readings) {
            f.apply(r);
            stored.push_back(f.level());
        }
        EXPECT_EQ(stored, c.stored) << testing::PrintToString(c.readings);
    }
}

TEST(KnobAccumulator, PostsOnceUntilTakenAndNeverStrandsSteps) {
    KnobAccumulator knob;
    std::vector<std::int32_t> posted;
    bool windowExists = false;
    // Returning false stands for a failed post; the steps stay in the accumulator.
    const KnobAccumulator::Poster post = [&](std::int32_t step) {
        if (!windowExists) return false;
        posted.push_back(step);
        return true;
    };
    // The steps are kept, so the next report can post them once a window exists.
    knob.add(-16, post); // no main window yet: kept, not posted
    EXPECT_TRUE(posted.empty());
    windowExists = true;
    knob.add(static_cast<std::int8_t>(0xF0), post); // -16: the accumulator grows by 16
    ASSERT_EQ(posted, std::vector<std::int32_t>{-16});
    knob.add(80, post); // a message is outstanding: no second one
    EXPECT_EQ(posted.size(), 1u);
    // takeSteps returns each report with its sign reversed, 16 + 16 - 80 = -48, and clears the
    // sum, so the next add may post.
    EXPECT_EQ(knob.takeSteps(), 16 + 16 - 80);
    knob.add(80, post);
    EXPECT_EQ(posted.back(), 32); // clamped
    knob.add(-80, post);          // back to zero, message still outstanding
    EXPECT_EQ(knob.takeSteps(), 0);
    // A takeSteps that returns 0 still re-arms posting, so this one-step report posts the third
    // message.
    knob.add(1, post); // after a take the next report posts again
    EXPECT_EQ(posted.size(), 3u);
    EXPECT_EQ(knob.takeSteps(), -1);
}

} // namespace
