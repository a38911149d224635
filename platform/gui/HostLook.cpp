#include "platform/gui/HostLook.h"

#include "platform/gui/Font.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace plat::HostLook {

void apply() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    if (QApplication::style()->name().compare(kStyle, Qt::CaseInsensitive) != 0)
        if (QStyle* style = QStyleFactory::create(kStyle)) QApplication::setStyle(style);
    // Pixel sized, so the platform's idea of its screen's dots per inch changes nothing.
    QApplication::setFont(Font::dialogDefault().qfont());
}

} // namespace plat::HostLook
