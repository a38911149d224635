/*
 * Converts text between UTF-8 and UTF-16, either as char16_t strings or as little-endian byte
 * strings. Every path goes through one UTF-8 decoder and one UTF-16 decoder. Both decoders replace
 * malformed input with U+FFFD and keep going, so output length tracks input instead of stopping at
 * the first error.
 */
#include "jobdb/data/Utf16.h"

#include <cstdint>

namespace jobdb {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point from UTF-8 at pos; advances pos past what it consumed.
char32_t decodeUtf8(std::string_view s, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    std::size_t extra;
    char32_t cp;
    char32_t minimum;
    // The lead byte's high bits give the number of continuation bytes: 110xxxxx takes 1, 1110xxxx
    // takes 2, 11110xxx takes 3.
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, minimum = 0x10000;
    } else {
        // A stray continuation byte, or a lead from F8 upward, consumes exactly one byte.
        ++pos;
        return kReplacement;
    }
    std::size_t i = pos + 1;
    for (std::size_t k = 0; k < extra; ++k, ++i) {
        // On a truncated sequence, pos stops at the offending byte, so the next call reads it as a
        // new lead rather than dropping it.
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) {
            pos = i;
            return kReplacement;
        }
        cp = (cp << 6) | (byte(i) & 0x3F);
    }
    pos = i;
    // Rejects overlong forms, values past U+10FFFF and surrogates. C0 80 decodes to 0, which is
    // below 0x80 and so becomes U+FFFD.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    return cp;
}

void appendUtf8(std::string& out, char32_t cp) {
    // Callers pass only values up to U+10FFFF, so four bytes always suffice.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

template <typename Unit> std::string decodeUtf16(std::size_t count, Unit unitAt) {
    std::string out;
    // Reserves count bytes, which is a lower bound: units above 0x7F need more.
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const char16_t u = unitAt(i);
        // A high surrogate combines only with a following low one. Otherwise it falls through and
        // becomes U+FFFD, and so does a lone low surrogate.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count) {
            const char16_t low = unitAt(i + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                appendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(low) - 0xDC00));
                ++i;
                continue;
            }
        }
        appendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? kReplacement : char32_t(u));
    }
    return out;
}

} // namespace

std::u16string toUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const char32_t cp = decodeUtf8(utf8, pos);
        // U+1F600 minus 0x10000 is 0xF600. Its top 10 bits, 0x3D, give D83D and its low 10 bits,
        // 0x200, give DE00.
        if (cp >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string toUtf8(std::u16string_view utf16) {
    return decodeUtf16(utf16.size(), [&](std::size_t i) { return utf16[i]; });
}

std::string utf16leBytesToUtf8(const void* bytes, std::size_t length) {
    // A null pointer yields empty text. length/2 drops an odd final byte.
    if (!bytes) return {};
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    return decodeUtf16(length / 2,
                       [&](std::size_t i) { return static_cast<char16_t>(p[2 * i] | (p[2 * i + 1] << 8)); });
}

std::string utf8ToUtf16leBytes(std::string_view utf8) {
    const std::u16string wide = toUtf16(utf8);
    std::string out;
    out.reserve(wide.size() * 2);
    for (char16_t u : wide) {
        // Low byte first, matching what utf16leBytesToUtf8 reads.
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    }
    return out;
}

} // namespace jobdb
