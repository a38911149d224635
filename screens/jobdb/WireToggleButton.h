#pragma once
// One wire of a target's available wires: an owner-drawn square with the wire's number (1 to 8, or 0
// for none), on or off. A click flips it, unless another window holds the mouse capture; the legend
// buttons (ignoreClicks) show the two states and never change.

#include "platform/gui/Button.h"

class WireToggleButton : public plat::Button {
public:
    static constexpr plat::ColorRef kOnColor = 0x907050;
    static constexpr plat::ColorRef kOffColor = 0x909090;

    void setNumber(int number) { number_ = number; }
    void setIgnoreClicks(bool ignore) { ignoreClicks_ = ignore; }
    bool isOn() const { return on_; }
    void setOn(bool on);

    void drawItem(plat::DrawContext& dc, const plat::Rect& rect, unsigned state) override;
    void onClicked() override;

private:
    int number_ = 0;
    bool on_ = false;
    bool ignoreClicks_ = false;
};
