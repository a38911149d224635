#pragma once
// UTF-8 (the program's text) to and from UTF-16 (the device's text, as stored in registry strings and
// job files). Malformed input becomes U+FFFD rather than being dropped silently.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

class Utf16 {
public:
    static std::u16string fromUtf8(std::string_view text);
    static std::string toUtf8(std::u16string_view text);
    // Little-endian code units, with a terminating zero when asked.
    static std::vector<std::uint8_t> toBytes(std::string_view text, bool terminate);
    // Text from little-endian code units; stops at the first zero unit; an odd last byte is ignored.
    static std::string fromBytes(const std::uint8_t* data, std::size_t size);
};

} // namespace plat
