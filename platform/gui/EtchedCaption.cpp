/*
 * The style draws the control from a copy of the option with its text removed. drawEtched then
 * draws the caption twice, the highlight moved one pixel down and right, and then grey at its
 * place on top.
 */
#include "platform/gui/EtchedCaption.h"

#include "platform/gui/ColorRef.h"
#include "platform/gui/SystemColors.h"

#include <QStylePainter>
#include <QWidget>

namespace plat::EtchedCaption {

void paint(QWidget& widget, QStyleOptionButton option, QStyle::ControlElement element,
           QStyle::SubElement contents, Qt::Alignment alignment) {
    QStylePainter painter(&widget);
    const QString caption = option.text;
    // The option is a by-value copy, so the caller's text is untouched. TextShowMnemonic
    // underlines the & letter instead of showing the &.
    option.text.clear();
    painter.drawControl(element, option);
    if (caption.isEmpty()) return;
    const QRect area = widget.style()->subElementRect(contents, &option, &widget);
    const int flags = int(alignment) | Qt::TextShowMnemonic;
    drawEtched([&](ColorRef colour, int offset) {
        painter.setPen(toQColor(colour));
        painter.drawText(area.translated(offset, offset), flags, caption);
    });
}

void drawEtched(const std::function<void(ColorRef colour, int offset)>& draw) {
    draw(SystemColors::get(SystemColors::BtnHighlight), 1);
    draw(SystemColors::get(SystemColors::GrayText), 0);
}

} // namespace plat::EtchedCaption
