/*
 * Shows a bitmap set by code or named by "#<id>" text, drawn at the client origin or, with
 * SS_CENTERIMAGE, centred.
 */
#include "platform/gui/BitmapStatic.h"

#include "platform/gui/GuiMessages.h"

#include <QPainter>

namespace plat {

void BitmapStatic::setBitmap(const Bitmap& bitmap) {
    bitmap_ = bitmap;
    invalidate();
}

void BitmapStatic::onTextChanged() {
    const std::string& t = windowText();
    // "#12" loads resource 12; text without a leading '#', or just "#", leaves the bitmap
    // unchanged.
    if (t.size() > 1 && t[0] == '#') bitmap_ = Bitmap::load(std::atoi(t.c_str() + 1));
}

void BitmapStatic::onPaint(DrawContext& dc, const Rect& client) {
    if (bitmap_.isNull() || !dc.painter()) return;
    int x = 0;
    int y = 0;
    if (style() & SS_CENTERIMAGE) {
        x = (client.width() - bitmap_.width()) / 2;
        y = (client.height() - bitmap_.height()) / 2;
    }
    dc.painter()->drawImage(x, y, bitmap_.image());
}

} // namespace plat
