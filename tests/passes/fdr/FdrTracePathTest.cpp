/*
 * Tests FdrTracePath::points, which maps the positions first..last of a trace onto pixel points
 * inside an FdrRect. Values are scaled between a minimum and a maximum and clamped, and with
 * smoothing on and few positions, midpoints are added.
 */
#include "passes/fdr/FdrTracePath.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Neighbouring positions jump across the whole range, so any point placed outside the rectangle
// would show at either edge.
std::array<double, 512> ramp() {
    std::array<double, 512> v{};
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = static_cast<double>(i % 3) - 1.0; // -1, 0, 1, ...
    return v;
}

} // namespace

TEST(FdrTracePath, StaysInsideItsRectangle) {
    const auto v = ramp();
    const FdrRect rect{10, 20, 522, 120};
    struct {
        int first, last;
        bool smoothing;
    } cases[] = {{0, 255, false}, {0, 255, true}, {100, 131, true}, {100, 131, false}, {224, 255, true}, {0, 1, false}};
    for (const auto& c : cases) {
        // For every case the first point sits on rect.left and the last on rect.right - 1, since x
        // spans the width with right excluded; here that is 512 pixels, from 10 to 521.
        const auto points = FdrTracePath::points(rect, v.data(), v.size(), -1.0, 1.0, c.first, c.last, 255, c.smoothing);
        ASSERT_FALSE(points.empty());
        for (const FdrPoint& p : points) {
            EXPECT_GE(p.x, rect.left) << c.first << ".." << c.last;
            EXPECT_LT(p.x, rect.right) << c.first << ".." << c.last;
            EXPECT_GE(p.y, rect.top);
            EXPECT_LT(p.y, rect.bottom);
        }
        EXPECT_EQ(points.front().x, rect.left);
        EXPECT_EQ(points.back().x, rect.right - 1);
    }
}

TEST(FdrTracePath, ScalesClampsAndDrawsTheHighestPositionAsZero) {
    std::array<double, 512> v{};
    v[0] = 5.0;   // above the maximum: clamped to the top
    v[1] = -5.0;  // below the minimum: the bottom
    v[2] = 0.0;   // the middle
    v[255] = 1.0; // the highest position is drawn as 0
    const FdrRect rect{0, 0, 256, 102}; // H = 100
    // y counts down from bottom - 1 = 101: the maximum gives 101 - 100 = 1, the minimum gives 101,
    // and 0.0 lands halfway at 101 - 50. Position 255 lands halfway too, although its value is the
    // maximum.
    const auto points = FdrTracePath::points(rect, v.data(), v.size(), -1.0, 1.0, 0, 255, 255, false);
    ASSERT_EQ(points.size(), 256u);
    EXPECT_EQ(points[0], (FdrPoint{0, 101 - 100}));
    EXPECT_EQ(points[1], (FdrPoint{1, 101}));
    EXPECT_EQ(points[2], (FdrPoint{2, 101 - 50}));
    EXPECT_EQ(points[255], (FdrPoint{255, 101 - 50}));
}

TEST(FdrTracePath, OnePositionAndMorePositionsThanPixels) {
    const auto v = ramp();
    const auto one = FdrTracePath::points({0, 0, 100, 50}, v.data(), v.size(), -1.0, 1.0, 7, 7, 255, true);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].x, 0);
    // 256 positions on 100 pixels: at most one point a pixel.
    const auto narrow = FdrTracePath::points({0, 0, 100, 50}, v.data(), v.size(), -1.0, 1.0, 0, 255, 255, false);
    // 256 positions on 100 pixels give one point per pixel, and a rectangle of width 0 gives no
    // points.
    EXPECT_EQ(narrow.size(), 100u);
    EXPECT_TRUE(FdrTracePath::points({0, 0, 0, 50}, v.data(), v.size(), -1.0, 1.0, 0, 255, 255, false).empty());
}

TEST(FdrTracePath, SmoothingPutsARoundedMidpointBetweenPoints) {
    std::array<double, 512> v{};
    v[1] = 1.0; // heights over H = 80: 40, 80, 40, 40
    const FdrRect rect{0, 0, 301, 82};
    // Four positions on 300 pixels sit at x 0, 100, 200 and 300. The only midpoint is at x 150,
    // with height (5 × (80 + 40) - 40 - 40) / 8 = 65, so y = 81 - 65 = 16.
    const auto points = FdrTracePath::points(rect, v.data(), v.size(), -1.0, 1.0, 0, 3, 255, true);
    // p0, p1, the midpoint of p1 and p2, p2, then p3.
    ASSERT_EQ(points.size(), 5u);
    EXPECT_EQ(points[2].x, 150);
    EXPECT_EQ(points[2].y, 81 - (5 * (80 + 40) - 40 - 40) / 8);
    EXPECT_EQ(points[3], (FdrPoint{200, 81 - 40}));
    EXPECT_EQ(points[4], (FdrPoint{300, 81 - 40}));
    // Not when the positions are at least half the pixels.
    EXPECT_EQ(FdrTracePath::points(rect, v.data(), v.size(), -1.0, 1.0, 0, 200, 255, true).size(), 201u);
}
