#pragma once
// The scale beside the analyzer's graph (static 1562): the graph's maximum with its prefix, the unit
// written downwards, "0" at the bottom and a spinner at the top that turns one step per paint.

#include "ui/BufferedWnd.h"

#include <cstdint>

class GraphScale : public BufferedWnd {
public:
    static constexpr plat::ColorRef kBackground = 0x000000, kText = 0xFFFFFF;

    void setMaximum(std::uint32_t maximum) { maximum_ = maximum; }
    std::uint32_t maximum() const { return maximum_; }
    // 0 packets, 1 hertz, 2 bytes.
    void setUnitMode(int mode) { unitMode_ = mode; }
    int unitMode() const { return unitMode_; }
    void skipNextPaint() { skip_ = true; }

    void draw(plat::DrawContext& dc, const plat::Rect& rect) override;

private:
    std::uint32_t maximum_ = 0;
    int unitMode_ = 1;
    bool skip_ = false;
    int spinner_ = 0;
};
