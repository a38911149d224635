#pragma once
// A tab of the tab bar (Tahoma 12).

#include "ui/OwnerDrawButton.h"

class TabButton : public OwnerDrawButton {
public:
    plat::ColorRef textColor(unsigned state) const override;
    const plat::Font& captionFont() const override;
    void getColors(plat::ColorRef& background, plat::ColorRef& top, plat::ColorRef& bottom,
                   unsigned state) const override;
};
