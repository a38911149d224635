/*
 * Draws the tracer picture in code into a 240 by 180 image and serves it to the bitmap loader
 * under one id. The image is built the first time it is requested and then reused.
 */
#include "screens/manual/tracer/TracerPicture.h"

#include "platform/gui/Bitmap.h"
#include "platform/gui/Font.h"

#include <QFont>
#include <QPainter>

#include <mutex>

namespace {

// Everything is drawn at fixed pixel positions on the white field: the body and its panel, the
// name, then the red and the black lead with their clips.
QImage drawPicture() {
    QImage image(240, 180, QImage::Format_RGB32);
    image.fill(QColor(255, 255, 255));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The transmitter.
    p.setPen(QPen(QColor(0, 0, 0), 2));
    p.setBrush(QColor(40, 60, 120));
    p.drawRoundedRect(QRect(60, 20, 120, 90), 10, 10);
    p.setBrush(QColor(200, 220, 200));
    p.drawRect(QRect(78, 34, 84, 26));
    QFont name(QString::fromStdString(plat::Font::hostFace("Tahoma")));
    name.setPixelSize(16);
    name.setBold(true);
    p.setFont(name);
    p.setPen(QColor(255, 255, 0));
    p.drawText(QRect(60, 66, 120, 36), Qt::AlignCenter, "VORNE");
    // The leads and their clips.
    p.setPen(QPen(QColor(200, 0, 0), 3));
    p.drawLine(95, 110, 60, 160);
    p.setPen(QPen(QColor(0, 0, 0), 3));
    p.drawLine(145, 110, 180, 160);
    p.setPen(QPen(QColor(0, 0, 0), 1));
    p.setBrush(QColor(200, 0, 0));
    p.drawRect(QRect(46, 156, 28, 12));
    p.setBrush(QColor(30, 30, 30));
    p.drawRect(QRect(166, 156, 28, 12));
    return image;
}

} // namespace

void TracerPicture::install() {
    static std::once_flag once;
    // call_once keeps the provider from being added again when install() runs more than once.
    std::call_once(once, [] {
        plat::Bitmap::addProvider([](int id) -> QImage {
            // The function-local static draws the image on the first request only. Any id other
            // than kBitmapId gets an empty QImage.
            static const QImage picture = drawPicture();
            return id == kBitmapId ? picture : QImage();
        });
    });
}
