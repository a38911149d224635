/*
 * Draws the GAIN status cell from the same analog mode select as FILTER, redrawn on its events
 * while attached. The level, not the mode, sets the bar width, which StatusTexts scales to the bar
 * area.
 */
#include "screens/panels/GainIndicator.h"

#include "core/startup/Device.h"
#include "core/model/EventIds.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/DrawContext.h"
#include "screens/panels/StatusTexts.h"

void GainIndicator::attachSources() {
    Device::instance().modeSelect.attach(this, EventId::AnalogModeSelect, 1);
}

void GainIndicator::detachSources() {
    Device::instance().modeSelect.detach(this);
}

void GainIndicator::draw(plat::DrawContext& dc, const plat::Rect& rc) {
    label(dc, rc, 0x200020, "GAIN");
    const plat::Rect area = barArea(dc, rc);
    std::uint8_t mode = 0, level = 0;
    Device::instance().modeSelect.getMode(mode, level);
    const int width = StatusTexts::gainWidth(area.width(), level);
    // A width of zero or less draws no fill.
    if (width > 0) dc.fillSolidRect({area.left, area.top, area.left + width, area.bottom}, 0xC08020);
}
