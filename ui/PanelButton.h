#pragma once
// The side panels' owner-drawn button (Tahoma 12): yellow caption on a light face while pressed.

#include "ui/OwnerDrawButton.h"

class PanelButton : public OwnerDrawButton {
public:
    plat::ColorRef textColor(unsigned state) const override;
    const plat::Font& captionFont() const override;
    void getColors(plat::ColorRef& background, plat::ColorRef& top, plat::ColorRef& bottom,
                   unsigned state) const override;
};
