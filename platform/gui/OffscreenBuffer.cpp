/*
 * Owns a QImage and a DrawContext that draws on it; image() flushes pending drawing first, so
 * readers see every draw so far.
 */
#include "platform/gui/OffscreenBuffer.h"

namespace plat {

// A width or height of zero or less becomes 1, so the image is never null.
OffscreenBuffer::OffscreenBuffer(int width, int height, bool withAlpha)
    : image_(std::max(width, 1), std::max(height, 1),
             withAlpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32) {
    image_.fill(withAlpha ? Qt::transparent : Qt::black);
    dc_ = std::make_unique<DrawContext>(&image_);
}

OffscreenBuffer::~OffscreenBuffer() = default;

const QImage& OffscreenBuffer::image() const {
    dc_->flush(); // pending drawing lands; the painter reopens on the next draw
    return image_;
}

ColorRef OffscreenBuffer::pixel(int x, int y) const {
    // Reads through image(), so pending drawing is flushed before the pixel is taken.
    return fromQRgb(image().pixel(x, y));
}

} // namespace plat
