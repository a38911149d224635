#pragma once
// One cell of the RF level lists (the manual and sequence RF level lists and the antenna list): empty
// without a value; otherwise white with the value by the display choice: 0 "%d", 1 "%d %%" (of 255),
// 2 a black bar 2 pixels inside the cell with a red inside.

#include "platform/gui/DrawContext.h"

#include <cstdint>
#include <optional>

// Not live (the board does not answer): the value in grey, no longer presented as the line's level now.
void drawLevelCell(plat::DrawContext& dc, const plat::Rect& cell, std::optional<int> value, std::uint8_t display,
                   bool live = true);
