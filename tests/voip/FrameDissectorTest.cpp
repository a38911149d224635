// Dissection of single frames: tags, the IPv6 text, 802.3, header lengths, and frames cut short.

#include "tests/voip/VoipTestSupport.h"
#include "voip/FrameDissector.h"
#include "voip/ProtocolNames.h"
#include "voip/VoipListRow.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace voip;
using voiptest::ipv4Frame;

namespace {
// Dissects the first `length` bytes of `f`, capped at the frame's size, so the default `length` of
// all ones means the whole frame. The options default to {true, false}, and each test changes them
// where it needs to.
FrameInfo dissect(const std::vector<std::uint8_t>& f, DissectOptions o = {true, false}, std::size_t length = ~std::size_t{0}) {
    FrameInfo info;
    dissectFrame(f.data(), static_cast<std::uint32_t>(std::min(length, f.size())), o, info);
    return info;
}
// Its first byte, 0x80, carries RTP version 2. The frame has a 12-byte RTP header followed by two
// payload bytes, 14 bytes in all.
const std::vector<std::uint8_t> kRtp = {0x80, 0x00, 0x00, 0x01, 0, 0, 0, 0, 0, 0, 0, 1, 0xFF, 0xFE};
} // namespace

TEST(FrameDissector, UdpRtpAndRtcpOverIPv4) {
    const auto rtp = dissect(ipv4Frame(17, {10, 0, 0, 1}, {10, 0, 0, 2}, 40000, 40002, kRtp));
    EXPECT_STREQ(rtp.sourceMac, "20:21:22:23:24:25");
    EXPECT_STREQ(rtp.destinationMac, "10:11:12:13:14:15");
    EXPECT_STREQ(rtp.sourceAddress, "10.0.0.1");
    EXPECT_EQ(rtp.sourceAddressNumber, 0x0A000001u);
    EXPECT_EQ(rtp.typeIndex, kUdp);
    EXPECT_EQ(rtp.serviceIndex, kRtpUdp);
    EXPECT_TRUE(rtp.rtp);
    EXPECT_EQ(rtp.payloadLength, kRtp.size());
    EXPECT_STREQ(rtp.sourcePortText, "40000");
    EXPECT_EQ(rtp.streamKey, streamKeyOf(17, 40000, 40002));
}

TEST(FrameDissector, RtpAndRtcpAreNamedOverIPv4AndIPv6Alike) {
    const std::array<std::uint8_t, 16> a{0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    const std::array<std::uint8_t, 16> b{0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2};
    // An RTCP sender report (0x80, 200) passes the RTP test too: it is named as RTCP, not as RTP.
    const std::vector<std::uint8_t> rtcp{0x80, 200, 0, 6};
    // The first byte, 0x40, carries version bits 01 rather than 2, so this payload must fall back
    // to plain UDP over both IP versions.
    const std::vector<std::uint8_t> plain{0x40, 1, 2, 3};
    struct Case {
        const char* what;
        std::vector<std::uint8_t> frame;
        std::uint32_t service;
        bool rtp;
    } cases[] = {
        {"IPv4 RTP", ipv4Frame(17, {10, 0, 0, 1}, {10, 0, 0, 2}, 40000, 40002, kRtp), kRtpUdp, true},
        {"IPv4 RTCP", ipv4Frame(17, {10, 0, 0, 1}, {10, 0, 0, 2}, 40001, 40003, rtcp), kRtcpQuery, false},
        {"IPv4 other", ipv4Frame(17, {10, 0, 0, 1}, {10, 0, 0, 2}, 40001, 40003, plain), kUdp, false},
        {"IPv6 RTP", voiptest::ipv6UdpFrame(a, b, 40000, 40002, kRtp), kRtpUdp, true},
        {"IPv6 RTCP", voiptest::ipv6UdpFrame(a, b, 40001, 40003, rtcp), kRtcpQuery, false},
        {"IPv6 other", voiptest::ipv6UdpFrame(a, b, 40001, 40003, plain), kUdp, false},
    };
    // The same frame contents are checked over IPv4 and IPv6. Each expectation names its case, so
    // a failure shows which one broke.
    for (const Case& c : cases) {
        const auto info = dissect(c.frame);
        EXPECT_EQ(info.typeIndex, kUdp) << c.what;
        EXPECT_EQ(info.serviceIndex, c.service) << c.what;
        EXPECT_EQ(info.rtp, c.rtp) << c.what;
    }
}

TEST(FrameDissector, StackedTagsMoveTheHeadersEightBytes) {
    auto plain = ipv4Frame(17, {10, 0, 0, 1}, {10, 0, 0, 2}, 1000, 2000, kRtp);
    // Copies the two MAC addresses, the first 12 bytes, before the tags are inserted.
    std::vector<std::uint8_t> tagged(plain.begin(), plain.begin() + 12);
    // An outer 0x88A8 tag and then an inner 0x8100 tag, each 4 bytes with a TCI of 0x0005.
    // Together they push the EtherType and the IPv4 header 8 bytes later.
    for (std::uint16_t tpid : {0x88A8, 0x8100}) {
        tagged.push_back(std::uint8_t(tpid >> 8));
        tagged.push_back(std::uint8_t(tpid));
        tagged.push_back(0);
        tagged.push_back(5);
    }
    // The rest of the untagged frame, from its EtherType on, follows the two tags.
    tagged.insert(tagged.end(), plain.begin() + 12, plain.end());
    const auto info = dissect(tagged);
    EXPECT_EQ(info.etherType, 0x0800u);
    EXPECT_STREQ(info.destinationAddress, "10.0.0.2");
    EXPECT_EQ(info.sourcePort, 1000u);
    EXPECT_TRUE(info.rtp);
}

TEST(FrameDissector, IPv6Texts) {
    struct Case {
        std::array<std::uint8_t, 16> address;
        const char* text;
    } cases[] = {
        {{0xfe, 0x80, 0, 0, 0, 0, 0, 0, 0x02, 0x11, 0x22, 0xff, 0xfe, 0x33, 0x44, 0x55}, "fe80::0211:22ff:fe33:4455"},
        {{0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, "2001::0db8:0000:0000:0000:0000:0000:0001"},
        {{0xff, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "ff02::0000"},
    };
    // The cases fix the text form. It is the first group, then "::", then each later group as four
    // hex digits, starting at the first nonzero group after the first group, or at the last group
    // if all are zero.
    for (const Case& c : cases) {
        char text[48];
        formatIPv6(c.address.data(), text, sizeof text);
        EXPECT_STREQ(text, c.text);
    }
    // A 14-byte Ethernet header, a 40-byte IPv6 header, an 8-byte UDP header and a 4-byte payload.
    std::vector<std::uint8_t> f(14 + 40 + 8 + 4, 0);
    f[12] = 0x86;
    f[13] = 0xDD;
    // Offset 6 of the IPv6 header holds the next-header field, and 17 means UDP.
    f[14 + 6] = 17;
    // The source address starts at offset 8 of the IPv6 header, which is byte 14 + 8 = 22 of the
    // frame.
    std::copy(cases[0].address.begin(), cases[0].address.end(), f.begin() + 22);
    // The UDP source port sits at byte 54 = 14 + 40, and 0x13C4 = 5060.
    f[54] = 0x13;
    f[55] = 0xC4;
    // The UDP length is 12, which is the 8-byte header plus 4 payload bytes.
    f[58] = 0;
    f[59] = 12;
    const auto info = dissect(f);
    EXPECT_STREQ(info.sourceAddress, "fe80::0211:22ff:fe33:4455");
    EXPECT_EQ(info.sourceAddressNumber, 1u);
    EXPECT_EQ(info.sourcePort, 5060u);
    EXPECT_EQ(info.typeIndex, kUdp);
}

TEST(FrameDissector, LinkTypesAnd8023) {
    std::vector<std::uint8_t> f(60, 0);
    f[12] = 0x00;
    f[13] = 0x40; // a length: 802.3
    f[14] = 0xAA;
    f[15] = 0xAA;
    auto info = dissect(f, {false, true});
    EXPECT_TRUE(info.notEthernet2);
    EXPECT_STREQ(info.frameTypeLine, "802.2 SNAP");
    EXPECT_EQ(info.typeIndex, kSnap);
    EXPECT_STREQ(info.sourceAddress, "170.0.0.64");
    // DSAP and SSAP of 0xFFFF must be typed as Novell.
    f[14] = f[15] = 0xFF;
    EXPECT_EQ(dissect(f).typeIndex, kNovell);
    // A DSAP of 0x42 with an SSAP of 0xFF is neither SNAP nor Novell, so the frame is named plain
    // LLC.
    f[14] = 0x42;
    EXPECT_STREQ(dissect(f).frameTypeLine, "802.3 LLC");
    EXPECT_FALSE(dissect(f, {false, false}).notEthernet2) << "only with All or Not Ethernet2";
    // EtherType 0x88CC (LLDP) carries no addresses or ports, so each of those texts becomes "-".
    f[12] = 0x88;
    f[13] = 0xCC;
    info = dissect(f);
    EXPECT_EQ(info.typeIndex, kLldp);
    EXPECT_STREQ(info.sourcePortText, "-");
    EXPECT_STREQ(info.sourceAddress, "-");
    // The test fixes EtherType 0x8874 to type kBrcm with service kSpTree.
    f[13] = 0x74;
    info = dissect(f);
    EXPECT_EQ(info.typeIndex, kBrcm);
    EXPECT_EQ(info.serviceIndex, kSpTree);
    f[12] = 0x08;
    f[13] = 0x06;
    for (int i = 0; i < 4; ++i) {
        // In ARP the sender protocol address lies at byte 14 + 14 = 28 and the target protocol
        // address at 14 + 24 = 38. Distinct values show which one is read as source and which as
        // destination.
        f[28 + i] = std::uint8_t(192 - i);
        f[38 + i] = std::uint8_t(10 + i);
    }
    info = dissect(f);
    EXPECT_TRUE(info.arp);
    EXPECT_STREQ(info.sourceAddress, "192.191.190.189");
    EXPECT_STREQ(info.destinationAddress, "10.11.12.13");
}

TEST(FrameDissector, IcmpNamesItsMessageType) {
    // The ICMP payload's first byte is the message type. Type 8 must be named "EchoRquest", and
    // the arp flag and a source port of 1 are set as well.
    auto f = ipv4Frame(1, {10, 0, 0, 1}, {10, 0, 0, 2}, 0, 0, {8, 0, 0, 0});
    const auto info = dissect(f);
    EXPECT_EQ(info.typeIndex, kIcmp);
    EXPECT_STREQ(protocolName(info.serviceIndex), "EchoRquest");
    EXPECT_TRUE(info.arp);
    EXPECT_EQ(info.sourcePort, 1u);
}

TEST(FrameDissector, HeaderLengthsAreFollowedAndFragmentsHaveNoPorts) {
    // IPv4 with 4 bytes of options: the UDP header lies 24 bytes in.
    auto plain = ipv4Frame(17, {10, 0, 0, 1}, {10, 0, 0, 2}, 4000, 4002, kRtp);
    // Keeps the Ethernet and IPv4 headers (14 + 20 = 34 bytes), then inserts 4 option bytes after
    // them.
    std::vector<std::uint8_t> f(plain.begin(), plain.begin() + 34);
    f.insert(f.end(), {1, 1, 1, 0});
    f.insert(f.end(), plain.begin() + 34, plain.end());
    // 0x46 means version 4 with an IHL of 6 words, which is 24 bytes. The dissector must follow
    // the IHL to find UDP.
    f[14] = 0x46;
    auto info = dissect(f);
    EXPECT_EQ(info.sourcePort, 4000u);
    EXPECT_TRUE(info.rtp);
    // A later fragment carries no transport header.
    plain[20] = 0x00;
    plain[21] = 0xB9;
    info = dissect(plain);
    EXPECT_EQ(info.sourcePort, 0u);
    EXPECT_EQ(info.payload, nullptr);
    // TCP with options: the payload starts where the data offset says.
    auto tcp = ipv4Frame(6, {10, 0, 0, 1}, {10, 0, 0, 2}, 5060, 5060, {'I', 'N', 'V', 'I', 'T', 'E', ' ', 'x'});
    // 54 = 14 + 20 + 20 bytes: the headers up to the end of a TCP header without options, where 4
    // option bytes are then inserted.
    std::vector<std::uint8_t> t(tcp.begin(), tcp.begin() + 54);
    t.insert(t.end(), {1, 1, 1, 1});
    t.insert(t.end(), tcp.begin() + 54, tcp.end());
    // The TCP data offset sits at byte 14 + 20 + 12 = 46. 0x60 means 6 words, which is 24 bytes,
    // so the payload "INVITE x" starts after the options.
    t[46] = 0x60;
    info = dissect(t);
    ASSERT_NE(info.payload, nullptr);
    EXPECT_EQ(info.payload[0], 'I');
    EXPECT_EQ(info.payloadLength, 8u);
}

TEST(FrameDissector, FramesCutShortAreReadOnlyAsFarAsCaptured) {
    const auto f = ipv4Frame(17, {10, 0, 0, 1}, {10, 0, 0, 2}, 40000, 40002, kRtp);
    // Every length from 0 up to the whole frame is tried. A payload found at any length must end
    // within the captured bytes.
    for (std::size_t length = 0; length <= f.size(); ++length) {
        const auto info = dissect(f, {true, true}, length);
        if (info.payload) {
            EXPECT_LE(info.payload + info.payloadLength, f.data() + length) << length;
        }
    }
    // An empty capture may come without a buffer at all.
    FrameInfo empty;
    dissectFrame(nullptr, 0, {true, true}, empty);
    EXPECT_EQ(empty.payload, nullptr);
    // A UDP length beyond the captured bytes is cut to them.
    auto lying = f;
    // The high byte of the UDP length, at byte 14 + 20 + 4 = 38. Setting it claims more than 1280
    // bytes, yet the payload length is cut to the 14 bytes captured.
    lying[38] = 0x05;
    const auto info = dissect(lying);
    EXPECT_EQ(info.payloadLength, kRtp.size());
}

TEST(FrameDissector, TextsMadeWhenShownEqualTextsMadeAtOnce) {
    const std::array<std::uint8_t, 16> a{0xfe, 0x80, 0, 0, 0, 0, 0, 0, 0x02, 0x11, 0x22, 0xff, 0xfe, 0x33, 0x44, 0x55};
    // The llc frame has length 0x40 at bytes 12-13, DSAP 0x42, SSAP 0xAB, then bytes 7 and 200.
    // The last part of this test checks the texts these give.
    std::vector<std::uint8_t> llc(60, 0), lldp(60, 0), arp(60, 0);
    llc[13] = 0x40;
    llc[14] = 0x42;
    llc[15] = 0xAB;
    llc[16] = 7;
    llc[17] = 200;
    lldp[12] = 0x88;
    lldp[13] = 0xCC;
    arp[12] = 0x08;
    arp[13] = 0x06;
    for (int i = 0; i < 4; ++i) {
        arp[28 + i] = std::uint8_t(192 - i);
        arp[38 + i] = std::uint8_t(10 + i);
    }
    const std::vector<std::vector<std::uint8_t>> frames{
        ipv4Frame(17, {10, 0, 0, 1}, {172, 16, 254, 2}, 40000, 5060, kRtp),
        ipv4Frame(6, {1, 22, 133, 4}, {10, 0, 0, 2}, 80, 65535, {1}),
        ipv4Frame(1, {10, 0, 0, 1}, {10, 0, 0, 2}, 0, 0, {8, 0, 0, 0}),
        voiptest::ipv6UdpFrame(a, a, 5004, 5005, kRtp),
        llc, lldp, arp,
    };
    for (std::size_t n = 0; n < frames.size(); ++n) {
        const auto& f = frames[n];
        // Whole, and cut short at every length (placeholders and missing ports).
        for (std::size_t length = 0; length <= f.size(); ++length) {
            // The third option makes the texts during dissection. When it is false they stay empty
            // until makeFrameTexts is called, and both paths must give the same strings at every
            // cut length.
            const FrameInfo now = dissect(f, {true, true, true}, length);
            FrameInfo later = dissect(f, {true, true, false}, length);
            EXPECT_STREQ(later.sourceAddress, "") << "no texts until asked for";
            makeFrameTexts(later);
            const std::string where = "frame " + std::to_string(n) + " cut to " + std::to_string(length);
            EXPECT_STREQ(later.sourceMac, now.sourceMac) << where;
            EXPECT_STREQ(later.destinationMac, now.destinationMac) << where;
            EXPECT_STREQ(later.sourceAddress, now.sourceAddress) << where;
            EXPECT_STREQ(later.destinationAddress, now.destinationAddress) << where;
            EXPECT_STREQ(later.sourcePortText, now.sourcePortText) << where;
            EXPECT_STREQ(later.destinationPortText, now.destinationPortText) << where;
        }
    }
    // The texts themselves, as the formats of the packet list give them.
    const FrameInfo ip = dissect(frames[1]);
    EXPECT_STREQ(ip.sourceAddress, "1.22.133.4");
    EXPECT_STREQ(ip.destinationPortText, "65535");
    const FrameInfo sap = dissect(llc);
    EXPECT_STREQ(sap.sourceAddress, "171.0.0.64");
    // The destination text is the DSAP (0x42 = 66), then 0, then bytes 16 and 17. The port texts
    // are the SSAP (171) and the DSAP (66).
    EXPECT_STREQ(sap.destinationAddress, "66.0.7.200");
    EXPECT_STREQ(sap.sourcePortText, "171");
    EXPECT_STREQ(sap.destinationPortText, "66");
}

TEST(FrameDissector, PacketListLineTextsAreThePrintfForms) {
    const FrameInfo f = dissect(ipv4Frame(17, {10, 0, 0, 1}, {10, 0, 0, 2}, 40000, 40002, kRtp));
    // 9999999 fills the 7-wide number field, 12345678 overflows it, and 4294967295 shows the Len
    // text as the int cast gives it, so on common platforms it prints as -1.
    for (const std::uint32_t number : {1u, 9999999u, 12345678u, 4294967295u}) {
        VoipListRow row;
        row.lineNumber = number;
        // The row takes its MAC, address and port texts from the dissected frame's text source
        // rather than making its own.
        row.source = f.textSource;
        row.typeIndex = f.typeIndex;
        row.serviceIndex = f.serviceIndex;
        row.wireLength = number;
        row.makeTexts();
        char expected[48];
        std::snprintf(expected, sizeof expected, "%7u", number);
        EXPECT_STREQ(row.texts[VoipListRow::No], expected);
        std::snprintf(expected, sizeof expected, "%d", static_cast<int>(number));
        EXPECT_STREQ(row.texts[VoipListRow::Len], expected);
        EXPECT_STREQ(row.texts[VoipListRow::SrcMac], "20:21:22:23:24:25");
        EXPECT_STREQ(row.texts[VoipListRow::DstIp], "10.0.0.2");
        EXPECT_STREQ(row.texts[VoipListRow::SrcPort], "40000");
        EXPECT_STREQ(row.texts[VoipListRow::Type], "UDP");
        EXPECT_STREQ(row.texts[VoipListRow::Service], "RTP/UDP");
    }
}
