/*
 * Paints owner-drawn buttons through one fixed sequence of steps into a double buffer. The
 * gradient face is painted, cut to the outline in a coverage mask, and then the background is laid
 * down and the cut face is composited over it before the caption. Subclasses change the look
 * through getColors, drawShape, textColor and captionFont. The order in render is what lets the
 * background show outside the shape.
 */
#include "ui/OwnerDrawButton.h"

#include "platform/gui/Font.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/OffscreenBuffer.h"
#include "ui/MemDC.h"

void OwnerDrawButton::drawItem(plat::DrawContext& dc, const plat::Rect&, unsigned state) {
    const plat::Rect client = clientRect();
    // The buffer covers the whole client rectangle, whatever rectangle is passed, and is copied to
    // dc when mem goes out of scope.
    MemDC mem(&dc, client);
    render(mem.dc(), client, state);
}

void OwnerDrawButton::render(plat::DrawContext& dc, const plat::Rect& rect, unsigned state) {
    // The mask keeps coverage rather than a key colour, so a face that reaches the key colour is not
    // punched through.
    plat::OffscreenBuffer mask(rect.width(), rect.height(), true);
    // The mask shares target coordinates, so drawShape and combine can use rect directly.
    mask.dc().setOrigin(rect.left, rect.top);
    // The face is painted into dc only so that combine can read it back; the background covers it
    // afterwards.
    drawFace(dc, rect, state);
    drawShape(mask.dc(), rect, state);
    combine(dc, mask, rect, state);
    // The background overwrites the face everywhere; only the masked copy brings the face back
    // inside the shape.
    drawBackground(dc, rect, state);
    // The Over composite blends the cut face by its coverage, so soft edges fade into the
    // background.
    dc.bitBlt(rect.left, rect.top, rect.width(), rect.height(), mask, 0, 0, plat::RasterOp::Over);
    drawCaption(dc, rect, state);
}

void OwnerDrawButton::drawFace(plat::DrawContext& dc, const plat::Rect& rect, unsigned state) {
    plat::ColorRef bg, top, bottom;
    getColors(bg, top, bottom, state);
    dc.gradientFillRect(rect, top, bottom);
}

void OwnerDrawButton::drawShape(plat::DrawContext& maskDc, const plat::Rect& rect, unsigned) {
    maskDc.setPen(0xFFFFFF);
    maskDc.setBrush(0xFFFFFF);
    // The default outline uses 10-by-10 corner ellipses.
    maskDc.roundRect(rect, 10, 10);
}

void OwnerDrawButton::combine(plat::DrawContext& dc, plat::OffscreenBuffer& mask, const plat::Rect& rect,
                              unsigned) {
    // The face goes into the mask where the outline is: the mask then holds the face cut to shape.
    const QImage* face = dc.image();
    QPainter* p = mask.dc().painter();
    // Without a backing image or a painter, the mask keeps its plain white shape.
    if (!face || !p) return;
    const plat::Point o = dc.origin();
    p->save();
    p->setCompositionMode(QPainter::CompositionMode_SourceIn);
    // The face image is in buffer pixels while rect is in target coordinates, so the dc origin is
    // subtracted: with the origin at (10, 5) and rect at (10, 5), the source starts at (0, 0).
    p->drawImage(QRect(rect.left, rect.top, rect.width(), rect.height()), *face,
                 QRect(rect.left - o.x, rect.top - o.y, rect.width(), rect.height()));
    p->restore();
}

void OwnerDrawButton::drawBackground(plat::DrawContext& dc, const plat::Rect& rect, unsigned state) {
    plat::ColorRef bg, top, bottom;
    getColors(bg, top, bottom, state);
    // Only the background colour is used here; the face colours are ignored.
    dc.fillSolidRect(rect, bg);
}

void OwnerDrawButton::drawCaption(plat::DrawContext& dc, const plat::Rect& rect, unsigned state) {
    dc.setFont(&captionFont());
    dc.setTextColor(textColor(state));
    dc.setBkMode(plat::BkMode::Transparent);
    // The caption is drawn on one line, centred both ways in the full rectangle.
    dc.drawText(windowText(), rect, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
}
