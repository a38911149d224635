/*
 * Draws the status field for the audio source: a SOURCE label with text built from the front-end
 * mode and the device's audio source. It redraws on events from the audio source, the mode select
 * and the active test kind.
 */
#include "screens/panels/AudioSourceIndicator.h"

#include "core/startup/Device.h"
#include "core/model/EventIds.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/DrawContext.h"
#include "core/model/ActiveTestKind.h"
#include "screens/panels/StatusTexts.h"

// detachSources drops these same three sources.
void AudioSourceIndicator::attachSources() {
    Device& d = Device::instance();
    d.audioSource.attach(this, EventId::AudioSource, 1);
    d.modeSelect.attach(this, EventId::AnalogModeSelect, 1);
    ActiveTestKind.attach(this, EventId::ActiveTestKind, 1);
}

void AudioSourceIndicator::detachSources() {
    Device& d = Device::instance();
    d.audioSource.detach(this);
    d.modeSelect.detach(this);
    ActiveTestKind.detach(this);
}

void AudioSourceIndicator::draw(plat::DrawContext& dc, const plat::Rect& rc) {
    Device& d = Device::instance();
    std::uint8_t mode = 0, level = 0;
    d.modeSelect.getMode(mode, level);
    labelValue(dc, rc, 0x200020, "SOURCE", StatusTexts::source(mode, d.audioSource.get()));
}
