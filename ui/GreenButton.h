#pragma once
// The pop-up dialogs' owner-drawn button: the dialog's own background around a green face; caption in
// Tahoma 14, white, magenta while pressed, dark grey on grey when disabled.

#include "ui/OwnerDrawButton.h"

class GreenButton : public OwnerDrawButton {
public:
    static constexpr plat::ColorRef kNormalTop = 0x40C040;
    static constexpr plat::ColorRef kNormalBottom = 0x006000;
    static constexpr plat::ColorRef kPressedTop = 0x006000;
    static constexpr plat::ColorRef kPressedBottom = 0x40C040;

    plat::ColorRef textColor(unsigned state) const override;
    const plat::Font& captionFont() const override;
    void getColors(plat::ColorRef& background, plat::ColorRef& top, plat::ColorRef& bottom,
                   unsigned state) const override;
};
