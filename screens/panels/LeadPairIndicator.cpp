/*
 * Draws both leads of the device's wire-pair selection as symbols, redrawn on wire-pair events
 * while attached. A lead whose wire is 0 gets a filled box and a different pen.
 */
#include "screens/panels/LeadPairIndicator.h"

#include "core/startup/Device.h"
#include "core/model/EventIds.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/DrawContext.h"

void LeadPairIndicator::attachSources() {
    Device::instance().wirePairs.attach(this, EventId::WirePairSelection, 1);
}

void LeadPairIndicator::detachSources() {
    Device::instance().wirePairs.detach(this);
}

void LeadPairIndicator::draw(plat::DrawContext& dc, const plat::Rect& rc) {
    dc.fillSolidRect(rc, 0x580818);
    std::uint8_t wires[2] = {0, 0};
    Device::instance().wirePairs.getPair(wires[0], wires[1]);
    // Each 50-pixel box is centred in its half of the cell. For a 200-wide cell the inset is (100
    // - 50) / 2 = 25, so the boxes span 25..75 and 125..175.
    const int inset = (rc.width() / 2 - 50) / 2;
    const int top = rc.top + (rc.height() - 14) / 2;
    const plat::Rect boxes[2] = {{rc.left + inset, top, rc.left + inset + 50, top + 14},
                                 {rc.right - inset - 50, top, rc.right - inset, top + 14}};
    for (int k = 0; k < 2; ++k) {
        const plat::Rect& box = boxes[k];
        const bool none = wires[k] == 0;
        if (none) dc.fillSolidRect(box, 0x000080);
        dc.setPen(none ? 0x00FFFF : 0xFFFFFF);
        const plat::Rect s{box.left + 2, box.top + 2, box.right - 2, box.bottom - 2};
        const int x = box.left;
        const int mid = (s.top + s.bottom) / 2;
        // A lead to x+22, two plates 6 pixels apart, then a lead on to the right side, all kept 2
        // pixels inside the box.
        dc.moveTo(s.left, mid);
        dc.lineTo(x + 22, mid);
        dc.moveTo(x + 22, s.top);
        dc.lineTo(x + 22, s.bottom);
        dc.moveTo(x + 28, s.top);
        dc.lineTo(x + 28, s.bottom);
        dc.moveTo(x + 28, mid);
        dc.lineTo(s.right, mid);
    }
}
