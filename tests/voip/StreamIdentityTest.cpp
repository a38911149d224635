// Which frames make one stream: the full source port (the stream key keeps only its low byte) and the
// full IPv6 addresses (whose address numbers are all 1) tell streams apart; RTP over IPv6 is played
// without its RTP headers, as over IPv4.

#include "tests/voip/VoipTestSupport.h"
#include "tests/voip/VoipWorkerFixture.h"
#include "voip/FrameDissector.h"
#include "voip/StreamListText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

using namespace voip;
using voiptest::ReplayRun;

namespace {

const std::array<std::uint8_t, 16> kSenderA{0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0a};
const std::array<std::uint8_t, 16> kSenderB{0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0b};
const std::array<std::uint8_t, 16> kReceiver{0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x99};
constexpr int kIpv6Packets = 120;

std::string ipv6Text(const std::array<std::uint8_t, 16>& a) {
    char text[48];
    formatIPv6(a.data(), text, sizeof text);
    return text;
}

// Two IPv4 senders on one host whose source ports differ by 256 (the same stream key), 3 and 2
// packets; two IPv6 senders with the same ports (the same key and address numbers), interleaved, 120
// RTP packets each, 20 ms apart.
std::filesystem::path writeFixture() {
    const auto dir = voiptest::scratch("identity");
    std::string bytes = voiptest::pcapHeader();
    std::uint32_t us = 0;
    auto add = [&](std::vector<std::uint8_t> frame) {
        bytes += voiptest::pcapRecord({10u + us / 1000000u, us % 1000000u, std::move(frame)});
        us += 10000;
    };
    for (int n = 0; n < 3; ++n) {
        add(voiptest::ipv4Frame(17, {10, 0, 0, 1}, {10, 0, 0, 2}, 40000, 5000, {1, 2, 3}));
        if (n < 2)
            add(voiptest::ipv4Frame(17, {10, 0, 0, 1}, {10, 0, 0, 2}, 40256, 5000, {1, 2, 3}));
    }
    for (int n = 0; n < kIpv6Packets; ++n) {
        add(voiptest::ipv6UdpFrame(kSenderA, kReceiver, 30000, 30002, voiptest::rtpPacket(std::uint16_t(n), 0)));
        add(voiptest::ipv6UdpFrame(kSenderB, kReceiver, 30000, 30002, voiptest::rtpPacket(std::uint16_t(n), 0x40)));
    }
    voiptest::writeFile(dir / "identity.pcap", bytes);
    return dir / "identity.pcap";
}

const VoipStreamEntry* findStream(const VoipTables& t, const std::string& source, std::uint32_t sourcePort) {
    for (int i = 0; i < t.streamsInUse; ++i)
        if (source == t.streams[i].sourceAddress && t.streams[i].sourcePort == sourcePort)
            return &t.streams[i];
    return nullptr;
}

} // namespace

TEST(StreamIdentity, FullSourcePortsAndIPv6AddressesMakeStreamsOfTheirOwn) {
    ASSERT_EQ(streamKeyOf(17, 40000, 5000), streamKeyOf(17, 40256, 5000)) << "the fixture's premise";
    ReplayRun run(writeFixture().string());
    run.worker.run();
    EXPECT_TRUE(run.screen.messages.empty());
    run.tables.read([](const VoipTables& t) {
        ASSERT_EQ(t.streamsInUse, 4);
        struct Expected {
            std::string source;
            std::uint32_t port, packets;
            const char* service;
        } expected[] = {
            {"10.0.0.1", 40000, 3, "UDP"},
            {"10.0.0.1", 40256, 2, "UDP"},
            {ipv6Text(kSenderA), 30000, kIpv6Packets, "RTP/UDP"},
            {ipv6Text(kSenderB), 30000, kIpv6Packets, "RTP/UDP"},
        };
        for (const Expected& e : expected) {
            const VoipStreamEntry* s = findStream(t, e.source, e.port);
            ASSERT_NE(s, nullptr) << e.source << ":" << e.port;
            EXPECT_EQ(s->packets, e.packets) << e.source << ":" << e.port;
            EXPECT_STREQ(s->typeText, "UDP") << e.source;
            EXPECT_STREQ(s->serviceText, e.service) << e.source;
        }
        EXPECT_EQ(t.streamsReceived, 4u);
    });
}

TEST(StreamIdentity, ListeningToAnIPv6RtpStreamPlaysItsPayloadsWithoutHeaders) {
    ReplayRun run(writeFixture().string());
    run.options.listen = true;
    run.options.codec = 0;
    run.options.gainPosition = 180; // level 1: the received bytes are played as they are
    run.tables.write([&](VoipTables& t) {
        SelectedStream& s = t.selection;
        s.stream = voiptest::streamOf(
            voiptest::ipv6UdpFrame(kSenderB, kReceiver, 30000, 30002, voiptest::rtpPacket(0)));
        s.selected = true;
    });
    run.worker.run();
    // The first packet makes the stream; playing starts with the second, in whole buffers of 16,000
    // bytes: exactly 100 payloads of 160 bytes, from the second sender only.
    std::vector<std::uint8_t> expected;
    for (int n = 1; n <= 100; ++n) {
        const auto p = voiptest::rtpPacket(std::uint16_t(n), 0x40);
        expected.insert(expected.end(), p.begin() + 12, p.end());
    }
    ASSERT_EQ(run.screen.played.size(), 16000u);
    EXPECT_EQ(run.screen.played, expected);
}

// A table of 200 streams: sorted between frames, and full when more streams come. Each frame still
// counts on its own stream's entry, and no stream has two.
TEST(StreamIdentity, EveryFrameFindsItsStreamAfterSortsAndDropsOfAFullTable) {
    VoipTables tables;
    VoipOptions options;
    voiptest::HeadlessScreen screen;
    VoipCaptureWorker worker(tables, options, screen);
    options.receiving = true;
    worker.startRun();
    std::uint32_t us = 0;
    std::map<int, std::uint32_t> sent; // by source port
    const auto frame = [&](int port) {
        const auto f =
            voiptest::ipv4Frame(17, {10, 0, std::uint8_t(port / 250), std::uint8_t(1 + port % 250)},
                                {10, 0, 9, 9}, std::uint16_t(20000 + port), 5000, {1, 2, 3});
        std::vector<std::uint8_t> record(kRecordHeaderBytes + f.size());
        writeRecordHeader(record.data(), {10u + us / 1000000u, us % 1000000u, std::uint32_t(f.size()),
                                          std::uint32_t(f.size())});
        std::copy(f.begin(), f.end(), record.begin() + kRecordHeaderBytes);
        us += 1000;
        worker.processRecord(record.data());
        ++sent[port];
    };
    const auto expectCounts = [&](const char* when) {
        tables.read([&](const VoipTables& t) {
            std::map<int, std::uint32_t> seen;
            for (int i = 0; i < t.streamsInUse; ++i)
                EXPECT_TRUE(seen.emplace(int(t.streams[i].sourcePort) - 20000, t.streams[i].packets).second)
                    << when << ": port " << t.streams[i].sourcePort << " has two entries";
            for (const auto& [port, packets] : seen)
                EXPECT_EQ(packets, sent[port]) << when << ": port " << 20000 + port;
        });
    };
    // 200 streams of 1 to 4 packets fill the table.
    for (int round = 0; round < 4; ++round)
        for (int port = 0; port < 200; ++port)
            if (port % 4 >= round) frame(port);
    expectCounts("filled");
    tables.write([](VoipTables& t) { StreamListText::sort(t, StreamListText::ByPackets); });
    for (int port = 0; port < 200; port += 7)
        frame(port);
    expectCounts("after a sort");
    // New streams on a full table drop a stream with the fewest packets each (the rearmost, after the
    // sort: the newest); the streams of four packets stay and go on counting, and the table stays full.
    for (int port = 200; port < 210; ++port)
        frame(port);
    for (int port = 3; port < 200; port += 4)
        frame(port);
    expectCounts("after drops");
    tables.read([](const VoipTables& t) {
        int newest = 0, earlier = 0;
        for (int i = 0; i < t.streamsInUse; ++i) {
            newest += t.streams[i].sourcePort == 20209 ? 1 : 0;
            earlier += t.streams[i].sourcePort == 20200 ? 1 : 0;
        }
        EXPECT_EQ(newest, 1);
        EXPECT_EQ(earlier, 0);
        EXPECT_EQ(t.streamsInUse, VoipTables::kStreams);
    });
}
