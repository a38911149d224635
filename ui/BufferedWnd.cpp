/*
 * Paints the control without erasing it. onPaint draws into a MemDC over the client rect through
 * the virtual draw(), which subclasses replace and the base uses to fill black. The parent's
 * background is asked for with the colour query message.
 */
#include "ui/BufferedWnd.h"

#include "platform/gui/GuiMessages.h"
#include "platform/gui/WindowWidget.h"
#include "ui/DlgBase.h"
#include "ui/MemDC.h"

QWidget* BufferedWnd::makeWidget(QWidget* parent) {
    return new plat::WindowWidget(this, parent);
}

bool BufferedWnd::create(std::uint32_t style, const plat::Rect& rect, plat::Window* parent, int id) {
    return plat::Window::create(parent, rect, style, id);
}

void BufferedWnd::draw(plat::DrawContext& dc, const plat::Rect& rect) {
    dc.fillSolidRect(rect, 0x000000);
}

bool BufferedWnd::onEraseBackground(plat::DrawContext&, const plat::Rect&) {
    // Returning true reports the erase as done, so nothing is cleared between paints.
    return true;
}

void BufferedWnd::onPaint(plat::DrawContext& dc, const plat::Rect& client) {
    MemDC mem(&dc, client);
    draw(mem.dc(), client);
}

plat::ColorRef BufferedWnd::parentBackground() const {
    plat::Window* p = parent();
    // Without a parent the answer is 0, which is black.
    return p ? static_cast<plat::ColorRef>(
                   plat::sendMessage(p->hwnd(), plat::WM_APP_COLOR_QUERY, DlgBase::kQueryBackground, 0))
             : 0;
}
