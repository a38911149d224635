/*
 * Allocates the off-screen buffer only for a real target and a non-empty rectangle. The buffer's
 * origin is shifted so callers draw in target coordinates, and the destructor's copy to rect_'s
 * corner is its only output.
 */
#include "ui/MemDC.h"

MemDC::MemDC(plat::DrawContext* target, const plat::Rect& rect) : target_(target), rect_(rect) {
    if (target_ && !target_->isNull() && !rect.isEmpty()) {
        buffer_ = std::make_unique<plat::OffscreenBuffer>(rect.width(), rect.height());
        buffer_->dc().setOrigin(rect.left, rect.top);
    }
}

MemDC::~MemDC() {
    if (buffer_) target_->bitBlt(rect_.left, rect_.top, rect_.width(), rect_.height(), *buffer_, 0, 0);
}

plat::DrawContext& MemDC::dc() {
    // Without a buffer, callers draw into null_, which has no image behind it.
    return buffer_ ? buffer_->dc() : null_;
}
