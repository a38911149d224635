#pragma once
// The NLJD screens' pair list: 28 rows in the current wire order, two columns (2nd, 3rd) or one
// holding both ("Overlay"), each cell painted by the screen.

#include "ui/GridList.h"

#include <functional>

class NljdPairList : public GridList {
public:
    using CellPainter = std::function<void(plat::DrawContext&, const plat::Rect&, int row, int column)>;

    void setPainter(CellPainter painter) { painter_ = std::move(painter); }
    void setColumns(int columns) { columns_ = columns; }

    int columnCount() const override { return columns_; }
    void drawCell(plat::DrawContext& dc, const plat::Rect& cell, int row, int column) override;

private:
    int columns_ = 2;
    CellPainter painter_;
};
