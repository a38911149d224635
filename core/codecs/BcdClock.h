#pragma once
// The SMC board's clock bytes: seven packed-BCD fields in the order second, minute, hour, weekday, day,
// month, year (two digits, 2000-2099).

#include "platform/base/SystemTime.h"

#include <cstdint>

class BcdClock {
public:
    static constexpr std::size_t kBytes = 7;

    static std::uint8_t toBcd(unsigned value) {
        return static_cast<std::uint8_t>(((value / 10) % 10) << 4 | (value % 10));
    }

    // False (nothing written) unless year <= 99, month 1-12, weekday 0-7, hour <= 23, minute and second
    // <= 59 and the day exists in that month of 2000 + year.
    static bool encode(unsigned year, unsigned month, unsigned day, unsigned weekday, unsigned hour,
                       unsigned minute, unsigned second, std::uint8_t out[kBytes]);

    // A board time: a nibble above 9 refuses the reply; hour 24 and above reads as 0, minute or second
    // 60 and above as 0, a month or weekday of 0 or out of range as 1, a day of 0 or above 31 as 1.
    // The date must then exist (no 31 April, no 29 February in a common year) or nothing is given.
    // Milliseconds and the day of the week stay 0.
    static bool decode(const std::uint8_t in[kBytes], plat::SystemTime& out);
};
