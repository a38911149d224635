/*
 * Checks the time-zone arithmetic and the device clock built on it. The helpers build SystemTime
 * values two ways: rule() fills a yearly transition rule whose wDay carries the week of the month,
 * and at() fills an absolute date; ms() turns one into milliseconds from 1970 and fails the test
 * when the date is invalid. A bias is the minutes added to local time to give UTC. The DeviceClock
 * tests feed it a host clock through a lambda and keep the clock's offset from that host in a
 * state file.
 */
#include "platform/base/DebugOutput.h"
#include "platform/base/DeviceClock.h"
#include "platform/base/TimeZoneInformation.h"

#include "tests/platform/base/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using namespace plat;

namespace {

// Weeks 1 to 4 pick that occurrence of dayOfWeek (0 is Sunday) in the month; week 5 means the last
// one, whether the month has four or five.
SystemTime rule(int month, int dayOfWeek, int week, int hour) {
    SystemTime t;
    t.wMonth = static_cast<std::uint16_t>(month);
    t.wDayOfWeek = static_cast<std::uint16_t>(dayOfWeek);
    t.wDay = static_cast<std::uint16_t>(week);
    t.wHour = static_cast<std::uint16_t>(hour);
    return t;
}

// An absolute date; used as a rule it has its year set and so names one date in that year only.
SystemTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    SystemTime t;
    t.wYear = static_cast<std::uint16_t>(y);
    t.wMonth = static_cast<std::uint16_t>(mo);
    t.wDay = static_cast<std::uint16_t>(d);
    t.wHour = static_cast<std::uint16_t>(h);
    t.wMinute = static_cast<std::uint16_t>(mi);
    t.wSecond = static_cast<std::uint16_t>(s);
    return t;
}

// EXPECT rather than ASSERT because this returns a value: an invalid date records a failure and
// yields 0.
std::int64_t ms(const SystemTime& t) {
    std::int64_t v = 0;
    EXPECT_TRUE(t.toMilliseconds(v));
    return v;
}

// 300 minutes behind UTC in winter and 300 − 60 = 240 in daylight time, from the second Sunday of
// March to the first Sunday of November, both at 02:00.
TimeZoneInformation eastern() {
    TimeZoneInformation tz;
    tz.Bias = 300;
    tz.DaylightBias = -60;
    tz.StandardDate = rule(11, 0, 1, 2);
    tz.DaylightDate = rule(3, 0, 2, 2);
    return tz;
}

// A negative bias puts the zone ahead of UTC; daylight starts in October and ends in April, so its
// span crosses the new year.
TimeZoneInformation sydney() {
    TimeZoneInformation tz;
    tz.Bias = -600;
    tz.DaylightBias = -60;
    tz.StandardDate = rule(4, 0, 1, 3);
    tz.DaylightDate = rule(10, 0, 1, 2);
    return tz;
}

} // namespace

TEST(TimeZoneRule, WeekOfMonthRulesGiveTheRightDates) {
    struct Case {
        SystemTime rule;
        int year;
        int month;
        int day;
    };
    // March 2024 has five Sundays, so week 5 gives the 31st; February 2023 has only four
    // Thursdays, so week 5 gives the 23rd.
    const Case cases[] = {
        {rule(3, 0, 2, 2), 2024, 3, 10},  // second Sunday of March
        {rule(11, 0, 1, 2), 2024, 11, 3}, // first Sunday of November
        {rule(3, 0, 5, 1), 2024, 3, 31},  // last Sunday of March, which is the 31st
        {rule(10, 0, 5, 3), 2024, 10, 27}, {rule(3, 0, 5, 1), 2026, 3, 29},
        {rule(2, 4, 5, 0), 2024, 2, 29}, // last Thursday of a leap February
        {rule(2, 4, 5, 0), 2023, 2, 23},   {rule(9, 0, 5, 2), 2026, 9, 27},
        {rule(4, 0, 1, 3), 2026, 4, 5},    {rule(3, 0, 2, 2), 2007, 3, 11},
    };
    for (const Case& c : cases) {
        SystemTime when;
        ASSERT_TRUE(TimeZoneInformation::transitionInYear(c.rule, c.year, when)) << c.year << "-" << c.month;
        EXPECT_EQ(when.wYear, c.year);
        EXPECT_EQ(when.wMonth, c.month);
        EXPECT_EQ(when.wDay, c.day) << c.year << "-" << c.month;
        EXPECT_EQ(when.wDayOfWeek, c.rule.wDayOfWeek);
        EXPECT_EQ(when.wHour, c.rule.wHour);
    }
    SystemTime when;
    // Week 6, and months outside 1 to 12, have no date in any year and are refused.
    EXPECT_FALSE(TimeZoneInformation::transitionInYear(rule(3, 0, 6, 2), 2024, when));
    EXPECT_FALSE(TimeZoneInformation::transitionInYear(rule(13, 0, 1, 2), 2024, when));
    EXPECT_FALSE(TimeZoneInformation::transitionInYear(rule(0, 0, 1, 2), 2024, when));
    // An absolute date applies to its own year only.
    SystemTime fixed = at(2025, 4, 6, 3);
    EXPECT_TRUE(TimeZoneInformation::transitionInYear(fixed, 2025, when));
    EXPECT_EQ(when.wDay, 6);
    EXPECT_FALSE(TimeZoneInformation::transitionInYear(fixed, 2026, when));
}

TEST(TimeZoneRule, DaylightSavingAroundTheTransitions) {
    const TimeZoneInformation ny = eastern();
    // 2024: daylight from 10 March 07:00 UTC to 3 November 06:00 UTC.
    EXPECT_FALSE(ny.isDaylightAt(ms(at(2024, 3, 10, 6, 59, 59))));
    EXPECT_TRUE(ny.isDaylightAt(ms(at(2024, 3, 10, 7))));
    EXPECT_TRUE(ny.isDaylightAt(ms(at(2024, 11, 3, 5, 59, 59))));
    EXPECT_FALSE(ny.isDaylightAt(ms(at(2024, 11, 3, 6))));
    // Summer bias is Bias plus DaylightBias: 300 + (−60) = 240.
    EXPECT_EQ(ny.totalBiasAt(ms(at(2024, 7, 1))), 240);
    EXPECT_EQ(ny.totalBiasAt(ms(at(2024, 1, 1))), 300);

    // Southern hemisphere: daylight across the new year.
    const TimeZoneInformation syd = sydney();
    EXPECT_TRUE(syd.isDaylightAt(ms(at(2024, 1, 15))));
    EXPECT_FALSE(syd.isDaylightAt(ms(at(2024, 7, 15))));
    // Ends 7 April 2024 03:00 daylight = 6 April 16:00 UTC; begins 6 October 02:00 standard = 5 October 16:00
    // UTC.
    EXPECT_TRUE(syd.isDaylightAt(ms(at(2024, 4, 6, 15, 59, 59))));
    EXPECT_FALSE(syd.isDaylightAt(ms(at(2024, 4, 6, 16))));
    EXPECT_FALSE(syd.isDaylightAt(ms(at(2024, 10, 5, 15, 59, 59))));
    EXPECT_TRUE(syd.isDaylightAt(ms(at(2024, 10, 5, 16))));

    // With both rules left at their defaults the zone never enters daylight time and keeps its
    // base bias.
    TimeZoneInformation tokyo;
    tokyo.Bias = -540;
    EXPECT_FALSE(tokyo.isDaylightAt(ms(at(2024, 7, 1))));
    EXPECT_EQ(tokyo.totalBiasAt(ms(at(2024, 7, 1))), -540);

    // Local to UTC: the repeated autumn hour is read as standard time.
    EXPECT_EQ(ny.localToUtc(ms(at(2024, 7, 1, 12))), ms(at(2024, 7, 1, 16)));
    // 01:30 on 3 November happens twice locally; it converts with the standard bias, 01:30 + 5 h =
    // 06:30 UTC, not the daylight 05:30.
    EXPECT_EQ(ny.localToUtc(ms(at(2024, 11, 3, 1, 30))), ms(at(2024, 11, 3, 6, 30)));
}

TEST(TimeZoneRule, TziRoundTripsIn44LittleEndianBytes) {
    const TimeZoneInformation ny = eastern();
    // Three 32-bit little-endian bias words, DaylightBias the third at offset 8, precede
    // StandardDate at 12 and DaylightDate at 28, each 16 bytes of 16-bit fields: 12 + 16 + 16 =
    // 44.
    const auto tzi = ny.toTzi();
    ASSERT_EQ(tzi.size(), 44u);
    EXPECT_EQ(tzi[0], 0x2C); // 300
    EXPECT_EQ(tzi[1], 0x01);
    // −60 in two's complement is 0xFFFFFFC4, stored low byte first.
    EXPECT_EQ(tzi[8], 0xC4); // -60
    EXPECT_EQ(tzi[11], 0xFF);
    // Offset 14 is StandardDate's second field, its month, after the year at 12.
    EXPECT_EQ(tzi[14], 11); // standard date's month
    EXPECT_EQ(tzi[12 + 16 + 2], 3);
    TimeZoneInformation back;
    ASSERT_TRUE(back.fromTzi(tzi.data(), tzi.size()));
    EXPECT_EQ(back.Bias, 300);
    EXPECT_EQ(back.DaylightBias, -60);
    EXPECT_EQ(back.StandardDate, ny.StandardDate);
    EXPECT_EQ(back.DaylightDate, ny.DaylightDate);
    EXPECT_FALSE(back.fromTzi(tzi.data(), 43));
}

TEST(SystemTimeFields, ConversionsAndValidity) {
    // The expected fields run year, month, day of week, day, hour, minute, second, milliseconds;
    // 29 February 2024 is a Thursday, 4 counting Sunday as 0.
    const SystemTime t = SystemTime::fromMilliseconds(ms(at(2024, 2, 29, 23, 59, 58)) + 999);
    EXPECT_EQ(t, (SystemTime{2024, 2, 4, 29, 23, 59, 58, 999}));
    // One millisecond before 1970 is the last millisecond of 1969, a Wednesday (3), so negative
    // inputs count back.
    EXPECT_EQ(SystemTime::fromMilliseconds(-1), (SystemTime{1969, 12, 3, 31, 23, 59, 59, 999}));
    std::int64_t v = 0;
    // 29 February in a non-leap year, month 13 and hour 24 each fail conversion.
    EXPECT_FALSE(at(2023, 2, 29).toMilliseconds(v));
    EXPECT_FALSE(at(2024, 13, 1).toMilliseconds(v));
    EXPECT_FALSE(at(2024, 1, 1, 24).toMilliseconds(v));
}

TEST(DeviceClockOffset, SettingTheTimeMovesOnlyTheOffsetAndPersists) {
    testing_support::TempDir dir;
    const auto state = dir.path() / "clock";
    // The lambdas read this variable by reference, so moving it moves the host's time.
    std::int64_t host = ms(at(2024, 1, 10, 12));
    DeviceClock clock;
    clock.setHostClock([&] { return host; });
    ASSERT_TRUE(clock.setStateFile(state));
    clock.setTimeZone(eastern());

    EXPECT_EQ(clock.getSystemTime(), SystemTime::fromMilliseconds(host));
    // 12:00 UTC in January is standard time: 12 − 5 = 07 local.
    EXPECT_EQ(clock.getLocalTime().wHour, 7);
    EXPECT_EQ(clock.getTimeZoneId(), DeviceClock::TIME_ZONE_ID_STANDARD);

    // The operator sets 4 July 09:30 local (daylight time): UTC 13:30.
    ASSERT_TRUE(clock.setLocalTime(at(2024, 7, 4, 9, 30)));
    EXPECT_EQ(clock.getSystemTime(), SystemTime::fromMilliseconds(ms(at(2024, 7, 4, 13, 30))));
    EXPECT_EQ(clock.getLocalTime(), SystemTime::fromMilliseconds(ms(at(2024, 7, 4, 9, 30))));
    EXPECT_EQ(clock.getTimeZoneId(), DeviceClock::TIME_ZONE_ID_DAYLIGHT);
    host += 60'000; // and the device clock runs with the host's
    EXPECT_EQ(clock.getLocalTime().wMinute, 31);
    EXPECT_FALSE(clock.setLocalTime(at(2024, 2, 30)));

    // A second clock reading the same state file recovers the same offset, so the device's time
    // survives a restart.
    DeviceClock restarted;
    restarted.setHostClock([&] { return host; });
    ASSERT_TRUE(restarted.setStateFile(state));
    EXPECT_EQ(restarted.offsetMs(), clock.offsetMs());
    EXPECT_EQ(restarted.getSystemTime(), clock.getSystemTime());

    // Text that is not a whole number makes setStateFile fail and leaves the offset at 0.
    std::ofstream(dir.path() / "bad") << "12x";
    DeviceClock damaged;
    EXPECT_FALSE(damaged.setStateFile(dir.path() / "bad"));
    EXPECT_EQ(damaged.offsetMs(), 0);
}

// A kept offset that would put the device's time outside the years a SystemTime holds (or overflow the
// sum with the host's time) is ignored with a log line: the device shows the host's time.
TEST(DeviceClockOffset, AnOffsetOutOfRangeIsIgnoredWithALogLine) {
    testing_support::TempDir dir;
    const std::int64_t host = ms(at(2024, 1, 10, 12));
    // The largest offset kept: host plus it lands on the last millisecond of 31 December 30827.
    const std::int64_t toLast = ms(at(30827, 12, 31, 23, 59, 59)) + 999 - host;
    // The smallest offset kept: host plus it lands exactly on 1 January 1601 00:00.
    const std::int64_t toFirst = ms(at(1601, 1, 1)) - host;
    std::string log;
    plat::DebugOutput::setSink([&](std::string_view s) { log += s; });
    const struct {
        std::string text;
        bool kept;
    } cases[] = {
        {"9223372036854775000", false},       {"-9223372036854775000", false},
        {"-9223372036854775808", false},      {std::to_string(toLast + 1), false},
        {std::to_string(toFirst - 1), false}, {std::to_string(toLast), true},
        {std::to_string(toFirst), true},      {"-3600000", true},
    };
    // Each case rewrites the file and starts a fresh clock, so no offset carries over from the
    // case before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::ofstream(dir.path() / "clock") << c.text << "\n";
        log.clear();
        DeviceClock clock;
        clock.setHostClock([&] { return host; });
        // The three huge values overflow or leave the range once host is added, and toLast + 1 and
        // toFirst − 1 fall one millisecond outside it.
        EXPECT_EQ(clock.setStateFile(dir.path() / "clock"), c.kept);
        EXPECT_EQ(clock.offsetMs(), c.kept ? std::stoll(c.text) : 0);
        // The log line appears exactly for the refused cases.
        EXPECT_EQ(log.find("out of range") != std::string::npos, !c.kept) << log;
        // Whatever the file held, the time reported is a valid SystemTime.
        EXPECT_TRUE(clock.getSystemTime().isValid());
    }
    plat::DebugOutput::resetSink();
}
