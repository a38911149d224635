// Live capture on the loopback interface through the libpcap driver and its packet ring while RTP is
// sent over a real socket.

#include "platform/base/LibpcapDriver.h"
#include "platform/base/PacketRing.h"
#include "platform/base/Registry.h"
#include "platform/base/Utf16.h"
#include "tests/voip/VoipTestSupport.h"
#include "tests/voip/VoipWorkerFixture.h"
#include "voip/AdapterAccess.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

using namespace voip;

namespace {

bool haveCapturePermission() {
    plat::LibpcapDriver driver(AdapterAccess::kDefaultAdapterName, "lo");
    return driver.open(AdapterAccess::kDefaultAdapterName) != nullptr;
}

// A UDP socket on loopback at a free port of the system's choosing, so no other program's port is taken.
class UdpSender {
public:
    UdpSender() : fd_(socket(AF_INET, SOCK_DGRAM, 0)) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof a;
        if (bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &length) == 0)
            port_ = ntohs(a.sin_port);
    }
    ~UdpSender() { ::close(fd_); }
    std::uint16_t port() const { return port_; }
    bool send(std::uint16_t port, const std::vector<std::uint8_t>& payload) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return sendto(fd_, payload.data(), payload.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a) ==
               static_cast<ssize_t>(payload.size());
    }

private:
    int fd_;
    std::uint16_t port_ = 0;
};

std::uint32_t streamPackets(const VoipTables& t, std::uint32_t sourcePort, std::uint32_t destinationPort) {
    for (int i = 0; i < t.streamsInUse; ++i)
        if (t.streams[i].sourcePort == sourcePort && t.streams[i].destinationPort == destinationPort &&
            std::string(t.streams[i].sourceAddress) == "127.0.0.1")
            return t.streams[i].packets;
    return 0;
}

template <class F> bool pollUntil(F done, std::chrono::seconds limit = std::chrono::seconds(30)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

} // namespace

TEST(LiveCapture, RtpSentOverLoopbackIsCountedPacketForPacket) {
    if (!haveCapturePermission())
        GTEST_SKIP() << "skipped: no capture permission";
    // Receivers on both destination ports, so no port-unreachable messages double the traffic. The
    // capture hears these four ports only: other programs' loopback traffic cannot change its counts.
    UdpSender probe, rtp, probeSink, rtpSink;
    ASSERT_TRUE(probe.port() && rtp.port() && probeSink.port() && rtpSink.port());
    plat::LibpcapDriver driver(AdapterAccess::kDefaultAdapterName, "lo");
    driver.setUdpPortFilter({probe.port(), rtp.port(), probeSink.port(), rtpSink.port()});
    AdapterAccess access(driver);
    VoipTables tables;
    VoipOptions options;
    voiptest::HeadlessScreen screen;
    VoipCaptureWorker worker(tables, options, screen);
    worker.setAdapter(&access);
    options.receiving = true;
    std::thread thread([&] { worker.run(); });
    // Probes until the capture is seen to run, then the stream.
    const auto packetsOf = [&](const UdpSender& from, const UdpSender& to) {
        return tables.read([&](const VoipTables& t) { return streamPackets(t, from.port(), to.port()); });
    };
    const bool running = pollUntil([&] {
        probe.send(probeSink.port(), {1, 2, 3});
        return packetsOf(probe, probeSink) > 0;
    });
    constexpr int kPackets = 500;
    // At most this many sent and not yet counted: the 256 KiB kernel buffer the adapter asks for holds
    // several times as many, so the kernel drops none however late the capture thread runs.
    constexpr std::uint32_t kInFlight = 128;
    int sent = 0;
    bool paced = running;
    for (int i = 0; paced && i < kPackets; ++i) {
        paced = pollUntil([&] { return static_cast<std::uint32_t>(sent) - packetsOf(rtp, rtpSink) < kInFlight; });
        std::vector<std::uint8_t> packet(12 + 160, 0xFF);
        packet[0] = 0x80;
        packet[2] = std::uint8_t(i >> 8);
        packet[3] = std::uint8_t(i);
        sent += rtp.send(rtpSink.port(), packet) ? 1 : 0;
    }
    // Probes go on meanwhile, so a partly filled kernel block is handed over without waiting for its
    // time-out.
    const bool all = running && pollUntil([&] {
        probe.send(probeSink.port(), {1, 2, 3});
        return packetsOf(rtp, rtpSink) >= kPackets;
    });
    options.receiving = false;
    access.interrupt();
    thread.join();
    ASSERT_TRUE(running) << access.label();
    EXPECT_EQ(sent, kPackets);
    EXPECT_TRUE(all);
    EXPECT_EQ(packetsOf(rtp, rtpSink), std::uint32_t(kPackets));
    EXPECT_TRUE(screen.ended);
    EXPECT_TRUE(screen.messages.empty());
}

// A registry of its own made current for one test, and let go afterwards.
class CurrentRegistry {
public:
    CurrentRegistry() : dir_(voiptest::scratch("registry")), registry_(std::make_shared<plat::Registry>()) {
        ok_ = registry_->open(dir_ / "registry.db") == plat::ERROR_SUCCESS;
        plat::Registry::setCurrent(registry_);
    }
    ~CurrentRegistry() {
        plat::Registry::setCurrent(nullptr);
        registry_->close();
        std::filesystem::remove_all(dir_);
    }
    bool ok() const { return ok_; }
    // Sets the adapter's interface value; `type` other than REG_SZ stores four bytes.
    bool setInterface(const std::string& name, std::uint32_t type = plat::REG_SZ) {
        const std::string key = plat::LibpcapDriver::settingsKey(AdapterAccess::kDefaultAdapterName);
        const auto text = plat::Utf16::toBytes(name, true);
        const std::uint8_t number[4] = {1, 0, 0, 0};
        return registry_->createKey(plat::HKEY_LOCAL_MACHINE, key) == plat::ERROR_SUCCESS &&
               (type == plat::REG_SZ
                    ? registry_->setValue(plat::HKEY_LOCAL_MACHINE, key, plat::LibpcapDriver::kInterfaceValue,
                                          type, text.data(), text.size())
                    : registry_->setValue(plat::HKEY_LOCAL_MACHINE, key, plat::LibpcapDriver::kInterfaceValue,
                                          type, number, sizeof number)) == plat::ERROR_SUCCESS;
    }

private:
    std::filesystem::path dir_;
    std::shared_ptr<plat::Registry> registry_;
    bool ok_ = false;
};

TEST(LiveCapture, InterfaceComesFromTheDeviceSettingsElseTheFirstUpNonLoopback) {
    CurrentRegistry settings;
    ASSERT_TRUE(settings.ok());
    // Nothing configured, an empty name, or a value of the wrong type: the default choice, never loopback.
    EXPECT_NE(plat::LibpcapDriver(AdapterAccess::kDefaultAdapterName).mappedInterface(), "lo");
    ASSERT_TRUE(settings.setInterface(""));
    EXPECT_NE(plat::LibpcapDriver(AdapterAccess::kDefaultAdapterName).mappedInterface(), "lo");
    ASSERT_TRUE(settings.setInterface("lo", plat::REG_DWORD));
    EXPECT_NE(plat::LibpcapDriver(AdapterAccess::kDefaultAdapterName).mappedInterface(), "lo");
    ASSERT_TRUE(settings.setInterface("lo"));
    EXPECT_EQ(plat::LibpcapDriver(AdapterAccess::kDefaultAdapterName).mappedInterface(), "lo");
}

TEST(LiveCapture, AdapterNameMapsToTheConfiguredInterface) {
    CurrentRegistry settings;
    ASSERT_TRUE(settings.ok() && settings.setInterface("lo"));
    plat::LibpcapDriver driver(AdapterAccess::kDefaultAdapterName);
    AdapterAccess access(driver);
    ASSERT_TRUE(access.loadAdapterDriver());
    EXPECT_EQ(access.adapterList()[access.position()], "lpd_SMSC91C111_ASYNC1 (lo)");
    access.openAdapter();
    if (!haveCapturePermission()) {
        EXPECT_EQ(access.label(), "OpenFail:lpd_SMSC91C111_ASYNC1");
        GTEST_SKIP() << "skipped: no capture permission";
    }
    EXPECT_EQ(access.label(), "lpd_SMSC91C111_ASYNC1");
    EXPECT_TRUE(access.driverLoaded());
}

// The adapter keeps taking frames between receives, up to its 262,144-byte buffer of records: a burst
// larger than that while nobody receives is kept up to the buffer's size (the rest counted as
// dropped), handed over as whole records however small the caller's buffer, and the adapter takes
// frames again once emptied.
TEST(LiveCapture, FramesAreHeldBetweenReceivesUpToTheBufferAndHandedOverAsWholeRecords) {
    if (!haveCapturePermission())
        GTEST_SKIP() << "skipped: no capture permission";
    UdpSender sender, sink;
    ASSERT_TRUE(sender.port() && sink.port());
    plat::LibpcapDriver driver(AdapterAccess::kDefaultAdapterName, "lo");
    driver.setUdpPortFilter({sender.port(), sink.port()});
    auto adapter = driver.open(AdapterAccess::kDefaultAdapterName);
    ASSERT_TRUE(adapter);
    ASSERT_TRUE(adapter->setReadTimeout(50));
    ASSERT_TRUE(adapter->setBufferSize(0x40000));
    std::vector<std::uint8_t> buffer(681856);
    std::uint32_t delivered = 0;
    ASSERT_TRUE(adapter->receive(buffer.data(), std::uint32_t(buffer.size()), delivered));
    ASSERT_EQ(delivered, 0u) << "only this test's frames are captured";
    const std::vector<std::uint8_t> payload(172, 0x5A);
    constexpr int kBurst = 3000;
    constexpr std::uint32_t kRecordBytes = (20 + 14 + 20 + 8 + 172 + 3) & ~3u;
    constexpr std::uint64_t kHeld = 0x40000 / kRecordBytes;
    // Ten frames a millisecond: the kernel's ring keeps up, and the adapter's buffer fills.
    for (int i = 0; i < kBurst; ++i) {
        ASSERT_TRUE(sender.send(sink.port(), payload));
        if (i % 10 == 9)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Until the buffer is full and every frame past it is counted as dropped.
    std::uint64_t received = 0, dropped = 0;
    ASSERT_TRUE(pollUntil([&] { return adapter->statistics(received, dropped) && dropped >= kBurst - kHeld; }))
        << "dropped " << dropped;
    // Receives into a buffer that holds two records and a half: every hand-over is whole records, until
    // every frame of the burst is accounted for.
    std::size_t records = 0, bytes = 0;
    const auto drained = [&] {
        EXPECT_TRUE(adapter->receive(buffer.data(), 600, delivered));
        EXPECT_LE(delivered, 600u);
        std::size_t offset = 0;
        while (offset + 20 <= delivered) {
            std::uint32_t caplen = 0, len = 0;
            std::uint16_t hdrlen = 0;
            std::memcpy(&caplen, buffer.data() + offset + 8, 4);
            std::memcpy(&len, buffer.data() + offset + 12, 4);
            std::memcpy(&hdrlen, buffer.data() + offset + 16, 2);
            EXPECT_EQ(hdrlen, 20);
            EXPECT_LE(caplen, len);
            offset += (20 + caplen + 3) & ~3u;
            ++records;
        }
        EXPECT_EQ(offset, delivered);
        bytes += delivered;
        return delivered == 0 && adapter->statistics(received, dropped) && records + dropped >= kBurst;
    };
    ASSERT_TRUE(pollUntil(drained)) << records << " records, " << dropped << " dropped";
    // Full: no room left for one more record of these frames; nothing else was heard.
    EXPECT_LE(bytes, 0x40000u);
    EXPECT_GT(bytes, 0x40000u - kRecordBytes);
    EXPECT_EQ(records + dropped, std::uint64_t(kBurst));
    // Emptied, it takes frames again.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(sender.send(sink.port(), payload));
    std::size_t after = 0;
    ASSERT_TRUE(pollUntil([&] {
        EXPECT_TRUE(adapter->receive(buffer.data(), std::uint32_t(buffer.size()), delivered));
        after += delivered / kRecordBytes;
        return after >= 5;
    }));
    EXPECT_EQ(after, 5u);
}

// The kernel's ring is many blocks packed by frame size: frames that come while nobody reads fill block
// after block and none is lost until the whole ring is full (a ring of one block would keep only what
// its first block holds). On loopback each frame is seen once, cut to the snapshot length.
TEST(LiveCapture, TheKernelRingKeepsFramesInManyBlocksWhileNobodyReads) {
    if (!haveCapturePermission())
        GTEST_SKIP() << "skipped: no capture permission";
    plat::PacketRing ring;
    // A failed open says why and leaves the ring to be opened again.
    EXPECT_FALSE(ring.open("vorne-none0", 0x40000, 100, false, 4));
    EXPECT_NE(ring.error().find("vorne-none0"), std::string::npos) << ring.error();
    UdpSender sender, sink, other, otherSink;
    ASSERT_TRUE(sender.port() && sink.port() && other.port() && otherSink.port());
    ASSERT_TRUE(ring.open("lo", 0x40000, 100, false, 4, {sender.port(), sink.port()})) << ring.error();
    EXPECT_EQ(ring.blockCount(), 16u);
    EXPECT_EQ(ring.blockBytes() * ring.blockCount(), 0x40000u);
    const std::vector<std::uint8_t> payload(172, 0x5A);
    // About four blocks' worth of these frames (about 270 ring bytes each).
    constexpr int kFrames = 240;
    // Frames between two other ports go first: the filter keeps them out of the ring.
    for (int i = 0; i < kFrames; ++i)
        ASSERT_TRUE(other.send(otherSink.port(), payload));
    for (int i = 0; i < kFrames; ++i)
        ASSERT_TRUE(sender.send(sink.port(), payload));
    struct Seen {
        std::uint16_t port = 0;
        int frames = 0, cut = 0, foreign = 0;
    } seen{sink.port()};
    const auto count = [](void* context, const plat::PacketRing::Frame& frame) {
        auto& s = *static_cast<Seen*>(context);
        if (frame.capturedLength < 38 || frame.bytes[36] != s.port >> 8 || frame.bytes[37] != (s.port & 0xFF)) {
            ++s.foreign;
            return;
        }
        ++s.frames;
        s.cut += frame.capturedLength == 100 && frame.wireLength == 14 + 20 + 8 + 172 ? 1 : 0;
    };
    ASSERT_TRUE(pollUntil([&] {
        EXPECT_GE(ring.dispatch(20, count, &seen), 0) << ring.error();
        return seen.frames >= kFrames;
    }));
    EXPECT_EQ(seen.frames, kFrames);
    EXPECT_EQ(seen.cut, kFrames);
    EXPECT_EQ(seen.foreign, 0);
    std::uint64_t received = 0, dropped = 0;
    ASSERT_TRUE(ring.statistics(received, dropped));
    EXPECT_EQ(dropped, 0u);
    // A wake ends a dispatch that would wait without limit.
    std::thread waker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ring.wake();
    });
    const int before = seen.frames;
    EXPECT_GE(ring.dispatch(-1, count, &seen), 0);
    EXPECT_EQ(seen.frames, before);
    waker.join();
}
