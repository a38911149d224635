/*
 * Supplies the title bar's three logo ids by drawing them with Qt on request instead of loading
 * resources. Each logo is a 132 by 32 image filled with the key colour, with a bold word on the
 * left and a small mark on the right that separates the hardware kinds.
 */
#include "screens/panels/TitleLogos.h"

#include "screens/panels/TitleBar.h"

#include "platform/gui/Bitmap.h"
#include "platform/gui/Font.h"

#include <QFont>
#include <QPainter>

#include <mutex>

namespace {

QImage drawLogo(const char* mark) {
    QImage image(132, 32, QImage::Format_RGB32);
    // The title bar takes pixel (0,0) as the transparent key, so this fill must be what sits in
    // that corner.
    image.fill(QColor(255, 0, 255)); // the key colour
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    QFont name(QString::fromStdString(plat::Font::hostFace("Tahoma")));
    name.setPixelSize(22);
    name.setBold(true);
    p.setFont(name);
    p.setPen(QColor(255, 255, 0));
    p.drawText(QRect(0, 0, 96, 32), Qt::AlignVCenter | Qt::AlignLeft, "VORNE");
    QFont small(QString::fromStdString(plat::Font::hostFace("Tahoma")));
    small.setPixelSize(11);
    small.setBold(true);
    p.setFont(small);
    p.setPen(QColor(255, 255, 255));
    p.drawText(QRect(96, 0, 36, 32), Qt::AlignVCenter | Qt::AlignLeft, mark);
    return image;
}

} // namespace

void TitleLogos::install() {
    static std::once_flag once;
    // call_once registers the provider a single time however often install runs; ids other than
    // the three return a null image.
    std::call_once(once, [] {
        plat::Bitmap::addProvider([](int id) -> QImage {
            switch (id) {
            case TitleBar::kLogoFirst: return drawLogo("");
            case TitleBar::kLogoLater: return drawLogo("II");
            case TitleBar::kLogoPlus: return drawLogo("Plus");
            default: return {};
            }
        });
    });
}
