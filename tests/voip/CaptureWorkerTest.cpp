// The capture worker on captures of real traffic, against what tshark makes of the same files.

#include "platform/base/PacketDriver.h"
#include "tests/voip/VoipTestSupport.h"
#include "tests/voip/VoipWorkerFixture.h"
#include "platform/base/RecordingAudioSink.h"
#include "tests/support/WaitUntil.h"
#include "voip/AdapterAccess.h"
#include "voip/ListenPlayer.h"
#include "voip/PcapReplayDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <thread>

using namespace voip;
using voiptest::ReplayRun;

namespace {

const std::string kCaptures = VORNE_VOIP_TEST_DIR "/captures/";

struct ExpectedStream {
    std::string source, destination;
    std::uint32_t sourcePort = 0, destinationPort = 0, packets = 0, bytes = 0, average = 0;
    double first = 0, last = 0, gap = 0;
};

std::vector<ExpectedStream> tsharkStreams(const std::string& file) {
    std::vector<ExpectedStream> out;
    std::istringstream lines(voiptest::run(std::string(VORNE_PYTHON3) + " " VORNE_VOIP_TEST_DIR "/tshark_streams.py streams " + file));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream f(line);
        ExpectedStream s;
        f >> s.source >> s.destination >> s.sourcePort >> s.destinationPort >> s.packets >> s.bytes >> s.average >> s.first >>
            s.last >> s.gap;
        out.push_back(s);
    }
    return out;
}

bool haveTshark() { return voiptest::have("tshark"); }

// The worker's IPv4 streams must be exactly tshark's, grouped the same way.
void expectStreamsMatch(const std::string& file) {
    const auto expected = tsharkStreams(file);
    ASSERT_FALSE(expected.empty());
    ReplayRun run(file);
    run.worker.run();
    EXPECT_TRUE(run.screen.messages.empty()) << run.screen.messages[0];
    EXPECT_TRUE(run.screen.ended);
    run.tables.read([&](const VoipTables& t) {
        int ipv4 = 0;
        for (int i = 0; i < t.streamsInUse; ++i)
            if (t.streams[i].typeValue == 0x0800)
                ++ipv4;
        EXPECT_EQ(ipv4, static_cast<int>(expected.size()));
        for (const ExpectedStream& e : expected) {
            const VoipStreamEntry* found = nullptr;
            for (int i = 0; i < t.streamsInUse; ++i) {
                const VoipStreamEntry& s = t.streams[i];
                if (e.source == s.sourceAddress && e.destination == s.destinationAddress && e.sourcePort == s.sourcePort &&
                    e.destinationPort == s.destinationPort)
                    found = &s;
            }
            ASSERT_NE(found, nullptr) << e.source << ":" << e.sourcePort << " > " << e.destination << ":" << e.destinationPort;
            EXPECT_EQ(found->packets, e.packets);
            EXPECT_EQ(found->totalWireBytes, e.bytes);
            EXPECT_EQ(found->averageCapturedBytes(), e.average);
            EXPECT_NEAR(found->firstTime, e.first, 1e-6);
            EXPECT_NEAR(found->lastTime, e.last, 1e-6);
            EXPECT_NEAR(found->averageGapMs(), e.gap, 1e-5);
        }
        // Every frame of the file was seen and listed (filter All).
        EXPECT_EQ(t.packetsSeen, t.packetsListed);
    });
}

std::vector<std::uint8_t> fromHex(const std::string& text) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        if (std::isxdigit(static_cast<unsigned char>(text[i])))
            out.push_back(static_cast<std::uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
    return out;
}

} // namespace

TEST(CaptureWorker, StreamsOfASipCallEqualTshark) {
    if (!haveTshark())
        GTEST_SKIP() << "skipped: tshark is not installed";
    expectStreamsMatch(kCaptures + "a_sip_call_pcmu.pcap");
}

TEST(CaptureWorker, SixSimultaneousStreamsEqualTshark) {
    if (!haveTshark())
        GTEST_SKIP() << "skipped: tshark is not installed";
    expectStreamsMatch(kCaptures + "b_multi_streams.pcap");
}

TEST(CaptureWorker, PlayedBytesOfAMuLawStreamAreItsRtpPayload) {
    if (!haveTshark())
        GTEST_SKIP() << "skipped: tshark is not installed";
    const std::string file = kCaptures + "b_multi_streams.pcap";
    std::istringstream lines(voiptest::run(std::string(VORNE_PYTHON3) + " " VORNE_VOIP_TEST_DIR
                                           "/tshark_streams.py payload " + file + " 198.51.100.20 41000 198.51.100.40 40000"));
    std::vector<std::vector<std::uint8_t>> payloads;
    std::string line;
    while (std::getline(lines, line))
        payloads.push_back(fromHex(line));
    ASSERT_EQ(payloads.size(), 600u);
    ReplayRun run(file);
    run.options.listen = true;
    run.options.codec = 0;
    run.options.gainPosition = 180; // level 1: the received bytes are played as they are
    run.tables.write([](VoipTables& t) {
        SelectedStream& s = t.selection;
        s.stream = voiptest::streamOf(voiptest::ipv4Frame(17, {198, 51, 100, 20}, {198, 51, 100, 40}, 41000,
                                                          40000, voiptest::rtpPacket(0)));
        s.selected = true;
    });
    // A sound output may make the worker wait while it takes a buffer: the tables stay free for the
    // screen meanwhile (QuickScan holds them over runs of frames, but not while listening).
    int readsWhilePlaying = 0;
    run.screen.onPlay = [&] {
        std::thread screen([&] { run.tables.read([&](const VoipTables&) { ++readsWhilePlaying; }); });
        screen.join();
    };
    run.worker.run();
    EXPECT_GT(readsWhilePlaying, 0);
    // The first packet makes the stream; playing starts with the second. Whole buffers of 16,000 bytes
    // (twice the play sample rate) are handed over.
    std::vector<std::uint8_t> expected;
    for (std::size_t i = 1; i < payloads.size(); ++i)
        expected.insert(expected.end(), payloads[i].begin(), payloads[i].end());
    ASSERT_EQ(run.screen.played.size(), expected.size() / 16000 * 16000);
    EXPECT_TRUE(std::equal(run.screen.played.begin(), run.screen.played.end(), expected.begin()));
    run.tables.read([](const VoipTables& t) {
        EXPECT_TRUE(t.selection.seen);
        EXPECT_NEAR(t.selection.averageGapMs, 19.996, 0.01);
    });
}

// Listening to one stream, then to another chosen while the frames go on (Listen off, the other row
// chosen, Listen on, as the screen does): the new listening plays its own stream from its first buffer,
// nothing of what the first listening had not yet handed over.
TEST(CaptureWorker, ANewListeningPlaysNothingOfTheListeningBefore) {
    VoipTables tables;
    VoipOptions options;
    voiptest::HeadlessScreen screen;
    VoipCaptureWorker worker(tables, options, screen);
    options.codec = 0;
    options.gainPosition = 180; // level 1: the received bytes are played as they are
    // Two RTP streams, frames taking turns 10 ms apart; each stream's payload is all one byte.
    const auto frame = [](std::uint16_t sourcePort, std::uint8_t fill, std::uint16_t sequence) {
        std::vector<std::uint8_t> rtp = voiptest::rtpPacket(sequence);
        std::fill(rtp.begin() + 12, rtp.end(), fill);
        return voiptest::ipv4Frame(17, {10, 0, 0, 1}, {10, 0, 0, 2}, sourcePort, 40002, rtp);
    };
    constexpr std::uint8_t kFirst = 0x11, kSecond = 0x22;
    const auto select = [&](std::uint16_t sourcePort) {
        tables.write([&](VoipTables& t) {
            t.selection = SelectedStream{};
            t.selection.stream = voiptest::streamOf(frame(sourcePort, 0, 0));
            t.selection.selected = true;
        });
    };
    constexpr int kRecords = 2000, kSwitchAt = 1000;
    worker.startRun();
    select(40000);
    ++options.playBufferResets;
    options.listen = true;
    for (int k = 0; k < kRecords; ++k) {
        if (k == kSwitchAt) {
            options.listen = false;
            ++options.playBufferResets;
            select(40010);
            ++options.playBufferResets;
            options.listen = true;
        }
        const bool first = k % 2 == 0;
        const std::vector<std::uint8_t> f =
            frame(first ? 40000 : 40010, first ? kFirst : kSecond, static_cast<std::uint16_t>(k / 2));
        const std::uint32_t us = 10000u * static_cast<std::uint32_t>(k);
        worker.processFrame({1u + us / 1000000u, us % 1000000u, std::uint32_t(f.size()), std::uint32_t(f.size())},
                            f.data());
    }
    // The first stream: its first frame makes the stream, 499 are played, four whole buffers of 16,000
    // bytes handed over and 15,840 bytes left unplayed. The second: 500 frames, five buffers.
    const std::vector<std::uint8_t> played = screen.played;
    ASSERT_EQ(played.size(), 4u * 16000u + 5u * 16000u);
    EXPECT_EQ(std::count(played.begin(), played.begin() + 64000, kFirst), 64000);
    EXPECT_EQ(std::count(played.begin() + 64000, played.end(), kSecond), 80000)
        << std::count(played.begin() + 64000, played.end(), kFirst) << " bytes of the first stream after the switch";
}

// Listening through a looped replay: each pass plays on into the buffer the pass before part filled,
// so a file shorter than a play buffer is heard as well as a longer one, and no pass loses what it had
// not yet handed over.
TEST(CaptureWorker, ListeningPlaysTheStreamThroughEveryPassOfALoopedReplay) {
    for (const int packets : {7, 100}) { // 0.14 s and 2 s of one RTP stream, 160 bytes a packet
        SCOPED_TRACE(std::to_string(packets) + " packets");
        const auto frame = [](std::uint16_t sequence) {
            return voiptest::ipv4Frame(17, {10, 0, 0, 1}, {10, 0, 0, 2}, 40000, 40002,
                                       voiptest::rtpPacket(sequence));
        };
        std::string bytes = voiptest::pcapHeader();
        for (int n = 0; n < packets; ++n)
            bytes += voiptest::pcapRecord({100u + static_cast<std::uint32_t>(n) / 50u,
                                           20000u * static_cast<std::uint32_t>(n % 50),
                                           frame(static_cast<std::uint16_t>(n))});
        const auto dir = voiptest::scratch("looplisten");
        voiptest::writeFile(dir / "short.pcap", bytes);
        ReplayRun run((dir / "short.pcap").string());
        run.screen.replayPath = (dir / "short.pcap").string();
        run.options.loop = true;
        run.options.listen = true;
        run.options.codec = 0;
        run.options.gainPosition = 180; // level 1: the received bytes are played as they are
        ++run.options.playBufferResets;
        run.tables.write([&](VoipTables& t) {
            t.selection.stream = voiptest::streamOf(frame(0));
            t.selection.selected = true;
        });
        constexpr std::size_t kWanted = 3 * VoipCaptureWorker::kPlayBufferBytes;
        const auto played = [&] {
            std::lock_guard lock(run.screen.mutex);
            return run.screen.played;
        };
        std::thread worker([&] { run.worker.run(); });
        const bool heard =
            testsupport::waitUntil([&] { return played().size() >= kWanted; }, std::chrono::seconds(20));
        run.options.receiving = false;
        worker.join();
        ASSERT_TRUE(heard) << played().size() << " bytes played";
        // Each pass makes the stream anew with its first packet and plays the others.
        std::vector<std::uint8_t> pass;
        for (int n = 1; n < packets; ++n) {
            const std::vector<std::uint8_t> rtp = voiptest::rtpPacket(static_cast<std::uint16_t>(n));
            pass.insert(pass.end(), rtp.begin() + 12, rtp.end());
        }
        const std::vector<std::uint8_t> got = played();
        for (std::size_t i = 0; i < kWanted; ++i)
            ASSERT_EQ(got[i], pass[i % pass.size()]) << "byte " << i << " of pass " << i / pass.size() + 1;
    }
}

// The stream listened to changes on another thread while the worker holds a full buffer of the old
// stream between its look at the listening and the hand-over: the player refuses that buffer, so the
// output has nothing of the old stream after the switch.
TEST(CaptureWorker, NoBufferOfTheOldStreamIsPlayedAfterASwitchFromAnotherThread) {
    plat::RecordingAudioSink sink;
    ListenPlayer player(sink);
    VoipTables tables;
    VoipOptions options;
    struct PlayerScreen : voiptest::HeadlessScreen {
        ListenPlayer* player = nullptr;
        std::function<void()> beforeHandOver;
        void play(const std::uint8_t* bytes, std::size_t length, std::uint32_t listening) override {
            if (beforeHandOver) beforeHandOver();
            player->play(bytes, length, listening);
        }
    } screen;
    screen.player = &player;
    VoipCaptureWorker worker(tables, options, screen);
    options.codec = 0;
    options.gainPosition = 180;
    const auto frame = [](std::uint16_t sourcePort, std::uint8_t fill, std::uint16_t sequence) {
        std::vector<std::uint8_t> rtp = voiptest::rtpPacket(sequence);
        std::fill(rtp.begin() + 12, rtp.end(), fill);
        return voiptest::ipv4Frame(17, {10, 0, 0, 1}, {10, 0, 0, 2}, sourcePort, 40002, rtp);
    };
    constexpr std::uint8_t kOld = 0x11, kNew = 0x22;
    const auto select = [&](std::uint16_t sourcePort) {
        tables.write([&](VoipTables& t) {
            t.selection = SelectedStream{};
            t.selection.stream = voiptest::streamOf(frame(sourcePort, 0, 0));
            t.selection.selected = true;
        });
    };
    // Listen, as the screen starts it: the play buffers' reset, then the player under that count.
    const auto listen = [&] {
        options.listen = false;
        ++options.playBufferResets;
        player.stop();
        ++options.playBufferResets;
        ASSERT_TRUE(player.start(options.playBufferResets.load()));
        options.listen = true;
    };
    select(40000);
    listen();
    int handOvers = 0;
    screen.beforeHandOver = [&] {
        if (++handOvers != 2) return;
        // The second buffer of the old stream is on its way: the operator taps the other stream.
        std::thread ui([&] {
            select(40010);
            listen();
        });
        ui.join();
    };
    worker.startRun();
    for (int k = 0; k < 1200; ++k) {
        const bool old = k % 2 == 0;
        const std::vector<std::uint8_t> f =
            frame(old ? 40000 : 40010, old ? kOld : kNew, static_cast<std::uint16_t>(k / 2));
        const std::uint32_t us = 10000u * static_cast<std::uint32_t>(k);
        worker.processFrame(
            {1u + us / 1000000u, us % 1000000u, std::uint32_t(f.size()), std::uint32_t(f.size())}, f.data());
    }
    ASSERT_GE(handOvers, 3);
    const std::vector<std::uint8_t> out = sink.recorded();
    // Silence, the old stream's first buffer, silence of the new listening, then the new stream only.
    const std::size_t silence = 2 * ListenPlayer::kSilenceBytes, buffer = VoipCaptureWorker::kPlayBufferBytes;
    ASSERT_GT(out.size(), 2 * silence + buffer);
    EXPECT_EQ(std::count(out.begin(), out.end(), kOld), static_cast<std::ptrdiff_t>(buffer))
        << "bytes of the old stream beyond its one buffer before the switch";
    EXPECT_EQ(std::count(out.begin() + static_cast<std::ptrdiff_t>(2 * silence + buffer), out.end(), kNew),
              static_cast<std::ptrdiff_t>(out.size() - 2 * silence - buffer));
}

TEST(CaptureWorker, CapturedFileHoldsTheReplayedRecordsAfterTheFirst) {
    const std::string file = kCaptures + "a_sip_call_pcmu.pcap";
    const auto dir = voiptest::scratch("capture");
    ReplayRun run(file);
    run.worker.setCaptureFolder(dir);
    run.options.captureQueued = true;
    run.worker.run();
    std::ifstream in(file, std::ios::binary), out(dir / "running.pcap", std::ios::binary);
    std::string input((std::istreambuf_iterator<char>(in)), {}), written((std::istreambuf_iterator<char>(out)), {});
    std::uint32_t firstLength = 0;
    std::memcpy(&firstLength, input.data() + 24 + 8, 4);
    ASSERT_GT(written.size(), 24u);
    EXPECT_EQ(written.substr(24), input.substr(24 + 16 + firstLength));
    run.tables.read([](const VoipTables& t) {
        EXPECT_EQ(t.packetsWritten, 1102u);
        EXPECT_EQ(t.text(VoipText::CapturedCount), ": 1102");
        EXPECT_EQ(t.captureSave, VoipTables::CaptureSave::Ready);
    });
    EXPECT_NE(run.worker.saveName().find("VorneIP_"), std::string::npos);
}

TEST(CaptureWorker, ReplayWithoutQuickScanLastsTheRecordedSpan) {
    const auto dir = voiptest::scratch("pacing");
    std::string bytes = voiptest::pcapHeader();
    for (std::uint32_t ms : {0u, 150u, 300u})
        bytes += voiptest::pcapRecord({100u, ms * 1000u, voiptest::ipv4Frame(17, {10, 0, 0, 1}, {10, 0, 0, 2}, 1, 2, {1})});
    voiptest::writeFile(dir / "paced.pcap", bytes);
    ReplayRun run((dir / "paced.pcap").string());
    run.options.quickScan = false;
    const auto start = std::chrono::steady_clock::now();
    run.worker.run();
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(295));
    run.tables.read([](const VoipTables& t) { EXPECT_EQ(t.packetsSeen, 3u); });
}

// A new stream on a full table takes the place of one stream: the one with the fewest packets, the
// rearmost of equals; the streams behind it move up and the new one is last. The streams that stay
// keep every packet of theirs, also when more stream keys come than the table has entries.
TEST(CaptureWorker, AFullTableDropsOneStreamWithTheFewestPacketsForEachNewOne) {
    struct Case {
        const char* name;
        std::vector<std::uint16_t> ports; // one frame each, in this order
        std::uint16_t dropped;            // a port whose stream is no longer in the table
        std::uint16_t last;               // the port of the table's last entry
        std::uint32_t received;           // streams received
    };
    const auto rounds = [](std::uint16_t first, std::uint16_t last, int times,
                           std::vector<std::uint16_t> tail = {}) {
        std::vector<std::uint16_t> ports;
        for (int r = 0; r < times; ++r)
            for (std::uint16_t p = first; p <= last; ++p)
                ports.push_back(p);
        ports.insert(ports.end(), tail.begin(), tail.end());
        return ports;
    };
    auto firstHalfTwice = rounds(1, 200, 1);
    for (std::uint16_t p = 1; p <= 100; ++p)
        firstHalfTwice.push_back(p);
    firstHalfTwice.push_back(1000);
    auto allButOneTwice = rounds(1, 200, 2);
    allButOneTwice.erase(allButOneTwice.begin() + 200 + 49); // port 50 has a single packet
    allButOneTwice.push_back(1000);
    const Case cases[] = {
        {"the trailing one-packet streams: the last goes", firstHalfTwice, 200, 1000, 201},
        {"the fewest packets mid-table", allButOneTwice, 50, 1000, 201},
        {"220 stream keys, five rounds", rounds(1, 220, 5), 219, 220, 200 + 20 + 4 * 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dir = voiptest::scratch("fulltable");
        std::string bytes = voiptest::pcapHeader();
        std::map<std::uint16_t, std::uint32_t> sent;
        std::uint32_t us = 0;
        for (const std::uint16_t port : c.ports) {
            bytes += voiptest::pcapRecord(
                {1u + us / 1000000u, us % 1000000u,
                 voiptest::ipv4Frame(17, {10, 0, 0, 1}, {10, 0, 0, 2}, port, 9, {1, 2})});
            us += 1000;
            ++sent[port];
        }
        voiptest::writeFile(dir / "full.pcap", bytes);
        ReplayRun run((dir / "full.pcap").string());
        run.worker.run();
        run.tables.read([&](const VoipTables& t) {
            ASSERT_EQ(t.streamsInUse, VoipTables::kStreams);
            EXPECT_EQ(t.streams[VoipTables::kStreams - 1].sourcePort, c.last);
            EXPECT_EQ(t.streamsReceived, c.received);
            std::set<std::uint32_t> ports;
            std::uint32_t previous = 0;
            for (int i = 0; i < t.streamsInUse; ++i) {
                const VoipStreamEntry& s = t.streams[i];
                EXPECT_TRUE(ports.insert(s.sourcePort).second) << "port " << s.sourcePort << " twice";
                EXPECT_NE(s.sourcePort, c.dropped);
                if (i < VoipTables::kStreams - 1) {
                    EXPECT_EQ(s.packets, sent[std::uint16_t(s.sourcePort)]) << "port " << s.sourcePort;
                    EXPECT_GT(s.sourcePort, previous) << "the streams stay in their order";
                    previous = s.sourcePort;
                }
            }
        });
    }
}

namespace {

// 200 short streams of three packets from source ports 1-200 that end within 1 s, starting at
// `shortFromUs`, then 20 calls of 500 packets at 20 ms from ports 1001-1020, starting at `callsFromUs`;
// the calls come after the short streams in the file whatever their times. `stray` records (times as
// PCAP gives them) go into the file after the short streams' last packet, before the calls.
constexpr std::uint16_t kShortStreams = 200, kFirstCall = 1001, kCalls = 20;
constexpr std::uint32_t kCallPackets = 500;

struct StrayRecord {
    std::uint32_t seconds, microseconds;
    std::uint16_t sourcePort;
};

std::filesystem::path writeShortStreamsThenCalls(std::uint64_t callsFromUs, const std::vector<StrayRecord>& strays,
                                                 std::uint64_t shortFromUs = 0) {
    const auto frame = [](std::uint16_t port) {
        return voiptest::ipv4Frame(17, {10, 0, 0, 1}, {10, 0, 0, 2}, port, 9, {1, 2});
    };
    std::vector<std::pair<std::uint64_t, std::uint16_t>> shortFrames, callFrames; // time (µs), source port
    for (std::uint16_t p = 1; p <= kShortStreams; ++p)
        for (std::uint64_t at : {0u, 500000u, 900000u})
            shortFrames.emplace_back(shortFromUs + at + 1000u * p, p);
    for (std::uint16_t call = 0; call < kCalls; ++call)
        for (std::uint32_t n = 0; n < kCallPackets; ++n)
            callFrames.emplace_back(callsFromUs + 20000u * n + 500u * call + 250u,
                                    static_cast<std::uint16_t>(kFirstCall + call));
    std::sort(shortFrames.begin(), shortFrames.end());
    std::sort(callFrames.begin(), callFrames.end());
    std::string bytes = voiptest::pcapHeader();
    const auto write = [&](const std::vector<std::pair<std::uint64_t, std::uint16_t>>& frames) {
        for (const auto& [us, port] : frames)
            bytes += voiptest::pcapRecord({static_cast<std::uint32_t>(1 + us / 1000000u),
                                           static_cast<std::uint32_t>(us % 1000000u), frame(port)});
    };
    write(shortFrames);
    for (const StrayRecord& r : strays)
        bytes += voiptest::pcapRecord({r.seconds, r.microseconds, frame(r.sourcePort)});
    write(callFrames);
    const auto dir = voiptest::scratch("silentstreams");
    voiptest::writeFile(dir / "calls.pcap", bytes);
    return dir / "calls.pcap";
}

} // namespace

// Once the short streams' newest packets are 10 s old (by the capture's own times, which never go
// back), each new stream on the full table takes the place of the one silent longest; before that, the
// fewest packets give way and the calls only replace each other's first packets.
TEST(CaptureWorker, AFullTableMakesRoomForLiveCallsOnceEndedStreamsAreSilentTenSeconds) {
    struct Case {
        const char* name;
        std::uint64_t callsFromUs, shortFromUs;
        std::uint32_t leastCallPackets; // each call's count at the end, at least
        bool oldestGone;                // the short streams silent longest are the ones gone
    };
    const Case cases[] = {
        // The short streams are silent 10 s and more when the calls come: every call keeps every packet.
        {"calls after the short streams went silent", 12000000, 0, kCallPackets, true},
        // The calls begin while the short streams are heard within 10 s; all of those have been silent
        // 10 s by 11.2 s, when each call still has 40 packets to come.
        {"calls begun while the short streams were recent", 2000000, 0, 40, false},
        // The capture's clock stepped back between the short streams and the calls: the step counts as
        // no time, so the calls are as if begun right after the short streams, which have all been
        // silent 10 s when each call still has 9 packets to come.
        {"calls 30 s before the short streams by a clock stepped back", 0, 30000000, 9, false},
        {"calls 1 h before the short streams by a clock stepped back", 0, 3600000000, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReplayRun run(writeShortStreamsThenCalls(c.callsFromUs, {}, c.shortFromUs).string());
        run.worker.run();
        run.tables.read([&](const VoipTables& t) {
            ASSERT_EQ(t.streamsInUse, VoipTables::kStreams);
            std::set<std::uint32_t> calls;
            std::uint32_t shortStreams = 0, lowestShort = kShortStreams;
            for (int i = t.streamsFirstUsed; i < t.streamsInUse; ++i) {
                const VoipStreamEntry& s = t.streams[static_cast<std::size_t>(i)];
                if (s.sourcePort >= kFirstCall) {
                    calls.insert(s.sourcePort);
                    EXPECT_GE(s.packets, c.leastCallPackets) << "call from port " << s.sourcePort;
                } else {
                    ++shortStreams;
                    lowestShort = std::min(lowestShort, s.sourcePort);
                    EXPECT_EQ(s.packets, 3u) << "port " << s.sourcePort;
                }
            }
            EXPECT_EQ(calls.size(), kCalls) << "every call has a row";
            EXPECT_EQ(shortStreams, kShortStreams - kCalls);
            if (c.oldestGone) {
                EXPECT_EQ(lowestShort, kCalls + 1u) << "the streams silent longest gave way";
                EXPECT_EQ(t.streamsReceived, kShortStreams + kCalls);
            }
        });
    }
}

// Captures carry records out of order and with wild times. Whatever the times of a record among the
// ended streams, the calls that come once those are silent 10 s find room, each keeping every packet,
// and the streams that give way are the ones heard longest ago.
TEST(CaptureWorker, AFullTableMakesRoomForLiveCallsWhateverTheTimesOfOtherRecords) {
    constexpr std::uint16_t kStray = 500;
    struct Case {
        const char* name;
        StrayRecord stray;
        std::set<std::uint32_t> gone; // source ports no longer in the table
    };
    // Ports 1 to `last`, and `more`.
    const auto ports = [](std::uint32_t last, std::set<std::uint32_t> more) {
        for (std::uint32_t p = 1; p <= last; ++p)
            more.insert(p);
        return more;
    };
    const Case cases[] = {
        // A new stream a day later finds the short streams silent and takes the place of the one silent
        // longest; the calls then take the next 20 places. It stays: no call is 10 s past it.
        {"a new stream a day later", {86401, 0, kStray}, ports(21, {})},
        // A packet of an ended stream dated long before: that stream was heard last of the short
        // streams, so the 20 heard longest ago give way.
        {"an ended stream's packet from long before", {0, 0, 150}, ports(20, {})},
        // A new stream dated long before, out of order: heard after the short streams, none of which is
        // silent yet, so the rearmost of the fewest packets gives way to it; it is heard as late as the
        // last short stream, so the 20 heard longest ago give way to the calls.
        {"a new stream from long before", {0, 5, kStray}, ports(20, {200})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReplayRun run(writeShortStreamsThenCalls(12000000, {c.stray}).string());
        run.worker.run();
        run.tables.read([&](const VoipTables& t) {
            ASSERT_EQ(t.streamsInUse, VoipTables::kStreams);
            std::set<std::uint32_t> calls, others;
            for (int i = t.streamsFirstUsed; i < t.streamsInUse; ++i) {
                const VoipStreamEntry& s = t.streams[static_cast<std::size_t>(i)];
                if (s.sourcePort >= kFirstCall) {
                    calls.insert(s.sourcePort);
                    EXPECT_EQ(s.packets, kCallPackets) << "call from port " << s.sourcePort;
                } else {
                    others.insert(s.sourcePort);
                }
            }
            EXPECT_EQ(calls.size(), kCalls) << "every call has a row";
            std::set<std::uint32_t> staying;
            for (std::uint32_t p : ports(kShortStreams, {c.stray.sourcePort}))
                if (!c.gone.count(p))
                    staying.insert(p);
            EXPECT_EQ(others, staying) << "the short streams and the stray record's stream that stay";
        });
    }
}

// 250 live streams on the 200 rows: the first 199 keep their rows while their packets keep coming,
// the others take the last row in turn. One record of a listed stream dated far from the rest does not
// cost that stream its row.
TEST(CaptureWorker, AListedLiveStreamKeepsItsRowWhateverTheDateOfOneOfItsRecords) {
    constexpr std::uint16_t kLive = 250, kOdd = 100;
    constexpr int kRounds = 60, kOddRound = 20; // a packet of each stream every 20 ms
    constexpr std::int64_t kDay = 86400;
    const struct {
        const char* name;
        std::int64_t offsetSeconds; // of the odd record's date from its neighbours'
    } cases[] = {{"a record a day earlier", -kDay},
                 {"a record an hour earlier", -3600},
                 {"a record a day later", kDay}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto frame = [](std::uint16_t port) {
            return voiptest::ipv4Frame(17, {10, 0, 0, 1}, {10, 0, 0, 2}, port, 9, {1, 2});
        };
        std::string bytes = voiptest::pcapHeader();
        std::map<std::uint16_t, std::uint32_t> sent;
        const std::int64_t base = 2 * kDay;
        for (int r = 0; r < kRounds; ++r)
            for (std::uint16_t p = 1; p <= kLive; ++p) {
                const std::int64_t us = 20000 * r + 50 * p;
                bytes += voiptest::pcapRecord({static_cast<std::uint32_t>(base + us / 1000000),
                                               static_cast<std::uint32_t>(us % 1000000), frame(p)});
                ++sent[p];
                if (p == kOdd && r == kOddRound) {
                    bytes += voiptest::pcapRecord(
                        {static_cast<std::uint32_t>(base + c.offsetSeconds + us / 1000000),
                         static_cast<std::uint32_t>(us % 1000000 + 10), frame(p)});
                    ++sent[p];
                }
            }
        const auto dir = voiptest::scratch("livestreams");
        voiptest::writeFile(dir / "live.pcap", bytes);
        ReplayRun run((dir / "live.pcap").string());
        run.worker.run();
        run.tables.read([&](const VoipTables& t) {
            ASSERT_EQ(t.streamsInUse, VoipTables::kStreams);
            for (int i = 0; i < VoipTables::kStreams - 1; ++i) {
                const VoipStreamEntry& s = t.streams[static_cast<std::size_t>(i)];
                EXPECT_EQ(s.sourcePort, static_cast<std::uint32_t>(i + 1)) << "row " << i;
                EXPECT_EQ(s.packets, sent[static_cast<std::uint16_t>(s.sourcePort)])
                    << "port " << s.sourcePort;
            }
        });
    }
}

TEST(CaptureWorker, ReplayMessagesEndTheRun) {
    const auto dir = voiptest::scratch("refused");
    voiptest::writeFile(dir / "short.pcap", voiptest::pcapHeader().substr(0, 20));
    const struct {
        std::string path, message;
    } cases[] = {
        {"/nonexistent.pcap", "Error! Unable to open the PCAP input file"},
        {dir.string(), "Error! Unable to open the PCAP input file\r\nThe path chosen is a folder."},
        {(dir / "short.pcap").string(), "Error! Invalid PCAP File Header\r\nPCAP File Header too small."},
    };
    for (const auto& c : cases) {
        ReplayRun run(c.path);
        run.worker.run();
        ASSERT_EQ(run.screen.messages.size(), 1u) << c.path;
        EXPECT_EQ(run.screen.messages[0], c.message);
        EXPECT_TRUE(run.screen.ended);
        EXPECT_FALSE(run.options.receiving);
        // A run refused before its start shows no start time, and no elapsed time either.
        run.tables.read([&](const VoipTables& t) {
            EXPECT_EQ(t.text(VoipText::StartTime), "") << c.path;
            EXPECT_EQ(t.text(VoipText::ElapsedTime), "") << c.path;
        });
    }
}

TEST(CaptureWorker, ARecordWithNoCapturedBytesIsCountedWithItsWireLength) {
    const auto dir = voiptest::scratch("empty-record");
    const auto frame = voiptest::ipv4Frame(17, {10, 0, 0, 1}, {10, 0, 0, 2}, 1000, 2000, {1, 2, 3, 4});
    std::string bytes = voiptest::pcapHeader();
    bytes += voiptest::pcapRecord({1u, 0u, frame});
    bytes += voiptest::pcapRecord({1u, 10u, {}, 1514u});
    bytes += voiptest::pcapRecord({1u, 20u, frame});
    voiptest::writeFile(dir / "empty.pcap", bytes);
    ReplayRun run((dir / "empty.pcap").string());
    run.worker.run();
    EXPECT_TRUE(run.screen.messages.empty());
    run.tables.read([&](const VoipTables& t) {
        EXPECT_EQ(t.packetsSeen, 3u);
        EXPECT_EQ(t.bytesReceived, 2 * frame.size() + 1514u);
        EXPECT_EQ(t.text(VoipText::PacketsReceived), ": 3 (3)");
    });
}

namespace {

// A driver whose answers the test sets.
class ScriptedDriver : public plat::PacketDriver {
public:
    std::vector<std::string> names;
    bool openFails = false;
    std::array<bool, 4> settings = {true, true, true, true};

    void load() override {}
    void unload() override {}
    bool adapterNames(char* buffer, std::size_t size) override {
        if (names.empty())
            return false;
        std::size_t used = 0;
        for (const std::string& n : names) {
            std::memcpy(buffer + used, n.c_str(), n.size() + 1);
            used += n.size() + 1;
        }
        buffer[used] = 0;
        (void)size;
        return true;
    }
    std::unique_ptr<plat::PacketAdapter> open(const std::string&) override {
        if (openFails)
            return nullptr;
        struct A : plat::PacketAdapter {
            std::array<bool, 4> s;
            bool setPromiscuous() override { return s[0]; }
            bool setReadTimeout(int) override { return s[1]; }
            bool setBufferSize(int) override { return s[2]; }
            bool setNumWrites(int) override { return s[3]; }
            bool receive(std::uint8_t*, std::uint32_t, std::uint32_t& d) override { return d = 0, false; }
            void interrupt() override {}
        };
        auto a = std::make_unique<A>();
        a->s = settings;
        return a;
    }
};

} // namespace

TEST(AdapterAccess, FindsOpensAndReportsFailures) {
    ScriptedDriver driver;
    AdapterAccess access(driver);
    access.openAdapter();
    EXPECT_EQ(access.label(), "AdapterFAIL2");
    EXPECT_EQ(access.adapterList(), std::vector<std::string>{"CANNOT LOAD NETWORK ADAPTER DRIVERS"});
    driver.names = {"eth0", "wlan0"};
    access.openAdapter();
    EXPECT_EQ(access.label(), "AdapterFAIL1");
    EXPECT_EQ(access.adapterList(), std::vector<std::string>{"COULD NOT FIND DEFAULT NETWORK ADAPTER"});
    driver.names = {"eth0", "lpd_SMSC91C111_ASYNC1 (eth1)"};
    EXPECT_TRUE(access.loadAdapterDriver());
    EXPECT_EQ(access.adapterList(), (std::vector<std::string>{"lpd_SMSC91C111_ASYNC1 (eth1)", "eth0"})) << "reversed";
    EXPECT_EQ(access.position(), 0);
    access.openAdapter();
    EXPECT_TRUE(access.driverLoaded());
    EXPECT_NE(access.adapter(), nullptr);
    EXPECT_EQ(access.label(), "lpd_SMSC91C111_ASYNC1");
    struct Case {
        std::array<bool, 4> settings;
        const char* label;
    } cases[] = {
        {{true, false, true, true}, "ReadTOFail:lpd_SMSC91C111_ASYNC1"},
        {{true, false, false, true}, "BuffsizeFail:lpd_SMSC91C111_ASYNC1"},
        {{false, true, true, true}, "PromFail:lpd_SMSC91C111_ASYNC1"},
        {{true, true, true, false}, "WriteCountfail:lpd_SMSC91C111_ASYNC1"},
    };
    for (const Case& c : cases) {
        driver.settings = c.settings;
        access.openAdapter();
        EXPECT_EQ(access.label(), c.label);
        EXPECT_FALSE(access.driverLoaded());
        EXPECT_EQ(access.adapter(), nullptr);
        EXPECT_EQ(access.adapterList(), std::vector<std::string>{"NO ADAPTER DRIVERS LOADED"});
    }
    driver.settings = {true, true, true, true};
    driver.openFails = true;
    access.openAdapter();
    EXPECT_EQ(access.label(), "OpenFail:lpd_SMSC91C111_ASYNC1");
}

TEST(CaptureWorker, LivePathOverTheReplayDriverSeesEveryFrame) {
    PcapReplayDriver driver(kCaptures + "b_multi_streams.pcap", AdapterAccess::kDefaultAdapterName, false);
    AdapterAccess access(driver);
    VoipTables tables;
    VoipOptions options;
    voiptest::HeadlessScreen screen;
    VoipCaptureWorker worker(tables, options, screen);
    worker.setAdapter(&access);
    options.receiving = true;
    worker.run();
    EXPECT_TRUE(screen.ended);
    EXPECT_FALSE(access.driverLoaded()) << "the run's end unloads the driver";
    ReplayRun replay(kCaptures + "b_multi_streams.pcap");
    replay.worker.run();
    const auto summary = [](const VoipTables& t) {
        return std::make_tuple(t.packetsSeen, t.bytesReceived, t.streamsInUse);
    };
    EXPECT_EQ(tables.read(summary), replay.tables.read(summary));
    EXPECT_GT(std::get<0>(tables.read(summary)), 1000u);
}

TEST(CaptureWorker, TheScreenReadsWhileALoopedReplayRunsAndStopsIt) {
    ReplayRun run(kCaptures + "a_sip_call_pcmu.pcap");
    run.screen.replayPath = kCaptures + "a_sip_call_pcmu.pcap";
    run.options.loop = true;
    run.options.graphMode = 1;
    std::thread worker([&] { run.worker.run(); });
    // Read as the screen would until the replay has looped at least once, then stop it.
    std::uint32_t seenMost = 0;
    bool looped = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!looped && std::chrono::steady_clock::now() < deadline) {
        run.tables.read([&](const VoipTables& t) {
            std::string info1, info2;
            t.formatStreamInfo(t.streamsInUse - 1, info1, info2);
            if (t.packetsSeen < seenMost)
                looped = true; // a loop resets the counters
            seenMost = std::max(seenMost, t.packetsSeen);
        });
        run.options.stayAtEnd = !run.options.stayAtEnd;
    }
    run.options.receiving = false;
    worker.join();
    EXPECT_TRUE(looped);
    EXPECT_TRUE(run.screen.ended);
}
