/*
 * Draws and toggles one wire button: setOn stores the state and repaints, drawItem paints from it,
 * and onClicked flips it before the base handler runs, so that handler sees the new state.
 */
#include "screens/jobdb/WireToggleButton.h"

#include "platform/gui/DrawContext.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/Window.h"

#include <algorithm>

void WireToggleButton::setOn(bool on) {
    on_ = on;
    invalidate();
}

void WireToggleButton::drawItem(plat::DrawContext& dc, const plat::Rect& rect, unsigned) {
    // A centred square with rounded corners on the parent's background.
    const int side = std::min(rect.width(), rect.height());
    const int left = rect.left + (rect.width() - side) / 2;
    const int top = rect.top + (rect.height() - side) / 2;
    const plat::Rect square = plat::Rect::fromXywh(left, top, side, side);
    // A disabled button always shows the off colour, whatever its state.
    const plat::ColorRef face = isEnabled() && on_ ? kOnColor : kOffColor;
    dc.setPen(face);
    dc.setBrush(face);
    dc.roundRect(square, 4, 4);
    // Number 0 draws a blank square.
    if (number_ > 0) {
        dc.setTextColor(0xFFFFFF);
        dc.setBkMode(plat::BkMode::Transparent);
        dc.drawText(std::to_string(number_), square, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
    }
}

void WireToggleButton::onClicked() {
    if (ignoreClicks_ || (plat::Window::capture() && plat::Window::capture() != this)) return;
    setOn(!on_);
    plat::Button::onClicked();
}
