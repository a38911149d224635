/*
 * Keeps one data value per row in rows_ and lays the rows out top to bottom at the height
 * measureItem gives, across the full client width. Painting fills the client with listBackground,
 * then calls drawItem for each row the drawing context reports visible. Setting a row's data
 * repaints only that row's band.
 */
#include "platform/gui/OwnerDrawList.h"

#include "platform/gui/SystemColors.h"
#include "platform/gui/WindowWidget.h"

#include <QWidget>

#include <algorithm>

namespace plat {

QWidget* OwnerDrawList::makeWidget(QWidget* parent) {
    return new WindowWidget(this, parent);
}

int OwnerDrawList::insertItem(int index) {
    // An out-of-range index is clamped, so inserting at 9 into 3 rows appends at 3 and returns 3.
    // New rows hold 0.
    index = std::clamp(index, 0, getItemCount());
    rows_.insert(rows_.begin() + index, 0);
    invalidate();
    return index;
}

void OwnerDrawList::deleteAllItems() {
    rows_.clear();
    invalidate();
}

void OwnerDrawList::setItemData(int row, std::intptr_t data) {
    if (row < 0 || row >= getItemCount()) return;
    rows_[static_cast<std::size_t>(row)] = data;
    if (QWidget* w = widget()) {
        const Rect r = itemRect(row);
        w->update(r.left, r.top, r.width(), r.height() + 1);
    }
}

std::intptr_t OwnerDrawList::getItemData(int row) const {
    return (row >= 0 && row < getItemCount()) ? rows_[static_cast<std::size_t>(row)] : 0;
}

Rect OwnerDrawList::itemRect(int row) const {
    // Clamped to 1 so rows never collapse: with height 16, row 3 spans y 48 to 64.
    const int h = std::max(measureItem(), 1);
    return Rect::fromXywh(0, row * h, clientRect().width(), h);
}

void OwnerDrawList::drawItem(DrawContext&, int, const Rect&, unsigned) {}

ColorRef OwnerDrawList::listBackground() {
    return SystemColors::get(SystemColors::WindowBg);
}

bool OwnerDrawList::onEraseBackground(DrawContext& dc, const Rect& client) {
    dc.fillSolidRect(client, listBackground());
    return true;
}

void OwnerDrawList::onPaint(DrawContext& dc, const Rect&) {
    for (int row = 0; row < getItemCount(); ++row) {
        const Rect r = itemRect(row);
        if (dc.rectVisible(r)) drawItem(dc, row, r, 0);
    }
}

} // namespace plat
