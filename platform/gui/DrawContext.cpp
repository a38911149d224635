/*
 * Drawing over QPainter with two kinds of target: an image, on which a painter of its own is begun
 * lazily by painter() and ended by flush(), or a painter the caller supplies, which is never begun
 * or ended here. Pen, brush, text colour, background mode and font are plain fields that each
 * drawing call turns into Qt pens, brushes and fonts at the moment it draws. Every drawing method
 * fetches the painter through painter() and returns early when there is none, which is how a null
 * context draws nothing. flush() must run before the image's pixels are read, and it runs again
 * whenever the origin moves.
 */
#include "platform/gui/DrawContext.h"

#include "platform/gui/Font.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/OffscreenBuffer.h"

#include <QFontMetrics>

#include <algorithm>

namespace plat {

namespace {
// The exclusive right and bottom map onto QRect's width and height: {10, 10, 20, 15} gives
// QRect(10, 10, 10, 5), which covers columns 10 to 19.
QRect toQRect(const Rect& r) {
    return QRect(r.left, r.top, r.width(), r.height());
}
// The size is passed explicitly, so a string_view with no terminating NUL is read correctly.
QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}
} // namespace

// The clip starts as the whole image. With a null target painter_ and image_ both stay null, so
// painter() returns null.
DrawContext::DrawContext(QImage* target) : image_(target) {
    if (target) clip_ = Rect::fromXywh(0, 0, target->width(), target->height());
}

// The clip given here is used only by rectVisible.
DrawContext::DrawContext(QPainter& painter, Rect clip) : painter_(&painter), clip_(clip) {}

// Ends the own painter so that an image target is complete once the context is gone; a caller's
// painter is left running.
DrawContext::~DrawContext() {
    flush();
}

// The translation by minus the origin makes logical (origin.x, origin.y) land on pixel (0, 0).
// With origin (100, 40), drawing at (105, 42) hits pixel (5, 2). The painter stays active until
// flush().
QPainter* DrawContext::painter() {
    if (image_ && !ownPainter_.isActive()) {
        ownPainter_.begin(image_);
        ownPainter_.translate(-origin_.x, -origin_.y);
        painter_ = &ownPainter_;
    }
    return painter_;
}

// painter_ is reset so that the next painter() call begins again, with the current origin.
void DrawContext::flush() {
    if (image_ && ownPainter_.isActive()) {
        ownPainter_.end();
        painter_ = nullptr;
    }
}

// Flat caps keep a line's ends at its stated end points instead of extending them by half the pen
// width.
QPen DrawContext::pen() const {
    if (nullPen_) return QPen(Qt::NoPen);
    QPen p(toQColor(penColor_));
    p.setWidth(penWidth_);
    p.setCapStyle(Qt::FlatCap);
    p.setJoinStyle(Qt::MiterJoin);
    return p;
}

// A missing or null font falls back to Qt's default QFont.
QFont DrawContext::qfont() const {
    return (font_ && !font_->isNull()) ? font_->qfont() : QFont();
}

void DrawContext::fillSolidRect(const Rect& r, ColorRef colour) {
    if (QPainter* p = painter(); p && !r.isEmpty()) p->fillRect(toQRect(r), toQColor(colour));
}

// Each row (or column) i gets from + (to - from) * i / steps per channel, in integer arithmetic,
// so the last row stays one step short of `to`. With a height of 4 and red going from 0 to 100,
// the rows get red 0, 25, 50 and 75.
void DrawContext::gradientFillRect(const Rect& r, ColorRef from, ColorRef to, bool horizontal) {
    QPainter* p = painter();
    if (!p || r.isEmpty()) return;
    const int steps = horizontal ? r.width() : r.height();
    for (int i = 0; i < steps; ++i) {
        auto mix = [&](int a, int b) { return a + (b - a) * i / steps; };
        const QColor c(mix(redOf(from), redOf(to)), mix(greenOf(from), greenOf(to)),
                       mix(blueOf(from), blueOf(to)));
        const QRect line =
            horizontal ? QRect(r.left + i, r.top, 1, r.height()) : QRect(r.left, r.top + i, r.width(), 1);
        p->fillRect(line, c);
    }
}

void DrawContext::setPen(ColorRef colour, int width) {
    penColor_ = colour;
    // A width of 0 or less is raised to a one-pixel pen.
    penWidth_ = std::max(width, 1);
    nullPen_ = false;
}

void DrawContext::setNullPen() {
    nullPen_ = true;
}

void DrawContext::setBrush(ColorRef colour) {
    brushColor_ = colour;
    nullBrush_ = false;
}

void DrawContext::setNullBrush() {
    nullBrush_ = true;
}

void DrawContext::rectangle(const Rect& r) {
    // A corner ellipse of zero takes the square branches of roundRect: a fill with the brush and
    // an outline with the pen, both inside r.
    roundRect(r, 0, 0);
}

void DrawContext::ellipse(const Rect& r) {
    QPainter* p = painter();
    if (!p || r.isEmpty()) return;
    p->setRenderHint(QPainter::Antialiasing, false);
    // The outline is moved half a pixel inward so that, with antialiasing off, the pen falls on
    // the first and last rows and columns of r.
    const QRectF outline(r.left + 0.5, r.top + 0.5, r.width() - 1, r.height() - 1);
    p->setPen(nullPen_ ? QPen(Qt::NoPen) : pen());
    p->setBrush(nullBrush_ ? QBrush(Qt::NoBrush) : QBrush(toQColor(brushColor_)));
    p->drawEllipse(outline);
}

void DrawContext::roundRect(const Rect& r, int ellipseWidth, int ellipseHeight) {
    QPainter* p = painter();
    if (!p || r.isEmpty()) return;
    p->setRenderHint(QPainter::Antialiasing, false);
    // The outline lies inside the rectangle: left/top on the first pixel, right/bottom on the last.
    const QRectF outline(r.left + 0.5, r.top + 0.5, r.width() - 1, r.height() - 1);
    // The fill is drawn with no pen and the outline with no brush, so a null pen and a null brush
    // each drop only their own part. The square fill uses the exact pixel rectangle.
    if (!nullBrush_) {
        p->setPen(Qt::NoPen);
        p->setBrush(toQColor(brushColor_));
        if (ellipseWidth > 0 && ellipseHeight > 0)
            p->drawRoundedRect(outline, ellipseWidth / 2.0, ellipseHeight / 2.0);
        else
            p->drawRect(toQRect(r));
    }
    if (!nullPen_) {
        p->setPen(pen());
        p->setBrush(Qt::NoBrush);
        if (ellipseWidth > 0 && ellipseHeight > 0)
            p->drawRoundedRect(outline, ellipseWidth / 2.0, ellipseHeight / 2.0);
        else
            p->drawRect(outline);
    }
}

void DrawContext::moveTo(int x, int y) {
    current_ = {x, y};
}

void DrawContext::polyline(std::span<const Point> points) {
    if (points.empty()) return;
    // The current position moves before any check, so even a null pen or a null context advances
    // it. A single point draws nothing.
    current_ = points.back();
    QPainter* p = painter();
    if (!p || nullPen_ || points.size() < 2) return;
    // stroke_ is cleared and refilled on each call, so its storage is reused from one trace to the
    // next.
    stroke_.clear();
    stroke_.reserve(points.size());
    for (const Point& pt : points)
        stroke_.emplace_back(pt.x, pt.y);
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setPen(pen());
    p->drawPolyline(stroke_.data(), static_cast<int>(stroke_.size()));
}

void DrawContext::lineTo(int x, int y) {
    QPainter* p = painter();
    const Point from = current_;
    // As in polyline, the position moves even when nothing is drawn. dx and dy are the direction
    // signs (-1, 0 or 1), used to step the end point back by one pixel.
    current_ = {x, y};
    if (!p || nullPen_ || (from.x == x && from.y == y)) return;
    // The end point itself is not drawn.
    const int dx = (x > from.x) - (x < from.x);
    const int dy = (y > from.y) - (y < from.y);
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setPen(pen());
    // A straight one-pixel line is filled as exact pixels: from (2, 5) to (6, 5), dx is 1 and the
    // rectangle covers (2, 5) through (5, 5), four pixels. Diagonal lines are offset by half a
    // pixel so that they run through pixel centres.
    if ((dx == 0 || dy == 0) && penWidth_ == 1) {
        const QRect span = QRect(QPoint(from.x, from.y), QPoint(x - dx, y - dy)).normalized();
        p->fillRect(span, toQColor(penColor_));
    } else if (dx == 0 || dy == 0)
        p->drawLine(from.x, from.y, x - dx, y - dy);
    else
        p->drawLine(QLineF(from.x + 0.5, from.y + 0.5, x + 0.5 - dx, y + 0.5 - dy));
}

void DrawContext::setFont(const Font* font) {
    font_ = font;
}

Size DrawContext::textExtent(std::string_view text) const {
    const QFontMetrics fm(qfont());
    // The height is the font's line height, whatever the text contains.
    return {fm.horizontalAdvance(toQString(text)), fm.height()};
}

void DrawContext::drawText(std::string_view text, const Rect& r, unsigned format) {
    QPainter* p = painter();
    if (!p) return;
    const QString s = toQString(text);
    int flags = 0;
    // DT_CENTER wins over DT_RIGHT. Vertical alignment applies only with DT_SINGLELINE; other text
    // is always top-aligned and wraps only with DT_WORDBREAK.
    if (format & DT_CENTER)
        flags |= Qt::AlignHCenter;
    else if (format & DT_RIGHT)
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignLeft;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            flags |= Qt::AlignVCenter;
        else if (format & DT_BOTTOM)
            flags |= Qt::AlignBottom;
        else
            flags |= Qt::AlignTop;
    } else {
        flags |= Qt::AlignTop;
        if (format & DT_WORDBREAK) flags |= Qt::TextWordWrap;
    }
    p->setFont(qfont());
    const QRect box = toQRect(r);
    // The bounds are measured before the clip is set, so that an opaque background fills only the
    // laid-out text and not the whole rectangle.
    const QRect bounds = p->boundingRect(box, flags, s);
    // save/restore keeps the clip from carrying over to later drawing on the same painter.
    p->save();
    if (!(format & DT_NOCLIP)) p->setClipRect(box);
    if (bkMode_ == BkMode::Opaque)
        p->fillRect(bounds, toQColor(bkColor_)); // only the text cell, as the device shades it
    p->setPen(toQColor(textColor_));
    p->drawText(box, flags, s);
    p->restore();
}

void DrawContext::textOut(int x, int y, std::string_view text) {
    QPainter* p = painter();
    if (!p) return;
    const QString s = toQString(text);
    p->setFont(qfont());
    const QFontMetrics fm(qfont());
    if (bkMode_ == BkMode::Opaque)
        p->fillRect(QRect(x, y, fm.horizontalAdvance(s), fm.height()), toQColor(bkColor_));
    p->setPen(toQColor(textColor_));
    // y is the top of the text cell while Qt takes a baseline, so the ascent is added: with an
    // ascent of 10, y = 20 puts the baseline at 30.
    p->drawText(x, y + fm.ascent(), s);
}

void DrawContext::bitBlt(int x, int y, int cx, int cy, const OffscreenBuffer& source, int sx, int sy,
                         RasterOp op) {
    QPainter* p = painter();
    if (!p || cx <= 0 || cy <= 0) return;
    const QImage& src = source.image();
    p->save();
    // The composition mode chooses the raster operation; SrcCopy falls through to Source, which
    // replaces destination pixels, alpha included. save/restore keeps the mode from outliving this
    // call. The copy is not scaled.
    if (op == RasterOp::SrcAnd)
        p->setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    else if (op == RasterOp::SrcIn)
        p->setCompositionMode(QPainter::CompositionMode_SourceIn);
    else if (op == RasterOp::Over)
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    else
        p->setCompositionMode(QPainter::CompositionMode_Source);
    p->drawImage(QPoint(x, y), src, QRect(sx, sy, cx, cy));
    p->restore();
}

void DrawContext::transparentImage(const Rect& dst, const QImage& src, const Rect& srcRect, ColorRef key) {
    QPainter* p = painter();
    if (!p || src.isNull() || dst.isEmpty() || srcRect.isEmpty()) return;
    // The copied part is made ARGB32 so that keyed pixels can be set fully transparent. The match
    // ignores the source's alpha.
    QImage part = src.copy(toQRect(srcRect)).convertToFormat(QImage::Format_ARGB32);
    const QRgb keyRgb = qRgb(redOf(key), greenOf(key), blueOf(key));
    for (int yy = 0; yy < part.height(); ++yy) {
        auto* line = reinterpret_cast<QRgb*>(part.scanLine(yy));
        for (int xx = 0; xx < part.width(); ++xx)
            if ((line[xx] & 0xFFFFFF) == (keyRgb & 0xFFFFFF)) line[xx] = 0;
    }
    p->drawImage(toQRect(dst), part);
}

const QImage* DrawContext::image() {
    // After this the next drawing call begins the painter again.
    flush();
    return image_;
}

void DrawContext::setOrigin(int x, int y) {
    // The flush comes first so that the next painter() is translated by the new origin. The clip
    // moves with the origin: going from (0, 0) to (100, 40) turns {0, 0, 50, 50} into {100, 40,
    // 150, 90}.
    flush();
    clip_ = clip_.offset(x - origin_.x, y - origin_.y);
    origin_ = {x, y};
}

bool DrawContext::rectVisible(const Rect& r) const {
    // This is the intersection with the clip. Rectangles that only touch count as not visible
    // because edges are exclusive: {0, 0, 10, 10} against a clip of {10, 0, 20, 10} gives {10, 0,
    // 10, 10}, which is empty.
    const Rect i{std::max(r.left, clip_.left), std::max(r.top, clip_.top), std::min(r.right, clip_.right),
                 std::min(r.bottom, clip_.bottom)};
    return !i.isEmpty();
}

} // namespace plat
