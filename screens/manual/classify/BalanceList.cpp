/*
 * Each drawn row is mapped from wire order to a natural pair through the device wire map; the
 * screen's source supplies the current cells, and BalanceScale chooses the look.
 */
#include "screens/manual/classify/BalanceList.h"

#include "core/startup/Device.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/DrawContext.h"
#include "platform/gui/GuiMessages.h"
#include "ui/AppFonts.h"

// A missing source, an unmapped row or a natural pair outside 0 to kPairs-1 yields a default Look;
// otherwise the source is called once for the cell.
BalanceScale::Look BalanceList::lookOf(int row, int barWidth) const {
    if (!source_) return {};
    std::uint8_t a = 0, b = 0;
    int natural = -1;
    if (!Device::instance().wireMap.pairToWires(row, &a, &b) ||
        !WireMap::wiresToNaturalPair(a, b, &natural) || natural < 0 || natural >= BalanceScale::kPairs)
        return {};
    const Content c = source_();
    return BalanceScale::lookOf(c.cells[static_cast<std::size_t>(natural)], c.displayStyle, c.reference,
                                c.exponent, barWidth);
}

void BalanceList::drawCell(plat::DrawContext& dc, const plat::Rect& cell, int row, int) {
    const plat::Rect inside{cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom};
    dc.fillSolidRect(inside, 0xFFFFFF);
    const plat::Rect bar{cell.left + 2, cell.top + 2, cell.right - 2, cell.bottom - 2};
    const BalanceScale::Look look = lookOf(row, bar.width());
    // A bar shorter than one pixel is skipped, leaving the cell white.
    if (look.kind == BalanceScale::Look::Kind::Bar && look.barLength >= 1) {
        plat::Rect r = bar;
        r.right = bar.left + look.barLength;
        dc.fillSolidRect(r, kBarColour);
    } else if (look.kind == BalanceScale::Look::Kind::Text) {
        dc.setBkMode(plat::BkMode::Transparent);
        dc.setFont(&AppFonts::tahoma10Bold());
        dc.setTextColor(look.noAnswer ? kNoAnswerColour : 0x000000);
        dc.drawText(look.text, inside, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
    }
}

void BalanceList::onCellClicked(int row, int) {
    std::uint8_t a = 0, b = 0;
    if (!dialog() || !Device::instance().wireMap.pairToWires(row, &a, &b)) return;
    // Wire a goes into bits 16 and up and wire b into the low bits; wires 3 and 4 give 0x30004.
    plat::sendMessage(dialog()->hwnd(), plat::WM_APP_PAIR_REQUEST, 0,
                      (static_cast<plat::LParam>(a) << 16) | b);
}
