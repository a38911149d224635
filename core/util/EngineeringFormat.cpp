#include "core/util/EngineeringFormat.h"

#include <cctype>
#include <cstdint>
#include <cstdio>

namespace core {

namespace {

// Index 0 is 10^-15 ... 5 is 10^0 (no prefix) ... 10 is 10^15.
const char* const kPrefixes[11] = {"f", "p", "n", "µ", "m", "", "k", "M", "G", "T", "P"};

// The shape "%#.6e" prints: optional '-', one digit, '.', up to six digits, 'e', sign, exponent digits.
bool parseScientific(const char* text, bool& negative, std::int64_t& mantissa, int& exponent) {
    const char* p = text;
    negative = *p == '-';
    if (negative) ++p;
    if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
    mantissa = *p++ - '0';
    if (*p++ != '.') return false;
    int fractionDigits = 0;
    while (std::isdigit(static_cast<unsigned char>(*p)) && fractionDigits < 6) {
        mantissa = mantissa * 10 + (*p++ - '0');
        ++fractionDigits;
    }
    for (; fractionDigits < 6; ++fractionDigits)
        mantissa *= 10;
    if (*p++ != 'e') return false;
    const char sign = *p++;
    if (sign != '+' && sign != '-') return false;
    if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
    int magnitude = 0;
    while (std::isdigit(static_cast<unsigned char>(*p))) {
        magnitude = magnitude * 10 + (*p++ - '0');
        if (magnitude > 1000) return false;
    }
    exponent = sign == '-' ? -magnitude : magnitude;
    return *p == '\0';
}

// Mathematical floor division and modulo: -4 / 3 is -2 remainder 2, not C's -1 remainder -1.
int floorDiv3(int e) {
    return (e >= 0) ? e / 3 : -((-e + 2) / 3);
}

} // namespace

int formatEngineering(float value, std::string& out) {
    char text[48];
    std::snprintf(text, sizeof text, "%#.6e", static_cast<double>(value));
    bool negative = false;
    std::int64_t mantissa = 0; // d.dddddd x 10^6
    int exponent = 0;
    if (!parseScientific(text, negative, mantissa, exponent) || exponent < -15 || exponent > 15) return 0;
    const int group = floorDiv3(exponent);
    const int shift = exponent - 3 * group; // 0, 1 or 2
    // Thousandths of the value in units of the prefix, rounded half up by the first dropped digit.
    static constexpr std::int64_t kDivisors[3] = {1000, 100, 10};
    const std::int64_t divisor = kDivisors[shift];
    std::int64_t thousandths = mantissa / divisor;
    if ((mantissa / (divisor / 10)) % 10 >= 5) ++thousandths;

    std::string result = (negative && mantissa != 0) ? "-" : "";
    result += std::to_string(thousandths / 1000);
    const int fraction = static_cast<int>(thousandths % 1000);
    char digits[8] = "";
    if (fraction % 100 == 0 && fraction != 0)
        std::snprintf(digits, sizeof digits, ".%d", fraction / 100);
    else if (fraction % 10 == 0 && fraction != 0)
        std::snprintf(digits, sizeof digits, ".%02d", fraction / 10);
    else if (fraction != 0)
        std::snprintf(digits, sizeof digits, ".%03d", fraction);
    result += digits;
    const char* prefix = kPrefixes[group + 5];
    if (*prefix) result += std::string(" ") + prefix;
    out = result;
    return 1;
}

} // namespace core
