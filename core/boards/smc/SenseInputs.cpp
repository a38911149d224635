/*
 * Stores the eight input bytes of each set or query reply into observable values and notifies
 * observers. Waiters are then released directly on the UI thread, or by posting WM_APP_NOTIFY with
 * this object to the main window.
 */
#include "core/boards/smc/SenseInputs.h"

#include "core/comm/SmcComm.h"

#include "platform/base/Messages.h"
#include "platform/base/UiBridge.h"

SenseInputs::SenseInputs(FramedComm& link) : BoardFeature(link, 0) {
    listen({kSetCommand, kQueryCommand});
}

SenseInputs::~SenseInputs() {
    stopListening();
}

int SenseInputs::set(std::uint8_t value, std::uint32_t count, plat::Event* cancel) {
    BoardRequest request = makeRequest(kSetCommand, {value});
    return request.run(*this, count, cancel, kTimeoutMs);
}

int SenseInputs::query(std::uint32_t count, plat::Event* cancel) {
    BoardRequest request = makeRequest(kQueryCommand);
    return request.run(*this, count, cancel, kTimeoutMs);
}

int SenseInputs::parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) {
    // Only the first kCount bytes are used. A shorter reply changes nothing.
    if ((code != kSetCommand && code != kQueryCommand) || length < kCount || !data) return 0;
    for (std::size_t i = 0; i < kCount; ++i)
        inputs_[i].set(data[i], 1);
    notify(0);
    if (waiterCount(true) == 0) return 1;
    if (plat::isUiThread()) {
        signalWaiters(1);
    } else if (const plat::Hwnd main = plat::mainWindow(); main != 0) {
        // Off the UI thread the waiters are not signalled here. The object, as its BoardResult
        // base, goes to the main window in the LParam. With no main window, nothing is posted.
        plat::postMessage(main, plat::WM_APP_NOTIFY, 1,
                          reinterpret_cast<plat::LParam>(static_cast<BoardResult*>(this)));
    }
    return 1;
}
