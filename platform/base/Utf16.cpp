/*
 * Converts text between UTF-8 and UTF-16 by way of code points: nextCodePoint decodes UTF-8 and
 * appendUtf8 encodes it, while fromUtf8 and toUtf8 build or join surrogate pairs. Bad sequences,
 * overlong forms, surrogate code points and unpaired surrogates each become U+FFFD. toBytes and
 * fromBytes add the little-endian byte form on top of fromUtf8 and toUtf8.
 */
#include "platform/base/Utf16.h"

namespace plat {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Callers pass only values up to 0x10FFFF, so the four-byte form is the longest needed.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one code point at text[i], advancing i; malformed sequences give U+FFFD.
char32_t nextCodePoint(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        c = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        c = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        c = lead & 0x07;
        minimum = 0x10000;
    } else {
        // A stray continuation byte (0x80..0xBF) or a lead byte of 0xF8 or above takes up one byte
        // and gives U+FFFD.
        return kReplacement;
    }
    for (int k = 0; k < extra; ++k) {
        // A missing or wrong continuation byte ends the sequence without being consumed, so the
        // next call starts on it: E2 41 gives U+FFFD, then 'A'.
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return kReplacement;
        c = (c << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    // The minimum catches overlong forms: C0 80 decodes to 0, which is below 0x80, and gives
    // U+FFFD after both bytes are consumed.
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kReplacement;
    return c;
}

} // namespace

std::u16string Utf16::fromUtf8(std::string_view text) {
    std::u16string out;
    // UTF-16 never needs more units than UTF-8 has bytes, so this reserve is enough.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = nextCodePoint(text, i);
        if (c >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            // For U+1F600, 0xF600 >> 10 = 0x3D and 0xF600 & 0x3FF = 0x200, which gives the pair
            // D83D DE00.
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::string Utf16::toUtf8(std::u16string_view text) {
    // Most texts are plain ASCII: those are copied unit by unit, in one pass, into a string of their
    // final size.
    std::string out(text.size(), '\0');
    std::size_t ascii = 0;
    for (; ascii < text.size() && text[ascii] < 0x80; ++ascii)
        out[ascii] = static_cast<char>(text[ascii]);
    if (ascii == text.size()) return out;
    out.resize(ascii);
    // Each remaining unit becomes at most 3 bytes, and a pair of 2 units at most 4, so this
    // reserve is enough.
    out.reserve(text.size() + (text.size() - ascii) * 2);
    for (std::size_t i = ascii; i < text.size(); ++i) {
        const char16_t u = text[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

std::vector<std::uint8_t> Utf16::toBytes(std::string_view text, bool terminate) {
    const std::u16string units = fromUtf8(text);
    std::vector<std::uint8_t> out;
    out.reserve(2 * units.size() + 2);
    for (char16_t u : units) {
        out.push_back(static_cast<std::uint8_t>(u & 0xFF));
        out.push_back(static_cast<std::uint8_t>(u >> 8));
    }
    if (terminate) {
        out.push_back(0);
        out.push_back(0);
    }
    return out;
}

std::string Utf16::fromBytes(const std::uint8_t* data, std::size_t size) {
    std::u16string units;
    // Null data gives empty text, and the test i + 1 < size drops an odd last byte.
    for (std::size_t i = 0; data && i + 1 < size; i += 2) {
        const auto u = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        if (u == 0) break;
        units += u;
    }
    return toUtf8(units);
}

} // namespace plat
