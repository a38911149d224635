/*
 * Sends FDR sweep set-ups (command 48) and queries (49) through an EchoedSetup. Wires are
 * translated to relay numbers on the way out and back to wires on echoes, so the compared set-ups
 * are always in wire numbers. write records the asked pair with WirePairSelection and has the FDR
 * model close its result gate. parse rebuilds the set-up from the echo and reopens the gate only
 * when EchoedSetup reports it confirmed.
 */
#include "core/boards/analog/AnalogFDRSweep.h"

#include "core/boards/analog/AnalogFDR.h"
#include "core/boards/analog/WirePairSelection.h"
#include "core/comm/AnalogPbxComm.h"

bool FdrSweepSetup::answers(const FdrSweepSetup& request) const {
    // 0xB1 is 1011 0001: an echo of 0x90 answers a request of 208 (0xD0), since they differ only
    // in bit 6.
    constexpr std::uint8_t kCompared = 0xB1; // bits 7, 5, 4 and 0
    return ((operation ^ request.operation) & kCompared) == 0 && primary == request.primary &&
           secondary == request.secondary && step == request.step && dwell == request.dwell &&
           start == request.start && stop == request.stop;
}

AnalogFDRSweep::AnalogFDRSweep(FramedComm& link, WirePairSelection& selection, AnalogFDR& fdr)
    : BoardFeature(link, AnalogPbxComm::kAnalogBoard), selection_(selection), fdr_(fdr),
      setup_(*this, kSet, kQuery, kTimeoutMs) {}

int AnalogFDRSweep::write(std::uint8_t operation, std::uint8_t primary, std::uint8_t secondary,
                          std::uint16_t start, std::uint16_t stop, std::uint8_t step, std::uint8_t dwell,
                          std::uint32_t tries, plat::Event* cancel) {
    // Copies are converted so the requested wires stay intact for the comparison and for
    // noteAsked; if toRelay refuses the pair, nothing is sent and 0 is returned.
    std::uint8_t rp = primary, rs = secondary;
    if (!WirePairSelection::toRelay(rp, rs)) return 0;
    // The request is kept in wire numbers, matching the echo that parse converts back from relays.
    const FdrSweepSetup asked{operation, primary, secondary, step, dwell, start, stop};
    selection_.noteAsked(primary, secondary);
    // The FDR model's gate closes once the set-up is the newest sent and before it goes out.
    return setup_.set({operation, rp, rs, step, dwell, static_cast<std::uint8_t>(start >> 8),
                       static_cast<std::uint8_t>(start), static_cast<std::uint8_t>(stop >> 8),
                       static_cast<std::uint8_t>(stop)},
                      asked, tries, cancel, [this] { fdr_.sweepRequested(); });
}

int AnalogFDRSweep::query(std::uint32_t tries, plat::Event* cancel) {
    return setup_.query(tries, cancel);
}

FdrSweepSetup AnalogFDRSweep::get() const {
    return setup_.get();
}

int AnalogFDRSweep::parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) {
    // Nine bytes: operation, relay pair, step, dwell, then start and stop high byte first.
    if ((code != kSet && code != kQuery) || length < 9 || data == nullptr) return 0;
    std::uint8_t p = data[1], s = data[2];
    // An echo whose pair is not believed (garbled, or an unasked pair not yet confirmed) is not taken.
    if (!WirePairSelection::fromRelay(p, s) || !selection_.reportPair(p, s)) return 0;
    const FdrSweepSetup echo{data[0],
                             p,
                             s,
                             data[3],
                             data[4],
                             static_cast<std::uint16_t>(data[5] << 8 | data[6]),
                             static_cast<std::uint16_t>(data[7] << 8 | data[8])};
    // The gate reopens only for an echo EchoedSetup counts as confirming the pending set-up; any
    // other echo leaves it closed.
    if (setup_.store(echo).confirmed) fdr_.sweepConfirmed();
    // Every echo is news to the observers, also one that repeats the last.
    notify(0);
    // Woken after the store, so a waiting query or write sees the echo.
    signalWaiters(0);
    return 1;
}
