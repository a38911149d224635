/*
 * Converts between calendar dates with times of day and signed millisecond counts from 1970-01-01,
 * and packs the eight 16-bit fields to and from 16 little-endian bytes. daysFromCivil and
 * fromMilliseconds are inverse day-count conversions that work in 400-year eras beginning on 1
 * March, and floorDiv keeps both right for dates before 1970. toMilliseconds converts only fields
 * that pass isValid, while fromMilliseconds and unpack check nothing.
 */
#include "platform/base/SystemTime.h"

namespace plat {

namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;

// Division that rounds toward minus infinity: floorDiv(-1, 400) is 0 - 1 = -1, where plain
// division gives 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

} // namespace

bool SystemTime::isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int SystemTime::daysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return kDays[month - 1] + (month == 2 && isLeapYear(year) ? 1 : 0);
}

std::int64_t SystemTime::daysFromCivil(int year, int month, int day) {
    // Counts from 1 March so that the leap day falls at the end of the counted year.
    const std::int64_t y = year - (month <= 2 ? 1 : 0);
    const std::int64_t era = floorDiv(y, 400);
    const std::int64_t yearOfEra = y - era * 400;
    // Day within the March-based year: March is month 0 and February is 11, and (153 * m + 2) / 5
    // gives each month's first day, so January gives (153 * 10 + 2) / 5 = 306.
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 146097 is the number of days in 400 years (400 * 365 + 97). For 1970-01-01: y = 1969, era 4,
    // yearOfEra 369, dayOfYear 306, dayOfEra 135080, and 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + dayOfEra - 719468;
}

int SystemTime::dayOfWeek(int year, int month, int day) {
    const std::int64_t days = daysFromCivil(year, month, day);
    // days % 7 is negative for dates before 1970; adding 7 brings it into 1..7 before the shift by
    // 4.
    return static_cast<int>(((days % 7) + 7 + 4) % 7); // 1970-01-01 was a Thursday
}

bool SystemTime::isValid() const {
    return wYear >= 1601 && wYear <= 30827 && wMonth >= 1 && wMonth <= 12 && wDay >= 1 &&
           wDay <= daysInMonth(wYear, wMonth) && wHour < 24 && wMinute < 60 && wSecond < 60 &&
           wMilliseconds < 1000;
}

bool SystemTime::toMilliseconds(std::int64_t& ms) const {
    if (!isValid()) return false;
    ms = daysFromCivil(wYear, wMonth, wDay) * kMsPerDay +
         ((static_cast<std::int64_t>(wHour) * 60 + wMinute) * 60 + wSecond) * 1000 + wMilliseconds;
    return true;
}

SystemTime SystemTime::fromMilliseconds(std::int64_t ms) {
    // floorDiv keeps the time of day non-negative: ms = -1 gives days = -1 and rest = 86399999,
    // which becomes 23:59:59.999 on the day before the epoch.
    const std::int64_t days = floorDiv(ms, kMsPerDay);
    std::int64_t rest = ms - days * kMsPerDay;
    // Civil date from a day count (the inverse of daysFromCivil).
    const std::int64_t z = days + 719468;
    const std::int64_t era = floorDiv(z, 146097);
    const std::int64_t dayOfEra = z - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    const std::int64_t day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);

    SystemTime t;
    t.wYear = static_cast<std::uint16_t>(year);
    t.wMonth = static_cast<std::uint16_t>(month);
    t.wDay = static_cast<std::uint16_t>(day);
    // Uses the same weekday formula as dayOfWeek, applied to the day count already at hand.
    t.wDayOfWeek = static_cast<std::uint16_t>(((days % 7) + 7 + 4) % 7);
    t.wMilliseconds = static_cast<std::uint16_t>(rest % 1000);
    rest /= 1000;
    t.wSecond = static_cast<std::uint16_t>(rest % 60);
    rest /= 60;
    t.wMinute = static_cast<std::uint16_t>(rest % 60);
    t.wHour = static_cast<std::uint16_t>(rest / 60);
    return t;
}

void SystemTime::pack(std::uint8_t* out) const {
    // The stored order follows the struct's field order, and field i occupies bytes 2i (low) and
    // 2i + 1 (high).
    const std::uint16_t fields[8] = {wYear, wMonth, wDayOfWeek, wDay, wHour, wMinute, wSecond, wMilliseconds};
    for (int i = 0; i < 8; ++i) {
        out[2 * i] = static_cast<std::uint8_t>(fields[i] & 0xFF);
        out[2 * i + 1] = static_cast<std::uint8_t>(fields[i] >> 8);
    }
}

SystemTime SystemTime::unpack(const std::uint8_t* in) {
    // No field is checked, so the result may fail isValid.
    auto field = [in](int i) { return static_cast<std::uint16_t>(in[2 * i] | (in[2 * i + 1] << 8)); };
    SystemTime t;
    t.wYear = field(0);
    t.wMonth = field(1);
    t.wDayOfWeek = field(2);
    t.wDay = field(3);
    t.wHour = field(4);
    t.wMinute = field(5);
    t.wSecond = field(6);
    t.wMilliseconds = field(7);
    return t;
}

} // namespace plat
