/*
 * Serializes the biases and transition dates to the 44-byte TZI layout and back, and turns yearly
 * transition rules into answers about daylight time. isDaylightAt finds the year from the instant
 * in local standard time, asks transitionInYear for both local transition times, and moves each
 * one to UTC by the bias in force just before it. totalBiasAt and localToUtc build on that answer.
 */
#include "platform/base/TimeZoneInformation.h"

namespace plat {

namespace {

void putLong(std::uint8_t* out, std::int32_t value) {
    // Casting to unsigned gives two's-complement bytes, so negative biases round-trip through
    // getLong.
    const auto u = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<std::uint8_t>(u >> (8 * i));
}

std::int32_t getLong(const std::uint8_t* in) {
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= static_cast<std::uint32_t>(in[i]) << (8 * i);
    return static_cast<std::int32_t>(u);
}

constexpr std::int64_t kMsPerMinute = 60'000;

} // namespace

std::array<std::uint8_t, TimeZoneInformation::kTziBytes> TimeZoneInformation::toTzi() const {
    std::array<std::uint8_t, kTziBytes> out{};
    putLong(&out[0], Bias);
    putLong(&out[4], StandardBias);
    putLong(&out[8], DaylightBias);
    StandardDate.pack(&out[12]);
    // The biases sit at offsets 0, 4 and 8 and the two 16-byte dates at 12 and 28, ending at byte
    // 44.
    DaylightDate.pack(&out[12 + SystemTime::kBytes]);
    return out;
}

bool TimeZoneInformation::fromTzi(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr || size != kTziBytes) return false;
    Bias = getLong(&data[0]);
    StandardBias = getLong(&data[4]);
    DaylightBias = getLong(&data[8]);
    StandardDate = SystemTime::unpack(&data[12]);
    DaylightDate = SystemTime::unpack(&data[12 + SystemTime::kBytes]);
    return true;
}

bool TimeZoneInformation::transitionInYear(const SystemTime& rule, int year, SystemTime& when) {
    if (rule.wMonth < 1 || rule.wMonth > 12 || rule.wHour > 23 || rule.wMinute > 59 || rule.wSecond > 59 ||
        rule.wMilliseconds > 999)
        return false;
    SystemTime t = rule;
    t.wYear = static_cast<std::uint16_t>(year);
    if (rule.wYear != 0) {
        if (rule.wYear != year || rule.wDay < 1 || rule.wDay > SystemTime::daysInMonth(year, rule.wMonth))
            return false;
    } else {
        if (rule.wDay < 1 || rule.wDay > 5 || rule.wDayOfWeek > 6) return false;
        const int first = SystemTime::dayOfWeek(year, rule.wMonth, 1);
        // The first matching weekday plus whole weeks: with the 1st a Friday (5), Sunday (0) in
        // week 5 gives 1 + 2 + 28 = 31, which fits a 31-day month; in a month whose 1st is a
        // Tuesday it gives 34, which is stepped back to 27.
        int day = 1 + (rule.wDayOfWeek - first + 7) % 7 + 7 * (rule.wDay - 1);
        while (day > SystemTime::daysInMonth(year, rule.wMonth))
            day -= 7; // week 5 means the last such day of the month
        t.wDay = static_cast<std::uint16_t>(day);
    }
    // The weekday is recomputed, so the weekday stored in a fixed-date rule is ignored.
    t.wDayOfWeek = static_cast<std::uint16_t>(SystemTime::dayOfWeek(year, t.wMonth, t.wDay));
    when = t;
    return true;
}

bool TimeZoneInformation::isDaylightAt(std::int64_t utcMs) const {
    if (!hasDaylightSaving()) return false;
    const std::int64_t standardLocal = utcMs - (Bias + StandardBias) * kMsPerMinute;
    const int year = SystemTime::fromMilliseconds(standardLocal).wYear;
    SystemTime daylightStart, standardStart;
    std::int64_t startMs = 0, endMs = 0;
    if (!transitionInYear(DaylightDate, year, daylightStart) ||
        !transitionInYear(StandardDate, year, standardStart) || !daylightStart.toMilliseconds(startMs) ||
        !standardStart.toMilliseconds(endMs))
        return false;
    // Daylight time begins at a local standard time and ends at a local daylight time.
    startMs += (Bias + StandardBias) * kMsPerMinute;
    // With Bias 0 and DaylightBias -60, a change back at local daylight 02:00 lands at UTC 01:00.
    endMs += (Bias + DaylightBias) * kMsPerMinute;
    if (startMs < endMs) return utcMs >= startMs && utcMs < endMs;
    return !(utcMs >= endMs && utcMs < startMs); // southern hemisphere: daylight across the new year
}

std::int32_t TimeZoneInformation::totalBiasAt(std::int64_t utcMs) const {
    return Bias + (isDaylightAt(utcMs) ? DaylightBias : StandardBias);
}

std::int64_t TimeZoneInformation::localToUtc(std::int64_t localMs) const {
    const std::int64_t asStandard = localMs + (Bias + StandardBias) * kMsPerMinute;
    // With Bias 0, StandardBias 0 and DaylightBias -60: local 01:30 in the repeated hour, read as
    // standard, is UTC 01:30, already past the change, so it is returned here. Local 02:30 in the
    // skipped hour is daylight when read as standard, but UTC 01:30 read as daylight is not, so
    // standard is returned. A summer 12:00 passes both checks and gives UTC 11:00.
    if (!isDaylightAt(asStandard)) return asStandard;
    const std::int64_t asDaylight = localMs + (Bias + DaylightBias) * kMsPerMinute;
    return isDaylightAt(asDaylight) ? asDaylight : asStandard;
}

} // namespace plat
