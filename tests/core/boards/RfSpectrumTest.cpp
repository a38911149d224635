/*
 * Tests the spectrum set-up and the parsing of spectrum replies: which blocks a sweep expects,
 * which arrived, and where their values land. RfSpectrumConfig writes and parses set-up frames and
 * tracks whether the newest write has been echoed. RfSpectrumResult checks each block against that
 * set-up, marks it in a bit mask and copies its values into an optional sweep buffer. Blocks are
 * accepted only while the newest set-up is confirmed. Single-frequency replies are accepted only
 * within the last stored block.
 */
#include "AnalogFeatureLink.h"

#include "core/boards/analog/RfSpectrumConfig.h"
#include "core/boards/analog/RfSpectrumResult.h"
#include "core/boards/analog/WirePairSelection.h"

#include <gtest/gtest.h>

#include <algorithm>

using Bytes = std::vector<std::uint8_t>;

namespace {

// Writes v big-endian, most significant byte first, as the board's frames carry 32-bit
// frequencies.
void putU32(Bytes& b, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8)
        b.push_back(std::uint8_t(v >> s));
}

// Layout: flags, pair 4-5, three 32-bit values (start, low, high), then step, divisor, a constant
// 10 and a 16-bit point count. Index 16 is the divisor and 18-19 the points, which
// SetUpFrameAndMatch alters.
Bytes setupBytes(std::uint8_t flags, std::uint8_t step, std::uint32_t start, std::uint32_t low,
                 std::uint32_t high, std::uint8_t divisor, std::uint16_t points) {
    Bytes b{flags, 4, 5};
    putU32(b, start);
    putU32(b, low);
    putU32(b, high);
    b.insert(b.end(), {step, divisor, 10, std::uint8_t(points >> 8), std::uint8_t(points)});
    return b;
}

// A block reply is a 32-bit first frequency, the step and divisor bytes, then n level bytes, all
// set to level.
Bytes block(std::uint32_t freq, std::uint8_t step, std::uint8_t divisor, std::size_t n,
            std::uint8_t level = 7) {
    Bytes b;
    putU32(b, freq);
    b.push_back(step);
    b.push_back(divisor);
    b.insert(b.end(), n, level);
    return b;
}

struct RfSpectrumFixture {
    RfSpectrumFixture() {
        pairs.setLimits(11, 12);
        pairs.noteAsked(4, 5); // the host asked for the pair the echoes report
    }
    // Set-up replies use code 45 and must be accepted before any block can be checked against
    // them.
    void configure(const Bytes& setup) {
        ASSERT_EQ(config.parse(45, std::uint16_t(setup.size()), setup.data()), 1);
    }
    // A 30..85,000 kHz sweep in steps of 10 with divisor 1, by default 1,024 points per block.
    void sweepSetup(std::uint16_t points = 1024) { configure(setupBytes(208, 10, 30, 30, 85000, 1, points)); }
    // Block replies use code 47; single-frequency replies use 46 and are fed directly.
    int take(const Bytes& b) { return result.parse(47, std::uint16_t(b.size()), b.data()); }
    AnalogFeatureLink link;
    WirePairSelection pairs{link};
    RfSpectrumConfig config{link, pairs};
    RfSpectrumResult result{link, config};
};

TEST(RfSpectrum, ExpectedMasks) {
    struct Case {
        std::uint32_t start, from, to;
        std::uint16_t points;
        std::uint8_t step;
        std::uint32_t mask;
    };
    // Each block spans points*step kHz from start. With 100 points of 10 kHz, blocks begin at 30,
    // 1030 and 2030, so 30..3000 needs three bits, 0x7. With 1,024 points a block spans 10,240
    // kHz, and (85000-30)/10240 = 8.3 gives blocks 0..8, 0x1FF. A range reaching block 32 does not
    // fit 32 bits and yields 0, while block 31 fills every bit. An empty range, zero points or a
    // zero step also yield 0.
    const Case cases[] = {
        {30, 30, 3000, 100, 10, 0x7},
        {30, 30, 85000, 1024, 10, 0x1FF},           // a whole sweep: 9 blocks
        {30, 81950, 85000, 1024, 10, 0x100},        // its last block
        {30, 30, 30 + 32 * 1000 * 10, 1000, 10, 0}, // block 32
        {30, 30, 30 + 31 * 1000 * 10, 1000, 10, 0xFFFFFFFF},
        {30, 3000, 30, 100, 10, 0}, // from after to
        {30, 30, 3000, 0, 10, 0},
        {30, 30, 3000, 100, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RfSpectrumResult::expectedMask(c.start, c.from, c.to, c.points, c.step), c.mask)
            << c.from << ".." << c.to;
}

// firstMissingBlock gives the first frequency of the lowest block not yet received, and 0 once
// none is missing. Here 2030 + 97*10 = 3000, so 98 values close the last block exactly at the
// range's end.
TEST(RfSpectrum, FirstMissingBlockAfterSomeArrived) {
    RfSpectrumFixture f;
    f.sweepSetup(100);
    EXPECT_EQ(f.result.startSweep(30, 3000, 100, 10, 1), 0x7u);
    EXPECT_EQ(f.result.firstMissingBlock(), 30u);
    EXPECT_EQ(f.take(block(30, 10, 1, 100)), 1);
    EXPECT_EQ(f.take(block(2030, 10, 1, 98)), 1);
    EXPECT_EQ(f.result.receivedMask(), 0x5u);
    EXPECT_EQ(f.result.firstMissingBlock(), 1030u);
    EXPECT_EQ(f.take(block(1030, 10, 1, 100)), 1);
    EXPECT_EQ(f.result.firstMissingBlock(), 0u);
}

// Block i starts at 30 + 10240*i and fills sweep entries from i*1024. The last block, 81950 +
// 305*10 = 85000, has 306 values, so index 8191 ends block 7 and 8192 starts block 8. Index
// (85000-30)/10 = 8497 is the last entry.
TEST(RfSpectrum, FullSweepFillsTheTopOfTheBand) {
    RfSpectrumFixture f;
    f.sweepSetup();
    Bytes sweep(RfSpectrumResult::kSweepEntries, 0);
    f.result.setSweepBuffer(sweep);
    EXPECT_EQ(f.result.startSweep(30, 85000, 1024, 10, 1), 0x1FFu);
    for (std::uint32_t i = 0; i < 9; ++i) {
        const std::size_t n = i < 8 ? 1024 : 306; // the last block ends at 85,000 kHz
        ASSERT_EQ(f.take(block(30 + 10240 * i, 10, 1, n, std::uint8_t(i + 1))), 1) << i;
    }
    EXPECT_EQ(f.result.receivedMask(), 0x1FFu);
    EXPECT_EQ(f.result.firstMissingBlock(), 0u);
    EXPECT_EQ(sweep.front(), 1);
    EXPECT_EQ(sweep[8191], 8);
    EXPECT_EQ(sweep[8192], 9);
    EXPECT_EQ(sweep.back(), 9); // 85,000 kHz
    const RfSpectrumResult::Block last = f.result.getLastBlock();
    EXPECT_EQ(last.first, 81950u);
    EXPECT_EQ(last.last, 85000u);
    // The sweep is complete: the caller's buffer is no longer written.
    EXPECT_FALSE(f.result.hasSweepBuffer());
    EXPECT_EQ(f.take(block(30, 10, 1, 1024, 0x55)), 1);
    EXPECT_EQ(sweep.front(), 1);
}

TEST(RfSpectrum, SweepBlockChecks) {
    struct Case {
        const char* name;
        Bytes reply;
        int accepted;
    };
    // With 128 points at step 10 from 84,000 kHz, 101 values end exactly at 85,000 and 102 go one
    // step past it. Step and divisor bytes must match the set-up, and divisor 0 is refused. The
    // first frequency must be 30 plus a multiple of 10, within 30..85,000. A lone byte is accepted
    // as no reading, while an empty reply and a header without values are refused.
    const Case cases[] = {
        {"ends at 85,000 kHz", block(84000, 10, 1, 101), 1},
        {"ends past 85,000 kHz", block(84000, 10, 1, 102), 0},
        {"more than the points", block(30, 10, 1, 129), 0},
        {"wrong step byte", block(30, 1, 1, 10), 0},
        {"wrong divisor byte", block(30, 10, 2, 10), 0},
        {"divisor 0", block(30, 10, 0, 10), 0},
        {"not a multiple of 10", block(35, 10, 1, 10), 0},
        {"below 30 kHz", block(20, 10, 1, 10), 0},
        {"above 85,000 kHz", block(85010, 10, 1, 1), 0},
        {"no reading", Bytes{0}, 1},
        {"empty", Bytes{}, 0},
        {"header only", block(30, 10, 1, 0), 0},
    };
    for (const Case& c : cases) {
        RfSpectrumFixture f;
        f.sweepSetup(128);
        EXPECT_EQ(f.take(c.reply), c.accepted) << c.name;
    }
}

// A written set-up must be confirmed before blocks count again. Until then blocks are refused and
// neither the mask nor the buffer changes. Here the unconfirmed write uses pair 1-2, so a parsed
// echo of the 4-5 set-up does not confirm it.
TEST(RfSpectrum, BlocksWaitForTheNewestSetUpToBeEchoed) {
    RfSpectrumFixture f;
    f.sweepSetup();
    Bytes sweep(RfSpectrumResult::kSweepEntries, 0);
    f.result.setSweepBuffer(sweep);
    f.result.startSweep(30, 85000, 1024, 10, 1);
    // A new set-up the board has not confirmed (it stays silent): a late block of the old one is dropped.
    EXPECT_EQ(f.config.write(208, 1, 2, 10, 30, 30, 85000, 1, 10, 1024, 0, nullptr), 1);
    EXPECT_FALSE(f.config.setupEchoed());
    EXPECT_EQ(f.take(block(30, 10, 1, 1024, 3)), 0);
    EXPECT_EQ(sweep.front(), 0);
    EXPECT_EQ(f.result.receivedMask(), 0u);
    // The echo of an older set-up does not open the gate; the newest one does.
    f.configure(setupBytes(208, 10, 30, 30, 85000, 1, 1024));
    EXPECT_FALSE(f.config.setupEchoed());
    // After echo() the board's answer repeats the written frame, so the next write is confirmed at
    // once and setupEchoed turns true.
    f.link.echo();
    EXPECT_EQ(f.config.write(208, 1, 2, 10, 30, 30, 85000, 1, 10, 1024, 1, nullptr), 1);
    EXPECT_TRUE(f.config.setupEchoed());
    EXPECT_EQ(f.take(block(30, 10, 1, 1024, 3)), 1);
    EXPECT_EQ(sweep.front(), 3);
    // After endSweep blocks are still accepted but are no longer copied into the sweep buffer.
    f.result.endSweep();
    EXPECT_EQ(f.take(block(30, 10, 1, 1024, 4)), 1);
    EXPECT_EQ(sweep.front(), 3);
}

TEST(RfSpectrum, SingleFrequencyRepliesStayInsideTheBlock) {
    RfSpectrumFixture f;
    // Analysis of 1,000..3,000 kHz: a span wider than the 1,024-value block, as a board could echo it.
    f.configure(setupBytes(240, 1, 1000, 1000, 3000, 30, 1024));
    const Bytes first = block(1000, 1, 30, 3, 9);
    EXPECT_EQ(f.result.parse(46, 9, first.data()), 1); // no block yet: accepted, not stored
    EXPECT_EQ(f.result.lastSingleFrequency(), 0u);
    EXPECT_EQ(f.take(block(1000, 1, 30, 1024, 5)), 1);
    EXPECT_EQ(f.result.getLastBlock().last, 2023u);
    struct Case {
        std::uint32_t freq;
        int accepted;
    };
    // Only frequencies inside the stored block, 1000..2023, are accepted; 2024 and 2999 are
    // refused although they are within the set-up's range. An accepted value lands at freq - 1000,
    // so 1500 goes to index 500 and 2023 to index 1023.
    for (const Case& c :
         {Case{1500, 1}, Case{2023, 1}, Case{2024, 0}, Case{2999, 0}, Case{3001, 0}, Case{999, 0}}) {
        const Bytes r = block(c.freq, 1, 30, 3, 42);
        EXPECT_EQ(f.result.parse(46, 9, r.data()), c.accepted) << c.freq;
    }
    EXPECT_EQ(f.result.buffer()[500], 42);
    EXPECT_EQ(f.result.buffer()[1023], 42);
    EXPECT_EQ(f.result.lastSingleFrequency(), 2023u);
    EXPECT_EQ(f.take(block(1000, 1, 30, 100, 5)), 0); // neither 3 values nor the configured points
}

// When a set-up echo is compared, flag bits 0x02, 0x04, 0x08 and 0x40, the divisor and the point
// count may differ, yet a flip of 0x01 fails. Bit 0x01 is ignored in the level set-up but compared
// here.
TEST(RfSpectrum, SetUpFrameAndMatch) {
    RfSpectrumFixture f;
    f.link.answerWith([](std::uint8_t code, const Bytes& d) {
        Bytes e = d;
        e[0] ^= 0x4E; // bits 0x02, 0x04, 0x08, 0x40
        e[16] = 99;   // the divisor and the points are not compared
        e[19] = 0;
        return std::make_pair(code, e);
    });
    EXPECT_EQ(f.config.write(208, 4, 5, 10, 30, 30, 85000, 1, 10, 1024, 1, nullptr), 1);
    EXPECT_EQ(f.link.sentData(0), setupBytes(208, 10, 30, 30, 85000, 1, 1024));
    f.link.answerWith([](std::uint8_t code, const Bytes& d) {
        Bytes e = d;
        e[0] ^= 0x01;
        return std::make_pair(code, e);
    });
    EXPECT_EQ(f.config.write(208, 4, 5, 10, 30, 30, 85000, 1, 10, 1024, 1, nullptr), 0);
}

} // namespace
