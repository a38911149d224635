/*
 * Holds the selected wire pair, a saved pair, the pair mode and the limit of each side in atomics.
 * It also translates pairs between their own numbering and the relay numbering the boards use.
 * Board features call the static toRelay before sending and fromRelay after parsing. setPair and
 * setPairMode notify observers only when asked to.
 */
#include "core/boards/WirePairSelection.h"

#include <cctype>

WirePairSelection::WirePairSelection() = default;

WirePairSelection& WirePairSelection::instance() {
    static WirePairSelection selection;
    return selection;
}

int WirePairSelection::toRelay(std::uint8_t& primary, std::uint8_t& secondary) {
    std::uint8_t p = primary, s = secondary;
    // For example, (10, 11) becomes (11, 10) here and leaves as the relays (10, 9), which
    // fromRelay turns back into (10, 11). In any other pair, primary 10 or secondary 9 returns 0
    // and leaves the arguments untouched.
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
    // Undoes the swap that toRelay makes for the pair (10, 11).
    if (p == 11 && s == 10) p = 10, s = 11;
    primary = p;
    secondary = s;
    return 1;
}

int WirePairSelection::setPair(std::uint8_t primary, std::uint8_t secondary, int notifyObservers) {
    // A side above its limit is stored as 0 rather than refused.
    if (primary > primaryLimit_.load()) primary = 0;
    if (secondary > secondaryLimit_.load()) secondary = 0;
    // Returns 0 without notifying when the packed pair was already selected. getPair reads the
    // primary from the high byte.
    if (selected_.exchange(pack(primary, secondary)) == pack(primary, secondary)) return 0;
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
    // Mode 0 allows 28 combinations; modes 1 and 2 allow 8.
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
    // Hardware letters from 'F' upward raise only the secondary limit, to kPlusHWSecondaryLimit.
    // Any other letter, '?' included, sets both limits to kDefaultLimit.
    const bool plus = std::isprint(static_cast<unsigned char>(letter)) && letter != '?' && letter >= 'F';
    setLimits(kDefaultLimit, plus ? kPlusHWSecondaryLimit : kDefaultLimit);
    plusHW_.store(plus ? 1 : 0);
}
