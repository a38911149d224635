#pragma once
// A list of fixed-height rows that the program draws itself (the owner-drawn list view): rows carry a
// data value; each row is painted by drawItem; taps go to onLButtonDown and nothing is selected by the
// layer. Setting a row's data repaints that row.

#include "platform/gui/Control.h"

#include <cstdint>
#include <vector>

namespace plat {

class OwnerDrawList : public Control {
public:
    void insertColumn(int width) { columns_.push_back(width); }
    const std::vector<int>& columns() const { return columns_; }
    void deleteAllColumns() { columns_.clear(); }
    int insertItem(int index);
    void deleteAllItems();
    int getItemCount() const { return static_cast<int>(rows_.size()); }
    void setItemData(int row, std::intptr_t data);
    std::intptr_t getItemData(int row) const;
    void setExtendedStyle(std::uint32_t style) { extendedStyle_ = style; }
    std::uint32_t extendedStyle() const { return extendedStyle_; }
    Rect itemRect(int row) const;

    // Height of every row (the measure-item answer); at least 1.
    virtual int measureItem() const { return 16; }
    virtual void drawItem(DrawContext& dc, int row, const Rect& rect, unsigned state);
    virtual ColorRef listBackground();

    bool onEraseBackground(DrawContext& dc, const Rect& client) override;
    void onPaint(DrawContext& dc, const Rect& client) override;

protected:
    QWidget* makeWidget(QWidget* parent) override;

private:
    std::vector<std::intptr_t> rows_;
    std::vector<int> columns_;
    std::uint32_t extendedStyle_ = 0;
};

} // namespace plat
