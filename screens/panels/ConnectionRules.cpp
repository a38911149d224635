/*
 * Pure connection-matrix rules over wire numbers. pairAllowed is the gate; click proposes the
 * changed pair, adjusts it to what the posts allow, checks it again and derives the radios. The
 * remaining functions map a pair to radios or a shield look, and an order value to words.
 */
#include "screens/panels/ConnectionRules.h"

namespace ConnectionRules {

namespace {

constexpr std::uint8_t kRed = 9, kBlack = 10, kGreen = 11, kShield = 12;

bool isPin(std::uint8_t w) {
    return w >= 1 && w <= 8;
}
bool isPost(std::uint8_t w) {
    return w >= kRed && w <= kGreen;
}

} // namespace

bool pairAllowed(Pair p, std::uint8_t mode, bool plusHW) {
    if (plusHW) {
        if (mode == 0) return p.secondary != kShield;
        if (mode == 1) return p.primary == kShield || p.secondary == kShield;
        if (mode == 2) return p.primary == kGreen || p.secondary == kGreen;
        return true;
    }
    // The shield lead exists only with PlusHW: the greyed "S" connects nothing.
    return mode != 1 && mode != 2 && p.primary != kGreen && p.primary != kShield && p.secondary != kShield;
}

std::optional<ClickResult> click(Pair current, std::uint8_t mode, bool plusHW, std::uint8_t wire,
                                 bool primaryColumn) {
    Pair p = current;
    (primaryColumn ? p.primary : p.secondary) = wire;
    if (p == current || !pairAllowed(p, mode, plusHW)) return std::nullopt;

    // Example: with Red as secondary, clicking Black in the primary column gives (10, 9), and the
    // secondary becomes Green, giving (10, 11). A non-Green secondary clicked against a Black
    // primary clears the primary instead.
    if (p.primary == kBlack && p.secondary != kGreen) {
        if (primaryColumn)
            p.secondary = kGreen;
        else
            p.primary = 0;
    } else if ((isPin(p.primary) && p.secondary == kBlack) ||
               (p.primary == kRed && p.secondary != kBlack && p.secondary != kGreen &&
                p.secondary != kShield && p.secondary != 0)) {
        if (primaryColumn)
            p.secondary = 0;
        else
            p.primary = 0;
    }
    // The adjustment can undo the click or break the pair mode, so the pair is checked a second
    // time and refused rather than applied.
    if (p == current || !pairAllowed(p, mode, plusHW)) return std::nullopt;

    Radios r;
    const bool twoPins = isPin(p.primary) && isPin(p.secondary);
    // Two posts, such as Red against Black, select Banana; two pins select Mod8; any other mix
    // clears all three radios.
    if (!twoPins && isPost(p.primary) && isPost(p.secondary)) {
        r.banana = true;
        r.bananaMode = true;
    } else {
        r.mod8 = twoPins;
    }
    return ClickResult{p, r};
}

Radios radiosFor(Pair p) {
    if (isPin(p.primary) && (isPin(p.secondary) || p.secondary == kShield)) return {true, false, false};
    if ((p.primary == kRed || p.primary == kBlack) && (p.secondary == kBlack || p.secondary == kGreen))
        return {false, true, true};
    return {};
}

int shieldLook(Pair p, std::uint8_t mode, bool plusHW) {
    if (!plusHW || mode == 0) return 1;
    if (mode == 1) return p.secondary == kShield ? 2 : 0;
    return 0;
}

// Each 4-bit nibble from the low end holds a wire index, shown plus one, and only its low three
// bits are read; e.g. 0x76521034 has nibbles 4, 3, 0, 1, 2, 5, 6, 7 and gives "5 4 1 2 3 6 7 8".
std::string orderWords(std::uint32_t order) {
    std::string s;
    for (int k = 0; k < 8; ++k) {
        if (k) s += ' ';
        s += static_cast<char>('1' + ((order >> (4 * k)) & 0x7));
    }
    return s;
}

int standardOrderIndex(std::uint32_t order) {
    for (std::size_t i = 0; i < kStandardOrders.size(); ++i)
        if (kStandardOrders[i].order == order) return static_cast<int>(i);
    return -1;
}

} // namespace ConnectionRules
