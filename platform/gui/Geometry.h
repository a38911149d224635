/*
 * Integer value types for points, sizes and rectangles. Rect stores its edges, not a width and
 * height.
 */
#pragma once
// Rectangles as the system uses them: right and bottom edges are exclusive.

namespace plat {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    // fromXywh(2, 3, 4, 5) gives {2, 3, 6, 8}.
    static constexpr Rect fromXywh(int x, int y, int cx, int cy) { return {x, y, x + cx, y + cy}; }
    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    // A zero or negative width or height counts as empty.
    constexpr bool isEmpty() const { return right <= left || bottom <= top; }
    constexpr bool contains(Point p) const {
        // A point on the right or bottom edge lies outside.
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    constexpr Rect offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace plat
