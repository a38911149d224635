/*
 * Converts between clock fields and the board's seven BCD bytes, ordered second, minute, hour,
 * weekday, day, month, year. encode checks ranges before writing anything. decode rejects bad
 * digits or impossible dates, and writes out only on success.
 */
#include "core/codecs/BcdClock.h"

namespace {

bool fromBcd(std::uint8_t byte, unsigned& value) {
    const unsigned high = byte >> 4, low = byte & 0x0Fu;
    // For example, 0x59 gives 59, and 0x5A is refused.
    if (high > 9 || low > 9) return false;
    value = high * 10 + low;
    return true;
}

} // namespace

bool BcdClock::encode(unsigned year, unsigned month, unsigned day, unsigned weekday, unsigned hour,
                      unsigned minute, unsigned second, std::uint8_t out[kBytes]) {
    // A weekday of 0 passes this check.
    if (year > 99 || month < 1 || month > 12 || day < 1 || weekday > 7 || hour > 23 || minute > 59 ||
        second > 59)
        return false;
    // A day the month does not have would come back from the board as a date nobody can set.
    if (static_cast<int>(day) >
        plat::SystemTime::daysInMonth(2000 + static_cast<int>(year), static_cast<int>(month)))
        return false;
    const unsigned fields[kBytes] = {second, minute, hour, weekday, day, month, year};
    for (std::size_t i = 0; i < kBytes; ++i)
        out[i] = toBcd(fields[i]);
    return true;
}

bool BcdClock::decode(const std::uint8_t in[kBytes], plat::SystemTime& out) {
    unsigned v[kBytes];
    for (std::size_t i = 0; i < kBytes; ++i)
        if (!fromBcd(in[i], v[i])) return false;
    // Valid digits out of range are replaced rather than refused: a second of 75 becomes 0, a day
    // of 0 becomes 1, and a month of 13 becomes 1.
    const unsigned second = v[0] >= 60 ? 0 : v[0];
    const unsigned minute = v[1] >= 60 ? 0 : v[1];
    const unsigned hour = v[2] >= 24 ? 0 : v[2];
    const unsigned day = v[4] < 1 || v[4] > 31 ? 1 : v[4];
    const unsigned month = v[5] < 1 || v[5] > 12 ? 1 : v[5];
    // v[3], the weekday, is never stored.
    const unsigned year = 2000 + v[6]; // two BCD digits are never above 99
    // Example: day 0x31 with month 0x02 is refused, and so is 29 February of 2023.
    if (static_cast<int>(day) >
        plat::SystemTime::daysInMonth(static_cast<int>(year), static_cast<int>(month)))
        return false;
    // The milliseconds and the weekday keep the defaults of a fresh SystemTime.
    plat::SystemTime t;
    t.wYear = static_cast<std::uint16_t>(year);
    t.wMonth = static_cast<std::uint16_t>(month);
    t.wDay = static_cast<std::uint16_t>(day);
    t.wHour = static_cast<std::uint16_t>(hour);
    t.wMinute = static_cast<std::uint16_t>(minute);
    t.wSecond = static_cast<std::uint16_t>(second);
    out = t;
    return true;
}
