#pragma once
// The line tracer's power bar: a vertical bar, black frame, the dark colour inside 2 pixels in, the
// power (0-255) rising from the bottom in the bright colour. A touch sets the power from the pointer's
// height (255 at the top or above, 0 at the bottom or below) and drags change it while the pointer is
// held; the value is the screen's observable power.

#include "core/model/ObservableValues.h"
#include "platform/gui/CustomControl.h"

class PowerSlider : public plat::CustomControl {
public:
    static constexpr plat::ColorRef kBright = 0x00FF00;
    static constexpr plat::ColorRef kDark = 0x004000;

    explicit PowerSlider(ObservableByte& power) : power_(power) {}

    // The power at height y of a bar whose client runs from top to bottom; a bar without height gives 0.
    static std::uint8_t valueAt(int y, int top, int bottom);
    // The filled height of a value on a bar of the given inner height.
    static int fillHeight(std::uint8_t value, int height);

    void onPaint(plat::DrawContext& dc, const plat::Rect& client) override;
    void onLButtonDown(plat::Point p) override;
    void onMouseMove(plat::Point p) override;
    void onLButtonUp(plat::Point p) override;

private:
    void setFrom(plat::Point p);

    ObservableByte& power_;
    bool dragging_ = false;
};
