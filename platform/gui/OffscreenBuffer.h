#pragma once
// An off-screen bitmap of 24-bit colour with a drawing context on it: the memory DC of the device.

#include "platform/gui/DrawContext.h"

#include <QImage>

#include <memory>

namespace plat {

class OffscreenBuffer {
public:
    // withAlpha: starts fully transparent and keeps coverage (a mask); else 24-bit colour, black.
    OffscreenBuffer(int width, int height, bool withAlpha = false);
    OffscreenBuffer(const OffscreenBuffer&) = delete;
    OffscreenBuffer& operator=(const OffscreenBuffer&) = delete;
    ~OffscreenBuffer();

    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    const QImage& image() const;
    DrawContext& dc() { return *dc_; }
    ColorRef pixel(int x, int y) const;

private:
    QImage image_;
    std::unique_ptr<DrawContext> dc_;
};

} // namespace plat
