#pragma once
// "Sweep" and "Analyze" of the RF spectrum screens: green buttons whose face is dark red (0x000080 to
// 0x000040) while their mode is the current one and they are neither pressed nor disabled.

#include "ui/GreenButton.h"

#include <functional>

class ModeButton : public GreenButton {
public:
    static constexpr plat::ColorRef kLitFace = 0x000080, kLitEdge = 0x000040;

    void setLit(std::function<bool()> lit) { lit_ = std::move(lit); }
    void getColors(plat::ColorRef& background, plat::ColorRef& top, plat::ColorRef& bottom,
                   unsigned state) const override;

private:
    std::function<bool()> lit_;
};
