/*
 * Draws the FREQ status cell from the device's line bias. It redraws on line-bias events while
 * attached. In DC mode it shows "Static"; otherwise it shows a bar whose width StatusTexts scales
 * from the AC frequency.
 */
#include "screens/panels/BiasFrequencyIndicator.h"

#include "core/startup/Device.h"
#include "core/model/EventIds.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/DrawContext.h"
#include "screens/panels/StatusTexts.h"

void BiasFrequencyIndicator::attachSources() {
    Device::instance().lineBias.attach(this, EventId::AnalogLineBias, 1);
}

void BiasFrequencyIndicator::detachSources() {
    Device::instance().lineBias.detach(this);
}

void BiasFrequencyIndicator::draw(plat::DrawContext& dc, const plat::Rect& rc) {
    label(dc, rc, 0x100040, "FREQ");
    const plat::Rect area = barArea(dc, rc);
    const AnalogLineBias& bias = Device::instance().lineBias;
    // DC mode has no frequency, so the text replaces the bar and the AC settings are never read.
    if (bias.getMode() == AnalogLineBias::kDc) {
        text(dc, "Static", rc, plat::DT_CENTER, kLabelColour);
        return;
    }
    std::uint8_t level = 0;
    std::uint16_t freq = 0;
    bias.getAcSettings(level, freq);
    const int width = StatusTexts::frequencyWidth(area.width(), freq);
    if (width > 0) dc.fillSolidRect({area.left, area.top, area.left + width, area.bottom}, 0xC08020);
}
