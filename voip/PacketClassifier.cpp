/*
 * Classifies frames for the VoIP screens. It holds quick RTP, RTCP, SIP and ZRTP tests on payload
 * bytes, a list of suspect port ranges, µ-law and A-law conversion and a level banding.
 * serviceByPort names a service from a port table through a per-port lookup that finds the
 * earlier-listed rule of a frame's two ports. Some rules fall back to SIP and ZRTP scans of the
 * payload, and frames with both ports at or above 49152 get a ZRTP check of their own.
 */
#include "voip/PacketClassifier.h"

#include "voip/ProtocolNames.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace voip {

namespace {

struct PortRange {
    std::uint16_t low, high;
};

constexpr PortRange kSuspectPorts[] = {
    {100, 100},     {444, 444},     {788, 799},     {1491, 1491},   {2194, 2196},   {3301, 3301},
    {4315, 4315},   {4489, 4499},   {4954, 4968},   {5162, 5162},   {5444, 5444},   {5570, 5572},
    {5647, 5669},   {6658, 6664},   {7492, 7499},   {7785, 7785},   {7788, 7788},   {8009, 8018},
    {8616, 8664},   {8801, 8803},   {8882, 8882},   {10801, 10804}, {11372, 11429}, {11431, 11488},
    {11624, 11719}, {16000, 16000}, {21801, 21844}, {22801, 22950}, {27010, 27344}, {28002, 28118},
    {38801, 38864}, {41798, 42507}, {44445, 44543},
};

// A linear scan over the 33 ranges; both bounds are inclusive.
bool inSuspectList(std::uint32_t port) {
    for (const PortRange& r : kSuspectPorts)
        if (port >= r.low && port <= r.high)
            return true;
    return false;
}

// What a rule of the port table does once one of its ports matches.
enum class Action : std::uint8_t { Name, HttpsOrQuic, SipDefault96, SipCurrent };

struct PortRule {
    std::initializer_list<PortRange> ports;
    std::uint32_t service;
    Action action = Action::Name;
};

// Order matters: a port named by two rules takes the earlier one, and a frame takes whichever of
// its two ports' rules comes first in this list.
const PortRule kPortRules[] = {
    {{{20, 21}}, 40},
    {{{22, 22}}, 41},
    {{{23, 23}}, 42},
    {{{25, 25}}, 43},
    {{{37, 37}}, 44},
    {{{53, 53}}, 45},
    {{{67, 67}}, 46},
    {{{68, 68}}, 47},
    {{{69, 69}}, 49},
    {{{79, 79}}, 48},
    {{{80, 80}}, 50},
    {{{92, 92}}, 51},
    {{{109, 109}}, 52},
    {{{110, 110}}, 53},
    {{{113, 113}}, 54},
    {{{119, 119}}, 55},
    {{{123, 123}}, 56},
    {{{135, 135}}, 57},
    {{{137, 137}}, 58},
    {{{138, 138}}, 59},
    {{{139, 139}}, 60},
    {{{161, 161}}, 61},
    {{{201, 208}, {311, 311}, {387, 387}, {458, 458}, {545, 545}, {1381, 1381}, {2336, 2336}, {3031, 3031},
      {3283, 3283}, {3454, 3454}, {3659, 3659}, {4112, 4112}, {4488, 4488}, {7800, 7800}, {9990, 9990},
      {10548, 10548}},
     84},
    {{{322, 322}, {554, 554}, {8554, 8554}}, 91},
    {{{389, 389}}, 62},
    {{{443, 443}}, kHttps, Action::HttpsOrQuic},
    {{{444, 444}}, 64},
    {{{445, 445}}, 65},
    {{{546, 547}}, 66},
    {{{1029, 1029}}, 67},
    {{{1053, 1053}}, 68},
    {{{1199, 1199}}, 69},
    {{{1234, 1234}}, 92},
    {{{1900, 1900}}, 70},
    {{{1146, 1146}}, 71},
    {{{1534, 1534}}, 72},
    {{{1947, 1947}}, 74},
    {{{2255, 2255}}, 93},
    {{{2415, 2415}}, 94},
    {{{3052, 3052}}, 75},
    {{{3290, 3290}}, 102},
    {{{3478, 3478}, {5349, 5349}}, 103},
    {{{3689, 3689}}, 104},
    {{{3702, 3702}}, 76},
    {{{3771, 3771}}, 95},
    {{{3785, 3785}}, 107},
    {{{4224, 4224}}, 105},
    {{{4369, 4369}}, 77},
    {{{5004, 5004}}, kRtpMedia, Action::SipDefault96},
    {{{5005, 5005}}, 97},
    {{{5228, 5228}}, 78},
    {{{5353, 5353}}, 79},
    {{{5355, 5355}}, 80},
    {{{5357, 5357}}, 81},
    {{{5059, 5061}}, 0, Action::SipCurrent},
    {{{5280, 5280}}, 106},
    {{{5938, 5938}}, 108},
    {{{6901, 6901}}, 109},
    {{{8417, 8417}}, 99},
    {{{8767, 8768}, {9987, 9987}}, 110},
    {{{11796, 11796}}, 82},
    {{{10116, 10116}}, 111},
    {{{10301, 10302}}, 112},
    {{{16384, 16482}}, 113},
    {{{17500, 17500}}, 83},
    {{{19294, 19295}, {19302, 19302}}, 114},
};

constexpr std::uint8_t kNoRule = 0xFF;
// Rule indices must fit a byte, with 0xFF left free for kNoRule.
static_assert(std::size(kPortRules) < kNoRule);

// Per port, the first rule of the table naming it (kNoRule: none). The first rule that applies to a
// frame is the earlier of its two ports' first rules.
const std::array<std::uint8_t, 65536>& firstRuleByPort() {
    static const auto table = [] {
        std::array<std::uint8_t, 65536> t;
        t.fill(kNoRule);
        // Walking the rules backwards lets earlier rules overwrite later ones, which leaves each
        // port its first rule; the table is built once, on the first call.
        for (std::size_t i = std::size(kPortRules); i-- > 0;)
            for (const PortRange& r : kPortRules[i].ports)
                for (std::uint32_t port = r.low; port <= r.high; ++port)
                    t[port] = static_cast<std::uint8_t>(i);
        return t;
    }();
    return table;
}

// Ports above 65535 have no rule.
std::uint8_t firstRule(std::uint32_t port) { return port < 65536 ? firstRuleByPort()[port] : kNoRule; }

bool startsWith(const std::uint8_t* p, std::size_t length, const char* word) {
    const std::size_t n = std::strlen(word);
    return length >= n && std::memcmp(p, word, n) == 0;
}

// Offsets 0..length-7 holding "RTP?AVP".
bool hasRtpAvp(const std::uint8_t* p, std::size_t length) {
    // The byte at offset 3 is not checked, so any character between "RTP" and "AVP" matches.
    for (std::size_t i = 0; i + 7 <= length; ++i)
        if (p[i] == 'R' && p[i + 1] == 'T' && p[i + 2] == 'P' && p[i + 4] == 'A' && p[i + 5] == 'V' &&
            p[i + 6] == 'P')
            return true;
    return false;
}

// "ZRTP" at offsets 0..length-7 (the SIP scan) or 0..limit.
bool hasZrtp(const std::uint8_t* p, std::size_t length, std::size_t lastOffset) {
    // Both bounds apply: the start offset stops at lastOffset, and the four bytes must lie inside
    // the payload.
    for (std::size_t i = 0; i <= lastOffset && i + 4 <= length; ++i)
        if (std::memcmp(p + i, "ZRTP", 4) == 0)
            return true;
    return false;
}

constexpr std::array<std::int16_t, 256> makeMuLawTable() {
    std::array<std::int16_t, 256> t{};
    for (int i = 0; i < 256; ++i) {
        // Codes are stored complemented. Code 0xFF gives u = 0, v = 0x84 and sample 0, while 0x00
        // gives u = 0xFF, v = 252 << 7 = 32256 and sample 0x84 - 32256 = -32124.
        const int u = ~i & 0xFF;
        int v = ((u & 0x0F) << 3) + 0x84;
        v <<= (u & 0x70) >> 4;
        t[i] = static_cast<std::int16_t>((u & 0x80) ? 0x84 - v : v - 0x84);
    }
    return t;
}

constexpr std::array<std::int16_t, 256> makeALawTable() {
    std::array<std::int16_t, 256> t{};
    for (int i = 0; i < 256; ++i) {
        // The alternate bits are inverted: 0xD5 gives a = 0x80, segment 0, value 8, positive, and
        // 0x55 gives -8.
        const int a = i ^ 0x55;
        int v = (a & 0x0F) << 4;
        const int seg = (a & 0x70) >> 4;
        if (seg == 0)
            v += 8;
        else if (seg == 1)
            v += 0x108;
        else
            v = (v + 0x108) << (seg - 1);
        t[i] = static_cast<std::int16_t>((a & 0x80) ? v : -v);
    }
    return t;
}

constexpr auto kMuLaw = makeMuLawTable();
constexpr auto kALaw = makeALawTable();

} // namespace

bool isVoIPPort(std::uint32_t sourcePort, std::uint32_t destinationPort) {
    return inSuspectList(sourcePort) || inSuspectList(destinationPort);
}

bool isRtp(const std::uint8_t* payload, std::size_t length) {
    // Version 2 sits in the top two bits, and the padding and extension bits must be clear.
    return length >= 1 && (payload[0] & 0xC0) == 0x80 && (payload[0] & 0x20) == 0 && (payload[0] & 0x10) == 0;
}

bool isRtcp(const std::uint8_t* payload, std::size_t length) {
    // Version 2 with a packet type byte of 200 to 204.
    return length >= 2 && (payload[0] & 0xC0) == 0x80 && payload[1] >= 200 && payload[1] <= 204;
}

std::uint32_t isSipMessage(const std::uint8_t* payload, std::size_t length, std::uint32_t defaultService) {
    static const char* const kWords[] = {"SIP",      "INVITE",  "INFO",    "OPTIONS", "ACK",
                                         "CANCEL",   "REGISTER", "REFER",  "PRACK",   "PUBLISH",
                                         "MESSAGE",  "UPDATE",  "BYE"};
    // A default of kSip counts as SIP even without a method word; words match only at offset 0,
    // case-sensitively.
    bool sip = defaultService == kSip;
    for (const char* word : kWords)
        if (startsWith(payload, length, word)) {
            sip = true;
            break;
        }
    std::uint32_t result = defaultService;
    // SIP with "RTP?AVP" anywhere in it is kSipSdp, else kSip; a non-SIP payload keeps the
    // default.
    if (sip)
        result = hasRtpAvp(payload, length) ? kSipSdp : kSip;
    // The scans cover offsets 0 to length - 7 (none when the payload is shorter than 7 bytes).
    if (length >= 7 && hasZrtp(payload, length, length - 7))
        result = kZrtp;
    return result;
}

std::string formatIPv4(const std::uint8_t* bytes) {
    char text[16];
    // At most 15 characters plus the terminator fit the 16-byte buffer.
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", bytes[0], bytes[1], bytes[2], bytes[3]);
    return text;
}

int levelClass(int p) {
    // Returns one bit per band: above 175 gives 1, 151..175 gives 2, 126..150 gives 4, 101..125
    // gives 8, 41..100 gives 16 and below 41 gives 32.
    if (p > 175)
        return 1;
    if (p > 150)
        return 2;
    if (p > 125)
        return 4;
    if (p > 100)
        return 8;
    if (p < 41)
        return 32;
    return 16;
}

std::uint32_t serviceByPort(const PortNamingInput& f, std::uint32_t current) {
    const std::uint32_t a = f.sourcePort, b = f.destinationPort;
    // A zero on either side leaves the caller's service unchanged.
    if (a == 0 || b == 0)
        return current;
    // For source 443 and destination 53, the rule for 53 (index 5) comes first, so 45 is returned
    // without the HTTPS test.
    const std::uint8_t first = std::min(firstRule(a), firstRule(b));
    if (first != kNoRule) {
        const PortRule& rule = kPortRules[first];
        switch (rule.action) {
        case Action::Name:
            return rule.service;
        case Action::HttpsOrQuic:
            return f.ipProtocol == 17 ? kQuic : kHttps;
        case Action::SipDefault96:
            return isSipMessage(f.payload, f.payloadLength, kRtpMedia);
        case Action::SipCurrent:
            return isSipMessage(f.payload, f.payloadLength, current);
        }
    }
    // Without a rule, a frame keeps its service unless both ports are 49152 or above.
    if (a < 49152 || b < 49152)
        return current;
    // Both ephemeral: "ZRTP" at payload offsets 0..10 of UDP or TCP frames, else unallocated.
    if ((f.ipProtocol == 17 || f.ipProtocol == 6) && f.payload && hasZrtp(f.payload, f.payloadLength, 10))
        return kZrtp;
    return kUnalloc;
}

std::uint8_t linearToMuLaw(std::int32_t s) {
    // The magnitude (-s - 1 for negatives, which cannot overflow) is shifted down to 14 bits, then
    // biased by 33 and clamped at 8191.
    int m = (s >= 0 ? s : -s - 1) >> 2;
    m = std::min(m + 33, 8191);
    // g counts the bits of m >> 6 plus one, so q takes the four bits after the leading one.
    int g = 1;
    for (int v = m >> 6; v != 0; v >>= 1)
        ++g;
    const int q = (m >> g) & 15;
    // Worked case: s = 0 gives m = 33, g = 1, q = 0 and byte 127, plus 0x80 for a non-negative
    // sample, giving 0xFF, the silence code ListenPlayer uses.
    int byte = (8 - g) * 16 + (15 - q);
    if (s >= 0)
        byte += 0x80;
    return static_cast<std::uint8_t>(byte);
}

void linearToMuLaw(std::size_t count, const std::int32_t* samples, std::uint8_t* out) {
    for (std::size_t i = 0; i < count; ++i)
        out[i] = linearToMuLaw(samples[i]);
}

std::int16_t muLawToLinear(std::uint8_t code) { return kMuLaw[code]; }
std::int16_t aLawToLinear(std::uint8_t code) { return kALaw[code]; }

} // namespace voip
