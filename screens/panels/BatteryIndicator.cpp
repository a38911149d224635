/*
 * Draws the battery field: a BAT label, a framed bar split into green, yellow and red widths, the
 * level number, and C or A marks from the status flags. It redraws on power status events. Nothing
 * is drawn inside the frame until the power status has been reported.
 */
#include "screens/panels/BatteryIndicator.h"

#include "core/startup/Device.h"
#include "core/model/EventIds.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/DrawContext.h"
#include "screens/panels/StatusTexts.h"

#include <string>

void BatteryIndicator::attachSources() {
    Device::instance().power.attach(this, EventId::PowerStatus, 1);
}

void BatteryIndicator::detachSources() {
    Device::instance().power.detach(this);
}

void BatteryIndicator::draw(plat::DrawContext& dc, const plat::Rect& rc) {
    label(dc, rc, 0x181810, "BAT");
    // Three nested rectangles, each inset 1 px: an outer frame, a grey inner fill, and the bar
    // area.
    const plat::Rect frame{rc.left + 35, rc.top + 3, rc.right - 45, rc.bottom - 3};
    dc.fillSolidRect(frame, 0x000020);
    const plat::Rect inner{frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1};
    dc.fillSolidRect(inner, 0x404040);
    const plat::Rect area{inner.left + 1, inner.top + 1, inner.right - 1, inner.bottom - 1};
    // Until the board's first report the level is unknown: an empty bar, not a red 0.
    PowerStatus& power = Device::instance().power;
    if (!power.reported()) return;
    std::uint8_t flags = 0, level = 0, third = 0;
    std::uint16_t value = 0;
    power.getStatus(&flags, &level, &third, &value);
    // Each part starts at the area's left edge, so a part drawn later covers the start of an
    // earlier one.
    const StatusTexts::Battery b = StatusTexts::battery(area.width(), level);
    const auto part = [&](int width, plat::ColorRef colour) {
        if (width > 0) dc.fillSolidRect({area.left, area.top, area.left + width, area.bottom}, colour);
    };
    part(b.green, 0x00FF00);
    part(b.yellow, 0x00FFFF);
    part(b.red, 0x0000FF);
    // Flag bit 0x20 shows "C" and bit 0x40 shows "A", each in its own 15 px cell at the right.
    if (flags & 0x20) text(dc, "C", {rc.right - 30, rc.top, rc.right - 15, rc.bottom}, plat::DT_CENTER, 0x00FF00);
    if (flags & 0x40) text(dc, "A", {rc.right - 15, rc.top, rc.right, rc.bottom}, plat::DT_CENTER, 0x00FF00);
    text(dc, std::to_string(b.level), {rc.right - 45, rc.top, rc.right - 27, rc.bottom}, plat::DT_CENTER,
         b.numberColour);
}
