#pragma once
// An off-screen drawing context over a rectangle of a target: drawing goes to a buffer in the
// target's coordinates and is copied to the target when the MemDC ends. With no target it draws
// nothing and copies nothing.

#include "platform/gui/OffscreenBuffer.h"

#include <memory>

class MemDC {
public:
    MemDC(plat::DrawContext* target, const plat::Rect& rect);
    MemDC(const MemDC&) = delete;
    MemDC& operator=(const MemDC&) = delete;
    ~MemDC();

    plat::DrawContext& dc();
    const plat::Rect& rect() const { return rect_; }
    bool rectVisible(const plat::Rect& r) { return dc().rectVisible(r); }
    void drawText(std::string_view text, const plat::Rect& r, unsigned format) {
        dc().drawText(text, r, format);
    }
    void extTextOut(int x, int y, std::string_view text) { dc().textOut(x, y, text); }

private:
    plat::DrawContext* target_;
    plat::Rect rect_;
    std::unique_ptr<plat::OffscreenBuffer> buffer_;
    plat::DrawContext null_{static_cast<QImage*>(nullptr)};
};
