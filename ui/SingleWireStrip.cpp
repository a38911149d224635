/*
 * Each row shows the wire at that position of the wire order. The row shows as selected when the
 * current pair is that wire twice, and a tap in pair mode 0 requests that wire as both halves.
 */
#include "ui/SingleWireStrip.h"

#include "ui/PairSelectionModel.h"

void SingleWireStrip::rowLook(PairSelectionModel& model, int row, BoxColors& colors, std::string& first,
                              std::string&) {
    const std::uint8_t wire = model.wireAtPosition(row);
    first = std::to_string(wire);
    std::uint8_t p = 0, s = 0;
    model.getPair(p, s);
    if (p == wire && s == wire)
        colors = kSelected;
    else if (!model.isWireAvailable(wire))
        colors = kUnavailable;
    else
        colors = kNormal;
}

void SingleWireStrip::tapped(PairSelectionModel& model, int row) {
    if (model.getPairMode() != 0) return;
    const std::uint8_t wire = model.wireAtPosition(row);
    requestPair(wire, wire);
}
