#include "ui/BitmapButton.h"

#include "platform/gui/GuiMessages.h"
#include "ui/MemDC.h"
#include "ui/OwnerDrawButton.h"

void BitmapButton::setBitmaps(const plat::Bitmap& normal, const plat::Bitmap& pressed,
                              const plat::Bitmap& disabled) {
    normal_ = normal;
    pressed_ = pressed;
    disabled_ = disabled;
    invalidate();
}

void BitmapButton::drawItem(plat::DrawContext& dc, const plat::Rect& rect, unsigned state) {
    MemDC mem(&dc, rect);
    mem.dc().fillSolidRect(rect, background_);
    const plat::Bitmap& b = OwnerDrawButton::isGrayed(state)    ? disabled_
                            : OwnerDrawButton::isPressed(state) ? pressed_
                                                                : normal_;
    if (b.isNull()) return;
    const int x = rect.left + (rect.width() - b.width()) / 2;
    const int y = rect.top + (rect.height() - b.height()) / 2;
    const plat::ColorRef key = plat::fromQRgb(b.image().pixel(0, 0));
    mem.dc().transparentImage(plat::Rect::fromXywh(x, y, b.width(), b.height()), b.image(),
                              plat::Rect::fromXywh(0, 0, b.width(), b.height()), key);
}
