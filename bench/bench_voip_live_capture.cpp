// The VoIP analyzer's live capture beside tcpdump, on the same traffic in one run. The benchmark makes
// two network namespaces joined by a veth pair; a sender thread in one paces 300,000 RTP datagrams
// (172 bytes of UDP payload) at 100,000 frames/s to the other, where the worker captures through the
// libpcap adapter and tcpdump captures with the same kernel buffer (256 KiB) and snapshot (2,048).
// Both fractions kept are printed, with the CPU each capture used (thread CPU for the worker, the
// child's rusage for tcpdump), since the machine's load makes wall time a poor measure. Needs root
// (namespaces, capture); the namespaces are removed at the end.
//
// Only the sender's own frames are counted kept: its source address and port mark them. The pair
// carries a few frames more of the kernel's own, an ARP exchange and the ICMP port-unreachable
// answers (no socket takes the datagrams; about one a second after a burst of six): the worker counts
// the frames of the sender's stream in its stream table, tcpdump captures through a filter that passes
// the sender's frames only. The worker's other frames are printed apart.

#include "platform/base/LibpcapDriver.h"
#include "voip/AdapterAccess.h"
#include "voip/VoipCaptureWorker.h"

#include "bench/BenchSmoke.h"
#include "bench/BenchTempDir.h"
#include "bench/BenchVoipScreen.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using benchvoip::NullScreen;

constexpr std::uint16_t kSourcePort = 43000, kDestinationPort = 43002;
constexpr int kFramesPerSecond = 100000;
constexpr int kFrames = 300000;
constexpr const char* kSenderAddress = "10.77.0.1";
constexpr const char* kReceiverAddress = "10.77.0.2";

template <class F> bool pollUntil(F done, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

bool sh(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// Two namespaces, "<base>_tx" and "<base>_rx", joined by a veth pair (vctx, vcrx) with fixed neighbour
// entries and no IPv6, so the only frames on the pair are the sender's.
class VethPair {
public:
    VethPair() : base_("vornecap" + std::to_string(getpid())) {
        const std::string tx = base_ + "_tx", rx = base_ + "_rx";
        ok_ = sh("ip netns add " + tx) && sh("ip netns add " + rx) &&
              sh("ip link add vctx netns " + tx + " type veth peer name vcrx netns " + rx) &&
              sh("ip netns exec " + tx + " sysctl -w net.ipv6.conf.all.disable_ipv6=1") &&
              sh("ip netns exec " + rx + " sysctl -w net.ipv6.conf.all.disable_ipv6=1") &&
              sh("ip -n " + tx + " addr add " + kSenderAddress + "/24 dev vctx") &&
              sh("ip -n " + rx + " addr add " + kReceiverAddress + "/24 dev vcrx") &&
              sh("ip -n " + tx + " link set vctx up") && sh("ip -n " + rx + " link set vcrx up") &&
              sh("ip -n " + rx + " neigh replace " + kSenderAddress + " lladdr 02:00:00:00:00:01 dev vcrx") &&
              sh("ip -n " + tx + " link set vctx address 02:00:00:00:00:01") &&
              sh("ip -n " + rx + " link set vcrx address 02:00:00:00:00:02") &&
              sh("ip -n " + tx + " neigh replace " + kReceiverAddress + " lladdr 02:00:00:00:00:02 dev vctx");
    }
    ~VethPair() {
        sh("ip netns del " + base_ + "_tx");
        sh("ip netns del " + base_ + "_rx");
    }
    bool ok() const { return ok_; }
    std::string tx() const { return base_ + "_tx"; }
    std::string rx() const { return base_ + "_rx"; }
    // Moves the calling thread into namespace `name`.
    static bool enter(const std::string& name) {
        const int fd = ::open(("/var/run/netns/" + name).c_str(), O_RDONLY | O_CLOEXEC);
        const bool entered = fd >= 0 && setns(fd, CLONE_NEWNET) == 0;
        if (fd >= 0)
            ::close(fd);
        return entered;
    }

private:
    std::string base_;
    bool ok_ = false;
};

// tcpdump on the receiving end with the worker's buffer and snapshot, writing to /dev/null.
class Tcpdump {
public:
    Tcpdump(const std::string& ns, const std::string& log) : log_(log) {
        pid_ = fork();
        if (pid_ == 0) {
            const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, 2);
            dup2(fd, 1);
            const std::string ownFrames = std::string("udp and src host ") + kSenderAddress + " and src port " +
                                          std::to_string(kSourcePort) + " and dst port " +
                                          std::to_string(kDestinationPort);
            execlp("ip", "ip", "netns", "exec", ns.c_str(), "tcpdump", "-i", "vcrx", "-B", "256", "-s", "2048",
                   "-n", "-w", "/dev/null", ownFrames.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    bool listening() const { return text().find("listening on") != std::string::npos; }
    // Stops it and reads its counts; false when they were not printed.
    bool stop(std::uint64_t& captured, std::uint64_t& dropped, double& cpuSeconds) {
        kill(pid_, SIGINT);
        int status = 0;
        rusage use{};
        wait4(pid_, &status, 0, &use);
        cpuSeconds = double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
                     double(use.ru_utime.tv_usec + use.ru_stime.tv_usec) * 1e-6;
        const std::string t = text();
        const auto number = [&](const char* after) -> long long {
            const auto at = t.find(after);
            if (at == std::string::npos)
                return -1;
            const auto start = t.rfind('\n', at);
            return std::atoll(t.c_str() + (start == std::string::npos ? 0 : start + 1));
        };
        const long long c = number(" packets captured"), d = number(" packets dropped by kernel");
        captured = c < 0 ? 0 : std::uint64_t(c);
        dropped = d < 0 ? 0 : std::uint64_t(d);
        return c >= 0;
    }

private:
    std::string text() const {
        std::ifstream in(log_);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string log_;
    pid_t pid_ = -1;
};

// Sends `frames` datagrams of 172 bytes, 100 per millisecond; the frames sent and the rate reached.
int sendPaced(int frames, double& rate) {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in from{}, to{};
    from.sin_family = to.sin_family = AF_INET;
    from.sin_port = htons(kSourcePort);
    to.sin_port = htons(kDestinationPort);
    inet_pton(AF_INET, kSenderAddress, &from.sin_addr);
    inet_pton(AF_INET, kReceiverAddress, &to.sin_addr);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0)
        return 0;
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
        sent += sendto(fd, packet.data(), packet.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to) ==
                        static_cast<ssize_t>(packet.size())
                    ? 1
                    : 0;
    }
    rate = sent / std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ::close(fd);
    return sent;
}

double threadCpuSeconds(pthread_t thread) {
    clockid_t clock{};
    timespec t{};
    if (pthread_getcpuclockid(thread, &clock) != 0 || clock_gettime(clock, &t) != 0)
        return 0;
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double loadAverage() {
    double load = 0;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1)
            load = 0;
        std::fclose(f);
    }
    return load;
}

void BM_LiveCaptureBesideTcpdumpOverVethAt100kFramesPerSecond(benchmark::State& state) {
    for (auto _ : state) {
        VethPair pair;
        if (!pair.ok() || !VethPair::enter(pair.rx())) {
            state.SkipWithError("cannot make the namespaces and the veth pair (root needed)");
            break;
        }
        plat::LibpcapDriver driver(voip::AdapterAccess::kDefaultAdapterName, "vcrx");
        voip::AdapterAccess access(driver);
        voip::VoipTables tables;
        voip::VoipOptions options;
        NullScreen screen;
        voip::VoipCaptureWorker worker(tables, options, screen);
        worker.setAdapter(&access);
        options.receiving = true;
        options.packetListShown = false;
        std::atomic<double> workerCpu{0};
        std::atomic<bool> ended{false};
        std::thread capture([&] {
            worker.run();
            workerCpu = threadCpuSeconds(pthread_self());
            ended = true;
        });
        // tcpdump's counts go to a file in the run's own folder under TMPDIR, removed with it.
        const BenchTempDir logs;
        Tcpdump tcpdump(pair.rx(), (logs.path / (pair.rx() + "_tcpdump.log")).string());
        const auto seen = [&] { return tables.read([](const voip::VoipTables& t) { return t.packetsSeen; }); };
        // The frames of the sender's stream (its address and ports) in the worker's stream table.
        const auto ownKept = [&] {
            return tables.read([](const voip::VoipTables& t) {
                std::uint32_t n = 0;
                for (int i = t.streamsFirstUsed; i < t.streamsInUse; ++i) {
                    const voip::VoipStreamEntry& s = t.streams[static_cast<std::size_t>(i)];
                    if (s.sourcePort == kSourcePort && s.destinationPort == kDestinationPort &&
                        std::string(s.sourceAddress) == kSenderAddress)
                        n += s.packets;
                }
                return n;
            });
        };
        const auto kernel = [&](std::uint64_t& received, std::uint64_t& dropped) {
            plat::PacketAdapter* adapter = access.adapter();
            return adapter && adapter->statistics(received, dropped);
        };
        std::uint64_t received = 0, dropped = 0;
        const bool started = pollUntil([&] { return kernel(received, dropped) && tcpdump.listening(); },
                                       std::chrono::seconds(30));
        double rate = 0;
        int sent = 0;
        const double loadBefore = loadAverage();
        if (started) {
            std::thread sender([&] {
                if (VethPair::enter(pair.tx()))
                    sent = sendPaced(kFrames, rate);
            });
            sender.join();
        }
        // The worker has caught up once its count stays put for a whole read time-out.
        std::uint32_t last = 0;
        int quiet = 0;
        const bool caughtUp = started && pollUntil([&] {
            const std::uint32_t now = seen();
            quiet = now == last ? quiet + 1 : 0;
            last = now;
            return quiet >= 150;
        }, std::chrono::seconds(60));
        kernel(received, dropped);
        const std::uint32_t captured = ownKept();
        const std::uint32_t others = seen() - captured;
        options.receiving = false;
        access.interrupt();
        capture.join();
        std::uint64_t dumpCaptured = 0, dumpDropped = 0;
        double dumpCpu = 0;
        const bool dumpCounted = tcpdump.stop(dumpCaptured, dumpDropped, dumpCpu);
        if (!started) {
            state.SkipWithError(("the captures did not start: " + access.label()).c_str());
            break;
        }
        if (!caughtUp)
            state.SkipWithError("the worker's count did not settle");
        if (!dumpCounted)
            state.SkipWithError("tcpdump printed no counts");
        state.counters["sent"] = sent;
        state.counters["send_rate_frames/s"] = rate;
        state.counters["load_avg"] = loadBefore;
        state.counters["ours_kept"] = captured;
        state.counters["ours_other_frames"] = others;
        state.counters["ours_kernel_dropped"] = double(dropped);
        state.counters["ours_kept/sent"] = sent ? double(captured) / sent : 0.0;
        state.counters["ours_cpu_s"] = workerCpu.load();
        state.counters["tcpdump_kept"] = double(dumpCaptured);
        state.counters["tcpdump_kernel_dropped"] = double(dumpDropped);
        state.counters["tcpdump_kept/sent"] = sent ? double(dumpCaptured) / sent : 0.0;
        state.counters["tcpdump_cpu_s"] = dumpCpu;
        state.counters["ours/tcpdump"] = dumpCaptured ? double(captured) / double(dumpCaptured) : 0.0;
    }
}
BENCHMARK(BM_LiveCaptureBesideTcpdumpOverVethAt100kFramesPerSecond)
    ->Iterations(1)
    ->Repetitions(benchsmoke::pick(3, 1))
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace
