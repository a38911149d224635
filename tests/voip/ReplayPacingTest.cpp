// A paced replay: each record due at the replay's start plus its offset in the file.

#include "voip/ReplayPacing.h"
#include "tests/voip/VoipTestSupport.h"
#include "tests/voip/VoipWorkerFixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace voip;
using voiptest::ReplayRun;

// The tick each record is due at, the records read at the ticks given (late or early), in ms.
TEST(ReplayPacing, EachRecordIsDueAtTheStartPlusItsOffsetInTheFile) {
    struct Read {
        double recordMs, nowMs, dueMs;
    };
    constexpr double kHour = 3600e3, kDay = 24 * kHour;
    const struct {
        const char* name;
        std::vector<Read> reads;
    } cases[] = {
        {"records read late: the next is due no later for it",
         {{500.0, 100.0, 100.0}, {500.05, 100.4, 100.05}, {500.1, 100.5, 100.1}, {510.0, 100.5, 110.0}}},
        {"times out of order: an earlier one is due at once (its tick has passed)",
         {{500.0, 100.0, 100.0}, {520.0, 100.0, 120.0}, {515.0, 120.0, 115.0}, {540.0, 120.0, 140.0}}},
        {"a pause in the recording is waited out",
         {{500.0, 100.0, 100.0}, {30500.0, 100.0, 30100.0}, {30520.0, 30100.0, 30120.0}}},
        {"the capture's clock set back an hour: the replay goes on from there",
         {{500.0, 100.0, 100.0},
          {520.0, 100.0, 120.0},
          {520.0 - kHour, 120.0, 120.0},
          {540.0 - kHour, 120.0, 140.0},
          {560.0 - kHour, 140.0, 160.0}}},
        {"one record dated a day earlier: due at once, and the replay goes on as before",
         {{500.0, 100.0, 100.0}, {520.0, 100.0, 120.0}, {530.0 - kDay, 120.0, 120.0}, {540.0, 120.0, 140.0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReplayPacing pacing;
        for (const Read& r : c.reads)
            EXPECT_DOUBLE_EQ(pacing.dueMs(r.recordMs, r.nowMs), r.dueMs) << "record at " << r.recordMs;
    }
}

// Packet times as a capture's clock gives them (ms since 1970, a double's step there a quarter of a
// microsecond): the due times keep to the recorded offsets to within a microsecond, record after record.
TEST(ReplayPacing, TwentyThousandRecordsASecondAreDueWithoutDrift) {
    ReplayPacing pacing;
    const double start = 7.0, first = 1.7e12;
    double now = start;
    for (int i = 0; i < 20000; ++i) {
        const double due = pacing.dueMs(first + i * 0.05, now);
        ASSERT_NEAR(due, start + i * 0.05, 1e-3) << "record " << i;
        now = std::max(now, due) + 0.2; // every record taken 0.2 ms late
    }
}

// A paced replay lasts the recorded span within 2 %, however much longer than asked each sleep lasts.
TEST(CaptureWorker, APacedReplayLastsTheRecordedSpan) {
    const struct {
        const char* name;
        std::uint32_t records, gapUs;
    } cases[] = {
        {"three records 150 ms apart", 3, 150000},
        {"20,000 records over 12.96 s", 20000, 648},
        {"10,000 records a second", 10000, 100},
        {"20,000 records a second", 20000, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dir = voiptest::scratch("pacing");
        std::string bytes = voiptest::pcapHeader();
        const auto frame = voiptest::ipv4Frame(17, {10, 0, 0, 1}, {10, 0, 0, 2}, 1, 2, {1});
        for (std::uint64_t i = 0, us = 0; i < c.records; ++i, us += c.gapUs)
            bytes += voiptest::pcapRecord({static_cast<std::uint32_t>(100 + us / 1000000),
                                           static_cast<std::uint32_t>(us % 1000000), frame});
        voiptest::writeFile(dir / "paced.pcap", bytes);
        ReplayRun run((dir / "paced.pcap").string());
        run.options.quickScan = false;
        voiptest::TestClock clock;
        clock.oversleepMs = 0.1;
        run.worker.setClock(clock);
        const double start = clock.now;
        run.worker.run();
        const double span = (c.records - 1) * c.gapUs / 1000.0;
        EXPECT_GE(clock.now - start, span);
        EXPECT_LE(clock.now - start, span * 1.02);
        run.tables.read([&](const VoipTables& t) { EXPECT_EQ(t.packetsSeen, c.records); });
    }
}
