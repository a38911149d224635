#pragma once
// The rules of an FDR view window over trace positions 0-255 (first shown, cursor, last shown): zoom,
// cursor keys and knob, the pointer, the switch between the Short and Long ranges, and the distance
// of a trace position in feet or metres. Pure functions, shared by the manual and sequence screens.

#include <cstdint>
#include <optional>
#include <string>

struct FdrWindow {
    int minimum = 0;
    int cursor = 127;
    int maximum = 255;
    int width() const { return maximum - minimum; }
    bool operator==(const FdrWindow&) const = default;
};

class FdrView {
public:
    static constexpr int kHighest = 255;
    static constexpr int kZoomInKey = 25, kRightKey = 26, kZoomOutKey = 27, kLeftKey = 28;
    static constexpr double kMetresPerFoot = 0.3048780487804878;

    // "+" narrows the window round the cursor (128, 64, 32 positions), "-" widens it.
    static FdrWindow zoomIn(FdrWindow w);
    static FdrWindow zoomOut(FdrWindow w);
    static bool canZoomIn(const FdrWindow& w) { return w.width() >= 32; }
    static bool canZoomOut(const FdrWindow& w) { return w.width() < kHighest; }

    // The cursor moved by s positions, the step scaled down on a narrow window; the window follows
    // a cursor that leaves it.
    static int scaledStep(int width, int s);
    static FdrWindow moveCursor(FdrWindow w, int s);

    // A knob turn as a cursor key and its count; nothing for no steps or steps outside -128..127.
    struct Key {
        int code;
        int count;
        bool operator==(const Key&) const = default;
    };
    static std::optional<Key> knobKey(int steps);

    // The pointer at `offset` pixels into a plot `width` pixels wide: drag mode 0 moves the cursor,
    // drag mode 1 (the overview strip) moves the window.
    static FdrWindow trackPointer(FdrWindow w, int dragMode, int offset, int width);

    // The other range's window when the shown range changes: the cursor keeps its distance.
    static FdrWindow switchRange(FdrWindow target, int oldCursor, int oldStep, int newStep);

    // The distance of a trace position in feet (or metres) for a velocity coefficient in per cent
    // and a sweep step; computed in double precision. A step of 0 counts as 1.
    static double distanceFeet(int position, int velocity, int step);
    static double distance(int position, int velocity, int step, bool feet);
    // "%g".
    static std::string format(double value);

private:
    static FdrWindow placeCursor(FdrWindow w);
};
