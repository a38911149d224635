/*
 * Draws two rows of eight rounded cells, one row per lead, from the observed wire-pair selection
 * and wire map. Each row marks its lead's selected wire, the wires the map reports available, and
 * the rest in grey.
 */
#include "screens/panels/WireGridIndicator.h"

#include "core/startup/Device.h"
#include "core/model/EventIds.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/DrawContext.h"

#include <string>

void WireGridIndicator::attachSources() {
    Device& d = Device::instance();
    d.balancedPairs.attach(this, EventId::BalancedPairs, 1);
    d.wirePairs.attach(this, EventId::WirePairSelection, 1);
    d.wireMap.attach(this, EventId::WireMap, 1);
}

void WireGridIndicator::detachSources() {
    Device& d = Device::instance();
    d.balancedPairs.detach(this);
    d.wirePairs.detach(this);
    d.wireMap.detach(this);
}

void WireGridIndicator::draw(plat::DrawContext& dc, const plat::Rect& rc) {
    dc.fillSolidRect(rc, 0x580818);
    Device& d = Device::instance();
    std::uint8_t selected[2] = {0, 0};
    d.wirePairs.getPair(selected[0], selected[1]);
    // Eight 13-pixel cells on a 15-pixel pitch span 7 * 15 + 13 = 118 pixels, so this offset
    // centres the grid across the rect's width.
    const int x0 = (rc.width() - 118) / 2;
    for (int row = 0; row < 2; ++row) {
        for (int w = 1; w <= 8; ++w) {
            const plat::Rect cell = plat::Rect::fromXywh(x0 + 15 * (w - 1), 3 + 15 * row, 13, 13);
            plat::ColorRef brush = 0x909090, pen = 0x808080, colour = 0x606060;
            // The selection takes precedence over availability, and a selected value outside 1 to
            // 8, such as 0, marks no cell.
            if (w == selected[row]) {
                brush = pen = 0x000080;
                colour = kValueColour;
            } else if (d.wireMap.isWireAvailable(w)) {
                brush = 0x907050;
                pen = 0x806040;
                colour = kLabelColour;
            }
            dc.setBrush(brush);
            dc.setPen(pen);
            dc.roundRect(cell, 2, 2);
            text(dc, std::to_string(w), cell, plat::DT_CENTER, colour);
        }
    }
}
