#pragma once
// The display options' item tables: by active test kind, the "Pairs" items (text, pairs mode) and
// the "Display" items (text, display mode), and the kinds for which the other controls are offered.

#include <cstdint>
#include <vector>

namespace DisplayOptionItems {

struct Item {
    const char* text;
    std::uint8_t code;
};

std::vector<Item> pairs(int kind);
std::vector<Item> display(int kind);
// "Continuous" is offered (and shows the value) for these kinds.
bool offersContinuous(int kind);
// "Show All" and "Hide All" for the graph kinds.
bool offersShowHide(int kind);
// "Clear" is refused while a test of these kinds runs.
bool clearBlockedWhileRunning(int kind);

// Wire Ordering: the two orders offered.
struct Order {
    const char* text;
    std::uint32_t order;
};
inline constexpr Order kOrders[] = {{"Default", 0x76543210u}, {"568-B", 0x76521034u}};

} // namespace DisplayOptionItems
