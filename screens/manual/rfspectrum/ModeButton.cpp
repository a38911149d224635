/*
 * Keeps the green button's colours, swapping in the lit face and edge while lit_ returns true and
 * the button is neither pressed nor grayed.
 */
#include "screens/manual/rfspectrum/ModeButton.h"

void ModeButton::getColors(plat::ColorRef& background, plat::ColorRef& top, plat::ColorRef& bottom,
                           unsigned state) const {
    GreenButton::getColors(background, top, bottom, state);
    if (lit_ && lit_() && !isPressed(state) && !isGrayed(state)) {
        top = kLitFace;
        bottom = kLitEdge;
    }
}
