#pragma once
// A slider whose own scroll messages come back to it: both directions call onPositionChanged.

#include "platform/gui/Slider.h"

class NotifySlider : public plat::Slider {
public:
    bool onReflectedScroll(int code, int position) override;
    virtual void onPositionChanged(int code, int position);
};
