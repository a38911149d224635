/*
 * Colours each of the 28 pair rows by its state, the first match winning: selected, balanced, a
 * wire unavailable, then normal. A tap switches to pair mode 0 and requests the row's pair.
 */
#include "ui/PairsStrip.h"

#include "ui/PairSelectionModel.h"

bool PairsStrip::isSelected(const PairSelectionModel& model, std::uint8_t a, std::uint8_t b) {
    const bool reversedCounts = model.wireOrder() != PairSelectionModel::kDefaultWireOrder;
    auto matches = [&](std::uint8_t p, std::uint8_t s) {
        // With a non-default order, row (2, 1) also matches a current pair of (1, 2).
        return (a == p && b == s) || (reversedCounts && a == s && b == p);
    };
    std::uint8_t p = 0, s = 0;
    model.getPair(p, s);
    if (matches(p, s)) return true;
    // The pending pair counts only while getPendingPair reports it.
    return model.getPendingPair(p, s) && matches(p, s);
}

void PairsStrip::rowLook(PairSelectionModel& model, int row, BoxColors& colors, std::string& first,
                         std::string& second) {
    std::uint8_t a = 0, b = 0;
    if (!model.pairToWires(row, a, b)) return;
    first = std::to_string(a);
    second = std::to_string(b);
    const bool balanced = model.isBalancedPair(a, b);
    if (isSelected(model, a, b)) {
        colors = kSelected;
        // A selected balanced pair keeps the selected fill but takes the balanced outline.
        if (balanced) colors.pen = kBalanced.pen;
    } else if (balanced) {
        colors = kBalanced;
    } else if (!model.isWireAvailable(a) || !model.isWireAvailable(b)) {
        colors = kUnavailable;
    } else {
        colors = kNormal;
    }
}

void PairsStrip::tapped(PairSelectionModel& model, int row) {
    // A running test keeps its pair: the tap would switch the pair mode under it.
    if (model.testRunning()) return;
    std::uint8_t a = 0, b = 0;
    // The mode is set to 0, with notification, before the request goes out.
    model.setPairMode(0, true);
    if (model.pairToWires(row, a, b)) requestPair(a, b);
}
