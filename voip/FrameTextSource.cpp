/*
 * Turns a FrameTextSource into column texts with hand-written formatters that fill the caller's
 * buffers without printf. MACs come out as upper-case hex, IPv4 and 802.3 addresses as decimal
 * bytes, IPv6 in the analyzer's own shortened form, and ports as decimals or placeholders.
 */
#include "voip/FrameTextSource.h"

#include "voip/ProtocolNames.h"

#include <cstring>

namespace voip {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";
constexpr char kHexLower[] = "0123456789abcdef";

// "%d" of a byte; returns the end of the digits.
char* byteDigits(unsigned v, char* out) {
    // Leading zeros are skipped: 7 gives "7", 42 gives "42", 192 gives "192"; v stays below 256,
    // so three digits suffice.
    if (v >= 100)
        *out++ = char('0' + v / 100);
    if (v >= 10)
        *out++ = char('0' + v / 10 % 10);
    *out++ = char('0' + v % 10);
    return out;
}

void formatIPv4(const std::uint8_t* b, char* text) {
    char* out = text;
    for (int i = 0; i < 4; ++i) {
        // Each byte is followed by a dot and the last by the terminator: at most 15 characters
        // plus the zero.
        out = byteDigits(b[i], out);
        *out++ = i < 3 ? '.' : 0;
    }
}

// 802.3: "%d.0.%d.%d" of the SAP and the two bytes kept with it.
void formatLlc(const std::uint8_t* b, char* text) {
    char* out = byteDigits(b[0], text);
    *out++ = '.';
    *out++ = '0';
    *out++ = '.';
    out = byteDigits(b[1], out);
    *out++ = '.';
    out = byteDigits(b[2], out);
    *out = 0;
}

void formatAddress(FrameTextSource::Address form, const std::uint8_t* bytes, char* text) {
    switch (form) {
    case FrameTextSource::Address::IPv4: formatIPv4(bytes, text); break;
    case FrameTextSource::Address::IPv6: formatIPv6(bytes, text, 48); break;
    case FrameTextSource::Address::Llc: formatLlc(bytes, text); break;
    default: std::strcpy(text, protocolName(kPlaceholder)); break;
    }
}

} // namespace

void formatMac(const std::uint8_t* mac, char* text) {
    for (int i = 0; i < 6; ++i) {
        text[3 * i] = kHex[mac[i] >> 4];
        text[3 * i + 1] = kHex[mac[i] & 15];
        // Six pairs with five colons and a closing zero fill exactly 18 bytes.
        text[3 * i + 2] = i < 5 ? ':' : 0;
    }
}

void formatIPv6(const std::uint8_t* a, char* text, std::size_t size) {
    char out[48];
    std::size_t n = 0;
    auto group = [&](int g) {
        const std::uint8_t hi = a[2 * g], lo = a[2 * g + 1];
        out[n++] = kHexLower[hi >> 4];
        out[n++] = kHexLower[hi & 15];
        out[n++] = kHexLower[lo >> 4];
        out[n++] = kHexLower[lo & 15];
    };
    group(0);
    out[n++] = ':';
    out[n++] = ':';
    // Only the zero groups right after the first are dropped; a zero group after a non-zero one is
    // still written, and when groups 1 to 6 are all zero only the first and last groups remain
    // around "::".
    int g = 1;
    while (g < 7 && a[2 * g] == 0 && a[2 * g + 1] == 0)
        ++g;
    for (; g < 7; ++g) {
        group(g);
        out[n++] = ':';
    }
    group(7);
    out[n] = 0;
    if (size == 0)
        return;
    // The longest text is 40 characters, within the 48-byte local buffer; a smaller caller size
    // cuts the text to size - 1 characters.
    const std::size_t take = n < size ? n : size - 1;
    std::memcpy(text, out, take);
    text[take] = 0;
}

void formatNumber(std::uint32_t value, char* text) {
    char digits[10];
    int n = 0;
    // The do-while writes one digit for 0, so 0 gives "0"; a 32-bit value has at most 10 digits.
    do {
        digits[n++] = char('0' + value % 10);
        value /= 10;
    } while (value);
    for (int i = 0; i < n; ++i)
        text[i] = digits[n - 1 - i];
    text[n] = 0;
}

void makeFrameTexts(const FrameTextSource& s, const FrameTextTargets& to) {
    // MAC texts are made only when both buffers are given; the stored bytes hold the destination
    // first.
    if (to.sourceMac && to.destinationMac) {
        if (s.hasMacs) {
            formatMac(s.macs, to.destinationMac);
            formatMac(s.macs + 6, to.sourceMac);
        } else {
            to.destinationMac[0] = to.sourceMac[0] = 0;
        }
    }
    formatAddress(s.address, s.source, to.sourceAddress);
    formatAddress(s.address, s.destination, to.destinationAddress);
    switch (s.ports) {
    case FrameTextSource::Ports::Numbers:
        formatNumber(s.sourcePort, to.sourcePort);
        formatNumber(s.destinationPort, to.destinationPort);
        break;
    case FrameTextSource::Ports::Placeholder:
        std::strcpy(to.sourcePort, protocolName(kPlaceholder));
        std::strcpy(to.destinationPort, protocolName(kPlaceholder));
        break;
    default:
        to.sourcePort[0] = to.destinationPort[0] = 0;
        break;
    }
}

} // namespace voip
