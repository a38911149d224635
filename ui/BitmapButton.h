#pragma once
// An owner-drawn button that shows one of three bitmaps by state (disabled, pressed, normal), centred
// on its background colour with the bitmap's top-left pixel colour left out.

#include "platform/gui/Bitmap.h"
#include "platform/gui/Button.h"

class BitmapButton : public plat::Button {
public:
    void setBitmaps(const plat::Bitmap& normal, const plat::Bitmap& pressed, const plat::Bitmap& disabled);
    void setBackground(plat::ColorRef colour) { background_ = colour; }
    void drawItem(plat::DrawContext& dc, const plat::Rect& rect, unsigned state) override;

private:
    plat::Bitmap normal_, pressed_, disabled_;
    plat::ColorRef background_ = 0x805060;
};
