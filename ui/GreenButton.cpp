/*
 * Supplies the colours, font and rounded outline that OwnerDrawButton's render steps ask for. The
 * background comes from the owning dialog through a colour query message, so the area outside the
 * rounded outline matches the dialog behind it.
 */
#include "ui/GreenButton.h"

#include "platform/gui/GuiMessages.h"
#include "ui/AppFonts.h"
#include "ui/DlgBase.h"

plat::ColorRef GreenButton::textColor(unsigned state) const {
    // Grayed is tested before pressed, so a disabled button never shows the pressed caption
    // colour.
    if (isGrayed(state)) return 0x404040;
    return isPressed(state) ? 0xFF00FF : 0xFFFFFF;
}

const plat::Font& GreenButton::captionFont() const {
    return AppFonts::tahoma14();
}

void GreenButton::getColors(plat::ColorRef& background, plat::ColorRef& top, plat::ColorRef& bottom,
                            unsigned state) const {
    // Without a dialog to ask, the background falls back to 0.
    background = dialog() ? static_cast<plat::ColorRef>(plat::sendMessage(
                                dialog()->hwnd(), plat::WM_APP_COLOR_QUERY, DlgBase::kQueryBackground, 0))
                          : 0;
    // Grayed wins over pressed here as well, giving a flat grey face with no gradient.
    if (isGrayed(state)) {
        top = bottom = kGrayed;
    } else if (isPressed(state)) {
        top = kPressedFace;
        bottom = kPressedEdge;
    } else {
        top = kNormalFace;
        bottom = kNormalEdge;
    }
}

void GreenButton::drawShape(plat::DrawContext& maskDc, const plat::Rect& rect, unsigned) {
    maskDc.setPen(0xFFFFFF);
    maskDc.setBrush(0xFFFFFF);
    // Only coverage counts in the mask, so the white pen and brush just mark the pixels inside the
    // rounded outline.
    maskDc.roundRect(rect, kCornerEllipse, kCornerEllipse);
}
