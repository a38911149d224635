/*
 * Paints rows of a fixed-size grid and maps taps back to cells. drawItem splits each row into
 * columns through columnWidth and hands every cell to drawCell, while cellAt walks the same widths
 * to find the tapped cell. Subclasses supply the counts, sizes, cell drawing and click handling.
 * windowProc also accepts a row-stamping message that stores the current tick count as that row's
 * item data.
 */
#include "ui/GridList.h"

#include "platform/base/Tick.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/GuiMessages.h"
#include "ui/AppFonts.h"
#include "ui/DlgBase.h"
#include "ui/MemDC.h"

int GridList::columnWidth(int, int totalWidth) const {
    // The max with 1 avoids dividing by zero when a subclass reports no columns; 300 pixels over 3
    // columns gives 100 each.
    return totalWidth / std::max(columnCount(), 1);
}

void GridList::drawCell(plat::DrawContext&, const plat::Rect&, int, int) {}

void GridList::onCellClicked(int, int) {}

plat::ColorRef GridList::listBackground() {
    if (followsDialogColours() && dialog())
        return static_cast<plat::ColorRef>(
            plat::sendMessage(dialog()->hwnd(), plat::WM_APP_COLOR_QUERY, DlgBase::kQueryBackground, 0));
    return plat::OwnerDrawList::listBackground();
}

bool GridList::cellAt(plat::Point p, int& row, int& column) const {
    const int h = rowHeight();
    // A row height below 1 would divide by zero, and points above the list hit no row.
    if (h < 1 || p.y < 0) return false;
    row = p.y / h;
    if (row < 0 || row >= rowCount()) return false;
    const int total = clientRect().width();
    column = 0;
    int right = 0;
    // The columns are summed in the same way drawItem lays them out. A point past the summed
    // widths, such as x 300 when 301 pixels split into three 100s, leaves column 0 and still
    // returns true.
    for (int c = 0; c < columnCount(); ++c) {
        const int left = right;
        right += columnWidth(c, total);
        if (p.x >= left && p.x < right) {
            column = c;
            break;
        }
    }
    return true;
}

void GridList::onLButtonDown(plat::Point p) {
    // Taps are ignored while any window holds the capture or when the list has no dialog.
    if (plat::Window::capture() || !dialog()) return;
    int row = 0;
    int column = 0;
    if (cellAt(p, row, column)) onCellClicked(row, column);
}

void GridList::drawItem(plat::DrawContext& dc, int row, const plat::Rect& rect, unsigned) {
    plat::Rect item = rect;
    if (row == getItemCount() - 1) item.bottom += 1; // the last row also draws the closing line
    MemDC mem(&dc, item);
    plat::DrawContext& m = mem.dc();
    // The whole item is filled grey first; the black border lines are then drawn over it.
    m.fillSolidRect(item, 0x808080);
    m.setBkMode(plat::BkMode::Transparent);
    m.setFont(&AppFonts::tahoma10());
    m.setPen(0x000000);
    m.moveTo(item.left, item.top);
    m.lineTo(item.right, item.top);
    m.moveTo(item.left, item.top);
    m.lineTo(item.left, item.bottom);
    m.moveTo(item.right - 1, item.top);
    m.lineTo(item.right - 1, item.bottom);
    // Only the last row was extended by one pixel, so only that row draws the bottom line.
    if (item.bottom != rect.bottom) {
        m.moveTo(item.left, item.bottom - 1);
        m.lineTo(item.right, item.bottom - 1);
    }
    const int total = rect.width();
    int x = rect.left;
    for (int c = 0; c < columnCount(); ++c) {
        // The last column takes whatever width is left, so rounding leaves no gap: 301 pixels over
        // 3 columns gives 100, 100 and 101.
        const int w = c == columnCount() - 1 ? rect.right - x : columnWidth(c, total);
        if (c > 0) {
            m.moveTo(x, rect.top);
            m.lineTo(x, rect.bottom);
        }
        drawCell(m, plat::Rect{x, rect.top, x + w, rect.bottom}, row, c);
        x += w;
    }
}

plat::LResult GridList::windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) {
    if (message == plat::WM_APP_PAIR_DONE) {
        // The lParam names the row. Rows outside the list are ignored, but the message is still
        // consumed with 0.
        if (l >= 0 && l < rowCount())
            setItemData(static_cast<int>(l), static_cast<std::intptr_t>(plat::tickCount()));
        return 0;
    }
    return plat::OwnerDrawList::windowProc(message, w, l);
}
