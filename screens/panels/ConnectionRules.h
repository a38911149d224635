#pragma once
// The Connection panel's rules as plain functions: which pair a click on a cell asks for (or none), the
// state of the "Mod8" and "Banana" radios for a pair, the look of the shield cell, and the words of the
// wire-order combo box.
//
// Wires: 0 open, 1..8 the modular wires, 9 Red post, 10 Black post, 11 Green post, 12 the shield "S"
// (only with the PlusHW matrix). A pair is (primary, secondary).

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace ConnectionRules {

struct Pair {
    std::uint8_t primary = 0;
    std::uint8_t secondary = 0;
    bool operator==(const Pair&) const = default;
};

// The radio buttons after a change: "Mod8", "Banana" and the banana-mode flag.
struct Radios {
    bool mod8 = false;
    bool banana = false;
    bool bananaMode = false;
    bool operator==(const Radios&) const = default;
};

struct ClickResult {
    Pair pair;
    Radios radios;
};

// Whether the matrix may connect the pair in this pair mode: with PlusHW, mode 0 refuses the shield as
// secondary, mode 1 needs the shield, mode 2 needs Green; without it, modes 1 and 2, a primary Green
// or shield and the shield (which is not there) as secondary are refused.
bool pairAllowed(Pair pair, std::uint8_t mode, bool plusHW);

// A click on a cell of the primary or the secondary column. The asked pair is checked, adjusted to what
// the posts allow (Black as primary brings Green; a pin against Black or Red against a pin loses the
// other side), and checked again, so the adjustment never leaves the pair mode. None when nothing is
// to be done (refused, or no change).
std::optional<ClickResult> click(Pair current, std::uint8_t mode, bool plusHW, std::uint8_t wire,
                                 bool primaryColumn);

// The radios as the panel shows them for the connected pair.
Radios radiosFor(Pair pair);

// The shield cell: 0 normal, 1 greyed, 2 selected.
int shieldLook(Pair pair, std::uint8_t mode, bool plusHW);

// The order in which "Mod8" looks for a pair.
inline constexpr std::array<std::uint8_t, 8> kMod8Search = {4, 3, 1, 2, 5, 6, 7, 8};
// The pair of the "Banana" button: Red against Black.
inline constexpr Pair kBananaPair = {9, 10};

// The five standard wire orders of the Wire Order panel, with their WireMap order values.
struct StandardOrder {
    const char* text;
    std::uint32_t order;
};
inline constexpr std::array<StandardOrder, 5> kStandardOrders = {{
    {"1 2 3 4 5 6 7 8", 0x76543210u},
    {"4 5 3 6 1 2 7 8", 0x76105243u},
    {"1 2 3 6 4 5 7 8", 0x76435210u},
    {"1 2 4 5 3 6 7 8", 0x76524310u},
    {"3 6 4 5 1 2 7 8", 0x76104352u},
}};
// The wires of an order value, position 0 first: "4 5 3 6 1 2 7 8" for 0x76105243.
std::string orderWords(std::uint32_t order);
// The index of the standard order with this value, or -1.
int standardOrderIndex(std::uint32_t order);

} // namespace ConnectionRules
