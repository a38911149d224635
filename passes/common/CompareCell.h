#pragma once
// The value a result cell shows in the compare views of the RF level and NLJD lists: A (live), B
// (reference), or their difference. In the difference a side without a value counts as 0 and a
// negative result shows as 0; a cell with no value on either side stays empty. The list texts and
// bars of those lists, from a level 0-255.

#include <cstdint>
#include <optional>
#include <string>

namespace CompareCell {

enum : std::uint8_t { kLive = 0, kReference = 1, kDifference = 2 };
enum : std::uint8_t { kAMinusB = 0, kBMinusA = 1, kAbsolute = 2 };
// The list display choices.
enum : std::uint8_t { kScalar = 0, kPercentage = 1, kChart = 2, kOverlay = 4 };

std::optional<int> shown(std::uint8_t view, std::uint8_t difference, std::optional<int> a, std::optional<int> b);

// "%d %%" of value x 100 / 255 (truncated).
std::string percentText(int value);
// "%d.%d %%": tenths of a per cent of 255 (value limited to 255); 128 gives "50.1 %".
std::string tenthsText(int value);
// The width of a list cell's chart bar, drawn 2 pixels inside the cell's left, top and bottom:
// 2 + (cell width - 6) x value / 255 (value limited to 0..255).
int chartBarWidth(int cellWidth, int value);

} // namespace CompareCell
