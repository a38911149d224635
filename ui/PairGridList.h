#pragma once
// A grid list of the 28 wire pairs: a tap on a row asks the parent dialog for that pair (WM_APP+6),
// the row turned into its two wires through the current wire order. The first column names the pair.

#include "ui/GridList.h"

class PairGridList : public GridList {
public:
    int rowCount() const override { return 28; }
    void drawCell(plat::DrawContext& dc, const plat::Rect& cell, int row, int column) override;
    void onCellClicked(int row, int column) override;
};
