/*
 * Takes the knob's signed step reports into the accumulator and hands it a callback that posts a
 * step to the main window. Each post that goes out stamps lastPost_ with the current tick.
 */
#include "core/boards/smc/RotaryKnob.h"

#include "core/comm/SmcComm.h"

#include "platform/base/Messages.h"
#include "platform/base/Tick.h"
#include "platform/base/UiBridge.h"

RotaryKnob::RotaryKnob(FramedComm& link) : BoardFeature(link, 0) {
    listen({kReport});
}

RotaryKnob::~RotaryKnob() {
    stopListening();
}

int RotaryKnob::parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) {
    if (code != kReport || length < 1 || !data) return 0;
    // data[0] is read as signed, so 0xFE is -2 steps. The callback returns false when there is no
    // main window or the post fails.
    accumulator_.add(static_cast<std::int8_t>(data[0]), [this](std::int32_t step) {
        const plat::Hwnd main = plat::mainWindow();
        if (main == 0) return false;
        // The step passes through LParam before WParam, so a negative step keeps its sign.
        if (!plat::postMessage(main, plat::WM_APP_KNOB,
                               static_cast<plat::WParam>(static_cast<plat::LParam>(step)), 1))
            return false;
        lastPost_.store(plat::tickCount());
        return true;
    });
    signalWaiters(0);
    return 1;
}
