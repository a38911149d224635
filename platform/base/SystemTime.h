#pragma once
// A calendar date and time of day to the millisecond, laid out like the device's SYSTEMTIME
// (eight 16-bit fields, 16 bytes little-endian when stored).

#include <cstddef>
#include <cstdint>

namespace plat {

struct SystemTime {
    std::uint16_t wYear = 0;
    std::uint16_t wMonth = 0;     // 1..12
    std::uint16_t wDayOfWeek = 0; // 0 = Sunday
    std::uint16_t wDay = 0;       // 1..31
    std::uint16_t wHour = 0;
    std::uint16_t wMinute = 0;
    std::uint16_t wSecond = 0;
    std::uint16_t wMilliseconds = 0;

    static constexpr std::size_t kBytes = 16;

    bool operator==(const SystemTime&) const = default;

    // Year 1601..30827, a real date, hours 0..23, minutes and seconds 0..59, milliseconds 0..999;
    // the day of the week is not checked (it is derived).
    bool isValid() const;
    // Milliseconds since 1970-01-01 00:00 of the same clock; false when the fields are not valid.
    bool toMilliseconds(std::int64_t& ms) const;
    // The date and time of a millisecond count, day of the week included.
    static SystemTime fromMilliseconds(std::int64_t ms);

    void pack(std::uint8_t* out) const;
    static SystemTime unpack(const std::uint8_t* in);

    static bool isLeapYear(int year);
    static int daysInMonth(int year, int month);
    // Days since 1970-01-01 of a proleptic Gregorian date.
    static std::int64_t daysFromCivil(int year, int month, int day);
    // 0 = Sunday.
    static int dayOfWeek(int year, int month, int day);
};

} // namespace plat
