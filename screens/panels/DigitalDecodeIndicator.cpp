/*
 * Draws the DIGITAL status cell, redrawn on audio-source events while attached; it shows the text
 * that StatusTexts::digital gives for the current audio source value.
 */
#include "screens/panels/DigitalDecodeIndicator.h"

#include "core/startup/Device.h"
#include "core/model/EventIds.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/DrawContext.h"
#include "screens/panels/StatusTexts.h"

void DigitalDecodeIndicator::attachSources() {
    Device::instance().audioSource.attach(this, EventId::AudioSource, 1);
}

void DigitalDecodeIndicator::detachSources() {
    Device::instance().audioSource.detach(this);
}

void DigitalDecodeIndicator::draw(plat::DrawContext& dc, const plat::Rect& rc) {
    labelValue(dc, rc, 0x200020, "DIGITAL", StatusTexts::digital(Device::instance().audioSource.get()));
}
