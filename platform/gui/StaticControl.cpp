#include "platform/gui/StaticControl.h"

#include "platform/gui/Font.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/WindowWidget.h"

namespace plat {

QWidget* StaticControl::makeWidget(QWidget* parent) {
    return new WindowWidget(this, parent);
}

bool StaticControl::onEraseBackground(DrawContext& dc, const Rect& client) {
    dc.fillSolidRect(client, queryColors().brush);
    return true;
}

void StaticControl::onPaint(DrawContext& dc, const Rect& client) {
    drawTextIn(dc, client);
}

void StaticControl::drawTextIn(DrawContext& dc, const Rect& r) {
    const CtlColors c = queryColors();
    dc.setFont(font() && !font()->isNull() ? font() : &Font::dialogDefault());
    dc.setTextColor(isEnabled() ? c.text : 0x808080);
    dc.setBkMode(c.mode);
    dc.setBkColor(c.bkColor);
    unsigned format = DT_WORDBREAK;
    switch (style() & SS_TYPEMASK) {
    case SS_CENTER:
        format |= DT_CENTER;
        break;
    case SS_RIGHT:
        format |= DT_RIGHT;
        break;
    default:
        break;
    }
    if (style() & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    dc.drawText(windowText(), r, format);
}

} // namespace plat
