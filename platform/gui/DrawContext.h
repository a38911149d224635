#pragma once
// A device context in the system's terms over QPainter: colours stay 0x00BBGGRR, rectangles have
// exclusive right and bottom edges, lines leave out their last pixel, a gradient runs from its top
// colour to its bottom colour as the device's GradientFill does, text is drawn in the selected font,
// colour and background mode.

#include "platform/gui/ColorRef.h"
#include "platform/gui/Geometry.h"

#include <QImage>
#include <QPainter>

#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace plat {

class Font;
class OffscreenBuffer;

enum class BkMode { Transparent = 1, Opaque = 2 };
// SrcIn keeps the destination's coverage (alpha) and takes the source's colour: an exact mask.
enum class RasterOp { SrcCopy, SrcAnd, SrcIn, Over };

class DrawContext {
public:
    // Paints on the given image (the caller keeps it alive). A null image gives a context that draws nothing.
    explicit DrawContext(QImage* target);
    // Paints through a painter the caller owns (a widget's paint event).
    explicit DrawContext(QPainter& painter, Rect clip);
    DrawContext(const DrawContext&) = delete;
    DrawContext& operator=(const DrawContext&) = delete;
    ~DrawContext();

    bool isNull() const { return image_ == nullptr && painter_ == nullptr; }

    void fillSolidRect(const Rect& r, ColorRef colour);
    // Two-colour gradient: top to bottom (row 0 has `from`, each later row moves toward `to`), or left
    // to right when `horizontal` is set.
    void gradientFillRect(const Rect& r, ColorRef from, ColorRef to, bool horizontal = false);

    void setPen(ColorRef colour, int width = 1);
    void setNullPen();
    void setBrush(ColorRef colour);
    void setNullBrush();
    void rectangle(const Rect& r);
    // Rounded rectangle; ellipseWidth and ellipseHeight size the corner ellipse, as RoundRect takes them.
    void roundRect(const Rect& r, int ellipseWidth, int ellipseHeight);
    // The ellipse inside the rectangle, filled with the brush and outlined with the pen.
    void ellipse(const Rect& r);
    void moveTo(int x, int y);
    void lineTo(int x, int y);
    // A trace through the points in one stroke of the pen, its last point left out as lineTo leaves it;
    // the current position ends there. Joins may fall a pixel apart from a chain of lineTo calls.
    void polyline(std::span<const Point> points);

    void setTextColor(ColorRef colour) { textColor_ = colour; }
    ColorRef textColor() const { return textColor_; }
    void setBkColor(ColorRef colour) { bkColor_ = colour; }
    void setBkMode(BkMode mode) { bkMode_ = mode; }
    void setFont(const Font* font);
    const Font* font() const { return font_; }
    // DT_* formats: horizontal alignment, DT_VCENTER / DT_BOTTOM with DT_SINGLELINE, DT_WORDBREAK.
    void drawText(std::string_view text, const Rect& r, unsigned format);
    void textOut(int x, int y, std::string_view text);
    // Width and height of the text on one line in the selected font.
    Size textExtent(std::string_view text) const;

    // Copies from a buffer; SrcAnd combines each colour bit with AND.
    void bitBlt(int x, int y, int cx, int cy, const OffscreenBuffer& source, int sx, int sy,
                RasterOp op = RasterOp::SrcCopy);
    // Draws src scaled into dst leaving out every pixel of colour `key`.
    void transparentImage(const Rect& dst, const QImage& src, const Rect& srcRect, ColorRef key);
    bool rectVisible(const Rect& r) const;
    // Logical coordinate (x, y) lands on device pixel (0, 0): a buffer over part of a window.
    void setOrigin(int x, int y);
    Point origin() const { return origin_; }
    // The image under an image context, with every pending drawing landed; null for a painter context.
    const QImage* image();

    // The painter, begun on demand on an image target; null for the null context.
    QPainter* painter();
    // Ends painting on an image target so that its pixels can be read or copied.
    void flush();

private:
    QPen pen() const;
    QFont qfont() const;

    QImage* image_ = nullptr;
    QPainter ownPainter_;
    QPainter* painter_ = nullptr;
    Rect clip_;
    ColorRef penColor_ = 0;
    int penWidth_ = 1;
    bool nullPen_ = false;
    ColorRef brushColor_ = 0xFFFFFF;
    bool nullBrush_ = false;
    ColorRef textColor_ = 0;
    ColorRef bkColor_ = 0xFFFFFF;
    BkMode bkMode_ = BkMode::Opaque;
    const Font* font_ = nullptr;
    Point current_;
    Point origin_;
    std::vector<QPoint> stroke_; // polyline()'s points, kept to spare an allocation a trace
};

} // namespace plat
