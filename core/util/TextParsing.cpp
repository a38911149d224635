/*
 * Parses two-character hex bytes and the boards' fixed-layout identification text, and formats a
 * version back into its printed form. parseVersionString finishes every digit and range check
 * before it writes any output, so a rejected text leaves the caller's values as they were.
 * formatVersionString prints the minor in the hexadecimal form that the version comparison reads.
 */
#include "core/util/TextParsing.h"

#include "platform/base/DebugOutput.h"

namespace core {

namespace {

// Gives the value of one hex digit, or -1 so that callers can reject with a single sign test.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Digits from text[from] for count characters; a space counts as 0. False on any other non-digit.
bool digits(std::string_view text, std::size_t from, std::size_t count, std::uint32_t& value) {
    value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        const char c = text[i];
        if (c != ' ' && (c < '0' || c > '9')) return false;
        value = value * 10 + static_cast<std::uint32_t>(c == ' ' ? 0 : c - '0');
    }
    return true;
}

} // namespace

// Only the first two characters are read and anything after them is ignored; a text shorter than
// two gives false. Example: "7f" is 7*16 + 15 = 127.
bool parseHexByte(std::string_view text, std::uint8_t* value) {
    const int high = text.size() > 0 ? hexDigit(text[0]) : -1;
    if (high < 0) return false;
    const int low = text.size() > 1 ? hexDigit(text[1]) : -1;
    if (low < 0) return false;
    if (value) *value = static_cast<std::uint8_t>(high * 16 + low);
    return true;
}

bool parseHexByte(const char* text, std::uint8_t* value) {
    return text != nullptr && parseHexByte(std::string_view(text), value);
}

bool parseVersionString(std::string_view text, std::string* name, std::string* field2, std::string* field3,
                        char* program, std::string* field5, int* major, int* minor, std::uint32_t* stamp) {
    // The stamp is read whole as ten digits. It stays below 2^32 because the year is capped at 42:
    // the largest text that passes gives 4212312399.
    if (text.size() != 32) return false;
    std::uint32_t majorValue = 0, minorValue = 0, stampValue = 0;
    std::uint32_t year = 0, month = 0, day = 0, hour = 0;
    if (!digits(text, 12, 1, majorValue) || !digits(text, 14, 2, minorValue) ||
        !digits(text, 17, 10, stampValue) || !digits(text, 17, 2, year) || !digits(text, 19, 2, month) ||
        !digits(text, 21, 2, day) || !digits(text, 23, 2, hour))
        return false;
    // The minute digits and the separator positions 3, 7, 11, 13, 16, 27 and 31 are not checked;
    // only the fields listed here are.
    if (year < 6 || year > 42 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23) return false;
    if (name) *name = std::string(text.substr(0, 3));
    if (field2) *field2 = std::string(text.substr(4, 3));
    if (field3) *field3 = std::string(text.substr(8, 3));
    if (program) *program = text[28];
    if (field5) *field5 = std::string(text.substr(29, 2));
    if (major) *major = static_cast<int>(majorValue);
    if (minor) *minor = static_cast<int>(minorValue);
    if (stamp) *stamp = stampValue;
    return true;
}

std::string formatVersionString(const std::string& name, int major, int minor, std::uint32_t stamp) {
    // The minor's two digits as the version comparison reads them (hexadecimal), so 1.12 prints "01.12".
    const auto m = static_cast<unsigned>(minor);
    // Example: minor 12 gives 1*16 + 2 = 0x12, printed "12". Only the last two decimal digits
    // survive, so 123 prints "23".
    const unsigned comparedMinor = (m / 10 % 10) * 16 + m % 10;
    return plat::formatString("%s%02X.%02X.%010u", name.c_str(), static_cast<unsigned>(major), comparedMinor,
                              static_cast<unsigned>(stamp));
}

} // namespace core
