#pragma once
// The polyline of one FDR trace in a rectangle: positions first..last of the values spread over the
// width, each value clamped to [min, max] and scaled to the height, the bottom edge the minimum.
// With smoothing, and fewer than half as many positions as pixels, a rounded midpoint goes between
// each two points. Every point lies inside the rectangle; a window of one position is one point.

#include <cstddef>
#include <vector>

struct FdrPoint {
    int x = 0;
    int y = 0;
    bool operator==(const FdrPoint&) const = default;
};

struct FdrRect {
    int left = 0, top = 0, right = 0, bottom = 0; // right and bottom are just outside
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

class FdrTracePath {
public:
    // values: `count` values of a trace; positions at or above `highest` (the range's highest
    // position, 255) and beyond the values are drawn as 0.
    static std::vector<FdrPoint> points(const FdrRect& rect, const double* values, std::size_t count,
                                        double min, double max, int first, int last, int highest,
                                        bool smoothing);
};
