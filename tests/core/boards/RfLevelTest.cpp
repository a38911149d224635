/*
 * Tests how level reports from the analog board are parsed, and how the ones that match the set-up
 * are recorded and turned into fixed-width traces. The fixture builds a link, a wire-pair
 * selection, a level set-up and a history, each taking the earlier ones by reference. Its
 * constructor feeds a set-up reply, so every report has a stream to be matched against. The tests
 * then either feed report frames or append raw levels, and read back counts, the last report or a
 * trace.
 */
#include "AnalogFeatureLink.h"

#include "core/boards/analog/RfLevelConfig.h"
#include "core/boards/analog/RfLevelHistory.h"
#include "core/boards/analog/WirePairSelection.h"

#include <gtest/gtest.h>

#include <numeric>

using Bytes = std::vector<std::uint8_t>;

namespace {

// Every test builds its own fixture, so no pair, set-up or history carries over from one test to
// the next.
struct RfLevelFixture {
    RfLevelFixture() {
        pairs.setLimits(11, 12);
        pairs.noteAsked(4, 5);                             // the host asked for the pair the echo reports
        const Bytes setup{0xD2, 4, 5, 0, 83, 0, 10, 0, 3}; // streaming the line on 4-5
        // The set-up reply has code 52 and nine bytes: flags, the wire pair, then 83, 10 and 3 as
        // big-endian 16-bit values. It must be accepted, or no report could match the stream.
        EXPECT_EQ(config.parse(52, 9, setup.data()), 1);
    }
    // Each level becomes two bytes with a zero high byte, so a well-formed report is always 3 + 2n
    // bytes long, an odd number. The "even length" case relies on this.
    static Bytes report(std::uint8_t flags, std::uint8_t a, std::uint8_t b, const Bytes& levels) {
        Bytes r{flags, a, b};
        for (std::uint8_t l : levels) {
            r.push_back(0);
            r.push_back(l);
        }
        return r;
    }
    // Reports go in under code 55; the return value is what the history's parser gives, 1 for
    // accepted.
    int take(const Bytes& r) { return history.parse(55, std::uint16_t(r.size()), r.data()); }
    // The levels are consecutive from firstLevel and wrap past 255 because they are uint8_t, so a
    // trace's expected values can be computed from their positions.
    void record(std::size_t n, std::uint8_t firstLevel = 0) {
        Bytes levels(n);
        std::iota(levels.begin(), levels.end(), firstLevel);
        history.append(levels.data(), n);
    }
    // The buffer is prefilled with 0xEE so any byte getTrace leaves unwritten would show. The
    // empty-history case expects all zeros, so every byte is written.
    Bytes trace(int width, int seconds) const {
        Bytes out(std::size_t(width), 0xEE);
        history.getTrace(out.data(), width, seconds);
        return out;
    }
    // Members are initialised in declaration order, and each takes the ones above it, so this
    // order must stay.
    AnalogFeatureLink link;
    WirePairSelection pairs{link};
    RfLevelConfig config{link, pairs};
    RfLevelHistory history{link, config};
};

TEST(RfLevel, ReportsAreRecordedOnlyForTheConfiguredStream) {
    struct Case {
        const char* name;
        Bytes report;
        int accepted;
        std::uint32_t recorded;
        std::uint8_t peak;
    };
    // Set-up flags are 0xD2. A report is recorded only with 0x08 set (0xDA) and 0x20 clear (0xFA
    // is not). Bits 0x01, 0x04 and 0x40 are ignored (0x9F). Reports for another pair are accepted
    // and update the last report without being recorded. A pair with relay 12 is refused outright
    // and leaves the peak at 0.
    const Case cases[] = {
        {"line stream", RfLevelFixture::report(0xDA, 4, 5, {10, 60, 12}), 1, 3, 60},
        {"even length", Bytes{0xDA, 4, 5, 0, 1, 0}, 0, 0, 0},
        {"too short", Bytes{0xDA, 4, 5}, 0, 0, 0},
        {"another pair", RfLevelFixture::report(0xDA, 1, 2, {10}), 1, 0, 10},
        {"antenna flags", RfLevelFixture::report(0xFA, 4, 5, {10}), 1, 0, 10},
        {"without 0x08", RfLevelFixture::report(0xD2, 4, 5, {10}), 1, 0, 10},
        {"bits 0x01, 0x04, 0x40 differ", RfLevelFixture::report(0x9F, 4, 5, {10}), 1, 1, 10},
        {"no relay 12", RfLevelFixture::report(0xDA, 12, 5, {10}), 0, 0, 0},
    };
    // A fresh fixture per case keeps counts and last reports from leaking between cases.
    for (const Case& c : cases) {
        RfLevelFixture f;
        f.history.start();
        EXPECT_EQ(f.take(c.report), c.accepted) << c.name;
        EXPECT_EQ(f.history.count(), c.recorded) << c.name;
        EXPECT_EQ(f.history.getLastReport().peak, c.peak) << c.name;
    }
    // Without start() a matching report is still accepted, but nothing is recorded.
    RfLevelFixture f; // not recording
    EXPECT_EQ(f.take(RfLevelFixture::report(0xDA, 4, 5, {10})), 1);
    EXPECT_EQ(f.history.count(), 0u);
}

// 120 samples of 0..119 over 60 columns: column j takes the larger of samples 2j and 2j+1, which
// is 2j+1.
TEST(RfLevel, TraceCompressesByGroupMaxima) {
    RfLevelFixture f;
    f.history.start();
    f.record(120);
    const Bytes out = f.trace(60, 10); // 10 s = 120 samples
    for (std::size_t j = 0; j < 60; ++j)
        ASSERT_EQ(out[j], 2 * j + 1) << j;
}

// Ten seconds are 120 samples but only 50 exist (levels 1..50). The first 70 columns stay 0 and
// the last 50 hold the samples one per column, newest at the right.
TEST(RfLevel, TraceLeadsWithZerosForTimeNotYetRecorded) {
    RfLevelFixture f;
    f.history.start();
    f.record(50, 1);
    const Bytes out = f.trace(120, 10);
    EXPECT_EQ(std::count(out.begin(), out.begin() + 70, 0), 70);
    for (std::size_t i = 0; i < 50; ++i)
        ASSERT_EQ(out[70 + i], i + 1);
}

// With more columns than samples each sample fills two columns: column j shows sample j/2, whose
// level is j/2+1.
TEST(RfLevel, TraceStretchesFewSamplesOverAWideGraph) {
    RfLevelFixture f;
    f.history.start();
    f.record(120, 1);
    const Bytes out = f.trace(240, 10);
    for (std::size_t j = 0; j < 240; ++j)
        ASSERT_EQ(out[j], j / 2 + 1) << j;
    // A zero width yields an empty trace, and a history never started yields zeros across the
    // whole width.
    EXPECT_EQ(f.trace(0, 10).size(), 0u);
    RfLevelFixture empty;
    EXPECT_EQ(empty.trace(8, 10), Bytes(8, 0));
}

// The count reaches 5000 before any trimming. The next append then keeps only the newest 3614
// older samples plus the 100 new ones.
TEST(RfLevel, FullHistoryKeepsTheNewest3614) {
    RfLevelFixture f;
    f.history.start();
    for (int i = 0; i < 5; ++i)
        f.record(1000, std::uint8_t(i));
    EXPECT_EQ(f.history.count(), 5000u);
    Bytes hundred(100, 0xAB);
    f.history.append(hundred.data(), hundred.size());
    EXPECT_EQ(f.history.count(), 3614u + 100u);
    // The oldest kept sample was the 1,387th of the whole run (5000 - 3614 = 1386 dropped).
    const Bytes all = f.trace(3714, 3714 * 83 / 1000 + 1);
    // The span 3714*83/1000+1 = 309 s covers every kept sample, and the right-most column holds
    // the newest value, 0xAB.
    EXPECT_EQ(all.back(), 0xAB);
    f.history.append(hundred.data(), RfLevelHistory::kMaxReportSamples); // too many at once
    EXPECT_EQ(f.history.count(), 3714u);
}

// Set-up writes are checked against the board's echo, which answerWith alters here. Bits 0x01,
// 0x04, 0x08 and 0x40 may differ while the write still succeeds; a flip of 0x10 makes it fail.
// Flag 0x20 leaves the selected pair alone.
TEST(RfLevel, SetUpMatchesFlagBits7541AndKeepsThePairOn0x20) {
    RfLevelFixture f;
    f.pairs.setPair(1, 2, 0);
    f.link.answerWith([](std::uint8_t code, const Bytes& d) {
        Bytes e = d;
        e[0] ^= 0x4D; // bits 0x01, 0x04, 0x08, 0x40
        return std::make_pair(code, e);
    });
    // The arguments 83, 10 and 3 go onto the wire as big-endian 16-bit pairs, after the flags and
    // the pair 3-6, as the next check shows.
    EXPECT_EQ(f.config.write(0xF2, 3, 6, 83, 10, 3, 1, nullptr), 1);
    EXPECT_EQ(f.link.sentData(0), (Bytes{0xF2, 3, 6, 0, 83, 0, 10, 0, 3}));
    std::uint8_t p = 0, s = 0;
    f.pairs.getPair(p, s);
    EXPECT_EQ(p, 1); // the antenna flag 0x20 keeps the selected pair
    f.link.echo();
    // Without 0x20, a successful write moves the selected pair to the pair in the frame, 3-6.
    EXPECT_EQ(f.config.write(0xD2, 3, 6, 83, 10, 3, 1, nullptr), 1);
    f.pairs.getPair(p, s);
    EXPECT_EQ(p, 3);
    EXPECT_EQ(s, 6);
    f.link.answerWith([](std::uint8_t code, const Bytes& d) {
        Bytes e = d;
        e[0] ^= 0x10;
        return std::make_pair(code, e);
    });
    EXPECT_EQ(f.config.write(0xD2, 3, 6, 83, 10, 3, 1, nullptr), 0);
}

} // namespace
