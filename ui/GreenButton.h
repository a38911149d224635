#pragma once
// The pop-up dialogs' owner-drawn button: the dialog's own background around a green face with corners
// of a 25 x 25 ellipse; the face runs from the face colour at the top to the edge colour at the bottom.
// Caption in Tahoma 14, white, magenta while pressed, dark grey on grey when disabled.

#include "ui/OwnerDrawButton.h"

class GreenButton : public OwnerDrawButton {
public:
    static constexpr plat::ColorRef kNormalFace = 0x00C400;
    static constexpr plat::ColorRef kNormalEdge = 0x002000;
    static constexpr plat::ColorRef kPressedFace = 0x005C00;
    static constexpr plat::ColorRef kPressedEdge = 0x00E000;
    static constexpr plat::ColorRef kGrayed = 0x808080;
    static constexpr int kCornerEllipse = 25;

    plat::ColorRef textColor(unsigned state) const override;
    const plat::Font& captionFont() const override;
    void getColors(plat::ColorRef& background, plat::ColorRef& top, plat::ColorRef& bottom,
                   unsigned state) const override;
    void drawShape(plat::DrawContext& maskDc, const plat::Rect& rect, unsigned state) override;
};
