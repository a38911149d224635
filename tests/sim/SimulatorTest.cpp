// The simulator over its own pseudo-terminals, driven the way a host would: open the slave path,
// write a request frame, read the reply.

#include "sim/Simulator.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

namespace {

std::uint32_t nowMs();

// A bare host end of one link: raw slave, frames out, frames in (from the given reply addresses).
class HostPort {
public:
    HostPort(const std::string& path, std::vector<std::string> replyAddresses)
        : fd_(::open(path.c_str(), O_RDWR | O_NOCTTY)), codec_(std::move(replyAddresses), 1500) {
        termios tio{};
        if (fd_ >= 0 && tcgetattr(fd_, &tio) == 0) {
            cfmakeraw(&tio);
            tcsetattr(fd_, TCSANOW, &tio);
        }
    }
    ~HostPort() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool ok() const { return fd_ >= 0; }

    void send(const std::string& address, std::uint8_t command, const Bytes& data = {}) {
        const Bytes f = sim::FrameCodec::encode(address, command, data);
        ASSERT_EQ(::write(fd_, f.data(), f.size()), static_cast<ssize_t>(f.size()));
    }

    // The next frame within the time, or nothing.
    std::optional<sim::Frame> receive(int timeoutMs) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            if (!pending_.empty()) {
                sim::Frame f = pending_.front();
                pending_.erase(pending_.begin());
                return f;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) return std::nullopt;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
            std::uint8_t buf[512];
            const ssize_t n = ::read(fd_, buf, sizeof buf);
            if (n <= 0) return std::nullopt;
            pending_ = codec_.feed({buf, static_cast<std::size_t>(n)}, nowMs());
        }
    }

    std::optional<sim::Frame> request(const std::string& address, std::uint8_t command,
                                      const Bytes& data = {}, int timeoutMs = 500) {
        send(address, command, data);
        // Like the host, take only an answer to this request; anything else on the line is stale.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < end) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            auto f = receive(static_cast<int>(left.count()));
            if (f && f->command == command) return f;
        }
        return std::nullopt;
    }

private:
    int fd_;
    sim::FrameCodec codec_;
    std::vector<sim::Frame> pending_;
};

std::uint32_t nowMs() {
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

std::string text(const sim::Frame& f) {
    return std::string(f.data.begin(), f.data.end());
}

// A scenario file of the given text under /tmp; its path, empty when it could not be written.
std::string writeScenario(const std::string& content) {
    char path[] = "/tmp/vorne-scn-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return {};
    const bool written = ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
    ::close(fd);
    if (!written) ::unlink(path);
    return written ? path : "";
}

// A scenario with a bad line: the start fails and its error names the file and the line.
void expectStartFailsAt(const std::string& content, int line) {
    const std::string path = writeScenario(content);
    ASSERT_FALSE(path.empty());
    sim::SimulatorOptions options;
    options.scenarioFile = path;
    sim::Simulator simulator(options);
    EXPECT_FALSE(simulator.start());
    EXPECT_NE(simulator.error().find(path + ":" + std::to_string(line) + ":"), std::string::npos)
        << simulator.error();
    EXPECT_FALSE(simulator.running());
    ::unlink(path.c_str());
}

} // namespace

TEST(Simulator, IdentifiesAllThreeBoardsOverThePseudoTerminals) {
    sim::Simulator simulator;
    ASSERT_TRUE(simulator.start()) << simulator.error();
    ASSERT_NE(simulator.com6Path(), simulator.com7Path());
    HostPort com6(simulator.com6Path(), {"SM"});
    HostPort com7(simulator.com7Path(), {"HCA", "HCP"});
    ASSERT_TRUE(com6.ok() && com7.ok());

    const struct {
        HostPort& port;
        const char* to;
        const char* from;
        const char* name;
    } boards[] = {{com6, "SM", "SM", "SMC"}, {com7, "AUH", "HCA", "AUC"}, {com7, "PBH", "HCP", "PBX"}};
    for (const auto& b : boards) {
        const auto reply = b.port.request(b.to, 1);
        ASSERT_TRUE(reply) << b.name;
        EXPECT_EQ(reply->address, b.from);
        EXPECT_EQ(reply->command, 1);
        const std::string id = text(*reply);
        ASSERT_EQ(id.size(), 32u) << id;
        EXPECT_EQ(id.substr(0, 3), b.name);
        EXPECT_EQ(id[28], 'A') << id;
    }

    // The log and counters saw the exchange.
    EXPECT_EQ(simulator.analog().framesReceived(), 1u);
    EXPECT_EQ(simulator.analog().repliesSent(), 1u);
    bool toAnalog = false, fromAnalog = false;
    for (const sim::FrameLogEntry& e : simulator.frameLog().entries()) {
        if (e.board != "AUC" || e.code != 1) continue;
        toAnalog |= e.direction == sim::FrameLogEntry::Direction::ToBoard && e.length == 0;
        fromAnalog |= e.direction == sim::FrameLogEntry::Direction::FromBoard && e.length == 32;
    }
    EXPECT_TRUE(toAnalog && fromAnalog);
}

TEST(Simulator, ASilencedBoardAnswersNothingWhileItsNeighbourStillDoes) {
    sim::Simulator simulator;
    ASSERT_TRUE(simulator.start()) << simulator.error();
    simulator.pbx().setSilent(true);
    HostPort com7(simulator.com7Path(), {"HCA", "HCP"});
    ASSERT_TRUE(com7.ok());
    EXPECT_FALSE(com7.request("PBH", 1, {}, 300));
    EXPECT_EQ(simulator.pbx().framesReceived(), 1u);
    const auto analog = com7.request("AUH", 37);
    ASSERT_TRUE(analog);
    EXPECT_EQ(analog->address, "HCA");
    simulator.pbx().setSilent(false);
    EXPECT_TRUE(com7.request("PBH", 1));
}

TEST(Simulator, SendsKeysAndKnobStepsAndSurvivesTheHostReopening) {
    sim::Simulator simulator;
    ASSERT_TRUE(simulator.start()) << simulator.error();
    {
        HostPort com6(simulator.com6Path(), {"SM"});
        ASSERT_TRUE(com6.ok());
        EXPECT_TRUE(com6.request("SM", 0x2B)); // the host has the port open and working
    }
    // The host closed the port for a while; the link waits without a fuss and serves the next opening.
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    HostPort com6(simulator.com6Path(), {"SM"});
    ASSERT_TRUE(com6.ok());
    EXPECT_TRUE(com6.request("SM", 0x2B));

    ASSERT_TRUE(simulator.pressKey(32));
    auto key = com6.receive(500);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->command, 21);
    EXPECT_EQ(key->data, Bytes{32});
    ASSERT_TRUE(simulator.turnKnob(-3));
    auto knob = com6.receive(500);
    ASSERT_TRUE(knob);
    EXPECT_EQ(knob->command, 25);
    EXPECT_EQ(knob->data, Bytes{0xFD});

    sim::KeyScript script;
    std::string error;
    ASSERT_TRUE(script.parse("at 20 key 7\nat 40 knob 2\n", error)) << error;
    simulator.runScript(script);
    key = com6.receive(1000);
    knob = com6.receive(1000);
    ASSERT_TRUE(key && knob);
    EXPECT_EQ(key->command, 21);
    EXPECT_EQ(key->data, Bytes{7});
    EXPECT_EQ(knob->command, 25);
    EXPECT_EQ(knob->data, Bytes{2});
}

TEST(Simulator, FaultsReachTheLine) {
    sim::SimulatorOptions options;
    options.com7Faults.garbleRate = 0.05;
    options.seed = 7;
    sim::Simulator simulator(options);
    ASSERT_TRUE(simulator.start()) << simulator.error();
    {
        HostPort com7(simulator.com7Path(), {"HCA", "HCP"});
        ASSERT_TRUE(com7.ok());
        // With 5 % of the bytes garbled, some short replies still get through intact, and some do not.
        int intact = 0;
        constexpr int kRequests = 40;
        for (int i = 0; i < kRequests; ++i)
            if (com7.request("AUH", 41, {}, 60)) ++intact;
        EXPECT_GT(intact, 0);
        EXPECT_LT(intact, kRequests);
        // Every request reached the board, however late a busy simulator read the last ones.
        testsupport::waitUntil(
            [&] { return simulator.analog().framesReceived() >= static_cast<std::size_t>(kRequests); });
        EXPECT_EQ(simulator.analog().framesReceived(), static_cast<std::size_t>(kRequests));
    }
    // A fresh host end, so no garbled length from above holds its decoder.
    simulator.setFaults(sim::Port::Com7, {});
    HostPort com7(simulator.com7Path(), {"HCA", "HCP"});
    ASSERT_TRUE(com7.ok());
    // Bad sums: every reply refused by the host's decoder; split frames and delays still arrive whole.
    sim::FaultSettings bad;
    bad.badSumRate = 1.0;
    simulator.setFaults(sim::Port::Com7, bad);
    // Another code than above's: a reply to those that a busy simulator sends late is none to this.
    EXPECT_FALSE(com7.request("AUH", 37, {}, 200));
    sim::FaultSettings slow;
    slow.splitBytes = true;
    slow.delayMs = 100;
    simulator.setFaults(sim::Port::Com7, slow);
    const auto begin = std::chrono::steady_clock::now();
    const auto r = com7.request("AUH", 1, {}, 1000);
    ASSERT_TRUE(r);
    EXPECT_EQ(text(*r)[28], 'A');
    EXPECT_GE(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(100));

    // A frame with a code the host refuses goes ahead of the reply; pacing only slows the line.
    sim::FaultSettings odd;
    odd.unknownCodeRate = 1.0;
    odd.pace = true;
    simulator.setFaults(sim::Port::Com7, odd);
    com7.send("AUH", 41);
    const auto first = com7.receive(500);
    const auto second = com7.receive(500);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->address, "HCA");
    EXPECT_FALSE(simulator.analog().accepts(first->command));
    EXPECT_EQ(second->command, 41);
}

TEST(Simulator, StartFailsOnABadScenarioAndNamesTheLine) {
    expectStartFailsAt("pair 4-5 vdc=-48\npair 4-5 vdc=lots\n", 2);
}

TEST(Simulator, StateCommandsChangeTheBoardsAndReportAtOnce) {
    const std::string path =
        writeScenario("pair 4-5 vdc=-48\nset power 30 0   # low battery from the start\nset volume 60\n");
    ASSERT_FALSE(path.empty());
    sim::SimulatorOptions options;
    options.scenarioFile = path;
    sim::Simulator simulator(options);
    ASSERT_TRUE(simulator.start()) << simulator.error();
    ::unlink(path.c_str());
    EXPECT_EQ(simulator.smc().batteryLevel(), 30);
    EXPECT_EQ(simulator.smc().state(2).at(2), 0);
    EXPECT_EQ(simulator.smc().volume(), 60);

    HostPort com6(simulator.com6Path(), {"SM"});
    HostPort com7(simulator.com7Path(), {"HCA", "HCP"});
    ASSERT_TRUE(com6.ok() && com7.ok());
    ASSERT_TRUE(com6.request("SM", 0x2B)); // both ports open and served
    ASSERT_TRUE(com7.request("AUH", 21));

    // Each command sends the board's report of the new state, the code a query would be answered with.
    struct Case {
        const char* command;
        HostPort* port;
        std::uint8_t code;
        Bytes data;
    };
    const Case cases[] = {
        {"power 2 0x20", &com6, 3, {0, 0, 0x20, 2, 0, 0x10, 0x04}},
        {"volume 0", &com6, 29, {0}},
        {"source 1", &com6, 27, {1}},
        {"bias dc 0", &com7, 25, {1, 0, 0, 255, 0, 0, 0}},
        {"bias ac 200 150", &com7, 25, {2, 200, 0, 255, 0, 150, 0}},
        {"mode 0x10 120", &com7, 37, {0x10, 120}},
        {"phone 3 4 1", &com7, 17, {3, 4, 1}},
        {"pair 3 6", &com7, 21, {3, 6}},
    };
    for (const Case& c : cases) {
        std::string why;
        ASSERT_TRUE(simulator.command(c.command, why)) << c.command << ": " << why;
        const auto frame = c.port->receive(1000);
        ASSERT_TRUE(frame) << c.command;
        EXPECT_EQ(frame->command, c.code) << c.command;
        EXPECT_EQ(frame->data, c.data) << c.command;
    }
    EXPECT_TRUE(simulator.smc().muted());
    EXPECT_EQ(simulator.analogInstruments().relays(), (std::array<std::uint8_t, 2>{3, 6}));

    // A link's garbling, set while the programs run, leaves its other faults as they were.
    std::string garbleWhy;
    ASSERT_TRUE(simulator.command("garble com7 0.05", garbleWhy)) << garbleWhy;
    EXPECT_EQ(simulator.faults(sim::Port::Com7).garbleRate, 0.05);
    EXPECT_EQ(simulator.faults(sim::Port::Com6).garbleRate, 0.0);
    ASSERT_TRUE(simulator.command("garble com7 0", garbleWhy)) << garbleWhy;
    EXPECT_EQ(simulator.faults(sim::Port::Com7).garbleRate, 0.0);

    for (const char* bad : {"power", "power 300", "power 1 2 3", "bias up 3", "pair 1", "volume x", "jump 3",
                            "garble com8 0.1", "garble com7 2", "garble com7", "garble com7 0.1 x"}) {
        std::string why;
        EXPECT_FALSE(simulator.command(bad, why)) << bad;
        EXPECT_FALSE(why.empty()) << bad;
    }
    EXPECT_EQ(simulator.smc().batteryLevel(), 2); // the refused lines changed nothing
    EXPECT_EQ(simulator.faults(sim::Port::Com7).garbleRate, 0.0);
}

TEST(Simulator, ABadSettingInTheScenarioStopsTheStartAndNamesTheLine) {
    expectStartFailsAt("# settings\n\nset volume loud\n", 3);
}
