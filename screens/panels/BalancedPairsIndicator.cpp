/*
 * Draws the balanced-pairs field: a label and, for each pair, a row of two rounded boxes numbered
 * with the pair's two wires. It redraws when the device's balanced pairs report a change.
 */
#include "screens/panels/BalancedPairsIndicator.h"

#include "core/startup/Device.h"
#include "core/model/EventIds.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/DrawContext.h"

#include <string>

void BalancedPairsIndicator::attachSources() {
    Device::instance().balancedPairs.attach(this, EventId::BalancedPairs, 1);
}

void BalancedPairsIndicator::detachSources() {
    Device::instance().balancedPairs.detach(this);
}

// The background is filled first, so a count of 0 leaves an empty field.
void BalancedPairsIndicator::draw(plat::DrawContext& dc, const plat::Rect& rc) {
    dc.fillSolidRect(rc, 0x702E40);
    int count = 0;
    std::uint8_t a[8] = {}, b[8] = {}, option[8] = {};
    Device::instance().balancedPairs.getAll(&count, a, b, option);
    if (count <= 0) return;
    text(dc, "Balanced Pairs", {rc.left + 5, rc.top, rc.left + 85, rc.top + 16}, plat::DT_LEFT, kLabelColour);
    dc.setBrush(0x907050);
    dc.setPen(0x806040);
    // At most 8 rows are drawn, the size of the arrays. Row i sits 15 px lower than the row
    // before, with side 1 15 px to the right: row 2's left box spans top+50..top+63.
    for (int i = 0; i < count && i < 8; ++i) {
        for (int side = 0; side < 2; ++side) {
            const plat::Rect box{rc.left + 5 + 15 * side, rc.top + 20 + 15 * i, rc.left + 18 + 15 * side,
                                 rc.top + 33 + 15 * i};
            dc.roundRect(box, 2, 2);
            text(dc, std::to_string(side ? b[i] : a[i]), box, plat::DT_CENTER, kLabelColour);
        }
    }
}
