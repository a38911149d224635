/*
 * Draws a static text control itself on a WindowWidget. Erasing fills the client area with the
 * brush from queryColors. Painting draws the window text with the font, background mode and
 * colours from the same query, wrapped by default and aligned by the SS_ type and SS_CENTERIMAGE
 * bits. Disabled text is drawn twice to give the etched look.
 */
#include "platform/gui/StaticControl.h"

#include "platform/gui/Font.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/SystemColors.h"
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
    // Falls back to the dialog default font when the control has no font or a null one.
    dc.setFont(font() && !font()->isNull() ? font() : &Font::dialogDefault());
    dc.setBkMode(c.mode);
    dc.setBkColor(c.bkColor);
    // Text wraps by default; SS_CENTER and SS_RIGHT add horizontal alignment, and every other type
    // stays left-aligned.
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
    // SS_CENTERIMAGE trades wrapping for one vertically centred line; for example, SS_CENTER plus
    // SS_CENTERIMAGE gives DT_CENTER | DT_SINGLELINE | DT_VCENTER.
    if (style() & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    if (isEnabled()) {
        dc.setTextColor(c.text);
        dc.drawText(windowText(), r, format);
        return;
    }
    // Disabled text is etched, as the system draws it: grey over a highlight one pixel down and right.
    dc.setTextColor(SystemColors::get(SystemColors::BtnHighlight));
    dc.drawText(windowText(), r.offset(1, 1), format);
    // The grey pass is transparent so that its background does not paint over the highlight copy
    // drawn just before it.
    dc.setBkMode(BkMode::Transparent);
    dc.setTextColor(SystemColors::get(SystemColors::GrayText));
    dc.drawText(windowText(), r, format);
}

} // namespace plat
