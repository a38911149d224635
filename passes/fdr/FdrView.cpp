/*
 * Each rule takes an FdrWindow by value and returns the adjusted copy, keeping minimum, cursor and
 * maximum within 0..kHighest. Zooming rebuilds the window round the cursor, slides it back inside
 * the range and recentres a cursor left outside. Cursor moves, pointer drags and range switches
 * keep the width and move the window to follow the cursor.
 */
#include "passes/fdr/FdrView.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

FdrWindow FdrView::placeCursor(FdrWindow w) {
    // A cursor outside the window goes to its middle: window 0..63 with cursor 200 gives cursor
    // 31.
    if (w.cursor < w.minimum || w.cursor > w.maximum) w.cursor = (w.minimum + w.maximum) / 2;
    return w;
}

FdrWindow FdrView::zoomIn(FdrWindow w) {
    const int width = w.width();
    int half = 0;
    // Width is maximum minus minimum, so the full window 0..255 has width 255 and takes half 64, a
    // 128-position window. Widths below 32 leave the window as it is.
    if (width >= 128)
        half = 64;
    else if (width >= 64)
        half = 32;
    else if (width >= 32)
        half = 16;
    if (half != 0) {
        w.minimum = w.cursor - half;
        w.maximum = w.minimum + 2 * half - 1;
    }
    // Cursor 10 with half 64 gives -54..73, slid right to 0..127.
    if (w.minimum < 0) {
        w.maximum -= w.minimum;
        w.minimum = 0;
    }
    // Cursor 250 with half 64 gives 186..313, slid left to 128..255.
    if (w.maximum > kHighest) {
        w.minimum -= w.maximum - kHighest;
        w.maximum = kHighest;
    }
    return placeCursor(w);
}

FdrWindow FdrView::zoomOut(FdrWindow w) {
    const int width = w.width();
    int half = 0;
    if (width < 63)
        half = 32;
    else if (width < 127)
        half = 64;
    else if (width < kHighest)
        half = 128;
    if (half != 0) {
        w.minimum = w.cursor - half;
        w.maximum = w.minimum + 2 * half - 1;
    }
    // Capped so that the widest zoom-out covers exactly 0..255: cursor 127 with half 128 gives
    // -1..254, which becomes 0..255.
    const int newWidth = std::min(w.width(), kHighest);
    if (w.minimum < 0) {
        w.minimum = 0;
        w.maximum = newWidth;
    }
    if (w.maximum > kHighest) {
        w.minimum = kHighest - newWidth;
        w.maximum = kHighest;
    }
    return placeCursor(w);
}

int FdrView::scaledStep(int width, int s) {
    const int m = std::abs(s);
    // Narrower windows divide the step more, truncating toward zero: width 31 turns 10 into 1 and
    // -6 into -1, while a step of 1 stays 1. The full window is never scaled.
    if (width < 63) {
        if (m > 8) return s / 8;
        if (m > 4) return s / 4;
        if (m > 1) return s / 2;
    } else if (width < 127) {
        if (m > 4) return s / 4;
    } else if (width < kHighest) {
        if (m > 1) return s / 2;
    }
    return s;
}

FdrWindow FdrView::moveCursor(FdrWindow w, int s) {
    const int width = w.width();
    w.cursor = std::clamp(w.cursor + scaledStep(width, s), 0, kHighest);
    if (w.cursor >= w.minimum && w.cursor <= w.maximum) return w;
    // The window recentres on the cursor. Its maximum is kept at least the width, so the minimum
    // stays at 0 or above: width 63 with cursor 10 gives 0..63.
    w.maximum = std::max(std::min(w.cursor + width / 2, kHighest), width);
    w.minimum = w.maximum - width;
    return w;
}

std::optional<FdrView::Key> FdrView::knobKey(int steps) {
    if (steps == 0 || steps < -128 || steps > 127) return std::nullopt;
    // Negative counts truncate and positive ones round up: -3 gives one left press, 3 gives two
    // right presses.
    if (steps < 0) return Key{kLeftKey, (-(steps / 2)) % 256};
    return Key{kRightKey, ((steps + 1) / 2) % 256};
}

FdrWindow FdrView::trackPointer(FdrWindow w, int dragMode, int offset, int width) {
    const int span = w.width();
    if (dragMode == 0) {
        // Window 64..127 in a 200-pixel plot, offset 100: 64 + 100*63/200 = 95.
        w.cursor = span < 2 || width < 1 ? w.minimum : w.minimum + offset * span / width;
        return w;
    }
    if (width < 1) return w;
    // In any nonzero drag mode the offset maps onto the whole range rather than onto the window.
    const int centre = offset * kHighest / width;
    const int maximum = std::min(centre + span / 2, kHighest);
    if (maximum >= span) {
        w.maximum = maximum;
        w.minimum = maximum - span;
        w.cursor = std::clamp(centre, w.minimum, w.maximum);
    } else {
        w.minimum = 0;
        w.maximum = span;
        w.cursor = std::min(centre, span);
    }
    return w;
}

FdrWindow FdrView::switchRange(FdrWindow target, int oldCursor, int oldStep, int newStep) {
    if (oldStep == 0) oldStep = 1;
    // Distance grows with position/step, so scaling by newStep/oldStep keeps it: cursor 100 at
    // step 4 becomes 25 at step 1.
    const int cursor = std::clamp(oldCursor * newStep / oldStep, 0, kHighest);
    target.cursor = cursor;
    if (cursor >= target.minimum && cursor <= target.maximum) return target;
    const int span = target.width();
    target.maximum = std::max(std::min(cursor + span / 2, kHighest), span);
    target.minimum = target.maximum - span;
    return target;
}

double FdrView::distanceFeet(int position, int velocity, int step) {
    if (step == 0) step = 1;
    // The distance is linear in position and in velocity as a per cent, and inverse in the step.
    return static_cast<double>(position) * 983571000.0 * (velocity / 100.0) /
           (static_cast<double>(step) * 40960000.0);
}

double FdrView::distance(int position, int velocity, int step, bool feet) {
    const double f = distanceFeet(position, velocity, step);
    return feet ? f : f * kMetresPerFoot;
}

std::string FdrView::format(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}
