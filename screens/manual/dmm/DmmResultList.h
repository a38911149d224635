#pragma once
// One of the DMM screen's result lists: fixed rows of 18 pixels and equal columns, each cell painted by
// the screen. The pair list also asks the screen for the pair of a tapped row (WM_APP+6).

#include "ui/GridList.h"

#include <functional>

class DmmResultList : public GridList {
public:
    using CellPainter = std::function<void(plat::DrawContext&, const plat::Rect&, int row, int column)>;

    DmmResultList(int rows, int columns, bool pairTaps)
        : rows_(rows), columns_(columns), pairTaps_(pairTaps) {}
    void setPainter(CellPainter painter) { painter_ = std::move(painter); }
    // A list without pair taps may hand its row taps to the screen instead.
    void setRowTap(std::function<void(int row)> tap) { rowTap_ = std::move(tap); }

    int rowCount() const override { return rows_; }
    int columnCount() const override { return columns_; }
    void drawCell(plat::DrawContext& dc, const plat::Rect& cell, int row, int column) override;
    void onCellClicked(int row, int column) override;

private:
    int rows_;
    int columns_;
    bool pairTaps_;
    CellPainter painter_;
    std::function<void(int row)> rowTap_;
};
