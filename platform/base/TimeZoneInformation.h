#pragma once
// A time-zone rule laid out like the device's TIME_ZONE_INFORMATION. Biases are minutes with
// UTC = local time + bias. A transition date with wYear 0 is a yearly rule: month, day of the week,
// and in wDay the week of the month (1..4, 5 = the last); with wYear set it is that one date.
// A zone without daylight saving has wMonth 0 in its standard date.

#include "platform/base/SystemTime.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {

struct TimeZoneInformation {
    std::int32_t Bias = 0;
    std::string StandardName;
    SystemTime StandardDate;
    std::int32_t StandardBias = 0;
    std::string DaylightName;
    SystemTime DaylightDate;
    std::int32_t DaylightBias = 0;

    // The registry's "TZI" value: Bias, StandardBias, DaylightBias (32-bit each), StandardDate,
    // DaylightDate; 44 bytes, little-endian.
    static constexpr std::size_t kTziBytes = 44;
    std::array<std::uint8_t, kTziBytes> toTzi() const;
    // Takes the biases and dates from a TZI value; false (and nothing changed) unless size is 44.
    bool fromTzi(const std::uint8_t* data, std::size_t size);

    bool hasDaylightSaving() const { return StandardDate.wMonth != 0 && DaylightDate.wMonth != 0; }

    // The local date and time at which a transition rule takes effect in a year; false when the rule
    // names no date in that year or is malformed.
    static bool transitionInYear(const SystemTime& rule, int year, SystemTime& when);
    // Whether daylight time is in effect at a UTC instant (milliseconds since 1970).
    bool isDaylightAt(std::int64_t utcMs) const;
    // Minutes to add to local time for UTC at that instant: Bias plus the standard or daylight bias.
    std::int32_t totalBiasAt(std::int64_t utcMs) const;
    // The UTC instant of a local time; in the hour that occurs twice, standard time is taken, and a
    // local time skipped by the spring change is taken as standard time.
    std::int64_t localToUtc(std::int64_t localMs) const;
};

} // namespace plat
