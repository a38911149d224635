#pragma once
// The layouts of the dialog templates are drawn in screen pixels and kept in dialog units: a dialog
// unit is a quarter of the 6-pixel character width across and an eighth of the 13-pixel character
// height down, rounded to the nearest unit.

namespace dialog_units {

constexpr int X(int px) {
    return (px * 4 + 3) / 6;
}
constexpr int Y(int px) {
    return (px * 8 + 6) / 13;
}

} // namespace dialog_units
