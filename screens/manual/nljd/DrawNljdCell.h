#pragma once
// The cells of the NLJD pair lists. Manual: per harmonic the last and the highest level; "Scalar" and
// "Percentage" the last level as text, "Chart" bars (the highest in the dark colour when peaks are
// shown, the last in the bright colour), "Overlay" one column with the 2nd in the upper half and the
// 3rd in the lower half. Sequence: one level per harmonic, text or a bar, or both bars in "Overlay".

#include "passes/nljd/NljdCells.h"
#include "platform/gui/DrawContext.h"

#include <cstdint>
#include <optional>

namespace DrawNljdCell {

// COLORREF: the 2nd and 3rd harmonic's bright and dark colours in the manual list.
inline constexpr plat::ColorRef kSecondBright = 0x0000FF, kSecondDark = 0x2020A0;
inline constexpr plat::ColorRef kThirdBright = 0x00FFFF, kThirdDark = 0x20A0A0;

void manual(plat::DrawContext& dc, const plat::Rect& cell, int column, const NljdCells::Levels& second,
            const NljdCells::Levels& third, std::uint8_t display, bool showPeaks);
void sequence(plat::DrawContext& dc, const plat::Rect& cell, int column, std::optional<int> second,
              std::optional<int> third, std::uint8_t display);

} // namespace DrawNljdCell
