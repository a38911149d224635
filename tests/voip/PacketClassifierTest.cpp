// The port tables, the payload tests, the level class and the G.711 codecs.

#include "tests/voip/VoipTestSupport.h"
#include "voip/PacketClassifier.h"
#include "voip/ProtocolNames.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace voip;

namespace {
// Copies the characters without the terminating null, so every payload is passed by length and an
// empty string gives a zero-length payload.
std::vector<std::uint8_t> bytes(const char* text) { return {text, text + std::strlen(text)}; }
// `fallback` goes straight to isSipMessage as its third argument; the assertions below show which
// payloads return it unchanged.
std::uint32_t sip(const char* text, std::uint32_t fallback = kUdp) {
    const auto b = bytes(text);
    return isSipMessage(b.data(), b.size(), fallback);
}
// Builds the packet description from the two ports, the IP protocol number (17 is UDP, 6 is TCP)
// and the payload bytes, then asks serviceByPort what to name it, starting from the service
// `current`.
std::uint32_t byPort(std::uint32_t a, std::uint32_t b, std::uint8_t protocol = 17, const char* payload = "",
                     std::uint32_t current = kUdp) {
    // `p` lives until the function returns, so the pointer handed to serviceByPort stays valid for
    // the whole call.
    const auto p = bytes(payload);
    return serviceByPort({a, b, protocol, p.data(), p.size()}, current);
}
} // namespace

// Each row sits on one side of a range end: 787 is not suspect but 788 is, 799 is but 800 is not,
// 44543 is but 44544 is not, 100 is but 101 is not; 444 counts as either source or destination.
TEST(PacketClassifier, SuspectPortBoundaries) {
    struct Case {
        std::uint32_t source, destination;
        bool suspect;
    } cases[] = {
        {444, 0, true},      {0, 444, true},      {5060, 5060, false}, {787, 1, false},     {788, 1, true},
        {1, 799, true},      {800, 1, false},     {44543, 1, true},    {44544, 1, false},   {44445, 2, true},
        {11430, 11430, false}, {16000, 0, true},  {100, 0, true},      {101, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isVoIPPort(c.source, c.destination), c.suspect) << c.source << " " << c.destination;
}

// Several pairs match more than one rule, so each assertion also fixes which rule is checked
// first.
TEST(PacketClassifier, ServiceByPortTakesTheFirstRuleThatApplies) {
    EXPECT_EQ(byPort(20, 5000), 40u);
    EXPECT_EQ(byPort(80, 22), 41u) << "SSH comes before HTTP";
    // Port 443 is named by the IP protocol: 17 gives kQuic and 6 gives kHttps, and the two have
    // different display names.
    EXPECT_EQ(byPort(443, 50000, 17), kQuic);
    EXPECT_EQ(byPort(443, 50000, 6, "", kTcp), kHttps);
    EXPECT_STREQ(protocolName(byPort(443, 50000, 17)), "+QUIC?");
    EXPECT_STREQ(protocolName(byPort(443, 50000, 6)), "HTTPS");
    EXPECT_EQ(byPort(444, 53), 45u) << "DNS comes before !Slither!";
    EXPECT_EQ(byPort(207, 1), kApple);
    EXPECT_EQ(byPort(0, 80), kUdp) << "nothing is named when a port is 0";
    // On 5004 the payload decides: text that is not SIP gives kRtpMedia, while a SIP request line
    // gives kSip.
    EXPECT_EQ(byPort(5004, 40000, 17, "hello"), kRtpMedia);
    EXPECT_EQ(byPort(5004, 40000, 17, "INVITE sip:x SIP/2.0"), kSip);
    EXPECT_EQ(byPort(5060, 5060, 17, "not sip at all"), kUdp) << "keeps its protocol service";
    // A non-SIP payload on 5060 leaves the incoming service as it was, kUdp for UDP and kTcp for
    // TCP.
    EXPECT_EQ(byPort(5060, 5060, 6, "not sip at all", kTcp), kTcp);
    EXPECT_EQ(byPort(5061, 3000, 17, "BYE sip:a SIP/2.0"), kSip);
    EXPECT_EQ(byPort(16400, 1000), 113u);
    EXPECT_EQ(byPort(3000, 50000), kUdp) << "either port below 49152 keeps the service";
    // Only the pair of ports at or above 49152 reaches the ZRTP scan; "0123456789ZRTP" puts the
    // marker at offset 10 and matches, while one more leading byte puts it at offset 11 and gives
    // kUnalloc.
    EXPECT_EQ(byPort(50000, 50001, 17, "xxZRTPxx"), kZrtp);
    EXPECT_EQ(byPort(50000, 50001, 17, "0123456789ZRTP"), kZrtp) << "offset 10 is the last";
    EXPECT_EQ(byPort(50000, 50001, 17, "01234567890ZRTP"), kUnalloc);
    EXPECT_EQ(byPort(50000, 50001, 17, "ZRT"), kUnalloc) << "the scan stays inside the payload";
}

TEST(PacketClassifier, PayloadTests) {
    // In the first byte, 0x80 is RTP version 2 with the padding and extension bits clear; 0xA0
    // sets the padding bit and 0x90 the extension bit, and isRtp rejects both.
    const std::uint8_t rtp[] = {0x80, 0x00}, padded[] = {0xA0, 0x00}, extended[] = {0x90, 0x00};
    EXPECT_TRUE(isRtp(rtp, 2));
    EXPECT_FALSE(isRtp(padded, 2));
    EXPECT_FALSE(isRtp(extended, 2));
    EXPECT_FALSE(isRtp(rtp, 0));
    // With first byte 0x81, only packet types 200 through 204 are taken as RTCP, so 199 and 205
    // fall just outside.
    for (int type : {199, 200, 204, 205}) {
        const std::uint8_t p[] = {0x81, std::uint8_t(type)};
        EXPECT_EQ(isRtcp(p, 2), type >= 200 && type <= 204) << type;
    }
    EXPECT_FALSE(isRtcp(rtp, 1));
    // NOTIFY and SUBSCRIBE return the fallback (kUdp here), not kSip.
    EXPECT_EQ(sip("NOTIFY sip:a SIP/2.0\r\n"), kUdp);
    EXPECT_EQ(sip("SUBSCRIBE sip:a SIP/2.0\r\n"), kUdp);
    // An SDP body with an audio media line gives kSipSdp; an "a=ZRTP-hash" attribute gives kZrtp.
    EXPECT_EQ(sip("INVITE sip:a SIP/2.0\r\n\r\nm=audio 4000 RTP/AVP 0\r\n"), kSipSdp);
    EXPECT_EQ(sip("SIP/2.0 200 OK\r\n\r\na=ZRTP-hash:1 ab"), kZrtp);
    // "ZRTP" starts at offset 16 of this 20-byte message, which is inside the last 7 bytes.
    EXPECT_EQ(sip("SIP/2.0 200 OK\r\nZRTP"), kSip) << "the scan ends 7 bytes before the end";
    EXPECT_EQ(sip("BYE"), kSip) << "shorter than 7 bytes";
    EXPECT_EQ(sip("hello", kSip), kSip) << "a default of 100 counts as SIP";
    EXPECT_EQ(sip("", kUdp), kUdp);
}

TEST(PacketClassifier, LevelClassAndIPv4Text) {
    // Each pair is a position and its expected class: the classes halve from 32 down to 1, and the
    // rows sit on the boundaries, for example 40 gives 32 and 41 gives 16, 100 gives 16 and 101
    // gives 8, 175 gives 2 and 176 gives 1.
    const std::pair<int, int> cases[] = {{40, 32}, {41, 16}, {100, 16}, {101, 8}, {126, 4}, {151, 2}, {176, 1}, {175, 2}};
    for (auto [position, level] : cases)
        EXPECT_EQ(levelClass(position), level) << position;
    // The four bytes are written in order as dotted decimal.
    const std::uint8_t a[] = {192, 168, 0, 1};
    EXPECT_EQ(formatIPv4(a), "192.168.0.1");
}

TEST(PacketClassifier, MuLawEncoderIsTheReferenceForm) {
    // The end points: 0 encodes as 0xFF, -1 as 0x7F, 32767 as 0x80 and -32768 as 0x00.
    EXPECT_EQ(linearToMuLaw(0), 0xFF);
    EXPECT_EQ(linearToMuLaw(-1), 0x7F);
    EXPECT_EQ(linearToMuLaw(32767), 0x80);
    EXPECT_EQ(linearToMuLaw(-32768), 0x00);
    // Every code is decoded and then re-encoded, and must come back unchanged.
    for (int b = 0; b < 256; ++b) {
        if (b == 0x7F)
            continue; // -0 decodes to 0, which encodes as +0
        EXPECT_EQ(linearToMuLaw(muLawToLinear(std::uint8_t(b))), b) << b;
    }
}

// Writes all 256 codes to a raw file, has sox or else ffmpeg decode it as µ-law and as A-law into
// signed 16-bit little-endian samples, and compares each sample with the program's own decoder.
TEST(PacketClassifier, G711DecodeTablesEqualTheReferenceDecoders) {
    const auto dir = voiptest::scratch("g711");
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(char(b));
    voiptest::writeFile(dir / "codes.raw", all);
    struct Codec {
        const char* soxType;
        const char* ffmpegFormat;
        std::int16_t (*decode)(std::uint8_t);
    } codecs[] = {{"ul", "mulaw", muLawToLinear}, {"al", "alaw", aLawToLinear}};
    bool checked = false;
    for (const Codec& c : codecs) {
        const std::string in = (dir / "codes.raw").string(), out = (dir / "decoded.raw").string();
        // `status` stays -1 when neither tool is installed, so the check after the run skips the
        // comparison for that codec.
        int status = -1;
        if (voiptest::have("sox"))
            voiptest::run(std::string("sox -t ") + c.soxType + " -r 8000 -c 1 " + in + " -t s16 -e signed -L " + out, &status);
        else if (voiptest::have("ffmpeg"))
            voiptest::run(std::string("ffmpeg -loglevel error -y -f ") + c.ffmpegFormat + " -ar 8000 -ac 1 -i " + in +
                              " -f s16le " + out,
                          &status);
        if (status != 0)
            continue;
        std::ifstream f(out, std::ios::binary);
        std::vector<char> raw((std::istreambuf_iterator<char>(f)), {});
        // 256 codes at 2 bytes per sample make 512 bytes.
        ASSERT_EQ(raw.size(), 512u);
        for (int b = 0; b < 256; ++b) {
            // Joins the low byte and the high byte of the little-endian sample at index b.
            const auto ref = std::int16_t(std::uint8_t(raw[2 * b]) | std::uint8_t(raw[2 * b + 1]) << 8);
            EXPECT_EQ(c.decode(std::uint8_t(b)), ref) << c.ffmpegFormat << " " << b;
        }
        checked = true;
    }
    // Without a reference decoder, the known points of G.711.
    EXPECT_EQ(muLawToLinear(0x00), -32124);
    EXPECT_EQ(muLawToLinear(0xFF), 0);
    EXPECT_EQ(aLawToLinear(0xD5), 8);
    EXPECT_EQ(aLawToLinear(0x2A), -32256);
    // `checked` is set only after a tool's output was compared; the skip comes after the fixed
    // points, so those assertions still count.
    if (!checked)
        GTEST_SKIP() << "skipped: neither sox nor ffmpeg is installed to compare the decode tables";
}
