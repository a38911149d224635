/*
 * Draws the LEVEL status cell from the device's line bias, redrawn on line-bias events while
 * attached. In AC mode a bar grows from the left by the AC level. In DC mode StatusTexts::dcBar
 * gives a span, a colour, a text and a side, and the text sits beside the centre or across the bar
 * area.
 */
#include "screens/panels/BiasLevelIndicator.h"

#include "core/startup/Device.h"
#include "core/model/EventIds.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/DrawContext.h"
#include "screens/panels/StatusTexts.h"

void BiasLevelIndicator::attachSources() {
    Device::instance().lineBias.attach(this, EventId::AnalogLineBias, 1);
}

void BiasLevelIndicator::detachSources() {
    Device::instance().lineBias.detach(this);
}

void BiasLevelIndicator::draw(plat::DrawContext& dc, const plat::Rect& rc) {
    label(dc, rc, 0x100040, "LEVEL");
    const plat::Rect area = barArea(dc, rc);
    const AnalogLineBias& bias = Device::instance().lineBias;
    if (bias.getMode() != AnalogLineBias::kDc) {
        std::uint8_t level = 0;
        std::uint16_t freq = 0;
        bias.getAcSettings(level, freq);
        const int width = StatusTexts::acLevelWidth(area.width(), level);
        if (width > 0) dc.fillSolidRect({area.left, area.top, area.left + width, area.bottom}, 0x00C020);
        return;
    }
    // The DC span is in pixels from the area's left edge; an empty or reversed span draws no fill,
    // but its text still shows.
    const StatusTexts::DcBar bar = StatusTexts::dcBar(area.left, area.width(), bias.getDcLevel());
    if (bar.to > bar.from) dc.fillSolidRect({bar.from, area.top, bar.to, area.bottom}, bar.colour);
    const int centre = area.left + area.width() / 2;
    switch (bar.side) {
    case StatusTexts::DcBar::Side::LeftOfCentre:
        // Each side text box is 50 pixels wide and stops 5 pixels short of the centre line, so the
        // two sides never overlap.
        text(dc, bar.text, {centre - 55, rc.top, centre - 5, rc.bottom}, plat::DT_RIGHT, bar.colour);
        break;
    case StatusTexts::DcBar::Side::Centred:
        text(dc, bar.text, area, plat::DT_CENTER, bar.colour);
        break;
    case StatusTexts::DcBar::Side::RightOfCentre:
        text(dc, bar.text, {centre + 5, rc.top, centre + 55, rc.bottom}, plat::DT_LEFT, bar.colour);
        break;
    }
}
