/*
 * Maps each list row from the wire order to a pair slot, paints the row's cell and toggles its
 * Show flag. slotOfRow and currentSlot read the device's wire map and selected pair; setShown
 * updates the flag array and repaints the list and, when needed, the sweep graph.
 */
#include "screens/manual/rfspectrum/PairShowList.h"

#include "core/startup/Device.h"
#include "passes/rfspectrum/RfSpectrumPass.h"
#include "platform/gui/GuiMessages.h"
#include "ui/AppFonts.h"

int PairShowList::slotOfRow(int row) {
    int natural = row;
    // A row the wire map cannot convert gives -1: such a row shows the pairless record's data
    // state, and taps on it are ignored.
    if (!Device::instance().wireMap.orderedToNaturalPair(row, &natural)) return -1;
    return natural;
}

int PairShowList::currentSlot() {
    std::uint8_t p = 0, s = 0;
    Device::instance().wirePairs.getPair(p, s);
    return RfSpectrumPass::slotOf(p, s);
}

void PairShowList::drawCell(plat::DrawContext& dc, const plat::Rect& cell, int row, int) {
    const int slot = slotOfRow(row);
    const plat::Rect inside{cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom};
    const bool data = slot >= 0 ? records_.hasData(0, slot) : records_.pairless() != nullptr;
    if (data) dc.fillSolidRect(inside, 0xFFFFFF);
    if (!shown(slot)) return;
    dc.setBkMode(plat::BkMode::Transparent);
    dc.setFont(&AppFonts::tahoma10());
    dc.setTextColor(kShowText);
    dc.drawText("Show", inside, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
}

void PairShowList::onCellClicked(int row, int) {
    const int slot = slotOfRow(row);
    if (slot >= 0) setShown(slot, !shown(slot));
}

void PairShowList::setShown(int slot, bool shown) {
    if (slot < 0 || slot >= rowCount()) return;
    const bool changed = shown_[static_cast<std::size_t>(slot)] != shown;
    // The sweep graph is repainted when a pair with data changes Show, and for any slot other than
    // the current one, even when its flag did not change.
    const bool visible = changed && records_.hasData(0, slot);
    shown_[static_cast<std::size_t>(slot)] = shown;
    if (exists()) invalidate(false);
    if (graph_ && graph_->exists() && (visible || slot != currentSlot())) graph_->invalidate(false);
}
