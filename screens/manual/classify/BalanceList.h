#pragma once
// The pair list of the classification screens: 28 rows of 18 pixels in the current wire order, one
// "Balanced" cell a row drawn from the balance cells the screen gives (by natural pair) as the
// shared balance arithmetic says: blank, the value, a red bar 2 pixels inside the cell, or the mark
// of a pair that never answered. A tap on a row asks the screen for that pair (WM_APP+6).

#include "passes/classify/BalanceScale.h"
#include "ui/GridList.h"

#include <functional>

class BalanceList : public GridList {
public:
    // What the list draws now.
    struct Content {
        BalanceScale::Cells cells; // by natural pair
        std::uint16_t reference = BalanceScale::kNoReference;
        std::uint8_t displayStyle = 2;
        int exponent = 9;
    };
    static constexpr plat::ColorRef kBarColour = 0x0000FF; // RGB(255, 0, 0)
    static constexpr plat::ColorRef kNoAnswerColour = 0x808080;

    void setSource(std::function<Content()> source) { source_ = std::move(source); }

    void drawCell(plat::DrawContext& dc, const plat::Rect& cell, int row, int column) override;
    void onCellClicked(int row, int column) override;

    // The look of a row (in the wire order) on a bar of the given width, for the tests.
    BalanceScale::Look lookOf(int row, int barWidth) const;

private:
    std::function<Content()> source_;
};
