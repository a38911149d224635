#pragma once
// Text is UTF-8 inside the program and UTF-16 at the SQLite boundary (the files are UTF-16le
// databases). Malformed input becomes U+FFFD rather than being dropped, so nothing is silently lost.

#include <cstddef>
#include <string>
#include <string_view>

namespace jobdb {

std::u16string toUtf16(std::string_view utf8);
std::string toUtf8(std::u16string_view utf16);
// Decodes little-endian UTF-16 bytes (an odd trailing byte is ignored).
std::string utf16leBytesToUtf8(const void* bytes, std::size_t length);
// The little-endian UTF-16 bytes of a text, without a terminator.
std::string utf8ToUtf16leBytes(std::string_view utf8);

} // namespace jobdb
