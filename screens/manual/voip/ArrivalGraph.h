#pragma once
// The analyzer's graph (static 1559): packet hits or payload over the window with a grey grid, or the
// frequency content of the arrivals with the current, average and peak lines, and three captions
// (the left and right ends, the fundamental in the middle). What it draws is the ArrivalGraphModel's.

#include "ui/BufferedWnd.h"
#include "voip/ArrivalGraphModel.h"

class ArrivalGraph : public BufferedWnd {
public:
    static constexpr plat::ColorRef kBackground = 0x000000, kGrid = 0x808080, kCurrent = 0x00FFFF,
                                    kAverage = 0x00A5FF, kPeak = 0x0000FF, kText = 0xFFFFFF;
    static constexpr int kInsetX = 3, kInsetY = 5;

    voip::ArrivalGraphModel& model() { return model_; }
    // The drawing width: one value per pixel column.
    int columns() const;
    // The drawing height in pixels.
    int rows() const;

    void draw(plat::DrawContext& dc, const plat::Rect& rect) override;

private:
    voip::ArrivalGraphModel model_;
};
