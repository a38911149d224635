/*
 * Draws the FILTER status cell, redrawn on analog mode-select events while attached; it shows the
 * text that StatusTexts::filter gives for the current mode.
 */
#include "screens/panels/FilterIndicator.h"

#include "core/startup/Device.h"
#include "core/model/EventIds.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/DrawContext.h"
#include "screens/panels/StatusTexts.h"

void FilterIndicator::attachSources() {
    Device::instance().modeSelect.attach(this, EventId::AnalogModeSelect, 1);
}

void FilterIndicator::detachSources() {
    Device::instance().modeSelect.detach(this);
}

void FilterIndicator::draw(plat::DrawContext& dc, const plat::Rect& rc) {
    std::uint8_t mode = 0, level = 0;
    Device::instance().modeSelect.getMode(mode, level);
    labelValue(dc, rc, 0x200020, "FILTER", StatusTexts::filter(mode));
}
