/*
 * Paints and handles one connection cell. Setters store the wire or look and repaint only on a
 * change to a created window. draw fills with the parent's background and then hands off by
 * variant. A press on an enabled cell is sent to the parent as kClickMessage.
 */
#include "screens/panels/PinCellCtrl.h"

#include "ui/AppFonts.h"

#include "platform/gui/DrawContext.h"
#include "platform/gui/GuiMessages.h"

#include <algorithm>
#include <string>

// Checks that the header's literal 0x8000 + 1 is the platform's WM_APP + 1.
static_assert(PinCellCtrl::kClickMessage == plat::WM_APP + 1);

void PinCellCtrl::setWire(std::uint8_t wire) {
    // An unchanged wire skips the repaint; before the window exists the value is only stored.
    if (wire == wire_) return;
    wire_ = wire;
    if (exists()) invalidate(false);
}

void PinCellCtrl::setLook(Look look) {
    if (look == look_) return;
    look_ = look;
    if (exists()) invalidate(false);
}

void PinCellCtrl::onLButtonDown(plat::Point) {
    // Disabled cells and cells without a parent send nothing. Because sendMessage is used, the
    // parent handles the press before this returns.
    if (!isEnabled() || !parent()) return;
    parent()->sendMessage(kClickMessage, static_cast<plat::WParam>(id()),
                          reinterpret_cast<plat::LParam>(this));
}

void PinCellCtrl::draw(plat::DrawContext& dc, const plat::Rect& rect) {
    // Every variant starts on the parent's background, so a pin with wire 0 shows only that.
    dc.fillSolidRect(rect, parentBackground());
    switch (variant_) {
    case Variant::Pin:
        return drawPin(dc, rect);
    case Variant::Post:
        return drawPost(dc, rect);
    case Variant::Open:
        return drawOpen(dc, rect);
    case Variant::Shield:
        return drawShield(dc, rect);
    }
}

// A square of the cell's height in the middle, rounded 2 x 2, with the wire number.
void PinCellCtrl::drawPin(plat::DrawContext& dc, const plat::Rect& rect) {
    if (wire_ == 0) return;
    const int side = rect.height();
    // The square is centred in the cell: a 40 x 20 cell gets a 20 x 20 square starting 10 pixels
    // in.
    const int left = rect.left + (rect.width() - side) / 2;
    const plat::Rect square{left, rect.top, left + side, rect.bottom};
    plat::ColorRef brush = kNormalBrush, pen = kNormalPen, text = kNormalText;
    if (look_ == Look::Grey) brush = kGreyBrush, pen = kGreyPen, text = kGreyText;
    if (look_ == Look::Selected) brush = kSelectedBrush, pen = kSelectedPen, text = kSelectedText;
    dc.setBrush(brush);
    dc.setPen(pen);
    dc.roundRect(square, 2, 2);
    dc.setFont(&AppFonts::tahoma10Bold());
    dc.setBkMode(plat::BkMode::Transparent);
    dc.setTextColor(text);
    dc.drawText(std::to_string(wire_), square, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
}

// A circle of the post's colour at the left with a dot of the background in its centre, the text right.
void PinCellCtrl::drawPost(plat::DrawContext& dc, const plat::Rect& rect) {
    const plat::ColorRef background = parentBackground();
    // Only the selected look fills the post cell; the grey look draws a post like the normal one.
    if (look_ == Look::Selected) dc.fillSolidRect(rect, kSelectedBrush);
    // The circle is inset 3 pixels: a 24-pixel-high cell gives an 18-pixel circle.
    const int d = rect.height() - 6;
    const plat::Rect circle{rect.left + 3, rect.top + 3, rect.left + 3 + d, rect.top + 3 + d};
    dc.setBrush(postColour_);
    dc.setPen(postColour_);
    dc.ellipse(circle);
    const int cx = (circle.left + circle.right) / 2, cy = (circle.top + circle.bottom) / 2;
    dc.setBrush(background);
    dc.setPen(background);
    // The centre dot is 6 x 6 pixels.
    dc.ellipse({cx - 3, cy - 3, cx + 3, cy + 3});
    dc.setFont(&AppFonts::tahoma10());
    dc.setBkMode(plat::BkMode::Transparent);
    dc.setTextColor(look_ == Look::Selected ? kSelectedText : kNormalText);
    // The text starts 4 pixels right of the circle.
    dc.drawText(windowText(), {circle.right + 4, rect.top, rect.right, rect.bottom},
                plat::DT_LEFT | plat::DT_VCENTER | plat::DT_SINGLELINE);
}

// "-| |-": a line to 3 pixels before the centre, two bars 6 pixels apart, a line on to the right edge.
void PinCellCtrl::drawOpen(plat::DrawContext& dc, const plat::Rect& rect) {
    plat::ColorRef pen = kNormalText;
    if (look_ == Look::Selected) {
        dc.fillSolidRect(rect, kSelectedBrush);
        pen = kSelectedText;
    }
    dc.setPen(pen);
    const int mid = (rect.top + rect.bottom) / 2;
    // In a cell spanning x 0..40, the centre is 20, the bars stand at 17 and 23, and the lines run
    // 0..17 and 23..40.
    const int first = (rect.left + rect.right) / 2 - 3, second = first + 6;
    dc.moveTo(rect.left, mid);
    dc.lineTo(first, mid);
    dc.moveTo(first, rect.top + 2);
    dc.lineTo(first, rect.bottom - 2);
    dc.moveTo(second, rect.top + 2);
    dc.lineTo(second, rect.bottom - 2);
    dc.moveTo(second, mid);
    dc.lineTo(rect.right, mid);
}

// The shield jack: a 31 x 21 plate with "S", normal blue, greyed, or selected red with yellow.
void PinCellCtrl::drawShield(plat::DrawContext& dc, const plat::Rect& rect) {
    // The plate is 31 x 21 at most and shrinks to a smaller cell, centred both ways.
    const int w = std::min(31, rect.width()), h = std::min(21, rect.height());
    const int left = rect.left + (rect.width() - w) / 2, top = rect.top + (rect.height() - h) / 2;
    const plat::Rect plate{left, top, left + w, top + h};
    plat::ColorRef brush = kNormalBrush, pen = kNormalPen, text = kNormalText;
    if (look_ == Look::Grey) brush = kGreyBrush, pen = kGreyPen, text = kGreyText;
    // A selected shield uses its own colours, not the pin's selected colours.
    if (look_ == Look::Selected) brush = 0x0000C0, pen = 0x00FFFF, text = 0x00FFFF;
    dc.setBrush(brush);
    dc.setPen(pen);
    dc.roundRect(plate, 6, 6);
    // The dot is filled with the pen colour, so it matches the outline and the letter.
    dc.setBrush(pen);
    // A 6 x 6 dot, 4 pixels in from the plate's left edge, centred vertically.
    dc.ellipse({plate.left + 4, top + h / 2 - 3, plate.left + 10, top + h / 2 + 3});
    dc.setFont(&AppFonts::tahoma10Bold());
    dc.setBkMode(plat::BkMode::Transparent);
    dc.setTextColor(text);
    // The letter is centred in the part of the plate right of the dot, from 10 pixels in.
    dc.drawText("S", {plate.left + 10, plate.top, plate.right, plate.bottom},
                plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
}
