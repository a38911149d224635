/*
 * Cuts a bitmap strip into equal-width ARGB32 images, clearing every pixel that matches the key
 * colour, and hands them out by index as images or icons. The recorded size is the piece size even
 * when the strip is narrower than one piece and no image is cut.
 */
#include "platform/gui/ImageList.h"

#include <QPixmap>

namespace plat {

ImageList ImageList::fromStrip(const Bitmap& strip, int width, ColorRef transparent) {
    ImageList list;
    if (strip.isNull() || width <= 0) return list;
    // ARGB32 makes each scanline an array of QRgb words whose alpha can be set.
    const QImage source = strip.image().convertToFormat(QImage::Format_ARGB32);
    const QRgb key = toQColor(transparent).rgb();
    list.size_ = QSize(width, source.height());
    // Only whole pieces are cut: a 50-pixel strip with width 16 gives 3 images, and the last 2
    // columns are dropped.
    for (int x = 0; x + width <= source.width(); x += width) {
        QImage piece = source.copy(x, 0, width, source.height());
        for (int row = 0; row < piece.height(); ++row) {
            auto* line = reinterpret_cast<QRgb*>(piece.scanLine(row));
            // Only the RGB bits are compared, so a key pixel matches whatever its alpha, and it
            // becomes fully transparent.
            for (int col = 0; col < piece.width(); ++col)
                if ((line[col] & 0xFFFFFF) == (key & 0xFFFFFF)) line[col] = qRgba(0, 0, 0, 0);
        }
        list.images_.push_back(std::move(piece));
    }
    return list;
}

QImage ImageList::image(int index) const {
    return index >= 0 && index < count() ? images_[static_cast<std::size_t>(index)] : QImage();
}

QIcon ImageList::icon(int index, int selected) const {
    const QImage normal = image(index);
    if (normal.isNull()) return {};
    QIcon result(QPixmap::fromImage(normal));
    // With the default selected of -1 the image is null, and no Selected pixmap is added.
    const QImage chosen = image(selected);
    if (!chosen.isNull()) result.addPixmap(QPixmap::fromImage(chosen), QIcon::Selected);
    return result;
}

} // namespace plat
