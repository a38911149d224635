/*
 * Shows the device's local date and time. A one-second timer, set only while the window exists,
 * turns each tick into an update with kTickEvent, and each draw reads the clock anew.
 */
#include "screens/panels/ClockIndicator.h"

#include "platform/gui/GuiMessages.h"
#include "platform/gui/DrawContext.h"
#include "screens/panels/StatusTexts.h"
#include "platform/base/DeviceClock.h"

void ClockIndicator::attachSources() {
    if (exists()) setTimer(kTimerId, 1000);
}

void ClockIndicator::detachSources() {
    if (exists()) killTimer(kTimerId);
}

void ClockIndicator::onTimer(unsigned timerId) {
    // Other timer ids are ignored, so only this indicator's own timer forces a redraw.
    if (timerId == kTimerId) update(kTickEvent);
}

void ClockIndicator::draw(plat::DrawContext& dc, const plat::Rect& rc) {
    dc.fillSolidRect(rc, 0x181810);
    const plat::SystemTime t = plat::DeviceClock::instance().getLocalTime();
    text(dc, StatusTexts::clock(t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond), rc, plat::DT_CENTER,
         kValueColour);
}
