/*
 * Paints one cell of an RF level list. A cell without a value is left untouched. Otherwise its
 * inside is filled white and shows either the value as text or a bar. The bar's width comes from
 * CompareCell from the cell width and the value. Text and bar turn grey when not live.
 */
#include "screens/manual/rflevel/DrawLevelCell.h"

#include "passes/common/CompareCell.h"
#include "platform/gui/GuiMessages.h"
#include "ui/AppFonts.h"

#include <string>

void drawLevelCell(plat::DrawContext& dc, const plat::Rect& cell, std::optional<int> value, std::uint8_t display,
                   bool live) {
    constexpr plat::ColorRef kStale = 0x808080;
    if (!value) return;
    // The inside keeps clear of the cell's one-pixel left, top and right border but runs to its
    // bottom.
    const plat::Rect inside{cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom};
    dc.fillSolidRect(inside, 0xFFFFFF);
    if (display == CompareCell::kScalar || display == CompareCell::kPercentage) {
        dc.setBkMode(plat::BkMode::Transparent);
        dc.setFont(&AppFonts::tahoma10());
        dc.setTextColor(live ? 0x000000 : kStale);
        const std::string text =
            display == CompareCell::kScalar ? std::to_string(*value) : CompareCell::percentText(*value);
        dc.drawText(text, inside, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
        return;
    }
    // Every display choice other than scalar and percentage draws the bar.
    const int width = CompareCell::chartBarWidth(cell.width(), *value);
    const plat::Rect bar{cell.left + 2, cell.top + 2, cell.left + 2 + width, cell.bottom - 2};
    dc.fillSolidRect(bar, 0x000000);
    // The coloured inside is drawn only when the bar leaves room within its black outline; a bar 2
    // pixels or less wide or high stays black.
    if (bar.width() > 2 && bar.height() > 2)
        dc.fillSolidRect({bar.left + 1, bar.top + 1, bar.right - 1, bar.bottom - 1}, live ? 0x0000FF : kStale);
}
