#pragma once
// The soft input panel (SIP). This machine has none: the stand-in records whether it is shown and where,
// and draws a plain keyboard-sized block on the operator's screen so that grabs show where it would be.

#include "platform/gui/Geometry.h"

namespace plat {

class InputPanel {
public:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 160;

    static bool isShown();
    static void show(bool shown);
    static Point position();
    static void setPosition(Point p);
    static Rect rect() { return Rect::fromXywh(position().x, position().y, kWidth, kHeight); }
    // Back to hidden at its first place (tests).
    static void reset();
};

} // namespace plat
