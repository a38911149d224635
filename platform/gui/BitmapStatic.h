#pragma once
// A static that shows a bitmap at its top-left corner (centred with SS_CENTERIMAGE). The template's
// text "#<id>" names the bitmap resource.

#include "platform/gui/Bitmap.h"
#include "platform/gui/StaticControl.h"

namespace plat {

class BitmapStatic : public StaticControl {
public:
    void setBitmap(const Bitmap& bitmap);
    const Bitmap& bitmap() const { return bitmap_; }
    void onPaint(DrawContext& dc, const Rect& client) override;

protected:
    void onTextChanged() override;

private:
    Bitmap bitmap_;
};

} // namespace plat
