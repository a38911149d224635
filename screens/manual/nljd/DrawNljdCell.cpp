/*
 * Paints one cell of an NLJD pair list from its harmonic levels: `manual` takes the last and the
 * highest level of each harmonic, `sequence` one optional level of each. Both clear the cell to
 * white only when there is something to draw, so a pair without data keeps the list's own
 * background. In "Overlay" the area is split into an upper half for the 2nd and a lower half for
 * the 3rd. Any other style takes the level by column (0 is the 2nd, any other the 3rd) and shows
 * it as text for "Scalar" and "Percentage" or as a bar otherwise.
 */
#include "screens/manual/nljd/DrawNljdCell.h"

#include "passes/common/CompareCell.h"
#include "platform/gui/GuiMessages.h"
#include "ui/AppFonts.h"

#include <algorithm>
#include <string>

namespace DrawNljdCell {

namespace {

// A harmonic counts as measured when either its last or its highest level is present.
bool hasData(const NljdCells::Levels& l) {
    return l.last.has_value() || l.highest.has_value();
}

void text(plat::DrawContext& dc, const plat::Rect& cell, const std::string& s) {
    dc.setBkMode(plat::BkMode::Transparent);
    dc.setFont(&AppFonts::tahoma10());
    dc.setTextColor(0x000000);
    dc.drawText(s, cell, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
}

// A black bar of value x width / 255 from the left of the area; its inside (1 pixel in) in the colour
// when it is longer than `least` pixels.
void bar(plat::DrawContext& dc, const plat::Rect& area, int value, plat::ColorRef inside, int least, bool frame) {
    // The value is clamped before scaling, and the multiplication comes before the division: a
    // 100-pixel area with value 128 gives 100 x 128 / 255 = 50 pixels, and a negative value gives
    // no bar.
    const int width = area.width() * std::clamp(value, 0, 255) / 255;
    const plat::Rect r{area.left, area.top, area.left + width, area.bottom};
    // The black frame is drawn only when asked for; the coloured inside needs more than `least`
    // pixels, so with least 2 a bar 1 or 2 pixels wide shows only black and a 3-pixel bar has a
    // 1-pixel coloured inside.
    if (frame && width > 0) dc.fillSolidRect(r, 0x000000);
    if (width > least) dc.fillSolidRect({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, inside);
}

void chart(plat::DrawContext& dc, const plat::Rect& area, const NljdCells::Levels& l, plat::ColorRef bright,
           plat::ColorRef dark, bool showPeaks) {
    // The highest level is drawn first so that the last level's bar lies over it. With peaks
    // shown, the last bar has no frame, so the peak's black edge and dark inside stay visible
    // beyond it.
    if (showPeaks && l.highest) bar(dc, area, *l.highest, dark, 2, true);
    if (l.last) bar(dc, area, *l.last, bright, 2, !showPeaks);
}

} // namespace

void manual(plat::DrawContext& dc, const plat::Rect& cell, int column, const NljdCells::Levels& second,
            const NljdCells::Levels& third, std::uint8_t display, bool showPeaks) {
    // Inset by one pixel on the left, the top and the right, but reaching the cell's bottom.
    const plat::Rect inside{cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom};
    if (display == CompareCell::kOverlay) {
        // With no data for either harmonic the cell is left untouched, not even cleared.
        if (!hasData(second) && !hasData(third)) return;
        dc.fillSolidRect(inside, 0xFFFFFF);
        const plat::Rect area{cell.left + 2, cell.top + 2, cell.right - 2, cell.bottom - 1};
        // The upper half gets the rounded-down half: for an area with top 10 and height 21, middle
        // is 20, so the 2nd gets 10 rows and the 3rd gets 11.
        const int middle = area.top + area.height() / 2;
        chart(dc, {area.left, area.top, area.right, middle}, second, kSecondBright, kSecondDark, showPeaks);
        chart(dc, {area.left, middle, area.right, area.bottom}, third, kThirdBright, kThirdDark, showPeaks);
        return;
    }
    const NljdCells::Levels& l = column == 0 ? second : third;
    if (!hasData(l)) return;
    dc.fillSolidRect(inside, 0xFFFFFF);
    // Text styles show only the last level; a harmonic that has only a highest level shows 0.
    const int last = l.last.value_or(0);
    if (display == CompareCell::kScalar) return text(dc, inside, std::to_string(last));
    if (display == CompareCell::kPercentage) return text(dc, inside, CompareCell::percentText(last));
    // Unlike the overlay area, the chart area is also inset by 2 pixels at the bottom.
    const plat::Rect area{cell.left + 2, cell.top + 2, cell.right - 2, cell.bottom - 2};
    chart(dc, area, l, column == 0 ? kSecondBright : kThirdBright, column == 0 ? kSecondDark : kThirdDark,
          showPeaks);
}

void sequence(plat::DrawContext& dc, const plat::Rect& cell, int column, std::optional<int> second,
              std::optional<int> third, std::uint8_t display) {
    const plat::Rect inside{cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom};
    const plat::Rect area{cell.left + 2, cell.top + 2, cell.right - 2, cell.bottom - 2};
    // The sequence list has no peaks: each bar is framed and drawn in the harmonic's bright
    // colour.
    if (display == CompareCell::kOverlay) {
        if (!second && !third) return;
        dc.fillSolidRect(inside, 0xFFFFFF);
        const int middle = area.top + area.height() / 2;
        if (second) bar(dc, {area.left, area.top, area.right, middle}, *second, kSecondBright, 2, true);
        if (third) bar(dc, {area.left, middle, area.right, area.bottom}, *third, kThirdBright, 2, true);
        return;
    }
    // Column 0 shows the 2nd harmonic; any other column shows the 3rd.
    const std::optional<int> v = column == 0 ? second : third;
    if (!v) return;
    dc.fillSolidRect(inside, 0xFFFFFF);
    if (display == CompareCell::kScalar) return text(dc, inside, std::to_string(*v));
    if (display == CompareCell::kPercentage) return text(dc, inside, CompareCell::percentText(*v));
    bar(dc, area, *v, column == 0 ? kSecondBright : kThirdBright, 2, true);
}

} // namespace DrawNljdCell
