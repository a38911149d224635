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

// While a capture runs its count turns a spinner; once the Capture button stopped it, the count stands
// alone.
TEST(CaptureWorker, TheCapturedCountShowsNoSpinnerFrameOnceTheCaptureStopped) {
    const struct {
        std::uint32_t written;
        const char* whileCapturing; // the count's text before the stop
        const char* stopped;
    } cases[] = {{425, ": 425--", ": 426"}, {426, ": 426 \\", ": 427"}, {1050, ": 1K--", ": 1051"}};
    const auto frame = voiptest::ipv4Frame(17, {10, 0, 0, 1}, {10, 0, 0, 2}, 1000, 2000, {1, 2, 3, 4});
    std::vector<std::uint8_t> record(kRecordHeaderBytes + frame.size());
    writeRecordHeader(record.data(), {100u, 0u, std::uint32_t(frame.size()), std::uint32_t(frame.size())});
    std::copy(frame.begin(), frame.end(), record.begin() + kRecordHeaderBytes);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        VoipTables tables;
        VoipOptions options;
        voiptest::HeadlessScreen screen;
        VoipCaptureWorker worker(tables, options, screen);
        worker.setCaptureFolder(voiptest::scratch("capturecount"));
        options.receiving = true;
        worker.startRun();
        options.captureQueued = true;
        // The record that starts the capture is not written.
        for (std::uint32_t i = 0; i <= c.written; ++i)
            worker.processRecord(record.data());
        EXPECT_EQ(tables.read([](const VoipTables& t) { return t.text(VoipText::CapturedCount); }),
                  c.whileCapturing);
        // The stop is taken after the next record, which is written.
        options.captureStopRequested = true;
        worker.processRecord(record.data());
        tables.read([&](const VoipTables& t) {
            EXPECT_EQ(t.text(VoipText::CaptureButton), "Captured");
            EXPECT_EQ(t.text(VoipText::CapturedCount), c.stopped);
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
