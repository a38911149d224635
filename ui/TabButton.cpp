/*
 * Gives the tab its caption font and its colours for each button state; the background never
 * changes, only the text and the top and bottom shades do.
 */
#include "ui/TabButton.h"

#include "ui/AppFonts.h"

plat::ColorRef TabButton::textColor(unsigned state) const {
    // Grayed is checked first, so it wins over pressed.
    if (isGrayed(state)) return 0x404040;
    return isPressed(state) ? 0x30080C : 0x80D0E0;
}

const plat::Font& TabButton::captionFont() const {
    return AppFonts::tahoma12();
}

void TabButton::getColors(plat::ColorRef& background, plat::ColorRef& top, plat::ColorRef& bottom,
                          unsigned state) const {
    background = 0x30080C;
    if (isGrayed(state)) {
        top = bottom = 0x808080;
    } else if (isPressed(state)) {
        top = 0x207084;
        bottom = 0x80D0E0;
    } else {
        top = 0x602024;
        bottom = 0x30080C;
    }
}
