/*
 * Turns front-panel key reports into main-window messages. When the backlight reads 0, a key also
 * starts a one-shot worker that raises it.
 */
#include "core/boards/smc/FrontPanelKey.h"

#include "core/boards/smc/Backlight.h"
#include "core/comm/SmcComm.h"

#include "platform/base/DebugOutput.h"
#include "platform/base/Messages.h"
#include "platform/base/UiBridge.h"

FrontPanelKey::FrontPanelKey(FramedComm& link, Backlight& backlight)
    : BoardFeature(link, 0), backlight_(backlight), waker_(backlight) {
    listen({kReport});
}

FrontPanelKey::~FrontPanelKey() {
    // Listening stops before the worker is stopped, so no new report can restart it meanwhile.
    stopListening();
    waker_.stop(WorkerThread::kDestructorWaitMs);
}

void FrontPanelKey::Waker::threadMain(std::uintptr_t) {
    // The worker's stop event goes with the request, so stopping the worker can end it early.
    backlight_.set(kWakeLevel, kWakeTries, &stopEvent());
}

int FrontPanelKey::parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) {
    if (code != kReport || length < 1 || !data) return 0;
    // One wake-up at a time; keys pressed while it runs only go to the main window.
    if (backlight_.get() == 0 && !waker_.bodyRunning() && waker_.start(nullptr, 0, 0)) ++wakes_;
    const plat::Hwnd main = plat::mainWindow();
    // Only the low seven bits are the key, so a report byte of 0x85 posts key 5.
    const unsigned key = data[0] & 127u;
    if (main == 0)
        plat::logAlways("FrontPanelKey", "key %u dropped: no main window yet", key);
    else if (!plat::postMessage(main, plat::WM_APP_KEY, key, 1))
        plat::logAlways("FrontPanelKey", "key %u dropped: the main window took no message", key);
    // A dropped key still counts as handled.
    return 1;
}
