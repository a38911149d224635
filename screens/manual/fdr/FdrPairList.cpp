/*
 * Draws the FDR pair list in wire-map order and keeps, for each natural pair slot, whether that
 * slot's traces are shown. Rows are turned into slots through the wire map, and the plot is told
 * to repaint when a shown state matters to it.
 */
#include "screens/manual/fdr/FdrPairList.h"

#include "core/startup/Device.h"
#include "screens/manual/fdr/FdrTracePlot.h"
#include "platform/gui/GuiMessages.h"
#include "ui/AppFonts.h"
#include "ui/ShellSettings.h"

// Turns a list row into the natural pair slot, or -1 when the wire map has no entry for the row.
int FdrPairList::slotOfRow(int row) const {
    int natural = row;
    if (!Device::instance().wireMap.orderedToNaturalPair(row, &natural)) return -1;
    return natural;
}

int FdrPairList::compareView() const {
    // Without a plot the compare view comes from the shell setting.
    return plot_ ? plot_->compareView() : ShellSettings::instance().compareMode.get();
}

void FdrPairList::drawCell(plat::DrawContext& dc, const plat::Rect& cell, int row, int) {
    const int slot = slotOfRow(row);
    const plat::Rect inside{cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom};
    // Only pairs with data in the current compare view get a white cell.
    if (model_.hasData(slot, compareView())) dc.fillSolidRect(inside, 0xFFFFFF);
    if (!shown(slot)) return;
    dc.setBkMode(plat::BkMode::Transparent);
    dc.setFont(&AppFonts::tahoma10());
    dc.setTextColor(kShowText);
    dc.drawText("Show", inside, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
}

void FdrPairList::onCellClicked(int row, int) {
    onRowClicked(row);
}

void FdrPairList::onRowClicked(int row) {
    const int slot = slotOfRow(row);
    if (slot >= 0) setShow(slot, !shown(slot));
}

void FdrPairList::setShow(int slot, bool flag) {
    if (slot < 0 || slot >= rowCount()) return;
    // The state is written even when unchanged, and the list repaints either way.
    const bool changed = shown_[static_cast<std::size_t>(slot)] != flag;
    shown_[static_cast<std::size_t>(slot)] = flag;
    if (exists()) invalidate(false);
    if (!plot_ || !plot_->exists()) return;
    const bool current = plot_->currentSlot() == slot;
    // The plot's current slot repaints only when its state changed and it has data; any other slot
    // always repaints the plot.
    if (current && (!changed || !model_.hasData(slot, compareView()))) return;
    plot_->invalidate(false);
}
