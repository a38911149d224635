/*
 * Draws the PHONE status indicator from the device's phone-system table, which it is hooked to
 * while attached.
 */
#include "screens/panels/PhoneSystemIndicator.h"

#include "core/startup/Device.h"
#include "core/model/EventIds.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/DrawContext.h"

#include <string>

void PhoneSystemIndicator::attachSources() {
    // Hooks this indicator to the table's changes under the phone-system event.
    Device::instance().phoneSystems.attach(this, EventId::PhoneSystemTable, 1);
}

void PhoneSystemIndicator::detachSources() {
    Device::instance().phoneSystems.detach(this);
}

void PhoneSystemIndicator::draw(plat::DrawContext& dc, const plat::Rect& rc) {
    const PhoneSystemEntry* entry = Device::instance().phoneSystems.current();
    // When there is no current phone system, the label is shown with an empty value.
    labelValue(dc, rc, 0x200020, "PHONE", entry ? entry->shortName() : std::string(), 2);
}
