/*
 * Drives the tracer transmitter from the screen's current settings until the worker is told to
 * stop, counting each confirmed transmit set-up. At the end it reads the pair back from the wire
 * pair selection, hands it to the screen and idles the transmitter there.
 */
#include "passes/tracer/TracerPass.h"

#include "core/feature/BoardCommand.h"

#include <optional>

TracerPass::TracerPass(Screen& screen, WorkerThread& worker, Parts parts)
    : screen_(screen), worker_(worker), parts_(parts) {}

void TracerPass::idle(std::uint16_t pair, std::uint8_t level) {
    // The 16-bit pair splits into its high and low bytes, so 0x0305 goes out as 3 and then 5.
    parts_.config.write(kIdle, static_cast<std::uint8_t>(pair >> 8), static_cast<std::uint8_t>(pair & 0xFF),
                        0, 0, level, kLastByte, kTries, &worker_.putBackCancel());
}

void TracerPass::run() {
    idle(screen_.testPair(), screen_.level());
    // Empty until the first confirmed write, so the first period always sends.
    std::optional<Sent> last; // nothing sent yet
    while (!worker_.shouldStop(kPeriodMs)) {
        const Sent now{screen_.testPair(), screen_.tone(), screen_.power(), screen_.level()};
        // An unchanged set-up skips the write; continue returns to the shouldStop(kPeriodMs) test
        // for the next period.
        if (last && *last == now) continue;
        if (!parts_.config.write(kTransmit, static_cast<std::uint8_t>(now.pair >> 8),
                                 static_cast<std::uint8_t>(now.pair & 0xFF), now.power,
                                 now.tone ? kToneOn : 0, now.level, kLastByte, BoardCommand::kRunTries,
                                 &worker_.stopEvent()))
            continue; // not confirmed: sent again in the next period, until the run is stopped
        ++sent_;
        last = now;
    }
    std::uint8_t p = 0, s = 0;
    parts_.selection.getPair(p, s);
    // The final pair comes from the selection, not from the screen, and the screen is updated to
    // it before idling.
    const auto current = static_cast<std::uint16_t>(p << 8 | s);
    screen_.setTestPair(current);
    idle(current, screen_.level());
    screen_.finished();
}
