/*
 * Runs the manual antenna RF level screen on top of the RF base screen, adding only the handling
 * of the display style and the run's start. It keeps its own display style, publishes it as the
 * shared display mode on reset, and follows changes to it while hooked. A start is refused while
 * any test runs; otherwise it prepares the run, sets the run's pair and launches it.
 */
#include "screens/manual/rflevel/DlgManualRFAntennaLevel.h"

#include "core/model/ActiveTestKind.h"
#include "core/model/EventIds.h"
#include "core/startup/Device.h"
#include "ui/ShellSettings.h"
#include "ui/ShellValues.h"

bool DlgManualRFAntennaLevel::onInitDialog() {
    DlgManualRfBase::onInitDialog();
    // Each dialog init sets the style back to the screen's default.
    display_ = kDisplayStyle;
    return true;
}

void DlgManualRFAntennaLevel::reset() {
    DlgManualRfBase::reset();
    ActiveTestKind.set(kTestKind, 1);
    // Publishing on reset makes the shared display mode start from this screen's style.
    displayModeValue().set(display_, 1);
    if (exists()) setFocus();
}

void DlgManualRFAntennaLevel::start() {
    if (ShellSettings::instance().testRunning.get() != 0) return; // one test at a time in the whole system
    prepareRun();
    std::uint8_t p = 0, q = 0;
    pairForRun(p, q);
    // The pair is stored before the run is launched, so the run starts on it.
    DlgManual::setTestPair(p, q);
    launchRun();
    if (exists()) setFocus();
}

void DlgManualRFAntennaLevel::attachHooks() {
    DlgManualRfBase::attachHooks();
    displayModeValue().attach(this, EventId::DisplayMode, 1);
}

void DlgManualRFAntennaLevel::detachHooks() {
    // Detaching happens in the reverse order of `attachHooks`: this screen's observer first, then
    // the base ones.
    displayModeValue().detach(this);
    DlgManualRfBase::detachHooks();
}

void DlgManualRFAntennaLevel::update(std::int32_t eventId) {
    // Only the stored style is updated here; every event is still passed to the base.
    if (eventId == EventId::DisplayMode) display_ = displayModeValue().get();
    DlgManualRfBase::update(eventId);
}
