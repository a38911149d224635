#include "passes/rfspectrum/SpectrumTrace.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Rect = SpectrumTrace::Rect;

TEST(SpectrumTrace, LevelsFortyToOneEightyFillTheHeight) {
    struct Case {
        int level, height;
    };
    for (const Case c : {Case{0, 0}, Case{40, 0}, Case{41, 1}, Case{110, 70}, Case{180, 140}, Case{255, 140}})
        EXPECT_EQ(SpectrumTrace::levelHeight(static_cast<std::uint8_t>(c.level), 140), c.height) << c.level;
}

TEST(SpectrumTrace, AFullRecordIsDrawnAsColumnMaxima) {
    std::vector<std::uint8_t> record(8498, 40);
    record[4000] = 180; // one peak
    const Rect r{2, 30, 515, 170}; // 513 columns, 140 rows
    const auto points = SpectrumTrace::recordPoints(r, record, 30, 85000, false);
    ASSERT_EQ(points.size(), 513u);
    int peaks = 0;
    for (const auto& p : points) {
        EXPECT_GE(p.y, r.top);
        EXPECT_LT(p.y, r.bottom);
        if (p.y == r.top) ++peaks;
    }
    EXPECT_EQ(peaks, 1);
    // The peak's column: 4,000 of 8,498 samples across 513 columns.
    for (const auto& p : points)
        if (p.y == r.top) {
            EXPECT_NEAR(p.x - r.left, 4000 * 513 / 8498, 1);
        }
}

TEST(SpectrumTrace, SparseSamplesAreSpreadAndSmoothed) {
    std::vector<std::uint8_t> record(8498, 100);
    const Rect r{0, 0, 513, 140};
    // 1,280 kHz: 129 samples.
    const auto plain = SpectrumTrace::recordPoints(r, record, 1000, 2280, false);
    ASSERT_EQ(plain.size(), 129u);
    EXPECT_EQ(plain.front().x, 0);
    EXPECT_EQ(plain.back().x, 512);
    const auto smooth = SpectrumTrace::recordPoints(r, record, 1000, 2280, true);
    EXPECT_EQ(smooth.size(), 129u + 126u); // a midpoint between samples 1..127
    // Wider than half the columns: no smoothing.
    EXPECT_EQ(SpectrumTrace::recordPoints(r, record, 30, 3000, true).size(), 298u);
    // One sample (high equals low) is one point, no division by zero.
    EXPECT_EQ(SpectrumTrace::recordPoints(r, record, 500, 500, true).size(), 1u);
    // Past the record's end reads 0.
    const auto tail = SpectrumTrace::recordPoints(r, record, 84990, 85100, false);
    ASSERT_EQ(tail.size(), 12u);
    EXPECT_EQ(tail.back().y, r.bottom - 1);
}

TEST(SpectrumTrace, TheAnalyzeBlockIsDrawnOverTheView) {
    std::vector<std::uint8_t> block(1024, 40);
    block[511] = 180; // the centre of 41,999..43,022 at 42,510
    const Rect r{0, 0, 600, 140};
    const RfSpan window{41999, 42510, 43022};
    const auto whole = SpectrumTrace::blockPoints(r, block, window, window, false);
    ASSERT_EQ(whole.size(), 600u); // 1,024 samples: column maxima
    const auto view = SpectrumTrace::blockPoints(r, block, window, RfSpan{42473, 42510, 42547}, false);
    ASSERT_EQ(view.size(), 75u);
    EXPECT_EQ(view[37].y, r.top);
    // A view outside the window draws the window.
    EXPECT_EQ(SpectrumTrace::blockPoints(r, block, window, RfSpan{100, 200, 300}, false).size(), 600u);
}

} // namespace
