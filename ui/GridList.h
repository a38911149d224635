#pragma once
// The owner-drawn list of fixed rows and columns behind the per-pair and per-wire result tables.
// Rows are painted grey with black lines through drawCell; a tap on a cell calls onCellClicked; a row
// stamped by WM_APP+7 carries the tick count it was stored at.

#include "platform/gui/OwnerDrawList.h"

class GridList : public plat::OwnerDrawList {
public:
    virtual int rowHeight() const { return 18; }
    virtual int rowCount() const { return 28; }
    virtual int columnCount() const { return 1; }
    virtual int columnWidth(int column, int totalWidth) const;
    virtual void drawCell(plat::DrawContext& dc, const plat::Rect& cell, int row, int column);
    virtual void onCellClicked(int row, int column);

    // Lists that follow the dialog's colours ask it for their background (WM_APP+2, 0).
    virtual bool followsDialogColours() const { return false; }
    plat::ColorRef listBackground() override;

    int measureItem() const override { return rowHeight(); }
    void drawItem(plat::DrawContext& dc, int row, const plat::Rect& rect, unsigned state) override;
    void onLButtonDown(plat::Point p) override;
    plat::LResult windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) override;
    // The cell under a point, or false when the point is outside every row.
    bool cellAt(plat::Point p, int& row, int& column) const;
};
