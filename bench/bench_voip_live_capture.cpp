// The VoIP analyzer's live capture on the loopback interface at 100,000 frames per second: a sender
// thread paces RTP frames to an even port on "lo" while the worker captures through the libpcap
// adapter; the worker's frame count is compared with the frames the kernel handed to the adapter
// (and those it dropped). Needs the capture permission (root or CAP_NET_RAW).

#include "platform/base/LibpcapDriver.h"
#include "voip/AdapterAccess.h"
#include "voip/PcapReader.h"
#include "voip/VoipCaptureWorker.h"

#include "bench/BenchVoipScreen.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using benchvoip::NullScreen;

int boundUdpSocket(std::uint16_t port) {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

template <class F> bool pollUntil(F done, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

constexpr std::uint16_t kSourcePort = 43000, kDestinationPort = 43002;
constexpr int kFramesPerSecond = 100000;
constexpr int kSeconds = 3;

// Sends `frames` RTP frames from kSourcePort to kDestinationPort, 100 per millisecond; the frames
// sent, and the rate reached.
int sendPaced(int frames, double& rate) {
    const int source = boundUdpSocket(kSourcePort);
    if (source < 0)
        return 0;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(kDestinationPort);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::vector<std::uint8_t> packet(12 + 160, 0xFF);
    packet[0] = 0x80;
    constexpr int kPerSlice = kFramesPerSecond / 1000;
    const auto start = std::chrono::steady_clock::now();
    int sent = 0;
    for (int i = 0; i < frames; ++i) {
        if (i % kPerSlice == 0)
            std::this_thread::sleep_until(start + std::chrono::milliseconds(i / kPerSlice));
        packet[2] = std::uint8_t(i >> 8);
        packet[3] = std::uint8_t(i);
        sent += sendto(source, packet.data(), packet.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to) ==
                        static_cast<ssize_t>(packet.size())
                    ? 1
                    : 0;
    }
    rate = sent / std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ::close(source);
    return sent;
}

void BM_LiveCaptureOnLoopbackAt100kFramesPerSecond(benchmark::State& state) {
    for (auto _ : state) {
        plat::LibpcapDriver driver(voip::AdapterAccess::kDefaultAdapterName, "lo");
        voip::AdapterAccess access(driver);
        voip::VoipTables tables;
        voip::VoipOptions options;
        NullScreen screen;
        voip::VoipCaptureWorker worker(tables, options, screen);
        worker.setAdapter(&access);
        options.receiving = true;
        options.packetListShown = false;
        // The receiver keeps the kernel from answering with port-unreachable messages; it never reads.
        const int sink = boundUdpSocket(kDestinationPort);
        std::thread capture([&] { worker.run(); });
        const auto seen = [&] { return tables.read([](const voip::VoipTables& t) { return t.packetsSeen; }); };
        const auto kernel = [&](std::uint64_t& received, std::uint64_t& dropped) {
            plat::PacketAdapter* adapter = access.adapter();
            return adapter && adapter->statistics(received, dropped);
        };
        std::uint64_t received = 0, dropped = 0;
        // The capture has started once the adapter keeps counts.
        const bool started = pollUntil([&] { return kernel(received, dropped); }, std::chrono::seconds(30));
        double rate = 0;
        const int sent = started ? sendPaced(kFramesPerSecond * kSeconds, rate) : 0;
        // The worker has caught up once its count stays put for a whole read time-out. On "lo" the
        // kernel counts each frame twice (libpcap leaves out the outgoing copy), so the kernel's figure
        // is printed beside the worker's and the sent frames, not required equal.
        std::uint32_t last = 0;
        int quiet = 0;
        const bool caughtUp = started && pollUntil([&] {
            const std::uint32_t now = seen();
            quiet = now == last ? quiet + 1 : 0;
            last = now;
            return quiet >= 150;
        }, std::chrono::seconds(60));
        kernel(received, dropped);
        const std::uint32_t captured = seen();
        options.receiving = false;
        access.interrupt();
        capture.join();
        if (sink >= 0)
            ::close(sink);
        if (!started) {
            state.SkipWithError(("the adapter did not start on lo (capture permission?): " + access.label()).c_str());
            break;
        }
        if (!caughtUp)
            state.SkipWithError("the worker's count did not settle");
        state.counters["sent"] = sent;
        state.counters["send_rate_frames/s"] = rate;
        state.counters["kernel_received"] = double(received);
        state.counters["kernel_dropped"] = double(dropped);
        state.counters["engine_frames"] = captured;
        state.counters["engine/kernel"] = received ? double(captured) / double(received) : 0.0;
        state.counters["engine/sent"] = sent ? double(captured) / double(sent) : 0.0;
    }
}
BENCHMARK(BM_LiveCaptureOnLoopbackAt100kFramesPerSecond)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
