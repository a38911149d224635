/*
 * Carries a custom-drawn window's painting and left-button mouse events from Qt to its Window.
 * Both go through the owner pointer, and release() sets that pointer to null so later events are
 * dropped.
 */
#include "platform/gui/WindowWidget.h"

#include "platform/gui/DrawContext.h"
#include "platform/gui/Window.h"

#include <QMouseEvent>
#include <QPainter>

namespace plat {

WindowWidget::WindowWidget(Window* owner, QWidget* parent) : QWidget(parent), owner_(owner) {
    // Qt does not clear the background before paintEvent, so the erase hook has to cover the area
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void paintWindow(Window& window, QPainter& painter, const QRect& area) {
    const Rect client = window.clientRect();
    // The context is given the dirty area, while the hooks receive the full client rectangle.
    DrawContext dc(painter, Rect::fromXywh(area.x(), area.y(), area.width(), area.height()));
    window.onEraseBackground(dc, client);
    window.onPaint(dc, client);
}

void WindowWidget::paintEvent(QPaintEvent* e) {
    if (!owner_) return;
    QPainter painter(this);
    paintWindow(*owner_, painter, e->rect());
}

void WindowWidget::mousePressEvent(QMouseEvent* e) {
    if (owner_ && e->button() == Qt::LeftButton)
        owner_->onLButtonDown({e->position().toPoint().x(), e->position().toPoint().y()});
}

void WindowWidget::mouseReleaseEvent(QMouseEvent* e) {
    if (owner_ && e->button() == Qt::LeftButton)
        owner_->onLButtonUp({e->position().toPoint().x(), e->position().toPoint().y()});
}

void WindowWidget::mouseMoveEvent(QMouseEvent* e) {
    if (owner_ && (e->buttons() & Qt::LeftButton))
        owner_->onMouseMove({e->position().toPoint().x(), e->position().toPoint().y()});
}

} // namespace plat
