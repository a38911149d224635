/*
 * Draws the VOL label and a bar of the device volume, whose width StatusTexts::volumeWidth scales
 * to the bar area, plus MUTE centred over the whole rect while muted.
 */
#include "screens/panels/VolumeIndicator.h"

#include "core/startup/Device.h"
#include "core/model/EventIds.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/DrawContext.h"
#include "screens/panels/StatusTexts.h"

void VolumeIndicator::attachSources() {
    Device::instance().volume.attach(this, EventId::Volume, 1);
}

void VolumeIndicator::detachSources() {
    Device::instance().volume.detach(this);
}

void VolumeIndicator::draw(plat::DrawContext& dc, const plat::Rect& rc) {
    label(dc, rc, 0x200020, "VOL");
    const plat::Rect area = barArea(dc, rc);
    const Volume& volume = Device::instance().volume;
    const int width = StatusTexts::volumeWidth(area.width(), volume.get());
    // A width of zero or less draws no bar.
    if (width > 0) dc.fillSolidRect({area.left, area.top, area.left + width, area.bottom}, 0x0020C0);
    if (volume.isMuted()) text(dc, "MUTE", rc, plat::DT_CENTER, kValueColour);
}
