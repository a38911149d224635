// The full stream table: which stream makes room for a new one, live (silence told by the host's
// receive time) and in a replay (by the capture's own times, whatever their order).

#include "platform/base/PacketDriver.h"
#include "tests/voip/VoipTestSupport.h"
#include "tests/voip/VoipWorkerFixture.h"
#include "voip/AdapterAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <set>

using namespace voip;
using voiptest::ReplayRun;

// A new stream on a full table takes the place of one stream: the one with the fewest packets, the
// rearmost of equals; the streams behind it move up and the new one is last. The streams that stay
// keep every packet of theirs, also when more stream keys come than the table has entries.
TEST(FullStreamTable, AFullTableDropsOneStreamWithTheFewestPacketsForEachNewOne) {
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

constexpr std::int64_t kSecondUs = 1000000;
constexpr std::int64_t kDayUs = 86400 * kSecondUs;
// The packet times' origin: a record dated a day earlier still has a time.
constexpr std::int64_t kOriginUs = 2 * kDayUs;

// One record of the traffic: when it came (its place among the records, and live the host's receive
// time), the packet time it carries (from kOriginUs) and its stream's source port.
struct Arrival {
    std::int64_t arrivalUs, stampUs;
    std::uint16_t port;
};

// The frame of a stream, made once.
const std::vector<std::uint8_t>& frameOf(std::uint16_t port) {
    static std::map<std::uint16_t, std::vector<std::uint8_t>> made;
    auto [at, isNew] = made.try_emplace(port);
    if (isNew) at->second = voiptest::ipv4Frame(17, {10, 0, 0, 1}, {10, 0, 0, 2}, port, 9, {1, 2});
    return at->second;
}

CaptureRecordHeader headerOf(const Arrival& a, std::uint32_t length) {
    const std::int64_t us = kOriginUs + a.stampUs;
    return {static_cast<std::uint32_t>(us / kSecondUs), static_cast<std::uint32_t>(us % kSecondUs), length,
            length};
}

// A driver whose adapter hands over one record a receive, the test's clock then reading the record's
// arrival; the receive after the last ends the run.
class ArrivalDriver : public plat::PacketDriver {
public:
    ArrivalDriver(const std::vector<Arrival>& records, voiptest::TestClock& clock)
        : records_(records), clock_(clock) {}
    void load() override {}
    void unload() override {}
    bool adapterNames(char* buffer, std::size_t) override {
        const std::string name = AdapterAccess::kDefaultAdapterName;
        std::memcpy(buffer, name.c_str(), name.size() + 1);
        buffer[name.size() + 1] = 0;
        return true;
    }
    std::unique_ptr<plat::PacketAdapter> open(const std::string&) override {
        struct Adapter : plat::PacketAdapter {
            ArrivalDriver* driver = nullptr;
            std::size_t next = 0;
            bool setPromiscuous() override { return true; }
            bool setReadTimeout(int) override { return true; }
            bool setBufferSize(int) override { return true; }
            bool setNumWrites(int) override { return true; }
            bool receive(std::uint8_t* buffer, std::uint32_t, std::uint32_t& delivered) override {
                delivered = 0;
                if (next == driver->records_.size()) return false;
                const Arrival& a = driver->records_[next++];
                const std::vector<std::uint8_t>& frame = frameOf(a.port);
                const CaptureRecordHeader h = headerOf(a, static_cast<std::uint32_t>(frame.size()));
                writeRecordHeader(buffer, h);
                std::memcpy(buffer + h.headerLength, frame.data(), frame.size());
                delivered = static_cast<std::uint32_t>(nextRecordOffset(0, h));
                driver->clock_.now = 1000.0 + static_cast<double>(a.arrivalUs) / 1000.0;
                return true;
            }
            void interrupt() override {}
        };
        auto adapter = std::make_unique<Adapter>();
        adapter->driver = this;
        return adapter;
    }

private:
    const std::vector<Arrival>& records_;
    voiptest::TestClock& clock_;
};

enum class Source { Replay, Live };
const char* nameOf(Source s) {
    return s == Source::Replay ? "replayed" : "live";
}

struct TableRun {
    VoipTables tables;
    VoipOptions options;
    voiptest::HeadlessScreen screen;
    voiptest::TestClock clock;
    PcapReader reader;
    VoipCaptureWorker worker{tables, options, screen};
};

// The records through a worker to their end: replayed (QuickScan) from a file that holds them in the
// order they came, or live, each received at its arrival.
std::unique_ptr<TableRun> runThrough(const std::vector<Arrival>& records, Source source) {
    auto run = std::make_unique<TableRun>();
    run->worker.setClock(run->clock);
    run->options.receiving = true;
    if (source == Source::Replay) {
        std::string bytes = voiptest::pcapHeader();
        bytes.reserve(bytes.size() + records.size() * (16 + frameOf(1).size()));
        for (const Arrival& a : records) {
            const std::vector<std::uint8_t>& frame = frameOf(a.port);
            const CaptureRecordHeader h = headerOf(a, static_cast<std::uint32_t>(frame.size()));
            for (const std::uint32_t field : {h.seconds, h.microseconds, h.capturedLength, h.wireLength})
                bytes.append(reinterpret_cast<const char*>(&field), 4);
            bytes.append(reinterpret_cast<const char*>(frame.data()), frame.size());
        }
        const auto dir = voiptest::scratch("fullstreamtable");
        voiptest::writeFile(dir / "traffic.pcap", bytes);
        run->options.quickScan = true;
        run->options.replaying = true;
        run->reader.open(dir / "traffic.pcap");
        run->worker.setReader(&run->reader);
        run->worker.run();
    } else {
        ArrivalDriver driver(records, run->clock);
        AdapterAccess access(driver);
        run->worker.setAdapter(&access);
        run->worker.run();
        run->worker.setAdapter(nullptr);
    }
    EXPECT_TRUE(run->screen.messages.empty());
    return run;
}

// 250 streams (source ports 1-250) with a packet each every 20 ms, 50 µs apart, for 300 rounds (6 s):
// the first 199 hold the table's first rows, the others take the last in turn. What befalls the
// packet times, from round 100 on (a step of the clock from its 126th record on):
struct LiveStreams {
    const char* name;
    std::int64_t jitterUs = 0; // each packet time off its arrival by up to this, either way (all rounds)
    bool pause = false;        // the odd ports of the first 199 pause 1 s
    std::int64_t stepUs = 0;   // the capture's clock stepped by this
    std::int64_t strayUs = 0;  // one more record of `strayPort`, dated this far off its neighbours
    std::uint16_t strayPort = 0;
    double countedStepSeconds = 0.0; // what the replay's silence clock counts for the step
};
constexpr std::uint16_t kLiveStreams = 250, kListed = VoipTables::kStreams - 1;
constexpr int kRounds = 300, kChangeRound = 100, kPauseRounds = 50;
constexpr std::uint16_t kChangePort = 126; // the clock steps in the middle of a round

std::vector<Arrival> liveStreams(const LiveStreams& c) {
    std::mt19937 random(7);
    std::uniform_int_distribution<std::int64_t> jitter(-c.jitterUs, c.jitterUs);
    std::vector<Arrival> records;
    for (int r = 0; r < kRounds; ++r)
        for (std::uint16_t p = 1; p <= kLiveStreams; ++p) {
            const bool paused =
                c.pause && p <= kListed && p % 2 == 1 && r >= kChangeRound && r < kChangeRound + kPauseRounds;
            const std::int64_t at = 20000 * r + 50 * p;
            const bool changed = r > kChangeRound || (r == kChangeRound && p >= kChangePort);
            const std::int64_t step = changed ? c.stepUs : 0;
            if (!paused) records.push_back({at, at + step + jitter(random), p});
            if (c.strayPort != 0 && r == kChangeRound && p == 100)
                records.push_back({at + 10, at + 10 + c.strayUs, c.strayPort});
        }
    return records;
}

} // namespace

// Every listed stream whose packets keep coming keeps its row, live and replayed, whatever befalls
// the packet times: out of order, a pause in talk, the capture's clock set forward or back, one
// record dated far from its neighbours (of a listed stream, or of a new one).
TEST(FullStreamTable, AListedStreamWhosePacketsKeepComingKeepsItsRow) {
    constexpr std::int64_t kMs = 1000, kHour = 3600 * kSecondUs;
    const LiveStreams cases[] = {
        {"times +-5 ms out of order", 5 * kMs},
        {"times +-50 ms out of order", 50 * kMs},
        {"times +-400 ms out of order", 400 * kMs},
        {"a 1 s pause in talk, times +-5 ms out of order", 5 * kMs, true},
        {"the clock stepped forward 30 s", 0, false, 30 * kSecondUs, 0, 0, kLargestTimeStep},
        {"the clock stepped back 30 s", 0, false, -30 * kSecondUs},
        {"the clock stepped back 1 h", 0, false, -kHour},
        {"a listed stream's record a day earlier", 0, false, 0, -kDayUs, 100},
        {"a listed stream's record an hour earlier", 0, false, 0, -kHour, 100},
        {"a listed stream's record a day later", 0, false, 0, kDayUs, 100},
        {"a new stream's record a day earlier", 0, false, 0, -kDayUs, 1000},
        {"a new stream's record a day later", 0, false, 0, kDayUs, 1000},
    };
    for (const LiveStreams& c : cases) {
        const std::vector<Arrival> records = liveStreams(c);
        std::map<std::uint32_t, std::uint32_t> sent;
        for (const Arrival& a : records)
            ++sent[a.port];
        for (const Source source : {Source::Replay, Source::Live}) {
            SCOPED_TRACE(std::string(c.name) + ", " + nameOf(source));
            const auto run = runThrough(records, source);
            run->tables.read([&](const VoipTables& t) {
                ASSERT_EQ(t.streamsInUse, VoipTables::kStreams);
                int kept = 0;
                for (int i = 0; i < kListed; ++i) {
                    const VoipStreamEntry& s = t.streams[static_cast<std::size_t>(i)];
                    kept +=
                        s.sourcePort == static_cast<std::uint32_t>(i + 1) && s.packets == sent[s.sourcePort];
                }
                EXPECT_EQ(kept, kListed) << "listed streams that kept their rows and every packet";
                // Live the silence clock went on as the arrivals did; replayed, as the newest packet
                // time, a step forward counted as the largest step, disorder and strays as nothing.
                const double span =
                    static_cast<double>(records.back().arrivalUs - records.front().arrivalUs) / 1e6;
                if (source == Source::Live)
                    EXPECT_NEAR(t.silenceClock.elapsed(), span, 1e-6);
                else
                    EXPECT_NEAR(t.silenceClock.elapsed(), span + c.countedStepSeconds,
                                2.0 * static_cast<double>(c.jitterUs) / 1e6 + 1e-3);
            });
        }
    }
}

namespace {

// 200 short streams of three packets (source ports 1-200) that end within 1.1 s, then 20 calls of 500
// packets at 20 ms (ports 1001-1020) arriving from `callsFromUs`, their packet times `callsStepUs` off
// their arrival (the capture's clock stepped between the two); `stray` (when its port is not 0) comes
// between the two, dated `strayStampUs`.
constexpr std::uint16_t kShortStreams = 200, kFirstCall = 1001, kCalls = 20;
constexpr std::uint32_t kCallPackets = 500;

std::vector<Arrival> shortStreamsThenCalls(std::int64_t callsFromUs, std::int64_t callsStepUs,
                                           Arrival stray) {
    std::vector<Arrival> records;
    for (std::int64_t at : {0, 500000, 900000})
        for (std::uint16_t p = 1; p <= kShortStreams; ++p)
            records.push_back({at + 1000 * p, at + 1000 * p, p});
    if (stray.port != 0) records.push_back(stray);
    for (std::uint32_t n = 0; n < kCallPackets; ++n)
        for (std::uint16_t call = 0; call < kCalls; ++call) {
            const std::int64_t at = callsFromUs + 20000 * n + 500 * call;
            records.push_back({at, at + callsStepUs, static_cast<std::uint16_t>(kFirstCall + call)});
        }
    return records;
}

} // namespace

// After 200 streams that ended, live calls get rows once the ended streams have been silent 10 s: live
// by the host's receive time; replayed by the capture's own times, where a step back counts as no time
// and a pause of the whole capture or a step forward counts 5 s. Until then the fewest packets give way
// and the calls only take each other's place. The ended streams heard longest ago go first; one record
// dated far from the rest changes nothing of that.
TEST(FullStreamTable, CallsAfterEndedStreamsGetRowsOnceThoseAreSilentTenSeconds) {
    constexpr std::int64_t kRightAfter = 1200000, kLater = 12000000; // the calls' first arrival
    constexpr std::int64_t kHour = 3600 * kSecondUs;
    struct Expected {
        std::uint32_t leastCallPackets; // each call's count at the end, at least
        std::uint16_t firstShortKept;   // the streams before the calls that keep their rows: this one to
        std::uint16_t lastShortKept;    // this one, and
        std::uint16_t alsoKept = 0;     // this one (when not 0)
    };
    const struct {
        const char* name;
        std::int64_t callsFromUs, callsStepUs;
        Arrival stray;
        Expected replayed, live;
    } cases[] = {
        // The short streams are silent 10 s from about 9.8 s into the calls.
        {"calls right after the short streams", kRightAfter, 0, {}, {10, 20, 199}, {10, 20, 199}},
        // Live, the 10.9 s without a packet are silence: every call keeps every packet. In the replay
        // they count 5 s, and the short streams are silent 10 s from about 4.8 s into the calls.
        {"calls 12 s after the short streams", kLater, 0, {}, {250, 20, 199}, {kCallPackets, 21, 200}},
        // A step back counts as no time (nor the 0.1 s across it): the calls get rows 9.8 s into them.
        {"calls by a clock stepped back 30 s", kRightAfter, -30 * kSecondUs, {}, {9, 20, 199}, {10, 20, 199}},
        {"calls by a clock stepped back 1 h", kRightAfter, -kHour, {}, {9, 20, 199}, {10, 20, 199}},
        // A step forward counts 5 s.
        {"calls by a clock stepped forward 30 s",
         kRightAfter,
         30 * kSecondUs,
         {},
         {250, 20, 199},
         {10, 20, 199}},
        // One record dated far off moves nothing and is heard when it came: a new stream's takes the
        // place of the rearmost of the fewest packets, and the calls' first takes its place in the
        // replay; live, the calls find the short streams silent, and it stays.
        {"a new stream's record a day later",
         kLater,
         0,
         {1150000, kDayUs, 500},
         {250, 20, 199},
         {kCallPackets, 21, 199, 500}},
        {"a new stream's record a day earlier",
         kLater,
         0,
         {1150000, -kDayUs, 500},
         {250, 20, 199},
         {kCallPackets, 21, 199, 500}},
        {"an ended stream's record a day earlier",
         kLater,
         0,
         {1150000, -kDayUs, 150},
         {250, 20, 199},
         {kCallPackets, 21, 200}},
    };
    for (const auto& c : cases) {
        const std::vector<Arrival> records = shortStreamsThenCalls(c.callsFromUs, c.callsStepUs, c.stray);
        for (const Source source : {Source::Replay, Source::Live}) {
            SCOPED_TRACE(std::string(c.name) + ", " + nameOf(source));
            const Expected& e = source == Source::Replay ? c.replayed : c.live;
            const auto run = runThrough(records, source);
            run->tables.read([&](const VoipTables& t) {
                ASSERT_EQ(t.streamsInUse, VoipTables::kStreams);
                std::set<std::uint32_t> calls, shortKept;
                for (int i = t.streamsFirstUsed; i < t.streamsInUse; ++i) {
                    const VoipStreamEntry& s = t.streams[static_cast<std::size_t>(i)];
                    if (s.sourcePort >= kFirstCall) {
                        calls.insert(s.sourcePort);
                        EXPECT_GE(s.packets, e.leastCallPackets) << "call from port " << s.sourcePort;
                    } else {
                        shortKept.insert(s.sourcePort);
                    }
                }
                EXPECT_EQ(calls.size(), kCalls) << "every call has a row";
                std::set<std::uint32_t> expectedKept;
                for (std::uint32_t p = e.firstShortKept; p <= e.lastShortKept; ++p)
                    expectedKept.insert(p);
                if (e.alsoKept != 0) expectedKept.insert(e.alsoKept);
                EXPECT_EQ(shortKept, expectedKept) << "the short streams that keep their rows";
            });
        }
    }
}
