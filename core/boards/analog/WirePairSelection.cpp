/*
 * Keeps the relay-matrix pair, its limits and the pair mode in atomics, so the host, the workers
 * and the reply parser share them without a lock. Requests go out as command 20 after toRelay
 * turns wire numbers into relay numbers. Replies 20 and 21 come back through parse, fromRelay and
 * reportPair; reportPair decides whether to believe them, and select stores the pair and its tick
 * and notifies. noteAsked runs before each set frame so that its echo is believed at once. write
 * then waits for that echo, while syncPair resends until it appears.
 */
#include "core/boards/analog/WirePairSelection.h"

#include "core/comm/AnalogPbxComm.h"

#include "platform/base/DebugOutput.h"
#include "platform/base/Tick.h"

#include <cctype>

WirePairSelection::WirePairSelection(FramedComm& link) : BoardFeature(link, AnalogPbxComm::kAnalogBoard) {
    listen({kSet, kQuery});
}

WirePairSelection::~WirePairSelection() {
    stopListening();
}

// Passes only after the reply's relays have gone back through fromRelay and the selected pair
// equals the wires asked, so the predicate compares wire numbers and not relay numbers.
int WirePairSelection::write(std::uint8_t primary, std::uint8_t secondary, std::uint32_t tries,
                             plat::Event* cancel) {
    std::uint8_t rp = primary, rs = secondary;
    if (!toRelay(rp, rs)) return 0;
    // Noted before the send, so reportPair believes the echo on its first arrival instead of
    // waiting for a second report.
    noteAsked(primary, secondary);
    BoardRequest set = makeRequest(kSet, {rp, rs}, [this, primary, secondary] {
        std::uint8_t p, s;
        getPair(p, s);
        return p == primary && s == secondary;
    });
    return set.run(*this, tries, cancel, kTimeoutMs);
}

int WirePairSelection::syncPair(std::uint8_t primary, std::uint8_t secondary, StopCheck& worker,
                                std::uint32_t settleMs) {
    // An unreachable pair would be resent forever, because no reply could ever make it the
    // selected pair.
    if (!isReachable(primary, secondary)) {
        plat::debugf("WirePairSelection::syncPair", "pair %d, %d cannot be connected", primary, secondary);
        return 0;
    }
    bool changed = false;
    for (;;) {
        plat::debugRaw("%08X ::\t\tLooking for primary %d, secondary %d\r\n", plat::tickCount(), primary,
                       secondary);
        std::uint8_t p, s;
        getPair(p, s);
        if (p == primary && s == secondary) break;
        plat::debugRaw("%08X ::\t\tHave primary = %d, secondary = %d; resetting to %d, %d\r\n",
                       plat::tickCount(), p, s, primary, secondary);
        changed = true;
        std::uint8_t rp = primary, rs = secondary;
        // Its result is not needed: isReachable has already proved that the pair converts.
        toRelay(rp, rs);
        noteAsked(primary, secondary);
        // Fire and forget; the reply reaches the selected pair through parse, and the next pass of
        // the loop reads it after up to 300 ms.
        sendCommand(kSet, {rp, rs});
        if (worker.shouldStop(kSyncResendMs)) return 0;
    }
    plat::debugRaw("\t\tHave correct primary, secondary\r\n");
    // The settle time is waited only when at least one set frame went out; settleMs 0 skips the
    // wait.
    if (changed && settleMs >= 1 && worker.shouldStop(settleMs)) return 0;
    return 1;
}

int WirePairSelection::parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) {
    if ((code != kSet && code != kQuery) || length < 2 || data == nullptr) return 0;
    std::uint8_t p = data[0], s = data[1];
    // Relay numbers that have no wire are dropped, and so is a pair that reportPair does not
    // believe; waiters are signalled only for a believed pair.
    if (!fromRelay(p, s)) return 0;
    if (!reportPair(p, s)) return 0;
    signalWaiters(0);
    return 1;
}

void WirePairSelection::noteAsked(std::uint8_t primary, std::uint8_t secondary) {
    asked_.store(kKnown | pack(primary, secondary));
    wanted_.store(kKnown | pack(primary, secondary));
}

// wanted_ keeps the packed pair in its low 16 bits, primary in the high byte, and kKnown marks it
// as set.
void WirePairSelection::wantedPair(std::uint8_t& primary, std::uint8_t& secondary) const {
    const std::uint32_t asked = wanted_.load();
    if (!(asked & kKnown)) {
        getPair(primary, secondary);
        return;
    }
    primary = static_cast<std::uint8_t>(asked >> 8);
    secondary = static_cast<std::uint8_t>(asked & 0xFF);
}

bool WirePairSelection::reportPair(std::uint8_t primary, std::uint8_t secondary) {
    const std::uint32_t reported = kKnown | pack(primary, secondary);
    std::uint8_t p = 0, s = 0;
    getPair(p, s);
    // Short-circuit: the exchange runs only for a pair that is neither asked nor selected, and it
    // records that pair. For example, a reply (4,6) after asking (3,6) is held back, and a second
    // (4,6) then matches the pair just exchanged and is selected.
    const bool believed = reported == asked_.load() || (p == primary && s == secondary) ||
                          unconfirmed_.exchange(reported) == reported;
    if (!believed) return false;
    unconfirmed_.store(0);
    select(primary, secondary, 1);
    return true;
}

int WirePairSelection::toRelay(std::uint8_t& primary, std::uint8_t& secondary) {
    std::uint8_t p = primary, s = secondary;
    // Wires (10,11) become (11,10) and then relays (10,9); fromRelay maps (10,9) back to wires
    // (11,10) and swaps them to (10,11).
    if (p == 10 && s == 11) p = 11, s = 10;
    if (p <= 9) {
    } else if (p == 11 || p == 12) {
        p -= 1;
    } else {
        return 0;
    }
    if (s <= 8) {
    } else if (s >= 10 && s <= 12) {
        s -= 1;
    } else {
        return 0;
    }
    primary = p;
    secondary = s;
    return 1;
}

int WirePairSelection::fromRelay(std::uint8_t& primary, std::uint8_t& secondary) {
    std::uint8_t p = primary, s = secondary;
    if (p <= 9) {
    } else if (p == 10 || p == 11) {
        p += 1;
    } else {
        return 0;
    }
    if (s <= 8) {
    } else if (s >= 9 && s <= 11) {
        s += 1;
    } else {
        return 0;
    }
    // Undoes the swap in toRelay, so wires (10,11) survive the round trip.
    if (p == 11 && s == 10) p = 10, s = 11;
    primary = p;
    secondary = s;
    return 1;
}

int WirePairSelection::setPair(std::uint8_t primary, std::uint8_t secondary, int notifyObservers) {
    wanted_.store(0);
    return select(primary, secondary, notifyObservers);
}

int WirePairSelection::select(std::uint8_t primary, std::uint8_t secondary, int notifyObservers) {
    // A number above its limit becomes 0, so with limit 11 a pair (12,3) is stored as (0,3).
    if (primary > primaryLimit_.load()) primary = 0;
    if (secondary > secondaryLimit_.load()) secondary = 0;
    const std::uint16_t pair = pack(primary, secondary);
    if (selected_.load() == pair) return 0;
    // The tick first: whoever sees the new pair sees its tick.
    changedAt_.store(plat::tickCount());
    // A second check: another thread that stored the same pair between the load and here leaves
    // this call returning 0 without notifying.
    if (selected_.exchange(pair) == pair) return 0;
    if (notifyObservers) notify(0);
    return 1;
}

void WirePairSelection::getPair(std::uint8_t& primary, std::uint8_t& secondary) const {
    const std::uint16_t v = selected_.load();
    primary = static_cast<std::uint8_t>(v >> 8);
    secondary = static_cast<std::uint8_t>(v);
}

void WirePairSelection::savePair(std::uint8_t primary, std::uint8_t secondary) {
    saved_.store(pack(primary, secondary));
}

void WirePairSelection::getSavedPair(std::uint8_t& primary, std::uint8_t& secondary) const {
    const std::uint16_t v = saved_.load();
    primary = static_cast<std::uint8_t>(v >> 8);
    secondary = static_cast<std::uint8_t>(v);
}

bool WirePairSelection::isReachable(std::uint8_t primary, std::uint8_t secondary) const {
    if (primary > primaryLimit_.load() || secondary > secondaryLimit_.load()) return false;
    return toRelay(primary, secondary) != 0;
}

int WirePairSelection::setPairMode(std::uint8_t mode, int notifyObservers) {
    if (mode > 2) return 0;
    pairMode_.store(mode);
    // Mode 0 has 28 combinations; modes 1 and 2 both have 8.
    combinationCount_.store(mode == 0 ? 28 : 8);
    if (notifyObservers) notify(0);
    return 1;
}

void WirePairSelection::getPairMode(std::uint8_t& mode, std::uint8_t& count) const {
    mode = pairMode_.load();
    count = combinationCount_.load();
}

void WirePairSelection::setLimits(std::uint8_t primaryLimit, std::uint8_t secondaryLimit) {
    primaryLimit_.store(primaryLimit);
    secondaryLimit_.store(secondaryLimit);
}

void WirePairSelection::getLimits(std::uint8_t& primaryLimit, std::uint8_t& secondaryLimit) const {
    primaryLimit = primaryLimit_.load();
    secondaryLimit = secondaryLimit_.load();
}

void WirePairSelection::applyHardwareVersion(char letter) {
    // A letter 'F' or later (for example 'G') gives secondary limit 12 and PlusHW 1; 'E' keeps 11
    // and 0.
    const bool plus = std::isprint(static_cast<unsigned char>(letter)) && letter != '?' && letter >= 'F';
    setLimits(kDefaultLimit, plus ? kPlusHWSecondaryLimit : kDefaultLimit);
    plusHW_.store(plus ? 1 : 0);
}
