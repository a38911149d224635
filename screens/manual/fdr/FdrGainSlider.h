#pragma once
// The FDR plot's vertical gain slider (1 to 20): a new position goes to the plot, which redraws when
// its gain changed.

#include "ui/NotifySlider.h"

class FdrTracePlot;

class FdrGainSlider : public NotifySlider {
public:
    static constexpr int kMin = 1, kMax = 20;
    explicit FdrGainSlider(FdrTracePlot& plot) : plot_(plot) {}
    void onPositionChanged(int code, int position) override;

private:
    FdrTracePlot& plot_;
};
