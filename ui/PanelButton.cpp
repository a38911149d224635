/*
 * Colours of the side panels' buttons in the 0x00BBGGRR form. Grayed is tested before pressed, so
 * a disabled, pressed button looks grey.
 */
#include "ui/PanelButton.h"

#include "ui/AppFonts.h"

plat::ColorRef PanelButton::textColor(unsigned state) const {
    if (isGrayed(state)) return 0x404040;
    return isPressed(state) ? 0x00FFFF : 0xFFFFFF;
}

const plat::Font& PanelButton::captionFont() const {
    return AppFonts::tahoma12();
}

void PanelButton::getColors(plat::ColorRef& background, plat::ColorRef& top, plat::ColorRef& bottom,
                            unsigned state) const {
    // Same as the panel background, so the area outside the button's outline blends in.
    background = 0x805060;
    if (isGrayed(state)) {
        top = bottom = 0x808080;
    } else if (isPressed(state)) {
        top = 0xA06040;
        bottom = 0xC08060;
    } else {
        top = 0xA06040;
        bottom = 0x602000;
    }
}
