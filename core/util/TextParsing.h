#pragma once
// Hexadecimal bytes and the boards' 32-character identification texts.

#include <cstdint>
#include <string>
#include <string_view>

namespace core {

// Two characters 0-9, a-f or A-F to a byte; false when either is not a hex digit.
bool parseHexByte(std::string_view text, std::uint8_t* value);
// The same for a zero-terminated text; a null text gives false.
bool parseHexByte(const char* text, std::uint8_t* value);

// The identification text: exactly 32 characters; 0-2 the name, 4-6 and 8-10 two further fields,
// 12 the major version digit, 14-15 the minor version, 17-26 the stamp yymmddhhmm (year 06-42,
// month 01-12, day 01-31, hour 00-23), 28 the program character ('A' application, 'B' boot loader),
// 29-30 a two-character field. A space where a digit is expected counts as 0. Any other non-digit,
// another length or a stamp field out of range gives false and leaves the outputs alone.
bool parseVersionString(std::string_view text, std::string* name, std::string* field2, std::string* field3,
                        char* program, std::string* field5, int* major, int* minor, std::uint32_t* stamp);

// The version as the start-up log and the version report print it: name, major, minor, stamp as
// "%s%02X.%02X.%010u", the minor's digits as the version comparison reads them (1.12 is "01.12"), the
// stamp unsigned (stamps from 2022 on pass 2^31).
std::string formatVersionString(const std::string& name, int major, int minor, std::uint32_t stamp);

} // namespace core
