/*
 * Draws the BIAS status cell, redrawn on line-bias events while attached; it shows the text that
 * StatusTexts::biasMode picks from the off flag and the mode.
 */
#include "screens/panels/BiasModeIndicator.h"

#include "core/startup/Device.h"
#include "core/model/EventIds.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/DrawContext.h"
#include "screens/panels/StatusTexts.h"

void BiasModeIndicator::attachSources() {
    Device::instance().lineBias.attach(this, EventId::AnalogLineBias, 1);
}

void BiasModeIndicator::detachSources() {
    Device::instance().lineBias.detach(this);
}

void BiasModeIndicator::draw(plat::DrawContext& dc, const plat::Rect& rc) {
    const AnalogLineBias& bias = Device::instance().lineBias;
    labelValue(dc, rc, 0x100040, "BIAS", StatusTexts::biasMode(bias.isOff(), bias.getMode()));
}
