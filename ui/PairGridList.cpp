/*
 * Draws and handles taps for the pair grid. Each row is turned into its two wires through the
 * installed model and shown as "a-b" in the first column. A tap sends that pair to the dialog.
 */
#include "ui/PairGridList.h"

#include "platform/base/DebugOutput.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/GuiMessages.h"
#include "ui/PairSelectionModel.h"

void PairGridList::drawCell(plat::DrawContext& dc, const plat::Rect& cell, int row, int column) {
    PairSelectionModel* model = PairSelectionModel::current();
    std::uint8_t a = 0;
    std::uint8_t b = 0;
    // Only the first column gets text; a row the model cannot map, or any row while no model is
    // installed, stays blank.
    if (column != 0 || !model || !model->pairToWires(row, a, b)) return;
    dc.setTextColor(0x000000);
    dc.drawText(plat::formatString("%d-%d", a, b), cell.offset(4, 0),
                plat::DT_LEFT | plat::DT_VCENTER | plat::DT_SINGLELINE);
}

void PairGridList::onCellClicked(int row, int) {
    PairSelectionModel* model = PairSelectionModel::current();
    std::uint8_t a = 0;
    std::uint8_t b = 0;
    if (!model || !dialog() || !model->pairToWires(row, a, b)) return;
    // Wire a goes into bits 16 and up and wire b into the low bits, so wires 3 and 6 give 0x30006.
    plat::sendMessage(dialog()->hwnd(), plat::WM_APP_PAIR_REQUEST, 0,
                      (static_cast<plat::LParam>(a) << 16) | b);
}
