/*
 * Fixed item tables for the display options, chosen by a switch on the active test kind. A kind
 * not listed gets an empty list or false, so its controls have nothing to offer.
 */
#include "screens/panels/DisplayOptionItems.h"

namespace DisplayOptionItems {

std::vector<Item> pairs(int kind) {
    switch (kind) {
    case 1:
    case 2:
    case 3:
    case 5:
    case 6:
    case 8: return {{"All pairs", 0}, {"Balanced pairs", 1}, {"Single pair", 2}};
    case 7: return {{"All Pairs", 0}};
    default: return {};
    }
}

std::vector<Item> display(int kind) {
    switch (kind) {
    case 1:
    // List order is display order, not code order: here Chart (2) comes before Percentage (1) and
    // Overlay (4).
    case 12: return {{"Chart", 2}, {"Percentage", 1}, {"Overlay", 4}};
    case 2:
    case 5:
    case 13:
    case 16: return {{"Graph", 3}};
    case 3:
    case 8:
    case 14:
    case 15:
    case 19: return {{"Scalar", 0}, {"Chart", 2}, {"Percentage", 1}};
    case 6:
    case 7:
    case 17:
    case 18: return {{"Scalar", 0}, {"Chart", 2}};
    default: return {};
    }
}

bool offersContinuous(int kind) {
    switch (kind) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 8:
    case 10: return true;
    default: return false;
    }
}

bool offersShowHide(int kind) {
    return kind == 2 || kind == 5 || kind == 13 || kind == 16;
}

bool clearBlockedWhileRunning(int kind) {
    return (kind >= 12 && kind <= 17) || kind == 19;
}

} // namespace DisplayOptionItems
