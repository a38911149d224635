#include "platform/gui/EtchedCaption.h"

#include "platform/gui/ColorRef.h"
#include "platform/gui/SystemColors.h"

#include <QStylePainter>
#include <QWidget>

namespace plat::EtchedCaption {

void paint(QWidget& widget, QStyleOptionButton option, QStyle::ControlElement element, QStyle::SubElement contents,
           Qt::Alignment alignment) {
    QStylePainter painter(&widget);
    const QString caption = option.text;
    option.text.clear();
    painter.drawControl(element, option);
    if (caption.isEmpty()) return;
    const QRect area = widget.style()->subElementRect(contents, &option, &widget);
    const int flags = int(alignment) | Qt::TextShowMnemonic;
    painter.setPen(toQColor(SystemColors::get(SystemColors::BtnHighlight)));
    painter.drawText(area.translated(1, 1), flags, caption);
    painter.setPen(toQColor(SystemColors::get(SystemColors::GrayText)));
    painter.drawText(area, flags, caption);
}

} // namespace plat::EtchedCaption
