/*
 * Passes cell painting to the screen's painter and turns taps into either a row callback or a pair
 * request posted to the dialog.
 */
#include "screens/manual/dmm/DmmResultList.h"

#include "core/startup/Device.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/GuiMessages.h"

void DmmResultList::drawCell(plat::DrawContext& dc, const plat::Rect& cell, int row, int column) {
    if (painter_) painter_(dc, cell, row, column);
}

void DmmResultList::onCellClicked(int row, int) {
    if (!pairTaps_ && rowTap_) {
        rowTap_(row);
        return;
    }
    std::uint8_t a = 0, b = 0;
    // Rows that the wire map cannot turn into two wires send nothing.
    if (!pairTaps_ || !dialog() || !Device::instance().wireMap.pairToWires(row, &a, &b)) return;
    // Packs the first wire into the high 16 bits: wires 3 and 4 give 0x00030004.
    plat::sendMessage(dialog()->hwnd(), plat::WM_APP_PAIR_REQUEST, 0,
                      (static_cast<plat::LParam>(a) << 16) | b);
}
